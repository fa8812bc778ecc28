// The game runtime command line (golden strings, options by setting, the environment), its
// quoting round trip, and the refusals of launch_runner before anything is started.
#include <gtest/gtest.h>

#include "digest/digest.h"
#include "host/host_settings.h"
#include "host/launch.h"
#include "platform/cmdline.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

// The golden files are written with POSIX separators, and the Windows build has goldens of
// its own with Windows paths, written out below.

namespace {

// One full set of inputs for a command line. A test changes the fields it is about and leaves the
// rest, so the defaults of ModState are part of what the golden strings check.
struct CommandFixture {
    ModState state;
    LaunchRequest request;
    LaunchPlan plan;
    LaunchEnv env;
    CommandFixture() {
        state.settings_path = "/cfg/VantarisVortiq/mods.ini";
        request.launcher_dir = "/opt/vtr";
        request.game_path = "/games/Vantaris.nds";
        request.layout = 1;
        request.adaptive_widescreen = true;
        // The request points into this same object. A copied fixture would still point at the
        // state of the one it was copied from, so each test makes its own and changes it in place.
        request.state = &state;
        plan.bios_dir = "/opt/vtr/bios";
        plan.generated = true;
        plan.firmware_state = "/cfg/VantarisVortiq/firmware-generated.bin";
        plan.network = "on";
    }
    // The line is built anew on each call, so a test may change a field and call again to see the
    // effect.
    std::string line() const { return render_command_line(build_command_args(request, plan, env)); }
};

// A plain substring search. Callers put blanks around the part they look for, so that an option
// ending in 4 can't match one that goes on with more digits, and a value can't match inside a
// longer word.
bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
}

#ifndef _WIN32
// Trailing line breaks are cut because the rendered line has none. Both characters are dropped, so
// a golden file saved with CRLF endings compares the same.
std::string golden(const char* name) {
    std::string text = read_file(std::filesystem::path(VTR_HOST_TEST_DATA) / name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The fixture goes in unchanged, so a new option, another order or a changed default in ModState
// shows up here as a difference from the golden file.
TEST(CommandLine, GeneratedFirmwareGolden) {
    CommandFixture f;
    EXPECT_EQ(f.line(), golden("cmdline_generated.txt"));
}

TEST(CommandLine, RetailFirmwareGolden) {
    CommandFixture f;
    f.plan.generated = false;
    // On POSIX a backslash is an ordinary character in a path, so this folder is passed on as
    // written. It ends in one to bring out the doubling in front of the closing quote.
    f.plan.bios_dir = "D:\\Dumps\\DS BIOS\\";
    f.plan.firmware_state = "/cfg/VantarisVortiq/firmware-retail.bin";
    f.request.layout = 3;
    f.request.fullscreen = 2;
    f.request.adaptive_widescreen = false;
    f.request.supersampling = 2;
    f.request.antialiasing = 4;
    // With HD rendering off, the internal resolution goes out as 1 and the HD antialiasing setting
    // no longer counts, so the 4 set on the request above decides.
    f.state.hd_rendering = false;
    f.state.frame_interpolation = true;
    f.state.zenko_controls = false;
    f.state.mouse_invert_y = true;
    f.state.cross_window_mouse_capture = true;
    f.state.diagnostics = false;
    f.state.virtual_stylus = -1;
    f.state.player_name = "Sam O'Neil";
    // The quotes inside the value have to be escaped, or the runtime would see the argument end at
    // the first of them.
    f.state.binding_values["jump"] = "Mouse \"4\"";
    EXPECT_EQ(f.line(), golden("cmdline_retail.txt"));
}

#endif

#ifdef _WIN32
// A player's Windows paths: backslashes, spaces, letters beyond ASCII and a folder that ends in
// a separator, whose backslash the quoting doubles before the closing quote.
TEST(CommandLine, WindowsPathsGolden) {
    CommandFixture f;
    f.request.launcher_dir = std::filesystem::path(u8"C:\\Program Files\\Vantaris Ärger");
    f.request.game_path = "D:\\Spiele\\Vantaris (Größe).nds";
    f.state.settings_path =
        std::filesystem::path(u8"C:\\Users\\Zoë\\AppData\\Roaming\\VantarisVortiq\\mods.ini");
    f.plan.bios_dir = std::filesystem::path(u8"E:\\DS BIOS\\");
    f.plan.firmware_state = std::filesystem::path(
        u8"C:\\Users\\Zoë\\AppData\\Roaming\\VantarisVortiq\\firmware-generated.bin");
    // The runtime, game.toml, diagnostics and savestates paths all derive from the launcher
    // folder, while the settings path comes from the state. Quoting is decided per argument: words
    // such as separate stay bare, but the "on" after --network is quoted, and the comparison is
    // exact. Stylus binds are passed as names, not codes: the default key code 43 becomes "Tab"
    // and pad code 109 becomes "Pad LT".
    EXPECT_EQ(f.line(),
              "\"C:\\Program Files\\Vantaris Ärger\\gamehost.exe\" \"E:\\DS BIOS\\\\\" "
              "--interactive --rom \"D:\\Spiele\\Vantaris (Größe).nds\" --config \"C:\\Program "
              "Files\\Vantaris Ärger\\game.toml\" --screen-layout separate --fullscreen off "
              "--adaptive-widescreen top --internal-resolution 4 --texture-upscale 1 "
              "--frame-interpolation off --supersampling 1 --antialiasing 8 "
              "--relative-mouse-touch on --relative-mouse-sensitivity 13 "
              "--relative-mouse-invert-y off --relative-mouse-fire-key l --vtr-zenko-controls "
              "on --vtr-zenko-unified-window-focus off --vtr-virtual-stylus-sensitivity 20 "
              "--vtr-pad-aim-sensitivity 100 --startup-mode automatic --boot direct --network "
              "\"on\" --wfc \"on\" --wfc-provider \"wiimmfi\" --firmware-state-path "
              "\"C:\\Users\\Zoë\\AppData\\Roaming\\VantarisVortiq\\firmware-generated.bin\" "
              "--pip-corner \"bottom-right\" --pip-main-screen \"top\" --execution-model "
              "\"default\" --diagnostics \"on\" --diagnostics-dir \"C:\\Program Files\\Vantaris "
              "Ärger\\diagnostics\" --virtual-stylus \"on\" --virtual-stylus-bind \"Tab\" "
              "--virtual-stylus-tap-bind \"None\" --virtual-stylus-pad-hold-bind \"Pad LT\" "
              "--virtual-stylus-pad-tap-bind \"Pad A\" --runtime-settings-path "
              "\"C:\\Users\\Zoë\\AppData\\Roaming\\VantarisVortiq\\mods.ini\" --savestate-dir "
              "\"C:\\Program Files\\Vantaris Ärger\\savestates\" --player-name \"ndsvortiq\" "
              "--freebios --generated-firmware --keyboard-bindings "
              "\"82,81,80,79,29,27,22,4,20,26,40,42\" --gamepad-bindings "
              "\"12,13,14,15,1,2,3,4,10,11,7,5\" --vtr-bind-move-forward \"W\" "
              "--vtr-bind-move-back \"S\" --vtr-bind-move-left \"A\" --vtr-bind-move-right "
              "\"D\" --vtr-bind-jump \"Space\" --vtr-bind-orb-mode \"Left Ctrl\" "
              "--vtr-bind-boost-zoom \"Left Shift\" --vtr-bind-probe-lens \"C\" "
              "--vtr-bind-ui-left \"Q\" --vtr-bind-ui-right \"E\" --vtr-bind-ui-ok \"F\" "
              "--vtr-bind-shoot \"Mouse Left\" --vtr-bind-scan-shoot \"Mouse Right\" "
              "--vtr-bind-beam \"Mouse 5\" --vtr-bind-missile \"Mouse 4\" --vtr-bind-weapon1 "
              "\"1\" --vtr-bind-weapon2 \"2\" --vtr-bind-weapon3 \"3\" --vtr-bind-weapon4 \"4\" "
              "--vtr-bind-weapon5 \"5\" --vtr-bind-weapon6 \"6\" --vtr-bind-virtual-stylus "
              "\"Tab\" --vtr-bind-menu \"V\" --vtr-pad-bind-move-forward \"None\" "
              "--vtr-pad-bind-move-back \"None\" --vtr-pad-bind-move-left \"None\" "
              "--vtr-pad-bind-move-right \"None\" --vtr-pad-bind-jump \"Pad A\" "
              "--vtr-pad-bind-orb-mode \"Pad B\" --vtr-pad-bind-boost-zoom \"Pad RB\" "
              "--vtr-pad-bind-probe-lens \"Pad R3\" --vtr-pad-bind-ui-left \"None\" "
              "--vtr-pad-bind-ui-right \"None\" --vtr-pad-bind-ui-ok \"Pad Y\" "
              "--vtr-pad-bind-shoot \"Pad RT\" --vtr-pad-bind-scan-shoot \"Pad LT\" "
              "--vtr-pad-bind-beam \"Pad LB\" --vtr-pad-bind-missile \"Pad X\" "
              "--vtr-pad-bind-weapon1 \"None\" --vtr-pad-bind-weapon2 \"None\" "
              "--vtr-pad-bind-weapon3 \"None\" --vtr-pad-bind-weapon4 \"None\" "
              "--vtr-pad-bind-weapon5 \"None\" --vtr-pad-bind-weapon6 \"None\" "
              "--vtr-pad-bind-virtual-stylus \"None\" --vtr-pad-bind-menu \"Pad Start\"");
}
#endif

// The widths are the named ratio at a height of 192: 21:9 gives 192 * 21 / 9 = 448. Where that is
// no whole number the expected width is a little larger, 342 for 341.3 and 684 for 682.7.
TEST(CommandLine, WidescreenChoices) {
    struct Case {
        const char* mode;
        bool adaptive;
        const char* part;
    };
    const Case cases[] = {
        {"adaptive", true, nullptr},
        {"fixed-4-3", true, " --widescreen-width 256 "},
        {"fixed-5-3", true, " --widescreen-width 320 "},
        {"fixed-2-1", true, " --widescreen-width 384 "},
        {"fixed-21-9", true, " --widescreen-width 448 "},
        {"fixed-16-9", true, " --widescreen-width 342 "},
        {"fixed-32-9", true, " --widescreen-width 684 "},
        {"fixed-16-9", false, nullptr},
        {"no-such-mode", true, nullptr},
    };
    // The top or none word follows the request's flag alone, so a fixed ratio still says top. The
    // width needs both the flag and a known fixed mode. With the flag off, or with an unknown
    // mode, the option is left out instead of being sent with some default.
    for (const Case& c : cases) {
        CommandFixture f;
        f.state.widescreen_mode = c.mode;
        f.request.adaptive_widescreen = c.adaptive;
        std::string line = f.line();
        EXPECT_TRUE(
            has(line, c.adaptive ? " --adaptive-widescreen top " : " --adaptive-widescreen none "))
            << c.mode;
        if (c.part)
            EXPECT_TRUE(has(line, c.part)) << c.mode;
        else
            EXPECT_FALSE(has(line, "--widescreen-width")) << c.mode;
    }
}

// Layouts 2 to 5 share one word and differ only in the corner. Numbers out of range are not
// refused: 9 becomes pip in the default corner and -1 becomes stacked. The corner option is
// written for the other layouts too, with bottom-right.
TEST(CommandLine, LayoutAndFullscreenWords) {
    struct Case {
        int32_t layout;
        const char* screen;
        const char* corner;
    };
    const Case cases[] = {{0, "stacked", "bottom-right"}, {1, "separate", "bottom-right"},
                          {2, "pip", "bottom-left"},      {3, "pip", "bottom-right"},
                          {4, "pip", "top-right"},        {5, "pip", "top-left"},
                          {9, "pip", "bottom-right"},     {-1, "stacked", "bottom-right"}};
    for (const Case& c : cases) {
        CommandFixture f;
        f.request.layout = c.layout;
        std::string line = f.line();
        EXPECT_TRUE(has(line, std::string(" --screen-layout ") + c.screen + " ")) << c.layout;
        EXPECT_TRUE(has(line, std::string(" --pip-corner \"") + c.corner + "\" ")) << c.layout;
    }
    // The fourth entry is for a value past the last known choice, which falls back to off.
    const char* fullscreen[] = {"off", "borderless", "exclusive", "off"};
    for (int i = 0; i < 4; ++i) {
        CommandFixture f;
        f.request.fullscreen = i;
        EXPECT_TRUE(has(f.line(), std::string(" --fullscreen ") + fullscreen[i] + " ")) << i;
    }
}

TEST(CommandLine, AntialiasingTakesTheLargerOfBoth) {
    struct Case {
        bool hd;
        int32_t input;
        int32_t hd_aa;
        int32_t res;
        const char* aa;
        const char* ir;
    };
    // With HD on, the larger of the request's value and the HD setting wins: 0 and 8 give 8, 4 and
    // 2 give 4. With HD off, the HD setting and the resolution are both ignored, so the last row
    // sends 2 and 1 although the state holds 8 and 12.
    const Case cases[] = {{false, 0, 8, 4, "0", "1"},
                          {true, 0, 8, 4, "8", "4"},
                          {true, 4, 2, 6, "4", "6"},
                          {false, 2, 8, 12, "2", "1"}};
    for (const Case& c : cases) {
        CommandFixture f;
        f.state.hd_rendering = c.hd;
        f.state.hd_antialiasing = c.hd_aa;
        f.state.internal_resolution = c.res;
        f.request.antialiasing = c.input;
        std::string line = f.line();
        EXPECT_TRUE(has(line, std::string(" --antialiasing ") + c.aa + " "));
        EXPECT_TRUE(has(line, std::string(" --internal-resolution ") + c.ir + " "));
    }
}

TEST(CommandLine, InvalidPlayerNameIsLeftOut) {
    // These names break the rule of valid_player_name in length, blanks and ASCII. The whole
    // option disappears, so the runtime gets neither an empty name nor a shortened one.
    for (const char* name : {"", "Eleven char", " lead", "caf\xc3\xa9"}) {
        CommandFixture f;
        f.state.player_name = name;
        EXPECT_FALSE(has(f.line(), "--player-name")) << name;
    }
}

// Each row goes through launch_network first and the result is then rendered, so both the decision
// and its place on the line are checked. The training variable alone turns the network off. The
// offline variable does so only together with the review variable and has no effect by itself.
TEST(CommandLine, NetworkEnvironment) {
    struct Case {
        const char* pgo;
        const char* review;
        const char* offline;
        const char* port;
        bool ok;
        const char* network;
        const char* port_text;
    };
    // An accepted port is rewritten as a plain number, so "08080" goes out as "8080". The range
    // runs from 1 to 65535. Trailing letters, a sign or more digits than an integer can hold make
    // the launch fail with a message instead of dropping the port.
    const Case cases[] = {
        {"", "", "", "", true, "on", ""},
        {"1", "", "", "", true, "off", ""},
        {"", "1", "", "", true, "on", ""},
        {"", "1", "1", "", true, "off", ""},
        {"", "", "1", "", true, "on", ""},
        {"", "1", "", "08080", true, "on", "8080"},
        {"", "1", "", "65535", true, "on", "65535"},
        {"", "", "", "70000", true, "on", ""}, // the port counts only for a review
        {"", "1", "", "70000", false, "", ""},
        {"", "1", "", "0", false, "", ""},
        {"", "1", "", "80x", false, "", ""},
        {"", "1", "", "-80", false, "", ""},
        {"", "1", "", "99999999999999999999999", false, "", ""},
    };
    for (const Case& c : cases) {
        LaunchEnv env;
        env.pgo_training = c.pgo;
        env.owner_review = c.review;
        env.owner_review_offline = c.offline;
        env.owner_review_port = c.port;
        LaunchPlan plan;
        std::string message;
        // An assertion rather than an expectation, because the checks below read the plan or the
        // message and mean nothing if the outcome was the wrong one.
        ASSERT_EQ(launch_network(env, &plan, &message), c.ok) << c.port;
        if (!c.ok) {
            EXPECT_EQ(message, "The review connection port is invalid.");
            continue;
        }
        EXPECT_EQ(plan.network, c.network);
        EXPECT_EQ(plan.port, c.port_text);
        // Only the network word and the port are carried over. The default plan made above lacks
        // the folders the fixture fills in.
        CommandFixture f;
        f.plan.network = plan.network;
        f.plan.port = plan.port;
        std::string line = f.line();
        EXPECT_TRUE(has(line, std::string(" --network \"") + c.network + "\" "));
        // The --wfc option repeats the network word, so switching the network off switches both.
        EXPECT_TRUE(has(line, std::string(" --wfc \"") + c.network + "\" "));
        EXPECT_EQ(has(line, "--port"), *c.port_text != 0);
        if (*c.port_text) {
            // The port must stand between the network value, whose closing quote starts this
            // search, and --wfc.
            EXPECT_TRUE(has(line, std::string("\" --port \"") + c.port_text + "\" --wfc "));
        }
    }
}

TEST(CommandLine, LiveOverlayGroup) {
#ifdef _WIN32
    const std::string cache = "\"/opt/vtr\\live-shard-cache\""; // the fixture's folder joined there
#else
    const std::string cache = "\"/opt/vtr/live-shard-cache\"";
#endif
    CommandFixture f;
    // Without the plan's flag no option of the group appears at all.
    EXPECT_FALSE(has(f.line(), "--live-overlay"));
    f.plan.live_overlay = true;
    std::string line = f.line();
    // The leading quote closes the value of the option before, which pins the start of the group.
    // With nothing set in the environment, the cache folder is placed under the launcher folder.
    EXPECT_TRUE(has(
        line,
        "\" --live-overlay-enable --live-overlay-auto --live-overlay-activation-delay-ms \"90000\" "
        "--live-overlay-auto-delay-ms \"90000\" --live-overlay-auto-cooldown-ms \"30000\" "
        "--live-overlay-cache " +
            cache));
    EXPECT_FALSE(has(line, "--live-overlay-command"));
    f.env.live_overlay_command = "python3 compile.py --fast";
    // A cache folder from the environment replaces the default one. Its final backslash is doubled
    // on the line, since a single one would escape the closing quote and run the argument on.
    f.env.live_overlay_cache = "C:\\cache dir\\";
    line = f.line();
    EXPECT_TRUE(has(line,
                    "--live-overlay-command \"python3 compile.py --fast\" --live-overlay-cache "
                    "\"C:\\cache dir\\\\\""));
    // The last twelve characters are "cache dir" with nine, two backslashes and the quote. An
    // option added after the group would break this check.
    EXPECT_EQ(line.substr(line.size() - 12), "cache dir\\\\\""); // the group ends the line
}

// Whatever the arguments hold, splitting the rendered line by the Windows rules has to give back
// the same texts in the same order. The values below are picked for what those rules treat
// specially: blanks, quotes, a tab and backslashes before a quote or at the end.
TEST(CommandLine, QuotingRoundTripsThroughTheWindowsSplit) {
    CommandFixture f;
    f.request.launcher_dir = "C:\\Program Files\\Vantaris";
    f.request.game_path = "C:\\My Games\\dump \"final\"\\";
    // Backslashes that don't stand before a quote are literal under the Windows rules. The leading
    // pair must therefore come back as two, while the last one meets the closing quote and needs
    // doubling.
    f.plan.bios_dir = "\\\\server\\share\\";
    f.state.player_name = "a\\\"b";
    f.state.binding_values["menu"] = "";
    f.state.binding_values["jump"] = "tab\there";
    // The text is two backslashes and a quote. By the Windows rules it takes five backslashes
    // before the quote: two for each of the literal ones and one to escape the quote.
    f.env.live_overlay_command = "\\\\\"";
    // The command belongs to the overlay group, so it reaches the line through this flag.
    f.plan.live_overlay = true;
    std::vector<CmdArg> args = build_command_args(f.request, f.plan, f.env);
    std::vector<std::string> split = plat_cmdline_split(render_command_line(args));
    // The counts must agree before the loop indexes both lists. An empty argument written without
    // quotes would vanish in the split and shift all later ones.
    ASSERT_EQ(split.size(), args.size());
    for (size_t i = 0; i < args.size(); ++i) EXPECT_EQ(split[i], args[i].text) << i;
}

// The first two arguments are the runtime and the BIOS folder. They are quoted here although the
// fixture's paths hold no blank, so the form of the line doesn't depend on where things are
// installed.
TEST(CommandLine, PathsAreAlwaysQuoted) {
    CommandFixture f;
    std::vector<CmdArg> args = build_command_args(f.request, f.plan, f.env);
    ASSERT_GE(args.size(), 2u);
    EXPECT_TRUE(args[0].quoted);
    EXPECT_TRUE(args[1].quoted);
    // Rendered from hand-made arguments to show the flag's effect: an empty text still gives a
    // pair of quotes, a final backslash is doubled, and the unquoted one is written as it is.
    EXPECT_EQ(render_command_line({{"", true}, {"x", true}, {"a\\", true}, {"w", false}}),
              "\"\" \"x\" \"a\\\\\" w");
}

// A game file with an injected expected digest, checked before anything is started.
TEST(LaunchRunner, RefusalsBeforeTheStart) {
    TempDir dir;
    const std::string rom = "not a real cartridge, only its stand-in";
    uint8_t d[20];
    dg_sha1(rom.data(), rom.size(), d);
    // The digest of the made-up text takes the place of the real game's, so the accepting path can
    // be tested without a cartridge dump. Twenty bytes of SHA-1 become forty hex digits.
    const std::string expected = dg_hex(d, 20);
    write_file(dir / "game.nds", rom);
    write_file(dir / "empty.nds", "");
    write_file(dir / "other.nds", rom + "!");
    // The result has three values: 1 for a matching file, 2 for one that is there but empty or
    // different, and 0 for one that can't be found. A single added byte is enough for 2.
    EXPECT_EQ(check_game_file((dir / "game.nds").string(), expected), 1);
    EXPECT_EQ(check_game_file((dir / "empty.nds").string(), expected), 2);
    EXPECT_EQ(check_game_file((dir / "other.nds").string(), expected), 2);
    EXPECT_EQ(check_game_file((dir / "none.nds").string(), expected), 0);

    ModState state;
    state.settings_path = dir / "cfg" / "mods.ini";
    LaunchRequest r;
    r.launcher_dir = dir / "launcher";
    r.state = &state;
    // The launcher folder exists but stays empty. The good game file therefore passes its digest
    // check and is refused only because there is no runtime to start.
    std::filesystem::create_directories(r.launcher_dir);
    for (const char* path :
         {"", "none.nds", "empty.nds", "other.nds", "game.nds", "\xff\xfe.nds"}) {
        // An empty name stays an empty path. Joined to the folder, it would name the folder itself
        // and test something else.
        r.game_path = *path ? (dir / path).string() : std::string();
        // These bytes are not valid UTF-8, so the name is appended to the folder as raw text. The
        // call has to return false for it and not let an exception out.
        if (std::string(path) == "\xff\xfe.nds")
            r.game_path = dir.path().string() + "/\xff\xfe.nds";
        EXPECT_FALSE(launch_runner(r, expected))
            << path; // game.nds: no gamehost.exe beside the launcher
    }
    // A refusal must leave nothing behind, so the diagnostics folder may not have been created by
    // any of the calls above.
    EXPECT_FALSE(std::filesystem::exists(r.launcher_dir / "diagnostics"));
}

} // namespace
