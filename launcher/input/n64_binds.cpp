// The N64 store and its input.cfg: one "<dev>.<input>.<idx>=<field>" line per binding, no
// blanks anywhere; the writer owns the whole file.
#include "launcher/input/n64_binds.h"

#include <SDL3/SDL_keyboard.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "launcher/input/store_files.h"
#include "platform/text_copy.h"

namespace {

// Keeps two bindings for each input of the keyboard and the pad in one static object. The first
// valid get, set or reset loads the file through ensure(): the default tables go in first, then
// parse_line() replaces what the file names. vui_n64_binds_init() runs the same load whenever it
// is called. A set or reset changes memory and then writes the complete text from it, unless the
// last load could not read the file. Reader and writer share one rule about the order of slot
// lines.
constexpr size_t kMaxLine = 255;

struct Bind {
    int32_t kind;
    int32_t value;
};

constexpr const char* kN64InputKey[kN64Inputs] = {
    "A",         "B",          "Z",        "START",      "DPAD_UP",    "DPAD_DOWN",
    "DPAD_LEFT", "DPAD_RIGHT", "L",        "R",          "C_UP",       "C_DOWN",
    "C_LEFT",    "C_RIGHT",    "STICK_UP", "STICK_DOWN", "STICK_LEFT", "STICK_RIGHT"};

constexpr Bind kOff = {kN64None, -1};
constexpr Bind kN64DefaultsKb[kN64Inputs][2] = {
    {{kN64Key, 27}, kOff},          {{kN64Key, 29}, kOff}, {{kN64Key, 225}, {kN64Key, 44}},
    {{kN64Key, 40}, {kN64Key, 88}}, {{kN64Key, 82}, kOff}, {{kN64Key, 81}, kOff},
    {{kN64Key, 80}, kOff},          {{kN64Key, 79}, kOff}, {{kN64Key, 20}, kOff},
    {{kN64Key, 8}, kOff},           {{kN64Key, 12}, kOff}, {{kN64Key, 14}, kOff},
    {{kN64Key, 13}, kOff},          {{kN64Key, 15}, kOff}, {{kN64Key, 26}, kOff},
    {{kN64Key, 22}, kOff},          {{kN64Key, 4}, kOff},  {{kN64Key, 7}, kOff}};
// The numbers are those vui_n64_binds_label() names: Z takes axes 4 and 5, shown as "LT" and "RT",
// and C_UP takes axis 3 negative, shown as "R-Stick Up".
constexpr Bind kN64DefaultsPad[kN64Inputs][2] = {
    {{kN64Button, 0}, kOff},  {{kN64Button, 1}, kOff},  {{kN64AxisPos, 4}, {kN64AxisPos, 5}},
    {{kN64Button, 6}, kOff},  {{kN64Button, 11}, kOff}, {{kN64Button, 12}, kOff},
    {{kN64Button, 13}, kOff}, {{kN64Button, 14}, kOff}, {{kN64Button, 9}, kOff},
    {{kN64Button, 10}, kOff}, {{kN64AxisNeg, 3}, kOff}, {{kN64AxisPos, 3}, kOff},
    {{kN64AxisNeg, 2}, kOff}, {{kN64AxisPos, 2}, kOff}, {{kN64AxisNeg, 1}, kOff},
    {{kN64AxisPos, 1}, kOff}, {{kN64AxisNeg, 0}, kOff}, {{kN64AxisPos, 0}, kOff}};

// File tokens by kind; kind 0 is written "none".
constexpr const char* kToken[] = {"none",  "key",    "button",   "axis+",
                                  "axis-", "joybtn", "joyaxis+", "joyaxis-"};
constexpr const char* kDevice[] = {"kb", "pad"};

struct N64State {
    Bind binds[2][kN64Inputs][2];
    bool init = false;
    bool readable = true; // false: the file exists but could not be read, so it is never written
};

N64State& S() {
    static N64State state;
    return state;
}

bool in_range(int device, int input, int slot) {
    return device >= 0 && device <= 1 && input >= 0 && input < kN64Inputs && slot >= 0 && slot <= 1;
}

const Bind& default_of(int device, int input, int slot) {
    return device == 0 ? kN64DefaultsKb[input][slot] : kN64DefaultsPad[input][slot];
}

void set_defaults(int device) {
    for (int i = 0; i < kN64Inputs; ++i)
        for (int s = 0; s < 2; ++s) S().binds[device][i][s] = default_of(device, i, s);
}

// A whole decimal number, nothing before or after it.
bool whole_number(std::string_view text, int32_t* out) {
    // Ten characters keep v far from overflowing a long long. 9999999999 passes this test and is
    // refused by the range check below; a lone "-" is refused because no digit follows.
    if (text.empty() || text.size() > 10) return false;
    long long v = 0;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (text[0] == '-') v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// "kb.Z.1=key:44" splits at its first and last dot into device "kb", input "Z" and slot 1, and the
// field becomes kind 1 with value 44. Matching is exact, blanks and case included. A line that
// fails a test leaves the store as it was, because the binding is built aside and stored at the
// end.
void parse_line(std::string_view line) {
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) return;
    const std::string_view name = line.substr(0, eq), field = line.substr(eq + 1);
    const size_t first = name.find('.'), last = name.rfind('.');
    if (first == std::string_view::npos || first == last) return;
    const std::string_view dev = name.substr(0, first);
    const std::string_view input = name.substr(first + 1, last - first - 1);
    int32_t slot = -1;
    if (!whole_number(name.substr(last + 1), &slot) || slot < 0 || slot > 1) return;
    int d = -1, in = -1;
    for (int i = 0; i < 2; ++i)
        if (dev == kDevice[i]) d = i;
    for (int i = 0; i < kN64Inputs; ++i)
        if (input == kN64InputKey[i]) in = i;
    if (d < 0 || in < 0) return;
    Bind bind = kOff;
    if (field != "none") {
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view token = field.substr(0, colon);
        int kind = -1;
        // The index in kToken is the kind itself, so the tokens must stay in the order of the kN64
        // constants.
        for (int k = 1; k < 8; ++k)
            if (token == kToken[k]) kind = k;
        if (kind < 0 || !whole_number(field.substr(colon + 1), &bind.value)) return;
        bind.kind = kind;
    }
    S().binds[d][in][slot] = bind;
    // save_file() leaves out an empty second slot, so a slot 0 line has to clear slot 1 itself.
    // With Z's second key removed, the file holds only "kb.Z.0=key:225"; without this step the
    // default 44 would return on each load. A slot 1 line must therefore come after its slot 0
    // line.
    if (slot == 0) S().binds[d][in][1] = kOff;
}

void load_file(const char* path) {
    N64State& s = S();
    set_defaults(0);
    set_defaults(1);
    std::string text;
    s.readable = store_read(path, &text);
    if (!s.readable) store_report_unreadable(path);
    for (std::string_view line : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (line.size() > kMaxLine) continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        parse_line(line);
    }
    // Set even after a failed read, so the defaults stay in use and ensure() does not try the file
    // again on each call.
    s.init = true;
}

const char* path_or_default(const char* path) { return path && *path ? path : "input.cfg"; }

// The path matters here only for the first load. Later calls use what is in memory whatever path
// they pass, while a save writes to the path it is given.
void ensure(const char* path) {
    if (!S().init) load_file(path_or_default(path));
}

void save_file(const char* path) {
    path = path_or_default(path);
    N64State& s = S();
    if (!s.readable) return store_report_unreadable(path);
    std::string out =
        "# BrindlecupVortiq input bindings - managed by the launcher's\n"
        "# per-controller rebinding menu. Format: <dev>.<input>.<idx>=<field>\n"
        "#   dev:   kb (keyboard) | pad (controller, shared by all gamepads)\n"
        "#   field: key:<scancode> | button:<n> | axis+:<n> | axis-:<n> | none\n";
    char line[96];
    for (int d = 0; d < 2; ++d)
        for (int i = 0; i < kN64Inputs; ++i)
            for (int slot = 0; slot < 2; ++slot) {
                const Bind& b = s.binds[d][i][slot];
                // vui_n64_binds_set() stores any kind, so this test also keeps an unknown one from
                // indexing past kToken; it is written like an unbound slot.
                const bool bound = b.kind >= 1 && b.kind <= 7;
                // Slot 0 is written even when unbound, as "none", because its line is what clears
                // the default second slot on loading.
                if (!bound && slot == 1) continue;
                std::string field =
                    bound ? std::string(kToken[b.kind]) + ":" + std::to_string(b.value) : "none";
                std::snprintf(line, sizeof line, "%s.%s.%d=%s\n", kDevice[d], kN64InputKey[i], slot,
                              field.c_str());
                out += line;
            }
    store_write(path, out);
}

} // namespace

void vui_n64_binds_init(const char* path) { load_file(path_or_default(path)); }

void vui_n64_binds_get(const char* path, int device, int input, int slot, int32_t* kind,
                       int32_t* value) {
    // Filled before the range check, so a refused call still gives the caller a defined, unbound
    // result. Either pointer may be null.
    if (kind) *kind = kN64None;
    if (value) *value = -1;
    if (!in_range(device, input, slot)) return;
    ensure(path);
    const Bind& b = S().binds[device][input][slot];
    if (kind) *kind = b.kind;
    if (value) *value = b.value;
}

void vui_n64_binds_set(const char* path, int device, int input, int slot, int32_t kind,
                       int32_t value) {
    if (!in_range(device, input, slot)) return;
    ensure(path);
    // Replaces this one slot and leaves the other alone, unlike a slot 0 line in the file. If the
    // save is refused, the change lasts until the next load.
    S().binds[device][input][slot] = Bind{kind, value};
    save_file(path);
}

void vui_n64_binds_default(int device, int input, int slot, int32_t* kind, int32_t* value) {
    if (kind) *kind = kN64None;
    if (value) *value = -1;
    if (!in_range(device, input, slot)) return;
    const Bind& b = default_of(device, input, slot);
    if (kind) *kind = b.kind;
    if (value) *value = b.value;
}

void vui_n64_binds_reset_device(const char* path, int device) {
    if (device < 0 || device > 1) return;
    ensure(path);
    // Only this device returns to its defaults, but the save that follows rewrites the lines of
    // both.
    set_defaults(device);
    save_file(path);
}

void vui_n64_binds_label(int32_t kind, int32_t value, char* out, size_t capacity) {
    if (!out || capacity == 0) return;
    static constexpr const char* kButtons[] = {
        "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
        "R3", "LB", "RB", "D-Pad Up", "D-Pad Down", "D-Pad Left", "D-Pad Right"};
    static constexpr const char* kAxisPos[] = {"L-Stick Right", "L-Stick Down", "R-Stick Right",
                                               "R-Stick Down",  "LT",           "RT"};
    // The triggers, 4 and 5, read the same in both directions, since they have no opposite side to
    // name.
    static constexpr const char* kAxisNeg[] = {"L-Stick Left", "L-Stick Up", "R-Stick Left",
                                               "R-Stick Up",   "LT",         "RT"};
    char text[48];
    switch (kind) {
    case kN64Key: {
        // The range is checked before the cast. SDL returns an empty string for a scancode without
        // a name, so that case and a value outside the range both show the number, as in "Key 0".
        const char* name = value > 0 && value < SDL_SCANCODE_COUNT
                               ? SDL_GetScancodeName(static_cast<SDL_Scancode>(value))
                               : nullptr;
        if (name && *name)
            plat_text_copy(text, name);
        else
            std::snprintf(text, sizeof text, "Key %d", value);
        break;
    }
    case kN64Button:
        plat_text_copy(text, value >= 0 && value < 15 ? kButtons[value] : "Button");
        break;
    case kN64AxisPos:
        plat_text_copy(text, value >= 0 && value < 6 ? kAxisPos[value] : "Axis+");
        break;
    case kN64AxisNeg:
        plat_text_copy(text, value >= 0 && value < 6 ? kAxisNeg[value] : "Axis-");
        break;
    // Raw joystick inputs have no common layout to take names from, so the number is shown: button
    // 3 is "Btn 3" and axis 2 negative is "Axis 2-".
    case kN64JoyButton: std::snprintf(text, sizeof text, "Btn %d", value); break;
    case kN64JoyAxisPos: std::snprintf(text, sizeof text, "Axis %d+", value); break;
    case kN64JoyAxisNeg: std::snprintf(text, sizeof text, "Axis %d-", value); break;
    default: plat_text_copy(text, "—"); break;
    }
    plat_text_copy(out, capacity, text);
}

const char* vui_n64_binds_input_name(int input) {
    return input >= 0 && input < kN64Inputs ? kN64InputKey[input] : nullptr;
}
