// The interface pictures the frame loop loads once per window through asset() and frees before
// the GL context goes: box art, pads, brand, wordmark, cartridges, verdicts and memory card. A
// missing picture is a zero texture; nothing is reported.
#pragma once
#include <cstddef>

#include "launcher/shell/textures.h"
#include "launcher/ui/common/screen_frame.h"

struct LauncherModel;

struct LauncherPictures {
    ScreenPictures screen; // what the screens draw, handed to them each frame
    LauncherTexture boxart, brand, wordmark;
};

// True when the pad picture must be keyed on its first pixel's colour: the first 18 bytes are
// neither a PNG signature nor a 32-bit TGA header (so also for a short or missing file).
bool launcher_pad_picture_needs_key(const unsigned char* head, size_t size);

void launcher_pictures_load(LauncherPictures* p, const LauncherModel* m);
void launcher_pictures_free(LauncherPictures* p);
