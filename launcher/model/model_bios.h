// The BIOS status from the host's check, the BIOS switch and its confirmations, and the
// set-up wizard's step and error line.
#pragma once
#include <cstdint>

struct LauncherBiosSetup {
    uint8_t ok;
    uint8_t fatal;
    uint8_t needs_regen;
    uint8_t builtin_usable;
    uint8_t not_required;
    uint8_t error;
    char status_text[256];
    uint8_t confirm_open;
    char pending_path[512];
    uint8_t setup_chain;    // the BIOS decision came from the open wizard
    uint8_t revert_pending; // bios_path is tentative; previous_path goes back
    char previous_path[512];
    uint8_t play_prompt_open;
    uint8_t setup_open;
    int32_t setup_step; // 0 build tools, 1 BIOS and game media
    char setup_error_seen[640];
    int32_t setup_error_frames;
    uint8_t setup_disc_refused;
};
