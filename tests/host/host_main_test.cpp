// The whole program: host_main with a test window entry and a stand-in game runtime named
// gamehost.exe beside a test launcher folder; every refusal ends with its message and code.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "digest/digest.h"
#include "host/host_start.h"
#include "host/launch.h"
#include "launcher/api/launch_options.h"
#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "test_window.h"

#ifndef VTR_TEST_GAMEHOST
#error "VTR_TEST_GAMEHOST names the stand-in game runtime"
#endif

namespace fs = std::filesystem;

namespace {

// Fills 64 KiB with a fixed pattern, keeping the low 8 bits of (i * 131 + 7) >> 3: byte 0 is 7 >>
// 3 = 0, byte 1 is 138 >> 3 = 17, byte 2 is 269 >> 3 = 33. The same bytes come out on each call,
// so the digests that SetUp computes match the file it writes.
std::string fixture_rom() {
    std::string data(64 * 1024, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131u + 7u) >> 3);
    return data;
}

// Builds a throwaway launcher folder, settings folder and game dump for each test, then runs
// host_main inside the test process. The window is replaced by the record behind test_window(): a
// test sets its result and chosen path before run() and reads what the window was given
// afterwards. The started runtime is a real child process whose output goes to a log, so tests
// find its id and log path in the captured error text and wait for it before reading.
class HostMain : public ::testing::Test {
public:
    // Must stay the first member: the paths below are built from it in declaration order.
    TempDir root;
    fs::path launcher = root / "Vantaris Launcher";
    fs::path appdata = root / "appdata";
    fs::path settings = appdata / "VantarisVortiq" / "mods.ini";
    fs::path rom = root / "dumps" / "Vantaris (USA).nds";
    HostDigests digests;
    // Both variables are saved while the fixture is constructed, before SetUp overwrites them.
    PlatEnvSaved saved_appdata = plat_env_save("APPDATA");
    PlatEnvSaved saved_renderer = plat_env_save("NDS_3D_RENDERER");
    std::string err;

    void SetUp() override {
        const std::string data = fixture_rom();
        uint8_t sha1[20], sha256[32];
        dg_sha1(data.data(), data.size(), sha1);
        dg_sha256(data.data(), data.size(), sha256);
        // The accepted digests are computed from the fixture data, so the dump counts as a
        // supported edition without a real cartridge image.
        digests.rom_sha1 = dg_hex(sha1, 20);
        digests.rom_sha256 = dg_hex(sha256, 32);
        digests.dumps = nds_dumps("", "", "");
        write_file(rom, data);
        fs::create_directories(appdata);
        fs::create_directories(launcher);
        // copy_file throws if the target exists, so SetUp can run a second time only after the
        // folder has been emptied, as Refusals does.
        fs::copy_file(VTR_TEST_GAMEHOST, launcher / "gamehost.exe");
        write_file(launcher / "game.toml", "[game]\n");
        // Sends mods.ini into the temporary folder instead of the user's own settings.
        plat_env_set("APPDATA", appdata.string().c_str());
        // A recognisable value, so that tests can tell whether host_main left this process's
        // environment as it found it.
        plat_env_set("NDS_3D_RENDERER", "previous renderer");
        // The record is shared by the whole test process; without the reset, the call count or
        // edit hook of an earlier test would carry over.
        test_window() = TestWindow{};
        test_window().result = VORTIQ_LAUNCHER_RESULT_LAUNCH;
        test_window().chosen_path = rom.string();
    }
    // Refusals also calls this by hand before each case, so the same saved values are restored
    // more than once.
    void TearDown() override {
        plat_env_restore(saved_appdata);
        plat_env_restore(saved_renderer);
    }
    // Runs the program without a command-line switch and keeps its error output in err, replacing
    // that of the previous run.
    int run() {
        ::testing::internal::CaptureStderr();
        // The folder is passed in canonical form, and the tests compare against the same form; a
        // temporary folder reached through a symbolic link would otherwise give different text for
        // the same place.
        int code = host_main(fs::weakly_canonical(launcher), digests);
        err = ::testing::internal::GetCapturedStderr();
        return code;
    }
    bool said(const std::string& text) const { return err.find(text) != std::string::npos; }
};

// The started child's id and log path from the start line, after waiting for it.
bool started_game(const std::string& err, uint32_t* pid, fs::path* log) {
    // For "Game started (process 123); log: /x/a.log", the number read stops at the closing
    // bracket, leaving "); log: /x/a.log" for getline. The outputs are written only once that
    // remainder has the expected form.
    const std::string head = "Game started (process ";
    size_t at = err.find(head);
    if (at == std::string::npos) return false;
    std::istringstream in(err.substr(at + head.size()));
    unsigned long id = 0;
    std::string rest;
    in >> id;
    std::getline(in, rest);
    const std::string mid = "); log: ";
    // rfind with position 0 is a prefix test. If no number could be read, the stream has failed,
    // rest stays empty and the function returns false here.
    if (rest.rfind(mid, 0) != 0) return false;
    *pid = static_cast<uint32_t>(id);
    *log = rest.substr(mid.size());
    return true;
}

// A child's text output without the CR that the Windows C runtime puts before each LF.
std::string child_output(const fs::path& p) {
    std::string text = read_file(p);
    // A CR left in place would end up at the end of the values from lines_with and break the exact
    // comparisons.
    std::erase(text, '\r');
    return text;
}

// Returns what follows the prefix on each matching line, in order: "cwd=/a\narg=x\narg=y\n" with
// "arg=" gives x and y. Callers compare the whole vector, so a repeated or missing line shows up
// as well as a wrong value.
std::vector<std::string> lines_with(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

TEST_F(HostMain, StartsTheGameRuntimeWithTheFullCommandLine) {
    ASSERT_EQ(run(), 0) << err;
    uint32_t pid = 0;
    fs::path log;
    ASSERT_TRUE(started_game(err, &pid, &log)) << err;
    // host_main returns while the runtime may still be running; waiting makes the log complete
    // before it is read, and also checks the runtime's own exit code.
    EXPECT_EQ(plat_process_wait(pid), 0);
    EXPECT_EQ(log.parent_path(), fs::weakly_canonical(launcher) / "diagnostics");
    // The number in the log name is the id of the launching process, here the test itself, not the
    // id of the game.
    EXPECT_EQ(log.filename().string().rfind("runner-" + std::to_string(plat_process_id()) + "-", 0),
              0u);
    EXPECT_EQ(log.extension(), ".log");

    const std::string out = child_output(log);
    EXPECT_EQ(lines_with(out, "cwd="),
              std::vector<std::string>{fs::weakly_canonical(launcher).string()});
    // The child must see "compute" although this process had "previous renderer" set, and the
    // checks below require the old value to be in place here after the start.
    EXPECT_EQ(lines_with(out, "renderer="), std::vector<std::string>{"compute"});
    std::string now;
    ASSERT_TRUE(plat_env_get("NDS_3D_RENDERER", &now));
    EXPECT_EQ(now, "previous renderer");

    // Exactly the built arguments: as a vector on POSIX, through the command line on Windows.
    ModState state;
    // The expected arguments are rebuilt from the mods.ini that host_main has just saved, with the
    // same builder functions. Layout and widescreen are set by hand and must agree with what the
    // run used.
    state.settings_path = settings;
    load_mod_state(state);
    LaunchRequest request;
    request.launcher_dir = fs::weakly_canonical(launcher);
    request.game_path = rom.string();
    request.layout = 1;
    request.adaptive_widescreen = true;
    request.state = &state;
    LaunchPlan plan;
    std::string message;
    // The network and BIOS steps both fill the plan, so they come before build_command_args reads
    // it.
    ASSERT_TRUE(launch_network(read_launch_env(), &plan, &message));
    launch_bios_choice(request, &plan);
    std::vector<std::string> expected;
    for (const CmdArg& a : build_command_args(request, plan, read_launch_env()))
        expected.push_back(a.text);
    expected.erase(expected.begin());
    std::vector<std::string> args = lines_with(out, "arg=");
    EXPECT_EQ(args, expected);
    // Stops the test before the indexing below could read past the end.
    ASSERT_GE(args.size(), 4u);
    EXPECT_EQ(args[0], (fs::weakly_canonical(launcher) / "bios").string());
    EXPECT_EQ(args[2], "--rom");
    EXPECT_EQ(args[3], rom.string());

    // mods.ini was written with the chosen game before the start.
    EXPECT_NE(read_file(settings).find("\nrom_path=" + rom.string() + "\n"), std::string::npos);
    // No game was stored and the folder holds no dump, so the window was offered the default name
    // even though that file does not exist.
    EXPECT_EQ(test_window().initial_game,
              (fs::weakly_canonical(launcher) / "Vantaris.nds").string());
}

#ifndef _WIN32
// A double quote is a valid character of a folder name here; the runtime must still get every
// argument as built, not as the Windows splitter would read the rendered text back.
TEST_F(HostMain, LauncherFolderWithAQuoteReachesTheRuntimeIntact) {
    const fs::path quoted = root / "say \"hi\" \\ launcher";
    // Renaming takes gamehost.exe and game.toml along; the member is then updated so that run()
    // and the checks below use the new folder.
    fs::rename(launcher, quoted);
    launcher = quoted;
    ASSERT_EQ(run(), 0) << err;
    uint32_t pid = 0;
    fs::path log;
    ASSERT_TRUE(started_game(err, &pid, &log)) << err;
    EXPECT_EQ(plat_process_wait(pid), 0);
    const std::vector<std::string> args = lines_with(child_output(log), "arg=");
    ASSERT_GE(args.size(), 4u);
    // The positions matter as much as the texts: had the folder been split at its quotes or
    // spaces, the later arguments would have moved.
    EXPECT_EQ(args[0], (fs::weakly_canonical(launcher) / "bios").string());
    EXPECT_EQ(args[1], "--interactive");
    EXPECT_EQ(args[3], rom.string());
}
#endif

TEST_F(HostMain, SkippingTheWindowStartsTheStoredGame) {
    write_file(settings, "settings_version=13\nrom_path=" + rom.string() + "\n");
    ::testing::internal::CaptureStderr();
    // Called directly because run() passes no switch.
    const int code = host_main(fs::weakly_canonical(launcher), digests, VORTIQ_LAUNCHER_CLI_SKIP);
    err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err;
    // The test window would also have answered with a launch of this same game, so only the call
    // count proves that it stayed closed.
    EXPECT_EQ(test_window().calls, 0);
    uint32_t pid = 0;
    fs::path log;
    ASSERT_TRUE(started_game(err, &pid, &log)) << err;
    EXPECT_EQ(plat_process_wait(pid), 0);
}

// "Skip launcher on boot" kept in mods.ini: the window stays closed only for a verified dump and
// without "--launcher"; what the window hands back is kept again on close.
TEST_F(HostMain, StoredSkipLauncherStartsOnlyAVerifiedDumpUnlessTheSwitchAsksForTheWindow) {
    // Exists and is readable, but its 4096 bytes do not match the accepted digests.
    const fs::path wrong = root / "dumps" / "other.nds";
    write_file(wrong, std::string(4096, 'x'));
    struct Case {
        const char* name;
        int cli;
        bool verified;
        bool window;
    };
    const Case cases[] = {
        {"stored skip, verified dump", VORTIQ_LAUNCHER_CLI_NONE, true, false},
        {"stored skip, dump not verified", VORTIQ_LAUNCHER_CLI_NONE, false, true},
        {"stored skip with --launcher", VORTIQ_LAUNCHER_CLI_FORCE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_window() = TestWindow{};
        // An opened window answers with a plain close, so a game can start only when the window
        // was skipped. That is why "Game started" is expected exactly when c.window is false.
        test_window().result = VORTIQ_LAUNCHER_RESULT_CLOSED;
        write_file(settings, "settings_version=13\nrom_path=" +
                                 (c.verified ? rom : wrong).string() + "\nskip_launcher=1\n");
        ::testing::internal::CaptureStderr();
        const int code = host_main(fs::weakly_canonical(launcher), digests, c.cli);
        err = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(code, 0) << err;
        EXPECT_EQ(test_window().calls, c.window ? 1 : 0) << err;
        EXPECT_EQ(said("Game started"), !c.window) << err;
        if (c.window) {
            EXPECT_EQ(test_window().settings_seen.skip_launcher, 1);
        }
        uint32_t pid = 0;
        fs::path log;
        // Only the first case should start a child; it is waited for so that it has ended before
        // the next case rewrites the settings.
        if (started_game(err, &pid, &log)) plat_process_wait(pid);
    }
}

TEST_F(HostMain, HandsTheWindowTheDsConfiguration) {
    test_window().result = VORTIQ_LAUNCHER_RESULT_CLOSED;
    write_file(settings, "settings_version=13\ndisplay_layout=2\nplayer_name=Kim\nrom_path=" +
                             rom.string() + "\n");
    ASSERT_EQ(run(), 0) << err;
    const TestWindow& w = test_window();
    EXPECT_EQ(w.title, "Vantaris - Launcher");
    EXPECT_EQ(w.launcher_dir, fs::weakly_canonical(launcher).string());
    EXPECT_EQ(w.initial_game, rom.string());
    EXPECT_EQ(w.platform_label, "NINTENDO DS");
    EXPECT_EQ(w.first_sha1, digests.rom_sha1);
    EXPECT_EQ(w.max_players, 1);
    EXPECT_EQ(w.layout_count, 6);
    EXPECT_TRUE(w.had_provider);
    EXPECT_TRUE(w.had_defaults);
    // mods.ini and the window number the two picture-in-picture corners the other way round, so
    // the stored 2 arrives as 3.
    EXPECT_EQ(w.settings_seen.display_layout, 3);
    EXPECT_STREQ(w.settings_seen.player_name, "Kim");
    EXPECT_EQ(w.console_mac,
              "Console MAC: from the firmware dump, or created on the first no-dump launch.");
    EXPECT_FALSE(said("Game started"));
}

TEST_F(HostMain, BiosSettingMeansTheRetailFirmwareProfile) {
    test_window().result = VORTIQ_LAUNCHER_RESULT_CLOSED;
    fs::create_directories(root / "empty bios");
    write_file(settings, "settings_version=13\nbios_path=" + (root / "empty bios").string() + "\n");
    std::string firmware(256, '\0');
    // The address is written as six bytes at offset 54. The explicit length is needed because its
    // first byte is zero, which would end an ordinary C string at once.
    firmware.replace(54, 6, std::string("\x00\x09\xbf\x01\x02\x03", 6));
    write_file(settings.parent_path() / "firmware-retail.bin", firmware);
    // The other profile holds only zero bytes, so the address expected below can come only from
    // the retail file.
    write_file(settings.parent_path() / "firmware-generated.bin", std::string(256, '\0'));
    ASSERT_EQ(run(), 0) << err;
    EXPECT_EQ(test_window().console_mac, "Console MAC: 00:09:BF:01:02:03 (firmware profile)");
    EXPECT_STREQ(test_window().settings_seen.bios_path, (root / "empty bios").string().c_str());
}

TEST_F(HostMain, WindowResults) {
    struct Case {
        int32_t result;
        int code;
        bool saved;
        // Text that must appear in the error output; null means that no message is checked.
        const char* line;
    };
    const Case cases[] = {
        {VORTIQ_LAUNCHER_RESULT_CLOSED, 0, true, nullptr},
        {VORTIQ_LAUNCHER_RESULT_UNAVAILABLE, 2, false, "vortiq-ui unavailable\n"},
        {VORTIQ_LAUNCHER_RESULT_REBUILT, 0, true, "is not a launch for this game"},
        {VORTIQ_LAUNCHER_RESULT_ENDED, 0, false, "settings not saved, game not started"},
    };
    for (const Case& c : cases) {
        // Removed before each run, so that the file's existence afterwards tells whether this
        // result saved the settings.
        fs::remove(settings);
        test_window().result = c.result;
        EXPECT_EQ(run(), c.code) << c.result;
        EXPECT_EQ(fs::exists(settings), c.saved) << c.result;
        if (c.line) {
            EXPECT_TRUE(said(c.line)) << err;
        }
        EXPECT_FALSE(said("Game started")) << c.result;
    }
}

TEST_F(HostMain, InvalidPlayerNameStartsWithTheDefault) {
    // The hook stands for edits made in the window. The name has 17 characters, over the limit of
    // 10, while layout 3 is valid; the run must drop the first and keep the second.
    test_window().edit = [](VortiqLauncherCSettings* s, const VortiqLauncherCConfig*) {
        std::snprintf(s->player_name, sizeof s->player_name, "%s", "Far too long name");
        s->display_layout = 3;
    };
    ASSERT_EQ(run(), 0) << err;
    EXPECT_TRUE(said("The player name must be 1-10 characters"));
    uint32_t pid = 0;
    fs::path log;
    ASSERT_TRUE(started_game(err, &pid, &log));
    plat_process_wait(pid);
    const std::string out = child_output(log);
    EXPECT_EQ(out.find("arg=--player-name"), std::string::npos);
    // Window layout 3 becomes 2 in mods.ini, which the runtime receives as the bottom-right
    // corner. The two arguments must follow each other directly.
    EXPECT_NE(out.find("arg=--pip-corner\narg=bottom-right\n"), std::string::npos);
    const std::string file = read_file(settings);
    EXPECT_NE(file.find("\nplayer_name=\n"), std::string::npos);
    EXPECT_NE(file.find("\ndisplay_layout=2\n"), std::string::npos);
}

TEST_F(HostMain, Refusals) {
    struct Case {
        const char* name;
        // Takes the fixture as a parameter because the lambdas capture nothing and still need its
        // paths.
        std::function<void(HostMain&)> arrange;
        int code;
        const char* message;
    };
    // Each case spoils one thing in an otherwise launchable setup. The last two put the wrong kind
    // of entry in the way: a folder where mods.ini belongs, and a plain file where the mods folder
    // belongs.
    const Case cases[] = {
        {"wrong dump", [](HostMain& t) { write_file(t.rom, "another cartridge"); }, 3,
         "The selected cartridge does not match a supported original edition."},
        {"no game chosen", [](HostMain&) { test_window().chosen_path.clear(); }, 3,
         "Select the original game cartridge to play."},
        {"missing gamehost.exe", [](HostMain& t) { fs::remove(t.launcher / "gamehost.exe"); }, 3,
         "The game engine is missing. Build this checkout or re-extract the complete release ZIP."},
        {"missing game.toml", [](HostMain& t) { fs::remove(t.launcher / "game.toml"); }, 3,
         "The game configuration is missing. Re-extract the complete release ZIP."},
        {"bad review port",
         [](HostMain&) {
             plat_env_set("NDS_OWNER_REVIEW", "1");
             // Port numbers end at 65535, so 70000 is a number but not a port.
             plat_env_set("NDS_OWNER_REVIEW_PORT", "70000");
         },
         3, "The review connection port is invalid."},
        {"settings cannot be saved", [](HostMain& t) { fs::create_directories(t.settings / "x"); },
         3, "Could not read launcher mod settings"},
        {"mods cannot open",
         [](HostMain& t) { write_file(t.settings.parent_path() / "mods", "a file"); }, 3,
         "Cannot open mods: "},
    };
    for (const Case& c : cases) {
        // gtest runs SetUp once per test, not per case, so the loop repeats the cycle itself:
        // restore the environment, empty the folder, build it again. Without the emptying, the
        // damage done by one case would reach the next.
        TearDown();
        fs::remove_all(root.path());
        fs::create_directories(root.path());
        PlatEnvSaved review = plat_env_save("NDS_OWNER_REVIEW"),
                     port = plat_env_save("NDS_OWNER_REVIEW_PORT");
        SetUp();
        c.arrange(*this);
        EXPECT_EQ(run(), c.code) << c.name;
        EXPECT_TRUE(said(c.message)) << c.name << ": " << err;
        EXPECT_FALSE(said("Game started")) << c.name;
        // Otherwise the invalid port would stay set for the cases that follow.
        plat_env_restore(review);
        plat_env_restore(port);
    }
}

TEST_F(HostMain, FailedStartIsReportedOnceWithoutASecondTry) {
    // Removed first so that the text file is created anew and does not inherit the permissions of
    // the copied program.
    fs::remove(launcher / "gamehost.exe");
    write_file(launcher / "gamehost.exe", "not a program"); // present, but nothing can run it
    EXPECT_EQ(run(), 3);
    EXPECT_FALSE(said("Game started")) << err;
    EXPECT_FALSE(said("log not created")) << err; // the log was made; the process was the problem
#ifdef _WIN32
    // Exactly one such line shows that the start was not tried again.
    EXPECT_EQ(lines_with(err, "CreateProcessW failed: ").size(), 1u) << err;
#else
    EXPECT_EQ(lines_with(err, "cannot start ").size(), 1u) << err;
#endif
    std::string renderer;
    // The renderer variable must be back to its old value after a failed start too.
    ASSERT_TRUE(plat_env_get("NDS_3D_RENDERER", &renderer));
    EXPECT_EQ(renderer, "previous renderer");
}

TEST_F(HostMain, ProgramOpensItsWindowAndAPlainCloseEndsWithZero) {
    PlatEnvSaved saved_smoke = plat_env_save("VEZ_SMOKE_FRAMES");
    // Set before the start because the child takes over this environment. It also inherits
    // APPDATA, so its settings land in the temporary folder.
    plat_env_set("VEZ_SMOKE_FRAMES", "3");
    PlatProcessStart start;
    // Runs the built launcher as a separate process; the test_window() record of this process
    // plays no part in it.
    start.program = VTR_LAUNCHER_PROGRAM;
    // Quoting keeps a program path that contains spaces in one piece.
    start.command_line = plat_cmdline_quote_always(start.program);
    start.output_path = (root / "out.txt").string();
    uint32_t pid = 0;
    std::string why;
    ASSERT_TRUE(plat_process_start(start, &pid, &why)) << why;
    const int code = plat_process_wait(pid);
    plat_env_restore(saved_smoke);
    EXPECT_EQ(code, 0);
    const std::string out = child_output(root / "out.txt");
    EXPECT_NE(out.find("[launcher] SDL runtime "), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(settings)) << "a close keeps the settings in mods.ini";
}

} // namespace
