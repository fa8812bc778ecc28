// The software menu's built-in 5 x 7 font: one word per glyph for the codes 32 to 95, row r
// in bits 5r to 5r + 4, the bit of value 16 the leftmost pixel of its row.
#pragma once
#include <cstdint>

uint64_t runtime_font_glyph(unsigned char c);
