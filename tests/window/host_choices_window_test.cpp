// What the DS host's window offers is what the next start keeps, with the real launcher program:
// Skip launcher on boot, a dump browsed in another folder, a refused player name, a Mods view
// without an empty page, and a missing game runtime named before Play and shown in a box. Each
// choice is made in the window, then the program starts again and the choice is checked there.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/utf.h"
#include "play_road_fixture.h"

using namespace play_road;

namespace {

struct Point {
    int x, y;
};
// The dashboard of the 1024 x 700 window: the footer's "Skip launcher on boot" box and the
// confirmation's "Skip on Boot"; the player name field.
constexpr Point kSkipBox{40, 638}, kSkipConfirm{494, 393}, kNameField{712, 523};
// Without a desktop picker: the game panel's built-in Browse, its File row, and the browser's
// "Use selected file".
constexpr Point kBrowseBuiltin{223, 505}, kFileRow{172, 381}, kUseFile{265, 618};

std::string click(Point p) {
    return "click:" + std::to_string(p.x) + "," + std::to_string(p.y) + ";wait:3;";
}

class HostChoices : public PlayRoad {
public:
    fs::path ini() const { return appdata / "VantarisVortiq" / "mods.ini"; }
    // The value of key in mods.ini, "(none)" without such a line.
    std::string stored(const std::string& key) const {
        const std::vector<std::string> v = lines_with(read_text_lf(ini()), key + "=");
        return v.empty() ? "(none)" : v.back();
    }
    bool window_opened() const { return said("[dbg] script:"); }
    // The footer's box holds its accent tick.
    static bool box_ticked(const Picture& p) {
        return p.count(kSkipBox.x - 14, kSkipBox.y - 14, kSkipBox.x + 14, kSkipBox.y + 14,
                       rgb(ds().accent), 40) > 30;
    }
    static int changed(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += !near(a.at(x, y), b.at(x, y), 12);
        return n;
    }
};

// Skip on Boot is kept in mods.ini: the next start plays without a window, "--launcher" shows
// the window with the box still ticked, and clearing it there brings the window back for good.
TEST_F(HostChoices, SkipOnBootStartsTheGameWithoutTheWindowUntilTheLauncherSwitch) {
    const std::string chosen = shot("skip_chosen.png"), back = shot("skip_launcher_switch.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:3;" + click(kSkipBox) + click(kSkipConfirm) +
                  "shot:" + chosen + ";quit"),
              0)
        << out;
    EXPECT_EQ(stored("skip_launcher"), "1") << read_text_lf(ini());
    Picture p;
    ASSERT_TRUE(load_png(chosen, &p)) << out;
    EXPECT_TRUE(box_ticked(p)) << "the box is not ticked after Skip on Boot";

    ASSERT_EQ(run(std::string(kSize) + "wait:2;quit"), 0) << out;
    EXPECT_FALSE(window_opened()) << out;
    expect_started_game();

    // "--launcher": the window, its box still ticked; a click clears it.
    ASSERT_EQ(run(std::string(kSize) + "wait:3;shot:" + back + ";" + click(kSkipBox) + "quit",
                  {"--launcher"}),
              0)
        << out;
    EXPECT_TRUE(window_opened()) << out;
    EXPECT_FALSE(said("Game started")) << out;
    ASSERT_TRUE(load_png(back, &p)) << out;
    EXPECT_TRUE(box_ticked(p)) << "the window lost the stored choice";
    EXPECT_EQ(stored("skip_launcher"), "0");
    ASSERT_EQ(run(std::string(kSize) + "wait:2;quit"), 0) << out;
    EXPECT_TRUE(window_opened()) << out;
}

// The same choice by real X input: xdotool clicks the box and the confirmation on the
// launcher's own window, and the next start plays without it.
TEST_F(HostChoices, RealClicksOnSkipOnBootAreKeptForTheNextStart) {
    VTR_NEEDS_REAL_INPUT();
    const uint32_t pid = start(std::string(kSize) + "wait:400"); // ends by itself
    auto at = [](Point p) { return window_test::x_click(p.x, p.y, "0.4", "1"); };
    ASSERT_TRUE(drive(pid, at(kSkipBox) + at(kSkipConfirm)));
    ASSERT_EQ(finish(pid), 0) << out;
    EXPECT_EQ(stored("skip_launcher"), "1") << read_text_lf(ini());
    ASSERT_EQ(run(std::string(kSize) + "wait:2;quit"), 0) << out;
    EXPECT_FALSE(window_opened()) << out;
    expect_started_game();
}

// The stored choice never starts a dump the game would refuse: the window shows instead.
TEST_F(HostChoices, SkipOnBootWithADumpThatIsNotVerifiedShowsTheLauncher) {
    write_text(ini(), "settings_version=13\nskip_launcher=1\n");
    write_text(app / "Vantaris.nds", std::string(4096, 'x'));
    ASSERT_EQ(run(std::string(kSize) + "wait:2;quit"), 0) << out;
    EXPECT_TRUE(window_opened()) << out;
    EXPECT_TRUE(said("[host] launcher shown: the stored game is not a verified dump")) << out;
    expect_nothing_started();
}

// A dump browsed in another folder is the one the next start opens and plays, although a
// verified Vantaris.nds lies beside the launcher; the File row shows its full path on hover.
TEST_F(HostChoices, BrowsedDumpSurvivesARestartWithAnotherDumpBesideTheLauncher) {
    const fs::path other = root.path() / plat_path("Spiele \xC3\x9C") / "Vantaris.nds";
    fs::create_directories(other.parent_path());
    fs::copy_file(VTR_SAMPLE_ROM, other);
    in_window_browser = true;
    const std::string browsed = shot("dump_browsed.png"), idle = shot("dump_restart.png"),
                      hover = shot("dump_restart_hover.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:3;" + click(kBrowseBuiltin) +
                  "wait:2;text:" + plat_path_utf8(other) + ";wait:2;" + click(kUseFile) +
                  "wait:3;shot:" + browsed + ";quit"),
              0)
        << out;
    fs::path kept;
    ASSERT_TRUE(plat_path_checked(stored("rom_path"), &kept)) << read_text_lf(ini());
    std::error_code ec;
    EXPECT_TRUE(fs::equivalent(kept, other, ec)) << stored("rom_path");

    ASSERT_EQ(run(std::string(kSize) + "wait:3;shot:" + idle + ";" + click(kFileRow) +
                  "wait:5;shot:" + hover + ";play"),
              0)
        << out;
    std::string log;
    ASSERT_TRUE(game_log(&log, expected_args().size())) << out;
    // The stand-in runtime prints its arguments in its own code page: the folder's ASCII part
    // tells the browsed dump from the one beside the launcher.
    const std::vector<std::string> args = lines_with(log, "arg=");
    const auto rom = std::find(args.begin(), args.end(), "--rom");
    ASSERT_TRUE(rom != args.end() && rom + 1 != args.end()) << log;
    EXPECT_NE(rom[1].find("Spiele "), std::string::npos) << log;
    EXPECT_EQ(rom[1].find("Vantaris Launcher"), std::string::npos) << log;
    EXPECT_TRUE(fs::equivalent(plat_path(stored("rom_path")), other, ec)) << stored("rom_path");
    // The tooltip over the game panel, where the row names only the file.
    Picture a, b;
    ASSERT_TRUE(load_png(idle, &a) && load_png(hover, &b)) << out;
    EXPECT_GT(changed(a, b, 0, 300, kW, 460), 400) << "no tooltip over the File row";
}

// A name the start-up check refuses shows its reason as it is typed and is never stored: the
// last name it took is what the next start shows.
TEST_F(HostChoices, RefusedPlayerNameShowsItsReasonAndIsNotStored) {
    const std::string refused = shot("name_refused.png"), plain = shot("name_plain.png");
    // The keys reach the field one per frame: the wait lets all nine through.
    std::string erase = "key:End;";
    for (int i = 0; i < 9; ++i) erase += "key:Backspace;"; // "ndsvortiq"
    erase += "wait:30;";
    ASSERT_EQ(run(std::string(kSize) + "wait:3;shot:" + plain + ";" + click(kNameField) + erase +
                  "text:Kim;wait:5;text:_Runner#12\xC3\xA9;wait:5;shot:" + refused + ";quit"),
              0)
        << out;
    EXPECT_EQ(stored("player_name"), "Kim") << read_text_lf(ini());
    EXPECT_FALSE(said("Launching with the default name instead")) << out;
    Picture a, b;
    ASSERT_TRUE(load_png(plain, &a) && load_png(refused, &b)) << out;
    // The rule's text in the warn colour between the label and the field, which moves down.
    const Point f = kNameField;
    EXPECT_EQ(a.count(f.x - 250, f.y - 20, f.x + 250, f.y + 30, rgb(ds().warn), 40), 0);
    EXPECT_GT(b.count(f.x - 250, f.y - 20, f.x + 250, f.y + 30, rgb(ds().warn), 40), 100)
        << "no reason by the field";

    ASSERT_EQ(run(std::string(kSize) + "wait:3;quit"), 0) << out;
    EXPECT_EQ(stored("player_name"), "Kim");
}

// The Mods view of this host draws the features pane straight away: its provider lists no
// packages, so no "Installed packages" choice leads to an empty page, and the install button
// heads the view.
TEST_F(HostChoices, ModsViewOffersNoEmptyPackagesPage) {
    in_window_browser = true;
    const std::string view = shot("mods_no_packages_choice.png"),
                      browser = shot("mods_install_at_top.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:3;view:mods;wait:3;shot:" + view + ";" +
                  click({81, 139}) + "wait:2;shot:" + browser + ";quit"),
              0)
        << out;
    Picture b;
    ASSERT_TRUE(load_png(browser, &b)) << out;
    EXPECT_GT(b.count(170, 60, 400, 90, rgb(ds().accent), 40), 40) << "the install browser";
}

// Leaving the settings page writes mods.ini at once: a launcher that is then killed keeps it.
TEST_F(HostChoices, LeavingTheSettingsPageKeepsItsChoiceThroughAKill) {
    constexpr Point kStylusBox{561, 453};
    const uint32_t pid = start(std::string(kSize) + "wait:3;view:settings;wait:3;" +
                               click(kStylusBox) + "view:dashboard;wait:1200");
    ASSERT_NE(pid, 0u);
    for (int i = 0; i < 300 && stored("virtual_stylus") != "-1"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(stored("virtual_stylus"), "-1") << "not written when the page was left";
    plat_process_kill(pid);
    finish(pid);
    ASSERT_EQ(run(std::string(kSize) + "wait:2;quit"), 0) << out;
    EXPECT_EQ(stored("virtual_stylus"), "-1");
}

// Without the game runtime beside the launcher Play stays dark and says what is missing;
// started past the window, the host shows its message in a box the player must close.
TEST_F(HostChoices, MissingGameRuntimeIsNamedBeforePlayAndShownInABox) {
    fs::remove(app / "gamehost.exe");
    const std::string before = shot("runtime_missing.png"),
                      hover = shot("runtime_missing_tooltip.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:3;shot:" + before + ";" + play_click() + ";wait:30;" +
                  play_click() + ";wait:5;shot:" + hover + ";play"),
              0)
        << out;
    EXPECT_TRUE(said("[dbg] Play refused by the normal launch gate")) << out;
    Picture a, b;
    ASSERT_TRUE(load_png(before, &a) && load_png(hover, &b)) << out;
    const Box box = play_box();
    EXPECT_EQ(a.count(int(box.x0), int(box.y0), int(box.x1), int(box.y1), rgb(ds().accent), 24), 0)
        << "Play looks ready without the game";
    EXPECT_GT(changed(a, b, 0, 0, kW, int(box.y0) - 4), 400) << "no tooltip";

    // Past the window: the box, closed with Enter; the exit code says the game did not start.
    const uint32_t pid = start("", {"--skip-launcher"});
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(window_test::real_input_drive(pid, "^Vantaris$", "key Return",
                                              root.path() / "out.txt", 1000, true));
    EXPECT_EQ(finish(pid), 3) << out;
#ifndef _WIN32
    EXPECT_TRUE(said("[Vantaris] The game engine is missing.")) << out;
#endif
    expect_nothing_started();
}

} // namespace
