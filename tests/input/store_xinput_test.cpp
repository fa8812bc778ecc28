// Real X input on the stores' window: xdotool presses the SUPER NINTENDO host's settings page
// in this process's window while it runs, and config.ini gets that one change. Alone on the
// display, since a window another test opens on top would take the clicks.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "launcher/model/model.h"
#include "platform/process.h"
#include "tests/input/store_window_fixture.h"
#ifdef _WIN32
#include "tests/window/wine_xdotool.h"
#else
#include "tests/window/x_window.h"
#endif

namespace {

using namespace store_window;

const Point kPresses[] = {kSettingsButton, kVolumeUp, kVolumeUp};

#ifdef _WIN32
TEST_F(SnesVolume, RealClicksOnTheSettingsPageWriteOnlyThatKey) {
    if (!wine_xdotool_available()) GTEST_SKIP() << "needs xdotool and a display";
    plat_env_set("VEZ_SCRIPT", "size:1024x700;wait:900");
    std::string why;
    ASSERT_TRUE(wine_xdotool_clicks(
        "Store test", std::vector<Point>(std::begin(kPresses), std::end(kPresses)), "0.4", &why))
        << why;
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    expect_only_the_volume_written();
}
#else

void end_when_done(void* context, void* model, void*, int32_t phase) {
    if (phase == 0 && model && static_cast<std::atomic<bool>*>(context)->load())
        static_cast<LauncherModel*>(model)->exit_action = 2; // the host asks to end
}

TEST_F(SnesVolume, RealClicksOnTheSettingsPageWriteOnlyThatKey) {
    if (std::system("xdotool version >/dev/null 2>&1") != 0 || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs xdotool and a display";
    // The host ends the run once the presses are made; the long wait only bounds it.
    plat_env_set("VEZ_SCRIPT", "size:1024x700;wait:1800");
    std::atomic<bool> done{false};
    vortiq_launcher_set_host_frame_hook(end_when_done, &done);
    bool clicked = false;
    std::thread player([&] {
        const std::string id =
            x_find_window("--pid " + std::to_string(plat_process_id()) + " --name 'Store test'");
        if (id.empty()) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the size command first
        std::string cmd = "xdotool windowfocus --sync " + id;
        for (Point p : kPresses)
            cmd += " mousemove --window " + id + " " + std::to_string(p.x) + " " +
                   std::to_string(p.y) + " sleep 0.4 click 1 sleep 0.4";
        clicked = std::system(cmd.c_str()) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the last press lands
        done = true;
    });
    const int32_t result = run();
    player.join();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(result, VORTIQ_LAUNCHER_RESULT_CLOSED);
    expect_only_the_volume_written();
}
#endif

} // namespace
