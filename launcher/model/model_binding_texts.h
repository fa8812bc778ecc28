// What the binding screens show: each player's pad name and binding rows (keys and pad,
// first and alternate), the camera keys and the hotkey chords.
#pragma once
#include "launcher/model/codes.h"

constexpr int kLauncherBindingRows = 24;

struct LauncherBindingTexts {
    char pad_display_name[kMaxPlayers][64];
    // Per player: what each binding row shows, kept in step with the binding stores.
    char key_text[kMaxPlayers][kLauncherBindingRows][32];
    char key_text_alt[kMaxPlayers][kLauncherBindingRows][32];
    char pad_text[kMaxPlayers][kLauncherBindingRows][32];
    char pad_text_alt[kMaxPlayers][kLauncherBindingRows][32];
    char camera_text[12][32]; // the NES camera keys
    char hotkey_text[21][32]; // the launcher hotkeys' chords; "(unbound)" for none
};
