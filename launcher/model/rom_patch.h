// launcher_model_* ROM patch and MSU-1: the player's patch file, applied at every Play to a
// copy of the verified game file and published as a cache file the game then runs from, and
// the host's MSU-1 patch written once beside the game file. Every failure leaves its reason in
// rom_patch_status (msu1_status for MSU-1); output files are replaced in one step, so a
// failure leaves either the old file or none, never a partial one.
#pragma once

struct LauncherModel;

void launcher_model_set_rom_patch(LauncherModel* m, const char* path);
void launcher_model_clear_rom_patch(LauncherModel* m);
void launcher_model_toggle_rom_patch(LauncherModel* m);
// True when the game may start: no patch is in use, or the patched image is ready and is now
// the effective game path. A null model gives true.
bool launcher_model_prepare_rom_patch(LauncherModel* m);

// 1 when the name is a listed pack (stored) or empty (cleared), else 0.
int launcher_model_set_msu1_pack(LauncherModel* m, const char* name);
void launcher_model_toggle_msu1(LauncherModel* m);
void launcher_model_set_msu1_dir(LauncherModel* m, const char* folder);
void launcher_model_apply_msu1_patch(LauncherModel* m);
void launcher_model_skip_msu1_patch(LauncherModel* m);
