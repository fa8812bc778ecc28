// plat_cmdline_*: the Windows command-line rules as pure functions, the same on every target:
// the game runtime's command line is defined in them and tested on both targets.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Quotes one argument only when it needs it (empty, or has a space, tab, newline or quote).
std::string plat_cmdline_quote(std::string_view arg);
// Always quotes, doubling backslashes before a quote and at the end.
std::string plat_cmdline_quote_always(std::string_view arg);
// Arguments joined by single spaces, each through plat_cmdline_quote.
std::string plat_cmdline_join(const std::vector<std::string>& args);
// Splits like CommandLineToArgvW: the first argument by the program-name rule, the rest by
// the backslash and quote rules.
std::vector<std::string> plat_cmdline_split(std::string_view command_line);
