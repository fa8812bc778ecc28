// Child processes on Windows: CreateProcessW with the command line exactly as given.
#include "platform/process.h"
#include "platform/cmdline.h"
#include "platform/win32_text.h"

#include <windows.h>

static bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

bool plat_process_start(const PlatProcessStart& start, uint32_t* pid, std::string* why) {
    std::wstring program = plat_wide(start.program);
    const std::string text =
        start.command_line.empty() ? plat_cmdline_join(start.args) : start.command_line;
    std::wstring cmd = plat_wide(text);
    std::wstring dir = plat_wide(start.working_dir);
    if (program.empty() || (cmd.empty() && !text.empty()))
        return fail(why, "the command line is not valid UTF-8");

    HANDLE log = INVALID_HANDLE_VALUE;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!start.output_path.empty()) {
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        log = CreateFileW(plat_wide(start.output_path).c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE)
            return fail(why, "cannot create " + start.output_path + ": " +
                                 plat_win32_error_text(GetLastError()));
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = log;
        si.hStdError = log;
    }
    PROCESS_INFORMATION pi{};
    std::wstring mutable_cmd = cmd; // CreateProcessW may write into it
    // Handles are inherited only to pass the log; without one the child gets nothing of ours.
    BOOL inherit = log != INVALID_HANDLE_VALUE;
    BOOL ok =
        CreateProcessW(program.c_str(), mutable_cmd.data(), nullptr, nullptr, inherit,
                       CREATE_NO_WINDOW, nullptr, dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    DWORD err = GetLastError();
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
    if (!ok) return fail(why, "CreateProcessW failed: " + std::to_string(err));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *pid = pi.dwProcessId;
    return true;
}

int plat_process_wait(uint32_t pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!h) return -1;
    WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    BOOL ok = GetExitCodeProcess(h, &code);
    CloseHandle(h);
    return ok ? static_cast<int>(code) : -1;
}

uint32_t plat_process_id() { return GetCurrentProcessId(); }
uint64_t plat_ticks_ms() { return GetTickCount64(); }
