// The PSX and N64 players' pads and their profiles in the console's "input.ini": pads for
// gamepad players (connected ones, or on PSX remembered ones), display names and instance ids
// kept current each frame, the PSX launch preparation, and saving, renaming and deleting a
// pad's profile. Each operation does nothing unless the model's profile matches ("psx" or
// "ps2"; "psx" only for the sync and the launch preparation; "n64" for the N64 operations) and
// the player is in range; profile operations need the player's pad GUID. Players are 1..8
// except where an index 0..7 is named. Nothing reports failure. User-interface thread only.
#pragma once
#include <cstddef>

struct LauncherModel;
struct LauncherGamepad;

void launcher_binds_hydrate_psx_pad_names(LauncherModel* m);
void launcher_binds_sync_psx_pad_sources(LauncherModel* m, const LauncherGamepad* pads, int count);
void launcher_binds_prepare_psx_launch(LauncherModel* m, const LauncherGamepad* pads, int count);
void launcher_binds_apply_psx_pad_profile(LauncherModel* m, int player_index);
void launcher_binds_save_psx_gamepad(LauncherModel* m, int player);
void launcher_binds_rename_psx_gamepad(LauncherModel* m, int player, const char* name);
void launcher_binds_delete_psx_gamepad(LauncherModel* m, int player);
void launcher_binds_save_psx_keyboard(LauncherModel* m, int player);
int launcher_binds_psx_known_count();
int launcher_binds_psx_known_at(int position, char* guid, size_t guid_capacity, char* name,
                                size_t name_capacity);
int launcher_binds_psx_name_is_custom(const char* guid);
void launcher_binds_save_n64_gamepad(LauncherModel* m, int player);
void launcher_binds_rename_n64_gamepad(LauncherModel* m, int player, const char* name);
void launcher_binds_delete_n64_gamepad(LauncherModel* m, int player);

// The input.ini paths beside the keyboard binds file of the PSX and the N64 hosts.
const char* launcher_binds_psx_pad_path();
const char* launcher_binds_n64_pad_path();
