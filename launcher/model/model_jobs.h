// The preparation jobs (build, toolchain, downloadable content, mods): progress, status
// and error texts, the built program and the confirmations asked before a job.
#pragma once
#include <cstdint>

struct LauncherJobs {
    uint8_t toolchain_auto_download;
    uint8_t prep_running;
    float prep_phase;    // busy animation, 0 to 1
    float prep_progress; // -1: unknown
    char prep_title[128];
    char prep_status[256];
    char prep_error[640];
    char built_program_path[512];
    uint8_t pgo_confirm_open;
    uint8_t fmv_timing_confirm_open;
    uint8_t media_prepared;
    uint8_t toolchain_system_tools;
    uint8_t toolchain_ready;
    uint8_t toolchain_update_available;
    uint8_t toolchain_update_skipped;
    char toolchain_version[64];
    char toolchain_update_version[64];
    char toolchain_archive_path[512];
    char dlc_location[512];
    char dlc_message[256];
    uint8_t dlc_busy;
    uint8_t dlc_message_is_error;
    char mod_message[256]; // the Mods page's message line
};
