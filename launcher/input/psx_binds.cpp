// The PSX keyboard store, its binds file and profile files, and the PSX and PS2 profile
// adapters. Without host defaults the binds file is written whole; with them only the host's
// players are written, key by key, so the host's own lines stay.
#include "launcher/input/psx_binds.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "launcher/input/ini_kv_write.h"
#include "launcher/input/kb_profiles.h"
#include "launcher/input/key_names.h"
#include "launcher/input/store_files.h"

namespace {

// Keeps one set of keyboard rows in memory for the whole process, with a primary and an alternate
// key code per player and input. The first access loads them from the binds file, and each change
// goes to the rows first and is then written out. The path does not select a store: once the rows
// are loaded, a different path only changes where they are written. Profile files hold one
// player's row and pass through the same parser and line writer. The adapters at the end offer all
// this to the profile code through callbacks.
constexpr size_t kMaxLine = 255;
constexpr int kP = kPsxKbPlayers;
constexpr int kI = kPsxKbInputs;

// The position in this table is the input number used by the rows, the defaults and the callbacks,
// so the order must match kPsxDefaults and psx_only.
constexpr const char* kPsxKbKeyName[kI] = {
    "up",    "down",    "left",    "right",    "triangle", "circle",  "cross",   "square",
    "l1",    "l2",      "r1",      "r2",       "l3",       "r3",      "start",   "select",
    "ls_up", "ls_down", "ls_left", "ls_right", "rs_up",    "rs_down", "rs_left", "rs_right"};
// Entries 16 to 19, the left stick, repeat the codes of the four directions at 0 to 3, so one key
// may serve two inputs. The right stick starts unbound, as 0.
constexpr int32_t kPsxDefaults[kI] = {82, 81, 80, 79,  4,  22, 27, 29, 20, 8, 26, 21,
                                      23, 28, 40, 229, 82, 81, 80, 79, 0,  0, 0,  0};

// Inputs only a PSX layout has: a file without any of them holds another console's layout.
bool psx_only(int input) { return (input >= 4 && input <= 8) || input == 10 || input >= 16; }

// Code 0 means no key. The flags record what a parsed text really contained, which the codes
// cannot show once defaults have been filled in.
struct Rows {
    int32_t pri[kP][kI] = {};
    int32_t alt[kP][kI] = {};
    bool seen[kP][kI] = {};
    bool section[kP] = {};
};

// Clearing init makes the next access load the file again; host_players at 0 means the built-in
// defaults and whole-file writing.
struct PsxState {
    Rows rows;
    int32_t host_defaults[kP][kI] = {};
    int host_players = 0;
    bool init = false;
    bool readable = true; // false: the file exists but could not be read, so it is never written
};

PsxState& S() {
    static PsxState state;
    return state;
}

const char* path_or_default(const char* path) { return path && *path ? path : "keybinds.ini"; }

int32_t code_of(std::string_view name) {
    return launcher_key_code_from_name(name, kKeyAliasAlt | kKeyAliasMouse | kKeyAliasMouseShort);
}

// Players beyond the host's count still get the built-in row. The pointer leads into static data
// and must not be kept across a change of the host defaults.
const int32_t* default_row(int player) {
    return player < S().host_players ? S().host_defaults[player] : kPsxDefaults;
}

void fill_defaults(Rows& r) {
    // The reset also clears the alternates and the seen and section flags, so no trace of an
    // earlier parse is left.
    r = Rows{};
    for (int p = 0; p < kP; ++p) std::memcpy(r.pri[p], default_row(p), sizeof r.pri[p]);
}

// The number of recognised lines of PSX-only inputs; 0: no PSX layout.
int parse(std::string_view text, Rows& r) {
    int player = -1, psx_lines = 0;
    for (std::string_view raw : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (raw.size() > kMaxLine) continue;
        const std::string_view line = store_trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            // An unknown section drops the current player, so its keys are ignored instead of
            // landing on the player before it. "[player3]" gives index 2; "[player12]" has eight
            // characters and is not accepted.
            player = -1;
            if (name.size() == 7 && name.starts_with("player") && name[6] >= '1' &&
                name[6] <= '5') {
                player = name[6] - '1';
                r.section[player] = true;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (player < 0 || eq == std::string_view::npos) continue;
        const std::string key = store_lower(store_trim(line.substr(0, eq)));
        for (int i = 0; i < kI; ++i) {
            if (key != kPsxKbKeyName[i]) continue;
            const std::string_view value = store_trim(line.substr(eq + 1));
            const size_t comma = value.find(',');
            // "Cross = Z, X" sets input 6 to Z with X as its alternate. Without a comma the whole
            // value is the primary and the alternate becomes 0, even if the caller had filled one
            // in.
            r.pri[player][i] = code_of(store_trim(value.substr(0, comma)));
            r.alt[player][i] =
                comma == std::string_view::npos ? 0 : code_of(store_trim(value.substr(comma + 1)));
            r.seen[player][i] = true;
            if (psx_only(i)) ++psx_lines;
            break;
        }
    }
    return psx_lines;
}

// Leaving out an alternate of 0 matches the parser, which reads a value without a comma as having
// none.
std::string value_text(int32_t pri, int32_t alt) {
    std::string v = launcher_key_file_name(pri);
    if (alt != 0) v += ", " + launcher_key_file_name(alt);
    return v;
}

std::string input_lines(const Rows& r, int p) {
    std::string out;
    char line[128];
    for (int i = 0; i < kI; ++i) {
        std::snprintf(line, sizeof line, "%-9s = %s\n", kPsxKbKeyName[i],
                      value_text(r.pri[p][i], r.alt[p][i]).c_str());
        out += line;
    }
    return out;
}

void write_file(const char* path) {
    PsxState& s = S();
    // Refusing here covers every caller, so a file that could not be read is not replaced by the
    // defaults held in memory.
    if (!s.readable) return store_report_unreadable(path);
    if (s.host_players > 0) {
        // Only the host's players are written; changes to the others stay in memory in this mode.
        for (int p = 0; p < s.host_players; ++p) {
            const std::string section = "player" + std::to_string(p + 1);
            for (int i = 0; i < kI; ++i)
                launcher_ini_kv_write(path, section.c_str(), kPsxKbKeyName[i],
                                      value_text(s.rows.pri[p][i], s.rows.alt[p][i]).c_str());
        }
        return;
    }
    std::string out =
        "# PSXVortiq Keyboard Keybinds (keyboard -> DualShock).\n"
        "# Written by vortiq-ui's launcher (psx_keybinds-compatible format);\n"
        "# also read/regenerated by the game's own runtime. Edit values and\n"
        "# restart, or rebind live in the launcher's Controls page.\n"
        "# Use SDL key names, or \"None\" to leave an input unbound.\n"
        "\n";
    for (int p = 0; p < kP; ++p)
        out += "[player" + std::to_string(p + 1) + "]\n" + input_lines(s.rows, p) + "\n";
    store_write(path, out);
}

// Starts from the defaults so that the rows are usable however the read ends.
void load(const char* path) {
    PsxState& s = S();
    fill_defaults(s.rows);
    std::string text;
    bool exists = false;
    s.readable = store_read(path, &text, &exists);
    // Set before the early returns, so a failed read is not tried again on every access. Only an
    // explicit init or new host defaults lead to another attempt.
    s.init = true;
    if (!s.readable) return store_report_unreadable(path);
    if (!exists) return write_file(path);
    // Parsed into separate rows because s.rows must still hold plain defaults if the text turns
    // out to be another console's layout and is written over.
    Rows read;
    fill_defaults(read);
    const int psx_lines = parse(text, read);
    // A host's file is accepted even with no PSX-only line, since it is the host's own; inputs it
    // leaves out keep the host's defaults.
    if (s.host_players > 0) {
        s.rows = read;
        return;
    }
    if (psx_lines == 0) return write_file(path); // another console's layout: ours replaces it
    s.rows = read;
    for (int p = 0; p < kP; ++p) {
        // A player whose primaries are all unbound gets the built-in ones back, while the
        // alternates stay as read. One bound primary is enough to keep the row as it is. The
        // repair is in memory until the next write.
        bool all_zero = true;
        for (int i = 0; i < kI; ++i) all_zero = all_zero && s.rows.pri[p][i] == 0;
        if (all_zero) std::memcpy(s.rows.pri[p], kPsxDefaults, sizeof kPsxDefaults);
    }
}

// Each operation that reads or changes the rows through a path calls this first; without it, a
// write could put empty rows over the user's file.
void ensure(const char* path) {
    if (!S().init) load(path_or_default(path));
}

bool in_range(int player, int input) {
    return player >= 0 && player < kP && input >= 0 && input < kI;
}

// The profile's row for a player: its own section, else [player1]. False without either or
// without a PSX layout.
bool read_profile_row(const char* file, int player, int32_t* pri, int32_t* alt) {
    // The outputs are written only on success, so callers can pass plain local arrays and must not
    // read them after false.
    if (!file || !*file) return false;
    std::string text;
    bool exists = false;
    if (!store_read(file, &text, &exists) || !exists) return false;
    Rows r;
    fill_defaults(r);
    if (parse(text, r) == 0) return false;
    // A saved profile has just [player1], so this fallback is what lets it load for any player. In
    // a full binds file, player 3 gets [player3] if it is there.
    const int row = r.section[player] ? player : (r.section[0] ? 0 : -1);
    if (row < 0) return false;
    std::memcpy(pri, r.pri[row], sizeof r.pri[row]);
    std::memcpy(alt, r.alt[row], sizeof r.alt[row]);
    return true;
}

// Adapter callbacks: the adapter argument is the same for both consoles.
int32_t psx_get(const VuiKbpAdapter*, const char* path, int player, int input, int slot) {
    return vui_psx_binds_get_slot(path, player, input, slot);
}
int32_t psx_default(const VuiKbpAdapter*, int player, int input, int slot) {
    return vui_psx_binds_default_key(player, input, slot);
}
void psx_apply(const VuiKbpAdapter*, const char* path, int player, const int32_t* codes) {
    if (player < 0 || player >= kP) return;
    ensure(path);
    Rows& r = S().rows;
    // As setting the alternate to none, the primary, then the alternate would: an alternate
    // equal to the primary takes the key from it.
    for (int i = 0; i < kI; ++i) {
        // Codes come in pairs, primary then alternate: input 6 uses codes[12] and codes[13]. The
        // whole row is set before the one write, instead of one write per key.
        const int32_t pri = codes[2 * i], alt = codes[2 * i + 1];
        r.pri[player][i] = alt != 0 && alt == pri ? 0 : pri;
        r.alt[player][i] = alt;
    }
    write_file(path_or_default(path));
}
void psx_reset(const VuiKbpAdapter*, const char* path, int player) {
    vui_psx_binds_reset(path, player);
}
bool psx_save_file(const VuiKbpAdapter*, const char* path, int player, const char* file) {
    return vui_psx_binds_save_profile(path, player, file) == 1;
}
bool psx_load_file(const VuiKbpAdapter*, const char* path, int player, const char* file) {
    return vui_psx_binds_load_profile(path, player, file) == 1;
}
bool psx_matches_file(const VuiKbpAdapter*, const char* path, int player, const char* file) {
    return vui_psx_binds_matches_profile(path, player, file) == 1;
}
bool psx_is_default(const VuiKbpAdapter*, const char* path, int player) {
    return vui_psx_binds_is_default(path, player) == 1;
}

constexpr VuiKbpAdapter kPsxAdapter = {"psx",
                                       "PSXVORTIQ_KEYBOARD_PROFILES_DIR",
                                       "psxvortiq/keyboard-profiles",
                                       nullptr,
                                       kP,
                                       kI,
                                       2,
                                       kPsxKbKeyName,
                                       psx_get,
                                       psx_default,
                                       psx_apply,
                                       psx_reset,
                                       psx_save_file,
                                       psx_load_file,
                                       psx_matches_file,
                                       psx_is_default};
// Uses the same callbacks as the psx adapter, so both consoles edit the same rows and a change
// under one shows under the other. Only the id and the two texts after it differ.
constexpr VuiKbpAdapter kPs2Adapter = {"ps2",
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       kP,
                                       kI,
                                       2,
                                       kPsxKbKeyName,
                                       psx_get,
                                       psx_default,
                                       psx_apply,
                                       psx_reset,
                                       psx_save_file,
                                       psx_load_file,
                                       psx_matches_file,
                                       psx_is_default};

} // namespace

void vui_psx_binds_host_defaults(const int32_t (*rows)[kPsxKbInputs], int count) {
    PsxState& s = S();
    // A null table or a count out of range turns host mode off rather than failing. Codes outside
    // 1 to 511 become 0, so 512 is stored as unbound.
    s.host_players = rows && count >= 1 && count <= kP ? count : 0;
    for (int p = 0; p < s.host_players; ++p)
        for (int i = 0; i < kI; ++i)
            s.host_defaults[p][i] = rows[p][i] >= 1 && rows[p][i] <= 511 ? rows[p][i] : 0;
    // The loaded rows were built on the old defaults, so the next access has to read the file
    // again.
    s.init = false;
}

// Loads even when the rows are already in memory, unlike the other calls, and so picks up a file
// changed on disk.
void vui_psx_binds_init(const char* path) { load(path_or_default(path)); }

int32_t vui_psx_binds_get(const char* path, int player, int input) {
    return vui_psx_binds_get_slot(path, player, input, 0);
}

void vui_psx_binds_set(const char* path, int player, int input, int32_t code) {
    vui_psx_binds_set_slot(path, player, input, 0, code);
}

// Any slot but 1 means the primary. An input out of range gives 0, the same answer as an unbound
// one.
int32_t vui_psx_binds_get_slot(const char* path, int player, int input, int slot) {
    if (!in_range(player, input)) return 0;
    ensure(path);
    return slot == 1 ? S().rows.alt[player][input] : S().rows.pri[player][input];
}

void vui_psx_binds_set_slot(const char* path, int player, int input, int slot, int32_t code) {
    if (!in_range(player, input)) return;
    ensure(path);
    Rows& r = S().rows;
    int32_t& mine = slot == 1 ? r.alt[player][input] : r.pri[player][input];
    int32_t& other = slot == 1 ? r.pri[player][input] : r.alt[player][input];
    // With primary 4, setting the alternate to 4 leaves primary 0 and alternate 4. Only this
    // input's two slots are compared, so other inputs may keep the same key. Code 0 is exempt
    // because both slots may be empty.
    if (code != 0 && other == code) other = 0; // the key moves rather than doubles
    mine = code;
    write_file(path_or_default(path));
}

void vui_psx_binds_save(const char* path) {
    ensure(path);
    write_file(path_or_default(path));
}

void vui_psx_binds_reset(const char* path, int player) {
    if (player < 0 || player >= kP) return;
    ensure(path);
    Rows& r = S().rows;
    std::memcpy(r.pri[player], default_row(player), sizeof r.pri[player]);
    std::memset(r.alt[player], 0, sizeof r.alt[player]);
    write_file(path_or_default(path));
}

// Needs no path because defaults never depend on the binds file; an alternate has no default, so
// slot 1 gives 0.
int32_t vui_psx_binds_default_key(int player, int input, int slot) {
    if (!in_range(player, input) || slot == 1) return 0;
    return default_row(player)[input];
}

int vui_psx_binds_is_default(const char* path, int player) {
    if (player < 0 || player >= kP) return 0;
    ensure(path);
    const Rows& r = S().rows;
    // Any alternate makes the row count as changed, even when all primaries are the defaults.
    for (int i = 0; i < kI; ++i)
        if (r.pri[player][i] != default_row(player)[i] || r.alt[player][i] != 0) return 0;
    return 1;
}

int vui_psx_binds_save_profile(const char* path, int player, const char* profile_file) {
    if (!profile_file || !*profile_file || player < 0 || player >= kP) return 0;
    ensure(path);
    // The section is [player1] whichever player is saved, so the profile is not tied to that
    // player.
    const std::string text =
        "# psxvortiq keyboard profile: one player's keys (keyboard -> "
        "DualShock).\n"
        "# The file name is the profile's name. Values are SDL key names, "
        "which\n"
        "# name a key by its place on the keyboard; \"None\" leaves an input\n"
        "# unbound; a second name after a comma is the alternate key.\n"
        "\n[player1]\n" +
        input_lines(S().rows, player);
    return store_write(profile_file, text) ? 1 : 0;
}

int vui_psx_binds_load_profile(const char* path, int player, const char* profile_file) {
    if (player < 0 || player >= kP) return 0;
    ensure(path);
    // Read into local arrays first, so a missing or foreign file returns 0 with the player's keys
    // untouched and nothing written.
    int32_t pri[kI], alt[kI];
    if (!read_profile_row(profile_file, player, pri, alt)) return 0;
    std::memcpy(S().rows.pri[player], pri, sizeof pri);
    std::memcpy(S().rows.alt[player], alt, sizeof alt);
    write_file(path_or_default(path));
    return 1;
}

int vui_psx_binds_matches_profile(const char* path, int player, const char* profile_file) {
    if (player < 0 || player >= kP) return 0;
    ensure(path);
    int32_t pri[kI], alt[kI];
    if (!read_profile_row(profile_file, player, pri, alt)) return 0;
    // Compares both slots of all inputs; the same keys with primary and alternate swapped do not
    // match.
    return std::memcmp(pri, S().rows.pri[player], sizeof pri) == 0 &&
                   std::memcmp(alt, S().rows.alt[player], sizeof alt) == 0
               ? 1
               : 0;
}

int vui_psx_binds_check_saved(const char* path) {
    std::string text;
    bool exists = false;
    if (!store_read(path_or_default(path), &text, &exists) || !exists) return 0;
    // Starts from zeros, not defaults, so a missing line cannot pass as a saved default.
    Rows r;
    if (parse(text, r) == 0) return 0;
    // Compares with the rows in memory without loading them first, so the store should already be
    // in use. In host mode only the host's players are checked, as only they are written.
    const PsxState& s = S();
    const int players = s.host_players > 0 ? s.host_players : kP;
    for (int p = 0; p < players; ++p)
        for (int i = 0; i < kI; ++i)
            if (!r.seen[p][i] || r.pri[p][i] != s.rows.pri[p][i]) return 0;
    return 1;
}

// The result points to static data that the caller must not free; null means the console does not
// use this store.
const VuiKbpAdapter* vui_psx_kb_adapter(const char* console_id) {
    if (!console_id) return nullptr;
    if (std::strcmp(console_id, "psx") == 0) return &kPsxAdapter;
    if (std::strcmp(console_id, "ps2") == 0) return &kPs2Adapter;
    return nullptr;
}

// Gives the key as written in the file, not a label for display, and null when out of range.
const char* vui_psx_binds_input_name(int input) {
    return input >= 0 && input < kI ? kPsxKbKeyName[input] : nullptr;
}
