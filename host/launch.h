// The game runtime start: refusals, the command line and the started process. Results:
// launch_runner answers true when the runtime was started; every refusal shows one message box
// titled "Vantaris" and answers false. The command line is built as a list of arguments and
// rendered by the Windows quoting rules; nothing here waits for the runtime.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct ModState;

// The environment the command line depends on, read once (read_launch_env) or given by tests.
struct LaunchEnv {
    std::string pgo_training;         // NDS_PGO_TRAINING
    std::string owner_review;         // NDS_OWNER_REVIEW
    std::string owner_review_offline; // NDS_OWNER_REVIEW_OFFLINE
    std::string owner_review_port;    // NDS_OWNER_REVIEW_PORT
    std::string live_overlay_command; // NDS_LIVE_OVERLAY_COMMAND
    std::string live_overlay_cache;   // NDS_LIVE_OVERLAY_CACHE
};
LaunchEnv read_launch_env();

struct LaunchRequest {
    std::filesystem::path launcher_dir;
    std::string game_path; // UTF-8
    int32_t layout = 0;    // launcher numbering
    int32_t fullscreen = 0;
    bool adaptive_widescreen = false;
    const ModState* state = nullptr;
    int32_t supersampling = 1;
    int32_t antialiasing = 0;
    std::string save_path; // empty for this host
};

struct CmdArg {
    std::string text;
    bool quoted; // through plat_cmdline_quote_always; else a bare word
};

// Everything decided before the command line is built.
struct LaunchPlan {
    std::filesystem::path bios_dir;
    bool generated = false; // built-in BIOS with a generated firmware
    std::filesystem::path firmware_state;
    std::string network; // "on" or "off"
    std::string port;    // empty: no --port
    bool live_overlay = false;
};

// The network value and port from the environment; false with *message for a bad port.
bool launch_network(const LaunchEnv& env, LaunchPlan* plan, std::string* message);
// BIOS folder and firmware mode; in generated mode the default folder is created.
void launch_bios_choice(const LaunchRequest& request, LaunchPlan* plan);
std::vector<CmdArg> build_command_args(const LaunchRequest& request, const LaunchPlan& plan,
                                       const LaunchEnv& env);
std::string render_command_line(const std::vector<CmdArg>& args);

// The whole-file SHA-1 check: 0 could not be opened, 1 matches, 2 empty, unreadable or another
// file.
int check_game_file(const std::string& game_path, const std::string& expected_sha1);
// What the player is told before Play when the game runtime or its configuration is missing
// beside the launcher; empty when both are there.
std::string missing_runtime_text(const std::filesystem::path& launcher_dir);

bool launch_runner(const LaunchRequest& request, const std::string& expected_rom_sha1);
