// Finds a window on the test display with xdotool. A search dies of an X error when a window
// it is reading goes away (the loading window, another test's), so it is tried again until
// the deadline instead of being trusted once.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

// filter is xdotool's search arguments, e.g. "--pid 42 --name 'Vantaris - Launcher'", all of
// which must match: by default xdotool takes a window any one of them matches, so a name would
// find another program's window. Returns the first visible match's id, or "" when none showed
// within the deadline.
inline std::string x_find_window(const std::string& filter, int seconds = 30) {
    const std::string cmd = "xdotool search --all --onlyvisible " + filter + " 2>/dev/null";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        std::string id;
        if (FILE* f = popen(cmd.c_str(), "r")) {
            char buf[64] = {};
            if (std::fgets(buf, sizeof buf, f)) id = buf;
            while (std::fgets(buf, sizeof buf, f)) {}
            pclose(f);
        }
        while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
        if (!id.empty()) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// What a test that found no window of its child says: whether the child had ended, the
// windows of that name any program has, and the child's output. A child still running is
// ended, so it does not run out its long wait on the display the next tests use.
inline std::string x_missing_window(uint32_t pid, const std::string& name,
                                    const std::filesystem::path& out) {
    std::string why = "no window of process " + std::to_string(pid);
    int status = 0;
    const pid_t child = static_cast<pid_t>(pid);
    if (waitpid(child, &status, WNOHANG) == child) {
        why += WIFEXITED(status)
                   ? ", which had ended with code " + std::to_string(WEXITSTATUS(status))
                   : ", which had ended by signal " + std::to_string(WTERMSIG(status));
    } else {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        why += ", which was still running (now ended)";
    }
    std::string named;
    const std::string cmd = "xdotool search --name '" + name + "' 2>&1";
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, f)) named += buf;
        pclose(f);
    }
    return why + "; windows named '" + name + "': [" + named + "]; its output:\n" + read_file(out);
}

// One run of an X tool from /usr/bin (xdotool, xprop) with its output in the file out.
struct XToolRun {
    bool started = false;
    std::string why; // when it did not start
    int code = -1;
    std::string out;
};
inline XToolRun x_tool(const char* tool, const std::vector<std::string>& args,
                       const std::filesystem::path& out) {
    PlatProcessStart s;
    s.program = std::string("/usr/bin/") + tool;
    s.args = {s.program};
    s.args.insert(s.args.end(), args.begin(), args.end());
    s.output_path = out.string();
    XToolRun r;
    uint32_t pid = 0;
    r.started = plat_process_start(s, &pid, &r.why);
    if (!r.started) return r;
    r.code = plat_process_wait(pid);
    r.out = read_file(out);
    return r;
}

// The icon property of the window named `name` as xprop prints it, read again until it names
// `icon` (e.g. "Icon (4 x 3)"): the icon is set after the window is mapped, so a loaded machine
// shows it a little later. `found` says whether the window showed at all.
inline XToolRun x_window_icon(const std::string& name, const std::string& icon,
                              const std::filesystem::path& out, bool* found) {
    const std::string id = x_find_window("--name '" + name + "'");
    *found = !id.empty();
    XToolRun got;
    for (int tries = 0; tries < 40 && !id.empty(); ++tries) {
        got = x_tool("xprop", {"-id", id, "_NET_WM_ICON"}, out);
        if (got.out.find(icon) != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return got;
}
