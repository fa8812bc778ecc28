/*
 * Builds the paths from the environment, /proc and fixed folders. An environment folder is taken
 * only when is_folder finds it, and trimmed then removes its trailing slashes.
 */
#include "platform/paths.h"
#include "platform/env.h"

#include <sys/stat.h>
#include <unistd.h>

static bool is_folder(const std::string& p) {
    struct stat st {};
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A lone "/" stays, since removing it would leave an empty path.
static std::string trimmed(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

bool plat_self_path(std::string* out) {
    std::string buf(4096, '\0');
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return false;
        // readlink cuts a long target without an error, so a result that fills the buffer may be
        // incomplete: 4096 bytes read into 4096 means another try with 8192.
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            *out = buf;
            return true;
        }
        buf.resize(buf.size() * 2);
    }
}

bool plat_temp_dir(std::string* out) {
    std::string v;
    if (plat_env_get("TMPDIR", &v) && is_folder(v)) {
        *out = trimmed(v);
        return true;
    }
    *out = "/tmp";
    return true;
}

bool plat_user_config_dir(std::string* out) {
    std::string v;
    if (plat_env_get("APPDATA", &v) && is_folder(v)) return *out = trimmed(v), true;
    if (plat_env_get("XDG_CONFIG_HOME", &v) && is_folder(v)) return *out = trimmed(v), true;
    if (plat_env_get("HOME", &v) && is_folder(v + "/.config"))
        return *out = trimmed(v) + "/.config", true;
    return false;
}

bool plat_system_tool(const char* name, std::string* out) {
    if (!name || !*name) return false;
    *out = std::string("/usr/bin/") + name;
    return true;
}
