// launcher_texture_*: GPU textures for every picture the launcher draws. A load refuses what
// launcher_image_* refuses and anything larger than the current GL context allows (so with no
// context current every load is refused); a refusal is an all-zero LauncherTexture and prints
// nothing. Textures are straight-alpha RGBA, linear filtering, clamped edges, no mipmaps. The
// caller owns each texture and frees it while the GL context still exists. Interface thread.
#pragma once
#include <cstdint>

#include "launcher/ui/common/texture.h"

LauncherTexture launcher_texture_load(const char* path);
// Pixels within tolerance of the top-left pixel's colour become transparent; a negative
// tolerance counts as 0 (exact matches only).
LauncherTexture launcher_texture_load_colorkey(const char* path, int tolerance);
// Uploads the caller's RGBA8 pixels as they are (no size limits); the caller keeps them.
LauncherTexture launcher_texture_from_rgba(const uint8_t* pixels, int width, int height);
// Deletes the texture and sets id to 0; nothing for null or id 0.
void launcher_texture_free(LauncherTexture* texture);
