// The road of Play driven by real X input: xdotool presses Play on the launcher's own window
// with the keyboard (Tab, Enter) and with the mouse. One program, run alone, so no other
// test's window takes the input.
#include <chrono>
#include <cstdio>
#include <thread>

#include "play_road_fixture.h"

using namespace play_road;

namespace {

// Real X input: xdotool types into and clicks on the launcher's own window.
class PlayRoadX : public PlayRoad {
public:
    void SetUp() override {
        VTR_NEEDS_REAL_INPUT();
        PlayRoad::SetUp();
    }
};

TEST_F(PlayRoadX, KeyboardTabToPlayAndEnterStartsTheGame) {
    install("good");
    const uint32_t pid = start(std::string(kSize) + "wait:1500"); // ends by itself
    // The first Tab shows the keyboard cursor on the default focus, Play; Enter presses it.
    ASSERT_TRUE(drive(pid, "key --delay 200 Tab Return"));
    ASSERT_EQ(finish(pid), 0) << out;
    EXPECT_TRUE(fs::exists(mods / "state.toml"));
    expect_started_game();
}

TEST_F(PlayRoadX, MouseClickOnPlayStartsTheGame) {
    install("good");
    const uint32_t pid = start(std::string(kSize) + "wait:1500"); // ends by itself
    ASSERT_TRUE(drive(pid, window_test::x_click(play_box().cx(), play_box().cy(), "0.3", "0")));
    ASSERT_EQ(finish(pid), 0) << out;
    expect_started_game();
}
} // namespace
