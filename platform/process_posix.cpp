// Child processes on POSIX: posix_spawn with the caller's argument vector as it is.
#include "platform/process.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

static bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

bool plat_process_start(const PlatProcessStart& start, uint32_t* pid, std::string* why) {
    // The copy gives the char* entries of argv writable text to point into. args must not change
    // until posix_spawn has returned, or those pointers would dangle.
    std::vector<std::string> args = start.args;
    if (args.empty()) args.push_back(start.program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int fd = -1;
    if (!start.output_path.empty()) {
        // O_CLOEXEC closes this descriptor in the child at exec, while the copies that dup2 makes
        // as 1 and 2 do not carry the flag and stay open.
        fd = open(start.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            posix_spawn_file_actions_destroy(&actions);
            return fail(why, "cannot create " + start.output_path + ": " + std::strerror(errno));
        }
        posix_spawn_file_actions_adddup2(&actions, fd, 1);
        posix_spawn_file_actions_adddup2(&actions, fd, 2);
    }
    // The working folder is resolved before the spawn, so a relative program path means the
    // same thing on both targets: relative to the caller.
    std::string program = start.program;
    if (!start.working_dir.empty()) {
        // For a caller in /game, "bin/tool" becomes "/game/bin/tool".
        if (!program.empty() && program[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd)) program = std::string(cwd) + "/" + program;
        }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 29))
        // This action runs in the child before exec, so the caller's own working folder does not
        // change.
        posix_spawn_file_actions_addchdir_np(&actions, start.working_dir.c_str());
#else
#error "posix_spawn_file_actions_addchdir_np is needed"
#endif
    }
    pid_t child = 0;
    int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (fd >= 0) close(fd);
    // posix_spawn returns its error number, so the text is made from rc and not from errno.
    if (rc != 0) return fail(why, "cannot start " + start.program + ": " + std::strerror(rc));
    *pid = static_cast<uint32_t>(child);
    return true;
}

// Polls for the child's end until the deadline; true with its wait status when it ended.
static bool reap_within(pid_t child, uint32_t ms, int* status) {
    // The deadline is fixed once, so time spent in naps and interrupted calls counts towards it.
    const uint64_t until = plat_ticks_ms() + ms;
    for (;;) {
        pid_t r = waitpid(child, status, WNOHANG);
        if (r == child) return true;
        if (r < 0 && errno != EINTR) return false;
        // Checked after waitpid, so even a limit of 0 ms makes one attempt; between attempts the
        // loop sleeps 5 ms to leave the processor free.
        if (plat_ticks_ms() >= until) return false;
        timespec nap{0, 5 * 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
}

bool plat_process_run(const PlatProcessRun& run, int* exit_code, bool* timed_out,
                      std::string* why) {
    if (timed_out) *timed_out = false;
    if (run.program.empty() || run.program[0] != '/')
        return fail(why, "not an absolute program path: " + run.program);
    std::vector<std::string> args = run.args;
    if (args.empty()) args.push_back(run.program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // Mode 0600 lets only the owner read and write the file; it applies when the file is created
    // here, not when an existing one is truncated.
    int out = open(run.output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return fail(why, "cannot create " + run.output_path + ": " + std::strerror(errno));
    int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) {
        close(out);
        return fail(why, std::string("cannot open /dev/null: ") + std::strerror(errno));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child sees an empty input and its error text is dropped; only descriptor 1 leads to the
    // file.
    posix_spawn_file_actions_adddup2(&actions, null_fd, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, null_fd, 2);
    pid_t child = 0;
    int rc = posix_spawn(&child, run.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now, so the parent closes both descriptors whether or not
    // the spawn worked.
    close(out);
    close(null_fd);
    if (rc != 0) return fail(why, "cannot start " + run.program + ": " + std::strerror(rc));

    int status = 0;
    if (!reap_within(child, run.timeout_ms, &status)) {
        if (timed_out) *timed_out = true;
        kill(child, SIGKILL);
        // SIGKILL cannot be caught, but the dead child keeps its process table entry until it is
        // reaped, hence the second wait.
        if (!reap_within(child, run.kill_wait_ms, &status))
            return fail(why, run.program + " did not end after being killed");
        return fail(why, run.program + " took too long and was killed");
    }
    // A child ended by a signal has no exit code, so *exit_code is left as it was.
    if (!WIFEXITED(status)) return fail(why, run.program + " ended by a signal");
    if (exit_code) *exit_code = WEXITSTATUS(status);
    return true;
}

int plat_process_wait(uint32_t pid) {
    int status = 0;
    // Blocks without a time limit and starts again when a signal interrupts it. A pid that is not
    // a child, or was reaped before, gives -1.
    while (waitpid(static_cast<pid_t>(pid), &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// True means the signal was sent, which also holds for a child that has ended but is not yet
// reaped.
bool plat_process_kill(uint32_t pid) { return kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

uint32_t plat_process_id() { return static_cast<uint32_t>(getpid()); }

uint64_t plat_ticks_ms() {
    timespec ts{};
    // The monotonic clock does not jump when the system time is set, which the deadline in
    // reap_within relies on. 12 s and 345678901 ns give 12345.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}
