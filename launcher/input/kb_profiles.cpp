// The keyboard-profile manager: names, the folder, listing, save, load, rename, delete and the
// cached answer to which profile a player's keys equal. Knows no console: the adapter reads,
// defaults and applies the keys.
#include "launcher/input/kb_profiles.h"

#include <SDL3/SDL_keyboard.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "launcher/input/key_names.h"
#include "launcher/input/store_files.h"
#include "launcher/input/text_ci.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/'; // a backslash is an ordinary name character here
#endif
// Longest profile path in bytes that a save under a new name, a load or a rename accepts.
constexpr size_t kMaxPath = 1023;
constexpr size_t kMaxLine = 255;
// Bounds the player sections of a profile file, [player1] to [player8], as well as the cached
// answers; player_ok refuses any player past it.
constexpr int kRows = 8;

// One player's cached in-use answer. Every field but name is the key it was computed for; an empty
// name is an answer too, meaning no profile matches.
struct UseEntry {
    bool valid = false;
    uint32_t generation = 0;
    uint32_t hash = 0;
    std::string id, folder, binds, name;
};

struct KbpState {
    uint32_t generation = 1;
    UseEntry use[kRows];
};

// Built on first use and shared by the whole process without a lock, so calls must stay on one
// thread.
KbpState& S() {
    static KbpState state;
    return state;
}

// Makes every cached answer stale at once: entries are not cleared, but their stored generation no
// longer equals the current one.
void advance() { ++S().generation; }

// Checks what the shared code calls or indexes without asking again. The optional callbacks are
// left out because each is tested where it is used.
bool usable(const VuiKbpAdapter* a) {
    return a && a->id && *a->id && a->get && a->def && a->apply && a->ids && a->inputs >= 1 &&
           a->inputs <= kKbpMaxInputs && (a->slots == 1 || a->slots == 2);
}

// Also keeps the player inside the eight-row arrays when an adapter declares more players than
// that.
bool player_ok(const VuiKbpAdapter* a, int player) {
    return player >= 0 && player < a->players && player < kRows;
}

bool is_snes(const VuiKbpAdapter* a) { return std::strcmp(a->id, "snes") == 0; }

// A null name and an empty value both count as unset, so the callers fall through to their next
// choice.
bool env_value(const char* name, std::string* out) {
    return name && plat_env_get(name, out) && !out->empty();
}

// Compares without regard to case, a shorter name before a longer one it begins: "a", "Ab", "b".
// The final byte comparison separates names that differ only in case, so the order never depends
// on how the folder was read.
bool kbp_order(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char x = text_ascii_lower(a[i]), y = text_ascii_lower(b[i]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Checks nothing itself, and folder must not be null. Saving tests the folder first; the other
// callers take the name from a listing, which is empty for a null folder.
std::string profile_path(const char* folder, std::string_view name) {
    return std::string(folder) + kSep + std::string(name) + ".ini";
}

// Files of a folder a listing looks at: enough for any player's profiles, bounded against a
// folder of thousands of files.
constexpr size_t kKbpScanMax = 4096;

// The profiles of a folder in name order (no "Default"), all of them, so every listing shows
// the same first names and every collision check sees every name.
std::vector<std::string> kbp_files(const char* folder) {
    std::vector<std::string> names;
    // The longest folder looked at has 1016 bytes: 1016 + 7 = 1023, enough for the separator, a
    // one-character name and ".ini".
    if (!folder || !*folder || std::strlen(folder) + 7 > kMaxPath) return names;
    std::filesystem::path dir;
    if (!plat_path_checked(folder, &dir)) return names;
    std::error_code ec;
    // A missing or unreadable folder sets ec instead of throwing and so lists as having no
    // profiles.
    std::filesystem::directory_iterator it(dir, ec), end;
    size_t seen = 0;
    // Every entry counts toward the bound, subfolders and other files included. The increment
    // taking ec keeps a read error from throwing; it ends the loop with the names found so far.
    for (; !ec && it != end && ++seen <= kKbpScanMax; it.increment(ec)) {
        if (it->is_directory(ec)) continue;
        const std::string file = plat_path_utf8(it->path().filename());
        // The length test keeps substr in range and drops a file called just ".ini", whose profile
        // name would be empty.
        if (file.size() <= 4 ||
            !text_same_ci(std::string_view(file).substr(file.size() - 4), ".ini"))
            continue;
        const std::string stem = file.substr(0, file.size() - 4);
        // Only names that saving would accept are listed; this is also what drops a "Default.ini",
        // for which the check returns 2.
        if (stem.size() <= kKbpNameMax && vui_kbp_check_name(stem.c_str()) == 0)
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end(), kbp_order);
    return names;
}

// The listed spelling of a name, compared without regard to case, or null.
const std::string* listed(const std::vector<std::string>& names, const char* name) {
    // The result points into names, so the caller must keep that vector alive and unchanged while
    // using it.
    for (const std::string& n : names)
        if (text_same_ci(n, name)) return &n;
    return nullptr;
}

unsigned kbp_aliases(const VuiKbpAdapter* a) {
    return kKeyAliasAlt | (is_snes(a) ? kKeyAliasMouse : 0u);
}

// Mouse codes 513 to 517 are written by name only where kbp_aliases lets the reader take them
// back; for other consoles they become "None", which reads as unbound.
std::string code_name(const VuiKbpAdapter* a, int32_t code) {
    if (code >= 513 && code <= 517) return is_snes(a) ? launcher_key_file_name(code) : "None";
    return launcher_key_file_name(code);
}

// Input-major like the adapter's codes: with two slots, input 2, slot 1 lands at 2 * 2 + 1 = 5.
// default_codes uses the same layout, so the two vectors can be compared directly.
std::vector<int32_t> current_codes(const VuiKbpAdapter* a, const char* binds, int player) {
    std::vector<int32_t> codes(static_cast<size_t>(a->inputs * a->slots));
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s)
            codes[static_cast<size_t>(i * a->slots + s)] = a->get(a, binds, player, i, s);
    return codes;
}

std::vector<int32_t> default_codes(const VuiKbpAdapter* a, int player) {
    std::vector<int32_t> codes(static_cast<size_t>(a->inputs * a->slots));
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s)
            codes[static_cast<size_t>(i * a->slots + s)] = a->def(a, player, i, s);
    return codes;
}

// The adapter's own test wins where it has one; otherwise every slot of every input must equal its
// default.
bool keys_are_default(const VuiKbpAdapter* a, const char* binds, int player) {
    if (a->is_default) return a->is_default(a, binds, player);
    return current_codes(a, binds, player) == default_codes(a, player);
}

// The section is [player1] whichever player is saved. A reader without a section of its own falls
// back to that one, so any player can load the result.
std::string generic_text(const VuiKbpAdapter* a, const char* binds, int player) {
    std::string out = "# " + std::string(a->id) +
                      " keyboard profile: one player's keys. The file name is the\n"
                      "# profile's name. Values are SDL key names, which name a key by its\n"
                      "# place on the keyboard; \"None\" leaves an input unbound" +
                      (a->slots == 2 ? "; a second name after a comma is the alternate key" : "") +
                      ".\n\n[player1]\n";
    char line[160];
    for (int i = 0; i < a->inputs; ++i) {
        const std::string pri = code_name(a, a->get(a, binds, player, i, 0));
        // Zero stands for no alternate, so a one-slot console and an unbound second slot both give
        // a line without a comma.
        const int32_t alt = a->slots == 2 ? a->get(a, binds, player, i, 1) : 0;
        if (alt >= 1)
            std::snprintf(line, sizeof line, "%-9s = %s, %s\n", a->ids[i], pri.c_str(),
                          code_name(a, alt).c_str());
        else
            std::snprintf(line, sizeof line, "%-9s = %s\n", a->ids[i], pri.c_str());
        out += line;
    }
    return out;
}

// The profile's codes for a player: its own section, else [player1]; false without either,
// or when the section used names no input.
bool kbp_generic_read(const VuiKbpAdapter* a, int player, const char* file,
                      std::vector<int32_t>* codes) {
    std::string text;
    bool exists = false;
    // An unreadable file and an absent one end alike, with the caller's codes untouched.
    if (!file || !*file || !store_read(file, &text, &exists) || !exists) return false;
    std::vector<int32_t> rows[kRows];
    bool present[kRows] = {};
    int recognised[kRows] = {};
    // Rows start from the defaults, so an input the section does not mention gets its default key
    // rather than none. Sections past the adapter's player count use the first player's defaults,
    // since def must not be asked about a player the console lacks.
    for (int r = 0; r < kRows; ++r) rows[r] = default_codes(a, r < a->players ? r : 0);
    int row = -1;
    for (std::string_view raw : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (raw.size() > kMaxLine) {
            // An overlong line that opens a section still ends the current one; otherwise the keys
            // below it would be credited to the section before.
            if (store_opens_section(raw)) row = -1;
            continue;
        }
        const std::string_view line = store_trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string_view name = line.substr(1);
            // Without a closing bracket find returns npos and the rest of the line is the name, so
            // "[player1" is accepted too.
            name = name.substr(0, name.find(']'));
            row = -1;
            if (name.size() == 7 && name.starts_with("player") && name[6] >= '1' &&
                name[6] <= '8') {
                // "[player3]" selects row 2. A section that appears again continues its row, and
                // any other section name leaves row at -1, so its keys are skipped.
                row = name[6] - '1';
                present[row] = true;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (row < 0 || eq == std::string_view::npos) continue;
        const std::string_view key = store_trim(line.substr(0, eq));
        const StoreKeyPair keys =
            store_key_pair(line.substr(eq + 1), launcher_key_code_from_name, kbp_aliases(a));
        for (int i = 0; i < a->inputs; ++i) {
            if (!text_same_ci(key, a->ids[i])) continue;
            const size_t at = static_cast<size_t>(i * a->slots);
            rows[row][at] = keys.first;
            if (a->slots == 2) rows[row][at + 1] = keys.second;
            // Counts known input names, not usable keys: an input set to "None" counts as well.
            // For an input given twice the later line wins.
            ++recognised[row];
            break;
        }
    }
    // A file with only [player1] serves every player. A player's own section takes precedence even
    // when it names no input, and the load then fails instead of falling back.
    const int use = present[player] ? player : (present[0] ? 0 : -1);
    if (use < 0 || recognised[use] == 0) return false;
    *codes = rows[use];
    return true;
}

// The generic path parses the whole file before applying anything, so a file it rejects leaves the
// player's keys as they were. A console's load_file does both the reading and the applying.
bool read_into(const VuiKbpAdapter* a, const char* binds, int player, const char* file) {
    if (a->load_file) return a->load_file(a, binds, player, file);
    std::vector<int32_t> codes;
    if (!kbp_generic_read(a, player, file, &codes)) return false;
    a->apply(a, binds, player, codes.data());
    return true;
}

// The generic path compares codes, not text, so comments, line order and different spellings of
// the same key make no difference.
bool matches(const VuiKbpAdapter* a, const char* binds, int player, const char* file) {
    if (a->matches_file) return a->matches_file(a, binds, player, file);
    std::vector<int32_t> codes;
    return kbp_generic_read(a, player, file, &codes) && codes == current_codes(a, binds, player);
}

// Building a std::string from a null pointer is undefined. A null and an empty path thereby share
// one cache key.
std::string text_or_empty(const char* s) { return s ? s : ""; }

// The user's configuration folder where it does not exist yet ($XDG_CONFIG_HOME, else
// ~/.config; on Windows the profile's roaming application data), never a shared temporary
// folder other users could write; saving creates it.
bool config_home(std::string* out) {
#ifdef _WIN32
    std::string v;
    if (env_value("USERPROFILE", &v)) return *out = v + "\\AppData\\Roaming", true;
    return false;
#else
    std::string v;
    // Only an absolute path is taken; a relative one would make the folder depend on the current
    // directory.
    if (env_value("XDG_CONFIG_HOME", &v) && v[0] == '/') return *out = v, true;
    if (env_value("HOME", &v) && v[0] == '/') return *out = v + "/.config", true;
    return false;
#endif
}

} // namespace

// Only works out the path; the folder need not exist and is not created here.
int vui_kbp_dir(const VuiKbpAdapter* a, char* out, size_t capacity) {
    if (!out || capacity < 1) return 0;
    out[0] = '\0';
    if (!a || !a->id || !*a->id) return 0;
    std::string folder, value;
    // The adapter's variable is used as it stands, while the shared one gets the id appended: with
    // the value "/kb" and the id "snes" the folder is "/kb/snes".
    if (env_value(a->env_var, &value)) {
        folder = value;
    } else if (env_value("VORTIQ_UI_KEYBOARD_PROFILES_DIR", &value)) {
        folder = value + kSep + a->id;
    } else {
        std::string sub = a->default_dir && *a->default_dir
                              ? a->default_dir
                              : "vortiq-ui/keyboard-profiles/" + std::string(a->id);
        if (sub.size() > 299) return 0;
        // default_dir is written with "/" on every platform; only this part is converted, not a
        // folder taken from a variable.
        std::replace(sub.begin(), sub.end(), '/', kSep);
        std::string base;
        if (!env_value("APPDATA", &base) && !plat_user_config_dir(&base) && !config_home(&base))
            return 0;
        folder = base + kSep + sub;
    }
    // A path that does not fit is refused rather than cut, since a shortened path would name a
    // different folder.
    if (folder.size() + 1 > capacity) return 0;
    plat_text_copy(out, capacity, folder);
    return 1;
}

int vui_kbp_check_name(const char* name) {
    if (!name) return kKbpBadName;
    const std::string_view n = name;
    if (n.empty() || n.size() > kKbpNameMax) return kKbpBadName;
    for (char c : n) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || std::strchr(" ()+-._", c) != nullptr;
        // strchr also finds the terminating zero of its list, so a zero character has to be
        // refused separately.
        if (!ok || c == '\0') return kKbpBadName;
    }
    // Windows drops dots and spaces at the end of a file name, and a leading dot hides a file on
    // Unix-like systems.
    if (n.front() == ' ' || n.front() == '.' || n.back() == ' ' || n.back() == '.')
        return kKbpBadName;
    // Windows reserves device names even with an extension, so only the part before the first dot
    // counts: "con.old" and "COM1" are refused, "com10" is allowed.
    const std::string stem = store_lower(n.substr(0, n.find('.')));
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return kKbpBadName;
    if (stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
        stem[3] >= '0' && stem[3] <= '9')
        return kKbpBadName;
    if (text_same_ci(n, "Default")) return kKbpReserved;
    return kKbpDone;
}

// "Default" takes the first place although no file stands for it, so a capacity of 128 leaves room
// for 127 files; the names last in order are the ones dropped.
int vui_kbp_list(const char* folder, VuiKbpName* out, int capacity) {
    if (!out || capacity < 1) return 0;
    plat_text_copy(out[0], "Default");
    int n = 1;
    for (const std::string& name : kbp_files(folder)) {
        if (n >= capacity) break;
        plat_text_copy(out[n++], name);
    }
    return n;
}

int vui_kbp_save_as(const VuiKbpAdapter* a, const char* folder, const char* name,
                    const char* binds_file, int player, int overwrite) {
    if (const int check = vui_kbp_check_name(name)) return check;
    if (!usable(a) || !player_ok(a, player) || !folder || !*folder) return kKbpFailed;
    const std::vector<std::string> names = kbp_files(folder);
    std::string target;
    if (const std::string* have = listed(names, name)) {
        if (!overwrite) return kKbpExists;
        // An existing profile keeps its listed spelling: saving "arc" over "Arc" replaces Arc.ini
        // and does not add a second file.
        target = profile_path(folder, *have);
    } else {
        target = profile_path(folder, name);
        if (target.size() > kMaxPath) return kKbpFailed;
        // A file the listing did not take (past its bound) is still never replaced unasked.
        if (!overwrite && plat_file_kind(target) != PlatFileKind::missing) return kKbpExists;
        std::filesystem::path dir;
        std::error_code ec;
        // An error is not reported here; if the folder still does not exist, writing the temporary
        // file fails and gives the result.
        if (plat_path_checked(folder, &dir)) std::filesystem::create_directories(dir, ec);
    }
    // Being in the same folder, the file can be moved without crossing file systems, and since its
    // name does not end in ".ini" a leftover is never listed as a profile.
    const std::string tmp = target + ".tmp";
    std::filesystem::path tmp_path;
    if (!plat_path_checked(tmp, &tmp_path)) return kKbpFailed;
    const bool written = a->save_file
                             ? a->save_file(a, binds_file, player, tmp.c_str())
                             : store_write(tmp.c_str(), generic_text(a, binds_file, player));
    std::string why;
    std::error_code ec;
    // The move is tried only after a complete write. Removal uses its own error code, so a failed
    // cleanup neither throws nor changes the result.
    if (!written || !plat_file_move_over(tmp, target, &why)) {
        std::filesystem::remove(tmp_path, ec);
        return kKbpFailed;
    }
    // The keys are unchanged, but a new or replaced file can change which profile equals them.
    advance();
    return kKbpDone;
}

int vui_kbp_load(const VuiKbpAdapter* a, const char* folder, const char* name,
                 const char* binds_file, int player) {
    if (!usable(a) || !player_ok(a, player)) return kKbpFailed;
    // Has to come before the name check, which would turn "Default" away as reserved.
    if (name && text_same_ci(name, "Default")) {
        if (a->reset) {
            a->reset(a, binds_file, player);
        } else {
            const std::vector<int32_t> codes = default_codes(a, player);
            a->apply(a, binds_file, player, codes.data());
        }
        advance();
        // Neither reset nor apply returns a result, so reading the keys back is the only way to
        // notice that the defaults did not take.
        return keys_are_default(a, binds_file, player) ? kKbpDone : kKbpFailed;
    }
    if (vui_kbp_check_name(name) != 0) return kKbpBadName;
    const std::vector<std::string> names = kbp_files(folder);
    const std::string* have = listed(names, name);
    if (!have) return kKbpNotFound;
    const std::string path = profile_path(folder, *have);
    if (path.size() > kMaxPath) return kKbpNotFound;
    const bool ok = read_into(a, binds_file, player, path.c_str());
    // Done after a failed read as well, so no cached answer outlives an attempt to change the
    // keys.
    advance();
    return ok ? kKbpDone : kKbpUnreadable;
}

// The path is neither checked as a profile name nor looked up in a folder, and every kind of
// failure comes back as 0.
int vui_kbp_load_file(const VuiKbpAdapter* a, const char* binds_file, int player,
                      const char* path) {
    if (!usable(a) || !player_ok(a, player) || !path || !*path) return 0;
    const bool ok = read_into(a, binds_file, player, path);
    advance();
    return ok ? 1 : 0;
}

int vui_kbp_rename(const char* folder, const char* old_name, const char* new_name) {
    if (old_name && text_same_ci(old_name, "Default")) return kKbpReserved;
    // The new name is judged before the old one is looked up, so renaming a missing profile to
    // "Default" returns 2, not 4.
    if (const int check = vui_kbp_check_name(new_name)) return check;
    if (vui_kbp_check_name(old_name) != 0) return kKbpBadName;
    const std::vector<std::string> names = kbp_files(folder);
    const std::string* have = listed(names, old_name);
    if (!have) return kKbpNotFound;
    const std::string from = profile_path(folder, *have);
    if (from.size() > kMaxPath) return kKbpNotFound;
    // When only the case changes, as from "arc" to "Arc", the listed match is the profile itself
    // and must not count as a collision.
    if (!text_same_ci(new_name, old_name) && listed(names, new_name)) return kKbpExists;
    const std::string to = profile_path(folder, new_name);
    if (to.size() > kMaxPath) return kKbpFailed;
    if (to == from) return kKbpDone;
    // Catches files beyond the listing's bound. It matters because std::filesystem::rename
    // replaces an existing file without asking.
    if (!text_same_ci(from, to) && plat_file_kind(to) != PlatFileKind::missing) return kKbpExists;
    std::filesystem::path f, t;
    std::error_code ec;
    if (!plat_path_checked(from, &f) || !plat_path_checked(to, &t)) return kKbpFailed;
    if (text_same_ci(from, to)) {
        // Some file systems take a rename that changes only the case as a no-op: go through a
        // name of its own.
        std::filesystem::path mid = f;
        mid += ".renaming";
        std::filesystem::rename(f, mid, ec);
        if (!ec) std::filesystem::rename(mid, t, ec);
        std::error_code back;
        // Puts the profile back under its old name if the second step failed. The separate error
        // code keeps ec, which decides the result, from being overwritten.
        if (ec) std::filesystem::rename(mid, f, back);
    } else {
        std::filesystem::rename(f, t, ec);
    }
    advance();
    return ec ? kKbpFailed : kKbpDone;
}

int vui_kbp_delete(const char* folder, const char* name) {
    if (name && text_same_ci(name, "Default")) return kKbpReserved;
    if (vui_kbp_check_name(name) != 0) return kKbpBadName;
    const std::vector<std::string> names = kbp_files(folder);
    const std::string* have = listed(names, name);
    if (!have) return kKbpNotFound;
    std::filesystem::path p;
    std::error_code ec;
    if (!plat_path_checked(profile_path(folder, *have), &p)) return kKbpFailed;
    const bool removed = std::filesystem::remove(p, ec);
    advance();
    // remove returns false without an error when the file was already gone, so both values are
    // needed to report success.
    return removed && !ec ? kKbpDone : kKbpFailed;
}

void vui_kbp_invalidate() { advance(); }

uint32_t vui_kbp_key_hash(const VuiKbpAdapter* a, const char* binds_file, int player) {
    uint32_t h = 2166136261u;
    if (!a || !a->get) return h;
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < a->slots; ++s) {
            // Converted to unsigned first so that the shifts below are well defined for a negative
            // code too.
            const uint32_t code = static_cast<uint32_t>(a->get(a, binds_file, player, i, s));
            for (int b = 0; b < 4; ++b) {
                h ^= (code >> (8 * b)) & 0xFFu;
                h *= 16777619u;
            }
        }
    return h;
}

int vui_kbp_in_use(const VuiKbpAdapter* a, const char* folder, const char* binds_file, int player,
                   char* out, size_t capacity) {
    if (out && capacity > 0) out[0] = '\0';
    if (!usable(a) || !player_ok(a, player)) return 0;
    KbpState& s = S();
    UseEntry& e = s.use[player];
    // Hashed anew on every call, so changed keys are noticed without an invalidate. Profile files
    // are not looked at again while the keys and the generation stay the same.
    const uint32_t hash = vui_kbp_key_hash(a, binds_file, player);
    const std::string f = text_or_empty(folder), b = text_or_empty(binds_file);
    if (!(e.valid && e.generation == s.generation && e.hash == hash && e.id == a->id &&
          e.folder == f && e.binds == b)) {
        std::string answer;
        // The defaults are tested first, so a saved profile with the same keys is reported as
        // "Default". Among equal profiles the first in name order wins.
        if (keys_are_default(a, binds_file, player)) {
            answer = "Default";
        } else {
            for (const std::string& name : kbp_files(folder)) {
                const std::string path = profile_path(folder, name);
                if (path.size() <= kMaxPath && matches(a, binds_file, player, path.c_str())) {
                    answer = name;
                    break;
                }
            }
        }
        // A search without a match is stored as well; otherwise keys that equal no profile would
        // have the whole folder read again on each call.
        e = UseEntry{true, s.generation, hash, a->id, f, b, answer};
    }
    if (out && capacity > 0) plat_text_copy(out, capacity, e.name);
    return e.name.empty() ? 0 : 1;
}
