// The run folder's pictures in a real window: the test hosts open the DS dashboard with its
// verdict, the controller page (by script and by a real click), the loading window, a Transfer
// Pak card, a memory-card tab with a disc verdict and a lobby row, once with the build's
// pictures and once with the fonts alone. Probes count each picture's own colours where it
// sits: many with the pictures, none (or only a stand-in glyph's few) without. Scale 2 needs a
// screen twice the window (VTR_LARGE_SCREEN=1); VTR_SHOT_DIR keeps the screenshots for a person to
// look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/real_input.h"
#ifndef _WIN32
#include <chrono>
#include <thread>

#include "tests/window/x_window.h"
#endif
// Last: on Windows its socket header defines "near", a name the probes use.
#include "tests/netplay/udp_holder.h"

#if !defined(VTR_TEST_HOST) || !defined(VTR_NETPLAY_HOST) || !defined(VTR_BUILD_ASSETS)
#error "VTR_TEST_HOST, VTR_NETPLAY_HOST and VTR_BUILD_ASSETS name the test hosts and assets"
#endif

namespace fs = std::filesystem;

namespace {

// Colours of the drawings (assets/art); where the probes look, the screens draw none of them
// without the pictures.
constexpr Rgb kAccent{0x14, 0xC9, 0xE2};    // the DS mark
constexpr Rgb kRing{0x54, 0x92, 0xED};      // the cover's ring
constexpr Rgb kBody{0x2A, 0x32, 0x3B};      // the pads' bodies
constexpr Rgb kCartridge{0x4C, 0x57, 0x63}; // the plain cartridge
constexpr Rgb kCube{0x46, 0xE3, 0x9B};      // the wordmark's green cube
constexpr Rgb kFlagRed{0xF4, 0x4A, 0x4A};   // the middle band of the sheet's German flag
constexpr Rgb kContacts{0xF5, 0xB2, 0x3C};  // the memory card's contacts
constexpr Rgb kGood{0x46, 0xE3, 0x9B};      // the verified disc of the verdict
constexpr Rgb kRingGrey{0x8E, 0x98, 0xA3};  // the ring of "nothing chosen"

// A picture's place in logical units, its colour, how many of its pixels a drawn picture
// shows there at scale 1 and how many the screen without it may show (a glyph of that colour
// that stands in for the picture).
struct Probe {
    const char* what;
    int x0, y0, x1, y1;
    Rgb colour;
    int tolerance;
    int drawn;
    int absent = 20;
};

const Probe kBrand{"brand mark", 28, 30, 70, 70, kAccent, 30, 200};
const Probe kBoxArt{"box art", 130, 170, 360, 330, kRing, 40, 400};
const Probe kPadBand{"pad band", 700, 180, 816, 260, kBody, 6, 2000};
const Probe kLoadingArt{"loading box art", 124, 89, 344, 329, kRing, 40, 400};
const Probe kCart{"cartridge", 870, 245, 950, 327, kCartridge, 6, 1000};
const Probe kWordmark{"wordmark", 78, 66, 150, 94, kCube, 30, 20};
const Probe kN64Pad{"N64 pad band", 525, 245, 655, 327, kBody, 6, 2000};
const Probe kMemcard{"memory card", 460, 460, 566, 580, kContacts, 20, 300};
// The cartridge verdict line under the cover (of the window fixed_size gives) draws the kit's
// thin green tick, pictures or not.
const Probe kVerdict{"verdict tick", 150, 402, 189, 438, kGood, 10, 10, 60};
// A disc console's verdict with no disc chosen, at the panel's top when the window is too low
// for a cover: the dash inside the ring, where the fonts alone leave an empty square.
const Probe kDiscVerdict{"disc verdict", 158, 155, 175, 162, kRingGrey, 30, 12};
const Probe kFlag{"lobby flag", 108, 215, 142, 240, kFlagRed, 40, 20};

struct Shot {
    Picture picture;
    int scale = 1;
    std::string out;
};

int pixels(const Shot& s, const Probe& p) {
    const int k = s.scale;
    return s.picture.count(p.x0 * k, p.y0 * k, p.x1 * k, p.y1 * k, p.colour, p.tolerance);
}

void expect_drawn(const Shot& with, const Shot& without, std::initializer_list<Probe> probes) {
    for (const Probe& p : probes) {
        const int area = with.scale * with.scale;
        EXPECT_GE(pixels(with, p), p.drawn * area) << p.what << " at scale " << with.scale;
        EXPECT_LT(pixels(without, p), p.absent * area) << p.what << " without pictures";
    }
}

class PicturesWindow : public ::testing::TestWithParam<int> {
public:
    TempDir dir{"pictures"};
    fs::path full = dir.path() / "full", bare = dir.path() / "bare";

    void SetUp() override {
        if (GetParam() > 1 && !std::getenv("VTR_LARGE_SCREEN"))
            GTEST_SKIP() << "scale 2 runs on a screen of its own (VTR_LARGE_SCREEN=1)";
        std::error_code ec;
        for (const fs::path& l : {full, bare}) {
            fs::create_directories(l / "assets");
            fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", l / "assets" / "fonts",
                     fs::copy_options::recursive, ec);
        }
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "img", full / "assets" / "img",
                 fs::copy_options::recursive, ec);
        ASSERT_TRUE(fs::exists(full / "assets" / "img" / "pad_nds.tga")) << "no pictures built";
        fs::create_directories(dir.path() / "app");
        fs::copy_file(VTR_SAMPLE_ROM, dir.path() / "Vantaris.nds");
    }

    // Runs a host over the launcher folder (full or bare) and loads the shots its script took,
    // named name_<n>.png in order, each of the scale this test runs at; `clicks` are xdotool's
    // words for real input into its window while the script runs.
    std::vector<Shot> run(const char* program, const fs::path& launcher, const std::string& name,
                          const std::vector<std::string>& steps, std::vector<std::string> args,
                          std::vector<window_test::EnvVar> env, const std::string& clicks = "") {
        const int scale = GetParam();
        const std::string tag =
            name + (launcher == bare ? "_bare" : "") + "_x" + std::to_string(scale);
        std::string script = "wait:20";
        std::vector<std::string> files;
        for (size_t i = 0; i < steps.size(); ++i) {
            files.push_back(
                (shot_folder(dir.path()) / (tag + "_" + std::to_string(i) + ".png")).string());
            script += ";" + steps[i] + "shot:" + files.back();
        }
        script += ";quit";
        // The loading window has no frames to wait for its first picture.
        const std::string loading = "wait:3" + script.substr(7);
        const std::string scale_text = std::to_string(scale);
        const std::string app = (dir.path() / "app").string();
        env.push_back({"VEZ_SCRIPT", script.c_str()});
        env.push_back({"VEZ_LOADING_SCRIPT", loading.c_str()});
        env.push_back({"APPDATA", app.c_str()});
        if (scale > 1) env.push_back({"VEZ_FORCE_SCALE", scale_text.c_str()});
        for (std::string& a : args)
            if (a == "@") a = launcher.string();
        const fs::path out = dir.path() / (tag + ".txt");
        const uint32_t pid =
            window_test::start_child(program, args, env, dir.path().string(), out.string());
        std::vector<Shot> shots;
        if (!pid) return shots;
        if (!clicks.empty()) {
            EXPECT_TRUE(window_test::real_input_drive(pid, "Vantaris - Launcher", clicks, out))
                << "xdotool did not reach the window";
        }
        const int code = plat_process_wait(pid);
        const std::string text = read_text_lf(out);
        EXPECT_EQ(code, 0) << text;
        for (const std::string& f : files) {
            Shot s;
            s.scale = scale;
            s.out = text;
            EXPECT_TRUE(s.picture.load(f)) << f << "\n" << text;
            shots.push_back(std::move(s));
        }
        return shots;
    }

    // The verdicts sit under the game panel's picture, which grows with the window's height,
    // and the window's height differs (768 natively, 741 or 880 under wine): the cases that
    // probe a verdict set a size every screen here has room for.
    std::string fixed_size() const {
        const int k = GetParam();
        return "size:" + std::to_string(1100 * k) + "x" + std::to_string(720 * k) + ";wait:5;";
    }

    std::vector<Shot> host(const fs::path& launcher, const std::string& name,
                           const std::vector<std::string>& steps, const char* profile = nullptr,
                           std::vector<std::string> args = {}) {
        if (args.empty()) args = {"@", "-", (dir.path() / "Vantaris.nds").string()};
        std::vector<window_test::EnvVar> env;
        if (profile) env.push_back({"VTR_TEST_HOST_PROFILE", profile});
        return run(VTR_TEST_HOST, launcher, name, steps, args, env);
    }
};

TEST_P(PicturesWindow, DsDashboardAndControllerPageDrawTheirPictures) {
    const std::vector<std::string> steps = {fixed_size(), "view:controller;wait:10;"};
    const std::vector<Shot> with = host(full, "ds", steps), without = host(bare, "ds", steps);
    ASSERT_EQ(with.size(), 2u);
    ASSERT_EQ(without.size(), 2u);
    expect_drawn(with[0], without[0], {kBrand, kBoxArt, kPadBand});
    expect_drawn(with[1], without[1], {kBrand});
    // The cartridge verdict is the tick either way: only the disc verdicts take a picture.
    for (const Shot* s : {&with[0], &without[0]}) {
        EXPECT_GE(pixels(*s, kVerdict), kVerdict.drawn * s->scale * s->scale)
            << "no verdict tick at scale " << s->scale;
        EXPECT_LT(pixels(*s, kVerdict), kVerdict.absent * s->scale * s->scale)
            << "a verdict picture";
    }
}

// The player's way to the controller page: a real click on the card's Configure button. The
// page keeps the brand mark and leaves the pad band of the dashboard behind. The click moves
// the display's one pointer, so the case runs where the run has the display to itself.
TEST_P(PicturesWindow, ConfigureClickOpensTheControllerPageUnderTheBrandMark) {
    VTR_NEEDS_REAL_INPUT_ALONE();
    const int k = GetParam();
    const std::string clicks = window_test::x_click(608 * k, 351 * k, "0.3", "0.5");
    const std::vector<std::string> args = {"@", "-", (dir.path() / "Vantaris.nds").string()};
    // Frames come at about 50 a second: the shot waits well past the click.
    const std::vector<std::string> steps = {"wait:240;"};
    const std::vector<Shot> with = run(VTR_TEST_HOST, full, "configure", steps, args, {}, clicks);
    const std::vector<Shot> without =
        run(VTR_TEST_HOST, bare, "configure", steps, args, {}, clicks);
    ASSERT_EQ(with.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    expect_drawn(with[0], without[0], {kBrand});
    EXPECT_LT(pixels(with[0], kPadBand), 20 * k * k) << "the click left the dashboard open\n"
                                                     << with[0].out;
}

TEST_P(PicturesWindow, LoadingWindowDrawsTheBoxArt) {
    const std::vector<Shot> with = host(full, "loading", {""}, nullptr, {"--loading", "@"});
    const std::vector<Shot> without = host(bare, "loading", {""}, nullptr, {"--loading", "@"});
    ASSERT_EQ(with.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    expect_drawn(with[0], without[0], {kLoadingArt});
}

TEST_P(PicturesWindow, TransferPakCardDrawsTheCartridge) {
    const std::vector<Shot> with = host(full, "tpak", {""}, "n64");
    const std::vector<Shot> without = host(bare, "tpak", {""}, "n64");
    ASSERT_EQ(with.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    expect_drawn(with[0], without[0], {kCart, kWordmark, kN64Pad});
}

// The memory-card tab of a disc console with memory cards, and its verdict with no disc chosen.
TEST_P(PicturesWindow, MemoryCardSlotDrawsTheCard) {
    const fs::path cards = dir.path() / "cards";
    fs::create_directories(cards);
    const std::vector<std::string> args = {"--cards", cards.string(), "@", "-"};
    const std::vector<Shot> with = host(full, "memcard", {fixed_size()}, nullptr, args);
    const std::vector<Shot> without = host(bare, "memcard", {fixed_size()}, nullptr, args);
    ASSERT_EQ(with.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    expect_drawn(with[0], without[0], {kMemcard, kDiscVerdict});
}

// The seat row of the room's host carries its country's flag, cut from the sheet; without the
// sheet the row shows the letters instead.
TEST_P(PicturesWindow, LobbyRowDrawsTheFlagFromTheSheet) {
    uint16_t port = 0;
    {
        netplay_test::UdpHolder probe;
        port = probe.port();
    }
    const std::vector<std::string> steps = {"netplay:host=127.0.0.1:" + std::to_string(port) +
                                            ";view:lobby;wait:30;"};
    const std::vector<std::string> args = {"@", (dir.path() / "Vantaris.nds").string(), "Hosty"};
    const std::vector<Shot> with = run(VTR_NETPLAY_HOST, full, "lobby", steps, args, {});
    const std::vector<Shot> without = run(VTR_NETPLAY_HOST, bare, "lobby", steps, args, {});
    ASSERT_EQ(with.size(), 1u);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_NE(with[0].out.find("flags: bundled sheet"), std::string::npos) << with[0].out;
    EXPECT_NE(without[0].out.find("[vui] no flag sheet at assets/img/flags.png"), std::string::npos)
        << without[0].out;
    expect_drawn(with[0], without[0], {kFlag});
}

#ifndef _WIN32
// The shipped icon reaches the window manager: X takes an icon property of at most 64K
// 32-bit items in one request, so a 256-pixel picture would leave the property empty.
TEST_P(PicturesWindow, WindowIconFromTheRunFolderReachesTheWindow) {
    if (GetParam() > 1) GTEST_SKIP() << "the icon does not depend on the scale";
    const std::string icon = (full / "assets" / "img" / "icon.png").string();
    const std::string title = "Pictures icon " + std::to_string(plat_process_id());
    const std::string app = (dir.path() / "app").string();
    const uint32_t pid =
        window_test::start_child(VTR_TEST_HOST, {full.string(), "-", "", title},
                                 {{"VTR_TEST_HOST_ICON", icon.c_str()},
                                  {"VEZ_SCRIPT", "wait:240;quit"},
                                  {"APPDATA", app.c_str()}},
                                 dir.path().string(), (dir.path() / "icon.txt").string());
    ASSERT_NE(pid, 0u);
    bool found = false;
    const XToolRun got = x_window_icon(title, "Icon (128 x 128)", dir.path() / "xprop.txt", &found);
    EXPECT_TRUE(found);
    EXPECT_NE(got.out.find("Icon (128 x 128)"), std::string::npos) << got.out << got.why;
    EXPECT_EQ(plat_process_wait(pid), 0) << read_text_lf(dir.path() / "icon.txt");
}
#endif

INSTANTIATE_TEST_SUITE_P(Scale, PicturesWindow, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return "x" + std::to_string(i.param);
                         });

} // namespace
