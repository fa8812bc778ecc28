// mod_text_*: copying texts into the fixed-size arrays of the mod catalog records. Results:
// true when the whole text fitted, false when it was cut. The destination is always
// terminated; a null source is stored as the empty text.
#pragma once
#include <cstddef>
#include <string_view>

// Copies src into dst[cap], cut to at most cap - 1 bytes and never inside a UTF-8 character.
bool mod_text_copy(char* dst, size_t cap, const char* src);
bool mod_text_copy(char* dst, size_t cap, std::string_view src);

template <size_t N>
bool mod_text_copy(char (&dst)[N], const char* src) {
    return mod_text_copy(dst, N, src);
}
template <size_t N>
bool mod_text_copy(char (&dst)[N], std::string_view src) {
    return mod_text_copy(dst, N, src);
}

// Length of the longest prefix of text[0, limit) that ends on a UTF-8 character boundary.
size_t mod_text_cut_point(std::string_view text, size_t limit);
