// LauncherTexture: the handle of a GPU picture as screens hold and draw it. The shell makes and
// frees them (launcher_texture_*); a screen only reads the fields.
#pragma once
#include <cstdint>

struct LauncherTexture {
    uint32_t id; // GL texture name; 0: no texture
    int32_t width;
    int32_t height;
};
