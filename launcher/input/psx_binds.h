// vui_psx_binds_*: the PSX runtime's keyboard binds file: 5 players x 24 DualShock inputs, a
// primary and an alternate key each (0 none, 1..511 scancodes, 513..517 mouse buttons). Loaded
// on first use. Without host defaults the file is the store's own and is rewritten whole, in
// one step; with host defaults only the host's players are written, key by key through
// launcher_ini_kv_write, and every other line stays. A file that exists but cannot be read is
// never replaced. Players 0..4, inputs 0..23, slot 1 alternate, any other slot primary; out of
// range does nothing and reads 0. User-interface thread only.
#pragma once
#include <cstdint>

struct VuiKbpAdapter;

constexpr int kPsxKbPlayers = 5;
constexpr int kPsxKbInputs = 24;

// Host default rows (count 1..5, codes outside 1..511 become 0), or none; the store is read
// again at its next use.
void vui_psx_binds_host_defaults(const int32_t (*rows)[kPsxKbInputs], int count);
void vui_psx_binds_init(const char* path);
int32_t vui_psx_binds_get(const char* path, int player, int input);
void vui_psx_binds_set(const char* path, int player, int input, int32_t code);
int32_t vui_psx_binds_get_slot(const char* path, int player, int input, int slot);
void vui_psx_binds_set_slot(const char* path, int player, int input, int slot, int32_t code);
void vui_psx_binds_save(const char* path);
void vui_psx_binds_reset(const char* path, int player);
int32_t vui_psx_binds_default_key(int player, int input, int slot);
int vui_psx_binds_is_default(const char* path, int player);
// Profile files: one player's keys under "[player1]". 1 success, 0 failure (nothing changes).
int vui_psx_binds_save_profile(const char* path, int player, const char* profile_file);
int vui_psx_binds_load_profile(const char* path, int player, const char* profile_file);
int vui_psx_binds_matches_profile(const char* path, int player, const char* profile_file);
// 1 when the file holds a PSX layout whose primaries equal the memory's.
int vui_psx_binds_check_saved(const char* path);
// The profile adapter of "psx" or "ps2", null for any other id.
const VuiKbpAdapter* vui_psx_kb_adapter(const char* console_id);
// The input's name in the file ("up", "triangle", ...), or null out of range.
const char* vui_psx_binds_input_name(int input);
