#include "platform/fs.h"
#include "platform/win32_text.h"

#include <atomic>
#include <windows.h>

static bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Every byte, in pieces WriteFile accepts; false with GetLastError set.
static bool write_all(HANDLE h, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left), wrote = 0;
        if (!WriteFile(h, p, chunk, &wrote, nullptr)) return false;
        if (wrote == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += wrote;
        left -= wrote;
    }
    return true;
}

// Writes, flushes and moves a temporary file onto path; replace decides whether an existing
// file there gives way.
static bool write_and_move(const std::string& path, std::string_view data, bool replace,
                           std::string* why) {
    // A short name in the target's folder, so a target name near the length limit still works.
    static std::atomic<unsigned> counter{0};
    size_t slash = path.find_last_of("/\\");
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string tmp = folder + ".vtr-" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(++counter) + ".tmp";
    std::wstring wtmp = plat_wide(tmp), wpath = plat_wide(path);
    if (wpath.empty()) return fail(why, "the path is not valid UTF-8: " + path);
    HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(why, "cannot create " + tmp + ": " + plat_win32_error_text(GetLastError()));
    if (!write_all(h, data)) {
        DWORD err = GetLastError();
        CloseHandle(h);
        DeleteFileW(wtmp.c_str());
        return fail(why, "cannot write " + tmp + ": " + plat_win32_error_text(err));
    }
    BOOL flushed = FlushFileBuffers(h);
    CloseHandle(h);
    if (!flushed) {
        DeleteFileW(wtmp.c_str());
        return fail(why, "cannot flush " + tmp);
    }
    DWORD flags = MOVEFILE_WRITE_THROUGH | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    // A reader holding the target open makes the move fail for a moment; try again briefly.
    BOOL moved = FALSE;
    DWORD err = 0;
    for (int attempt = 0; attempt < 50 && !moved; ++attempt) {
        moved = MoveFileExW(wtmp.c_str(), wpath.c_str(), flags);
        err = moved ? 0 : GetLastError();
        if (!moved && err != ERROR_ACCESS_DENIED && err != ERROR_SHARING_VIOLATION) break;
        if (!moved) Sleep(10);
    }
    if (!moved) {
        DeleteFileW(wtmp.c_str());
        return fail(why, (replace ? "cannot replace " : "cannot create ") + path + ": " +
                             plat_win32_error_text(err));
    }
    return true;
}

bool plat_file_write_atomic(const std::string& path, std::string_view data, std::string* why) {
    return write_and_move(path, data, true, why);
}

bool plat_file_write_new(const std::string& path, std::string_view data, std::string* why) {
    return write_and_move(path, data, false, why);
}

bool plat_file_move_over(const std::string& from, const std::string& path, std::string* why) {
    std::wstring wfrom = plat_wide(from), wpath = plat_wide(path);
    if (wfrom.empty() || wpath.empty()) return fail(why, "the path is not valid UTF-8: " + path);
    if (!MoveFileExW(wfrom.c_str(), wpath.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail(why, "cannot replace " + path + ": " + plat_win32_error_text(GetLastError()));
    return true;
}

bool plat_file_write_unflushed(const std::string& path, std::string_view data, std::string* why) {
    std::wstring wpath = plat_wide(path);
    if (wpath.empty()) return fail(why, "the path is not valid UTF-8: " + path);
    HANDLE h = CreateFileW(wpath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return fail(why, "cannot create " + path + ": " + plat_win32_error_text(GetLastError()));
    const bool wrote = write_all(h, data);
    const DWORD err = wrote ? 0 : GetLastError();
    CloseHandle(h);
    if (!wrote) return fail(why, "cannot write " + path + ": " + plat_win32_error_text(err));
    return true;
}

// Folders are not flushed here: NTFS logs its folder entries, and flushing a file commits
// that log up to its own change.
bool plat_file_flush_all(const std::vector<std::string>& files, const std::vector<std::string>&,
                         std::string* why) {
    for (const std::string& f : files) {
        HANDLE h =
            CreateFileW(plat_wide(f).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return fail(why, "cannot open " + f + ": " + plat_win32_error_text(GetLastError()));
        const BOOL flushed = FlushFileBuffers(h);
        const DWORD err = flushed ? 0 : GetLastError();
        CloseHandle(h);
        if (!flushed) return fail(why, "cannot flush " + f + ": " + plat_win32_error_text(err));
    }
    return true;
}
