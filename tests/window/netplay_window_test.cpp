// Two launcher processes on this machine play netplay through the test host's loopback
// service: the automation script's netplay verbs host a LAN room in one, join it from the
// other (by the join verb, or through the Join Direct modal), wait for both players and start
// the match, and both windows close into the launch with the negotiated match. Each process
// has its own settings folder, working folder and launcher folder with its assets copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/process.h"
#include "tests/netplay/udp_holder.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"

#if !defined(VTR_NETPLAY_HOST) || !defined(VTR_BUILD_ASSETS) || !defined(VTR_SAMPLE_ROM)
#error "VTR_NETPLAY_HOST, VTR_BUILD_ASSETS and VTR_SAMPLE_ROM name the test's inputs"
#endif

namespace fs = std::filesystem;

namespace {
uint16_t free_port() {
    netplay_test::UdpHolder probe;
    return probe.port();
}

// Where a path goes in a script: the program under wine reads Z: paths.
struct Player {
    fs::path root, launcher, appdata, work, out;
    explicit Player(const fs::path& base, const char* name)
        : root(base / name),
          launcher(root / "launcher"),
          appdata(root / "appdata"),
          work(root / "work"),
          out(root / "out.txt") {
        fs::create_directories(launcher / "assets");
        fs::create_directories(appdata);
        fs::create_directories(work);
        std::error_code ec;
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", launcher / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        fs::copy_file(VTR_SAMPLE_ROM, work / "Vantaris.nds");
    }
    uint32_t start(const std::string& script, const char* name) const {
        return window_test::start_child(VTR_NETPLAY_HOST,
                                        {launcher.string(), (work / "Vantaris.nds").string(), name},
                                        {{"APPDATA", appdata.string().c_str()},
                                         {"VEZ_SCRIPT", script.c_str()},
                                         {"VEZ_SMOKE_FRAMES", "4000"}},
                                        work.string(), out.string());
    }
};

// The two players' outputs once both ended: each must have ended well and started the game in
// its own seat, the host in the first.
std::pair<std::string, std::string> both_started(const Player& host, uint32_t h,
                                                 const Player& guest, uint32_t g) {
    const int host_code = plat_process_wait(h);
    const int guest_code = plat_process_wait(g);
    std::pair<std::string, std::string> out = {read_text_lf(host.out), read_text_lf(guest.out)};
    EXPECT_EQ(host_code, 0) << out.first;
    EXPECT_EQ(guest_code, 0) << out.second;
    EXPECT_NE(out.first.find("launch enabled=1 slot=0"), std::string::npos) << out.first;
    EXPECT_NE(out.second.find("launch enabled=1 slot=1"), std::string::npos) << out.second;
    return out;
}

TEST(NetplayWindow, ScriptHostsJoinsAndStartsAMatchBetweenTwoLaunchers) {
    TempDir dir("npwin");
    const Player host(dir.path(), "host"), guest(dir.path(), "guest");
    const std::string room = "127.0.0.1:" + std::to_string(free_port());
    const std::string guest_end = "127.0.0.1:" + std::to_string(free_port());
    const fs::path shot = shot_folder(dir.path()) / "netplay_lobby.png";
    const uint32_t h = host.start("wait:10;netplay:host=" + room +
                                      ";view:lobby;netplay:wait-players=2;netplay:wait-rtt=0;"
                                      "wait:20;shot:" +
                                      shot.string() + ";netplay:play;netplay:wait-start",
                                  "Hosty");
    ASSERT_NE(h, 0u);
    const uint32_t g = guest.start("wait:40;netplay:join=" + room + "," + guest_end +
                                       ";view:lobby;netplay:wait-players=2;netplay:wait-start",
                                   "Guesty");
    ASSERT_NE(g, 0u);
    const auto [host_out, guest_out] = both_started(host, h, guest, g);
    EXPECT_NE(host_out.find("[dbg] netplay-host seated=1"), std::string::npos) << host_out;
    EXPECT_NE(host_out.find("[dbg] netplay-start rtt_ms=1"), std::string::npos) << host_out;
    EXPECT_NE(host_out.find("[dbg] netplay-launch delay="), std::string::npos) << host_out;
    EXPECT_NE(guest_out.find("[dbg] netplay-launch delay="), std::string::npos) << guest_out;
    EXPECT_TRUE(fs::exists(shot)) << host_out;
}

TEST(NetplayWindow, GuestJoinsThroughTheJoinDirectModal) {
    TempDir dir("npdirect");
    const Player host(dir.path(), "host"), guest(dir.path(), "guest");
    const std::string port = std::to_string(free_port());
    const fs::path shot = shot_folder(dir.path()) / "netplay_direct.png";
    const uint32_t h = host.start("wait:10;netplay:host=127.0.0.1:" + port +
                                      ";netplay:wait-players=2;netplay:wait-rtt=0;wait:20;"
                                      "netplay:play;netplay:wait-start",
                                  "Hosty");
    ASSERT_NE(h, 0u);
    // The guest's own window: the LAN browser's Join Direct, the room's port typed over the
    // field's "7777", then the lobby view the room brings.
    const uint32_t g = guest.start(
        "size:1100x868;wait:40;view:netplay_mode;wait:5;click:200,280;wait:10;"
        "press:##launcher/Join Direct;wait:10;click:450,479;key:End;key:Backspace;key:Backspace;"
        "key:Backspace;key:Backspace;text:" +
            port + ";wait:8;shot:" + shot.string() +
            ";press:Join Direct/Join Direct;netplay:wait-players=2;netplay:wait-start",
        "Guesty");
    ASSERT_NE(g, 0u);
    const std::string guest_out = both_started(host, h, guest, g).second;
    EXPECT_TRUE(fs::exists(shot)) << guest_out;
}

} // namespace
