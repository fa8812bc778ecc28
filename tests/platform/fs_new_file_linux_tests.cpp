// A new file on a file system without hard links (vfat, exFAT), shown in a child process whose
// link calls the kernel refuses, and, for the oldest kernels and some network file systems,
// whose renames cannot be told not to replace. Linux on x86-64 only: the refusals are a
// seccomp filter of that architecture's calls.
#include <gtest/gtest.h>

#if defined(__linux__) && defined(__x86_64__)
#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs.h"
#include "utf8_temp_dir.h"

namespace {

// Makes the calls of this process answer errno (refused calls) or run as usual.
bool refuse_calls(const std::vector<std::pair<int, int>>& calls) {
    std::vector<sock_filter> f = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (auto [nr, err] : calls) {
        f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(nr), 0, 1));
        f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(err)));
    }
    f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog prog{static_cast<unsigned short>(f.size()), f.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

// 0 when a new file was made with the contents and a second call left it alone.
int new_file_in_child(const std::string& folder, const std::vector<std::pair<int, int>>& calls) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!refuse_calls(calls)) _exit(10);
        const std::string target = folder + "/card.mcd";
        if (!plat_file_write_new(target, "first", nullptr)) _exit(11);
        if (plat_file_write_new(target, "second", nullptr)) _exit(12);
        std::string text;
        if (!plat_file_read_all(target, &text) || text != "first") _exit(13);
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(NewFile, WorksWithoutHardLinks) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> refused;
    };
    const Case cases[] = {
        {"no hard links", {{__NR_link, EPERM}, {__NR_linkat, EPERM}}},
        {"no hard links, no exclusive rename",
         {{__NR_link, EPERM}, {__NR_linkat, EPERM}, {__NR_renameat2, EINVAL}}},
    };
    for (const Case& c : cases) {
        Utf8TempDir dir("nolink");
        EXPECT_EQ(new_file_in_child(dir.path, c.refused), 0) << c.name;
        EXPECT_EQ(dir.entries(), 1u) << c.name << ": nothing but the file is left";
    }
}

} // namespace
#endif
