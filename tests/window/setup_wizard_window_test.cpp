// The first-run setup wizard in a real window: the test host offers setup (build tools not
// installed, a BIOS file to choose, a preparation the wizard requires), and a first run goes
// from the build-tools page through the in-window browser, the fake jobs' progress modal and
// the main page to a launch. Driven by the automation script and, natively, by real X input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/env.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/real_input.h"

#ifndef VTR_TEST_HOST
#error "VTR_TEST_HOST names the launcher test host"
#endif

namespace fs = std::filesystem;

namespace {

// Where the wizard's controls are, measured in a window 868 high: the pages are centred, so a
// window of another height moves them by half the difference (the width is always 1100).
struct Spot {
    int x, y;
};
constexpr int kMeasuredMiddle = 434;
constexpr Spot kAutoDownload{270, 534};  // the tools page's check box
constexpr Spot kBrowseZip{502, 607};     // shown once the box is off
constexpr Spot kBrowserAccept{303, 719}; // "Use selected file" of the in-wizard browser
constexpr Spot kNextWithZip{323, 672};
constexpr Spot kBrowseBios{498, 341};
constexpr Spot kBrowseRom{502, 481};
constexpr Spot kPrepare{373, 596};
constexpr Spot kTitleBar{550, 144}; // the main page's title bar

class SetupWizardWindow : public ::testing::Test {
public:
    TempDir dir{"wizard"};
    fs::path fix = dir.path() / "fix";
    int height = 0;

    void SetUp() override {
        fs::create_directories(dir.path() / "launcher" / "assets");
        std::error_code ec;
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", dir.path() / "launcher" / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        write_file(fix / "good_bios.bin", "VTRBIOS1 and the rest of the dump");
        write_file(fix / "bad_bios.bin", "NOTABIOS");
        write_file(fix / "cmake-clang-v1-test.zip", "PK");
        fs::copy_file(VTR_SAMPLE_ROM, fix / "game.nds", ec);
        ASSERT_FALSE(ec) << ec.message();
        // The page positions follow the window's height, which the display decides.
        const std::string out = run("wait:20;shot:" + path("probe.png") + ";quit");
        int w = 0;
        const size_t at = out.find("probe.png (");
        ASSERT_NE(at, std::string::npos) << out;
        ASSERT_EQ(std::sscanf(out.c_str() + at + 11, "%dx%d", &w, &height), 2);
        ASSERT_EQ(w, 1100);
        ASSERT_GE(height, 700) << "the main page needs a window at least this high";
    }

    std::string path(const char* name) const { return (shot_folder(dir.path()) / name).string(); }
    int y(Spot s) const { return s.y - kMeasuredMiddle + height / 2; }
    std::string click(Spot s) const {
        return "click:" + std::to_string(s.x) + "," + std::to_string(y(s)) + ";wait:5;";
    }

    // Starts the host with the script and the variables every run needs, and `more`.
    uint32_t start(const std::string& script, const std::string& title,
                   std::vector<window_test::EnvVar> more = {}) const {
        const std::string appdata = dir.path().string();
        more.insert(more.begin(), {{"VEZ_SCRIPT", script.c_str()},
                                   {"VEZ_NO_DESKTOP_PICKER", "1"},
                                   {"APPDATA", appdata.c_str()}});
        return window_test::start_child(
            VTR_TEST_HOST,
            {"--setup", (dir.path() / "launcher").string(),
             (dir.path() / "config" / "config.ini").string(), "", title},
            more, dir.path().string(), // keybinds.ini lands here
            (dir.path() / "out.txt").string());
    }

    // Runs the host to its end with the script; its output.
    std::string run(const std::string& script, const std::string& title = "Vantaris - Launcher") {
        const uint32_t pid = start(script, title);
        if (!pid) return "";
        EXPECT_EQ(plat_process_wait(pid), 0);
        return output();
    }
    // The host's output, its line ends as they are on every system.
    std::string output() const {
        std::string out = read_file(dir.path() / "out.txt");
        std::erase(out, '\r');
        return out;
    }

    // Pixels of a popup's title bar colour: a page's bar is wider than the progress modal's.
    static int title_pixels(const Picture& p, Rgb bar) {
        int n = 0;
        for (int yy = 0; yy < p.h; ++yy)
            for (int x = 0; x < p.w; ++x) n += near(p.at(x, yy), bar, 2);
        return n;
    }
};

TEST_F(SetupWizardWindow, ScriptedFirstRunEndsInALaunch) {
    const std::string text_zip = "text:" + (fix / "cmake-clang-v1-test.zip").string() + ";wait:2;";
    const std::string text_bad = "text:" + (fix / "bad_bios.bin").string() + ";wait:2;";
    const std::string text_good = "text:" + (fix / "good_bios.bin").string() + ";wait:2;";
    const std::string text_game = "text:" + (fix / "game.nds").string() + ";wait:2;";
    const std::string script =
        "wait:20;shot:" + path("tools.png") + ";" + click(kAutoDownload) + click(kBrowseZip) +
        "shot:" + path("browser.png") + ";" + text_zip + click(kBrowserAccept) +
        click(kNextWithZip) + "wait:3;shot:" + path("tools_job.png") +
        ";wait:200;shot:" + path("main.png") + ";" + click(kBrowseBios) + text_bad +
        click(kBrowserAccept) + click(kBrowseBios) + text_good + click(kBrowserAccept) +
        click(kBrowseRom) + text_game + click(kBrowserAccept) + "shot:" + path("chosen.png") + ";" +
        click(kPrepare) + "wait:3;shot:" + path("prepare_job.png") +
        ";wait:200;shot:" + path("done.png") + ";play;wait:30";
    ASSERT_LT(script.size(), 2047u);
    const std::string out = run(script);

    EXPECT_NE(out.find("result=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("chosen=" + (fix / "game.nds").string() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bios=" + (fix / "good_bios.bin").string() + "\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Play requested"), std::string::npos) << out;
    // The font builder names the colour emoji back end once: none on Linux, and under wine
    // whichever the system's emoji font allows.
    const bool named =
        out.find("[vui] color emoji backend: none; flags: ") != std::string::npos ||
        out.find("[vui] color emoji backend: directwrite; flags: ") != std::string::npos;
    EXPECT_TRUE(named) << out;

    Picture main_page, chosen, done, tools, job;
    ASSERT_TRUE(main_page.load(path("main.png")));
    ASSERT_TRUE(chosen.load(path("chosen.png")));
    ASSERT_TRUE(done.load(path("done.png")));
    ASSERT_TRUE(tools.load(path("tools.png")));
    ASSERT_TRUE(job.load(path("prepare_job.png")));
    const Rgb bar = main_page.at(kTitleBar.x, y(kTitleBar));
    EXPECT_GT(title_pixels(tools, bar), 600 * 25);
    EXPECT_GT(title_pixels(chosen, bar), 600 * 25);
    // The progress modal is narrower than a page; once setup is over no popup is left.
    EXPECT_GT(title_pixels(job, bar), 400 * 25);
    EXPECT_LT(title_pixels(job, bar), title_pixels(chosen, bar));
    EXPECT_LT(title_pixels(done, bar), 200);
    // The media row turned "OK": good-coloured pixels where "Needed" was drawn in warn.
    const Rgb good = rgb(ds_theme().good), warn = rgb(ds_theme().warn);
    int good_px = 0, warn_px = 0;
    for (int yy = y(kBrowseRom) - 10; yy < y(kBrowseRom) + 10; ++yy)
        for (int x = 250; x < 310; ++x) {
            good_px += near(chosen.at(x, yy), good, 40);
            warn_px += near(main_page.at(x, yy), warn, 40);
        }
    EXPECT_GT(good_px, 20);
    EXPECT_GT(warn_px, 20);
}

// The same first run by real X input: xdotool clicks and types; the script awaits each item
// before it is clicked, so every click lands once the window is ready for it, however fast the
// machine draws.
TEST_F(SetupWizardWindow, RealInputFirstRunEndsInALaunch) {
    VTR_NEEDS_REAL_INPUT();
    const std::string title = "Setup input test " + std::to_string(plat_process_id());
    // As in the other real-input tests: system libraries leak below the launcher's own code.
    std::string lsan;
    std::vector<window_test::EnvVar> more;
    if (plat_env_get("LSAN_OPTIONS", &lsan)) {
        lsan += ":detect_leaks=0";
        more.push_back({"LSAN_OPTIONS", lsan.c_str()});
    }
    const std::string accept = "First-run setup/builtin_picker/Use selected file";
    const struct {
        std::string ref;
        fs::path typed; // into the browser's file field before the click
    } steps[] = {
        {"First-run setup/Next##tc_next", {}}, // automatic download is on: the job starts at once
        {"First-run setup/Browse BIOS##setup", {}},
        {accept, fix / "good_bios.bin"},
        {"First-run setup/Browse ROM##setup", {}},
        {accept, fix / "game.nds"},
        {"First-run setup/Prepare game\xE2\x80\xA6", {}},
        {"##launcher/##play", {}}, // once the wizard has closed by itself
    };
    // A shot as each item becomes ready, for a person to follow the run; the launch ends it.
    std::string script = "wait:20;shot:" + path("x_before.png");
    for (size_t i = 0; i < std::size(steps); ++i)
        script += ";await:" + steps[i].ref +
                  ";shot:" + path(("x_" + std::to_string(i + 1) + ".png").c_str());
    const uint32_t pid = start(script + ";wait:600;quit", title, more);
    ASSERT_NE(pid, 0u);
    size_t from = 0;
    for (const auto& step : steps) {
        int x = 0, y = 0;
        if (!window_test::await_item(dir.path() / "out.txt", step.ref, &from, &x, &y)) {
            ADD_FAILURE() << "never ready: " << step.ref;
            break;
        }
        // The pointer rests on the button for a few frames before the press, as a hand's would.
        std::string commands = step.typed.empty() ? "" : window_test::x_type(step.typed.string());
        commands += window_test::x_click(x, y, "0.25", "0.25");
        EXPECT_TRUE(window_test::real_input_drive(pid, title, commands, dir.path() / "out.txt", 0));
    }
    EXPECT_EQ(plat_process_wait(pid), 0);
    const std::string out = output();
    EXPECT_NE(out.find("result=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("chosen=" + (fix / "game.nds").string() + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("bios=" + (fix / "good_bios.bin").string() + "\n"), std::string::npos)
        << out;
}

} // namespace
