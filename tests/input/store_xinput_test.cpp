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
#include "tests/window/real_input.h"

namespace {

using namespace store_window;

const Point kPresses[] = {kSettingsButton, kVolumeUp, kVolumeUp};

std::string presses() {
    std::string commands;
    for (Point p : kPresses) commands += window_test::x_click(p.x, p.y, "0.4", "0.4");
    return commands;
}

#ifdef _WIN32
TEST_F(SnesVolume, RealClicksOnTheSettingsPageWriteOnlyThatKey) {
    VTR_NEEDS_REAL_INPUT();
    plat_env_set("VEZ_SCRIPT", "size:1024x700;wait:900");
    ASSERT_TRUE(window_test::real_input_drive(0, "Store test", presses(), {}));
    EXPECT_EQ(run(), VORTIQ_LAUNCHER_RESULT_CLOSED);
    expect_only_the_volume_written();
}
#else

void end_when_done(void* context, void* model, void*, int32_t phase) {
    if (phase == 0 && model && static_cast<std::atomic<bool>*>(context)->load())
        static_cast<LauncherModel*>(model)->exit_action = 2; // the host asks to end
}

TEST_F(SnesVolume, RealClicksOnTheSettingsPageWriteOnlyThatKey) {
    VTR_NEEDS_REAL_INPUT();
    // The host ends the run once the presses are made; the long wait only bounds it.
    plat_env_set("VEZ_SCRIPT", "size:1024x700;wait:1800");
    std::atomic<bool> done{false};
    vortiq_launcher_set_host_frame_hook(end_when_done, &done);
    bool clicked = false;
    std::thread player([&] {
        // The size command first.
        clicked = window_test::real_input_drive(0, "Store test", presses(), {});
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
