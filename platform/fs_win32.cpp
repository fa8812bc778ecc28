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

// The file a link at path ends at; path itself for a new file or one that is no link, so a
// replace writes the file the link points to and the link stays.
static std::wstring final_target(const std::wstring& wpath) {
    const DWORD a = GetFileAttributesW(wpath.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return wpath;
    HANDLE h = CreateFileW(wpath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return wpath;
    std::wstring out(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h, out.data(), DWORD(out.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= out.size()) return wpath;
    out.resize(n);
    return out;
}

// The absolute form of a path (the path itself when it has none): ReplaceFileW needs the
// folder of the file it replaces.
static std::wstring full_path(const std::wstring& wpath) {
    const DWORD n = GetFullPathNameW(wpath.c_str(), 0, nullptr, nullptr);
    if (n == 0) return wpath;
    std::wstring out(n, L'\0');
    const DWORD got = GetFullPathNameW(wpath.c_str(), n, out.data(), nullptr);
    if (got == 0 || got >= n) return wpath;
    out.resize(got);
    return out;
}

// Where the folder refuses a temporary file but the file itself may be written, the file is
// rewritten in place: not in one step, but the change is saved. Only a disk file qualifies.
static bool write_in_place(const std::wstring& wpath, const std::string& path,
                           std::string_view data, std::string* why) {
    HANDLE h = CreateFileW(wpath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileType(h) == FILE_TYPE_DISK && write_all(h, data) && SetEndOfFile(h) &&
                    FlushFileBuffers(h);
    const DWORD err = ok ? 0 : GetLastError();
    CloseHandle(h);
    if (!ok) return fail(why, "cannot write " + path + ": " + plat_win32_error_text(err));
    return true;
}

// Attributes a replaced file keeps (read-only ones refuse the replace before this matters).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Puts the flushed temporary file in the place of the existing target: ReplaceFileW keeps the
// old file's attributes and security; where it cannot run, a plain move does the job.
static BOOL replace_existing(const std::wstring& wtarget, const std::wstring& wtmp, DWORD* err) {
    const DWORD before = GetFileAttributesW(wtarget.c_str());
    // A reader that holds the file without sharing its deletion refuses the replace. Asked
    // first, so no implementation is left to clean up after a refused call; and held while the
    // file is replaced, so no such reader opens it in between.
    HANDLE hold =
        CreateFileW(wtarget.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (hold == INVALID_HANDLE_VALUE) {
        *err = GetLastError();
        return FALSE;
    }
    BOOL done = ReplaceFileW(wtarget.c_str(), wtmp.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                             nullptr, nullptr);
    *err = done ? 0 : GetLastError();
    CloseHandle(hold);
    // Without a backup name this error means the old file is gone and the new one still has
    // its temporary name; other refusals of the call itself leave both as they were.
    if (!done && (*err == ERROR_UNABLE_TO_MOVE_REPLACEMENT || *err == ERROR_NOT_SUPPORTED ||
                  *err == ERROR_INVALID_FUNCTION || *err == ERROR_CALL_NOT_IMPLEMENTED)) {
        done = MoveFileExW(wtmp.c_str(), wtarget.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        *err = done ? 0 : GetLastError();
    }
    if (done && before != INVALID_FILE_ATTRIBUTES) {
        const DWORD now = GetFileAttributesW(wtarget.c_str());
        const DWORD want = (now & ~kKeptAttributes) | (before & kKeptAttributes);
        if (now != INVALID_FILE_ATTRIBUTES && now != want)
            SetFileAttributesW(wtarget.c_str(), want ? want : FILE_ATTRIBUTE_NORMAL);
    }
    return done;
}

// Writes, flushes and moves a temporary file onto path; replace decides whether an existing
// file there gives way (through the links that lead to it).
static bool write_and_move(const std::string& path, std::string_view data, bool replace,
                           std::string* why) {
    std::wstring wpath = plat_wide(path);
    if (wpath.empty()) return fail(why, "the path is not valid UTF-8: " + path);
    if (replace) wpath = full_path(final_target(wpath));
    const DWORD attributes = GetFileAttributesW(wpath.c_str());
    const bool existing = attributes != INVALID_FILE_ATTRIBUTES &&
                          !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
    // A short name in the target's folder, so a target name near the length limit still works.
    static std::atomic<unsigned> counter{0};
    size_t slash = wpath.find_last_of(L"/\\");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : wpath.substr(0, slash + 1);
    std::wstring wtmp = folder + plat_wide(".vtr-" + std::to_string(GetCurrentProcessId()) + "-" +
                                           std::to_string(++counter) + ".tmp");
    const std::string tmp = plat_narrow(wtmp);
    HANDLE h = CreateFileW(wtmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        fail(why, "cannot create " + tmp + ": " + plat_win32_error_text(err));
        return replace && existing && err == ERROR_ACCESS_DENIED &&
               write_in_place(wpath, path, data, why);
    }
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
        if (replace && existing) {
            moved = replace_existing(wpath, wtmp, &err);
        } else {
            moved = MoveFileExW(wtmp.c_str(), wpath.c_str(), flags);
            err = moved ? 0 : GetLastError();
        }
        if (!moved && err != ERROR_ACCESS_DENIED && err != ERROR_SHARING_VIOLATION &&
            err != ERROR_UNABLE_TO_REMOVE_REPLACED)
            break;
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
