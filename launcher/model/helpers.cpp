// Text, path and file helpers of the model.
#include "launcher/model/helpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {

// Both separators count on every platform, because a path in a sidecar or from a host may use
// either one.
bool is_sep(char c) { return c == '/' || c == '\\'; }

// Scans once and moves the result past each separator, so the returned pointer lies inside path. A
// path ending in a separator gives an empty component, not null.
const char* last_component(const char* path) {
    const char* last = path;
    for (const char* p = path; *p; ++p)
        if (is_sep(*p)) last = p + 1;
    return last;
}

// Length of a component without its extension: the part from the last "." on goes, unless
// that "." opens the component.
size_t stem_length(const char* component) {
    // For "a.tar.gz" the last "." gives 5. ".cfg" keeps all 4 characters, because its "." opens
    // the component.
    size_t n = std::strlen(component);
    const char* dot = std::strrchr(component, '.');
    if (dot && dot != component) n = static_cast<size_t>(dot - component);
    return n;
}

// Tests for null before the checked conversion, so callers can pass a path straight through.
bool utf8_path(const char* text, std::filesystem::path* out) {
    return text && plat_path_checked(text, out);
}

// The flag is separate from the folder so that an override with an empty folder differs from
// having no override.
struct ProgramDir {
    bool overridden = false;
    std::string folder;
};

// A function-local static, built on first use, so it is ready even for a call made during static
// initialisation.
ProgramDir& program_dir_state() {
    static ProgramDir state;
    return state;
}

} // namespace

void safe_copy(char* buffer, size_t size, const char* text) { plat_text_copy(buffer, size, text); }

// With size 8 and "abcde" in the buffer, used is 5 and vsnprintf may write 2 more characters and
// the terminator. A buffer without a terminator gives used == size and is left as it is.
void lm_appendf(char* buffer, size_t size, const char* format, ...) {
    if (!buffer || size == 0) return;
    size_t used = strnlen(buffer, size);
    if (used >= size - 1) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer + used, size - used, format, args);
    va_end(args);
}

// Both outputs are set after the last step that can fail, so a false result leaves them untouched.
// The caller owns the buffer on success.
bool lm_read_whole_file(const char* path, uint8_t** data, size_t* size) {
    std::string bytes;
    if (!data || !size || !lm_read_file(path, &bytes)) return false;
    // At least one byte is allocated, so an empty file still gives a real buffer to delete[].
    uint8_t* buffer = new (std::nothrow) uint8_t[bytes.empty() ? 1 : bytes.size()];
    if (!buffer) return false;
    std::memcpy(buffer, bytes.data(), bytes.size());
    *data = buffer;
    *size = bytes.size();
    return true;
}

bool lm_read_file(const char* path, std::string* out) {
    std::filesystem::path p;
    return out && utf8_path(path, &p) && plat_file_read_all(p, out);
}

// Opens the file positioned at its end, where the read position equals the size; a failed tellg
// gives -1 and is refused.
bool lm_file_size(const char* path, uint64_t* size) {
    std::filesystem::path p;
    if (!path || !*path || !size || !utf8_path(path, &p)) return false;
    std::ifstream in(p, std::ios::binary | std::ios::ate);
    if (!in) return false;
    std::streamoff end = in.tellg();
    if (end < 0) return false;
    *size = static_cast<uint64_t>(end);
    return true;
}

bool lm_file_readable(const char* path) {
    std::filesystem::path p;
    if (!path || !*path || !utf8_path(path, &p)) return false;
    // Only a plain file: opening a FIFO would wait for a writer.
    std::error_code ec;
    // status follows links, so a link to a regular file passes. A missing file reports another
    // type and fails here, without an exception.
    if (std::filesystem::status(p, ec).type() != std::filesystem::file_type::regular) return false;
    std::ifstream in(p, std::ios::binary);
    return static_cast<bool>(in);
}

// capacity includes the terminator: a path of exactly capacity bytes is refused. Null counts as
// fitting.
bool lm_path_fits(LauncherModel* m, const char* path, size_t capacity) {
    if (!path || std::strlen(path) < capacity) return true;
    safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, "That file path is too long to use.");
    return false;
}

bool lm_remove_utf8(const char* path) {
    std::filesystem::path p;
    if (!path || !*path || !utf8_path(path, &p)) return false;
    std::error_code ec;
    // remove reports false for a file that was not there, so a missing file gives false although
    // no error occurred.
    return std::filesystem::remove(p, ec) && !ec;
}

// The result is made absolute by text and current folder, so the file need not exist.
bool lm_full_path(const char* path, std::string* out) {
    std::filesystem::path given;
    if (!path || !*path || !out || !plat_path_checked(path, &given)) return false;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(given, ec);
    if (ec || abs.empty()) return false;
    *out = plat_path_utf8(abs);
    return true;
}

bool lm_same_path_text(const char* a, const char* b) {
    if (!a || !b) return false;
#if defined(_WIN32)
    return lps_streq_ci(a, b) != 0;
#else
    return std::strcmp(a, b) == 0;
#endif
}

int lm_cache_candidate_path(const char* folder, const char* name, char* buffer, size_t size) {
    if (!name || !*name || !buffer || size == 0) return 0;
    size_t name_len = std::strlen(name);
    // The drive test needs more than two characters: "C:a" is used as it stands, while "C:" alone
    // is joined to the folder.
    bool names_a_place =
        std::strchr(name, '/') || std::strchr(name, '\\') || (name_len > 2 && name[1] == ':');
    std::string result;
    if (names_a_place || !folder || !*folder) {
        result = name;
    } else {
        result = folder;
        result += '/';
        result += name;
    }
    // A result that does not fit is refused rather than cut, since a cut path could name another
    // file.
    if (result.empty() || result.size() > size - 1) return 0;
    std::memcpy(buffer, result.c_str(), result.size() + 1);
    return 1;
}

// Without a folder the name is taken relative to the current folder. A path above 1100 bytes is
// dropped before either the write or the deletion.
void lm_write_sidecar_in_dir(const char* folder, const char* name, const char* text) {
    if (!name || !*name) return;
    std::string path;
    if (folder && *folder) {
        path = folder;
        if (!is_sep(path.back())) path += '/';
    }
    path += name;
    if (path.size() > 1100) return;
    if (!text || !*text) {
        lm_remove_utf8(path.c_str());
        return;
    }
    // The deletion above checks UTF-8 inside lm_remove_utf8; the write has to check it here.
    if (!plat_utf8_valid(path)) return;
    std::string body = text;
    body += '\n';
    plat_file_write_atomic(path, body, nullptr);
}

// "C:\Games\Foo.SFC" becomes "c:/games/foo" and returns 12. The extension is sought in the last
// component alone, so a "." in a folder name cuts nothing.
int lm_path_key(const char* path, char* buffer) {
    buffer[0] = '\0';
    if (!path || !*path) return 0;
    size_t len = std::strlen(path);
    if (len >= 512) return 0;
    const char* component = last_component(path);
    size_t keep = static_cast<size_t>(component - path) + stem_length(component);
    for (size_t i = 0; i < keep; ++i) buffer[i] = path[i] == '\\' ? '/' : lm_ascii_lower(path[i]);
    buffer[keep] = '\0';
    return static_cast<int>(keep);
}

// A longer stem is cut to 127 bytes, so two names that differ only after that point give the same
// stem.
int lm_path_stem(const char* path, char* buffer) {
    buffer[0] = '\0';
    if (!path) return 0;
    const char* component = last_component(path);
    size_t n = stem_length(component);
    if (n > 127) n = 127;
    for (size_t i = 0; i < n; ++i) buffer[i] = lm_ascii_lower(component[i]);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Folders are ignored: "rom.cfg" matches "C:\x\ROM.CFG". A null or empty argument matches nothing,
// not even another empty one.
int lm_same_cache_name(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return 0;
    const char* x = last_component(a);
    const char* y = last_component(b);
    return lps_streq_ci(x, y);
}

// An override wins even when its folder is empty; otherwise the program's path is asked for again
// on each call.
std::string lm_program_dir() {
    ProgramDir& state = program_dir_state();
    if (state.overridden) return state.folder;
    std::string self;
    if (!plat_self_path(&self)) return "";
    return plat_path_utf8(plat_path(self).parent_path());
}

void lm_set_program_dir(const char* folder) {
    ProgramDir& state = program_dir_state();
    state.overridden = folder != nullptr;
    state.folder = folder ? folder : "";
}
