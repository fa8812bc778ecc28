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
#include "tests/window/shell_words.h"

inline constexpr const char* kWineXdotool = "Z:/usr/bin/xdotool";

// Whether this test run can reach xdotool on its X display.
inline bool wine_xdotool_available() {
    return std::filesystem::exists(kWineXdotool) && std::getenv("DISPLAY");
}

// Starts the one run: once the window named `window` shows it has the focus, then xdotool's
// commands follow, "%1" naming the window. The search is tried again until it answers, for up
// to 20 s: a search dies of an X error when some other window goes away while it looks.
inline bool wine_xdotool_run(const std::string& window, const std::vector<std::string>& commands,
                             std::string* why) {
    std::string script = "i=0; until id=$(/usr/bin/xdotool search --sync --onlyvisible --name " +
                         window_test::shell_quoted(window) +
                         " 2>/dev/null | head -n 1) && [ -n \"$id\" ]; do i=$((i+1)); "
                         "[ $i -ge 100 ] && exit 1; sleep 0.2; done; "
                         "exec /usr/bin/xdotool windowfocus --sync \"$id\"";
    for (const std::string& c : commands)
        script += " " + (c == "%1" ? "\"$id\"" : window_test::shell_quoted(c));
    PlatProcessStart s;
    s.program = "Z:/bin/sh";
    s.args = {s.program, "-c", script};
    uint32_t pid = 0;
    return plat_process_start(s, &pid, why);
}
