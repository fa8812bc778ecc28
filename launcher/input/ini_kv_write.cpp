// The INI key writer: one line changes, comments, foreign keys and sections stay as they were.
// Lines are cut at line feeds (a CR before one goes with it) and written back with line feeds.
#include "launcher/input/ini_kv_write.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <vector>

#include "launcher/input/text_ci.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {

constexpr size_t kLineBytes = 768;  // the key line, terminator included
constexpr size_t kHeaderBytes = 96; // the "[section]" header, terminator included

std::string_view skip_blanks(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

bool is_header(std::string_view line) {
    std::string_view s = skip_blanks(line);
    return !s.empty() && s[0] == '[';
}

// Case is ignored and so is whatever follows the bracket: "[keymap] ; mine" is the section KeyMap.
// If the bracket is missing, the rest of the line is the name.
bool header_is(std::string_view line, std::string_view section) {
    std::string_view s = skip_blanks(line);
    if (s.empty() || s[0] != '[') return false;
    s.remove_prefix(1);
    size_t close = s.find(']');
    return text_same_ci(s.substr(0, close), section);
}

// "key" then optional blanks then "=", the key compared without regard to case.
bool is_key_line(std::string_view s, std::string_view key) {
    if (s.size() < key.size() || !text_same_ci(s.substr(0, key.size()), key)) return false;
    // The "=" must follow the name at once or after blanks, so a search for "Turbo" does not stop
    // at "TurboToggle = F9".
    return skip_blanks(s.substr(key.size())).starts_with('=');
}

bool blank(std::string_view line) { return skip_blanks(line).empty(); }

} // namespace

// Text "a\r\n\nb" gives three lines: "a", an empty one and "b". A line feed at the very end adds
// no empty line after it.
std::vector<std::string_view> launcher_ini_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(64);
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start)); // a last line without its line feed
            break;
        }
        size_t end = lf;
        // The guard against start keeps an empty line from looking back into the one before it.
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

// Null passes because launcher_ini_kv_edit treats it as the empty text.
bool launcher_ini_line_safe(const char* text) {
    return !text || std::strpbrk(text, "\r\n") == nullptr;
}

// Touches no file. One line is replaced or inserted, with a header and a blank line when the
// section is new, and null arguments count as empty.
std::string launcher_ini_kv_edit(std::string_view text, const char* section, const char* key,
                                 const char* value) {
    const std::string_view sec = section ? section : "";
    const std::string_view k = key ? key : "";
    // The output list holds views into this buffer and into header, so both must live until the
    // result has been joined at the end.
    char line[kLineBytes];
    std::string joined = std::string(k) + " = " + (value ? value : "");
    plat_text_copy(line, sizeof line, joined);
    char header[kHeaderBytes];
    plat_text_copy(header, sizeof header, "[" + std::string(sec) + "]");

    std::vector<std::string_view> lines = launcher_ini_lines(text);
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (header_is(lines[i], sec)) {
            at = i;
            break;
        }

    // Both lists have equal indexes up to the single change, so a position found in lines can be
    // used directly in out.
    std::vector<std::string_view> out = lines;
    if (lines.empty()) {
        out = {header, line};
    } else if (at == lines.size()) {
        // Keeps one empty line between the last section and the new one, unless the text already
        // ends in an empty line.
        if (!lines.back().empty()) out.push_back("");
        out.push_back(header);
        out.push_back(line);
    } else {
        // The section runs from the line after its header to the next header or the end of the
        // text. A key of the same name in another section is not considered.
        size_t body = at + 1, end = body;
        while (end < lines.size() && !is_header(lines[end])) ++end;
        size_t hit = end;
        // Live lines are searched before commented ones, so a commented sample above the real
        // setting is left alone.
        for (size_t i = body; i < end && hit == end; ++i) {
            std::string_view s = skip_blanks(lines[i]);
            if (!s.starts_with('#') && is_key_line(s, k)) hit = i;
        }
        // With no live line, a commented one is taken over: "# Turbo = Tab" becomes the new "Turbo
        // = F9" in the same place, and only one "#" is looked past.
        for (size_t i = body; i < end && hit == end; ++i) {
            std::string_view s = skip_blanks(lines[i]);
            if (s.starts_with('#') && is_key_line(skip_blanks(s.substr(1)), k)) hit = i;
        }
        if (hit != end) {
            out[hit] = line;
        } else {
            // Steps back over the blank lines that end the section. With the header at 0, a key at
            // 1, a blank at 2 and the next header at 3, the new line goes in at 2.
            size_t after = end;
            while (after > body && blank(lines[after - 1])) --after;
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(after), line);
        }
    }

    std::string result;
    size_t total = 0;
    // The extra one per line is its line feed, so the reserved size is exactly what the loop below
    // appends.
    for (std::string_view l : out) total += l.size() + 1;
    result.reserve(total);
    for (std::string_view l : out) {
        result.append(l);
        result.push_back('\n');
    }
    return result;
}

// The steps run from refusing to reading, editing and replacing. Each failure returns before the
// write, so the old file stays as it was.
void launcher_ini_kv_write(const char* path, const char* section, const char* key,
                           const char* value) {
    if (!path || !*path) return;
    // Checked before the file is opened. A line break in any of the three would turn the one line
    // into several and could begin a section of its own.
    if (!launcher_ini_line_safe(section) || !launcher_ini_line_safe(key) ||
        !launcher_ini_line_safe(value)) {
        std::fprintf(stderr, "[launcher] %s: a value with a line break is not written (%s)\n", path,
                     key ? key : "");
        return;
    }
    std::filesystem::path p;
    if (!plat_path_checked(path, &p)) return;
    std::string text;
    // Only a file that is not there starts empty: one that exists but cannot be read would
    // otherwise be replaced by a file holding just this one line.
    if (plat_file_kind(path) != PlatFileKind::missing &&
        !plat_file_read_within(p, &text, kLauncherIniFileLimit)) {
        std::fprintf(stderr, "[launcher] cannot read %s; %s is not written\n", path,
                     key ? key : "");
        return;
    }
    std::string edited, why;
    // The edit builds a second copy of the whole text. Running out of memory there costs only this
    // change, since nothing has been written yet.
    try {
        edited = launcher_ini_kv_edit(text, section, key, value);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "[launcher] no memory to edit %s; %s is not written\n", path,
                     key ? key : "");
        return;
    }
    // The caller learns nothing of a failed write: the reason goes to standard error only.
    if (!plat_file_write_atomic(path, edited, &why))
        std::fprintf(stderr, "[launcher] cannot write %s: %s\n", path, why.c_str());
}
