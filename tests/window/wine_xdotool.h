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

// Starts the one run: once the window named `window` shows it has the focus, then xdotool's
// commands follow, "%1" naming the window.
inline bool wine_xdotool_run(const std::string& window, const std::vector<std::string>& commands,
                             std::string* why) {
    PlatProcessStart s;
    s.program = kWineXdotool;
    s.args = {kWineXdotool,  "search", "--sync", "--onlyvisible", "--name", window,
              "windowfocus", "--sync", "%1"};
    s.args.insert(s.args.end(), commands.begin(), commands.end());
    uint32_t pid = 0;
    return plat_process_start(s, &pid, why);
}

// The run that clicks each point (window coordinates), after a pause for the script's size
// command, with `pause` seconds around each click.
template <typename Point>
bool wine_xdotool_clicks(const std::string& window, const std::vector<Point>& points,
                         const char* pause, std::string* why) {
    std::vector<std::string> commands = {"sleep", "1.5"};
    for (const Point& p : points)
        commands.insert(commands.end(),
                        {"mousemove", "--window", "%1", std::to_string(p.x), std::to_string(p.y),
                         "sleep", pause, "click", "1", "sleep", pause});
    return wine_xdotool_run(window, commands, why);
}
