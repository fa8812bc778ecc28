/*
 * Attaches to the parent's console only when standard output or error has no usable handle, then
 * reopens just the streams that lacked one.
 */
#include <windows.h>

#include <cstdio>

#include "platform/console.h"

namespace {
bool usable(DWORD which) {
    HANDLE h = GetStdHandle(which);
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}
} // namespace

void plat_console_attach_parent() {
    // Both are tested before attaching, so the answers describe what the parent handed over.
    const bool out = usable(STD_OUTPUT_HANDLE), err = usable(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) {
        std::freopen("CONOUT$", "w", stderr);
        // Unbuffered, so an error line shows at once even if the program then dies.
        std::setvbuf(stderr, nullptr, _IONBF, 0);
    }
}
