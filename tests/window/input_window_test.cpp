// The controller page of the real launcher for the DS host: its binding table captures a key
// and a pad button by script and by real X input, Auto Map All walks every row by keys and by
// pad buttons, Escape stops it, and each new code reaches the settings the host saves in
// mods.ini; the settings page's INPUT card switches the virtual stylus.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>
#include <vector>

#include "play_road_fixture.h"

using namespace play_road;

namespace {

// Where the page puts its controls, in logical units of the 1024 x 700 window, with the camera
// controls mod off so the bindings sit right under the device section: the binding buttons of
// rows Up and A, and Auto Map All; the deadzone slider's two ends.
struct Point {
    int x, y;
};
constexpr Point kUpBinding{197, 365}, kABinding{451, 403}, kAutoMap{107, 531};
constexpr Point kDeadzoneLow{140, 239}, kDeadzoneHigh{362, 239};
// Where the keyboard key of "Look up" stood while the page drew camera rows for this host.
constexpr Point kLookUpKey{531, 421};

std::string click(Point p) {
    return "click:" + std::to_string(p.x) + "," + std::to_string(p.y) + ";wait:2;";
}

// The twelve codes of a mods.ini bindings line.
std::vector<int> codes(const std::string& text, const std::string& key) {
    std::vector<int> out;
    const std::vector<std::string> lines = lines_with(text, key + "=");
    if (lines.empty()) return out;
    std::istringstream in(lines[0]);
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoi(item));
    return out;
}

const std::vector<int> kDsKeys = {82, 81, 80, 79, 29, 27, 22, 4, 20, 26, 40, 42};
const std::vector<int> kDsPads = {12, 13, 14, 15, 1, 2, 3, 4, 10, 11, 7, 5};

class ControllerPage : public PlayRoad {
public:
    void SetUp() override {
        PlayRoad::SetUp();
        write_text(ini(), "zenko_controls=false\n");
    }
    fs::path ini() const { return appdata / "VantarisVortiq" / "mods.ini"; }
    // Player 1 starts on the keyboard (the host's default source is a gamepad).
    void keyboard_player() { write_text(ini(), "player_src=1\nzenko_controls=false\n"); }
    std::string page(const std::string& steps) {
        return std::string(kSize) + "wait:3;view:controller;wait:3;" + steps + "quit";
    }
    std::vector<int> keys() { return codes(read_text_lf(ini()), "keyboard_bindings"); }
    std::vector<int> pads() { return codes(read_text_lf(ini()), "gamepad_bindings"); }
};

TEST_F(ControllerPage, ScriptCapturesAKeyAndAPadButton) {
    keyboard_player();
    const std::string png = shot("controller_capturing.png");
    ASSERT_EQ(run(page("capbtn:4;wait:2;shot:" + png + ";key:j;wait:2;cappad:5;wait:2;" +
                       "padbutton:3;wait:2;")),
              0)
        << out;
    std::vector<int> want_keys = kDsKeys, want_pads = kDsPads;
    want_keys[4] = 13; // J
    want_pads[5] = 4;  // SDL button 3, stored + 1
    EXPECT_EQ(keys(), want_keys) << out;
    EXPECT_EQ(pads(), want_pads) << out;
    // While the capture waited, row A's button stood in the accent colour.
    Picture p;
    ASSERT_TRUE(load_png(png, &p)) << out;
    EXPECT_GT(p.count(kABinding.x - 70, kABinding.y - 12, kABinding.x + 70, kABinding.y + 12,
                      rgb(ds().accent), 30),
              1000);
    EXPECT_EQ(p.count(kUpBinding.x - 70, kUpBinding.y - 12, kUpBinding.x + 70, kUpBinding.y + 12,
                      rgb(ds().accent), 30),
              0);
}

TEST_F(ControllerPage, AutoMapAllWalksEveryRowByKeys) {
    keyboard_player();
    std::string steps = click(kAutoMap);
    const char* const letters[12] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    for (const char* l : letters) steps += std::string("key:") + l + ";wait:3;";
    ASSERT_EQ(run(page(steps)), 0) << out;
    EXPECT_EQ(keys(), (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})) << out;
    EXPECT_EQ(pads(), kDsPads);
}

TEST_F(ControllerPage, AutoMapAllWalksEveryRowByPadButtons) {
    std::string steps = click(kAutoMap);
    const int buttons[12] = {11, 12, 13, 14, 0, 1, 2, 3, 9, 10, 6, 4};
    for (int b : buttons) steps += "padbutton:" + std::to_string(b) + ";wait:3;";
    ASSERT_EQ(run(page(steps)), 0) << out;
    EXPECT_EQ(pads(), (std::vector<int>{12, 13, 14, 15, 1, 2, 3, 4, 10, 11, 7, 5})) << out;
    // Each row took the next button: shift them by one and the rows follow.
    steps = click(kAutoMap);
    for (int i = 0; i < 12; ++i) steps += "padbutton:" + std::to_string(i) + ";wait:3;";
    ASSERT_EQ(run(page(steps)), 0) << out;
    EXPECT_EQ(pads(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})) << out;
}

TEST_F(ControllerPage, EscapeStopsAutoMap) {
    keyboard_player();
    const std::string png = shot("controller_automap_stopped.png");
    ASSERT_EQ(run(page(click(kAutoMap) + "key:q;wait:3;key:w;wait:3;key:escape;wait:3;" +
                       "key:e;wait:3;shot:" + png + ";")),
              0)
        << out;
    std::vector<int> want = kDsKeys;
    want[0] = 20; // Q
    want[1] = 26; // W
    EXPECT_EQ(keys(), want) << out;
    // No binding button waits in the accent colour any more.
    Picture p;
    ASSERT_TRUE(load_png(png, &p)) << out;
    EXPECT_EQ(p.count(40, 346, 800, 496, rgb(ds().accent), 30), 0);
}

// The device section's deadzone slider follows a click along it, from its empty left end.
TEST_F(ControllerPage, DeadzoneSliderFollowsAClick) {
    keyboard_player();
    const std::string before = shot("controller_deadzone_0.png"),
                      after = shot("controller_deadzone_high.png");
    ASSERT_EQ(
        run(page("shot:" + before + ";" + click(kDeadzoneHigh) + "wait:3;shot:" + after + ";")), 0)
        << out;
    // The slider's grab (Dear ImGui's own blue) moves from the left end to the right.
    auto grab = [](const std::string& png, Point at) {
        Picture p;
        EXPECT_TRUE(load_png(png, &p));
        return p.count(at.x - 10, at.y - 12, at.x + 10, at.y + 12, Rgb{61, 133, 224}, 40);
    };
    EXPECT_GT(grab(before, kDeadzoneLow), 40);
    EXPECT_EQ(grab(before, kDeadzoneHigh), 0);
    EXPECT_EQ(grab(after, kDeadzoneLow), 0);
    EXPECT_GT(grab(after, kDeadzoneHigh), 40);
}

// The DS host keeps no camera keys (its camera controls mod carries none the game reads), so
// with that mod on the page holds no 3D camera rows that would take a key and keep nothing: the
// binding table sits where it does with the mod off, and a key given to row Up reaches mods.ini.
TEST_F(ControllerPage, CameraRowsAreAbsentWhereNoStoreKeepsThem) {
    write_text(ini(), "player_src=1\n");
    const std::string png = shot("controller_no_camera.png");
    ASSERT_EQ(run(page("shot:" + png + ";" + click(kUpBinding) + "key:q;wait:3;")), 0) << out;
    std::vector<int> want = kDsKeys;
    want[0] = 20; // Q
    EXPECT_EQ(keys(), want) << out;
    EXPECT_EQ(lines_with(read_text_lf(ini()), "zenko_controls="), std::vector<std::string>{"true"});
    EXPECT_FALSE(fs::exists(app / "keybinds.ini")) << "the host keeps the bindings in mods.ini";
    EXPECT_FALSE(fs::exists(root.path() / "keybinds.ini"));
    Picture p;
    ASSERT_TRUE(load_png(png, &p)) << out;
    EXPECT_EQ(p.count(kLookUpKey.x - 120, kLookUpKey.y - 12, kLookUpKey.x + 120, kLookUpKey.y + 12,
                      rgb(ds().accent), 30),
              0);
}

// The settings page's INPUT card holds the DS host's one input option.
TEST_F(ControllerPage, InputCardSwitchesTheVirtualStylus) {
    constexpr Point kStylusBox{561, 453};
    const std::string png = shot("input_card.png");
    auto stylus = [&] { return lines_with(read_text_lf(ini()), "virtual_stylus="); };
    const std::string steps = std::string(kSize) + "wait:3;view:settings;wait:3;";
    ASSERT_EQ(run(steps + "shot:" + png + ";" + click(kStylusBox) + "quit"), 0) << out;
    EXPECT_EQ(stylus(), std::vector<std::string>{"-1"}) << "on by default, off after a click";
    ASSERT_EQ(run(steps + click(kStylusBox) + "quit"), 0) << out;
    EXPECT_EQ(stylus(), std::vector<std::string>{"1"});
    // The card's heading bar and the ticked box in accent beside it.
    Picture p;
    ASSERT_TRUE(load_png(png, &p)) << out;
    EXPECT_GT(p.count(540, 400, 560, 422, rgb(ds().accent2), 40), 10) << "no INPUT heading";
    EXPECT_GT(p.count(545, 437, 577, 469, rgb(ds().accent), 40), 50) << "the box is not ticked";
}

#ifndef _WIN32
// Real X input: xdotool clicks row A's binding and presses K on the launcher's own window.
class ControllerPageX : public ControllerPage {
public:
    void SetUp() override {
        VTR_NEEDS_REAL_INPUT();
        ControllerPage::SetUp();
    }
};

TEST_F(ControllerPageX, RealClickAndKeyRebindRowA) {
    keyboard_player();
    const uint32_t pid = start(std::string(kSize) + "wait:3;view:controller;wait:900");
    // The size and view first.
    ASSERT_TRUE(drive(
        pid, window_test::x_click(kABinding.x, kABinding.y, "0.3", "0.5") + "key k sleep 0.5"));
    ASSERT_EQ(finish(pid), 0) << out;
    std::vector<int> want = kDsKeys;
    want[4] = 14; // K
    EXPECT_EQ(keys(), want) << out;
}
#endif

} // namespace
