// The launcher window in a real window: the test host runs it under the display the tests run
// on, driven by the automation script (and, natively, by real X input from xdotool). Checked by
// result codes, "[dbg]" and "[boot-timing]" lines, files written and pixel probes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#ifndef _WIN32
#include "tests/window/x_window.h"
#endif

#ifndef VTR_TEST_HOST
#error "VTR_TEST_HOST names the launcher test host"
#endif

namespace fs = std::filesystem;

namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

class LauncherWindow : public ::testing::Test {
public:
    TempDir dir{"window"};
    fs::path launcher = dir.path() / "launcher";
    fs::path config = dir.path() / "config" / "config.ini";

    void SetUp() override {
        fs::create_directories(launcher / "assets");
        // The interface faces the build copied from the font packages, when it could.
        std::error_code ec;
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", launcher / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        fs::create_directories(config.parent_path());
    }

    struct Run {
        int code = -1;
        std::string out;
    };

    // Starts the test host with the variables set; waits for it when wait is true.
    Run run(const Env& env, std::vector<std::string> args = {}, uint32_t* pid_out = nullptr) {
        if (args.empty()) args = {launcher.string(), config.string()};
        std::vector<window_test::EnvVar> vars;
        for (const auto& [k, v] : env) vars.push_back({k.c_str(), v.c_str()});
        // The game file's sidecar lands in the working folder.
        const uint32_t pid = window_test::start_child(
            VTR_TEST_HOST, args, vars, dir.path().string(), (dir.path() / "out.txt").string());
        const bool started = pid != 0;
        Run r;
        if (!started) return r;
        if (pid_out) {
            *pid_out = pid;
            return r;
        }
        r.code = plat_process_wait(pid);
        r.out = read_text_lf(dir.path() / "out.txt");
        return r;
    }

    Run finish(uint32_t pid) {
        Run r;
        r.code = plat_process_wait(pid);
        r.out = read_text_lf(dir.path() / "out.txt");
        return r;
    }

    // VTR_SHOT_DIR keeps the screenshots for a person to look at.
    std::string shot(const char* name) const { return (shot_folder(dir.path()) / name).string(); }
};

// The shot line's size, "(WxH)".
bool shot_size(const std::string& out, const std::string& path, int* w, int* h) {
    size_t at = out.find("[dbg] shot -> " + path + " (");
    if (at == std::string::npos) return false;
    return std::sscanf(out.c_str() + at + 16 + path.size(), "%dx%d", w, h) == 2;
}

// The separator under the header: accent2 at nine tenths over the background at its left end,
// starting at the window padding, in the top 200 logical rows.
void expect_ds_frame(const Picture& p, float scale, Rgb accent2) {
    // The background: the theme's two background colours, low in the window.
    Rgb bg = p.at(p.w / 2, p.h - 20);
    EXPECT_TRUE(near(bg, rgb(ds_theme().background), 8) || near(bg, rgb(ds_theme().background2), 8))
        << bg.r << "," << bg.g << "," << bg.b;
    bool found = false;
    for (int y = 0; y < int(240 * scale) && y < p.h && !found; ++y)
        for (auto [x0, x1] : p.runs(y, accent2, 40, int(30 * scale)))
            found = found || std::abs(x0 - int(ds_theme().spacing_lg * scale)) <= int(8 * scale);
    EXPECT_TRUE(found) << "no header separator";
}

// The first row of the header's separator: accent2 from the window padding, in the top 240
// logical rows; -1 when there is none.
int separator_row(const Picture& p) {
    const Rgb accent2 = rgb(ds_theme().accent2);
    for (int y = 0; y < 240 && y < p.h; ++y)
        for (auto [x0, x1] : p.runs(y, accent2, 40, 30))
            if (std::abs(x0 - int(ds_theme().spacing_lg)) <= 8) return y;
    return -1;
}

// Text-coloured pixels where the dashboard's footer puts "Skip launcher on boot".
int skip_toggle_pixels(const Picture& p) {
    const int pad = int(ds_theme().spacing_lg);
    return p.count(pad, p.h - 92, pad + 240, p.h, rgb(ds_theme().text), 40);
}

// What the host adds to the window: its game version text under the platform label (the
// header grows by a line), and an input-controls table that owns the skip option, which takes
// the footer's "Skip launcher on boot" toggle away. Natively the window also carries the
// host's icon.
TEST_F(LauncherWindow, HostVersionIconAndSkipOptionShowInTheWindow) {
    const std::string plain = shot("host_plain.png"), extras = shot("host_extras.png");
    Run r = run({{"VEZ_SCRIPT", "wait:20;shot:" + plain + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string title = "Launcher host extras " + std::to_string(plat_process_id());
    uint32_t pid = 0;
    run({{"VEZ_SCRIPT", "wait:20;shot:" + extras + ";wait:240;quit"},
         {"VTR_TEST_HOST_VERSION", "1.0.3 (build 7)"},
         {"VTR_TEST_HOST_ICON", VTR_TEST_ICON},
         {"VTR_TEST_HOST_OWNS_SKIP", "1"}},
        {launcher.string(), config.string(), "", title}, &pid);
#ifndef _WIN32
    bool found = false;
    const XToolRun icon = x_window_icon(title, "Icon (4 x 3)", dir.path() / "xprop.txt", &found);
    EXPECT_TRUE(found);
    EXPECT_NE(icon.out.find("Icon (4 x 3)"), std::string::npos) << icon.out << icon.why;
#endif
    r = finish(pid);
    ASSERT_EQ(r.code, 0) << r.out;
    Picture a, b;
    ASSERT_TRUE(a.load(plain)) << r.out;
    ASSERT_TRUE(b.load(extras)) << r.out;
    const int line = separator_row(b) - separator_row(a);
    EXPECT_GE(line, 20) << "the version line moves the separator down";
    EXPECT_LE(line, 32);
    EXPECT_GT(skip_toggle_pixels(a), 100);
    EXPECT_LT(skip_toggle_pixels(b), 20) << skip_toggle_pixels(a);
}

// A host that offers an MSU-1 patch for the chosen game: a patch that cannot be applied keeps
// the offer, with its reason in a warning line over the buttons, and writes nothing; one that
// applies writes the patched copy beside the game, the copy becomes the game file and the
// offer goes.
TEST_F(LauncherWindow, Msu1OfferSaysWhyAPatchFailedAndSwitchesToThePatchedCopy) {
    const fs::path game = dir.path() / "game.nds", copy = dir.path() / "game.msu1.nds";
    fs::copy_file(VTR_SAMPLE_ROM, game);
    const fs::path truncated = dir.path() / "truncated.ips", good = dir.path() / "msu1.ips";
    std::ofstream(truncated, std::ios::binary) << std::string("PATCH\0\0", 7);
    // "MSU1" written at 0x10, then the end marker.
    std::ofstream(good, std::ios::binary) << std::string("PATCH\0\0\x10\0\x04MSU1EOF", 17);
    const std::string offer = shot("msu1_offer.png"), refused = shot("msu1_refused.png"),
                      applied = shot("msu1_applied.png");
    // The offer's "Patch ROM" button in a window tall enough to show it.
    const std::string patch = "size:1100x880;wait:10;shot:" + offer + ";click:216,691;wait:5;shot:";
    const std::vector<std::string> args = {launcher.string(), config.string(), game.string()};

    Run r =
        run({{"VTR_TEST_HOST_MSU1", truncated.string()}, {"VEZ_SCRIPT", patch + refused + ";quit"}},
            args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("launcher: IPS patch failed (" + truncated.string() + ")"),
              std::string::npos)
        << r.out;
    EXPECT_FALSE(fs::exists(copy));
    const Rgb warn = rgb(ds_theme().warn);
    Picture before, after;
    ASSERT_TRUE(before.load(offer) && after.load(refused)) << r.out;
    // The reason line, between the offer's text and its buttons.
    EXPECT_LT(before.count(72, 606, 320, 644, warn, 40), 10);
    EXPECT_GT(after.count(72, 606, 320, 644, warn, 40), 40);

    r = run({{"VTR_TEST_HOST_MSU1", good.string()}, {"VEZ_SCRIPT", patch + applied + ";quit"}},
            args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("launcher: wrote MSU-1 patched ROM: " + copy.string()), std::string::npos)
        << r.out;
    std::string expected = read_file(game);
    expected.replace(0x10, 4, "MSU1");
    EXPECT_TRUE(read_file(copy) == expected) << "the copy is the game with the patch applied";
    EXPECT_EQ(read_file(game), read_file(VTR_SAMPLE_ROM)) << "the game file itself is untouched";
    Picture done;
    ASSERT_TRUE(before.load(offer) && done.load(applied)) << r.out;
    // The offer's border and its Skip button at the panel's foot are gone with it.
    EXPECT_GT(before.count(40, 725, 410, 762, warn, 40), 40);
    EXPECT_LT(done.count(40, 725, 410, 762, warn, 40), 5);
}

// Where the test host's settings page puts the sound switch of a host table that offers it: the
// audio card's first row, its box at the card's right edge.
constexpr int kSoundBoxX = 1035, kSoundBoxY = 197;
int sound_box_ticked(const Picture& p) {
    return p.count(kSoundBoxX - 14, kSoundBoxY - 14, kSoundBoxX + 14, kSoundBoxY + 14,
                   rgb(ds_theme().accent), 40);
}

// "Enable sound" stands on the settings page only for a host whose input-controls table offers
// it, ticked while the sound is on; a click turns the settings the host gets back silent.
TEST_F(LauncherWindow, HostSoundSwitchTurnsTheReturnedSoundOff) {
    const std::string absent = shot("sound_absent.png"), on = shot("sound_on.png"),
                      off = shot("sound_off.png");
    const std::string page = "wait:10;press:##launcher/Settings;wait:5;shot:";
    Run r = run({{"VEZ_SCRIPT", page + absent + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(" sound=1\n"), std::string::npos) << r.out;
    const std::string box =
        ";click:" + std::to_string(kSoundBoxX) + "," + std::to_string(kSoundBoxY) + ";wait:5;shot:";
    r = run({{"VEZ_SCRIPT", page + on + box + off + ";quit"}, {"VTR_TEST_HOST_SOUND", "1"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find(" sound=0\n"), std::string::npos) << r.out;
    Picture a, b, c;
    ASSERT_TRUE(a.load(absent) && b.load(on) && c.load(off)) << r.out;
    EXPECT_EQ(sound_box_ticked(a), 0) << "no switch without the table";
    EXPECT_GT(sound_box_ticked(b), 50);
    EXPECT_LT(sound_box_ticked(c), 10);
}

// A PlayStation host that names a cover source: without a picture the game panel offers the
// download button at the picture area's top-right corner. Natively curl is there, so a click
// asks for the disc's serial and, with no disc chosen, the strip over the gallery says so;
// under wine the system has no curl.exe and the button stays disabled.
TEST_F(LauncherWindow, PlayStationCoverButtonSaysWhyNoCoverCanBeFetched) {
    const fs::path cards = dir.path() / "cards";
    fs::create_directories(cards);
    for (const char* card : {"card1.mcd", "card2.mcd"}) std::ofstream(cards / card).put('\n');
    const std::string before = shot("cover_before.png"), after = shot("cover_after.png");
    // A window tall enough for the picture: below 96 pixels of it the panel draws none.
    Run r = run({{"VEZ_SCRIPT", "size:1100x840;wait:20;shot:" + before +
                                    ";click:385,161;wait:30;shot:" + after + ";quit"},
                 {"VTR_TEST_HOST_COVER", "https://127.0.0.1/{serial}.jpg"}},
                {"--cards", cards.string(), launcher.string(), config.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture a, b;
    ASSERT_TRUE(a.load(before)) << r.out;
    ASSERT_TRUE(b.load(after)) << r.out;
    // The button's face in the control colour, clear of the gallery's placeholder.
    const LauncherTheme psx = launcher_theme_for_game("psx");
    EXPECT_GT(a.count(340, 136, 420, 186, rgb(psx.control), 6), 300);
    // Text-coloured pixels between the button and the disc's facts, where the strip comes over
    // the gallery's last line; the picture, and so the strip, moves with the window's height.
    const Rgb ink = rgb(psx.text);
    const int quiet = a.count(30, 186, 420, a.h * 45 / 100, ink, 40),
              told = b.count(30, 186, 420, b.h * 45 / 100, ink, 40);
#ifdef _WIN32
    EXPECT_LT(told, quiet + 50) << "a disabled button starts nothing";
#else
    EXPECT_GT(told, quiet + 100) << "the strip says the disc has no serial";
#endif
}

// A PlayStation host with card images and no card reader: the dashboard's card row says the
// chosen card was not inspected, where it would otherwise count no blocks used.
TEST_F(LauncherWindow, PlayStationCardNobodyCouldReadSaysNotInspected) {
    const fs::path cards = dir.path() / "cards";
    fs::create_directories(cards);
    std::ofstream(cards / "card1.mcd") << "SAVE ONE\n";
    std::ofstream(cards / "card2.mcd").put('\n');
    const std::string png = shot("card_not_inspected.png");
    Run r = run({{"VEZ_SCRIPT", "size:1100x840;wait:20;shot:" + png + ";quit"}},
                {"--cards", cards.string(), launcher.string(), config.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png)) << r.out;
    // After the card's name: "not inspected" runs on where "0 / 15" would have ended.
    const Rgb muted = rgb(launcher_theme_for_game("psx").text_muted);
    EXPECT_GT(p.count(815, 474, 860, 494, muted, 40), 20);
}

// An uncompressed 32-bit picture of one colour, as the shell loads the interface pictures.
void write_tga(const fs::path& path, int w, int h, Rgb c) {
    std::string bytes(18, '\0');
    bytes[2] = 2; // true colour
    bytes[12] = static_cast<char>(w & 0xFF);
    bytes[13] = static_cast<char>(w >> 8);
    bytes[14] = static_cast<char>(h & 0xFF);
    bytes[15] = static_cast<char>(h >> 8);
    bytes[16] = 32;
    bytes[17] = 8;
    for (int i = 0; i < w * h; ++i)
        bytes += {static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r), '\xFF'};
    std::ofstream(path, std::ios::binary) << bytes;
}

// The player strip and the memory-card tabs are reached by the arrow keys: from a clicked tab
// the right arrow moves onto the next one and Space selects it.
TEST_F(LauncherWindow, PlayerAndCardTabsAreReachedByArrowKeys) {
    const fs::path cards = dir.path() / "cards";
    fs::create_directories(cards);
    std::ofstream(cards / "card1.mcd") << "SAVE ONE\n";
    std::ofstream(cards / "card2.mcd").put('\n');
    const std::string before = shot("tabs_before.png"), after = shot("tabs_after.png");
    // Player 1's tab (590,139), then Card 1's (590,459).
    Run r = run({{"VTR_TEST_HOST_PLAYERS", "4"},
                 {"VEZ_SCRIPT", "size:1100x768;wait:10;shot:" + before +
                                    ";click:590,139;wait:3;key:right;wait:3;key:space;wait:3;"
                                    "click:590,459;wait:3;key:right;wait:3;key:space;wait:3;"
                                    "shot:" +
                                    after + ";quit"}},
                {"--cards", cards.string(), launcher.string(), config.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture a, b;
    ASSERT_TRUE(a.load(before) && b.load(after)) << r.out;
    // The selection bar along the bottom of the selected tab, for each strip's two tabs.
    const Rgb accent = rgb(launcher_theme_for_game("psx").accent);
    auto bar = [&](const Picture& p, int x0, int y) {
        return p.count(x0, y - 4, x0 + 260, y + 3, accent, 40);
    };
    for (int y : {153, 473}) {
        EXPECT_GT(bar(a, 460, y), 300) << "first tab selected at " << y;
        EXPECT_LT(bar(a, 770, y), 30) << y;
        EXPECT_LT(bar(b, 460, y), 30) << "arrow and Space moved the selection at " << y;
        EXPECT_GT(bar(b, 770, y), 300) << y;
    }
}

// A Transfer Pak card draws the cartridge picture of the kind the host's check names, with the
// cartridge's title and its header and ID line.
TEST_F(LauncherWindow, TransferPakCardShowsTheCartridgeOfItsKind) {
    fs::create_directories(launcher / "assets" / "img");
    const Rgb blue_kind{255, 0, 255}, plain{0, 255, 0};
    write_tga(launcher / "assets" / "img" / "cart_blue.tga", 60, 39, blue_kind);
    write_tga(launcher / "assets" / "img" / "cart_empty.tga", 60, 39, plain);
    const fs::path cart = dir.path() / "quest.gb";
    std::ofstream(cart, std::ios::binary) << "GBROM";
    const std::string png = shot("tpak_card.png");
    Run r = run({{"VTR_TEST_HOST_PROFILE", "n64"},
                 {"VTR_TEST_HOST_CART", cart.string()},
                 {"VEZ_SCRIPT", "size:1100x768;wait:10;shot:" + png + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png)) << r.out;
    // The card right of player 1's panel: the kind's picture, not the plain one.
    EXPECT_GT(p.count(780, 230, 1060, 320, blue_kind, 10), 5000);
    EXPECT_EQ(p.count(780, 230, 1060, 320, plain, 10), 0);
    // The title in the text colour, the header and ID line under it in text_muted.
    const LauncherTheme theme = launcher_theme_for_game("n64");
    EXPECT_GT(p.count(780, 324, 900, 342, rgb(theme.text), 60), 40);
    EXPECT_GT(p.count(780, 350, 1030, 368, rgb(theme.text_muted), 50), 40);
}

// "Remove..." asks in the "Remove content" modal, whose keys start on Cancel (an arrow shows the
// cursor there): Space keeps the pack; the left arrow and Space on Remove have the host delete
// it, and the page then lists nothing.
TEST_F(LauncherWindow, RemoveContentAsksThenTheHostRemovesThePack) {
    const std::string modal = shot("content_remove_modal.png"), kept = shot("content_kept.png"),
                      gone = shot("content_removed.png");
    const std::string ask = "click:72,339;wait:5;"; // "Remove..."
    Run r = run(
        {{"VTR_TEST_HOST_CONTENT", "1"},
         {"VEZ_SCRIPT", "size:1100x768;wait:5;view:custom_content;wait:5;" + ask + "shot:" + modal +
                            ";key:right;wait:3;key:space;wait:5;shot:" + kept + ";" + ask +
                            "key:left;wait:3;key:space;wait:5;shot:" + gone + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("content removed=forest-pack \n"), std::string::npos) << r.out;
    Picture m, k, g;
    ASSERT_TRUE(m.load(modal) && k.load(kept) && g.load(gone)) << r.out;
    const LauncherTheme theme = launcher_theme_for_game("nds");
    // The modal's texts in its middle; gone once it closed.
    EXPECT_GT(m.count(430, 355, 670, 405, rgb(theme.text), 60), 200);
    EXPECT_LT(k.count(430, 355, 670, 405, rgb(theme.text), 60), 20);
    EXPECT_LT(g.count(430, 355, 670, 405, rgb(theme.text), 60), 20);
    // The entry's warning line stays after Cancel and goes with the pack.
    EXPECT_GT(m.count(24, 304, 200, 322, rgb(theme.warn), 50), 40);
    EXPECT_GT(k.count(24, 304, 200, 322, rgb(theme.warn), 50), 40);
    EXPECT_EQ(g.count(24, 304, 200, 322, rgb(theme.warn), 50), 0);
}

// A gamepad source with no gamepad attached (none is, on this display) is not "connected": the
// player card says "no controller" in the muted colour, where the keyboard says "connected"
// in the good one.
TEST_F(LauncherWindow, GamepadSourceWithoutAPadSaysNoController) {
    const Rgb good = rgb(ds_theme().good);
    int lit[2] = {};
    for (int pad : {0, 1}) {
        const std::string png = shot(pad ? "player_no_controller.png" : "player_keyboard.png");
        Run r = run({{"VEZ_SCRIPT", "size:1100x840;wait:20;shot:" + png + ";quit"},
                     {"VTR_TEST_HOST_PAD_SOURCE", pad ? "1" : "0"}});
        ASSERT_EQ(r.code, 0) << r.out;
        Picture p;
        ASSERT_TRUE(p.load(png)) << r.out;
        lit[pad] = p.count(0, 0, p.w, p.h, good, 30);
    }
    EXPECT_GT(lit[0], 60) << "the keyboard's \"connected\" is not drawn";
    EXPECT_LT(lit[1], lit[0] / 4) << "a gamepad source without a pad reads as connected";
}

// The pads the shell polls reach the screens each frame: with the test host's virtual gamepad
// attached, a gamepad player's card says "connected" and its source combo lists the pad under
// Keyboard; without it the card says "no controller" and that row holds only the muted
// "(no gamepad connected)".
TEST_F(LauncherWindow, PolledPadReachesThePlayerCardAndItsSourceList) {
    const LauncherTheme theme = ds_theme();
    struct Count {
        int connected, listed;
    };
    Count seen[2] = {};
    for (bool pad : {false, true}) {
        const std::string card = shot(pad ? "pad_card.png" : "pad_card_none.png"),
                          list = shot(pad ? "pad_list.png" : "pad_list_none.png");
        std::vector<std::string> args = {launcher.string(), config.string()};
        if (pad) args.insert(args.begin(), "--pad");
        Run r = run({{"VEZ_SCRIPT", "size:1100x840;wait:20;shot:" + card +
                                        ";click:757,297;wait:4;shot:" + list + ";quit"},
                     {"VTR_TEST_HOST_PAD_SOURCE", "1"}},
                    args);
        ASSERT_EQ(r.code, 0) << r.out;
        Picture c, l;
        ASSERT_TRUE(c.load(card) && l.load(list)) << r.out;
        // The status beside Configure; the combo's row under Keyboard.
        seen[pad] = {c.count(850, 338, 1050, 366, rgb(theme.good), 40),
                     l.count(470, 388, 700, 412, rgb(theme.text), 40)};
    }
    EXPECT_GT(seen[1].connected, 60) << "an attached pad's player is not \"connected\"";
    EXPECT_LT(seen[0].connected, seen[1].connected / 4) << "no pad, yet \"connected\"";
    EXPECT_GT(seen[1].listed, 60) << "the attached pad is not in the source list";
    EXPECT_LT(seen[0].listed, seen[1].listed / 4) << "a pad listed with none attached";
}

TEST_F(LauncherWindow, ScriptWaitsShootsAndQuits) {
    const std::string png = shot("a.png");
    Run r = run({{"VEZ_SCRIPT", "wait:2;shot:" + png + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("[dbg] script: 3 commands\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("result=1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("settings: window_scale=2 volume=80 audio_freq=48000 player_name=Tester"),
              std::string::npos)
        << r.out;
    int w = 0, h = 0;
    ASSERT_TRUE(shot_size(r.out, png, &w, &h)) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png));
    EXPECT_EQ(p.w, w);
    EXPECT_EQ(p.h, h);
    expect_ds_frame(p, 1, rgb(ds_theme().accent2));
}

TEST_F(LauncherWindow, SmokeFramesCloseAndWriteTheWindowSize) {
    Run r = run({{"VEZ_SMOKE_FRAMES", "3"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("result=1\n"), std::string::npos) << r.out;
    const std::string ini = read_text_lf(config.parent_path() / "launcher-window.ini");
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(ini.c_str(),
                          "# Launcher dimensions in logical UI units.\nlogical_width=%d\n"
                          "logical_height=%d\n",
                          &w, &h),
              2)
        << ini;
    EXPECT_GE(w, 200);
    EXPECT_GE(h, 200);
}

TEST_F(LauncherWindow, WithoutAConfigurationFolderNoWindowSizeIsWritten) {
    Run r = run({{"VEZ_SMOKE_FRAMES", "3"}}, {launcher.string(), "-"});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("result=1\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(config.parent_path() / "launcher-window.ini"));
}

TEST_F(LauncherWindow, BootTimingMarksComeInOrder) {
    Run r = run({{"VEZ_SMOKE_FRAMES", "2"}, {"VEZ_BOOT_TIMING", "1"}});
    ASSERT_EQ(r.code, 0) << r.out;
    const char* const marks[] = {
        "vui:run_window:enter",  "vui:platform_open:begin", "vui:platform_open:window+gl_ready",
        "vui:model+binds_ready", "vui:backend_run:begin",   "vui:imgui_gl_ready",
        "vui:textures_loaded",   "vui:fonts_built",         "vui:first_swap",
        "vui:action_requested",  "vui:input_closed",        "vui:backend_closed",
        "vui:platform_closed"};
    size_t at = 0;
    for (const char* m : marks) {
        size_t next = r.out.find(std::string("ms  ") + m + "\n", at);
        ASSERT_NE(next, std::string::npos) << m << " missing or out of order\n" << r.out;
        at = next;
    }
    EXPECT_NE(r.out.find("[boot-timing] +"), std::string::npos);
}

TEST_F(LauncherWindow, ForcedScaleTwoRendersAtDoubleDensity) {
    const std::string png = shot("x2.png");
    Run r = run({{"VEZ_SCRIPT", "wait:2;shot:" + png + ";quit"}, {"VEZ_FORCE_SCALE", "2"}});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png)) << r.out;
    expect_ds_frame(p, 2, rgb(ds_theme().accent2));
    // The logical size written at the close is half the pixel size.
    const std::string ini = read_text_lf(config.parent_path() / "launcher-window.ini");
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(ini.c_str(), "%*[^\n]\nlogical_width=%d\nlogical_height=%d", &w, &h), 2);
    EXPECT_EQ(w, p.w / 2);
    EXPECT_EQ(h, p.h / 2);
}

TEST_F(LauncherWindow, ThemeFileAccentChangesTheProbedColour) {
    std::ofstream(launcher / "assets" / "theme_game.ini") << "[colors]\naccent2=#E02010\n";
    const std::string png = shot("accent.png");
    Run r = run({{"VEZ_SCRIPT", "wait:2;shot:" + png + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png)) << r.out;
    expect_ds_frame(p, 1, Rgb{0xE0, 0x20, 0x10});
}

TEST_F(LauncherWindow, LoadingWindowReturnsTheCallbacksResult) {
    const std::string png = shot("loading.png");
    Run r = run({{"VEZ_LOADING_SCRIPT", "wait:3;shot:" + png + ";quit"}},
                {"--loading", launcher.string()});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("[dbg] script: 3 commands\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("loading=7 "), std::string::npos) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(png)) << r.out;
    // The moving bar (Dear ImGui's progress colour) runs across the panel.
    bool bar = false;
    for (int y = 0; y < p.h && !bar; ++y) bar = !p.runs(y, Rgb{230, 179, 0}, 24, 8).empty();
    EXPECT_TRUE(bar);
}

TEST_F(LauncherWindow, SmallUsableBoundsKeepTheHeader) {
    const std::string png = shot("small.png");
    Run r = run(
        {{"VEZ_SCRIPT", "wait:2;shot:" + png + ";quit"}, {"VEZ_FORCE_USABLE_BOUNDS", "820x600"}});
    ASSERT_EQ(r.code, 0) << r.out;
    int w = 0, h = 0;
    ASSERT_TRUE(shot_size(r.out, png, &w, &h)) << r.out;
    EXPECT_LE(w, 820);
    EXPECT_LE(h, 600);
    Picture p;
    ASSERT_TRUE(p.load(png));
    expect_ds_frame(p, 1, rgb(ds_theme().accent2));
}

// Run alone on a screen of 3904 x 2224, so a 3840 x 2160 window fits with its margin.
TEST_F(LauncherWindow, LargeWindowKeepsTheHeader) {
    if (!std::getenv("VTR_LARGE_SCREEN")) GTEST_SKIP() << "needs the large screen run";
    const std::string png = shot("large.png");
    std::ofstream(config.parent_path() / "launcher-window.ini")
        << "logical_width=3840\nlogical_height=2160\n";
    Run r = run(
        {{"VEZ_SCRIPT", "wait:2;shot:" + png + ";quit"}, {"VEZ_FORCE_USABLE_BOUNDS", "3904x2224"}});
    ASSERT_EQ(r.code, 0) << r.out;
    int w = 0, h = 0;
    ASSERT_TRUE(shot_size(r.out, png, &w, &h)) << r.out;
    EXPECT_EQ(w, 3840);
    EXPECT_EQ(h, 2160);
    Picture p;
    ASSERT_TRUE(p.load(png));
    expect_ds_frame(p, 1, rgb(ds_theme().accent2));
}

// A run of at least min_len pixels near c on any row from y0 to y1, left of x_max.
bool any_run(const Picture& p, int y0, int y1, int x_max, Rgb c, int tol, int min_len) {
    for (int y = y0; y < y1 && y < p.h; ++y)
        for (auto r : p.runs(y, c, tol, min_len))
            if (r.first < x_max) return true;
    return false;
}

#ifndef _WIN32
// A host whose game-file patterns hold an any-file pattern: the desktop dialog (zenity here)
// runs with two filters, the extensions and "*" on its own, and its choice is taken without a
// refusal (an any-file pattern accepts every name). Zenity is the Linux desktop's dialog.
TEST_F(LauncherWindow, MixedPatternListReachesTheDesktopDialog) {
    const fs::path bin = dir.path() / "bin", args = dir.path() / "zenity-args.txt";
    const fs::path game = dir.path() / "picked.bin";
    const std::string picked = shot("mixed-picked.png");
    std::ofstream(game, std::ios::binary) << "not a game";
    fs::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\n"
                                     "printf '%s\\n' \"$@\" >> '"
                                  << args.string() << "'\necho '" << game.string() << "'\n";
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    // SDL's zenity dialog starts a thread it never joins, and what that thread holds reads as
    // leaked at exit (SDL has no frame pointers to name it by): no leak check for this child.
    std::string asan;
    plat_env_get("ASAN_OPTIONS", &asan);
    Run r = run(
        {{"PATH", bin.string() + ":/usr/bin:/bin"},
         {"DBUS_SESSION_BUS_ADDRESS", ""},
         {"ASAN_OPTIONS", asan + ":detect_leaks=0"},
         {"VTR_TEST_HOST_GAME_PATTERNS", "1"},
         {"VEZ_SCRIPT", "size:1100x720;wait:30;click:223,541;wait:30;shot:" + picked + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string seen = read_text_lf(args);
    EXPECT_NE(seen.find("--file-filter=Game image (.bin (other filenames also shown)) | *.bin\n"),
              std::string::npos)
        << seen << r.out;
    // SDL hands zenity every extension as "*.ext", so "*" arrives as "*.*".
    EXPECT_NE(seen.find("--file-filter=Any file | *.*\n"), std::string::npos) << seen;
    EXPECT_TRUE(fs::exists(picked)) << r.out; // the pick's file row, for a person to look at
}

// The dialog check runs beside the first frames, which take a zenity on the path as able to
// run: one that then fails leaves the game panel as it is without any desktop dialog. Zenity
// is the Linux desktop's dialog.
TEST_F(LauncherWindow, AZenityThatCannotRunEndsWithTheBuiltInBrowseRow) {
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "zenity") << "#!/bin/sh\nsleep 0.3\nexit 1\n";
    fs::permissions(bin / "zenity", fs::perms::owner_all);
    std::string failing = shot("zenity-failing.png"), none = shot("zenity-none.png");
    Run a = run({{"PATH", bin.string()},
                 {"VEZ_SCRIPT", "size:1100x720;wait:90;shot:" + failing + ";quit"}});
    Run b = run({{"VEZ_NO_DESKTOP_PICKER", "1"},
                 {"VEZ_SCRIPT", "size:1100x720;wait:90;shot:" + none + ";quit"}});
    EXPECT_NE(a.out.find("result=1"), std::string::npos) << a.out;
    EXPECT_NE(b.out.find("result=1"), std::string::npos) << b.out;
    Picture pa, pb;
    ASSERT_TRUE(pa.load(failing));
    ASSERT_TRUE(pb.load(none));
    ASSERT_TRUE(pa.w == pb.w && pa.h == pb.h);
    // The game panel (left column) is compared: the pointer left where the display put it may
    // hover a control of the right column in one run and not yet in the other.
    const int panel_right = 440;
    int differ = 0;
    for (int y = 0; y < pa.h; ++y)
        for (int x = 0; x < panel_right; ++x) differ += !near(pa.at(x, y), pb.at(x, y), 0);
    EXPECT_EQ(differ, 0);
}
#endif

// No desktop dialog: at a fixed window size, the game panel's Browse opens the in-window browser in
// the launcher's folder, a click on its games folder opens that, the dump is taken by a click on
// its row or by its bare name typed into the file field, and the verdict and the Play gate follow
// the chosen dump.
// Natively it runs alone on a display of its own (the launcher_window_browser test): another
// window on the same display can take the pointer its clicks move.
TEST_F(LauncherWindow, BrowseWithoutADesktopDialogUsesTheInWindowBrowser) {
#ifndef _WIN32
    if (!std::getenv("VTR_OWN_DISPLAY")) GTEST_SKIP() << "runs as launcher_window_browser";
#endif
    const fs::path library = dir.path() / "library", games = library / "games";
    fs::create_directories(games);
    fs::copy_file(VTR_SAMPLE_ROM, games / "Vantaris.nds");
    std::ofstream(games / "Wrong.nds", std::ios::binary) << std::string(4096, 'w');
    // The browser's rows start at (300,281), 26 apart: the launcher's folder lists only the
    // games folder, which lists the two dumps. The file field is at (560,572).
    struct Case {
        const char* name;
        bool verified;
        const char* take; // how the dump is chosen once the games folder is open
    };
    for (const Case c : {Case{"Vantaris.nds", true, "click:300,281;wait:2"},
                         Case{"Wrong.nds", false, "click:560,572;wait:2;text:Wrong.nds;wait:2"}}) {
        SCOPED_TRACE(c.name);
        std::string tag = c.verified ? "verified" : "wrong";
        std::string browser = shot(("browser-" + tag + ".png").c_str());
        std::string panel = shot(("panel-" + tag + ".png").c_str());
        Run r = run({{"VEZ_NO_DESKTOP_PICKER", "1"},
                     {"VORTIQ_APPIMAGE_PATH", (library / "launcher.AppImage").string()},
                     {"VEZ_SCRIPT",
                      "size:1100x720;wait:5;click:223,457;wait:10;click:300,281;"
                      "wait:10;" +
                          std::string(c.take) + ";shot:" + browser +
                          ";click:303,628;wait:5;shot:" + panel + ";play"}});
        // The sample starts the game (result 0); the other dump closes the window (1).
        EXPECT_NE(r.out.find(c.verified ? "result=0" : "result=1"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.verified ? "[dbg] Play requested through the normal button action"
                                        : "[dbg] Play refused by the normal launch gate"),
                  std::string::npos)
            << r.out;
        Picture b, p;
        ASSERT_TRUE(b.load(browser));
        ASSERT_TRUE(p.load(panel));
        // The browser's title in the accent colour, over the panel.
        EXPECT_TRUE(any_run(b, 70, 100, 300, rgb(ds_theme().accent), 40, 3));
        // The verdict line: good with a tick for the sample, warn for the other dump.
        EXPECT_EQ(any_run(p, 150, 480, 440, rgb(ds_theme().good), 40, 3), c.verified);
        EXPECT_EQ(any_run(p, 150, 480, 440, rgb(ds_theme().warn), 40, 3), !c.verified);
    }
}

// A host that imports its system files: the panel shows the system-menu picture, the keys row
// and the host's message; the keys backup is chosen through the in-window browser and comes
// back to the host's buffer.
TEST_F(LauncherWindow, SystemFilesRowsChooseTheConsoleKeysBackup) {
#ifndef _WIN32
    if (!std::getenv("VTR_OWN_DISPLAY")) GTEST_SKIP() << "runs as launcher_window_system_files";
#endif
    fs::path fixtures = dir.path() / "fixtures";
    fs::create_directories(fixtures);
    std::ofstream(fixtures / "keys.bin", std::ios::binary) << "KEYS";
    const std::string rows = shot("system-files.png"), chosen = shot("system-keys.png");
    Run r =
        run({{"VEZ_NO_DESKTOP_PICKER", "1"},
             {"VTR_TEST_HOST_SYSTEM_FILES", "1"},
             {"VEZ_SCRIPT", "size:1100x720;wait:5;click:98,421;wait:3;shot:" + rows +
                                ";click:152,543;wait:3;text:" + (fixtures / "keys.bin").string() +
                                ";wait:2;click:303,628;wait:4;shot:" + chosen + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("result=1\n"), std::string::npos) << r.out;
    Picture p;
    ASSERT_TRUE(p.load(rows));
    // The drawn system menu's tile outline colour, near the top of the game panel.
    EXPECT_GT(p.count(40, 60, 440, 260, Rgb{0x36, 0xB7, 0xDD}, 30), 20) << "no system picture";
    EXPECT_NE(r.out.find("keys=" + (fixtures / "keys.bin").string() + "\n"), std::string::npos)
        << r.out;
}

// A host with a managed soundtrack and music content: the settings' audio card offers the
// "Soundtrack" chooser, whose choice reaches the host's table, and "Import music pack..." goes
// through the in-window browser to the "Import custom content" dialog, where the player renames
// the pack before the host's importer sees it.
TEST_F(LauncherWindow, SoundtrackChooserAndMusicImportAskForTheName) {
#ifndef _WIN32
    if (!std::getenv("VTR_OWN_DISPLAY")) GTEST_SKIP() << "runs as launcher_window_soundtrack";
#endif
    const fs::path pack = dir.path() / "hero.zip";
    std::ofstream(pack, std::ios::binary) << "PK";
    const std::string card = shot("soundtrack-card.png"), dialog = shot("import-dialog.png");
    // Settings (859,47); the chooser (816,307) and its "Chiptune" row (628,409); "Import music
    // pack..." (663,375); the browser's action (303,628); the dialog's Import (373,449).
    Run r = run({{"VEZ_NO_DESKTOP_PICKER", "1"},
                 {"VTR_TEST_HOST_MUSIC", "1"},
                 {"VEZ_SCRIPT",
                  "size:1100x720;wait:5;click:859,47;wait:5;click:816,307;wait:3;"
                  "click:628,409;wait:3;shot:" +
                      card + ";click:663,375;wait:5;text:" + pack.string() +
                      ";wait:2;click:303,628;wait:5;text:Hero theme;wait:2;shot:" + dialog +
                      ";click:373,449;wait:5;quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("music=chip\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("import music-pack " + pack.string() + " [Hero theme]\n"),
              std::string::npos)
        << r.out;
    Picture d;
    ASSERT_TRUE(d.load(dialog));
    const LauncherTheme theme = ds_theme();
    // The dialog's muted source line under the name field.
    EXPECT_GT(d.count(314, 364, 560, 384, rgb(theme.text_muted), 60), 10) << "no source line";
}

// The PlayStation 2 dashboard draws its three-column mark where the brand picture goes, and its
// footer offers no "Skip launcher on boot" where the DS dashboard does.
TEST_F(LauncherWindow, PlayStation2DashboardDrawsItsMarkAndNoSkipToggle) {
    const std::string ps2 = shot("ps2_dash.png"), ds = shot("ds_dash.png");
    Run r =
        run({{"VTR_TEST_HOST_PROFILE", "ps2"}, {"VEZ_SCRIPT", "wait:20;shot:" + ps2 + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    r = run({{"VEZ_SCRIPT", "wait:20;shot:" + ds + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    Picture a, b;
    ASSERT_TRUE(a.load(ps2)) << r.out;
    ASSERT_TRUE(b.load(ds)) << r.out;
    const Rgb front{42, 111, 230};
    EXPECT_GT(a.count(24, 28, 66, 72, front, 24), 40) << "no drawn mark";
    EXPECT_EQ(b.count(24, 28, 66, 72, front, 24), 0) << "the DS header has no mark";
    // The skip toggle's label, left in the footer row.
    const Rgb text = rgb(ds_theme().text);
    const int footer = a.h - 80;
    EXPECT_GT(b.count(60, footer, 240, a.h - 40, text, 60), 20) << "the DS offers the toggle";
    EXPECT_LT(a.count(60, footer, 240, a.h - 40, text, 60), 5) << "a skip toggle shown";
}

// A host whose disc check refuses and asks to end: the window closes by itself and the entry
// answers 4 without committing, so the record keeps even the netplay block a close would clear.
TEST_F(LauncherWindow, AHostThatAsksToEndGetsItsRecordBackUntouched) {
    const fs::path game = dir.path() / "game.iso";
    std::ofstream(game, std::ios::binary) << "not a disc";
    const std::string later = shot("ended-later.png");
    Run r = run({{"VTR_TEST_HOST_PROFILE", "gamecube"},
                 {"VTR_TEST_HOST_END_ON_VERIFY", "1"},
                 {"VEZ_SCRIPT", "wait:30;shot:" + later + ";quit"}},
                {launcher.string(), config.string(), game.string()});
    EXPECT_FALSE(fs::exists(later)) << "the window kept running after the host asked to end";
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("result=4\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("netplay_block=90\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("chosen=\n"), std::string::npos) << r.out;
}

// A host whose profile lists the save and system panels (the test host's GameCube setup), with
// no desktop dialog: the game panel's battery save is imported through the in-window browser
// and cleared with its backup, the save panel shows the host's card, and the system panel's
// BIOS is chosen the same way, a file that fails the host's check first, the verdict following.
// Natively it runs alone on a display of its own (the launcher_window_media test).
TEST_F(LauncherWindow, SaveAndSystemPanelsChooseThroughTheInWindowBrowser) {
#ifndef _WIN32
    if (!std::getenv("VTR_OWN_DISPLAY")) GTEST_SKIP() << "runs as launcher_window_media";
#endif
    fs::path fixtures = dir.path() / "fixtures";
    fs::create_directories(fixtures);
    std::ofstream(fixtures / "good.bin", std::ios::binary) << "VTRBIOS1 fixture";
    std::ofstream(fixtures / "bad.bin", std::ios::binary) << "NOT A BIOS";
    std::ofstream(fixtures / "import.sav", std::ios::binary) << "SAVEDATA-import";
    const fs::path save = dir.path() / "game.sav";
    const std::string dash = shot("media-dash.png"), imported = shot("media-imported.png"),
                      cleared = shot("media-cleared.png"), bad = shot("media-bios-bad.png"),
                      good = shot("media-bios-good.png");
    // Import (264,569) and Clear (357,569) of the save row; the browser's action (303,628);
    // Settings and the system panel's "Select BIOS..." (991,197).
    const std::string browse = ";wait:3;text:";
    const std::string use = ";wait:2;click:303,628;wait:4;shot:";
    Run r = run({{"VEZ_NO_DESKTOP_PICKER", "1"},
                 {"VTR_TEST_HOST_PROFILE", "gamecube"},
                 {"VTR_TEST_HOST_SAVE", save.string()},
                 {"VORTIQ_APPIMAGE_PATH", (fixtures / "launcher.AppImage").string()},
                 {"VEZ_SCRIPT",
                  "size:1100x740;wait:5;shot:" + dash + ";click:264,569" + browse + "import.sav" +
                      use + imported + ";click:357,569;wait:3;shot:" + cleared +
                      ";press:##launcher/Settings;wait:3;click:991,197" + browse + "bad.bin" + use +
                      bad + ";click:991,197" + browse + "good.bin" + use + good + ";quit"}});
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("bios=" + (fixtures / "good.bin").string() + "\n"), std::string::npos)
        << r.out;
    // Cleared after the import: the imported bytes are the backup, the save is gone.
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(read_text_lf(fs::path(save.string() + ".bak")), "SAVEDATA-import");
    const LauncherTheme theme = launcher_theme_for_game("gamecube");
    Picture d, i, c, b, g;
    ASSERT_TRUE(d.load(dash) && i.load(imported) && c.load(cleared) && b.load(bad) && g.load(good));
    // The save panel's host card in the right column, under the controller panel and the room
    // of its pad picture: its "Card 1" and "No card" lines.
    EXPECT_GT(d.count(455, 430, 560, 480, rgb(theme.text), 60), 20) << "no save panel";
    // The status line under the save row: the import's, then the clear's.
    EXPECT_GT(i.count(48, 594, 260, 614, rgb(theme.text), 60), 20);
    EXPECT_GT(c.count(48, 594, 260, 614, rgb(theme.text), 60), 20);
    // The BIOS status line: warn for the refused file, good once the fixture passes.
    EXPECT_GT(b.count(48, 222, 280, 240, rgb(theme.warn), 40), 20);
    EXPECT_EQ(b.count(48, 222, 280, 240, rgb(theme.good), 40), 0);
    EXPECT_GT(g.count(48, 222, 280, 240, rgb(theme.good), 40), 20);
}

} // namespace
