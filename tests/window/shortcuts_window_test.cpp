// The DS host's shortcuts on the controller page of a real launcher window: "Virtual Stylus"
// takes a key and a pad chord, by script and (natively) by real X input, and both codes come
// back in the settings record. The chord is held on the test host's own SDL virtual gamepad,
// which the launcher opens like any pad: Back goes down when the pad capture starts, then South.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "launcher/theme/theme.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/real_input.h"

#ifndef VTR_TEST_HOST
#error "VTR_TEST_HOST names the launcher test host"
#endif

namespace fs = std::filesystem;

namespace {

// The 1100 x 900 window, tall enough for the whole page: Virtual Stylus's Keyboard and
// Controller cells, the line under the shortcuts where their capture prompt stands, and the
// binding table's status line above.
struct Point {
    int x, y;
};
constexpr Point kStylusKey{565, 633}, kStylusPad{892, 633};
struct Band {
    int top, bottom;
};
constexpr Band kShortcutPrompt{696, 722}, kBindingPrompt{512, 542};

std::string at(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

const std::string kOpenPage = "size:1100x900;wait:3;view:controller;wait:6;";
// The chord of Back (SDL button 4) and South (button 0), as the capture stores it.
const std::string kChord = "pad0=1017";

struct ShortcutsRun {
    TempDir dir{"shortcuts"};
    fs::path launcher = dir.path() / "launcher";
    fs::path shots;
    ShortcutsRun() {
        fs::create_directories(launcher / "assets");
        fs::create_directories(dir.path() / "appdata");
        std::error_code ec; // without the build's faces the default one draws
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", launcher / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        shots = shot_folder(dir.path());
    }
    std::string shot(const char* name) const { return (shots / name).string(); }
    uint32_t start(const std::string& script) {
        return window_test::start_child(VTR_TEST_HOST, {"--pad", launcher.string(), "-"},
                                        {{"APPDATA", (dir.path() / "appdata").string().c_str()},
                                         {"VEZ_SCRIPT", script.c_str()}},
                                        dir.path().string(), (dir.path() / "out.txt").string());
    }
    std::string finish(uint32_t pid) {
        EXPECT_EQ(plat_process_wait(pid), 0);
        return read_text_lf(dir.path() / "out.txt");
    }
};

// Pixels of the warn colour on a prompt's line.
int prompt_pixels(const std::string& png, Band band) {
    Picture p;
    EXPECT_TRUE(p.load(png)) << png;
    return p.count(40, band.top, 400, band.bottom, rgb(launcher_theme_for_game("nds").warn), 40);
}

TEST(ShortcutsWindow, ScriptBindsAKeyAndAChordHeldOnTheTestPad) {
    ShortcutsRun r;
    const std::string page = r.shot("shortcuts_page.png"), waiting = r.shot("shortcuts_pad.png"),
                      bound = r.shot("shortcuts_bound.png");
    const std::string out =
        r.finish(r.start(kOpenPage + "shot:" + page + ";click:" + at(kStylusKey) +
                         ";wait:3;key:j;wait:3;click:" + at(kStylusPad) +
                         ";wait:2;shot:" + waiting + ";wait:30;shot:" + bound + ";quit"));
    EXPECT_NE(out.find("shortcuts: key0=13 " + kChord + " key1=0 pad1=1\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("[dbg] test pad: South pressed"), std::string::npos) << out;
    EXPECT_EQ(prompt_pixels(page, kShortcutPrompt), 0) << "a prompt before any capture";
    EXPECT_GT(prompt_pixels(waiting, kShortcutPrompt), 50) << "no prompt while the pad waits";
    EXPECT_EQ(prompt_pixels(waiting, kBindingPrompt), 0) << "the player bindings' prompt shows";
    EXPECT_EQ(prompt_pixels(bound, kShortcutPrompt), 0) << "the prompt stayed after the chord";
}

TEST(ShortcutsWindow, EscapeKeepsTheCodesAndBackspaceUnbinds) {
    ShortcutsRun r;
    const std::string out = r.finish(r.start(kOpenPage + "click:" + at(kStylusKey) +
                                             ";wait:3;key:escape;wait:3;click:" + at(kStylusKey) +
                                             ";wait:3;key:backspace;wait:3;quit"));
    EXPECT_NE(out.find("shortcuts: key0=0 pad0=109 key1=0 pad1=1\n"), std::string::npos) << out;
}

#ifndef _WIN32
TEST(ShortcutsWindow, RealKeyAndClicksBindTheShortcut) {
    VTR_NEEDS_REAL_INPUT();
    ShortcutsRun r;
    const uint32_t pid = r.start(kOpenPage + "wait:600");
    ASSERT_NE(pid, 0u);
    auto click = [](Point p) { return window_test::x_click(p.x, p.y, "0.3", "0.5"); };
    // The page opens first.
    ASSERT_TRUE(window_test::real_input_drive(
        pid, "Launcher", click(kStylusKey) + "key k sleep 0.5 " + click(kStylusPad) + "sleep 1",
        r.dir.path() / "out.txt", 2000));
    const std::string out = r.finish(pid);
    EXPECT_NE(out.find("shortcuts: key0=14 " + kChord), std::string::npos) << out;
}
#endif

} // namespace
