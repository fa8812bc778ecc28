// Finds a window on the test display with xdotool. A search dies of an X error when a window
// it is reading goes away (the loading window, another test's), so it is tried again until
// the deadline instead of being trusted once.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

// filter is xdotool's search arguments, e.g. "--pid 42 --name 'Vantaris - Launcher'".
// Returns the first visible match's id, or "" when none showed within the deadline.
inline std::string x_find_window(const std::string& filter, int seconds = 30) {
    const std::string cmd = "xdotool search --onlyvisible " + filter + " 2>/dev/null";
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
