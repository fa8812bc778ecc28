// The SNES pads in the settings file ("config.ini" unless the host names another): each
// player's button order in [GamepadMap] ("Controls", "ControlsP2".."ControlsP8": 12 pad button
// names joined with ", ") and each configured pad's saved configuration in
// [Controller.<guid>] (Controls, Deadzone, Name, NameCustom). Every operation reads the file
// again and writes single keys through launcher_ini_kv_write. The operations taking a model do
// nothing unless its profile is "snes"; players are 1..8 where a number is taken, player
// indexes 0..7 where an index is. Nothing reports failure. User-interface thread only.
#pragma once
#include <cstddef>

#include "launcher/input/snes_pad_text.h"

struct LauncherModel;
struct LauncherGamepad;

int launcher_binds_snes_profile_exists(const LauncherModel* m, int player);
void launcher_binds_save_snes_gamepad(LauncherModel* m, int player);
void launcher_binds_rename_snes_gamepad(LauncherModel* m, int player, const char* name);
void launcher_binds_delete_snes_gamepad(LauncherModel* m, int player);
void launcher_binds_apply_snes_pad_profile(LauncherModel* m, int player);
// Each frame: keeps gamepad players on their pads among the connected ones and names them.
void launcher_binds_hydrate_snes_pad_names(LauncherModel* m, const LauncherGamepad* pads,
                                           int count);

// One SNES button of player index 0..7, launcher input 0..11 (Up Down Left Right A B X Y L R
// Start Select): kind 0 unbinds, 1 a pad button 0..14, 2 the trigger axes 4 and 5 (positive).
void snes_gamepad_set_button(LauncherModel* m, int player_index, int input, int kind, int index,
                             int direction);
void snes_gamepad_reset_player(int player_index);
void snes_gamepad_read_config_order(int player_index, SnesOrderText* out);
void snes_gamepad_write_config_order(int player_index, const SnesOrderText* order);
// One key of a pad's [Controller.<guid>] section: 1 when found and not empty.
int snes_profile_get(const char* guid, const char* key, char* out, size_t capacity);
// The card label of a button name ("DpadUp" gives "D-Pad Up", "" gives "(unbound)").
void snes_gamepad_label(const char* name, char* out, size_t capacity);
// The list position of each launcher input.
extern const int kSnesUiToGamepadConfig[kSnesOrderButtons];
