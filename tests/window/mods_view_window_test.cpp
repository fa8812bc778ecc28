// The Mods view of the real launcher program with a package installed in its mods folder,
// driven by the automation script and checked by the script's lines and pixel probes of the
// screenshots: the feature list with the package's features, the detail of a feature with its
// options, and a broken requirement's validation finding in the warn colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/process.h"
#include "tests/modrt/archive_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/window/pixel_probe.h"

namespace fs = std::filesystem;

namespace {

constexpr int kW = 1024, kH = 700;

void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A package for the sample game: a feature with an integer and a choice option, and one whose
// requirement no installed package meets.
std::string manifest() {
    return "format_version = 1\nid = \"fog\"\nversion = \"1.0.0\"\nname = \"Fog of Vantaris\"\n"
           "author = \"Someone\"\n\n[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" +
           std::string(VTR_SAMPLE_ROM_SHA256) +
           "\"\n\n[[feature]]\nid = \"main\"\nname = \"Thick fog\"\ndescription = \"Adds fog to "
           "the far field.\"\ngroup = \"Display\"\ndefault_enabled = true\n\n"
           "[[option]]\nfeature = \"main\"\nid = \"density\"\nlabel = \"Density\"\ntype = "
           "\"integer\"\nmin = 0\nmax = 100\nstep = 10\ndefault = 40\n\n"
           "[[option]]\nfeature = \"main\"\nid = \"tint\"\nlabel = \"Tint\"\ntype = \"choice\"\n"
           "default = \"grey\"\n[[option.choice]]\nvalue = \"grey\"\nlabel = \"Grey\"\n"
           "[[option.choice]]\nvalue = \"blue\"\nlabel = \"Blue\"\n\n"
           "[[feature]]\nid = \"broken\"\nname = \"Broken feature\"\nrequires = \"nobody/none\"\n"
           "default_enabled = true\n";
}

class ModsWindow : public ::testing::Test {
public:
    TempDir root{"mods_window"};
    fs::path app = root.path() / "Vantaris Launcher";
    fs::path appdata = root.path() / "appdata";
    fs::path program;
    std::string out;

    void SetUp() override {
        const fs::path built = VTR_LAUNCHER_PROGRAM;
        fs::create_directories(app);
        program = app / built.filename();
        fs::copy_file(built, program);
        for (const auto& e : fs::directory_iterator(built.parent_path()))
            if (e.path().extension() == ".dll") fs::copy_file(e.path(), app / e.path().filename());
        write_text(app / "game.toml", "[game]\n");
        fs::copy_file(VTR_SAMPLE_ROM, app / "Vantaris.nds");
        std::error_code ec;
        fs::create_directories(app / "assets");
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", app / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        // A missing APPDATA folder would send the launcher to the user's own settings.
        fs::create_directories(appdata);
    }

    fs::path installed() const {
        return appdata / "VantarisVortiq" / "mods" / "packages" / "fog" / "1.0.0" / "manifest.toml";
    }

    int run(const std::string& script, bool in_window_browser = false) {
        std::vector<PlatEnvSaved> saved;
        for (const char* v : {"APPDATA", "VEZ_SCRIPT", "VEZ_SMOKE_FRAMES", "VEZ_FORCE_SCALE",
                              "VEZ_TEST_HIDDEN", "VEZ_FORCE_USABLE_BOUNDS"})
            saved.push_back(plat_env_save(v));
        plat_env_set("APPDATA", appdata.string().c_str());
        plat_env_set("VEZ_SCRIPT", script.c_str());
        // Under wine a desktop dialog always runs: the switch sends the pick to the browser.
        saved.push_back(plat_env_save("VEZ_NO_DESKTOP_PICKER"));
        plat_env_set("VEZ_NO_DESKTOP_PICKER", in_window_browser ? "1" : nullptr);
        for (const char* v :
             {"VEZ_SMOKE_FRAMES", "VEZ_FORCE_SCALE", "VEZ_TEST_HIDDEN", "VEZ_FORCE_USABLE_BOUNDS"})
            plat_env_set(v, nullptr);
        PlatProcessStart s;
        s.program = program.string();
        s.args = {s.program};
        s.command_line = plat_cmdline_join(s.args);
        s.output_path = (root.path() / "out.txt").string();
        s.working_dir = root.path().string();
        uint32_t pid = 0;
        std::string why;
        const bool ok = plat_process_start(s, &pid, &why);
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) plat_env_restore(*it);
        EXPECT_TRUE(ok) << why;
        const int code = ok ? plat_process_wait(pid) : -1;
        out = read_text(root.path() / "out.txt");
        return code;
    }

    std::string shot(const char* name) const {
        const char* keep = std::getenv("VTR_SHOT_DIR");
        return (((keep && *keep) ? fs::path(keep) : root.path()) / name).string();
    }
};

// Pixels near a colour in a box of the picture.
int count(const Picture& p, int x0, int y0, int x1, int y1, Rgb c, int tol) {
    int n = 0;
    for (int y = y0; y < y1 && y < p.h; ++y)
        for (int x = x0; x < x1 && x < p.w; ++x) n += near(p.at(x, y), c, tol);
    return n;
}

TEST_F(ModsWindow, InstalledPackageListsItsFeaturesWithOptionsAndValidation) {
    write_text(installed(), manifest());
    // Catalog order: the host's four built-in features, then the package's two.
    const std::string list = shot("mods_features.png"), broken = shot("mods_validation.png");
    ASSERT_EQ(run("size:1024x700;wait:2;view:mods;mod-select:4;wait:3;shot:" + list +
                  ";mod-select:5;wait:3;shot:" + broken + ";wait:1"),
              0)
        << out;
    EXPECT_NE(out.find("[dbg] shot -> " + list), std::string::npos) << out;
    Picture a, b;
    ASSERT_TRUE(a.load(list)) << out;
    ASSERT_TRUE(b.load(broken)) << out;
    ASSERT_EQ(a.w, kW);
    ASSERT_EQ(a.h, kH);
    const LauncherTheme& th = ds_theme();
    // The detail pane's title in accent2 right of the 330-wide list.
    EXPECT_GT(count(a, 380, 230, kW, 270, rgb(th.accent2), 40), 60) << "no selected feature";
    // The list's checked boxes in the accent colour down its left edge.
    EXPECT_GT(count(a, 40, 180, 90, kH, rgb(th.accent), 40), 300) << "no feature list";
    // The broken feature: its "!" in the list and its finding in the detail, both warn.
    EXPECT_LT(count(a, 380, 240, kW, 400, rgb(th.warn), 40), 20) << "warn text on a sound feature";
    EXPECT_GT(count(b, 380, 240, kW, 400, rgb(th.warn), 40), 100) << "no validation finding";
}

archive_fixtures::ZipMember member() {
    archive_fixtures::ZipMember m;
    m.name = "manifest.toml";
    m.data = manifest();
    return m;
}

// Install: the button opens the in-window browser in the game's folder, the typed name is
// taken, the package lands in the mods folder and its feature joins the list.
TEST_F(ModsWindow, InstallsAPackageThroughTheInWindowBrowser) {
    write_text(app / "fog.vmod", archive_fixtures::make_zip({member()}).bytes);
    const std::string browser = shot("mods_install_browser.png"),
                      after = shot("mods_installed.png");
    ASSERT_EQ(
        run("size:1024x700;wait:3;view:mods;wait:3;click:81,189;wait:4;text:fog.vmod;"
            "wait:2;shot:" +
                browser + ";click:265,618;wait:5;mod-select:4;wait:3;shot:" + after + ";wait:1",
            true),
        0)
        << out;
    EXPECT_TRUE(fs::exists(installed())) << out;
    Picture b, a;
    ASSERT_TRUE(b.load(browser)) << out;
    ASSERT_TRUE(a.load(after)) << out;
    const LauncherTheme& th = ds_theme();
    // The browser's title, "Install Mod Package", in the accent colour at the modal's top.
    EXPECT_GT(count(b, 170, 60, 400, 90, rgb(th.accent), 40), 40) << "no browser";
    // "Package installed. ..." in the warn colour over the panes, and the new feature selected.
    EXPECT_GT(count(a, 20, 213, 420, 236, rgb(th.warn), 40), 100) << "no install message";
    EXPECT_GT(count(a, 380, 248, kW, 298, rgb(th.accent2), 40), 60) << "no installed feature";
}

} // namespace
