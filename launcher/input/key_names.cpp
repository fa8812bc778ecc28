// Key code names through SDL's scancode table.
#include "launcher/input/key_names.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_keyboard.h>

#include <cstdio>
#include <cstring>

#include "platform/text_copy.h"

namespace {

// Turns both an out-of-range code and SDL's empty name for an unnamed key into null, so each
// caller can choose its own text for them.
const char* scancode_name(int32_t code) {
    if (code < 1 || code >= SDL_SCANCODE_COUNT) return nullptr;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name && *name ? name : nullptr;
}

} // namespace

// For display: the fixed buffer limits the label to 31 bytes. Code 513 gives "Mouse1" and 517
// "Mouse5".
std::string launcher_key_label(int32_t code) {
    if (code >= 513 && code <= 517) return "Mouse" + std::to_string(code - 512);
    const char* name = scancode_name(code);
    char out[32];
    plat_text_copy(out, name ? name : "(unbound)");
    return out;
}

// Unlike the label, the name is never cut, because it has to read back as the same key. "None" is
// neither an SDL key name nor an alias, so launcher_key_code_from_name returns 0 for it.
std::string launcher_key_file_name(int32_t code) {
    if (code >= 513 && code <= 517) return "Mouse" + std::to_string(code - 512);
    const char* name = scancode_name(code);
    return name ? name : "None";
}

// SDL's own names go first, and the aliases only fill in what it does not know. Empty and unknown
// names both give 0, the unbound code.
int32_t launcher_key_code_from_name(std::string_view name, unsigned aliases) {
    if (name.empty()) return 0;
    // SDL needs a terminated string, which a string_view does not guarantee.
    const std::string text(name);
    const SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return static_cast<int32_t>(sc);
    // The cut cannot create a false match: the longest alias has nine characters, far below 39.
    std::string v = text.substr(0, 39);
    for (char& c : v)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Alias {
        const char* name;
        int32_t code;
        // Zero means the alias is always accepted; otherwise one bit shared with the caller's mask
        // is enough.
        unsigned needs;
    };
    // Keyboard codes are SDL scancode numbers, for example 40 for Return and 225 for left Shift.
    // Names must be lower case, since the input is lowered before the comparison.
    static constexpr Alias kAliases[] = {{"enter", 40, 0},
                                         {"return", 40, 0},
                                         {"tab", 43, 0},
                                         {"space", 44, 0},
                                         {"lshift", 225, 0},
                                         {"rshift", 229, 0},
                                         {"lctrl", 224, 0},
                                         {"rctrl", 228, 0},
                                         {"backslash", 49, 0},
                                         {"escape", 41, 0},
                                         {"esc", 41, 0},
                                         {"backspace", 42, 0},
                                         {"lalt", 226, kKeyAliasAlt},
                                         {"ralt", 230, kKeyAliasAlt},
                                         {"mouse1", 513, kKeyAliasMouse},
                                         {"mouse2", 514, kKeyAliasMouse},
                                         {"mouse3", 515, kKeyAliasMouse},
                                         {"mouse4", 516, kKeyAliasMouse},
                                         {"mouse5", 517, kKeyAliasMouse},
                                         {"lmb", 513, kKeyAliasMouseShort},
                                         {"mmb", 514, kKeyAliasMouseShort},
                                         {"rmb", 515, kKeyAliasMouseShort}};
    for (const Alias& a : kAliases)
        if ((a.needs == 0 || (aliases & a.needs)) && v == a.name) return a.code;
    return 0;
}

// The text is a constant or belongs to SDL, so the caller must not free it. Numbers SDL has no
// name for give "button".
const char* settings_pad_button_label(int button) {
    const char* name = button >= 0 && button < SDL_GAMEPAD_BUTTON_COUNT
                           ? SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(button))
                           : nullptr;
    if (!name || !*name) return "button";
    struct Rename {
        const char* sdl;
        const char* label;
    };
    // Names without an entry here, such as "dpup", pass through as SDL spells them.
    static constexpr Rename kRenames[] = {{"back", "select"},
                                          {"leftstick", "l3"},
                                          {"rightstick", "r3"},
                                          {"leftshoulder", "l1"},
                                          {"rightshoulder", "r1"}};
    for (const Rename& r : kRenames)
        if (std::strcmp(name, r.sdl) == 0) return r.label;
    return name;
}

void settings_pad_label(int code, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // This text remains for zero, for negative codes and for 1000, whose mask is empty.
    char work[96] = "(unbound)";
    // Ranges, not differences: a hand-edited config.ini can hold any int, INT_MIN included.
    if (code >= 1 && code <= 99) {
        // Buttons are stored one higher than SDL numbers them, which leaves 0 free for unbound:
        // code 1 is button 0.
        plat_text_copy(work, settings_pad_button_label(code - 1));
    } else if (code >= 100 && code <= 999) {
        // Two codes per axis, the odd one positive: 100 is axis 0 minus, 101 axis 0 plus, and 103
        // gives 51 - 50 = 1, axis 1 plus.
        const int axis = (code >> 1) - 50;
        const char* name = axis < SDL_GAMEPAD_AXIS_COUNT
                               ? SDL_GetGamepadStringForAxis(static_cast<SDL_GamepadAxis>(axis))
                               : nullptr;
        std::snprintf(work, sizeof work, "%s%c", name ? name : "axis", code & 1 ? '+' : '-');
    } else if (code >= 1000) {
        // From 1000 on the code carries a bit mask of buttons held together: 1003 gives mask 3,
        // buttons 0 and 1, shown as "a + b".
        const uint32_t mask = static_cast<uint32_t>(code - 1000);
        std::string joined;
        for (int bit = 0; bit < 32; ++bit) {
            if (!(mask & (1u << bit))) continue;
            if (!joined.empty()) joined += " + ";
            joined += settings_pad_button_label(bit);
        }
        if (!joined.empty()) plat_text_copy(work, joined.c_str());
    }
    plat_text_copy(buffer, size, work);
}
