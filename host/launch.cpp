/*
 * Checks what a game start needs, builds the game's command line and starts it as a separate
 * process. launch_runner sets the order: it tests the game file first, then folds environment and
 * settings into a LaunchPlan, from which build_command_args makes one argument list. The plan must
 * be complete before that list is built, since the network, BIOS and overlay options are read from
 * it. A refusal goes through fail, which shows a message box and answers false; a log that cannot
 * be made does not stop the start.
 */
#include "host/launch.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "digest/digest.h"
#include "digest/file_digest.h"
#include "host/bios.h"
#include "host/host_settings.h"
#include "host/host_util.h"
#include "platform/cmdline.h"
#include "platform/env.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

static const char kGameTitle[] = "Vantaris";

// Always answers false, so a caller can show the message and leave in one return statement.
static bool fail(const std::string& message) {
    host_message_box(kGameTitle, message);
    return false;
}

// The error_code overload makes a missing or unreadable path answer false where the other one
// would throw. A folder of the same name is false too.
static bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

LaunchEnv read_launch_env() {
    LaunchEnv env;
    env.pgo_training = env_value("NDS_PGO_TRAINING");
    env.owner_review = env_value("NDS_OWNER_REVIEW");
    env.owner_review_offline = env_value("NDS_OWNER_REVIEW_OFFLINE");
    env.owner_review_port = env_value("NDS_OWNER_REVIEW_PORT");
    env.live_overlay_command = env_value("NDS_LIVE_OVERLAY_COMMAND");
    env.live_overlay_cache = env_value("NDS_LIVE_OVERLAY_CACHE");
    return env;
}

// Only the exact text "1" switches a flag on, and the offline flag counts only together with
// owner_review. On false, *message is set and the plan is already partly filled, so it must not be
// used.
bool launch_network(const LaunchEnv& env, LaunchPlan* plan, std::string* message) {
    bool off =
        env.pgo_training == "1" || (env.owner_review == "1" && env.owner_review_offline == "1");
    plan->network = off ? "off" : "on";
    plan->port.clear();
    // Outside review mode the port variable is ignored, even when its text is invalid.
    if (env.owner_review == "1" && !env.owner_review_port.empty()) {
        const std::string& t = env.owner_review_port;
        uint64_t port = 0;
        for (char c : t) {
            // The bound is tested before each multiplication, so a long row of digits cannot
            // overflow: "700000" stops at its sixth digit, with port at 70000. A five-digit
            // "70000" leaves the loop and is caught by the range test below.
            if (c < '0' || c > '9' || port > 65535) {
                *message = "The review connection port is invalid.";
                return false;
            }
            port = port * 10 + uint64_t(c - '0');
        }
        if (port < 1 || port > 65535) {
            *message = "The review connection port is invalid.";
            return false;
        }
        // Written back from the number, so leading zeros vanish: "0080" becomes "80".
        plan->port = std::to_string(port);
    }
    return true;
}

// A folder from the settings wins, and generated then stays false whatever that folder holds. Only
// the launcher's own bios folder can lead to generated firmware, when no dump files are found in
// it.
void launch_bios_choice(const LaunchRequest& request, LaunchPlan* plan) {
    const ModState& s = *request.state;
    plan->bios_dir = bios_dir_from_setting(s.bios_path);
    plan->generated = false;
    if (plan->bios_dir.empty()) {
        plan->bios_dir = request.launcher_dir / "bios";
        // Only the file names decide here; the digests are the BIOS check's business.
        plan->generated = !has_dump_files(plan->bios_dir, nds_dumps("", "", ""));
        if (plan->generated) {
            std::error_code ec;
            fs::create_directories(plan->bios_dir, ec);
        }
    }
    // Has to come last, because the path depends on the final value of generated.
    plan->firmware_state = firmware_state_path(s.settings_path, plan->generated);
}

// The program path comes first and the BIOS folder second, without an option name. The flag in
// each CmdArg tells render_command_line whether to quote the text; bare texts go in unchanged, so
// they must not contain blanks.
std::vector<CmdArg> build_command_args(const LaunchRequest& r, const LaunchPlan& plan,
                                       const LaunchEnv& env) {
    const ModState& s = *r.state;
    const fs::path& dir = r.launcher_dir;
    std::vector<CmdArg> a;
    auto bare = [&](const std::string& t) { a.push_back({t, false}); };
    auto path = [&](const fs::path& p) { a.push_back({plat_path_utf8(p), true}); };
    auto text = [&](const std::string& t) { a.push_back({t, true}); };
    auto option = [&](const std::string& name, const std::string& value) {
        bare(name);
        text(value);
    };
    auto on_off = [](bool v) { return std::string(v ? "on" : "off"); };

    path(dir / "gamehost.exe");
    path(plan.bios_dir);
    bare("--interactive");
    bare("--rom");
    text(r.game_path);
    bare("--config");
    path(dir / "game.toml");
    bare("--screen-layout");
    bare(r.layout > 1 ? "pip" : r.layout == 1 ? "separate" : "stacked");
    bare("--fullscreen");
    bare(r.fullscreen == 1 ? "borderless" : r.fullscreen == 2 ? "exclusive" : "off");
    bare("--adaptive-widescreen");
    bare(r.adaptive_widescreen ? "top" : "none");
    if (r.adaptive_widescreen) {
        // An unknown stored mode falls back to the first row. A row whose width is 0 adds no width
        // option.
        const WidescreenChoice* choice = find_widescreen_choice(s.widescreen_mode);
        if (!choice) choice = &kWidescreenChoices[0];
        if (choice->width > 0) {
            bare("--widescreen-width");
            bare(std::to_string(choice->width));
        }
    }
    bare("--internal-resolution");
    bare(std::to_string(s.hd_rendering ? s.internal_resolution : 1));
    bare("--texture-upscale");
    bare("1");
    bare("--frame-interpolation");
    bare(s.frame_interpolation ? "blend" : "off");
    bare("--supersampling");
    bare(std::to_string(r.supersampling));
    bare("--antialiasing");
    // The stronger of the two settings wins, and the HD one counts only while HD rendering is on:
    // with 2 and an HD value of 4 the result is 4, or 2 with HD off.
    bare(std::to_string(std::max(r.antialiasing, s.hd_rendering ? s.hd_antialiasing : 0)));
    bare("--relative-mouse-touch");
    bare(on_off(s.zenko_controls));
    bare("--relative-mouse-sensitivity");
    bare(std::to_string(s.mouse_sensitivity));
    bare("--relative-mouse-invert-y");
    bare(on_off(s.mouse_invert_y));
    bare("--relative-mouse-fire-key");
    bare("l");
    bare("--vtr-zenko-controls");
    bare(on_off(s.zenko_controls));
    bare("--vtr-zenko-unified-window-focus");
    bare(on_off(s.cross_window_mouse_capture));
    bare("--vtr-virtual-stylus-sensitivity");
    bare(std::to_string(s.virtual_stylus_sensitivity));
    bare("--vtr-pad-aim-sensitivity");
    bare(std::to_string(s.pad_aim_sensitivity));
    for (const char* w : {"--startup-mode", "automatic", "--boot", "direct"}) bare(w);

    option("--network", plan.network);
    if (!plan.port.empty()) option("--port", plan.port);
    option("--wfc", plan.network);
    option("--wfc-provider", "wiimmfi");
    option("--firmware-state-path", plat_path_utf8(plan.firmware_state));
    if (!r.save_path.empty()) option("--save-path", r.save_path);
    // Layouts 2 to 5 pick entries 0 to 3, so layout 4 gives "top-right". The range test keeps
    // other layouts from reading outside the array.
    static const char* const kCorners[] = {"bottom-left", "bottom-right", "top-right", "top-left"};
    option("--pip-corner",
           (r.layout >= 2 && r.layout <= 5) ? kCorners[r.layout - 2] : "bottom-right");
    option("--pip-main-screen", "top");
    option("--execution-model", "default");
    option("--diagnostics", on_off(s.diagnostics));
    option("--diagnostics-dir", plat_path_utf8(dir / "diagnostics"));
    option("--virtual-stylus", s.virtual_stylus >= 0 ? "on" : "off");
    option("--virtual-stylus-bind", stylus_key_name(s.virtual_stylus_key_bind));
    option("--virtual-stylus-tap-bind", stylus_key_name(s.virtual_stylus_tap_key_bind));
    option("--virtual-stylus-pad-hold-bind", stylus_pad_name(s.virtual_stylus_pad_hold_bind));
    option("--virtual-stylus-pad-tap-bind", stylus_pad_name(s.virtual_stylus_pad_tap_bind));
    option("--runtime-settings-path", plat_path_utf8(s.settings_path));
    option("--savestate-dir", plat_path_utf8(dir / "savestates"));
    if (valid_player_name(s.player_name)) option("--player-name", s.player_name);
    if (plan.generated) {
        bare("--freebios");
        bare("--generated-firmware");
    }
    option("--keyboard-bindings", nds_format_bindings(s.keyboard_bindings));
    option("--gamepad-bindings", nds_format_bindings(s.gamepad_bindings));
    // The lookup uses the full row id. A row without a stored value sends its default, so the game
    // receives every binding each time.
    auto binding = [&](const BindingOption& row) {
        auto it = s.binding_values.find(row.id);
        return it != s.binding_values.end() ? it->second : std::string(row.default_value);
    };
    for (const BindingOption& row : kBindingOptions)
        option(std::string("--vtr-bind-") + row.id, binding(row));
    for (const BindingOption& row : kPadBindingOptions)
        option(std::string("--vtr-pad-bind-") + (row.id + 4), binding(row)); // without "pad-"
    if (plan.live_overlay) {
        bare("--live-overlay-enable");
        bare("--live-overlay-auto");
        option("--live-overlay-activation-delay-ms", "90000");
        option("--live-overlay-auto-delay-ms", "90000");
        option("--live-overlay-auto-cooldown-ms", "30000");
        if (!env.live_overlay_command.empty())
            option("--live-overlay-command", env.live_overlay_command);
        option("--live-overlay-cache", !env.live_overlay_cache.empty()
                                           ? env.live_overlay_cache
                                           : plat_path_utf8(dir / "live-shard-cache"));
    }
    return a;
}

std::string render_command_line(const std::vector<CmdArg>& args) {
    std::string line;
    for (const CmdArg& a : args) {
        if (!line.empty()) line += ' ';
        line += a.quoted ? plat_cmdline_quote_always(a.text) : a.text;
    }
    return line;
}

// Answers 0 when the path cannot be converted or opened, 1 for a match, and 2 for a read failure,
// an empty file or another digest. The texts are compared exactly, so expected_sha1 must be
// written the way dg_hex writes it.
int check_game_file(const std::string& game_path, const std::string& expected_sha1) {
    fs::path path;
    if (!path_from_utf8(game_path, &path)) return 0;
    uint8_t digest[20];
    uint64_t size = 0;
    DgFileResult r = dg_file_sha1(path, digest, &size);
    if (r == DgFileResult::cannot_open) return 0;
    if (r == DgFileResult::read_failed || size == 0) return 2;
    return dg_hex(digest, sizeof digest) == expected_sha1 ? 1 : 2;
}

// An empty answer means both files are present. The program is tested first, so only one problem
// is named at a time.
std::string missing_runtime_text(const fs::path& launcher_dir) {
    if (!is_file(launcher_dir / "gamehost.exe"))
        return "The game itself (gamehost.exe) is missing from the launcher's folder. "
               "Re-extract the complete release ZIP to play.";
    if (!is_file(launcher_dir / "game.toml"))
        return "The game's configuration (game.toml) is missing from the launcher's folder. "
               "Re-extract the complete release ZIP to play.";
    return "";
}

bool launch_runner(const LaunchRequest& r, const std::string& expected_rom_sha1) {
    if (r.game_path.empty()) return fail("Select the original game cartridge to play.");
    // A path that cannot be converted could never be opened: say so instead of ending silently.
    int game = check_game_file(r.game_path, expected_rom_sha1);
    if (game == 0)
        return fail(
            "The selected ROM could not be found or opened.\n\nPlease verify that the file "
            "exists.");
    if (game == 2)
        return fail("The selected cartridge does not match a supported original edition.");

    LaunchEnv env = read_launch_env();
    LaunchPlan plan;
    std::string message;
    if (!launch_network(env, &plan, &message)) return fail(message);
    if (!is_file(r.launcher_dir / "gamehost.exe"))
        return fail(
            "The game engine is missing. Build this checkout or re-extract the complete release "
            "ZIP.");
    if (!is_file(r.launcher_dir / "game.toml"))
        return fail("The game configuration is missing. Re-extract the complete release ZIP.");

    // Runs after the file checks because it may create the bios folder; a launch refused earlier
    // leaves no new folder behind.
    launch_bios_choice(r, &plan);
    if (!r.save_path.empty()) {
        std::error_code ec;
        fs::path save;
        if (!path_from_utf8(r.save_path, &save))
            return fail("Could not open the game's save directory.");
        // A bare file name such as "game.sav" has no parent path, so there is nothing to create
        // and ec stays clear.
        if (!save.parent_path().empty()) fs::create_directories(save.parent_path(), ec);
        if (ec) return fail("Could not open the game's save directory.");
    }
    plan.live_overlay = is_file(r.launcher_dir / "overlay_toolchain" / "compile_live_shards.py") ||
                        !env.live_overlay_command.empty() || !env.live_overlay_cache.empty();

    PlatProcessStart start;
    start.program = plat_path_utf8(r.launcher_dir / "gamehost.exe");
    // The separate arguments and the single command line are made from this one list, so they
    // cannot disagree.
    const std::vector<CmdArg> args = build_command_args(r, plan, env);
    for (const CmdArg& a : args) start.args.push_back(a.text);
    start.command_line = render_command_line(args);
    start.working_dir = plat_path_utf8(r.launcher_dir);

    const std::string renderer =
        is_renderer_choice(r.state->renderer_type) ? r.state->renderer_type : "auto";
    // The start request is given no variables here, so the renderer is set in the launcher's own
    // environment. It has to stay there through both start attempts and is restored before success
    // or failure is reported.
    PlatEnvSaved previous = plat_env_save("NDS_3D_RENDERER");
    plat_env_set("NDS_3D_RENDERER", renderer.c_str());

    fs::path diagnostics = r.launcher_dir / "diagnostics";
    std::error_code ec;
    fs::create_directories(diagnostics, ec);
    // Process id and tick count together keep the logs of different launches apart.
    fs::path log = diagnostics / ("runner-" + std::to_string(plat_process_id()) + "-" +
                                  std::to_string(plat_ticks_ms()) + ".log");
    // The log is always a new file; when it cannot be made the game runs without one.
    if (!ec && plat_file_kind(plat_path_utf8(log)) == PlatFileKind::missing)
        start.output_path = plat_path_utf8(log);

    uint32_t pid = 0;
    std::string why;
    bool started = plat_process_start(start, &pid, &why);
    // Only a log that could not be made is worth a second try; when the log exists, the
    // process itself could not start and trying again would fail the same way.
    if (!started && !start.output_path.empty() &&
        plat_file_kind(start.output_path) == PlatFileKind::missing) {
        std::fprintf(stderr, "[host] game log not created (%s); starting without it\n",
                     why.c_str());
        // Clearing the path makes the second attempt run without a log, and the message below then
        // prints "(none)".
        start.output_path.clear();
        started = plat_process_start(start, &pid, &why);
    }
    if (started)
        std::fprintf(stderr, "Game started (process %lu); log: %s\n",
                     static_cast<unsigned long>(pid),
                     start.output_path.empty() ? "(none)" : start.output_path.c_str());
    plat_env_restore(previous);
    if (!started) {
        std::fprintf(stderr, "%s\n", why.c_str()); // Windows: "CreateProcessW failed: <code>"
        return fail("The game could not be started (" + why +
                    "). Re-extract the complete release ZIP and try again.");
    }
    return started;
}
