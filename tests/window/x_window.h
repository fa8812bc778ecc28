// Finds a window on the test display with xdotool. A search dies of an X error when a window
// it is reading goes away (the loading window, another test's), so it is tried again until
// the deadline instead of being trusted once.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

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
