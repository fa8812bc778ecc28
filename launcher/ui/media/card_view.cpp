// The card mirror and path texts of the Memory Card Manager.
#include "launcher/ui/media/card_view.h"

#include <stdexcept>

#include "platform/utf.h"

namespace cardview {

namespace {

// Copies the service's record into the window's own mirror and turns paths into UTF-8. apply
// replaces each field on every call except the selected index, which it only checks against the
// new list; text makes a null pointer an empty string on the way. On Windows utf8_bytes refuses
// broken text while utf8_display repairs it; elsewhere both return the native bytes unchanged.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

#ifdef _WIN32
bool is_high(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
#endif

} // namespace

void apply(View* mirror, const VortiqCardView& from) {
    mirror->path = plat_path(text(from.path));
    mirror->writable = from.writable != 0;
    mirror->read_only = from.writable == 0;
    mirror->unavailable = text(from.unavailable);
    Card& card = mirror->card;
    card.errors.clear();
    if (from.error && from.error[0]) card.errors.emplace_back(from.error);
    // Bit i stands for square i of the strip: a value of 5 marks the first and third.
    for (int i = 0; i < 15; ++i) card.used[size_t(i)] = (from.used_blocks >> i) & 1u;
    card.free_blocks = from.free_blocks;
    card.valid = from.card_valid != 0;
    card.structure_ok = from.structure_ok != 0;
    mirror->loaded = from.loaded != 0;
    mirror->dirty = from.dirty != 0;
    mirror->revision = from.revision;
    card.saves.clear();
    // A null list counts as empty, whatever save_count says.
    const uint64_t count = from.saves ? from.save_count : 0;
    card.saves.reserve(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        const VortiqCardSave& s = from.saves[i];
        Save save{text(s.file_name), text(s.title), text(s.region), text(s.game_id),
                  text(s.raw_title), s.size_bytes,  s.block_count,  {}};
        // Takes three frames at most, even if the record counts more.
        for (uint32_t f = 0; f < s.icon_frame_count && f < 3; ++f) {
            IconFrame frame;
            for (size_t p = 0; p < frame.size(); ++p) frame[p] = s.icon_frames[f][p];
            save.icon_frames.push_back(frame);
        }
        card.saves.push_back(std::move(save));
    }
    // Only the index is compared: with 3 saves left, 3 becomes -1, while 2 stays and may now name
    // a different save.
    if (mirror->selected >= 0 && uint64_t(mirror->selected) >= card.saves.size())
        mirror->selected = -1;
}

std::string utf8_bytes(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& w = path.native();
    std::string out;
    if (!plat_utf16_to_utf8(std::u16string(w.begin(), w.end()), &out))
        throw std::runtime_error("The path is not valid text.");
    return out;
#else
    return path.native();
#endif
}

std::string utf8_display(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring& w = path.native();
    std::u16string units;
    units.reserve(w.size());
    for (size_t i = 0; i < w.size(); ++i) {
        // A valid pair is copied whole, with ++i stepping over its second half. A half standing
        // alone becomes one U+FFFD.
        if (is_high(w[i]) && i + 1 < w.size() && is_low(w[i + 1])) {
            units.push_back(char16_t(w[i]));
            units.push_back(char16_t(w[++i]));
        } else if (is_high(w[i]) || is_low(w[i])) {
            units.push_back(u'\uFFFD');
        } else {
            units.push_back(char16_t(w[i]));
        }
    }
    std::string out;
    // The result can go unchecked because no unpaired surrogate is left in units.
    plat_utf16_to_utf8(units, &out);
    return out;
#else
    return path.native();
#endif
}

} // namespace cardview
