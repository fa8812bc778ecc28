// The stores through the real window: the library entry loads config.ini for a "SUPER NINTENDO"
// host and writes back only what changed, and the DS start-up writes keybinds.ini into the
// working folder. The host's frame hook plays the player; the script's end closes the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/settings.h"
#include "launcher/model/model.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace {

void set_volume(void* context, void* model, void*, int32_t phase) {
    if (phase == 0 && model)
        static_cast<LauncherModel*>(model)->settings.volume = *static_cast<int*>(context);
}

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

TEST_F(StoreWindow, SuperNintendoChangingOnlyTheVolumeWritesThatKey) {
    const std::string original =
        "# hand-edited\n[Graphics]\nWindowScale = 3\nCustom = keep\n\n"
        "[Sound]\nVolume = 40\n[Foreign]\nx = 1\n";
    write_file(file, original);
    config.platform_label = "SUPER NINTENDO";
    config.config_dir = file.c_str();
    int volume = 90;
    vortiq_launcher_set_host_frame_hook(set_volume, &volume);
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    EXPECT_EQ(settings.window_scale, 3); // loaded from the file
    EXPECT_EQ(settings.volume, 90);
    std::string expected = original;
    expected.replace(expected.find("Volume = 40"), 11, "Volume = 90");
    EXPECT_EQ(read_file(file), expected);
}

TEST_F(StoreWindow, DsHostWritesKeybindsIntoTheWorkingFolderAndNoConfig) {
    config.platform_label = "NINTENDO DS";
    config.host_owns_bindings = 1;
    int volume = 70;
    vortiq_launcher_set_host_frame_hook(set_volume, &volume);
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    EXPECT_EQ(settings.volume, 70);
    EXPECT_TRUE(read_file(dir / "keybinds.ini").starts_with("# Controller Keybinds\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config.ini"));
}

} // namespace
