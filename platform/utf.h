// plat_* text and path conversions. Results: true success, false failure (the text was not
// valid UTF-8 or UTF-16); out arguments are written only on success.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

bool plat_utf8_to_utf16(std::string_view utf8, std::u16string* out);
bool plat_utf16_to_utf8(std::u16string_view utf16, std::string* out);

bool plat_utf8_valid(std::string_view text);

// std::filesystem paths from and to UTF-8, the same on both targets whatever the code page.
// plat_path wants valid UTF-8; plat_path_checked refuses text that is not (no file can be
// named by it) and leaves *out untouched then.
std::filesystem::path plat_path(std::string_view utf8);
bool plat_path_checked(std::string_view utf8, std::filesystem::path* out);
std::string plat_path_utf8(const std::filesystem::path& path);
