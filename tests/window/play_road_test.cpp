// The road of Play driven by the launcher's automation script: the dashboard, the commit and
// the started game; a failed commit; a wrong dump. Checked by exit codes, lines, the files
// written, the runtime's log and screenshots.
#include "play_road_fixture.h"

using namespace play_road;

namespace {

// The dashboard: the header's separator and an enabled Play in the accent colour.
void expect_dashboard(const Picture& p) {
    ASSERT_EQ(p.w, kW);
    ASSERT_EQ(p.h, kH);
    const Box b = play_box();
    EXPECT_GT(p.count(int(b.x0), int(b.y0), int(b.x1), int(b.y0) + 8, rgb(ds().accent), 24), 500)
        << "Play is not lit";
    const int pad = int(ds().spacing_lg);
    EXPECT_GT(p.count(pad, 0, pad + 80, 200, rgb(ds().accent2), 30), 80) << "no separator";
}

// The Mods view's status line in the warn colour under the header.
int warn_pixels(const Picture& p) { return p.count(0, 100, kW, 300, rgb(ds().warn), 40); }

TEST_F(PlayRoad, ScriptShowsTheDashboardCommitsAndStartsTheGame) {
    install("good");
    const std::string dash = shot("dash.png");
    ASSERT_EQ(run(std::string(kSize) + "wait:2;shot:" + dash + ";play"), 0) << out;
    EXPECT_TRUE(said("[dbg] Play requested through the normal button action")) << out;
    Picture p;
    ASSERT_TRUE(load_png(dash, &p)) << out;
    expect_dashboard(p);
    // The commit published the selection of the enabled package.
    const std::string state = read_text_lf(mods / "state.toml");
    EXPECT_EQ(state.rfind("format_version = 1\n", 0), 0u) << state;
    EXPECT_NE(state.find("[[package]]\nid = \"good\"\nversion = \"1.0.0\"\n"), std::string::npos)
        << state;
    EXPECT_NE(state.find("package_id = \"good\"\nid = \"main\"\nenabled = true\n"),
              std::string::npos)
        << state;
    expect_started_game();
}

TEST_F(PlayRoad, FailedCommitShowsWhyStartsNothingAndPlayWorksAgain) {
    install("broken", "requires = \"nobody/none\"\n");
    const std::string first = shot("commit_failed.png"), again = shot("commit_failed_again.png");
    // Backspace moves the focus to Play and Enter presses it, twice; then the script's own Play.
    const std::string press = "key:Backspace;wait:2;key:Return;wait:8;";
    ASSERT_EQ(run(std::string(kSize) + "wait:2;" + press + "shot:" + first +
                  ";view:dashboard;wait:2;" + press + "shot:" + again + ";play"),
              0)
        << out;
    for (const std::string& png : {first, again}) {
        Picture p;
        ASSERT_TRUE(load_png(png, &p)) << out;
        EXPECT_GT(warn_pixels(p), 100) << png << ": no reason on the Mods view";
    }
    EXPECT_TRUE(
        said("[dbg] Play preparation refused: Resolve the highlighted mod conflicts "
             "before Play.\n"))
        << out;
    expect_nothing_started();
}

TEST_F(PlayRoad, WrongDumpKeepsPlayDisabledWithItsReason) {
    write_text(app / "Vantaris.nds", std::string(4096, 'x'));
    const std::string before = shot("wrong_dump.png"), hover = shot("wrong_dump_tooltip.png");
    // The pointer is put over Play again just before the shot: a window that maps under the
    // display's real pointer can take that position from the script's first click. For the same
    // reason it is first put on the footer's empty middle, or a pointer a test before left over
    // Play would show the tooltip in the first shot too.
    ASSERT_EQ(run(std::string(kSize) + "wait:2;click:600,640;wait:3;shot:" + before + ";" +
                  play_click() + ";wait:30;" + play_click() + ";wait:5;shot:" + hover + ";play"),
              0)
        << out;
    EXPECT_TRUE(said("[dbg] Play refused by the normal launch gate\n")) << out;
    expect_nothing_started();
    Picture a, b;
    ASSERT_TRUE(load_png(before, &a) && load_png(hover, &b)) << out;
    const Box box = play_box();
    EXPECT_EQ(a.count(int(box.x0), int(box.y0), int(box.x1), int(box.y1), rgb(ds().accent), 24), 0)
        << "a disabled Play is not lit";
    // The click did nothing but the hover shows the reason: the tooltip's text over the body.
    int changed = 0;
    for (int y = 0; y < int(box.y0) - 4; ++y)
        for (int x = 0; x < kW; ++x) changed += !near(a.at(x, y), b.at(x, y), 12);
    EXPECT_GT(changed, 400) << "no tooltip";
}

// A press (or a question for the place) of an item no frame drew is the script's error: its
// line, and the run ends there.
TEST_F(PlayRoad, PressOfAnItemNotDrawnEndsTheScript) {
    const std::string after = shot("press_missing.png");
    for (const std::string press : {"press:##launcher/##nothing", "press:##no_window/##play",
                                    "press:##play", "item:##launcher/##nothing", "item:##play"}) {
        run(std::string(kSize) + "wait:2;" + press + ";shot:" + after + ";play");
        const size_t colon = press.find(':');
        EXPECT_TRUE(said("[dbg] " + press.substr(0, colon + 1) + " no item " +
                         press.substr(colon + 1) + " drawn\n"))
            << out;
        EXPECT_FALSE(said("[dbg] shot -> ")) << out;
        expect_nothing_started();
    }
}

} // namespace
