/*
 * Turns asset names into paths to open, relative to the folder held in the shared shell state.
 * With no folder set, a name is joined to SDL's base path; otherwise the folder is first resolved
 * to its "assets" subfolder, and the name is placed inside that or beside it. The resolved folder
 * is cached in the shell state under the base string that produced it, so repeated lookups skip
 * the disk check.
 */
#include "launcher/shell/assets.h"

#include <SDL3/SDL.h>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "launcher/shell/shell.h"
#include "platform/utf.h"

namespace {
constexpr size_t kPathBytes = 4096;

bool is_folder(const std::string& path) {
    std::filesystem::path p;
    std::error_code ec;
    return plat_path_checked(path, &p) && std::filesystem::is_directory(p, ec);
}

// A hit compares only the base string, so an "assets" folder created later goes unnoticed until
// another base has been resolved.
bool resolve(const char* base, std::string* out) {
    ShellState& st = shell_state();
    if (st.assets_cache_filled && st.assets_cache_in == base) {
        *out = st.assets_cache_out;
        return true;
    }
    size_t n = std::strlen(base);
    if (n > kPathBytes - 1) return false;
    std::string trimmed(base, n);
    // Stops at one character so that the root "/" survives.
    while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\'))
        trimmed.pop_back();
    std::string result = trimmed;
    // "/assets" adds 7 characters, so the longest result is 4094 and fits the buffer in asset()
    // with its terminator.
    if (trimmed.size() + 8 <= kPathBytes - 1 && is_folder(trimmed + "/assets"))
        result = trimmed + "/assets";
    st.assets_cache_in = base;
    st.assets_cache_out = result;
    st.assets_cache_filled = true;
    *out = result;
    return true;
}

// Expects "/" separators; asset() converts backslashes before calling. "C:/x" matches, "C:x" does
// not.
bool absolute_name(const std::string& n) {
    if (!n.empty() && n[0] == '/') return true;
    return n.size() > 2 && n[1] == ':' && n[2] == '/' &&
           ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= 'a' && n[0] <= 'z'));
}

std::string parent_of(const std::string& folder) {
    size_t cut = folder.find_last_of('/');
    if (cut == std::string::npos) return ".";
    if (cut == 0) return "/";
    return folder.substr(0, cut);
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}
} // namespace

size_t launcher_assets_dir_resolve(const char* base, char* out, size_t size) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!base || !*base) return 0;
    std::string result;
    // The extra byte is the terminator: a 10-character result needs a size of at least 11.
    if (!resolve(base, &result) || result.size() + 1 > size) return 0;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return result.size();
}

void launcher_backend_set_assets_directory(const char* dir) {
    shell_state().assets_directory = dir ? dir : "";
}

const char* launcher_backend_name() { return "Dear ImGui"; }

std::string asset(const char* name) {
    std::string n = name ? name : "";
    for (char& c : n)
        if (c == '\\') c = '/';
    if (absolute_name(n)) return n;
    const std::string& dir = shell_state().assets_directory;
    if (dir.empty()) {
        const char* base = SDL_GetBasePath();
        std::string folder = base ? base : "";
        for (char& c : folder)
            if (c == '\\') c = '/';
        if (!folder.empty() && folder.back() != '/') folder += '/';
        return folder + n;
    }
    char resolved[kPathBytes];
    if (!launcher_assets_dir_resolve(dir.c_str(), resolved, sizeof resolved)) return n;
    std::string folder = resolved;
    // With "/app/assets" as the folder, "assets/img/a.tga" gives "/app/assets/img/a.tga", while
    // "config.ini" goes through the parent and gives "/app/config.ini".
    if (n.rfind("assets/", 0) == 0) return join(folder, n.substr(7));
    return join(parent_of(folder), n);
}
