// What the shell hands the screens for one frame: the pictures it loaded and the gamepads it
// polled. screen_* read or set the frame's pictures; zero textures when none are loaded.
#pragma once
#include "launcher/api/gamepad.h"
#include "launcher/ui/common/texture.h"

// The pictures the shell loaded: the cartridges by kind (0 the plain one), the memory card,
// the verdict icons and the player screens' pads and fixed controller.
struct ScreenPictures {
    LauncherTexture cart[5];
    LauncherTexture memcard;
    LauncherTexture verdict_ok, verdict_warn, verdict_bad, verdict_none;
    LauncherTexture pad, pad_digital, pad_analog, fixed_controller;
};

// The connected gamepads as the shell polled them this frame (never a count without pads).
struct InputPads {
    const LauncherGamepad* pads = nullptr;
    int count = 0;
};

// The frame loop sets them after loading and clears them before the textures go.
void screen_set_pictures(const ScreenPictures& pictures);
const ScreenPictures& screen_pictures();
