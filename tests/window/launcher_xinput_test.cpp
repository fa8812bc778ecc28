// The launcher window driven by real X input: xdotool moves the pointer, clicks and types on
// the display the tests run on, while the automation script only takes the screenshots.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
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

// The leak check's switches for a child of a real-input test: under it the window's child
// leaks a few small blocks inside system libraries that are unloaded before exit, so no
// suppression can name them; the script-driven window tests check the launcher's own leaks.
std::string leaks_unchecked() {
    std::string now;
    return plat_env_get("LSAN_OPTIONS", &now) ? now + ":detect_leaks=0" : std::string();
}

class LauncherXInput : public ::testing::Test {
public:
    TempDir dir{"xinput"};
    uint32_t host = 0;
    std::string title;
    std::vector<std::pair<std::string, std::string>> env; // further variables for the host
    std::string script_start;                             // commands before the first shot
    int input_frames = 120;                               // frames between the two shots
    bool netplay = false; // the host offers the tests' fake netplay table

    void SetUp() override { VTR_NEEDS_REAL_INPUT(); }

    // Starts the host with a script that shoots before.png, waits long enough for the input,
    // shoots after.png and quits; returns once the first shot exists.
    void start(const char* force_scale = nullptr) {
        const std::string script = script_start +
                                   "wait:20;shot:" + (dir.path() / "before.png").string() +
                                   ";wait:" + std::to_string(input_frames) +
                                   ";shot:" + (dir.path() / "after.png").string() + ";quit";
        const std::string lsan = leaks_unchecked();
        std::vector<window_test::EnvVar> vars = {{"VEZ_SCRIPT", script.c_str()},
                                                 {"VEZ_FORCE_SCALE", force_scale}};
        if (!lsan.empty()) vars.push_back({"LSAN_OPTIONS", lsan.c_str()});
        for (const auto& [k, v] : env) vars.push_back({k.c_str(), v.c_str()});
        // A title of its own, so other window tests on the display are never the target.
        title = "Launcher input test " + std::to_string(plat_process_id());
        std::vector<std::string> args = {dir.path().string(), "-", "", title};
        if (netplay) args.insert(args.begin(), "--netplay");
        // Its own working folder: no game file remembered from another test.
        host = window_test::start_child(VTR_TEST_HOST, args, vars, dir.path().string(),
                                        (dir.path() / "host.txt").string());
        ASSERT_NE(host, 0u);
        for (int i = 0; i < 500 && read_file(dir.path() / "host.txt").find("before.png (") ==
                                       std::string::npos;
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    // xdotool's commands on the window, which has been drawing since its first shot.
    void drive(const std::string& commands) {
        EXPECT_TRUE(
            window_test::real_input_drive(host, title, commands, dir.path() / "host.txt", 0));
    }

    // A real click at (x, y) of the window, then time for the launcher to answer it.
    static std::string click(int x, int y, int pause_ms = 500) {
        return window_test::x_click(x, y, "0", std::to_string(pause_ms / 1000.0).c_str());
    }

    std::string finish() {
        EXPECT_EQ(plat_process_wait(host), 0) << read_file(dir.path() / "host.txt");
        return read_file(dir.path() / "host.txt");
    }
};

// Control-coloured pixels where the settings page's footer puts "Restore Defaults" (150 x 34
// at the footer row's left); the dashboard has only its small skip toggle there.
int restore_button_pixels(const Picture& p, float scale) {
    const float pad = ds_theme().spacing_lg, h = p.h / scale;
    const float row_y = h - pad - 92 + ds_theme().spacing_sm + 1.5f + 22.25f;
    int n = 0;
    for (int y = int((row_y + 8) * scale); y < int((row_y + 38) * scale); ++y)
        for (int x = int((pad + 40) * scale); x < int((pad + 148) * scale); ++x)
            n += near(p.at(x, y), rgb(ds_theme().control), 6);
    return n;
}

// Clicks the dashboard's Settings header button where the script said it is and checks that
// the settings page came; scale is pixels per logical unit.
void click_settings(LauncherXInput& t, float scale) {
    Picture before;
    ASSERT_TRUE(before.load(t.dir.path() / "before.png"));
    EXPECT_LT(restore_button_pixels(before, scale), 200 * scale * scale);
    int x = 0, y = 0;
    ASSERT_TRUE(window_test::item_middle(read_file(t.dir.path() / "host.txt"),
                                         "##launcher/Settings", &x, &y));
    t.drive(window_test::x_click(x, y, "0", "0"));
    std::string out = t.finish();
    EXPECT_NE(out.find("result=1\n"), std::string::npos) << out;
    Picture after;
    ASSERT_TRUE(after.load(t.dir.path() / "after.png"));
    EXPECT_GT(restore_button_pixels(after, scale), 2000 * scale * scale)
        << "the clicked button opened the settings page";
}

TEST_F(LauncherXInput, AClickOnAHeaderButtonChangesTheView) {
    script_start = "wait:2;item:##launcher/Settings;";
    start();
    click_settings(*this, 1);
}

// The sound switch of a host table that offers it, clicked by the pointer on the settings page
// the script opened: the settings the host gets back have the sound off.
TEST_F(LauncherXInput, AClickOnTheHostsSoundSwitchTurnsTheSoundOff) {
    env = {{"VTR_TEST_HOST_SOUND", "1"}};
    script_start = "wait:10;press:##launcher/Settings;wait:5;"; // then the box at 1035,197
    start();
    drive(click(1035, 197, 0));
    const std::string out = finish();
    EXPECT_NE(out.find(" sound=0\n"), std::string::npos) << out;
    Picture before, after;
    ASSERT_TRUE(before.load(dir.path() / "before.png") && after.load(dir.path() / "after.png"));
    const auto ticked = [](const Picture& p) {
        return p.count(1021, 183, 1049, 211, rgb(ds_theme().accent), 40);
    };
    EXPECT_GT(ticked(before), 50);
    EXPECT_LT(ticked(after), 10);
}

// Window coordinates are pixels here, so the pointer's position is halved on its way in.
TEST_F(LauncherXInput, AClickAtDoubleDensityReachesTheButtonUnderThePointer) {
    script_start = "wait:2;item:##launcher/Settings;";
    start("2");
    click_settings(*this, 2);
}

// Without a game Play cannot take the focus, so the first Tab goes to the first item,
// Settings, which Space presses.
TEST_F(LauncherXInput, TabMovesKeyboardFocusAndSpacePressesTheFocusedButton) {
    start();
    drive("key --delay 150 Tab space");
    finish();
    Picture before, after;
    ASSERT_TRUE(before.load(dir.path() / "before.png"));
    ASSERT_TRUE(after.load(dir.path() / "after.png"));
    EXPECT_LT(restore_button_pixels(before, 1), 200);
    EXPECT_GT(restore_button_pixels(after, 1), 2000) << "Space chose the focused Settings";
}

// Real X input on a host whose profile lists the system panel: the pointer opens Settings and
// the BIOS row's in-window browser, the keyboard types the file's name, the pointer takes it,
// and the chosen BIOS comes back in the settings record.
TEST_F(LauncherXInput, TheSystemPanelTakesABiosChosenByPointerAndKeyboard) {
    const fs::path fixtures = dir.path() / "fixtures";
    fs::create_directories(fixtures);
    std::ofstream(fixtures / "good.bin", std::ios::binary) << "VTRBIOS1 fixture";
    env = {{"VTR_TEST_HOST_PROFILE", "gamecube"},
           {"VEZ_NO_DESKTOP_PICKER", "1"},
           {"VORTIQ_APPIMAGE_PATH", (fixtures / "launcher.AppImage").string()}};
    script_start = "size:1100x720;";
    input_frames = 300;
    script_start += "wait:2;item:##launcher/Settings;";
    start();
    int settings_x = 0, settings_y = 0;
    ASSERT_TRUE(window_test::item_middle(read_file(dir.path() / "host.txt"), "##launcher/Settings",
                                         &settings_x, &settings_y));
    drive(click(settings_x, settings_y) + click(991, 197) + // the system panel's "Select BIOS..."
          window_test::x_type("good.bin", "0.3", 40) +
          click(303, 628)); // the browser's "Use selected file"
    const std::string out = finish();
    EXPECT_NE(out.find("bios=" + (fixtures / "good.bin").string() + "\n"), std::string::npos)
        << out;
}

// Real X input on the DS host without a desktop dialog: the pointer opens the game panel's
// browser in the launcher's folder, walks into the games folder, takes the dump by its row and
// presses Play, which starts the game with that dump.
TEST_F(LauncherXInput, TheGamePanelTakesADumpChosenInTheBrowserAndPlays) {
    const fs::path library = dir.path() / "library", games = library / "games";
    fs::create_directories(games);
    fs::copy_file(VTR_SAMPLE_ROM, games / "Vantaris.nds");
    env = {{"VEZ_NO_DESKTOP_PICKER", "1"},
           {"VORTIQ_APPIMAGE_PATH", (library / "launcher.AppImage").string()}};
    script_start = "size:1100x720;";
    input_frames = 600;
    start();
    drive(click(223, 457) + // the game panel's Browse
          click(300, 281) + // "[Folder] games", the launcher folder's one row
          click(300, 281) + // Vantaris.nds, the games folder's first row
          click(303, 628) + // "Use selected file"
          click(970, 658)); // PLAY
    const std::string out = finish();
    EXPECT_NE(out.find("result=0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("chosen=" + (games / "Vantaris.nds").string() + "\n"), std::string::npos)
        << out;
}

TEST_F(LauncherXInput, JoinDirectTakesAnAddressTypedOnTheKeyboard) {
    netplay = true;
    // From the mode page's LAN card to the browser's Join Direct modal.
    script_start =
        "size:1100x868;wait:20;view:netplay_mode;wait:5;click:200,280;wait:10;"
        "press:##launcher/Join Direct;wait:2;item:Join Direct/Join Direct;";
    input_frames = 300;
    start();
    // The fixture has no fonts folder, so Dear ImGui's own font sets the modal's layout.
    int join_x = 0, join_y = 0;
    ASSERT_TRUE(window_test::item_middle(read_file(dir.path() / "host.txt"),
                                         "Join Direct/Join Direct", &join_x, &join_y));
    drive(click(437, 464, 400) + // the Host IP field, "127.0.0.1"
          "key End key --repeat 12 --delay 30 BackSpace " +
          window_test::x_type("10.1.2.3", "0.3", 40) + click(join_x, join_y, 400)); // "Join Direct"
    const std::string out = finish();
    EXPECT_NE(out.find("netplay joined=lan:10.1.2.3:7777 with_password=0"), std::string::npos)
        << out;
    Picture after;
    ASSERT_TRUE(after.load(dir.path() / "after.png"));
    // The room's lobby view: the red "Leave Lobby" (0.72, 0.20, 0.24) of its footer, under the
    // dimming of the "Game ROM needed" modal (this host has no game chosen).
    EXPECT_GT(after.count(26, 786, 172, 827, {191, 105, 111}, 30), 3000);
}

// The desktop's own dialog where one can run (zenity): the picker self-test and the game
// panel's Browse open it, and Escape in it is a cancel. Without one the self-test reports the
// in-window browser.
class DesktopDialog : public ::testing::Test {
public:
    TempDir dir{"dialog"};
    uint32_t host = 0;

    void SetUp() override { VTR_NEEDS_REAL_INPUT(); }
    void start(const std::vector<std::pair<const char*, std::string>>& env) {
        std::vector<window_test::EnvVar> vars = {{"VORTIQ_UI_PICKER_SELFTEST", nullptr}};
        for (const auto& [k, v] : env) vars.push_back({k, v.c_str()});
        host = window_test::start_child(
            VTR_TEST_HOST, {dir.path().string(), "-", "", "Vantaris - dialog test"}, vars,
            dir.path().string(), (dir.path() / "host.txt").string());
        ASSERT_NE(host, 0u);
    }
    // SDL's zenity dialog starts a thread it never joins, and what that thread holds reads as
    // leaked at exit; SDL has no frame pointers to name it by, so the leak check is off for
    // the children that open the dialog, and only for them.
    static std::pair<const char*, std::string> no_leak_check() {
        std::string now;
        plat_env_get("ASAN_OPTIONS", &now);
        return {"ASAN_OPTIONS", now + ":detect_leaks=0"};
    }
    // Waits for the dialog titled title and presses Escape in it.
    void dismiss(const char* title) {
        EXPECT_TRUE(window_test::real_input_drive(0, title, "key Escape", {}, 0, true)) << title;
    }
    std::string finish(int code) {
        EXPECT_EQ(plat_process_wait(host), code);
        return read_file(dir.path() / "host.txt");
    }
};

TEST_F(DesktopDialog, SelfTestOpensTheDialogAndReportsItsCancel) {
    if (!fs::exists("/usr/bin/zenity")) GTEST_SKIP() << "zenity is not installed";
    start({{"VORTIQ_UI_PICKER_SELFTEST", "1"}, no_leak_check()});
    dismiss("Select game file");
    std::string out = finish(0);
    EXPECT_NE(out.find("[picker-selftest] native_available=1\n"
                       "[picker-selftest] result=0 path=[]\n"
                       "[picker-selftest] builtin_fallback=no\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("result=2"), std::string::npos) << out;
}

TEST_F(DesktopDialog, SelfTestWithoutADesktopDialogReportsTheBrowser) {
    start({{"VORTIQ_UI_PICKER_SELFTEST", "yes"}, {"VEZ_NO_DESKTOP_PICKER", "1"}});
    std::string out = finish(0);
    EXPECT_NE(out.find("[picker-selftest] native_available=0\n"
                       "[picker-selftest] result=-1 path=[]\n"
                       "[picker-selftest] builtin_fallback=yes\n"),
              std::string::npos)
        << out;
}

TEST_F(DesktopDialog, BrowseOpensTheDesktopDialogAndItsCancelChangesNothing) {
    if (!fs::exists("/usr/bin/zenity")) GTEST_SKIP() << "zenity is not installed";
    const std::string png = (dir.path() / "after.png").string();
    start({{"VEZ_SCRIPT", "size:1100x720;wait:5;click:223,541;wait:240;shot:" + png + ";quit"},
           no_leak_check()});
    dismiss("Select ROM");
    std::string out = finish(0);
    EXPECT_NE(out.find("result=1"), std::string::npos) << out;
    Picture after;
    ASSERT_TRUE(after.load(png));
    // No in-window browser took over: its title is not drawn over the panel.
    bool title = false;
    for (int y = 70; y < 100 && !title; ++y)
        for (auto r : after.runs(y, rgb(ds_theme().accent), 40, 3)) title = title || r.first > 200;
    EXPECT_FALSE(title);
}

} // namespace
