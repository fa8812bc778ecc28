/*
 * Turns bytes into lower-case hex text, with the string version built on the buffer version.
 */
#include "digest/hex.h"
#include "digest/digest.h"

void dg_hex_chars(const uint8_t* bytes, size_t size, char* out) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < size; ++i) {
        // The high four bits pick the first digit: 0x3f gives '3', then 'f'.
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 15];
    }
    out[2 * size] = '\0';
}

std::string dg_hex(const uint8_t* bytes, size_t size) {
    std::string text(2 * size, '\0');
    // The string's own terminator slot takes the NUL.
    dg_hex_chars(bytes, size, text.data());
    return text;
}
