// plat_text_copy: the one bounded copy of UTF-8 text into a fixed-size array. Result: true when
// the whole text fitted, false when it was cut. The destination is always terminated (a null
// destination or zero capacity stores nothing); a null source is stored as the empty text.
#pragma once
#include <cstddef>
#include <string_view>

// Copies src into dst[cap], cut to at most cap - 1 bytes and never inside a UTF-8 character.
bool plat_text_copy(char* dst, size_t cap, const char* src);
bool plat_text_copy(char* dst, size_t cap, std::string_view src);

template <size_t N>
bool plat_text_copy(char (&dst)[N], const char* src) {
    return plat_text_copy(dst, N, src);
}
template <size_t N>
bool plat_text_copy(char (&dst)[N], std::string_view src) {
    return plat_text_copy(dst, N, src);
}
