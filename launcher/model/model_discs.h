// The host's disc list: the chosen disc, the paths and labels shown for each, the note
// revealed for a while and the last verification.
#pragma once
#include <cstdint>

#include "launcher/api/media.h"

constexpr int kLauncherMaxDiscs = 8;

struct LauncherDiscs {
    const VortiqLauncherCDisc* list;
    int32_t count;
    int32_t selected;
    char paths[kLauncherMaxDiscs][512];
    char labels[kLauncherMaxDiscs][32];
    char note_revealed[256];
    int32_t note_frames;
    VortiqLauncherCDiscVerify verification;
};
