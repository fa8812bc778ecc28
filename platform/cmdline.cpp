// The Windows command-line rules: quoting for CreateProcessW and the CommandLineToArgvW split.
#include "platform/cmdline.h"

// Backslashes are counted and held back until the next character shows whether they need doubling.
// The argument a\"b has one before a quote, so 2 * 1 + 1 = 3 are written and the result is
// "a\\\"b".
std::string plat_cmdline_quote_always(std::string_view arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them.
        out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, '\\');
    out.push_back('"');
    return out;
}

std::string plat_cmdline_quote(std::string_view arg) {
    // An empty argument has to be quoted, since bare it would vanish between the joining spaces.
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos)
        return std::string(arg);
    return plat_cmdline_quote_always(arg);
}

std::string plat_cmdline_join(const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out.push_back(' ');
        out += plat_cmdline_quote(args[i]);
    }
    return out;
}

std::vector<std::string> plat_cmdline_split(std::string_view s) {
    std::vector<std::string> args;
    size_t i = 0;
    // The program name: up to the next space, or between quotes with no escapes.
    if (s.empty()) return args;
    std::string first;
    // The closing quote ends the name even when no space follows, so "a b"c gives a b and then c
    // as the next argument.
    if (s[0] == '"') {
        ++i;
        while (i < s.size() && s[i] != '"') first.push_back(s[i++]);
        if (i < s.size()) ++i;
    } else {
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') first.push_back(s[i++]);
    }
    args.push_back(first);
    for (;;) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        std::string arg;
        // Quotes switch this state without ending the argument: a"b c"d is one argument, ab cd.
        bool quoted = false;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\\') {
                size_t n = 0;
                while (i < s.size() && s[i] == '\\') {
                    ++n;
                    ++i;
                }
                if (i < s.size() && s[i] == '"') {
                    // Before a quote each pair of backslashes stands for one. An odd one left over
                    // makes the quote literal: three and a quote give \". After an even count the
                    // quote stays unread, and the next pass treats it as a switch.
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
                continue;
            }
            if (c == '"') {
                // A doubled quote inside quotes is a literal quote (the post-2008 rule).
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            if (!quoted && (c == ' ' || c == '\t')) break;
            arg.push_back(c);
            ++i;
        }
        // Reached even when arg is empty, so a bare "" still counts as an argument.
        args.push_back(arg);
    }
    return args;
}
