// The run folder of the road-of-Play tests: the real launcher program, a test game runtime
// named gamehost.exe, game.toml and the sample cartridge as Vantaris.nds, with the checks of
// what the launcher wrote and started.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host_settings.h"
#include "host/launch.h"
#include "platform/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_manifest.h"
#include "tests/window/child_program.h"
#include "tests/window/pixel_probe.h"
#include "tests/window/real_input.h"

#if !defined(VTR_LAUNCHER_PROGRAM) || !defined(VTR_TEST_GAMEHOST) || !defined(VTR_SAMPLE_ROM)
#error "the launcher program, the test runtime and the sample cartridge are named by the build"
#endif

namespace fs = std::filesystem;

namespace play_road {

// The screenshots' probes are the window tests' own (pixel_probe.h).
inline bool load_png(const std::string& path, Picture* out) { return out->load(path); }

inline void write_text(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<std::string> lines_with(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

inline const LauncherTheme& ds() { return ds_theme(); }

// The window every script sets first, and where the footer puts Play in it (the body leaves 92
// logical pixels under it; the button row starts 23.75 below the footer line).
constexpr int kW = 1024, kH = 700;
const char* const kSize = "size:1024x700;";
struct Box {
    float x0, y0, x1, y1;
    int cx() const { return int((x0 + x1) / 2); }
    int cy() const { return int((y0 + y1) / 2); }
};
inline Box play_box() {
    const float pad = ds().spacing_lg;
    const float row_y = kH - pad - 92 + ds().spacing_sm + 1.5f + 22.25f;
    return {kW - pad - 210, row_y, kW - pad, row_y + 46};
}
// The script's click on Play, by its id in the launcher's window.
inline std::string play_click() { return "press:##launcher/##play"; }

// A package manifest for the fixture game; extra lines go into its feature.
inline std::string manifest(const std::string& id, const std::string& extra) {
    return test_manifest_head(id, "1.0.0", VTR_SAMPLE_ROM_SHA256, "Someone") +
           test_manifest_main_feature("true") + extra;
}

class PlayRoad : public ::testing::Test {
public:
    TempDir root{"play"};
    fs::path app = root.path() / "Vantaris Launcher";
    fs::path appdata = root.path() / "appdata";
    fs::path mods = appdata / "VantarisVortiq" / "mods";
    fs::path program;
    std::string out;
    // Sends the launcher's picks to the in-window browser, as wine's always-present desktop
    // dialog would otherwise take them.
    bool in_window_browser = false;

    void SetUp() override {
        const fs::path built = VTR_LAUNCHER_PROGRAM;
        fs::create_directories(app);
        program = app / built.filename();
        fs::copy_file(built, program);
        // The window's libraries beside the program (SDL3.dll on Windows).
        for (const auto& e : fs::directory_iterator(built.parent_path()))
            if (e.path().extension() == ".dll") fs::copy_file(e.path(), app / e.path().filename());
        fs::copy_file(VTR_TEST_GAMEHOST, app / "gamehost.exe");
        write_text(app / "game.toml", "[game]\n");
        fs::copy_file(VTR_SAMPLE_ROM, app / "Vantaris.nds");
        std::error_code ec;
        fs::create_directories(app / "assets");
        fs::copy(fs::path(VTR_BUILD_ASSETS) / "fonts", app / "assets" / "fonts",
                 fs::copy_options::recursive, ec);
        fs::create_directories(appdata);
    }

    void install(const std::string& id, const std::string& extra = "") {
        write_text(mods / "packages" / id / "1.0.0" / "manifest.toml", manifest(id, extra));
    }

    // Starts the launcher with the script (and its command-line switches); returns its
    // process id.
    uint32_t start(const std::string& script, const std::vector<std::string>& args = {}) {
        // The game file's sidecar lands in the current folder: the run folder's root.
        return window_test::start_child(
            program.string(), args,
            {{"APPDATA", appdata.string().c_str()},
             {"VEZ_SCRIPT", script.empty() ? nullptr : script.c_str()},
             {"VEZ_NO_DESKTOP_PICKER", in_window_browser ? "1" : nullptr}},
            root.path().string(), (root.path() / "out.txt").string());
    }
    int finish(uint32_t pid) {
        const int code = pid ? plat_process_wait(pid) : -1;
        out = read_text_lf(root.path() / "out.txt");
        return code;
    }
    int run(const std::string& script, const std::vector<std::string>& args = {}) {
        return finish(start(script, args));
    }

    // Real X input: waits for the launcher's window and runs the xdotool commands against it
    // ("{id}" names the window).
    bool drive(uint32_t pid, const std::string& commands) {
        return window_test::real_input_drive(pid, "Vantaris - Launcher", commands,
                                             root.path() / "out.txt");
    }

    std::string shot(const char* name) const { return (shot_folder(root.path()) / name).string(); }
    bool said(const std::string& text) const { return out.find(text) != std::string::npos; }

    // The game runtime's log named by the start line. The runtime is the launcher's child, not
    // ours, so its log is read until it holds every argument the runtime should print.
    bool game_log(std::string* log, size_t args) {
        const std::string head = "Game started (process ";
        const size_t at = out.find(head);
        if (at == std::string::npos) return false;
        std::istringstream in(out.substr(at + head.size()));
        unsigned long id = 0;
        std::string rest;
        in >> id;
        std::getline(in, rest);
        if (rest.rfind("); log: ", 0) != 0) return false;
        const fs::path path = rest.substr(8);
        EXPECT_EQ(path.parent_path(), fs::weakly_canonical(app) / "diagnostics");
        for (int i = 0; i < 100; ++i) {
            *log = read_text_lf(path);
            if (lines_with(*log, "arg=").size() >= args) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    // The arguments the runtime must have seen: the host's own command line for this folder.
    std::vector<std::string> expected_args() {
        ModState state;
        state.settings_path = appdata / "VantarisVortiq" / "mods.ini";
        load_mod_state(state);
        LaunchRequest request;
        request.launcher_dir = fs::weakly_canonical(app);
        request.game_path = (fs::weakly_canonical(app) / "Vantaris.nds").string();
        request.layout = 1;
        request.adaptive_widescreen = state.adaptive_widescreen;
        request.state = &state;
        LaunchPlan plan;
        std::string message;
        EXPECT_TRUE(launch_network(read_launch_env(), &plan, &message)) << message;
        launch_bios_choice(request, &plan);
        std::vector<std::string> args;
        for (const CmdArg& a : build_command_args(request, plan, read_launch_env()))
            args.push_back(a.text);
        args.erase(args.begin());
        return args;
    }

    void expect_started_game() {
        const std::vector<std::string> expected = expected_args();
        std::string log;
        ASSERT_TRUE(game_log(&log, expected.size())) << out;
        EXPECT_EQ(lines_with(log, "cwd="),
                  std::vector<std::string>{fs::weakly_canonical(app).string()});
        EXPECT_EQ(lines_with(log, "arg="), expected);
    }
    void expect_nothing_started() {
        EXPECT_FALSE(said("Game started")) << out;
        EXPECT_FALSE(fs::exists(app / "diagnostics"));
        EXPECT_FALSE(fs::exists(mods / "state.toml"));
    }
};

} // namespace play_road
