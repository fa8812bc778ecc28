// The moderation list and its file. Entries keep file order; a removal moves the last entry
// into the freed place.
#include "launcher/ui/netplay/vortiq_moderation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {
// One remembered player. The id is the lookup key and the label is display text only.
// kModerationNone is never stored as a level: it is expressed by having no entry.
struct Entry {
    std::string id, label;
    int level;
};

// The list with the file it belongs to. Loading sets path and loaded; until then the list can
// change in memory, but vortiq_moderation_save refuses to write.
struct ModerationState {
    std::vector<Entry> entries;
    std::string path;
    bool loaded = false;
};
ModerationState& S() {
    static ModerationState s;
    return s;
}

const char* const kHeader[] = {
    "# Players you have chosen not to hear from, or not to meet.",
    "#",
    "# The key on the left is an opaque account id from the lobby server.",
    "# The name on the right is only a LABEL, so this file is readable --",
    "# it is never matched on, and it is whatever the player was last",
    "# called. Renaming does not escape this list, and nobody inherits an",
    "# entry by taking a name.",
    "#",
    "#   [ignored]  their chat is hidden",
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to",
    "#              pair you",
    "#",
    "# Written by the launcher; safe to edit by hand while it is closed.",
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Line ends are stripped at the tail only, which removes the "\r" left over from a "\r\n" file.
// Text made of blanks alone becomes empty.
std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && is_blank(s[a])) ++a;
    while (b > a && (is_blank(s[b - 1]) || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return s.substr(a, b - a);
}

// Cut at a whole UTF-8 character.
std::string cut(std::string s, size_t most) {
    if (s.size() <= most) return s;
    // Steps back while the first byte to be dropped is a continuation byte. With a limit of 63 and
    // a two-byte character at bytes 62 and 63, n goes from 63 to 62 and the whole character is
    // left out.
    size_t n = most;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    s.resize(n);
    return s;
}

// A label is only for people reading the file: control characters become blanks so that no
// name can start a line of its own.
std::string clean_label(const char* label) {
    std::string s = label ? label : "";
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    // Trimming after the replacement also removes line breaks at the ends, as they are blanks by
    // now. Cutting last keeps those blanks from using up the 63 bytes.
    return cut(trim(s), kModerationLabelMax);
}

// Linear search that answers the first match. The pointer goes into the vector, so it must not be
// used after an entry is added or removed.
Entry* find(const char* id) {
    if (!id || !*id) return nullptr;
    for (Entry& e : S().entries)
        if (e.id == id) return &e;
    return nullptr;
}

// Appends the entries found in text to the list and stops at kModerationMaxEntries. Lines before
// the first known section are skipped.
void read_file(const std::string& text) {
    ModerationState& s = S();
    int section = 0;
    size_t at = 0;
    while (at < text.size() && static_cast<int>(s.entries.size()) < kModerationMaxEntries) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // Steps past the newline. For a last line without one, this lands beyond the end of the
        // text and ends the loop.
        at = end + 1;
        if (line.size() > 511) line.resize(511);
        line = trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // The section number is stored as the entry's level, so 1 and 2 must stay equal to
            // kModerationIgnored and kModerationBlocked. An unknown section gives 0, and its lines
            // are skipped.
            section = line == "[ignored]" ? 1 : (line == "[blocked]" ? 2 : 0);
            continue;
        }
        if (section == 0) continue;
        // Only the first "=" splits the line: "abc = Ann = B" gives the id "abc" and the label
        // "Ann = B". Without one, the whole line is the id and the label is empty.
        size_t eq = line.find('=');
        std::string id = trim(line.substr(0, eq));
        std::string label = eq == std::string::npos ? "" : trim(line.substr(eq + 1));
        if (id.empty() || id.size() > static_cast<size_t>(kModerationIdMax)) continue;
        s.entries.push_back({id, cut(label, kModerationLabelMax), section});
    }
}
} // namespace

bool vortiq_moderation_id_ok(const char* id) {
    if (!id || !*id || std::strlen(id) > static_cast<size_t>(kModerationIdMax)) return false;
    for (const char* c = id; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        // "=" would end the id early when the file is read back, "[", "#" and ";" would turn the
        // line into a section or a comment, and ";" also separates the blocked list. Bytes from
        // 0x80 up are accepted.
        if (u < 0x21 || u == 0x7F || *c == '=' || *c == '[' || *c == '#' || *c == ';') return false;
    }
    return true;
}

void vortiq_moderation_load(const char* folder) {
    ModerationState& s = S();
    s.entries.clear();
    // Set before the read, so that a missing file still leaves an empty list that can be saved
    // later.
    s.loaded = true;
    s.path = std::string(folder && *folder ? folder : ".") + "/moderation.ini";
    std::string text;
    std::filesystem::path p;
    if (plat_path_checked(s.path, &p) && plat_file_read_all(p, &text)) read_file(text);
}

void vortiq_moderation_load_moved(const char* folder, const char* old_folder) {
    const auto file_in = [](const char* f) {
        return std::string(f && *f ? f : ".") + "/moderation.ini";
    };
    const std::string now = file_in(folder), old = file_in(old_folder);
    // The move happens only when the new file is missing and the old one is a regular file;
    // everything else is an ordinary load.
    if (now == old || plat_file_kind(now.c_str()) != PlatFileKind::missing ||
        plat_file_kind(old.c_str()) != PlatFileKind::file)
        return vortiq_moderation_load(folder);
    vortiq_moderation_load(old_folder);
    // Loading the old folder has pointed path at the old file, so it must be redirected after the
    // load and before the save. The old file stays where it is.
    S().path = now;
    vortiq_moderation_save();
}

int vortiq_moderation_save() {
    ModerationState& s = S();
    if (!s.loaded) return -1;
    std::string out;
    for (const char* line : kHeader) out += std::string(line) + "\n";
    // One pass for each level groups the entries by section, and a section without entries gets no
    // heading. Order within a section is kept, but after a reload the ignored entries come before
    // the blocked ones.
    for (int level : {kModerationIgnored, kModerationBlocked}) {
        bool any = false;
        for (const Entry& e : s.entries) {
            if (e.level != level) continue;
            if (!any) out += level == kModerationIgnored ? "\n[ignored]\n" : "\n[blocked]\n";
            any = true;
            out += e.id + " = " + e.label + "\n";
        }
    }
    std::string why;
    if (!plat_file_write_atomic(s.path, out, &why)) {
        std::fprintf(stderr, "moderation: cannot write %s: %s\n", s.path.c_str(), why.c_str());
        return -1;
    }
    return 0;
}

int vortiq_moderation_level(const char* id) {
    const Entry* e = find(id);
    return e ? e->level : kModerationNone;
}

bool vortiq_moderation_is_ignored(const char* id) { return vortiq_moderation_level(id) != 0; }

bool vortiq_moderation_is_blocked(const char* id) {
    return vortiq_moderation_level(id) == kModerationBlocked;
}

void vortiq_moderation_set(const char* id, const char* label, int level) {
    if (!id || !*id) return;
    ModerationState& s = S();
    if (Entry* e = find(id)) {
        // The last entry is copied over the removed one before the pop; for the last entry itself
        // this is a harmless self-assignment. An index a caller still holds may name another
        // player afterwards.
        if (level == kModerationNone) {
            *e = s.entries.back();
            s.entries.pop_back();
        } else {
            e->level = level;
            if (label && *label) e->label = clean_label(label);
        }
        vortiq_moderation_save();
        return;
    }
    // A new id comes from a peer: one that could break the file's lines is never stored.
    if (level == kModerationNone || !vortiq_moderation_id_ok(id) ||
        static_cast<int>(s.entries.size()) >= kModerationMaxEntries)
        return;
    s.entries.push_back({id, clean_label(label), level});
    vortiq_moderation_save();
}

int vortiq_moderation_count() { return static_cast<int>(S().entries.size()); }

bool vortiq_moderation_get(int index, char* id, size_t id_size, char* label, size_t label_size,
                           int* level) {
    const ModerationState& s = S();
    if (index < 0 || index >= static_cast<int>(s.entries.size())) return false;
    const Entry& e = s.entries[static_cast<size_t>(index)];
    if (id && id_size) plat_text_copy(id, id_size, e.id.c_str());
    if (label && label_size) plat_text_copy(label, label_size, e.label.c_str());
    if (level) *level = e.level;
    return true;
}

// Counts the whole joined length in total while written tracks only what was copied.
unsigned vortiq_moderation_blocked_list(char* buffer, size_t size) {
    if (buffer && size) buffer[0] = '\0';
    size_t total = 0, written = 0;
    bool full = false;
    for (const Entry& e : S().entries) {
        if (e.level != kModerationBlocked) continue;
        const size_t sep = total ? 1 : 0;
        total += sep + e.id.size();
        if (!buffer || full) continue;
        // The 1 is for the terminator. With size 8 and the ids "abc", "defgh" and "x", the first
        // takes 3 bytes, the second would need 3+1+5+1 = 10 and sets full. "x" is then left out
        // too, so the result is a prefix of the list: "abc", with 11 as the answer.
        if (written + sep + e.id.size() + 1 > size) {
            full = true;
            continue;
        }
        if (sep) buffer[written++] = ';';
        std::memcpy(buffer + written, e.id.data(), e.id.size());
        written += e.id.size();
        buffer[written] = '\0';
    }
    return static_cast<unsigned>(total);
}
