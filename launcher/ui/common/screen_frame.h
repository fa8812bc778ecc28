// What the shell hands the screens for one frame: the pictures it loaded and the gamepads it
// polled. The frame loop builds it from its own state each frame; zero textures when none are
// loaded.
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

// One frame as the screens get it, passed down to whatever draws a picture or reads a pad.
struct ScreenFrame {
    const ScreenPictures& pictures;
    InputPads pads;
};
