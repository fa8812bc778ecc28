// The host's start-up and exit steps as plain functions, and host_main, the whole life of the
// launcher program. host_main answers the process exit code (0, 2 or 3) and prints its
// failures on standard error; the expected digests are inputs so tests can pass their own.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "host/bios.h"
#include "host/host_settings.h"
#include "launcher/api/config.h"
#include "launcher/api/settings.h"

struct HostDigests {
    std::string rom_sha1;   // whole-file SHA-1 of the supported cartridge dump
    std::string rom_sha256; // the same file's SHA-256, for the mod runtime
    NdsDumps dumps;
};
// The digests this build was configured with (VTR_ROM_SHA1, VTR_ROM_SHA256, VTR_NDS_*_SHA1).
HostDigests host_builtin_digests();

extern const char* const kTitleScreenLayoutLabels[6];
extern const char* const kNdsHostShortcutLabels[2];
extern const int32_t kNdsHostShortcutKeyDefaults[2];
extern const int32_t kNdsHostShortcutPadDefaults[2];

void write_ds_defaults(VortiqLauncherCSettings* settings);
// Display layouts 2 and 3 are numbered the other way round in mods.ini.
int32_t swap_pip_layout(int32_t layout);
void mod_state_to_settings(const ModState& state, VortiqLauncherCSettings* settings);
// The values the window hands back; bios_path and player_name are the caller's (they need checks).
void settings_to_mod_state(const VortiqLauncherCSettings& settings, ModState* state);

// What the window hands back, into the state: the BIOS path, the copied values and the player
// name. A name the rule refuses is cleared; false then, so the caller can say so.
bool take_window_settings(const VortiqLauncherCSettings& settings, ModState* state);
// The window's settings_persist entry: the settings into the state, then mods.ini (a failure is
// one line on standard error; the state keeps the change).
void nds_persist_settings(void* user, const VortiqLauncherCSettings* settings);
// The window's player_name_check entry: valid_player_name.
int32_t nds_player_name_check(const char* name);
extern const char kPlayerNameRule[];

// The console row of the alias table for console_id; only media_noun "ROM" when none matches.
void fill_console_fields(VortiqLauncherCConfig* config, const char* console_id);

// The folder of the running program (plat_self_path), absolute and weakly canonical; argv0
// stands in only when the system cannot tell.
std::filesystem::path launcher_dir_of_program(const char* argv0);
// plat_user_config_dir()/VantarisVortiq/mods.ini, else <temp>/VantarisVortiq-mods.ini.
std::filesystem::path settings_file_path();
std::filesystem::path initial_game_path(const std::filesystem::path& launcher_dir,
                                        const std::string& saved_rom_path);

// launcher_dir: launcher_dir_of_program's answer for the real program; tests pass their own.
// cli_switch: the launch switch of the command line (VORTIQ_LAUNCHER_CLI_*). A skip switch
// starts the stored game without the window, as it stands; the stored "Skip launcher on boot"
// does so only for a verified dump and yields to "--launcher".
int host_main(const std::filesystem::path& launcher_dir, const HostDigests& digests,
              int cli_switch = 0);
