// The Mods view of the real launcher program with a package in its mods folder, driven by the
// automation script and checked by the script's lines, the files written, the started game
// runtime's log and pixel probes of the screenshots: the feature list with the package's
// features, the detail of a feature with its options, a broken requirement's validation
// finding, an install through the in-window browser, and Play with a feature switched on, by
// script and by real X input.
#include <algorithm>

#include "tests/modrt/archive_fixtures.h"
#include "tests/window/play_road_fixture.h"

using namespace play_road;

namespace {

// The fixture package's first lines: its id, version, name and the sample game as target.
std::string package_head() {
    return "format_version = 1\nid = \"fog\"\nversion = \"1.0.0\"\nname = \"Fog of Vantaris\"\n"
           "author = \"Someone\"\n\n[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" +
           std::string(VTR_SAMPLE_ROM_SHA256) + "\"\n\n";
}

// A feature with an integer and a choice option, switched on or off from the start.
std::string fog_feature(bool enabled) {
    return std::string(
               "[[feature]]\nid = \"main\"\nname = \"Thick fog\"\ndescription = \"Adds "
               "fog to the far field.\"\ngroup = \"Display\"\ndefault_enabled = ") +
           (enabled ? "true" : "false") +
           "\n\n[[option]]\nfeature = \"main\"\nid = \"density\"\nlabel = \"Density\"\ntype = "
           "\"integer\"\nmin = 0\nmax = 100\nstep = 10\ndefault = 40\n\n"
           "[[option]]\nfeature = \"main\"\nid = \"tint\"\nlabel = \"Tint\"\ntype = \"choice\"\n"
           "default = \"grey\"\n[[option.choice]]\nvalue = \"grey\"\nlabel = \"Grey\"\n"
           "[[option.choice]]\nvalue = \"blue\"\nlabel = \"Blue\"\n\n";
}

// The package with the fog feature on and a feature whose requirement nothing meets.
std::string broken_manifest() {
    return package_head() + fog_feature(true) +
           "[[feature]]\nid = \"broken\"\nname = \"Broken feature\"\nrequires = \"nobody/none\"\n"
           "default_enabled = true\n";
}

class ModsWindow : public PlayRoad {
public:
    fs::path installed() const { return mods / "packages" / "fog" / "1.0.0" / "manifest.toml"; }
    // The package as a .vmod archive in the game's folder, where the browser opens.
    void write_archive(const std::string& manifest) {
        archive_fixtures::ZipMember m;
        m.name = "manifest.toml";
        m.data = manifest;
        write_text(app / "fog.vmod", archive_fixtures::make_zip({m}).bytes);
    }
};

// The Mods view's install button, and the browser's Open button once the name is typed.
const char* const kInstall = "click:81,139;wait:4;text:fog.vmod;wait:2;click:265,618;wait:5;";

TEST_F(ModsWindow, InstalledPackageListsItsFeaturesWithOptionsAndValidation) {
    write_text(installed(), broken_manifest());
    // Catalog order: the host's four built-in features, then the package's two.
    const std::string list = shot("mods_features.png"), broken = shot("mods_validation.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:2;view:mods;mod-select:4;wait:3;shot:" + list +
                  ";mod-select:5;wait:3;shot:" + broken + ";wait:1"),
              0)
        << out;
    EXPECT_TRUE(said("[dbg] shot -> " + list)) << out;
    Picture a, b;
    ASSERT_TRUE(a.load(list)) << out;
    ASSERT_TRUE(b.load(broken)) << out;
    ASSERT_EQ(a.w, kW);
    ASSERT_EQ(a.h, kH);
    const LauncherTheme& th = ds();
    // The detail pane's title in accent2 right of the 330-wide list.
    EXPECT_GT(a.count(380, 180, kW, 220, rgb(th.accent2), 40), 60) << "no selected feature";
    // The list's checked boxes in the accent colour down its left edge.
    EXPECT_GT(a.count(40, 130, 90, kH, rgb(th.accent), 40), 300) << "no feature list";
    // The broken feature: its "!" in the list and its finding in the detail, both warn.
    EXPECT_LT(a.count(380, 190, kW, 350, rgb(th.warn), 40), 20) << "warn text on a sound feature";
    EXPECT_GT(b.count(380, 190, kW, 350, rgb(th.warn), 40), 100) << "no validation finding";
}

// Install: the button opens the in-window browser in the game's folder, the typed name is
// taken, the package lands in the mods folder and its feature joins the list.
TEST_F(ModsWindow, InstallsAPackageThroughTheInWindowBrowser) {
    write_archive(broken_manifest());
    in_window_browser = true;
    const std::string browser = shot("mods_install_browser.png"),
                      after = shot("mods_installed.png");
    ASSERT_EQ(run(std::string(kSize) +
                  "wait:3;view:mods;wait:3;click:81,139;wait:4;text:fog.vmod;"
                  "wait:2;shot:" +
                  browser + ";click:265,618;wait:5;mod-select:4;wait:3;shot:" + after + ";wait:1"),
              0)
        << out;
    EXPECT_TRUE(fs::exists(installed())) << out;
    Picture b, a;
    ASSERT_TRUE(b.load(browser)) << out;
    ASSERT_TRUE(a.load(after)) << out;
    const LauncherTheme& th = ds();
    // The browser's title, "Install Mod Package", in the accent colour at the modal's top.
    EXPECT_GT(b.count(170, 60, 400, 90, rgb(th.accent), 40), 40) << "no browser";
    // "Package installed. ..." in the warn colour over the panes, and the new feature selected.
    EXPECT_GT(a.count(20, 163, 420, 186, rgb(th.warn), 40), 100) << "no install message";
    EXPECT_GT(a.count(380, 198, kW, 248, rgb(th.accent2), 40), 60) << "no installed feature";
}

// The road of Play with a mod: the package installed through the in-window browser, its
// feature (off by default) switched on in the list, an option stepped in the detail, then
// Play. The commit publishes the selection in state.toml beside the settings file that the
// started runtime is given.
TEST_F(ModsWindow, PlayWithAFeatureSwitchedOnCommitsItForTheStartedGame) {
    write_archive(package_head() + fog_feature(false));
    in_window_browser = true;
    const std::string before = shot("mods_play_before.png"), after = shot("mods_play_after.png");
    // Under the install message: the feature's box in the list and the Density "+" button.
    ASSERT_EQ(run(std::string(kSize) + "wait:3;view:mods;wait:3;" + kInstall +
                  "mod-select:4;wait:3;shot:" + before +
                  ";click:65,375;wait:3;click:893,343;"
                  "wait:3;shot:" +
                  after + ";wait:1;" + play_click() + ";wait:20"),
              0)
        << out;
    EXPECT_TRUE(fs::exists(installed())) << out;
    Picture b, a;
    ASSERT_TRUE(b.load(before) && a.load(after)) << out;
    const LauncherTheme& th = ds();
    // The feature's box: empty before, the accent tick after.
    EXPECT_LT(b.count(50, 360, 80, 390, rgb(th.accent), 40), 10) << "the feature starts on";
    EXPECT_GT(a.count(50, 360, 80, 390, rgb(th.accent), 40), 40) << "the box was not ticked";

    const std::string state = read_text_lf(mods / "state.toml");
    EXPECT_NE(state.find("[[package]]\nid = \"fog\"\nversion = \"1.0.0\"\n"), std::string::npos)
        << state;
    EXPECT_NE(state.find("package_id = \"fog\"\nid = \"main\"\nenabled = true\n"),
              std::string::npos)
        << state;
    EXPECT_NE(state.find("density = \"50\""), std::string::npos) << state;
    expect_started_game();
    // The runtime is handed the settings file whose mods folder holds that state.
    std::string log;
    ASSERT_TRUE(game_log(&log, 1)) << out;
    const std::vector<std::string> args = lines_with(log, "arg=");
    const auto at = std::find(args.begin(), args.end(), "--runtime-settings-path");
    ASSERT_NE(at, args.end()) << log;
    ASSERT_NE(at + 1, args.end()) << log;
    EXPECT_TRUE(fs::equivalent(fs::path(*(at + 1)).parent_path() / "mods" / "state.toml",
                               mods / "state.toml"))
        << *(at + 1);
}

// A broken requirement refuses Play on the Mods view with its reason and starts nothing, for
// the footer's button and again for the script's Play.
TEST_F(ModsWindow, PlayWithABrokenRequirementShowsWhyAndStartsNothing) {
    write_text(installed(), broken_manifest());
    const std::string shot_path = shot("mods_play_refused.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:2;view:mods;mod-select:5;wait:3;" + play_click() +
                  ";wait:8;shot:" + shot_path + ";play;wait:8"),
              0)
        << out;
    EXPECT_TRUE(
        said("[dbg] Play preparation refused: Resolve the highlighted mod conflicts "
             "before Play.\n"))
        << out;
    expect_nothing_started();
    Picture p;
    ASSERT_TRUE(p.load(shot_path)) << out;
    // The reason in the warn colour over the panes.
    EXPECT_GT(p.count(20, 150, kW, 190, rgb(ds().warn), 40), 100) << "no reason on the Mods view";
}

// Real X input: xdotool ticks the feature in the list and types a Density that is off the step
// grid; leaving the field snaps it down, and Play commits both.
TEST_F(ModsWindow, RealInputSwitchesTheFeatureAndTypesAnOption) {
    VTR_NEEDS_REAL_INPUT();
    write_text(installed(), package_head() + fog_feature(false));
    const std::string typed = shot("mods_real_input.png");
    const uint32_t pid =
        start(std::string(kSize) + "wait:2;view:mods;mod-select:4;wait:300;shot:" + typed + ";" +
              play_click() + ";wait:20");
    // The feature's box in the list, then the Density field, typed over and left by Tab.
    ASSERT_TRUE(drive(pid, window_test::x_click(65, 349, "0.3", "0.5") +
                               window_test::x_click(754, 317) + "key --delay 150 ctrl+a 7 5 Tab"));
    ASSERT_EQ(finish(pid), 0) << out;
    Picture p;
    ASSERT_TRUE(p.load(typed)) << out;
    EXPECT_GT(p.count(50, 334, 80, 364, rgb(ds().accent), 40), 40) << "the box was not ticked";
    const std::string state = read_text_lf(mods / "state.toml");
    EXPECT_NE(state.find("package_id = \"fog\"\nid = \"main\"\nenabled = true\n"),
              std::string::npos)
        << state;
    EXPECT_NE(state.find("density = \"70\""), std::string::npos) << state;
    expect_started_game();
}

} // namespace
