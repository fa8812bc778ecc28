// Real X input for the window tests under wine. There xdotool is a Unix program that wine
// starts but cannot wait for, so one run finds the window by its name and clicks every point;
// the test waits for the window's own end (its script) instead of for the tool.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"

inline constexpr const char* kWineXdotool = "Z:/usr/bin/xdotool";

// Whether this test run can reach xdotool on its X display.
inline bool wine_xdotool_available() {
    return std::filesystem::exists(kWineXdotool) && std::getenv("DISPLAY");
}

// Starts the one run: after the window named `window` shows, a pause for the script's size
// command, then each point (window coordinates) clicked with `pause` seconds around the click.
template <typename Point>
bool wine_xdotool_clicks(const std::string& window, const std::vector<Point>& points,
                         const char* pause, std::string* why) {
    PlatProcessStart s;
    s.program = kWineXdotool;
    s.args = {kWineXdotool, "search", "--sync", "--onlyvisible", "--name",
              window,       "sleep",  "1.5",    "windowfocus",   "--sync"};
    for (const Point& p : points)
        s.args.insert(s.args.end(),
                      {"mousemove", "--window", "%1", std::to_string(p.x), std::to_string(p.y),
                       "sleep", pause, "click", "1", "sleep", pause});
    uint32_t pid = 0;
    return plat_process_start(s, &pid, why);
}
