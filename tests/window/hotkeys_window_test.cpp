// The hotkeys panel of a real launcher window, on the PlayStation test host's Hotkeys tab: a
// chord captured by script and by real X input reaches [KeyMap] of config.ini, the button waits
// in the accent colour meanwhile, and a chord two hotkeys share shows in warn on both.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/real_input.h"

#if !defined(VTR_PSX_HOST) || !defined(VTR_BUILD_DIR) || !defined(VTR_SAMPLE_ROM)
#error "the PlayStation test host, the build folder and a sample image are named by the build"
#endif

namespace fs = std::filesystem;

namespace {

// The 1600 x 900 window: the Hotkeys tab, and the chords of Fast-forward (hotkey 4) and Quick
// save (hotkey 18, F5 by default).
struct Point {
    int x, y;
};
constexpr Point kHotkeysTab{318, 139}, kFastForward{544, 241}, kQuickSave{829, 318};

std::string at(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// A tab takes a press only after a frame under the pointer: the first click brings it there.
const std::string kOpenHotkeys =
    "size:1600x900;wait:3;view:settings;wait:4;click:" + at(kHotkeysTab) +
    ";wait:2;click:" + at(kHotkeysTab) + ";wait:4;";

// Pixels near c in the button around p.
int in_button(const Picture& pic, Point p, Rgb c) {
    return pic.count(p.x - 60, p.y - 14, p.x + 60, p.y + 14, c, 40);
}

struct HotkeysRun {
    TempDir dir{"hotkeys"};
    fs::path shots;
    HotkeysRun() {
        fs::create_directories(dir.path() / "appdata");
        fs::copy_file(VTR_SAMPLE_ROM, dir.path() / "game.bin");
        shots = shot_folder(dir.path());
    }
    std::string shot(const char* name) const { return (shots / name).string(); }
    uint32_t start(const std::string& script) {
        return window_test::start_child(VTR_PSX_HOST,
                                        {VTR_BUILD_DIR, (dir.path() / "game.bin").string()},
                                        {{"APPDATA", (dir.path() / "appdata").string().c_str()},
                                         {"VEZ_SCRIPT", script.c_str()}},
                                        dir.path().string(), (dir.path() / "out.txt").string());
    }
    void run(const std::string& script) {
        const uint32_t pid = start(script);
        ASSERT_NE(pid, 0u);
        EXPECT_EQ(plat_process_wait(pid), 0);
    }
    // [KeyMap] of the settings file the launcher writes in its working folder.
    std::string key_map() const { return read_file(dir.path() / "config.ini"); }
};

TEST(HotkeysWindow, ScriptCapturesAChordAndSharedChordsShowInWarn) {
    HotkeysRun r;
    const std::string waiting = r.shot("hotkeys_waiting.png"),
                      shared = r.shot("hotkeys_shared.png");
    r.run(kOpenHotkeys + "caphk:4;wait:2;shot:" + waiting + ";key:f5;wait:3;shot:" + shared +
          ";quit");
    EXPECT_NE(r.key_map().find("Turbo = F5\n"), std::string::npos) << r.key_map();
    const LauncherTheme th = launcher_theme_for_game("psx");
    Picture p;
    ASSERT_TRUE(p.load(waiting));
    EXPECT_GT(in_button(p, kFastForward, rgb(th.accent)), 1000) << "no [ press... ] button";
    EXPECT_EQ(in_button(p, kQuickSave, rgb(th.warn)), 0);
    ASSERT_TRUE(p.load(shared));
    EXPECT_EQ(in_button(p, kFastForward, rgb(th.accent)), 0);
    EXPECT_GT(in_button(p, kFastForward, rgb(th.warn)), 10) << "F5 of Fast-forward not in warn";
    EXPECT_GT(in_button(p, kQuickSave, rgb(th.warn)), 10) << "F5 of Quick save not in warn";
}

#ifndef _WIN32
TEST(HotkeysWindow, RealClickAndChordReachKeyMap) {
    VTR_NEEDS_REAL_INPUT();
    HotkeysRun r;
    const uint32_t pid = r.start(kOpenHotkeys + "wait:600");
    ASSERT_NE(pid, 0u);
    // The tab opens first.
    ASSERT_TRUE(window_test::real_input_drive(
        pid, "Launcher",
        window_test::x_click(kFastForward.x, kFastForward.y, "0.3", "0.5") + "key ctrl+r sleep 0.5",
        r.dir.path() / "out.txt", 2500));
    EXPECT_EQ(plat_process_wait(pid), 0);
    EXPECT_NE(r.key_map().find("Turbo = Ctrl+R\n"), std::string::npos) << r.key_map();
}
#endif

} // namespace
