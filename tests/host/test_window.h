// The test-only vortiq_launcher_run_window: answers a chosen result and, like the real window,
// may change the settings record and fill the chosen-path buffer. Tests set it before host_main.
#pragma once
#include <functional>
#include <string>

#include "launcher/api/launcher.h"

struct TestWindow {
    int32_t result = VORTIQ_LAUNCHER_RESULT_CLOSED;
    std::string chosen_path; // written to the buffer for results 0 and 3
    std::function<void(VortiqLauncherCSettings*, const VortiqLauncherCConfig*)> edit;
    // What the host handed over, for the checks afterwards.
    int calls = 0;
    std::string title, launcher_dir, initial_game;
    VortiqLauncherCSettings settings_seen{};
    std::string platform_label, console_mac, first_sha1;
    int32_t max_players = 0, layout_count = 0;
    bool had_provider = false, had_defaults = false;
};
TestWindow& test_window();
