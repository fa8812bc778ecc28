/*
 * The program and temporary paths come from Windows calls into wide buffers that grow when they
 * are too small, and are then narrowed; the settings folder comes from the environment.
 */
#include "platform/paths.h"
#include "platform/env.h"
#include "platform/win32_text.h"

#include <windows.h>

static bool is_folder(const std::string& p) {
    DWORD a = GetFileAttributesW(plat_wide(p).c_str());
    return !p.empty() && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Stops at three characters so that a drive root keeps its separator: "C:\" stays, "C:\Temp\"
// becomes "C:\Temp".
static std::string trimmed(std::string p) {
    while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    return p;
}

bool plat_self_path(std::string* out) {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return false;
        // A name that was cut returns the full buffer size, so n equal to 260 means another try
        // with 520.
        if (n < buf.size()) {
            buf.resize(n);
            *out = plat_narrow(buf);
            return !out->empty();
        }
        buf.resize(buf.size() * 2);
    }
}

bool plat_temp_dir(std::string* out) {
    std::wstring buf(MAX_PATH + 2, L'\0');
    DWORD n = GetTempPathW(static_cast<DWORD>(buf.size()), buf.data());
    if (n >= buf.size()) { // a long temporary path: n is the size it needs
        buf.assign(n + 1, L'\0');
        n = GetTempPathW(static_cast<DWORD>(buf.size()), buf.data());
    }
    // On success n leaves out the terminator and so is below the buffer size; a path that grew
    // between the two calls fails here.
    if (n == 0 || n >= buf.size()) return false;
    buf.resize(n);
    *out = trimmed(plat_narrow(buf));
    return !out->empty();
}

bool plat_user_config_dir(std::string* out) {
    std::string v;
    if (plat_env_get("APPDATA", &v) && is_folder(v)) return *out = trimmed(v), true;
    return false;
}

bool plat_system_tool(const char* name, std::string* out) {
    if (!name || !*name) return false;
    wchar_t buf[300];
    UINT n = GetSystemDirectoryW(buf, 300);
    if (n == 0 || n > 290) return false;
    *out = plat_narrow(std::wstring(buf, n)) + "\\" + name + ".exe";
    return true;
}
