// launcher_binds_*: the binding facade. Picks the chosen console's binding store from the
// model's profile, turns the screens' requests (player 1..8, input in the profile's button
// order, captured code) into that store's calls and keeps the model's label texts in step.
// Wii and GameCube hosts that own the binding arrays bypass the stores and change the model's
// settings copy. Nothing reports failure: a player, input, slot, kind or code out of range does
// nothing. The two paths are held by reference for the life of the process. User-interface
// thread only.
#pragma once
#include <cstddef>
#include <cstdint>

struct LauncherModel;

void launcher_binds_load(LauncherModel* m, const char* config_path, const char* keybinds_path);
void launcher_binds_refresh(LauncherModel* m);
void launcher_binds_set_button(LauncherModel* m, int player, int input, int32_t code);
void launcher_binds_set_button_slot(LauncherModel* m, int player, int input, int slot,
                                    int32_t code);
void launcher_binds_set_field(LauncherModel* m, int player, int input, int slot, int kind,
                              int32_t value);
void launcher_binds_set_pad_button(LauncherModel* m, int player, int input, int kind, int index,
                                   int direction);
void launcher_binds_set_pad_button_slot(LauncherModel* m, int player, int input, int slot, int kind,
                                        int index, int direction);
void launcher_binds_reset_player(LauncherModel* m, int player);
void launcher_binds_set_zapper(int mouse, int crosshair);
void launcher_binds_set_camera(LauncherModel* m, int index, int32_t code);
void launcher_binds_reset_camera(LauncherModel* m);
void launcher_binds_refresh_camera(LauncherModel* m);
// Whether the camera keys have a store on this host (the NES keybinds.ini); without one the
// camera rows would take a key and keep nothing, so they are not offered.
bool launcher_binds_camera_stored(const LauncherModel* m);

// Hotkeys 0..20: the chord (SDL keycode, 0 for none, and SDL modifier mask) goes to [KeyMap] of
// the settings file and to the model's hotkey text.
void launcher_binds_set_hotkey(LauncherModel* m, int index, int32_t key, uint32_t mods);
// PlayStation hosts' shortcut keys 0..3 (a scancode, 0 or less for none).
void launcher_binds_set_assist_key(LauncherModel* m, int index, int32_t scancode);

// The Wii and GameCube hosts that keep the binding arrays themselves.
bool launcher_binds_host_array(const LauncherModel* m);
// The settings file the hotkeys live in: the host's path, or "config.ini".
const char* launcher_binds_config_path();
// The chord text of a key and modifier mask ("None" when the key has no name).
void launcher_binds_chord_text(int32_t key, uint32_t mods, char* out, size_t size);
