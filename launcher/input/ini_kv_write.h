// launcher_ini_kv_*: sets one "key = value" line inside one section of a hand-editable INI file,
// keeping every other line. No result: callers that must know read the file again. The file is
// replaced in one step; one that exists but cannot be read is never rewritten, and a value
// holding a CR or LF is refused (it would become lines of its own). Refusals print one line on
// standard error. User-interface thread only.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The largest INI file (config.ini and the binding files it edits) read; a larger one is
// refused as unreadable and never rewritten.
constexpr size_t kLauncherIniFileLimit = 4 << 20;

void launcher_ini_kv_write(const char* path, const char* section, const char* key,
                           const char* value);

// The edit itself on a file's text (a missing file is the empty text): the new text, every line
// ending in a line feed.
std::string launcher_ini_kv_edit(std::string_view text, const char* section, const char* key,
                                 const char* value);

// The text cut at line feeds, a carriage return before one going with it; a last stretch
// without a line feed is a line when it is not empty. The views point into text.
std::vector<std::string_view> launcher_ini_lines(std::string_view text);

// Whether a text can stand as one line of a line-based file (no CR, no LF).
bool launcher_ini_line_safe(const char* text);
