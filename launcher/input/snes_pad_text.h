// snes_order_* and snes_pad_*: the SNES pads' lines of the settings file read from its text,
// without the model or the file: each player's button order in [GamepadMap] and one key of a
// pad's [Controller.<guid>] section. Nothing fails: a text without the line gives the defaults
// (orders) or 0 and an empty value (pad keys). The SNES pad store reads through these.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

constexpr int kSnesOrderButtons = 12;
using SnesOrderText = char[48];

// DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, Y, X, Lb, Rb.
void snes_order_defaults(SnesOrderText* out);
// "Controls" for player index 0, "ControlsP2".."ControlsP8" for 1..7, "Controls" otherwise.
std::string snes_order_key(int player_index);
// The player index's order: the defaults, then the items of its line in [GamepadMap].
void snes_order_from_text(std::string_view text, int player_index, SnesOrderText* out);
// "Controller.<guid>", at most 95 characters.
std::string snes_pad_section(const char* guid);
// One key of the pad's section, cut to capacity - 1 at whole UTF-8 characters: 1 when found and
// not empty, else 0.
int snes_pad_value_from_text(std::string_view text, const char* guid, const char* key, char* out,
                             size_t capacity);
