// The PlayStation settings tabs of a real launcher window, built from the test host's mod
// catalog and driven by the automation script: the General page's cards and headed group,
// the Display page's cards, "Best" storing its values in the catalog and the settings, and a
// mod option's binding row capturing a key, by script and (natively) by real X input; the
// controller page's keyboard table marks a key bound twice and (natively) clears one on a right
// click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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

// The 1600 x 900 window: the tab row and the preset buttons of the Display page.
constexpr int kW = 1600, kH = 900;
const char* const kDisplayTab = "153,138";
const char* const kBest = "145,223";

// One run of the PlayStation host in its own folder with the script; its output.
struct PsxRun {
    TempDir dir{"psx_settings"};
    fs::path shots;
    PsxRun() {
        fs::create_directories(dir.path() / "appdata");
        fs::copy_file(VTR_SAMPLE_ROM, dir.path() / "game.bin");
        shots = shot_folder(dir.path());
    }
    std::string shot(const char* name) const { return (shots / name).string(); }
    std::string run(const std::string& script) {
        const uint32_t pid = window_test::start_child(
            VTR_PSX_HOST, {VTR_BUILD_DIR, (dir.path() / "game.bin").string()},
            {{"APPDATA", (dir.path() / "appdata").string().c_str()},
             {"VEZ_SCRIPT", script.c_str()}},
            dir.path().string(), (dir.path() / "out.txt").string());
        EXPECT_NE(pid, 0u);
        if (pid) plat_process_wait(pid);
        return read_text_lf(dir.path() / "out.txt");
    }
};

bool has_line(const std::string& out, const std::string& line) {
    return out.find(line + "\n") != std::string::npos;
}

TEST(PsxSettingsWindow, PagesComeFromTheCatalogAndBestStoresItsValues) {
    PsxRun psx;
    const std::string general = psx.shot("psx_general.png"), display = psx.shot("psx_display.png"),
                      best = psx.shot("psx_best.png");
    // A tab or button takes a press only after a frame under the pointer, which a script's
    // click does not give it: the first click brings the pointer, the second presses.
    const std::string twice = std::string("click:") + kDisplayTab + ";wait:2;click:" + kDisplayTab;
    const std::string out = psx.run("size:1600x900;wait:3;view:settings;wait:4;shot:" + general +
                                    ";" + twice + ";wait:4;shot:" + display + ";click:" + kBest +
                                    ";wait:2;click:" + kBest + ";wait:4;shot:" + best + ";quit");
    auto said = [&](const std::string& line) { return has_line(out, line); };

    // "Best" through the page's button: the catalog's preset options and switches, the model's
    // renderer and 4:3.
    for (const char* line :
         {"option psx.enhancement.image-filtering/image-filtering/smoothing=smooth",
          "option psx.enhancement.image-filtering/image-filtering/fmv_filtering=bicubic",
          "option psx.runtime.settings/display/video.geometry_correction=true",
          "option psx.runtime.settings/display/video.dithering=fine",
          "option psx.runtime.settings/display/video.antialiasing_mode=fxaa_hq",
          "option psx.enhancement.internal-resolution/internal-resolution/resolution=4x",
          "feature psx.enhancement.crt-filter/crt-filter=0", "feature psx.enhancement.pgxp/pgxp=0",
          "feature psx.enhancement.internal-resolution/internal-resolution=1",
          "settings: renderer=1 widescreen=0"})
        EXPECT_TRUE(said(line)) << line << "\n" << out;

    Picture g, d, b;
    ASSERT_TRUE(g.load(general) && d.load(display) && b.load(best)) << out;
    ASSERT_EQ(g.w, kW);
    ASSERT_EQ(g.h, kH);
    const Rgb accent2 = rgb(launcher_theme_for_game("psx").accent2);
    // Eyebrow headings (accent2) in the three columns' first cards: System and Audio on the
    // General page; Display, Image quality and Effects on the Display page.
    auto headed = [&](const Picture& p, int column, int y0, int y1) {
        const int x0 = 30 + column * 520;
        return p.count(x0, y0, x0 + 300, y1, accent2, 40) > 40;
    };
    EXPECT_TRUE(headed(g, 0, 185, 215)) << "no SYSTEM card";
    EXPECT_TRUE(headed(g, 1, 185, 215)) << "no AUDIO card";
    EXPECT_TRUE(headed(g, 0, 510, 545)) << "no NETWORK heading in the next row";
    EXPECT_TRUE(headed(d, 1, 290, 320)) << "no IMAGE QUALITY card";
    EXPECT_TRUE(headed(d, 2, 290, 320)) << "no EFFECTS AND PRESENTATION card";
    // The Display page moved everything down under its preset row.
    EXPECT_FALSE(headed(d, 1, 185, 215)) << "the Display tab did not open";
}

// The Input card's binding row "Turbo" (key:4,none,mouse:1), under the card's heading and the
// launcher's own switches: its first entry's button.
const char* const kTurboFirst = "1406,283";

TEST(PsxSettingsWindow, BindingRowCapturesTheNextKeyAndEscapeCancels) {
    PsxRun psx;
    const std::string before = psx.shot("psx_binding.png"),
                      pressing = psx.shot("psx_binding_press.png");
    const std::string out =
        psx.run(std::string("size:1600x900;wait:3;view:settings;wait:4;shot:") + before +
                ";click:" + kTurboFirst + ";wait:3;shot:" + pressing +
                ";key:F;wait:3;click:" + kTurboFirst + ";wait:3;key:escape;wait:3;quit");
    // F is scancode 9; the Escape of the second capture left the entry as it was.
    EXPECT_TRUE(has_line(out,
                         "option psx.runtime.settings/general/controller.turbo=key:9,none,"
                         "mouse:1"))
        << out;
    Picture a, p;
    ASSERT_TRUE(a.load(before) && p.load(pressing)) << out;
    // The first entry's button: "A", then "Press..." while it captures.
    const Rgb text = rgb(launcher_theme_for_game("psx").text);
    EXPECT_GT(p.count(1350, 269, 1468, 297, text, 60), a.count(1350, 269, 1468, 297, text, 60) + 30)
        << "the button does not say it captures";
}

// The controller page's keyboard table in the 1100 x 720 window: the primary and alternate
// keys of Cross and the primary key of L1.
const char* const kCrossAlternate = "697,365";
constexpr int kL1X = 943, kL1Y = 365;

std::string keybinds_line(const PsxRun& psx, const char* input) {
    std::istringstream in(read_text_lf(psx.dir.path() / "keybinds.ini"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind(input, 0) == 0) return line; // player 1's section comes first
    return "";
}

TEST(PsxSettingsWindow, KeyboardTableMarksAKeyBoundTwice) {
    PsxRun psx;
    const std::string before = psx.shot("psx_keys.png"), after = psx.shot("psx_keys_twice.png");
    const std::string out =
        psx.run(std::string("size:1100x720;wait:3;view:controller;wait:4;") + "shot:" + before +
                ";click:" + kCrossAlternate + ";wait:3;key:Q;wait:4;shot:" + after + ";quit");
    // Cross keeps X and takes L1's Q as its alternate.
    EXPECT_EQ(keybinds_line(psx, "cross "), "cross     = X, Q") << out;
    Picture a, b;
    ASSERT_TRUE(a.load(before) && b.load(after)) << out;
    const Rgb warn = rgb(launcher_theme_for_game("psx").warn);
    auto l1 = [&](const Picture& p) {
        return p.count(kL1X - 40, kL1Y - 12, kL1X + 40, kL1Y + 12, warn, 40);
    };
    EXPECT_EQ(l1(a), 0);
    EXPECT_GT(l1(b), 15) << "L1's Q is not marked as bound twice";
}

#ifndef _WIN32
// Real X input: a right click on L1's key clears it.
TEST(PsxSettingsWindow, KeyboardTableRightClickClearsAKey) {
    VTR_NEEDS_REAL_INPUT();
    PsxRun psx;
    std::string out;
    std::thread host([&] { out = psx.run("size:1100x720;wait:3;view:controller;wait:250;quit"); });
    const bool driven = window_test::real_input_drive(
        0, "Vantaris PS - Launcher", window_test::x_click(kL1X, kL1Y, "0.3", "0.3", 3), {});
    host.join();
    ASSERT_TRUE(driven) << "no launcher window";
    EXPECT_EQ(keybinds_line(psx, "l1 "), "l1        = None") << out;
}

// Real X input: xdotool moves the pointer to the first entry, clicks and presses G.
TEST(PsxSettingsWindow, BindingRowTakesARealKeyPress) {
    VTR_NEEDS_REAL_INPUT();
    PsxRun psx;
    std::string out;
    std::thread host([&] { out = psx.run("size:1600x900;wait:3;view:settings;wait:250;quit"); });
    // The script's size and view come after the window shows.
    const bool driven = window_test::real_input_drive(
        0, "Vantaris PS - Launcher", window_test::x_click(1406, 283) + "key g", {});
    host.join();
    ASSERT_TRUE(driven) << "no launcher window";
    // G is scancode 10.
    EXPECT_TRUE(has_line(out,
                         "option psx.runtime.settings/general/controller.turbo=key:10,none,"
                         "mouse:1"))
        << out;
}
#endif

} // namespace
