/*
 * Starts the helper program plat_child and compares what it wrote to a file with what it was
 * given. One group of tests uses plat_process_start and plat_process_wait, the other
 * plat_process_run, which waits by itself and can stop a child at a deadline. The helper ends with
 * 7 after a normal report and 3 after "--quiet-run", so the exit code also tells which branch ran.
 * The last tests cover the system tool path and the clock.
 */
#include "platform/process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/paths.h"
#include "platform/utf.h"
#include "utf8_temp_dir.h"

namespace {

// Has to match put() in plat_child.cpp byte for byte, or the comparisons fail. A backslash is
// escaped too, as \x5c, so real backslashes cannot be mistaken for escapes.
std::string escaped(const std::string& s) {
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Looks beside the running test program instead of in the current folder, so the tests can be
// started from anywhere, but the helper must be placed in that same folder.
std::string child_path() {
    std::string self;
    EXPECT_TRUE(plat_self_path(&self));
    std::filesystem::path p = plat_path(self).parent_path() / "plat_child";
#ifdef _WIN32
    p += ".exe";
#endif
    return plat_path_utf8(p);
}

TEST(Process, ChildGetsExactArgumentsFolderEnvironmentAndLog) {
    Utf8TempDir dir("proc");
    // Empty arguments, one of them last, quotes and trailing backslashes are the cases that go
    // wrong when a Windows command line is joined and split again.
    std::vector<std::string> args = {child_path(),          "plain",
                                     "two words",           "",
                                     "say \"hi\"",          "back\\slash\\",
                                     "\\\\server\\share\\", "caf\xc3\xa9 \xe3\x83\x86",
                                     "\xf0\x9f\x8e\xae",    ""};
    PlatEnvSaved saved = plat_env_save("PLAT_CHILD_VALUE");
    ASSERT_TRUE(plat_env_set("PLAT_CHILD_VALUE", "value with spaces \xc3\xa9"));
    PlatProcessStart start;
    start.program = args[0];
    start.args = args;
    start.working_dir = dir.path;
    start.output_path = dir.path + "/child.log";
    uint32_t pid = 0;
    std::string why;
    ASSERT_TRUE(plat_process_start(start, &pid, &why)) << why;
    // Can be undone before the wait, since the child received its environment when it started.
    plat_env_restore(saved);
    EXPECT_NE(pid, 0u);
    EXPECT_EQ(plat_process_wait(pid), 7);

    std::string expected;
    // Begins at 1 because the child does not report its own program name.
    for (size_t i = 1; i < args.size(); ++i) expected += "arg:" + escaped(args[i]) + "\n";
    std::string log = read_utf8_file(start.output_path);
    EXPECT_EQ(log.substr(0, expected.size()), expected);
    // The child reports its folder as the system resolves it, so a temporary folder reached
    // through a link has to be resolved here as well.
    std::string cwd_line =
        "cwd:" + escaped(plat_path_utf8(std::filesystem::canonical(plat_path(dir.path))));
    EXPECT_NE(log.find(cwd_line), std::string::npos) << log;
    EXPECT_NE(log.find("env:" + escaped("value with spaces \xc3\xa9") + "\n"), std::string::npos)
        << log;
}

// A failed start must leave the caller's pid alone; 12345 is only a marker for that.
TEST(Process, MissingProgramIsAFailureWithReason) {
    Utf8TempDir dir("proc");
    PlatProcessStart start;
    start.program = dir.path + "/no-such-program";
    start.command_line = plat_cmdline_quote_always(start.program);
    uint32_t pid = 12345;
    std::string why;
    EXPECT_FALSE(plat_process_start(start, &pid, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(pid, 12345u);
}

TEST(ProcessRun, NullInputAndErrorOutputToFileAndExitCode) {
    Utf8TempDir dir("run");
    PlatProcessRun run;
    run.program = child_path();
    run.args = {run.program, "--quiet-run"};
    run.output_path = dir.path + "/out.txt";
    // Both results start with wrong values, so the checks fail if the call does not set them.
    int code = -1;
    bool timed_out = true;
    std::string why;
    ASSERT_TRUE(plat_process_run(run, &code, &timed_out, &why)) << why;
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(timed_out);
    // Nothing came in on standard input and standard error did not reach the file.
    EXPECT_EQ(read_utf8_file(run.output_path), "stdin:0\n");
}

// The child would sleep for 120 seconds. The 60 second bound lies well below that, yet leaves a
// slow machine ample time beyond the 300 ms deadline. The exit code keeps its 99, because a killed
// child has none to report.
TEST(ProcessRun, ChildPastTheDeadlineIsKilledAndReaped) {
    Utf8TempDir dir("run");
    PlatProcessRun run;
    run.program = child_path();
    run.args = {run.program, "--sleep"};
    run.output_path = dir.path + "/out.txt";
    run.timeout_ms = 300;
    run.kill_wait_ms = 5000;
    int code = 99;
    bool timed_out = false;
    std::string why;
    uint64_t start = plat_ticks_ms();
    EXPECT_FALSE(plat_process_run(run, &code, &timed_out, &why));
    EXPECT_TRUE(timed_out);
    EXPECT_EQ(code, 99);
    EXPECT_FALSE(why.empty());
    EXPECT_LT(plat_ticks_ms() - start, 60000u);
}

// The child by a name relative to the current folder, which would start it if it were looked up.
std::string relative_child() {
    std::error_code ec;
    std::filesystem::path r =
        std::filesystem::relative(plat_path(child_path()), std::filesystem::current_path(), ec);
    // No relative path exists between two Windows drives, for example; the bare name is then still
    // a relative one.
    return ec || r.empty() ? std::string("plat_child") : plat_path_utf8(r);
}

TEST(ProcessRun, RefusesRelativeOrMissingProgram) {
    Utf8TempDir dir("run");
    for (std::string program : {std::string(dir.path + "/no-such-program"), relative_child()}) {
        PlatProcessRun run;
        run.program = program;
        run.args = {program};
        run.output_path = dir.path + "/out.txt";
        bool timed_out = true;
        std::string why;
        EXPECT_FALSE(plat_process_run(run, nullptr, &timed_out, &why)) << program;
        EXPECT_FALSE(timed_out);
        EXPECT_FALSE(why.empty());
    }
}

TEST(Process, SystemToolIsAnAbsolutePath) {
    std::string tool;
    ASSERT_TRUE(plat_system_tool("curl", &tool));
#ifdef _WIN32
    EXPECT_NE(tool.find(":\\"), std::string::npos) << tool;
    // Nine characters are the backslash plus "curl.exe".
    EXPECT_EQ(tool.substr(tool.size() - 9), "\\curl.exe");
#else
    EXPECT_EQ(tool, "/usr/bin/curl");
#endif
    EXPECT_FALSE(plat_system_tool("", &tool));
}

TEST(Process, TicksMoveForward) {
    uint64_t a = plat_ticks_ms(), b = plat_ticks_ms();
    // Two readings may fall within the same millisecond, so equal values are fine.
    EXPECT_LE(a, b);
    EXPECT_NE(plat_process_id(), 0u);
}

} // namespace
