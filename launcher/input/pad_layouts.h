// The four consoles whose pad mappings live in "input.ini" (PSX, SNES, N64, GBA) and the
// wrapper families that pass their layout to vui_pad_binds_* (pad_binds.h, same rules and
// arguments after the layout). The GBA layout has no family: callers use the generic operations
// with kVuiGbaPadLayout.
#pragma once
#include <cstddef>

#include "launcher/input/pad_binds.h"

extern const VuiPadBindsLayout kPsxPadLayout;
extern const VuiPadBindsLayout kSnesPadLayout;
extern const VuiPadBindsLayout kN64PadLayout;
extern const VuiPadBindsLayout kVuiGbaPadLayout;

// PSX
void vui_psx_pad_binds_init(const char* path);
void vui_psx_pad_binds_label(const char* path, const char* guid, int input, char* out,
                             size_t capacity);
void vui_psx_pad_binds_set(const char* path, const char* guid, int input, int kind, int index,
                           int direction);
void vui_psx_pad_binds_reset(const char* path, const char* guid);
void vui_psx_pad_binds_remember(const char* path, const char* guid, const char* device_name,
                                int deadzone);
void vui_psx_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                    int custom, int deadzone);
void vui_psx_pad_binds_rename(const char* path, const char* guid, const char* name);
void vui_psx_pad_binds_delete(const char* path, const char* guid);
int vui_psx_pad_binds_known_count(const char* path);
int vui_psx_pad_binds_known_at(const char* path, int position, char* guid, size_t guid_capacity,
                               char* name, size_t name_capacity);
void vui_psx_pad_binds_name(const char* path, const char* guid, char* out, size_t capacity);
int vui_psx_pad_binds_name_is_custom(const char* path, const char* guid);
int vui_psx_pad_binds_deadzone(const char* path, const char* guid);

// SNES
void vui_snes_pad_binds_init(const char* path);
void vui_snes_pad_binds_label(const char* path, const char* guid, int input, char* out,
                              size_t capacity);
void vui_snes_pad_binds_set(const char* path, const char* guid, int input, int kind, int index,
                            int direction);
void vui_snes_pad_binds_reset(const char* path, const char* guid);
void vui_snes_pad_binds_remember(const char* path, const char* guid, const char* device_name,
                                 int deadzone);
void vui_snes_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                     int custom, int deadzone);
void vui_snes_pad_binds_rename(const char* path, const char* guid, const char* name);
void vui_snes_pad_binds_delete(const char* path, const char* guid);
int vui_snes_pad_binds_known_count(const char* path);
int vui_snes_pad_binds_known_at(const char* path, int position, char* guid, size_t guid_capacity,
                                char* name, size_t name_capacity);
void vui_snes_pad_binds_name(const char* path, const char* guid, char* out, size_t capacity);
int vui_snes_pad_binds_name_is_custom(const char* path, const char* guid);
int vui_snes_pad_binds_deadzone(const char* path, const char* guid);

// N64
void vui_n64_pad_binds_init(const char* path);
void vui_n64_pad_binds_source(const char* path, const char* guid, int input, char* out,
                              size_t capacity);
void vui_n64_pad_binds_set(const char* path, const char* guid, int input, int kind, int index,
                           int direction);
void vui_n64_pad_binds_reset(const char* path, const char* guid);
void vui_n64_pad_binds_remember(const char* path, const char* guid, const char* device_name,
                                int deadzone);
void vui_n64_pad_binds_save_profile(const char* path, const char* guid, const char* name,
                                    int custom, int deadzone);
void vui_n64_pad_binds_rename(const char* path, const char* guid, const char* name);
void vui_n64_pad_binds_delete(const char* path, const char* guid);
int vui_n64_pad_binds_known_count(const char* path);
int vui_n64_pad_binds_known_at(const char* path, int position, char* guid, size_t guid_capacity,
                               char* name, size_t name_capacity);
void vui_n64_pad_binds_name(const char* path, const char* guid, char* out, size_t capacity);
int vui_n64_pad_binds_name_is_custom(const char* path, const char* guid);
int vui_n64_pad_binds_deadzone(const char* path, const char* guid);

// The engine's source name of a token of the older SNES controller text ("lb" gives
// "leftshoulder"), or null for an unknown, empty or over-23-character token.
const char* vui_snes_pad_binds_legacy_token(const char* token);
// The store index of a position of the SNES interface order (Up, Down, Left, Right, A, B, X, Y,
// L, R, Start, Select), or -1.
int vui_snes_pad_binds_index_from_ui(int position);
// "input.ini" beside the N64 binds file.
void vui_n64_pad_binds_path(const char* binds_path, char* out, size_t capacity);
