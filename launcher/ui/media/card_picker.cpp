// The card file dialog's set-up for each kind of request.
#include "launcher/ui/media/card_picker.h"

#include "launcher/ui/media/card_view.h"

namespace cardpicker {

namespace {

// Turns a request into dialog settings without touching the disk itself. info chooses mode, title
// and extension by kind, setup builds the system dialog's record from them, and pick_request
// translates that record for the launcher's own picker, so both offer the same choices.
// save_answer then completes the name picked there.
struct KindInfo {
    bool save;
    const char* title;
    bool cards; // card images, else single saves
    const char* ext;
};

// A value outside the enum gets Open Card's settings, so it asks for an open and not a save.
KindInfo info(Kind kind) {
    switch (kind) {
    case Kind::SaveCardAs: return {true, "Save Card As", true, "mcd"};
    case Kind::ExportSave: return {true, "Export PS1 save", false, "mcs"};
    case Kind::ImportSave: return {false, "Import PS1 save", false, "mcs"};
    case Kind::OpenCard:
    default: return {false, "Open Card", true, "mcd"};
    }
}

// The wide characters of a UTF-8 text, as the system dialog counts them.
size_t wide_length(const std::string& utf8) {
    // Counts first bytes only. A two-byte letter adds 1; a four-byte character adds 2, for its
    // surrogate pair.
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? ((c & 0xF8) == 0xF0 ? 2 : 1) : 0;
    return n;
}

} // namespace

PlatFileDialog setup(const Request& request, bool path_is_folder) {
    const KindInfo k = info(request.kind);
    PlatFileDialog d;
    d.save = k.save;
    d.title = k.title;
    if (k.cards)
        d.filters = {{"PS1 memory cards", "*.mcd;*.mcr;*.mc;*.srm"}, {"All files", "*.*"}};
    else
        d.filters = {{"PS1 single saves", "*.mcs"}, {"All files", "*.*"}};
    d.default_ext = k.ext;
    d.flags = k.save ? kSaveFlags : kOpenFlags;
    d.capacity = kNameCapacity;
    const std::string path = cardview::utf8_bytes(request.path);
    if (path_is_folder) {
        d.folder = path;
        return d;
    }
    d.folder = cardview::utf8_bytes(request.path.parent_path());
    // Strictly less, which leaves room for the terminator. A longer path is not proposed, and the
    // dialog just starts in its folder.
    if (wide_length(path) < kNameCapacity) d.file = path;
    return d;
}

PickRequest pick_request(const Request& request, bool path_is_folder) {
    const PlatFileDialog d = setup(request, path_is_folder);
    PickRequest r;
    r.mode = d.save ? kPickSave : kPickOpen;
    r.title = d.title;
    const std::string& list = d.filters.front().second;
    // Splits the first filter at each semicolon, so the card filter gives four patterns. After the
    // last one end is the list's size, and at passes it to stop the loop.
    for (size_t at = 0; at <= list.size();) {
        const size_t end = std::min(list.find(';', at), list.size());
        r.patterns.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    r.patterns.push_back("*");
    r.filter_label = d.filters.front().first;
    r.start_path = d.file.empty() ? d.folder : d.file;
    if (d.save) r.default_ext = d.default_ext;
    return r;
}

std::filesystem::path save_answer(const std::filesystem::path& chosen, const std::string& ext,
                                  bool (*exists)(const std::filesystem::path&),
                                  std::string* error) {
    // Any extension already typed is kept, even one other than ext.
    if (chosen.empty() || chosen.has_extension() || ext.empty()) return chosen;
    std::filesystem::path path = chosen;
    path += "." + ext;
    // "card1" with "mcd" becomes "card1.mcd" and is refused if that exists. A null exists skips
    // the test; otherwise error must not be null.
    if (exists && exists(path)) {
        *error = cardview::utf8_display(path) +
                 " already exists. Nothing was written: choose it by its full name to replace "
                 "it, or type another name.";
        return {};
    }
    return path;
}

std::string failure_text(uint32_t code) {
    return "The Windows file dialog failed (code " + std::to_string(code) +
           "). No card was changed.";
}

} // namespace cardpicker
