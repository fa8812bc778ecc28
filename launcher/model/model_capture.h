// A binding capture in progress: the row and column it fills, keys or pad, the map-all
// walk and the camera, assist and hotkey captures.
#pragma once
#include <cstdint>

struct LauncherCapture {
    uint8_t armed;
    int32_t slot;
    int32_t alternate;
    uint8_t pad;
    uint8_t map_all_active;
    uint8_t map_all_pad;
    int32_t map_all_step;
    uint8_t accepts_mouse;
    uint8_t camera;
    int32_t camera_index;
    uint8_t assist;
    uint8_t hotkey;
    int32_t hotkey_index;
};
