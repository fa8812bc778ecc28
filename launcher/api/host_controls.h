/* VortiqLauncherCHostControls: the host's input-controls table, through which a host owns the
   choice of player 1's gameplay controller, supplies the system section's folder rows and
   takes over launcher options (the sound switch, the skip-launcher toggle). The library keeps
   only the pointer; the host keeps the table and what it points at alive and unchanged while
   the window runs. Interface thread only. */
#pragma once
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The gameplay controller the host has chosen: kind 1 keyboard, 3 none, 4 a selected controller
   (0 and 2 are older kinds, answered as keyboard). */
typedef struct VortiqLauncherCHostInput {
    int32_t kind;
    char guid[33];
    char device_path[1025];
    char display_name[256];
} VortiqLauncherCHostInput;

/* One folder row of the system section; path is the host's buffer of path_size bytes. */
typedef struct VortiqLauncherCHostSystemRow {
    const char* label; /* also the edit field's id */
    const char* help;
    char* path;
    size_t path_size; /* 2 to 65,537 */
    int32_t disabled;
} VortiqLauncherCHostSystemRow;

typedef struct VortiqLauncherCHostControls {
    void* user_data; /* passed first to every callback */
    const char* title;
    const char* help;
    const char* note; /* under the gameplay-controller choice */
    VortiqLauncherCHostSystemRow* rows;
    int32_t row_count;
    /* The folder of a row changed: the game path it now implies, or null. */
    const char* (*folder_changed)(void* user_data, int32_t row);
    void (*get)(void* user_data, VortiqLauncherCHostInput* out);
    int32_t (*set)(void* user_data, const VortiqLauncherCHostInput* choice);
    int32_t sound_option;      /* non-zero: the audio card shows "Enable sound" */
    int32_t skip_option_owned; /* non-zero: the host owns skipping the launcher; no toggle */
} VortiqLauncherCHostControls;

/* Stores the pointer (no copy); null removes the table. */
void vortiq_launcher_set_host_controls(const VortiqLauncherCHostControls* controls);

#ifdef __cplusplus
}
#endif
