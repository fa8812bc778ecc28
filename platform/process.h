// plat_process_*: starting child processes. Results: true success, false failure with the
// reason in *why (when given). Children are not waited for.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct PlatProcessStart {
    std::string program;           // UTF-8 path of the executable
    std::vector<std::string> args; // the argument vector, program first
    std::string command_line;      // Windows: the same arguments as one text; empty: joined
    std::string working_dir;       // empty: the caller's
    std::string
        output_path; // standard output and error go here (created, truncated); empty: inherited
};

// Windows: CreateProcessW with the command line (args joined when it is empty), no console
// window, inherited handles. POSIX: posix_spawn with args as they are; the text is not read,
// so no quoting rule can change what the child gets.
bool plat_process_start(const PlatProcessStart& start, uint32_t* pid, std::string* why);
// A child that is run to its end: standard input and error on the null device, standard
// output into a file created anew, no window. It gets timeout_ms to end; past that it is
// killed and reaped (kill_wait_ms more at most). Results: true with *exit_code when the child
// ended by itself; false when it could not start, timed out (*timed_out set) or did not end.
struct PlatProcessRun {
    std::string program;           // UTF-8 absolute path; never searched for
    std::vector<std::string> args; // program first
    std::string command_line;      // Windows: the same arguments as one text; empty: joined
    std::string output_path;       // standard output goes here
    uint32_t timeout_ms = 30000;
    uint32_t kill_wait_ms = 5000;
};
bool plat_process_run(const PlatProcessRun& run, int* exit_code, bool* timed_out, std::string* why);
// Waits for a child started above; used by tests. Returns its exit code, or -1.
int plat_process_wait(uint32_t pid);
// Ends a child started above at once, as a crash or a kill would (tests of what survives a
// program that does not close cleanly); plat_process_wait then reaps it. False when it could
// not be ended.
bool plat_process_kill(uint32_t pid);
// Own process id and a millisecond tick count.
uint32_t plat_process_id();
uint64_t plat_ticks_ms();
