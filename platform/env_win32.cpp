/*
 * Reads and changes the process environment through the wide Win32 calls, converting names and
 * values on the way.
 */
#include "platform/env.h"
#include "platform/win32_text.h"

#include <windows.h>

bool plat_env_get(const char* name, std::string* value) {
    std::wstring w = plat_wide(name);
    SetLastError(0); // an empty variable answers 0 too; only the error code tells them apart
    DWORD n = GetEnvironmentVariableW(w.c_str(), nullptr, 0);
    if (n == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
        *value = "";
        return true;
    }
    // n counts the terminator, but the second call returns the length without it: for "abc" n is 4
    // and got is 3, so the resize drops the extra null.
    std::wstring buf(n, L'\0');
    DWORD got = GetEnvironmentVariableW(w.c_str(), buf.data(), n);
    buf.resize(got);
    *value = plat_narrow(buf);
    return true;
}

bool plat_env_set(const char* name, const char* value) {
    std::wstring w = plat_wide(name);
    if (!value) return SetEnvironmentVariableW(w.c_str(), nullptr) != 0;
    return SetEnvironmentVariableW(w.c_str(), plat_wide(value).c_str()) != 0;
}
