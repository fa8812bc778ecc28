// The Memory Card Manager in a real window: the test host is a disc console whose two cards
// a card service of the tests keeps on disk. The save panel opens the manager; a save goes
// from card 1 to card 2 (by the copy button under the script, by dragging it with real X input
// natively), card 2 is saved through its confirmation, and a backup folder is chosen in the
// in-window browser.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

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

// Where the controls are in a window of kSize (wine's frame keeps a taller one from fitting).
constexpr const char* kSize = "size:1100x840;";
constexpr const char* kOpenManager = "572,367"; // under the controller panel
constexpr const char* kAlphaRow = "130,395";
constexpr const char* kCopyToCard2 = "366,639";
constexpr const char* kSaveCard2 = "922,231";
constexpr const char* kConfirmSave = "439,494";
constexpr const char* kBackupHeader = "290,113";
constexpr const char* kSecondaryBackup = "148,293";
constexpr const char* kUseThisFolder = "303,666";

class CardManagerWindow : public ::testing::Test {
public:
    TempDir dir{"cards"};
    fs::path cards = dir.path() / "cards";
    fs::path home = dir.path() / "home";

    void SetUp() override {
        fs::create_directories(home);
        write_file(cards / "card1.mcd", "ALPHA\nBRAVO\n");
        write_file(cards / "card2.mcd", "CHARLIE\n");
    }

    // VTR_SHOT_DIR keeps the screenshots for a person to look at.
    std::string shot(const char* name) const { return (shot_folder(dir.path()) / name).string(); }

    uint32_t start(const std::string& script) {
        const std::string appdata = (dir.path() / "appdata").string(), h = home.string();
        return window_test::start_child(
            VTR_TEST_HOST, {"--cards", cards.string(), (dir.path() / "launcher").string(), "-"},
            {{"VEZ_SCRIPT", script.c_str()},
             {"VEZ_NO_DESKTOP_PICKER", "1"},
             {"APPDATA", appdata.c_str()},
             // The in-window browser starts a folder request in the home folder.
             {"HOME", h.c_str()},
             {"USERPROFILE", h.c_str()}},
            dir.path().string(), (dir.path() / "out.txt").string());
    }
    std::string finish(uint32_t pid) {
        EXPECT_EQ(plat_process_wait(pid), 0);
        return read_text_lf(dir.path() / "out.txt");
    }
};

std::string click(const char* at, int wait = 8) {
    return std::string("click:") + at + ";wait:" + std::to_string(wait) + ";";
}

// The manager's blue title bar across the top of the window, where the dashboard is dark.
bool manager_shown(const Picture& p) {
    int blue = 0;
    for (int x = 300; x < 1000; ++x) {
        const Rgb c = p.at(x, 29);
        blue += c.b > 80 && c.b > c.r + 30;
    }
    return blue > 500;
}

TEST_F(CardManagerWindow, CopySaveAndABackupFolderThroughTheManager) {
    const std::string before = shot("cards-before.png"), after = shot("cards-after.png"),
                      browser = shot("cards-browser.png");
    const std::string script = std::string(kSize) + "wait:30;shot:" + before + ";" +
                               click(kOpenManager) + click(kAlphaRow) + click(kCopyToCard2) +
                               click(kSaveCard2) + click(kConfirmSave) + click(kBackupHeader) +
                               click(kSecondaryBackup, 10) + "shot:" + browser + ";" +
                               click(kUseThisFolder, 10) + "shot:" + after + ";quit";
    const std::string out = finish(start(script));
    EXPECT_EQ(read_text_lf(cards / "card2.mcd"), "CHARLIE\nALPHA\n") << out;
    EXPECT_EQ(read_text_lf(cards / "card1.mcd"), "ALPHA\nBRAVO\n");
    EXPECT_NE(out.find("card op=2 slot=0 path=\n"), std::string::npos) << out;
    EXPECT_NE(out.find("card op=6 slot=1 path=\n"), std::string::npos) << out;
    EXPECT_NE(out.find("card op=9 slot=0 path="), std::string::npos) << out;
    EXPECT_EQ(out.find("card op=9 slot=0 path=\n"), std::string::npos) << "a folder was chosen";
    Picture b, a;
    ASSERT_TRUE(b.load(before));
    ASSERT_TRUE(a.load(after));
    EXPECT_FALSE(manager_shown(b));
    EXPECT_TRUE(manager_shown(a)) << "the manager came back after the browser";
}

// The close button of the manager's title bar, the unsaved prompt's "Save As and Continue" and
// "Discard Changes"; the in-window browser's "Save here", its card1.mcd row and "Cancel".
constexpr const char* kCloseManager = "1062,29";
constexpr const char* kSaveAsAndContinue = "384,497";
constexpr const char* kDiscardChanges = "525,455";
constexpr const char* kBrowserSave = "304,688";
constexpr const char* kBrowserCard1Row = "282,327"; // with the warning line shown
constexpr const char* kBrowserCancel = "464,688";

// The "Unsaved card changes" prompt's title bar over the middle of the manager.
bool unsaved_prompt_shown(const Picture& p) {
    return p.count(260, 310, 840, 330, {41, 74, 122}, 30) > 4000;
}
// The browser's warning line under its Save as field, in the theme's warn colour.
int browser_warning_pixels(const Picture& p) {
    return p.count(214, 655, 886, 676, {230, 170, 60}, 60);
}

// Closing with a dirty card goes through Save As and Continue into the in-window browser,
// which takes the manager's popups while it is up. Its Overwrite, armed for card2.mcd, is
// dropped by choosing another row; cancelled, the prompt is back and Discard Changes closes.
TEST_F(CardManagerWindow, ACloseThroughTheInWindowBrowserCompletes) {
    const std::string prompt = shot("cards-close-prompt.png"), armed = shot("cards-armed.png"),
                      disarmed = shot("cards-disarmed.png"), back = shot("cards-prompt-back.png"),
                      closed = shot("cards-closed.png");
    const std::string script =
        std::string(kSize) + "wait:30;" + click(kOpenManager) + click(kAlphaRow) +
        click(kCopyToCard2) + click(kCloseManager) + "shot:" + prompt + ";" +
        click(kSaveAsAndContinue, 10) + click(kBrowserSave) + "shot:" + armed + ";" +
        click(kBrowserCard1Row) + "shot:" + disarmed + ";" + click(kBrowserCancel, 10) +
        "shot:" + back + ";" + click(kDiscardChanges, 10) + "shot:" + closed + ";quit";
    const std::string out = finish(start(script));
    EXPECT_EQ(read_text_lf(cards / "card2.mcd"), "CHARLIE\n") << out;
    EXPECT_EQ(read_text_lf(cards / "card1.mcd"), "ALPHA\nBRAVO\n");
    Picture a, b, c, d, e;
    ASSERT_TRUE(a.load(prompt));
    ASSERT_TRUE(b.load(armed));
    ASSERT_TRUE(c.load(disarmed));
    ASSERT_TRUE(d.load(back));
    ASSERT_TRUE(e.load(closed));
    EXPECT_TRUE(unsaved_prompt_shown(a));
    EXPECT_GT(browser_warning_pixels(b), 300) << "no \"already exists\" line";
    EXPECT_LT(browser_warning_pixels(c), 50) << "another row kept the warning";
    EXPECT_TRUE(unsaved_prompt_shown(d)) << "the prompt did not come back after the browser";
    EXPECT_FALSE(manager_shown(e)) << "the close never completed";
}

#ifndef _WIN32
// Real X input: the save is dragged from card 1's table onto card 2's pane.
TEST_F(CardManagerWindow, DraggingASaveCopiesItToTheOtherCard) {
    VTR_NEEDS_REAL_INPUT_ALONE();
    // The drag starts once the script's shot says the manager is up.
    const std::string opened = shot("cards-opened.png");
    const uint32_t pid = start(std::string(kSize) + "wait:30;" + click(kOpenManager) +
                               "shot:" + opened + ";wait:400;" + click(kSaveCard2) +
                               click(kConfirmSave) + "shot:" + shot("cards-dragged.png") + ";quit");
    for (int i = 0;
         i < 300 && read_text_lf(dir.path() / "out.txt").find(opened + " (") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string drag = "mousemove --window {id} 130 395 sleep 0.3 mousedown 1";
    for (int x = 200; x <= 800; x += 100)
        drag += " sleep 0.1 mousemove --window {id} " + std::to_string(x) + " 550";
    drag += " sleep 0.3 mouseup 1";
    ASSERT_TRUE(window_test::real_input_drive(pid, "Launcher", drag, dir.path() / "out.txt", 0));
    const std::string out = finish(pid);
    EXPECT_NE(out.find("card op=2 slot=0 path=\n"), std::string::npos) << out;
    EXPECT_EQ(read_text_lf(cards / "card2.mcd"), "CHARLIE\nALPHA\n") << out;
}

// Real X input: the close of a dirty card through Save As and Continue, the browser's Cancel
// and Discard Changes, clicked by the X server's pointer.
TEST_F(CardManagerWindow, ACloseThroughTheBrowserCompletesByRealInput) {
    VTR_NEEDS_REAL_INPUT_ALONE();
    const std::string opened = shot("cards-x-dirty.png"), closed = shot("cards-x-closed.png");
    const uint32_t pid =
        start(std::string(kSize) + "wait:30;" + click(kOpenManager) + click(kAlphaRow) +
              click(kCopyToCard2) + "shot:" + opened + ";wait:500;shot:" + closed + ";quit");
    for (int i = 0;
         i < 300 && read_text_lf(dir.path() / "out.txt").find(opened + " (") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::string clicks;
    for (const char* at : {kCloseManager, kSaveAsAndContinue, kBrowserCancel, kDiscardChanges}) {
        const std::string xy = at;
        const size_t comma = xy.find(',');
        clicks += window_test::x_click(std::stoi(xy.substr(0, comma)),
                                       std::stoi(xy.substr(comma + 1)), "0.3", "0.7");
    }
    ASSERT_TRUE(window_test::real_input_drive(pid, "Launcher", clicks, dir.path() / "out.txt", 0));
    const std::string out = finish(pid);
    EXPECT_EQ(read_text_lf(cards / "card2.mcd"), "CHARLIE\n") << out;
    Picture p;
    ASSERT_TRUE(p.load(closed)) << out;
    EXPECT_FALSE(manager_shown(p)) << "the close never completed";
}
#endif

} // namespace
