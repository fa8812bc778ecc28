// The generic keyboard store and its keybinds.ini: a fixed header, [player1] and [player2]
// always, [player3]..[player8] when the file named them or they hold a key.
#include "launcher/input/keybinds.h"

#include <SDL3/SDL_keyboard.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/input/key_names.h"
#include "launcher/input/store_files.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace {

// Holds one code per player and button in a static object that the functions below read and change
// in place. An init call that accepts its path runs load(), which lays the file over what memory
// holds or, if there is none, writes a first file from it; init_unstored skips both. Get and set
// then work on memory alone, and a change reaches the file only when vortiqui_keybinds_save()
// rebuilds the whole text with file_text(). The flags path_valid and readable decide whether a
// save may write.
constexpr size_t kMaxPath = 4095;
constexpr size_t kMaxLine = 255;

// In button-index order, which kDefaultPlayer, the columns of binds and kBits in
// vortiqui_keybinds_read_player() share. A name inserted in the middle would move bindings to
// other buttons.
constexpr const char* kButtons[kKeybindsButtons] = {
    "a",  "b",    "x",    "y",     "l",  "r",  "start", "select",
    "up", "down", "left", "right", "l2", "r2", "l3",    "r3"};

constexpr int32_t kDefaultPlayer[kKeybindsButtons] = {27, 29, 22, 4,  6,  25, 40, 229,
                                                      82, 81, 80, 79, 20, 8,  0,  0};

constexpr const char* kHeader =
    "# Controller Keybinds\n"
    "# Edit values to customize. Restart the game to apply.\n"
    "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down "
    "Left Right,\n"
    "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right "
    "Ctrl,\n"
    "# Backspace, Escape, Backslash. Use \"None\" to leave a button "
    "unbound.\n"
    "#\n"
    "# l2/r2/l3/r3 are only used by systems with a deeper button set "
    "than\n"
    "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless "
    "if unused.\n"
    "#\n"
    "# Both players default to the same keys. Only a player whose "
    "Input\n"
    "# source is Keyboard reads them, so this is not a conflict unless "
    "you\n"
    "# put BOTH players on the keyboard -- rebind one if you do.\n"
    "\n";

struct KeybindsState {
    int32_t binds[kKeybindsPlayers][kKeybindsButtons];
    std::string path = "keybinds.ini";
    bool path_valid = true;
    bool readable = true;     // false: the file exists but could not be read, so it is never saved
    unsigned extra_named = 0; // bit n - 3 for each [playerN], N 3..8, the last load saw

    KeybindsState() {
        for (int p = 0; p < kKeybindsPlayers; ++p)
            for (int b = 0; b < kKeybindsButtons; ++b) binds[p][b] = p < 2 ? kDefaultPlayer[b] : 0;
    }
};

KeybindsState& S() {
    static KeybindsState state;
    return state;
}

// Turns a 1-based player into a row: 2 gives 1, 8 gives 7, and 0, 1, 9 or a negative number gives
// 0. Callers index binds with the result without a further check.
int player_index(int player) { return player >= 2 && player <= 8 ? player - 1 : 0; }

bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// SDL is asked first, with the full text; the table then catches spellings it does not know, such
// as "enter" for 40 or "mouse1" for 513. "None", a misspelling and an empty value all end as 0,
// unbound.
int32_t code_of(std::string_view value) {
    if (value.empty()) return 0;
    std::string name(value);
    SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return static_cast<int32_t>(sc);
    // Cutting at 31 characters cannot create a false match, since the longest alias has 9.
    const std::string v = lower(value.substr(0, 31));
    struct Alias {
        const char* name;
        int32_t code;
    };
    static constexpr Alias kAliases[] = {
        {"mouse1", 513}, {"mouse2", 514},  {"mouse3", 515}, {"mouse4", 516},   {"mouse5", 517},
        {"enter", 40},   {"return", 40},   {"tab", 43},     {"space", 44},     {"lshift", 225},
        {"rshift", 229}, {"lctrl", 224},   {"rctrl", 228},  {"backslash", 49}, {"escape", 41},
        {"esc", 41},     {"backspace", 42}};
    for (const Alias& a : kAliases)
        if (v == a.name) return a.code;
    return 0;
}

// Lays the text over the store: a button it does not mention keeps its present code, and of two
// lines for the same button the later wins. Keys outside [player1]..[player8] are ignored.
void parse(std::string_view text) {
    KeybindsState& s = S();
    int current = -1;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A line longer than the reader takes is skipped whole, never read as two.
        if (raw.size() > kMaxLine) {
            // An overlong header still ends the section, or the keys after it would go to the
            // player before it.
            if (store_opens_section(raw)) current = -1;
            continue;
        }
        std::string_view line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            // In "[player3]" the bracket is at 8, so the name takes 7 characters. Without a ']'
            // the count is npos - 1 and substr() stops at the line's end, so "[player3" is
            // accepted too.
            std::string_view name = line.substr(1, line.find(']') - 1);
            current = -1;
            if (name.size() == 7 && name.starts_with("player") && name[6] >= '1' &&
                name[6] <= '8') {
                current = name[6] - '1';
                // "[player3]" gives current 2 and sets bit 0, so a save keeps the section even
                // when its buttons are all unbound.
                if (current >= 2) s.extra_named |= 1u << (current - 2);
            }
            continue;
        }
        size_t eq = line.find('=');
        if (current < 0 || eq == std::string_view::npos) continue;
        const std::string key = lower(trim(line.substr(0, eq)));
        for (int b = 0; b < kKeybindsButtons; ++b)
            if (key == kButtons[b]) {
                s.binds[current][b] = code_of(trim(line.substr(eq + 1)));
                break;
            }
    }
}

std::string file_text() {
    const KeybindsState& s = S();
    std::string out = kHeader;
    char line[64];
    for (int p = 0; p < kKeybindsPlayers; ++p) {
        // Tests the bit parse() set: row 2, player 3, is bit 0. Failing that, the loop below stops
        // at the first bound button.
        bool used = p < 2 || (s.extra_named & (1u << (p - 2)));
        for (int b = 0; b < kKeybindsButtons && !used; ++b) used = s.binds[p][b] != 0;
        if (!used) continue;
        std::snprintf(line, sizeof line, "[player%d]\n", p + 1);
        out += line;
        for (int b = 0; b < kKeybindsButtons; ++b) {
            std::snprintf(line, sizeof line, "%-7s = %s\n", kButtons[b],
                          launcher_key_file_name(s.binds[p][b]).c_str());
            out += line;
        }
        out += "\n";
    }
    return out;
}

void load() {
    KeybindsState& s = S();
    // Both describe the last file only. readable must be true again before
    // vortiqui_keybinds_save() is called below, or a missing file would not be created after an
    // earlier failed load.
    s.extra_named = 0;
    s.readable = true;
    std::filesystem::path p;
    if (!plat_path_checked(s.path, &p)) {
        s.readable = false;
        std::fprintf(stderr, "[Keybinds] %s is not a usable path\n", s.path.c_str());
        return;
    }
    std::string text;
    // Only a file reported missing is created. Anything else goes on to the read, whose failure
    // clears readable and so blocks later saves.
    if (plat_file_kind(s.path) == PlatFileKind::missing) {
        vortiqui_keybinds_save();
        return;
    }
    if (!plat_file_read_within(p, &text, kStoreFileLimit)) {
        s.readable = false;
        std::fprintf(stderr, "[Keybinds] cannot read %s; it is left as it is\n", s.path.c_str());
        return;
    }
    parse(text);
    std::printf("[Keybinds] Loaded %s\n", s.path.c_str());
}

} // namespace

void vortiqui_keybinds_init_path(const char* path) {
    KeybindsState& s = S();
    if (path && std::strlen(path) > kMaxPath) {
        s.path.clear();
        s.path_valid = false;
        std::fprintf(stderr, "[Keybinds] Host keyboard-bind path is too long\n");
        return;
    }
    s.path = path && *path ? path : "keybinds.ini";
    s.path_valid = true;
    load();
}

void vortiqui_keybinds_init_unstored() {
    KeybindsState& s = S();
    s = KeybindsState{};
    s.path.clear();
    s.path_valid = false; // save never writes
}

void vortiqui_keybinds_init(const char* anchor) {
    KeybindsState& s = S();
    s.path = "keybinds.ini";
    s.path_valid = true;
    if (anchor) {
        const char* slash = std::strrchr(anchor, '/');
        const char* back = std::strrchr(anchor, '\\');
        // The later separator ends the folder, whichever kind it is; an anchor with neither keeps
        // the plain file name.
        const char* sep = back && (!slash || back > slash) ? back : slash;
        if (sep) {
            std::string folder(anchor, sep + 1);
            if (folder.size() + std::strlen("keybinds.ini") + 1 <= kMaxPath)
                s.path = folder + "keybinds.ini";
        }
    }
    load();
}

// Points into the live store, so later changes show through it. Rows follow each other: player 2's
// button 3 is at 1 * 16 + 3 = 19.
const int32_t* vortiqui_keybinds_get() { return &S().binds[0][0]; }
int vortiqui_keybinds_button_count() { return kKeybindsButtons; }

const char* vortiqui_keybinds_button_name(int index) {
    return index >= 0 && index < kKeybindsButtons ? kButtons[index] : "?";
}

int32_t vortiqui_keybinds_get_button(int player, int index) {
    if (index < 0 || index >= kKeybindsButtons) return 0;
    return S().binds[player_index(player)][index];
}

int32_t vortiqui_keybinds_default_button(int player, int index) {
    if (index < 0 || index >= kKeybindsButtons) return 0;
    return player_index(player) < 2 ? kDefaultPlayer[index] : 0;
}

// Changes memory only and stores the code unchecked; vortiqui_keybinds_save() makes it last.
void vortiqui_keybinds_set_button(int player, int index, int32_t code) {
    if (index >= 0 && index < kKeybindsButtons) S().binds[player_index(player)][index] = code;
}

void vortiqui_keybinds_reset_player(int player) {
    for (int b = 0; b < kKeybindsButtons; ++b)
        S().binds[player_index(player)][b] = vortiqui_keybinds_default_button(player, b);
}

void vortiqui_keybinds_save() {
    KeybindsState& s = S();
    if (!s.path_valid || !s.readable) return;
    if (s.path.empty()) s.path = "keybinds.ini";
    std::string why;
    if (!plat_file_write_atomic(s.path, file_text(), &why)) {
        std::fprintf(stderr, "[Keybinds] cannot write %s: %s\n", s.path.c_str(), why.c_str());
        return;
    }
    std::printf("[Keybinds] Wrote %s\n", s.path.c_str());
}

uint32_t vortiqui_keybinds_read_player(const bool* keys, int player) {
    if (!keys) return 0;
    // Button index per bit: r, l, x, a, right, left, down, up, start, select, y, b.
    static constexpr int kBits[12] = {5, 4, 2, 0, 11, 10, 9, 8, 6, 7, 3, 1};
    const int32_t* binds = S().binds[player_index(player)];
    uint32_t mask = 0;
    for (int bit = 0; bit < 12; ++bit) {
        int32_t code = binds[kBits[bit]];
        // Keeps unbound 0 and the mouse codes from 513 up from indexing keys, which has 512
        // entries in SDL. With the defaults, holding 29 matches "b", button index 1, which kBits
        // places at bit 11, so the mask is 0x800. The buttons l2, r2, l3 and r3 have no bit.
        if (code >= 1 && code <= 511 && keys[code]) mask |= 1u << bit;
    }
    return mask;
}

const char* vortiqui_keybinds_path() { return S().path.c_str(); }
