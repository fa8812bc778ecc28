// The stores through the real window: the library entry loads config.ini for a "SUPER NINTENDO"
// host and writes back only what changed, and the DS start-up writes keybinds.ini into the
// working folder. The host's frame hook or the automation script plays the player; the script's
// end closes the window.
#include <filesystem>
#include <string>

#include "launcher/model/model.h"
#include "tests/input/store_window_fixture.h"

namespace {

using namespace store_window;

void set_volume(void* context, void* model, void*, int32_t phase) {
    if (phase == 0 && model)
        static_cast<LauncherModel*>(model)->settings.volume = *static_cast<int*>(context);
}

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

// The DS host keeps its bindings in its own settings: neither keybinds.ini nor config.ini.
TEST_F(StoreWindow, DsHostWritesNoKeybindsAndNoConfig) {
    config.platform_label = "NINTENDO DS";
    config.host_owns_bindings = 1;
    int volume = 70;
    vortiq_launcher_set_host_frame_hook(set_volume, &volume);
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    EXPECT_EQ(settings.volume, 70);
    EXPECT_FALSE(std::filesystem::exists(dir / "keybinds.ini"));
    EXPECT_FALSE(std::filesystem::exists(dir / "config.ini"));
}

TEST_F(SnesVolume, ScriptPressesOnTheSettingsPageWriteOnlyThatKey) {
    const std::string png = (shot_folder(dir.path()) / "snes_volume_script.png").string();
    const std::string script = "size:1024x700;wait:10;" + click(kSettingsButton) +
                               click(kVolumeUp) + click(kVolumeUp) + "shot:" + png + ";quit";
    plat_env_set("VEZ_SCRIPT", script.c_str());
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    expect_only_the_volume_written();
    EXPECT_TRUE(std::filesystem::exists(png));
}

} // namespace
