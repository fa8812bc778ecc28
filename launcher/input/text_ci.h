// One case-insensitive compare for the keys, section names and values of the INI files the
// stores read: ASCII letters only, so a locale never changes what a file means.
#pragma once
#include <string_view>

inline char text_ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool text_same_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (text_ascii_lower(a[i]) != text_ascii_lower(b[i])) return false;
    return true;
}
