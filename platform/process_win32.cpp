// Child processes on Windows: CreateProcessW with the command line exactly as given.
#include "platform/process.h"
#include "platform/cmdline.h"
#include "platform/win32_text.h"

#include <windows.h>

#include <filesystem>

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
    // An empty result from text that was not empty counts as a failed conversion; a command line
    // that is truly empty passes.
    if (program.empty() || (cmd.empty() && !text.empty()))
        return fail(why, "the command line is not valid UTF-8");

    HANDLE log = INVALID_HANDLE_VALUE;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!start.output_path.empty()) {
        // TRUE makes the log handle inheritable. The child gets it only when this and the inherit
        // argument of CreateProcessW are both set.
        SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
        log = CreateFileW(plat_wide(start.output_path).c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log == INVALID_HANDLE_VALUE)
            return fail(why, "cannot create " + start.output_path + ": " +
                                 plat_win32_error_text(GetLastError()));
        // With this flag all three standard handles are taken from si, so the input must be filled
        // in as well, here with the caller's own.
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = log;
        si.hStdError = log;
    }
    PROCESS_INFORMATION pi{};
    std::wstring mutable_cmd = cmd; // CreateProcessW may write into it
    // Handles are inherited only to pass the log; without one the child gets nothing of ours.
    BOOL inherit = log != INVALID_HANDLE_VALUE;
    // The program has its own argument, so Windows does not have to find it in the command line,
    // where an unquoted path with spaces would be ambiguous.
    BOOL ok =
        CreateProcessW(program.c_str(), mutable_cmd.data(), nullptr, nullptr, inherit,
                       CREATE_NO_WINDOW, nullptr, dir.empty() ? nullptr : dir.c_str(), &si, &pi);
    // Read at once, because the CloseHandle below may replace the last error.
    DWORD err = GetLastError();
    if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
    if (!ok) return fail(why, "CreateProcessW failed: " + std::to_string(err));
    // Closing these handles does not end the child; it only gives up the references held here.
    // Later calls reach the child through its pid.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    *pid = pi.dwProcessId;
    return true;
}

bool plat_process_run(const PlatProcessRun& run, int* exit_code, bool* timed_out,
                      std::string* why) {
    if (timed_out) *timed_out = false;
    std::wstring program = plat_wide(run.program);
    // A relative name would be taken in the current folder, where anything may have been put.
    if (program.empty() || !std::filesystem::path(program).is_absolute())
        return fail(why, "not an absolute program path: " + run.program);
    const std::string text =
        run.command_line.empty() ? plat_cmdline_join(run.args) : run.command_line;
    std::wstring cmd = plat_wide(text);
    if (program.empty() || (cmd.empty() && !text.empty()))
        return fail(why, "the command line is not valid UTF-8");

    // One set of attributes serves the output file and both null handles, since the child must
    // inherit all three.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    // A handle of the child can outlive it for a moment; the caller may still delete the file.
    HANDLE out = CreateFileW(plat_wide(run.output_path).c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_DELETE, &sa, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return fail(
            why, "cannot create " + run.output_path + ": " + plat_win32_error_text(GetLastError()));
    HANDLE null_in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                 OPEN_EXISTING, 0, nullptr);
    HANDLE null_err = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                  OPEN_EXISTING, 0, nullptr);
    // out is open whenever this runs, so only the null handles need a test. It serves the failure
    // path and the normal one after the start.
    auto close_all = [&] {
        CloseHandle(out);
        if (null_in != INVALID_HANDLE_VALUE) CloseHandle(null_in);
        if (null_err != INVALID_HANDLE_VALUE) CloseHandle(null_err);
    };
    if (null_in == INVALID_HANDLE_VALUE || null_err == INVALID_HANDLE_VALUE) {
        close_all();
        return fail(why, "cannot open the null device");
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    // CREATE_NO_WINDOW below only concerns a console; the show flag with SW_HIDE asks a windowed
    // program to keep its first window hidden.
    si.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_HIDE;
    si.hStdInput = null_in;
    si.hStdOutput = out;
    si.hStdError = null_err;
    PROCESS_INFORMATION pi{};
    std::wstring mutable_cmd = cmd;
    BOOL ok = CreateProcessW(program.c_str(), mutable_cmd.data(), nullptr, nullptr, TRUE,
                             CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    DWORD err = GetLastError();
    // The child holds its own handles by now. The error was saved above, before these calls could
    // change it.
    close_all();
    if (!ok) return fail(why, "CreateProcessW failed: " + std::to_string(err));
    CloseHandle(pi.hThread);
    bool result = false;
    // pi.hProcess stays open until the end of the function, so the waits and the exit code refer
    // to this very child even after it has ended.
    if (WaitForSingleObject(pi.hProcess, run.timeout_ms) != WAIT_OBJECT_0) {
        if (timed_out) *timed_out = true;
        // TerminateProcess only begins the end and returns, so a second wait confirms it. The code
        // 1 given here is not passed on, as result stays false.
        TerminateProcess(pi.hProcess, 1);
        if (WaitForSingleObject(pi.hProcess, run.kill_wait_ms) != WAIT_OBJECT_0)
            fail(why, run.program + " did not end after being killed");
        else
            fail(why, run.program + " took too long and was killed");
    } else {
        DWORD code = 0;
        if (GetExitCodeProcess(pi.hProcess, &code)) {
            // A crash counts as an end by itself here: the exception code 0xC0000005 arrives as
            // -1073741819 with a true result, whereas the POSIX side reports a signal as a
            // failure.
            if (exit_code) *exit_code = static_cast<int>(code);
            result = true;
        } else {
            fail(why, "no exit code from " + run.program);
        }
    }
    CloseHandle(pi.hProcess);
    return result;
}

int plat_process_wait(uint32_t pid) {
    // SYNCHRONIZE is needed for the wait and the query right for the exit code; a pid that cannot
    // be opened gives -1.
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!h) return -1;
    WaitForSingleObject(h, INFINITE);
    DWORD code = 0;
    BOOL ok = GetExitCodeProcess(h, &code);
    CloseHandle(h);
    return ok ? static_cast<int>(code) : -1;
}

// True means the end was requested: the child may still exist for a moment, and plat_process_wait
// then returns 1 for it.
bool plat_process_kill(uint32_t pid) {
    HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (!h) return false;
    const BOOL ok = TerminateProcess(h, 1);
    CloseHandle(h);
    return ok != 0;
}

uint32_t plat_process_id() { return GetCurrentProcessId(); }
// Counts from system start and advances in steps of roughly 10 to 16 ms, so short intervals are
// coarse.
uint64_t plat_ticks_ms() { return GetTickCount64(); }
