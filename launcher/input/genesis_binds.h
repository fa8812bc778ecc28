// vui_genesis_binds_*: the Genesis runtime's settings.ini, sections [input.p1]..[input.p6]:
// per player and button (Up Down Left Right A B C Start X Y Z Mode) one key ("key.<b> = <code>")
// and one pad source ("pad.<b> = button:<n> | axis:<n>:<+|-> | none"). Loaded on first use
// (a missing file gives the defaults and is created at the first change); each change rewrites
// only the changed player's key and pad lines, in one step, and keeps every other line whole.
// A file that exists but cannot be read is never rewritten. Players 0..5, buttons 0..11; out
// of range does nothing and reads 0. User-interface thread only.
#pragma once
#include <cstdint>

constexpr int kGenesisPlayers = 6;
constexpr int kGenesisButtons = 12;

void vui_genesis_binds_init(const char* path);
int32_t vui_genesis_binds_get_key(const char* path, int player, int button);
// The pad source: kind 0 none, 1 button, 2 axis; index; direction -1/+1 for an axis, else 0.
// Returns the direction; null outputs are skipped; all 0 out of range.
int vui_genesis_binds_get_pad(const char* path, int player, int button, int* kind, int* index,
                              int* direction);
void vui_genesis_binds_set_key(const char* path, int player, int button, int32_t code);
void vui_genesis_binds_set_pad(const char* path, int player, int button, int kind, int index,
                               int direction);
int32_t vui_genesis_binds_default_key(int player, int button);
void vui_genesis_binds_reset(const char* path, int player);
