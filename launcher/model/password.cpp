// The game password a game keeps as a 22-byte record ("KTRPASS", a version, twelve digits 1 to
// 8 and a check byte) inside a host file, or as the first line of a plain-text file. A record
// that is missing, short or damaged shows no password; a commit rewrites the whole file
// through a temporary file, so a failed write leaves the old one.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "platform/fs.h"

namespace {

constexpr size_t kRecordSize = 22;
constexpr char kMagic[8] = {'K', 'T', 'R', 'P', 'A', 'S', 'S', '\0'};
constexpr uint8_t kVersion = 1;
// The check byte's seed and multiplier belong to the record format: every reader and writer
// of the record uses these two.
constexpr uint8_t kCheckSeed = 0x5A;
constexpr uint8_t kCheckMultiplier = 0x1D;

uint8_t check_byte(const uint8_t* digits) {
    uint8_t v = static_cast<uint8_t>(kCheckSeed ^ digits[0]);
    for (int i = 1; i < 12; ++i) v = static_cast<uint8_t>((v * kCheckMultiplier) ^ digits[i]);
    return v;
}

bool has_text(const char* s) { return s && *s; }

size_t record_offset(const LauncherModel* m) {
    return m->host.password_record_offset > 0 ? static_cast<size_t>(m->host.password_record_offset)
                                              : 0;
}

void reload_record(LauncherModel* m) {
    std::string file;
    size_t at = record_offset(m);
    if (!lm_read_file(m->host.password_record_path, &file) || file.size() < at + kRecordSize)
        return;
    const auto* r = reinterpret_cast<const uint8_t*>(file.data() + at);
    if (std::memcmp(r, kMagic, sizeof kMagic) != 0 || r[8] != kVersion) return;
    const uint8_t* d = r + 9;
    for (int i = 0; i < 12; ++i)
        if (d[i] < 1 || d[i] > 8) return;
    if (check_byte(d) != r[21]) return;
    std::snprintf(m->password_text, sizeof m->password_text, "%u%u%u%u-%u%u%u%u-%u%u%u%u", d[0],
                  d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11]);
}

void reload_text(LauncherModel* m) {
    std::string file;
    if (!lm_read_file(m->host.password_text_path, &file)) return;
    size_t end = file.find('\n');
    std::string line = file.substr(0, end);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.size() > 127) line.resize(127);
    safe_copy(m->password_text, sizeof m->password_text, line.c_str());
}

// Twelve digits 1 to 8, with blanks, line ends and '-' between them; false for anything else.
bool parse_digits(const char* text, uint8_t* digits) {
    int n = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '-') continue;
        if (c < '1' || c > '8' || n == 12) return false;
        digits[n++] = static_cast<uint8_t>(c - '0');
    }
    return n == 12;
}

} // namespace

void launcher_model_password_reload(LauncherModel* m) {
    if (!m) return;
    m->password_text[0] = '\0';
    if (has_text(m->host.password_record_path))
        reload_record(m);
    else if (has_text(m->host.password_text_path))
        reload_text(m);
}

void launcher_model_password_commit(LauncherModel* m, const char* text) {
    if (!m) return;
    if (!text) text = "";
    if (!has_text(m->host.password_record_path)) {
        if (!has_text(m->host.password_text_path)) return;
        // The file holds one line: a text with its own line break would lose its tail.
        if (std::strpbrk(text, "\r\n")) return;
        std::string why;
        if (!plat_file_write_atomic(m->host.password_text_path, std::string(text) + "\n", &why))
            std::fprintf(stderr, "[launcher] cannot save the password: %s\n", why.c_str());
        launcher_model_password_reload(m);
        return;
    }
    uint8_t digits[12];
    if (!*text || !parse_digits(text, digits)) return;

    const char* path = m->host.password_record_path;
    std::string file;
    // A file that exists but cannot be read is never replaced by a padded blank one.
    if (plat_file_kind(path) != PlatFileKind::missing && !lm_read_file(path, &file)) return;
    size_t at = record_offset(m);
    size_t need =
        m->host.password_file_size > 0 ? static_cast<size_t>(m->host.password_file_size) : 2048;
    if (at + kRecordSize > need) need = at + kRecordSize;
    if (file.size() < need) file.resize(need, '\0');
    uint8_t record[kRecordSize];
    std::memcpy(record, kMagic, sizeof kMagic);
    record[8] = kVersion;
    std::memcpy(record + 9, digits, 12);
    record[21] = check_byte(digits);
    file.replace(at, kRecordSize, reinterpret_cast<const char*>(record), kRecordSize);
    std::string why;
    if (!plat_file_write_atomic(path, file, &why))
        std::fprintf(stderr, "[launcher] cannot save the password: %s\n", why.c_str());
    launcher_model_password_reload(m);
}
