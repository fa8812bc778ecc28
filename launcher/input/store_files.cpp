// File and text helpers of the binding stores: one read rule (an unreadable file is never taken
// for a missing one) and one write rule (one step, one line on failure) for all of them.
#include "launcher/input/store_files.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "launcher/input/ini_kv_write.h"
#include "platform/fs.h"
#include "platform/utf.h"

// Reads and replaces whole files for the binding stores and picks apart the text found in them. A
// caller learns from store_read whether a file is absent or present but refused, and must not call
// store_write after a refusal. The trim helpers return views into the caller's text, so that text
// must outlive them, while store_lower returns a copy of its own.
bool store_read(const char* path, std::string* text, bool* exists) {
    text->clear();
    if (exists) *exists = false;
    if (!path || !*path) return true;
    const PlatFileKind kind = plat_file_kind(path);
    if (kind == PlatFileKind::missing) return true;
    // Set before the read is tried, so a folder or an oversized file returns false with *exists
    // true.
    if (exists) *exists = true;
    std::filesystem::path p;
    return kind != PlatFileKind::folder && plat_path_checked(path, &p) &&
           plat_file_read_within(p, text, kStoreFileLimit);
}

bool store_write(const char* path, std::string_view text) {
    std::string why;
    if (path && *path && plat_file_write_atomic(path, text, &why)) return true;
    // An empty reason with a null or empty path means the write was never attempted.
    std::fprintf(stderr, "[launcher] cannot write %s: %s\n", path ? path : "",
                 why.empty() ? "no path" : why.c_str());
    return false;
}

void store_report_unreadable(const char* path) {
    std::fprintf(stderr, "[launcher] cannot read %s; it is not rewritten\n", path ? path : "");
}

StoreKeyPair store_key_pair(std::string_view value, int32_t (*code_of)(std::string_view, unsigned),
                            unsigned aliases) {
    value = store_trim(value);
    auto code = [&](std::string_view s) { return code_of(store_trim(s), aliases); };
    auto named = [&](std::string_view s) {
        s = store_trim(s);
        // code_of gives 0 both for "None" and for an unknown name, so the word itself is compared
        // to tell them apart.
        return code(s) != 0 || store_lower(s) == "none";
    };
    if (named(value)) return {code(value), 0};
    // With "," and "A" as key names, ",, A" has an empty left side at the first comma and is
    // passed over; the second comma leaves "," and "A", which are taken as the pair.
    for (size_t c = value.find(','); c != std::string_view::npos; c = value.find(',', c + 1)) {
        const std::string_view left = store_trim(value.substr(0, c)), right = value.substr(c + 1);
        if (!left.empty() && named(left) && (store_trim(right).empty() || named(right)))
            return {code(left), code(right)};
    }
    // Nothing matched, so unknown names become 0: "foo, A" gives 0 and the code of A.
    const size_t c = value.find(',');
    return {code(value.substr(0, c)), c == std::string_view::npos ? 0 : code(value.substr(c + 1))};
}

bool store_opens_section(std::string_view raw) { return store_trim_left(raw).starts_with('['); }

std::vector<std::string_view> store_lines(std::string_view text) {
    return launcher_ini_lines(text);
}

// The cast matters because std::isspace is undefined for negative char values, which bytes above
// 127 can be.
bool store_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view store_trim_left(std::string_view s) {
    while (!s.empty() && store_space(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view store_trim_right(std::string_view s) {
    while (!s.empty() && store_space(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view store_trim(std::string_view s) { return store_trim_right(store_trim_left(s)); }

std::string store_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int store_atoi(std::string_view s) {
    s = store_trim_left(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // Growth stops once v passes INT_MAX, so a long run of digits cannot overflow: the largest
        // value multiplied is 2147483647, giving at most 21474836479. The clamps below then bring
        // it into range.
        if (v < static_cast<long long>(INT_MAX) + 1) v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
