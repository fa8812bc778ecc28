// Wide-string glue shared by the Windows implementations.
#pragma once
#include <string>
#include <string_view>

std::wstring plat_wide(std::string_view utf8);   // invalid UTF-8 gives an empty string
std::string plat_narrow(std::wstring_view wide); // invalid UTF-16 gives an empty string
std::string plat_win32_error_text(unsigned long code);
