// dg_hex_chars: lower-case hexadecimal of a byte string into a caller buffer, no allocation.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes 2 * size characters, high nibble first, then a NUL: out holds 2 * size + 1 bytes.
void dg_hex_chars(const uint8_t* bytes, size_t size, char* out);
