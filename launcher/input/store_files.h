// What the binding stores share to read and write their files; not part of any interface.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The largest binding file read; a larger one is refused as unreadable.
constexpr size_t kStoreFileLimit = 1 << 20;

// The whole file. True with *text when it was read, true with an empty *text and *exists false
// when there is none; false when it exists but cannot be read, is larger than kStoreFileLimit
// or is no plain file (the caller then never writes it).
bool store_read(const char* path, std::string* text, bool* exists = nullptr);
// Replaces the file in one step; a failure prints one line on standard error.
bool store_write(const char* path, std::string_view text);
// A refusal to rewrite a file that could not be read, as one line on standard error.
void store_report_unreadable(const char* path);

// The text's lines as launcher_ini_lines cuts them.
std::vector<std::string_view> store_lines(std::string_view text);

// The two key codes of a "first, second" value. Key names may hold a comma ("," and
// "Keypad ,"), so a value that is itself a name is one key, else it splits at the first comma
// with a name (or "None") on its left and a name, "None" or nothing on its right; other
// values split at their first comma, as they always did. code_of gives 0 for no key.
struct StoreKeyPair {
    int32_t first = 0, second = 0;
};
StoreKeyPair store_key_pair(std::string_view value, int32_t (*code_of)(std::string_view, unsigned),
                            unsigned aliases);

// Whether a line opens a section (its first character after blanks is "["): a line too long to
// read still ends the section above it.
bool store_opens_section(std::string_view raw);

bool store_space(char c);
std::string_view store_trim(std::string_view s);
std::string_view store_trim_left(std::string_view s);
std::string_view store_trim_right(std::string_view s);
std::string store_lower(std::string_view s);
// A decimal number as atoi reads one: optional blanks and sign, digits; 0 for none; clamped to
// the 32-bit range.
int store_atoi(std::string_view s);
