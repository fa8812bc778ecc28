// The PlayStation settings tabs of a real launcher window, built from the test host's mod
// catalog and driven by the automation script: the General page's cards and headed group,
// the Display page's cards, and "Best" storing its values in the catalog and the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"

#if !defined(VTR_PSX_HOST) || !defined(VTR_BUILD_DIR) || !defined(VTR_SAMPLE_ROM)
#error "the PlayStation test host, the build folder and a sample image are named by the build"
#endif

namespace fs = std::filesystem;

namespace {

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::erase(text, '\r');
    return text;
}

// The 1600 x 900 window: the tab row and the preset buttons of the Display page.
constexpr int kW = 1600, kH = 900;
const char* const kDisplayTab = "153,138";
const char* const kBest = "145,223";

TEST(PsxSettingsWindow, PagesComeFromTheCatalogAndBestStoresItsValues) {
    TempDir dir{"psx_settings"};
    fs::create_directories(dir.path() / "appdata");
    const fs::path game = dir.path() / "game.bin";
    fs::copy_file(VTR_SAMPLE_ROM, game);
    const char* keep = std::getenv("VTR_SHOT_DIR");
    const fs::path shots = (keep && *keep) ? fs::path(keep) : dir.path();
    const std::string general = (shots / "psx_general.png").string(),
                      display = (shots / "psx_display.png").string(),
                      best = (shots / "psx_best.png").string();
    // A tab or button takes a press only after a frame under the pointer, which a script's
    // click does not give it: the first click brings the pointer, the second presses.
    const std::string twice = std::string("click:") + kDisplayTab + ";wait:2;click:" + kDisplayTab;
    const std::string script = "size:1600x900;wait:3;view:settings;wait:4;shot:" + general + ";" +
                               twice + ";wait:4;shot:" + display + ";click:" + kBest +
                               ";wait:2;click:" + kBest + ";wait:4;shot:" + best + ";quit";
    const uint32_t pid = window_test::start_child(
        VTR_PSX_HOST, {VTR_BUILD_DIR, game.string()},
        {{"APPDATA", (dir.path() / "appdata").string().c_str()}, {"VEZ_SCRIPT", script.c_str()}},
        dir.path().string(), (dir.path() / "out.txt").string());
    ASSERT_NE(pid, 0u);
    plat_process_wait(pid);
    const std::string out = read_text(dir.path() / "out.txt");
    auto said = [&](const std::string& line) { return out.find(line + "\n") != std::string::npos; };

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

} // namespace
