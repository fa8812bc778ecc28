// Names of binding codes as the binding files and labels show them. No function fails.
#pragma once
#include <cstdint>
#include <string>

// The label of a key code: "(unbound)" for 0 or a code without a name, "Mouse1".."Mouse5" for
// 513..517, else the scancode's name; at most 31 characters.
std::string launcher_key_label(int32_t code);
// The file text of a key code: "None" for none, "Mouse1".."Mouse5", else the scancode's name.
std::string launcher_key_file_name(int32_t code);
