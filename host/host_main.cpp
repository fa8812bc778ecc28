// The whole life of the launcher program: a straight sequence, each step once, every failure
// an exit code. Everything the library borrows lives in one HostRun for the whole process.
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/host_start.h"
#include "host/host_util.h"
#include "host/launch.h"
#include "host/mod_provider.h"
#include "launcher/api/launch_options.h"
#include "launcher/api/launcher.h"
#include "launcher/api/mod_provider.h"
#include "modrt/vmod.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace {

struct RuntimeRelease {
    void operator()(vmod_runtime* rt) const { vmod_destroy(rt); }
};

struct HostRun {
    // The mod runtime lives until host_main returns, after everything that borrows it.
    std::unique_ptr<vmod_runtime, RuntimeRelease> runtime;
    VortiqLauncherCSettings settings{};
    VortiqLauncherCSettings defaults{};
    ModState state;
    VortiqLauncherCModProvider provider{};
    VortiqLauncherCConfig config{};
    const char* renderer_labels[2] = {"Auto", "OpenGL"};
    const char* rom_sha1_list[1] = {nullptr};
    std::string rom_sha1;
    std::string mac_text;
    std::string icon_path;
    std::string runtime_missing;
    char chosen_path[1024] = {};
};

void no_activation() {}

int mods_failure(vmod_runtime* rt) {
    std::fprintf(stderr, "Cannot open mods: %s\n", vmod_error(rt));
    return 3;
}

} // namespace

int host_main(const fs::path& launcher_dir, const HostDigests& digests, int cli_switch) {
    HostRun run; // the library and the mod runtime borrow it until host_main returns
    nds_install_dumps(digests.dumps, launcher_dir / "bios");

    write_ds_defaults(&run.settings);
    run.defaults = run.settings;
    ModState& state = run.state;
    state.settings_path = settings_file_path();
    const fs::path mods_dir = state.settings_path.parent_path() / "mods";

    run.runtime.reset(vmod_create());
    state.runtime = run.runtime.get();
    if (!state.runtime) return mods_failure(nullptr);
    if (!vmod_register_plugin(state.runtime, "nds.memory-plan", "", no_activation))
        return mods_failure(state.runtime);
    if (!vmod_initialize(state.runtime, plat_path_utf8(mods_dir).c_str(), "CZQE",
                         digests.rom_sha256.c_str()))
        return mods_failure(state.runtime);

    state.default_bios_dir = launcher_dir / "bios";
    load_mod_state(state);
    state.frame_interpolation = false; // only a change made in this run reaches the game
    mod_state_to_settings(state, &run.settings);
    mod_provider_fill(&run.provider, &state);

    fs::path bios_dir;
    bool generated = false;
    if (!state.bios_path.empty()) bios_dir = bios_dir_from_setting(state.bios_path);
    if (bios_dir.empty()) { // no setting, or one that names no path
        bios_dir = state.default_bios_dir;
        generated = !has_dump_files(bios_dir, digests.dumps);
    }
    run.mac_text =
        console_mac_text(firmware_state_path(state.settings_path, generated), bios_dir, generated);

    VortiqLauncherCConfig& c = run.config;
    fill_console_fields(&c, "nds");
    run.rom_sha1 = digests.rom_sha1;
    run.rom_sha1_list[0] = run.rom_sha1.c_str();
    c.title = "Vantaris";
    c.region = "USA";
    c.rom_sha1_list = run.rom_sha1_list;
    c.rom_sha1_count = 1;
    c.renderer_labels = run.renderer_labels;
    c.renderer_count = 2;
    c.display_layout_labels = kTitleScreenLayoutLabels;
    c.display_layout_count = 6;
    c.bios_verify = nds_bios_verify;
    c.persist_setup = nds_persist_setup;
    c.persist_user = &state;
    c.mod_provider = &run.provider;
    c.settings_defaults = &run.defaults;
    c.renderer_offered = 1;
    c.identity_offered = 1;
    c.console_mac_text = run.mac_text.c_str();
    run.icon_path = plat_path_utf8(launcher_dir / "assets" / "img" / "icon.png");
    c.icon = run.icon_path.c_str();
    run.runtime_missing = missing_runtime_text(launcher_dir);
    if (!run.runtime_missing.empty()) c.play_blocked_text = run.runtime_missing.c_str();
    c.player_name_check = nds_player_name_check;
    c.player_name_rule = kPlayerNameRule;
    c.settings_persist = nds_persist_settings;

    const std::string game = plat_path_utf8(initial_game_path(launcher_dir, state.rom_path));
    // The stored choice skips the window only for a dump the game can start; the switch is the
    // player's own word and is taken as it stands.
    bool skip_window = cli_switch == VORTIQ_LAUNCHER_CLI_SKIP;
    if (!skip_window && state.skip_launcher && cli_switch != VORTIQ_LAUNCHER_CLI_FORCE) {
        skip_window = check_game_file(game, digests.rom_sha1) == 1;
        if (!skip_window)
            std::fprintf(stderr, "[host] launcher shown: the stored game is not a verified dump\n");
    }
    std::memset(run.chosen_path, 0, sizeof run.chosen_path);
    const std::string dir_text = plat_path_utf8(launcher_dir);
    int32_t r = VORTIQ_LAUNCHER_RESULT_LAUNCH;
    if (skip_window)
        std::snprintf(run.chosen_path, sizeof run.chosen_path, "%s",
                      game.size() < sizeof run.chosen_path ? game.c_str() : "");
    else
        r = vortiq_launcher_run_window("Vantaris - Launcher", &run.settings, &c, dir_text.c_str(),
                                       game.c_str(), run.chosen_path, sizeof run.chosen_path);
    if (r == VORTIQ_LAUNCHER_RESULT_UNAVAILABLE) {
        std::fprintf(stderr, "vortiq-ui unavailable\n");
        return 2;
    }
    if (r == VORTIQ_LAUNCHER_RESULT_ENDED) {
        // The library skipped its commit, so the record holds nothing new to keep.
        std::fprintf(stderr,
                     "[host] the launcher ended itself; settings not saved, game not started\n");
        return 0;
    }

    const size_t chosen_len = strnlen(run.chosen_path, sizeof run.chosen_path);
    if (chosen_len > 0) state.rom_path.assign(run.chosen_path, chosen_len);
    if (!take_window_settings(run.settings, &state))
        host_message_box("Vantaris",
                         std::string(kPlayerNameRule) + " Launching with the default name instead.",
                         PlatMessageIcon::info);
    if (!save_mod_state(state)) {
        std::fprintf(stderr, "%s\n", state.last_error.c_str());
        return 3;
    }
    if (r == VORTIQ_LAUNCHER_RESULT_CLOSED) return 0;
    if (r != VORTIQ_LAUNCHER_RESULT_LAUNCH) {
        // There is no rebuilt program for this game: the window closing is all that happened.
        std::fprintf(stderr, "[host] launcher result %d is not a launch for this game; closing\n",
                     static_cast<int>(r));
        return 0;
    }

    LaunchRequest request;
    request.launcher_dir = launcher_dir;
    request.game_path.assign(run.chosen_path, chosen_len);
    request.layout = run.settings.display_layout;
    request.fullscreen = run.settings.fullscreen;
    request.adaptive_widescreen = state.adaptive_widescreen;
    request.state = &state;
    request.supersampling = run.settings.supersampling;
    request.antialiasing = run.settings.antialiasing;
    return launch_runner(request, digests.rom_sha1) ? 0 : 3;
}
