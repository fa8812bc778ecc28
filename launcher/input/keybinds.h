// vortiqui_keybinds_*: the generic keyboard store, 8 players x 16 buttons kept in memory and
// mirrored to keybinds.ini (or the host's file). Players are 1-based; a number outside 2..8
// addresses player 1, a button outside 0..15 reads 0 and changes nothing. The file is created
// with the defaults only when it does not exist; one that exists but cannot be read is left
// alone and never saved over. Saves replace the file in one step; a failed save prints one
// line on standard error and keeps the change in memory. User-interface thread only.
#pragma once
#include <cstdint>

constexpr int kKeybindsPlayers = 8;
constexpr int kKeybindsButtons = 16;

void vortiqui_keybinds_init_path(const char* path);
// The store with its defaults and no file: for a host that keeps the bindings itself, so no
// keybinds.ini is written that the window neither shows nor reads.
void vortiqui_keybinds_init_unstored();
void vortiqui_keybinds_init(const char* anchor);
const int32_t* vortiqui_keybinds_get();
int vortiqui_keybinds_button_count();
const char* vortiqui_keybinds_button_name(int index);
int32_t vortiqui_keybinds_get_button(int player, int index);
int32_t vortiqui_keybinds_default_button(int player, int index);
void vortiqui_keybinds_set_button(int player, int index, int32_t code);
void vortiqui_keybinds_reset_player(int player);
void vortiqui_keybinds_save();
// The player's held buttons from a keyboard state indexed by scancode: bit 0 r, 1 l, 2 x, 3 a,
// 4 right, 5 left, 6 down, 7 up, 8 start, 9 select, 10 y, 11 b.
uint32_t vortiqui_keybinds_read_player(const bool* keys, int player);
// The path the store reads and writes ("" when a refused host path disabled it).
const char* vortiqui_keybinds_path();
