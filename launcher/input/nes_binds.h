// vui_nes_binds_* / vui_nes_zapper_* / vui_nes_camera_bind_*: the NES runtime's keybinds.ini:
// the keys of 4 players x 8 buttons (up down left right a b start select), the Zapper switches
// and the 12 voxel-camera keys. A missing file is created with the full commented layout (and
// the runtime's gamepad sections); afterwards each change edits one key line through
// launcher_ini_kv_write and every other line stays. A file that exists but cannot be read is
// never replaced. Players 0..3, buttons 0..7, camera keys 0..11; out of range does nothing and
// reads 0. User-interface thread only.
#pragma once
#include <cstdint>

void vui_nes_binds_init(const char* path);
int32_t vui_nes_binds_get(const char* path, int player, int button);
void vui_nes_binds_set(const char* path, int player, int button, int32_t code);
int32_t vui_nes_binds_default(int player, int button);
void vui_nes_binds_reset(const char* path, int player);
void vui_nes_zapper_get(const char* path, int* mouse, int* crosshair);
void vui_nes_zapper_set(const char* path, int mouse, int crosshair);
int32_t vui_nes_camera_bind_get(const char* path, int key);
void vui_nes_camera_bind_set(const char* path, int key, int32_t code);
void vui_nes_camera_bind_reset(const char* path);
