// What the model derives from the host's configuration record at start-up: whether there
// is a host, its netplay switch, shortcut defaults, extra actions and start-from entries.
#pragma once
#include <cstdint>

#include "launcher/api/settings.h"
#include "launcher/api/start_from.h"

struct LauncherHostFacts {
    uint8_t has_host;
    uint8_t netplay_on;  // netplay_enabled together with a netplay table
    int32_t chord_index; // 0-based host shortcut captured as a chord, or -1
    int32_t shortcut_key_defaults[VORTIQ_LAUNCHER_HOST_SHORTCUTS];
    int32_t shortcut_pad_defaults[VORTIQ_LAUNCHER_HOST_SHORTCUTS];
    int32_t interp_fps_count;
    const char* const* extra_action_labels;
    int32_t extra_action_count;
    uint8_t start_from_offered;
    LauncherStartEntry start_entries[kLauncherMaxStartEntries];
    int32_t start_count;
    int32_t start_selected; // -1 none
    StartScanInfo start_scan_info;
};
