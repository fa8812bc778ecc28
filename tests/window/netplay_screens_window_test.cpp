// The netplay screens in a real window. The test host without a netplay table (the DS host's
// configuration) shows the mode page with online play not available; with the tests' fake
// table the LAN card leads to the lobby browser, Host Lobby opens its modal, Create Lobby takes
// the player into the room's lobby view and the match the table then offers is launched with
// its netplay block; the host drags their row onto an open seat by real X input.
// Checked by the host's output, "[dbg]" lines and pixel probes of screenshots (VTR_SHOT_DIR
// keeps them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/udp.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include <chrono>
#include <thread>
#include "tests/window/real_input.h"

#ifndef VTR_TEST_HOST
#error "VTR_TEST_HOST names the launcher test host"
#endif

namespace fs = std::filesystem;

namespace {

class NetplayScreensWindow : public ::testing::Test {
public:
    TempDir dir{"npwindow"};
    fs::path launcher = dir.path() / "launcher";

    void SetUp() override {
        fs::create_directories(launcher / "assets");
        std::error_code ec;
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", launcher / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
    }

    struct Run {
        int code = -1;
        std::string out;
    };

    // Starts the test host with the script; 0 when it did not start.
    uint32_t start(const std::string& script, std::vector<std::string> args,
                   const std::vector<std::pair<const char*, const char*>>& env = {}) {
        std::vector<window_test::EnvVar> vars = {{"VEZ_SCRIPT", script.c_str()}};
        vars.insert(vars.end(), env.begin(), env.end());
        // saves/netplay and keybinds.ini land in the working folder
        return window_test::start_child(VTR_TEST_HOST, args, vars, dir.path().string(),
                                        (dir.path() / "out.txt").string());
    }

    Run finish(uint32_t pid) {
        Run r;
        if (!pid) return r;
        r.code = plat_process_wait(pid);
        r.out = read_text_lf(dir.path() / "out.txt");
        return r;
    }

    Run run(const std::string& script, std::vector<std::string> args,
            const std::vector<std::pair<const char*, const char*>>& env = {}) {
        return finish(start(script, std::move(args), env));
    }

    std::string shot(const char* name) const { return (shot_folder(dir.path()) / name).string(); }

    // A port found free becomes the preferred one, so the LAN host's probe does not meet another
    // test's socket; 0 when none was found.
    int use_free_port() {
        int port = 0;
        for (int i = 0; i < 200 && !port; ++i) {
            const int candidate =
                20000 + static_cast<int>((plat_process_id() * 7 + i * 131) % 20000);
            if (plat_udp_port_free(static_cast<uint16_t>(candidate))) port = candidate;
        }
        fs::create_directories(dir.path() / "saves" / "netplay");
        std::ofstream(dir.path() / "saves" / "netplay" / "network settings", std::ios::binary)
            << "preferred_port=" << port << "\n";
        return port;
    }
};

bool has(const std::string& out, const std::string& line) {
    return out.find(line) != std::string::npos;
}

// The modal's title bar: Dear ImGui's active title colour, well away from the dark page.
int title_bar_pixels(const Picture& p) { return p.count(300, 233, 800, 254, {41, 74, 122}, 40); }
// The lobby footer's "Leave Lobby" button (red 0.72, green 0.20, blue 0.24).
int leave_lobby_pixels(const Picture& p) { return p.count(26, 786, 172, 827, {184, 51, 61}, 30); }
// A modal's title bar between the rows y0 and y1 of the 1100-wide window.
int modal_title_pixels(const Picture& p, int y0, int y1) {
    return p.count(340, y0, 760, y1, {41, 74, 122}, 40);
}
// The warn colour of a refusal inside the Join Lobby prompt.
int prompt_warn_pixels(const Picture& p) {
    return p.count(356, 450, 600, 472, rgb(ds_theme().warn), 40);
}

// From the mode page's LAN card to the LAN lobby browser.
const char* const kToBrowse =
    "size:1100x868;wait:20;view:netplay_mode;wait:5;click:200,280;wait:10;";
const std::vector<std::string> netplay_args(const fs::path& launcher) {
    return {"--netplay", launcher.string(), "-", VTR_SAMPLE_ROM};
}

TEST_F(NetplayScreensWindow, WithoutATableOnlinePlayIsNotAvailable) {
    const std::string mode = shot("netplay_ds_mode.png");
    const Run r = run("size:1100x868;wait:20;view:netplay_mode;wait:5;shot:" + mode +
                          ";click:670,280;wait:5;quit",
                      {launcher.string(), "-"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out,
                    "[dbg] netplay mode: online disabled: Online play is not available in "
                    "this build."))
        << r.out;
    EXPECT_TRUE(has(r.out, "result=1")) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(mode));
    // Both cards are drawn: their panels fill the band under the heading (hovered or not: the
    // display's one pointer may rest on one of them).
    const Rgb panel = rgb(ds_theme().panel), lit = rgb(ds_theme().panel_hovered);
    EXPECT_GT(p.count(30, 215, 440, 350, panel, 12) + p.count(30, 215, 440, 350, lit, 12), 20000);
    EXPECT_GT(p.count(475, 215, 880, 350, panel, 40) + p.count(475, 215, 880, 350, lit, 40), 20000);
}

TEST_F(NetplayScreensWindow, HostALobbyEnterItsRoomAndLaunchTheMatch) {
    const int port = use_free_port();
    ASSERT_GT(port, 0);
    const std::string browse = shot("netplay_browse.png"), host = shot("netplay_host_modal.png"),
                      room = shot("netplay_room.png");
    const Run r =
        run("size:1100x868;wait:20;view:netplay_mode;wait:5;click:200,280;wait:10;shot:" + browse +
                ";press:##launcher/##np_host;wait:10;shot:" + host +
                ";click:524,603;wait:10;shot:" + room + ";wait:200;quit",
            {"--netplay", launcher.string(), "-", VTR_SAMPLE_ROM});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay create_room=1")) << r.out;
    EXPECT_TRUE(has(r.out, "netplay created=Tester's Lobby endpoint=127.0.0.1:" +
                               std::to_string(port) + " lan=1 players=2"))
        << r.out;
    EXPECT_TRUE(has(r.out, "[dbg] netplay-launch delay=4 slot=1 enabled=1")) << r.out;
    EXPECT_TRUE(has(r.out, "netplay match_consume=1")) << r.out;
    EXPECT_TRUE(has(r.out, "netplay launch enabled=1 slot=1 delay=4")) << r.out;
    EXPECT_TRUE(has(r.out, "result=0")) << r.out;
    EXPECT_TRUE(fs::exists(dir.path() / "saves" / "netplay" / "network settings"));

    Picture before, modal, after;
    ASSERT_TRUE(before.load(browse));
    ASSERT_TRUE(modal.load(host));
    ASSERT_TRUE(after.load(room));
    EXPECT_LT(title_bar_pixels(before), 500);
    EXPECT_GT(title_bar_pixels(modal), 5000);
    EXPECT_LT(title_bar_pixels(after), 500);
    // Once the table says the player is in the room, the lobby view takes over: its footer's
    // red "Leave Lobby" where the browse view had "Host Lobby".
    EXPECT_GT(leave_lobby_pixels(after), 3000);
    EXPECT_LT(leave_lobby_pixels(before), 100);
}

// A rejected name asks for the Player Name modal while Host Lobby is up: Host Lobby stays shown
// and answerable, the name modal waits, and comes up once Host Lobby is cancelled (two modals
// opening themselves at one level used to hide each other for good).
TEST_F(NetplayScreensWindow, ARejectedNameWaitsBehindHostLobbyInsteadOfHidingIt) {
    const std::string both = shot("netplay_modal_wait.png"), name = shot("netplay_modal_next.png");
    const Run r = run(std::string(kToBrowse) + "press:##launcher/##np_host;wait:60;shot:" + both +
                          ";click:381,603;wait:10;shot:" + name + ";quit",
                      netplay_args(launcher), {{"VTR_TEST_HOST_ERROR_AT", "name_rejected@60"}});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture waiting, next;
    ASSERT_TRUE(waiting.load(both));
    ASSERT_TRUE(next.load(name));
    // The left end of Host Lobby's wider title bar, and the Player Name modal's own title bar
    // lower down (inside Host Lobby's dark body while that one is up).
    const auto host_title = [](const Picture& p) {
        return p.count(295, 230, 350, 254, {41, 74, 122}, 24);
    };
    const auto name_title = [](const Picture& p) {
        return p.count(360, 270, 740, 294, {41, 74, 122}, 24);
    };
    EXPECT_GT(host_title(waiting), 1000) << "Host Lobby was hidden";
    EXPECT_LT(name_title(waiting), 500) << "both modals at once";
    EXPECT_LT(host_title(next), 200) << "Host Lobby did not close";
    EXPECT_GT(name_title(next), 6000) << "the Player Name modal never came up";
}

TEST_F(NetplayScreensWindow, NetworkSettingsSaveWritesTheSettingsFile) {
    const std::string modal = shot("netplay_network_settings.png"),
                      saved = shot("netplay_network_saved.png");
    // The form starts from the table's address; the typed tail goes to the table and the file.
    const Run r =
        run(std::string(kToBrowse) + "press:##launcher/Network Settings;wait:10;shot:" + modal +
                ";click:760,439;key:End;text:/v2;wait:2;key:Return;wait:10;shot:" + saved + ";quit",
            netplay_args(launcher));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay server_url_set=lobby.example:9000/v2")) << r.out;
    EXPECT_EQ(read_text_lf(dir.path() / "saves" / "netplay" / "network settings")
                  .find("lobby_url=lobby.example:9000/v2\n"),
              0u);
    Picture open, closed;
    ASSERT_TRUE(open.load(modal));
    ASSERT_TRUE(closed.load(saved));
    EXPECT_GT(modal_title_pixels(open, 342, 368), 5000);
    EXPECT_LT(modal_title_pixels(closed, 342, 368), 500);
}

TEST_F(NetplayScreensWindow, JoinDirectByAddressEntersTheRoom) {
    const std::string modal = shot("netplay_join_direct.png"),
                      room = shot("netplay_direct_room.png");
    // The address field holds "127.0.0.1": its last digit becomes 9.
    const Run r =
        run(std::string(kToBrowse) + "press:##launcher/Join Direct;wait:10;shot:" + modal +
                ";click:560,437;key:End;key:Backspace;text:9;wait:2;press:Join Direct/Join Direct;"
                "wait:10;shot:" +
                room + ";quit",
            netplay_args(launcher));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay joined=lan:127.0.0.9:7777 with_password=0")) << r.out;
    Picture open, after;
    ASSERT_TRUE(open.load(modal));
    ASSERT_TRUE(after.load(room));
    EXPECT_GT(modal_title_pixels(open, 259, 287), 5000);
    EXPECT_LT(leave_lobby_pixels(open), 100);
    EXPECT_GT(leave_lobby_pixels(after), 3000) << "the room's lobby view";
}

TEST_F(NetplayScreensWindow, LockedLobbyJoinsThroughThePasswordPrompt) {
    const std::string wrong = shot("netplay_password_wrong.png"),
                      room = shot("netplay_password_room.png");
    // The listed room's Join (its row under "Your display") opens the prompt; a wrong password is
    // refused in it, the right one takes the player into the room.
    const Run r =
        run(std::string(kToBrowse) +
                "click:1035,249;wait:10;click:515,426;text:wrong;wait:2;click:551,476;wait:10;"
                "shot:" +
                wrong +
                ";click:660,426;key:End;key:Backspace;key:Backspace;key:Backspace;key:Backspace;"
                "key:Backspace;text:sesame;wait:2;click:551,502;wait:10;shot:" +
                room + ";quit",
            netplay_args(launcher), {{"VTR_TEST_HOST_LOCKED", "sesame"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay join_room=2")) << r.out;
    EXPECT_TRUE(has(r.out, "netplay joined=lan:127.0.0.1:7790 with_password=1")) << r.out;
    EXPECT_FALSE(has(r.out, "sesame")) << "the password is never printed";
    Picture refused, after;
    ASSERT_TRUE(refused.load(wrong));
    ASSERT_TRUE(after.load(room));
    EXPECT_GT(modal_title_pixels(refused, 354, 382), 5000);
    EXPECT_GT(prompt_warn_pixels(refused), 100) << "Incorrect password.";
    EXPECT_LT(leave_lobby_pixels(refused), 100);
    EXPECT_GT(leave_lobby_pixels(after), 3000);
}

TEST_F(NetplayScreensWindow, SignedInOnlineBrowserQueuesForAutomatchFromItsFooter) {
    const std::string online = shot("netplay_online_browse.png");
    // The online card with a signed-in account, then the footer's Automatch: with at most one
    // queue on the server the press queues for the default one.
    const Run r =
        run("size:1100x868;wait:20;view:netplay_mode;wait:5;click:670,280;wait:20;shot:" + online +
                ";press:##launcher/##np_automatch;wait:10;quit",
            netplay_args(launcher), {{"VTR_TEST_HOST_SIGNED_IN", "1"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "[dbg] netplay mode: online enabled")) << r.out;
    EXPECT_TRUE(has(r.out, "netplay automatch_join=1")) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(online));
    // Automatch is a call to action like Host Lobby: the same lit colour at both ends of the
    // footer, where the LAN browser has its plain Join Direct button.
    const Rgb lit = p.at(40, 800);
    EXPECT_GT(p.count(890, 790, 1070, 825, lit, 24), 2000);
    EXPECT_LT(p.count(890, 790, 1070, 825, rgb(ds_theme().control), 6), 500);
}

TEST_F(NetplayScreensWindow, YourDisplayPicksTheScreenLayoutFromTheBrowser) {
    const std::string chosen = shot("netplay_your_display.png");
    const Run r = run(std::string(kToBrowse) +
                          "click:124,139;wait:5;click:80,215;wait:5;shot:" + chosen + ";quit",
                      netplay_args(launcher));
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay display_layout=1")) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(chosen));
    // The combo's frame stands above the lobby list, and its list has closed again.
    EXPECT_GT(p.count(26, 125, 190, 153, rgb(ds_theme().control), 12), 2000);
    EXPECT_LT(p.count(26, 160, 220, 240, rgb(ds_theme().panel), 6), 2000);
}

// The host drags their own row by its grip onto the open P2 row, which asks the table for that
// seat; the table seats them there and the rows follow.
TEST_F(NetplayScreensWindow, HostDragsTheirRowOntoAnOpenSeat) {
    VTR_NEEDS_REAL_INPUT_ALONE();
    ASSERT_GT(use_free_port(), 0);
    const std::string room = shot("netplay_seat_before.png"),
                      moved = shot("netplay_seat_moved.png");
    // Mode page, LAN browser, Host Lobby, Create Lobby; the drag starts once the room is shot.
    const uint32_t pid = start(
        "size:1100x868;wait:20;view:netplay_mode;wait:5;click:200,280;wait:10;"
        "press:##launcher/##np_host;wait:10;click:524,603;wait:20;shot:" +
            room + ";wait:300;shot:" + moved + ";quit",
        {"--netplay", launcher.string(), "-", VTR_SAMPLE_ROM},
        {{"VTR_TEST_HOST_MATCH_PUMPS", "0"}});
    ASSERT_NE(pid, 0u);
    for (int i = 0;
         i < 600 && read_text_lf(dir.path() / "out.txt").find(room + " (") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // P1's grip at the row's left edge, held while the pointer walks down to P2's row.
    std::string drag = "mousemove --window {id} 38 277 sleep 0.3 mousedown 1";
    for (int y = 285; y <= 325; y += 8)
        drag += " sleep 0.1 mousemove --window {id} 40 " + std::to_string(y);
    drag += " sleep 0.3 mouseup 1";
    const bool driven =
        window_test::real_input_drive(pid, "Vantaris - Launcher", drag, dir.path() / "out.txt", 0);
    const Run r = finish(pid);
    ASSERT_TRUE(driven) << "no launcher window to drive";
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(has(r.out, "netplay move_to_seat=1")) << r.out;
    Picture before, after;
    ASSERT_TRUE(before.load(room));
    ASSERT_TRUE(after.load(moved));
    // "Host" in the good colour moves from P1's status cell to P2's.
    const Rgb good = rgb(ds_theme().good);
    EXPECT_GT(before.count(430, 265, 520, 290, good, 40), 40);
    EXPECT_LT(before.count(430, 311, 520, 336, good, 40), 10);
    EXPECT_LT(after.count(430, 265, 520, 290, good, 40), 10);
    EXPECT_GT(after.count(430, 311, 520, 336, good, 40), 40) << "the host did not move to P2";
}

} // namespace
