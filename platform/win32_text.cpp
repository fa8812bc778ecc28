/*
 * Converts text between UTF-8 and wide strings by way of UTF-16, and formats error codes as
 * decimal text.
 */
#include "platform/win32_text.h"
#include "platform/utf.h"

std::wstring plat_wide(std::string_view utf8) {
    std::u16string w;
    if (!plat_utf8_to_utf16(utf8, &w)) return {};
    // Windows wchar_t is 16 bits, so units copy one for one.
    return std::wstring(w.begin(), w.end());
}

std::string plat_narrow(std::wstring_view wide) {
    std::string out;
    if (!plat_utf16_to_utf8(std::u16string(wide.begin(), wide.end()), &out)) return {};
    return out;
}

std::string plat_win32_error_text(unsigned long code) { return "error " + std::to_string(code); }
