/*
 * Answers the host's window call from one process-wide TestWindow and records what the host passed
 * in. The arguments are copied before edit runs, so settings_seen keeps the record as it arrived.
 * The result and chosen path are read after edit, which may therefore still change both.
 */
#include "test_window.h"

#include <cstring>

TestWindow& test_window() {
    static TestWindow w;
    return w;
}

extern "C" int32_t vortiq_launcher_run_window(const char* title, VortiqLauncherCSettings* settings,
                                              const VortiqLauncherCConfig* config,
                                              const char* launcher_dir,
                                              const char* initial_game_path, char* chosen_path,
                                              size_t chosen_size) {
    TestWindow& w = test_window();
    ++w.calls;
    w.title = title;
    w.launcher_dir = launcher_dir;
    w.initial_game = initial_game_path;
    w.settings_seen = *settings;
    w.platform_label = config->platform_label ? config->platform_label : "";
    w.console_mac = config->console_mac_text ? config->console_mac_text : "";
    w.first_sha1 = config->rom_sha1_count ? config->rom_sha1_list[0] : "";
    w.max_players = config->max_players;
    w.layout_count = config->display_layout_count;
    w.had_provider = config->mod_provider != nullptr;
    w.had_defaults = config->settings_defaults != nullptr;
    if (w.edit) w.edit(settings, config);
    if (w.result == VORTIQ_LAUNCHER_RESULT_LAUNCH || w.result == VORTIQ_LAUNCHER_RESULT_REBUILT) {
        // strncpy adds no terminator when the path fills the buffer: with size 4, "abcdef" becomes
        // "abc" plus the zero below. A size of 0 would wrap around, so the host must pass at least
        // 1.
        std::strncpy(chosen_path, w.chosen_path.c_str(), chosen_size - 1);
        chosen_path[chosen_size - 1] = '\0';
    }
    return w.result;
}
