// Names of binding codes as the binding files and labels show them. No function fails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The label of a key code: "(unbound)" for 0 or a code without a name, "Mouse1".."Mouse5" for
// 513..517, else the scancode's name; at most 31 characters.
std::string launcher_key_label(int32_t code);
// The file text of a key code: "None" for none, "Mouse1".."Mouse5", else the scancode's name.
std::string launcher_key_file_name(int32_t code);

// Extra spellings a binding file may use besides SDL's scancode names.
enum : unsigned {
    kKeyAliasAlt = 1u << 0,        // "lalt" 226, "ralt" 230
    kKeyAliasMouse = 1u << 1,      // "mouse1".."mouse5" 513..517
    kKeyAliasMouseShort = 1u << 2, // "lmb" 513, "mmb" 514, "rmb" 515
};
// The code of a key name in a binding file: SDL's scancode name first, then (lower case) the
// common aliases "enter"/"return", "tab", "space", "lshift", "rshift", "lctrl", "rctrl",
// "backslash", "escape"/"esc", "backspace" and those the flags add; 0 for anything else.
int32_t launcher_key_code_from_name(std::string_view name, unsigned aliases);

// The short label of SDL gamepad button b: SDL's string with "back" as "select", the sticks as
// "l3" and "r3", the shoulders as "l1" and "r1", and "button" when SDL has none.
const char* settings_pad_button_label(int button);
// The label of a pad code into buffer (cut to size): 1..99 a button (code - 1), 100..999 an
// axis with "+" or "-", 1000 and above the buttons of the chord joined by " + ", else
// "(unbound)".
void settings_pad_label(int code, char* buffer, size_t size);
