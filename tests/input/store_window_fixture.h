// The launcher's window run in this process on a settings folder of its own: StoreWindow with a
// hidden window by default, SnesVolume with a visible one on a "SUPER NINTENDO" host whose
// config.ini holds the volume 40 among lines of its own.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/settings.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace store_window {

class StoreWindow : public testing::Test {
protected:
    TempDir dir{"store-window"};
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::string file = (dir / "config.ini").string();
    VortiqLauncherCSettings settings{};
    VortiqLauncherCConfig config{};
    std::vector<PlatEnvSaved> saved;

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        for (const char* v : {"VEZ_SCRIPT", "VEZ_TEST_HIDDEN", "VORTIQ_NETPLAY_LAUNCH"})
            saved.push_back(plat_env_save(v));
        plat_env_set("VEZ_SCRIPT", "wait:2");
        plat_env_set("VEZ_TEST_HIDDEN", "1");
        plat_env_set("VORTIQ_NETPLAY_LAUNCH", nullptr);
        settings.window_scale = 2;
        settings.volume = 50;
        settings.audio_freq = 48000;
        config.title = "Store test";
        config.max_players = 1;
    }
    void TearDown() override {
        vortiq_launcher_set_host_frame_hook(nullptr, nullptr);
        for (PlatEnvSaved& s : saved) plat_env_restore(s);
        std::filesystem::current_path(old_cwd);
    }
    int32_t run() {
        char chosen[512] = {};
        return vortiq_launcher_run_window("Store test", &settings, &config, nullptr, "", chosen,
                                          sizeof chosen);
    }
};

// The SUPER NINTENDO host's settings page in a 1024 x 700 window: the header's Settings button
// and the audio card's volume "+" (5 points a press).
struct Point {
    int x, y;
};
constexpr Point kSettingsButton{944, 47}, kVolumeUp{946, 238};

inline std::string click(Point p) {
    return "click:" + std::to_string(p.x) + "," + std::to_string(p.y) + ";wait:3;";
}

class SnesVolume : public StoreWindow {
protected:
    const std::string original =
        "# mine\n[Graphics]\nWindowScale = 2\n\n[Sound]\nVolume = 40\n"
        "Custom = keep\n[Foreign]\nx = 1\n";
    void SetUp() override {
        StoreWindow::SetUp();
        write_file(file, original);
        config.platform_label = "SUPER NINTENDO";
        config.config_dir = file.c_str();
        plat_env_set("VEZ_TEST_HIDDEN", nullptr); // a visible window, for the screenshots
    }
    // Two presses of "+" from the 40 the file holds: that one line changes, nothing else.
    void expect_only_the_volume_written() {
        EXPECT_EQ(settings.volume, 50);
        std::string expected = original;
        expected.replace(expected.find("Volume = 40"), 11, "Volume = 50");
        EXPECT_EQ(read_file(file), expected);
    }
};

} // namespace store_window
