/*
 * Turns one list of file patterns into several things: text for the user, filters for a desktop
 * dialog, and yes or no answers about a chosen or listed path. The functions keep no state and can
 * be called in any order. The desktop route builds filters first and then tests the returned path
 * by its extension, while the browser route matches whole names and sorts entries. Both routes
 * share the same ASCII case folding and the same test for the any-file patterns, and both cut a
 * path down to its file name before comparing.
 */
#include "launcher/services/pick_rules.h"

#include <algorithm>
#include <cstdint>

namespace {
// Folds A to Z only and ignores the locale, so the bytes of a multi-byte UTF-8 character are never
// altered.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

bool equal_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool any_file(std::string_view p) { return p == "*" || p == "*.*"; }

// The list text of the patterns without the "Any file" default, and whether any-file is among
// them.
std::string list_text(const std::vector<std::string>& patterns, bool* any) {
    std::string out;
    *any = false;
    for (size_t i = 0; i < patterns.size(); ++i) {
        const std::string& p = patterns[i];
        if (p.empty()) continue;
        if (any_file(p)) {
            *any = true;
            continue;
        }
        bool seen = false;
        // Compares with every earlier entry, so the first spelling is the one shown: "*.NDS",
        // "*.nds" lists ".NDS".
        for (size_t j = 0; j < i && !seen; ++j) seen = equal_ci(patterns[j], p);
        if (seen) continue;
        if (!out.empty()) out += ", ";
        out += (p.size() > 1 && p[0] == '*' && p[1] == '.') ? p.substr(1) : p;
    }
    return out;
}
} // namespace

std::string picker_filter_list(const std::vector<std::string>& patterns) {
    bool any = false;
    std::string out = list_text(patterns, &any);
    // A lone "*" also ends here, since any-file patterns add no text of their own; the suffix
    // needs something listed before it.
    if (out.empty()) return "Any file";
    if (any) out += " (other filenames also shown)";
    return out;
}

std::string picker_filter_text(const std::string& label, const std::vector<std::string>& patterns) {
    std::string list = picker_filter_list(patterns);
    return label.empty() ? list : label + " (" + list + ")";
}

namespace {
// What the dialog layer accepts in an extension: letters, digits, '-', '_' and '.'.
bool dialog_extension(std::string_view ext) {
    if (ext.empty()) return false;
    for (char c : ext) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}
} // namespace

std::vector<PickerDialogFilter> picker_dialog_filters(const std::string& name,
                                                      const std::vector<std::string>& patterns) {
    std::string extensions;
    bool any = false;
    for (const std::string& p : patterns) {
        if (any_file(p)) {
            any = true;
            continue;
        }
        // At least one character must follow "*.", and that remainder is what the dialog gets. For
        // example "*.nds", "rom.bin", "*.srl" gives "nds;srl".
        if (p.size() < 3 || p[0] != '*' || p[1] != '.' || !dialog_extension(p.substr(2))) continue;
        if (!extensions.empty()) extensions += ';';
        extensions += p.substr(2);
    }
    std::vector<PickerDialogFilter> out;
    if (!extensions.empty()) out.push_back({name, extensions});
    // Whether the extension filter was added decides the name, so this must follow the push above.
    if (any) out.push_back({out.empty() ? name : std::string("Any file"), "*"});
    return out;
}

std::string_view picker_file_name(std::string_view path) {
    size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

bool picker_extension_accepted(std::string_view path, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return true;
    std::string_view name = picker_file_name(path);
    size_t dot = name.rfind('.');
    // The dot stays in the extension, matching the pattern once its "*" is cut. A name without a
    // dot leaves it empty, and then only an any-file pattern can accept.
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (const std::string& p : patterns) {
        if (any_file(p)) return true;
        if (ext.empty() || p.size() < 3 || p[0] != '*' || p[1] != '.') continue;
        if (equal_ci(std::string_view(p).substr(1), ext)) return true;
    }
    return false;
}

std::string picker_refusal_text(const std::vector<std::string>& patterns) {
    return "This file type is not supported here.\nChoose a file with one of these extensions: " +
           picker_filter_list(patterns);
}

bool picker_matches(std::string_view path, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return true;
    std::string name = lowered(picker_file_name(path));
    for (const std::string& raw : patterns) {
        // An empty pattern matches everything here, though the list text skips it. Returning now
        // also makes p[0] below valid.
        if (raw.empty() || any_file(raw)) return true;
        std::string p = lowered(raw);
        if (p[0] == '*') {
            std::string_view rest = std::string_view(p).substr(1);
            // The length test keeps the subtraction from wrapping when the name is shorter than
            // the ending.
            if (name.size() >= rest.size() &&
                std::string_view(name).substr(name.size() - rest.size()) == rest)
                return true;
        } else if (p == name) {
            return true;
        }
    }
    return false;
}

bool picker_entry_less(const PickerEntry& a, const PickerEntry& b) {
    if (a.folder != b.folder) return a.folder;
    std::string_view x = picker_file_name(a.path), y = picker_file_name(b.path);
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so bytes of 0x80 and up sort after ASCII even where char is
        // signed.
        unsigned char cx = static_cast<unsigned char>(lower(x[i]));
        unsigned char cy = static_cast<unsigned char>(lower(y[i]));
        if (cx != cy) return cx < cy;
    }
    // Names equal apart from case and length compare false both ways, as a strict ordering for
    // sorting requires.
    return x.size() < y.size();
}

std::string picker_display_text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + len <= s.size();
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            // Each following byte must have the form 10xxxxxx and adds six bits to the code point.
            ok = (d & 0xC0) == 0x80;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8 either.
        static const uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && len > 1 &&
            (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            // Only one byte is consumed on failure, so a valid character after a broken lead
            // survives: C3 41 becomes U+FFFD and "A". The overlong pair C0 AF decodes to 0x2F,
            // below 0x80, and yields two replacements.
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}
