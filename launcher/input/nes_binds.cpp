// The NES store and its keybinds.ini. The store writes the whole file only when there is none;
// afterwards it edits its own key lines one at a time, so the runtime's gamepad sections and
// anything the player added stay as they were.
#include "launcher/input/nes_binds.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "launcher/input/ini_kv_write.h"
#include "launcher/input/key_names.h"
#include "launcher/input/store_files.h"

namespace {

// Keeps key codes for four players and twelve camera keys, plus two zapper switches, in one static
// object. load() starts from the defaults and lets parse() lay the file over them, then adds
// missing camera keys to that file; with no file it writes a first one from created_text(). The
// key functions load on first use through ensure(), and a set or reset changes memory before
// handing the affected lines to launcher_ini_kv_write(). Names turn into codes in code_of() and
// back through launcher_key_file_name().
constexpr size_t kMaxLine = 255;
constexpr int kPlayers = 4;
constexpr int kButtons = 8;
constexpr int kCameraKeys = 12;

constexpr const char* kNesKbKeyName[kButtons] = {"up", "down", "left",  "right",
                                                 "a",  "b",    "start", "select"};
constexpr int32_t kNesDefaultsP1[kButtons] = {82, 81, 80, 79, 29, 27, 40, 49};
constexpr int32_t kNesDefaultsP2[kButtons] = {26, 22, 4, 7, 14, 15, 49, 229};
// The order the runtime writes its player sections in.
constexpr int kRunnerOrder[kButtons] = {4, 5, 7, 6, 0, 1, 2, 3};

constexpr const char* kNesCameraKeyName[kCameraKeys] = {
    "look_up", "look_down", "look_left",      "look_right",    "roll_left", "roll_right",
    "zoom_in", "zoom_out",  "sprite_smaller", "sprite_larger", "reset",     "toggle"};
constexpr int32_t kNesCameraDefaults[kCameraKeys] = {96, 90, 92, 94, 95, 97,
                                                     87, 86, 89, 91, 93, 98};

struct NesState {
    // Players are 0-based here. Rows 2 and 3 have no default table and stay 0, unbound, unless the
    // file or a set fills them.
    int32_t binds[kPlayers][kButtons] = {};
    int32_t camera[kCameraKeys] = {};
    // Marks the keys the file had a line for, so that load() can tell a missing line from one that
    // says "None".
    bool camera_seen[kCameraKeys] = {};
    bool zapper_mouse = true;
    bool zapper_crosshair = true;
    bool init = false;
};

NesState& S() {
    static NesState state;
    return state;
}

const char* path_or_default(const char* path) { return path && *path ? path : "keybinds.ini"; }

// Mouse buttons read back as they are written ("Mouse1"), so a mouse binding survives a reload.
int32_t code_of(std::string_view name) { return launcher_key_code_from_name(name, kKeyAliasMouse); }

// Anything but these three words is off, including "on" and an empty value. Case does not matter,
// and the cut at 15 characters cannot turn a longer word into a match.
bool switch_on(std::string_view value) {
    const std::string v = store_lower(value.substr(0, 15));
    return v == "true" || v == "1" || v == "yes";
}

// Replaces only what the text names, so s must already hold the defaults. Sections it does not
// know, such as [gamepad1], set in to none and their lines are skipped; for a repeated key the
// last line wins.
void parse(NesState& s, std::string_view text) {
    enum class In { none, player, zapper, camera } in = In::none;
    int player = 0;
    for (std::string_view raw : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (raw.size() > kMaxLine) {
            // The overlong line may have opened another section, so the keys after it must not
            // count for the current one.
            if (store_opens_section(raw)) in = In::none;
            continue;
        }
        const std::string_view line = store_trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            std::string_view name = line.substr(1);
            // Without a ']' find() gives npos and the rest of the line is the name, so "[zapper"
            // still opens its section.
            name = name.substr(0, name.find(']'));
            in = In::none;
            if (name.size() == 7 && name.starts_with("player") && name[6] >= '1' &&
                name[6] <= '4') {
                in = In::player;
                player = name[6] - '1';
            } else if (name == "zapper") {
                in = In::zapper;
            } else if (name == "camera") {
                in = In::camera;
            }
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || in == In::none) continue;
        const std::string key = store_lower(store_trim(line.substr(0, eq)));
        const std::string_view value = store_trim(line.substr(eq + 1));
        if (in == In::player) {
            for (int b = 0; b < kButtons; ++b)
                if (key == kNesKbKeyName[b]) s.binds[player][b] = code_of(value);
        } else if (in == In::camera) {
            for (int k = 0; k < kCameraKeys; ++k)
                if (key == kNesCameraKeyName[k]) {
                    s.camera[k] = code_of(value);
                    // Set even when the value names no key and the code becomes 0, so load()
                    // leaves the player's line alone.
                    s.camera_seen[k] = true;
                }
        } else if (key == "mouse") {
            // Only the zapper section gets this far: lines under no known section were skipped
            // above, and player and camera lines took the earlier branches.
            s.zapper_mouse = switch_on(value);
        } else if (key == "crosshair") {
            s.zapper_crosshair = switch_on(value);
        }
    }
}

// Takes the codes and switches from s, but the gamepad sections are fixed text that parse() does
// not read back. Only players 1 and 2 get a section; one for player 3 or 4 comes with the first
// key written for that player.
std::string created_text(const NesState& s) {
    std::string out =
        "# NES Controller Keybinds\n"
        "# Edit key names to customize. Use SDL key names.\n"
        "# Common keys: Z, X, Tab, Return, Up, Down, Left, Right\n"
        "# A, B, C, ..., W, S, D, K, L, Space, Left Shift, Right Shift\n"
        "\n";
    for (int p = 0; p < 2; ++p) {
        out += "[player" + std::to_string(p + 1) + "]\n";
        // Writes a, b, select, start, then the directions. Memory keeps the order of
        // kNesKbKeyName, so the third line written is index 7, "select".
        for (int b : kRunnerOrder)
            out += std::string(kNesKbKeyName[b]) + " = " + launcher_key_file_name(s.binds[p][b]) +
                   "\n";
        out += "\n";
    }
    out +=
        "[zapper]\n"
        "# Mouse as the Zapper light gun (default on for Zapper games):\n"
        "# left click = trigger, mouse position = aim.  Set false to disable.\n";
    out += std::string("mouse = ") + (s.zapper_mouse ? "true" : "false") + "\n";
    out += "# Show a crosshair at the aim point (and hide the OS cursor).\n";
    out += std::string("crosshair = ") + (s.zapper_crosshair ? "true" : "false") + "\n\n";
    out +=
        "[camera]\n"
        "# Optional Zuvir/3D camera keys. Gamepad look defaults to the right stick.\n";
    for (int k = 0; k < kCameraKeys; ++k)
        out +=
            std::string(kNesCameraKeyName[k]) + " = " + launcher_key_file_name(s.camera[k]) + "\n";
    out +=
        "\n"
        "# Gamepad bindings (SDL game-controller button names).\n"
        "# Values may list multiple buttons separated by commas, e.g. \"a, b\".\n"
        "# Valid names: a b x y back start guide leftshoulder rightshoulder\n"
        "#   leftstick rightstick dpup dpdown dpleft dpright (use \"none\" to unbind).\n"
        "# deadzone: left-stick threshold 0-32767.  analog: stick also moves the d-pad.\n"
        "# Names are positional (a=bottom, b=right, x=left, y=top on an Xbox pad).\n"
        "\n";
    for (int n = 1; n <= 2; ++n)
        out += "[gamepad" + std::to_string(n) +
               "]\na = a,b\nb = x,y\nselect = back\nstart = start\nup = dpup\ndown = dpdown\n"
               "left = dpleft\nright = dpright\ndeadzone = 16000\nanalog = true\n\n";
    return out;
}

void load(const char* path) {
    NesState& s = S();
    // Drops everything from an earlier load, camera_seen included, so nothing of a previous file
    // mixes with this one.
    s = NesState{};
    for (int b = 0; b < kButtons; ++b) {
        s.binds[0][b] = kNesDefaultsP1[b];
        s.binds[1][b] = kNesDefaultsP2[b];
    }
    for (int k = 0; k < kCameraKeys; ++k) s.camera[k] = kNesCameraDefaults[k];
    std::string text;
    bool exists = false;
    if (!store_read(path, &text, &exists)) {
        // Never created over: the player's file is still there, only unreadable for now.
        store_report_unreadable(path);
    } else if (exists) {
        parse(s, text);
        // Gives a file with no camera lines, or only some, the rest of them with their default
        // keys. Missing player or zapper lines are not added; they only take their defaults in
        // memory.
        for (int k = 0; k < kCameraKeys; ++k)
            if (!s.camera_seen[k])
                launcher_ini_kv_write(path, "camera", kNesCameraKeyName[k],
                                      launcher_key_file_name(s.camera[k]).c_str());
    } else {
        store_write(path, created_text(s));
    }
    s.init = true;
}

// Once a load has run, the path passed here is ignored and memory answers; only
// vui_nes_binds_init() reads a file again.
void ensure(const char* path) {
    if (!S().init) load(path_or_default(path));
}

// Writes the code now in memory, so the caller must store it first. Player 0 goes to "[player1]",
// and code 0 is written as "None", which reads back as 0.
void write_key(const char* path, int player, int button) {
    const std::string section = "player" + std::to_string(player + 1);
    launcher_ini_kv_write(path_or_default(path), section.c_str(), kNesKbKeyName[button],
                          launcher_key_file_name(S().binds[player][button]).c_str());
}

void write_camera(const char* path, int key) {
    launcher_ini_kv_write(path_or_default(path), "camera", kNesCameraKeyName[key],
                          launcher_key_file_name(S().camera[key]).c_str());
}

bool in_range(int player, int button) {
    return player >= 0 && player < kPlayers && button >= 0 && button < kButtons;
}

} // namespace

void vui_nes_binds_init(const char* path) { load(path_or_default(path)); }

int32_t vui_nes_binds_get(const char* path, int player, int button) {
    if (!in_range(player, button)) return 0;
    ensure(path);
    return S().binds[player][button];
}

void vui_nes_binds_set(const char* path, int player, int button, int32_t code) {
    if (!in_range(player, button)) return;
    ensure(path);
    S().binds[player][button] = code;
    write_key(path, player, button);
}

int32_t vui_nes_binds_default(int player, int button) {
    // Players 2 and 3 are valid but have no defaults, so they get 0 like a refused index.
    if (!in_range(player, button) || player > 1) return 0;
    return player == 0 ? kNesDefaultsP1[button] : kNesDefaultsP2[button];
}

void vui_nes_binds_reset(const char* path, int player) {
    if (player < 0 || player >= kPlayers) return;
    ensure(path);
    // Edits the file once per button, eight times in all. For players 2 and 3 this unbinds
    // everything and writes "None" lines.
    for (int b = 0; b < kButtons; ++b) {
        S().binds[player][b] = vui_nes_binds_default(player, b);
        write_key(path, player, b);
    }
}

void vui_nes_zapper_get(const char* path, int* mouse, int* crosshair) {
    ensure(path);
    if (mouse) *mouse = S().zapper_mouse ? 1 : 0;
    if (crosshair) *crosshair = S().zapper_crosshair ? 1 : 0;
}

void vui_nes_zapper_set(const char* path, int mouse, int crosshair) {
    NesState& s = S();
    // Any nonzero value counts as on and is written as "true", which switch_on() accepts.
    s.zapper_mouse = mouse != 0;
    s.zapper_crosshair = crosshair != 0;
    launcher_ini_kv_write(path_or_default(path), "zapper", "mouse",
                          s.zapper_mouse ? "true" : "false");
    launcher_ini_kv_write(path_or_default(path), "zapper", "crosshair",
                          s.zapper_crosshair ? "true" : "false");
}

int32_t vui_nes_camera_bind_get(const char* path, int key) {
    if (key < 0 || key >= kCameraKeys) return 0;
    ensure(path);
    return S().camera[key];
}

void vui_nes_camera_bind_set(const char* path, int key, int32_t code) {
    if (key < 0 || key >= kCameraKeys) return;
    ensure(path);
    S().camera[key] = code;
    write_camera(path, key);
}

void vui_nes_camera_bind_reset(const char* path) {
    ensure(path);
    // Goes through all twelve keys, one file edit each, so lines in other sections are not
    // rewritten from memory.
    for (int k = 0; k < kCameraKeys; ++k) {
        S().camera[k] = kNesCameraDefaults[k];
        write_camera(path, k);
    }
}
