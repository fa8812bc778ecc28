// Relative-name rule for package contents; bytes 0x80 and above pass, so UTF-8 names do.
#include "modrt/archive_name.h"

namespace vortiq::mods {
namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool forbidden_byte(unsigned char c) {
    if (c < 0x20) return true;
    switch (c) {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|': return true;
    default: return false;
    }
}

// Windows opens the device, not a file, for these names whatever the extension.
bool device_name(std::string_view component) {
    std::string_view stem = component.substr(0, component.find('.'));
    if (stem.size() == 3) {
        char s[3] = {fold(stem[0]), fold(stem[1]), fold(stem[2])};
        std::string_view f(s, 3);
        return f == "con" || f == "prn" || f == "aux" || f == "nul";
    }
    // COM and LPT take a digit 1-9 or, as Windows also counts them, a superscript 1, 2 or 3.
    const std::string_view tail = stem.size() > 3 ? stem.substr(3) : std::string_view();
    const bool digit = (tail.size() == 1 && tail[0] >= '1' && tail[0] <= '9') ||
                       tail == "\xC2\xB9" || tail == "\xC2\xB2" || tail == "\xC2\xB3";
    if (!digit) return false;
    char s[3] = {fold(stem[0]), fold(stem[1]), fold(stem[2])};
    std::string_view f(s, 3);
    return f == "com" || f == "lpt";
}

bool safe_component(std::string_view c) {
    if (c.empty() || c == "." || c == "..") return false;
    if (c.back() == ' ' || c.back() == '.') return false;
    return !device_name(c);
}

} // namespace

bool safe_archive_name(std::string_view name) {
    if (name.empty() || name.size() > 512) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    const bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    if (name.size() >= 2 && letter && name[1] == ':') return false;
    for (char c : name)
        if (forbidden_byte(static_cast<unsigned char>(c))) return false;
    if (name.back() == '/') name.remove_suffix(1);
    for (;;) {
        const size_t slash = name.find('/');
        if (!safe_component(name.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

} // namespace vortiq::mods
