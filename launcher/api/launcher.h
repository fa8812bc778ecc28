/* vortiq_launcher_run_window: the launcher library's one entry. Runs the launcher window once
   and answers one of the result codes below. The caller owns every record it passes; the
   library borrows them until it returns. On results 0 and 3 the chosen game path is in the
   buffer (cut to its size); otherwise the buffer is left as the caller gave it. */
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "launcher/api/config.h"
#include "launcher/api/settings.h"

#define VORTIQ_LAUNCHER_RESULT_LAUNCH 0      /* start the chosen game */
#define VORTIQ_LAUNCHER_RESULT_CLOSED 1      /* closed without launching */
#define VORTIQ_LAUNCHER_RESULT_UNAVAILABLE 2 /* window unavailable, or the picker self-test ran */
#define VORTIQ_LAUNCHER_RESULT_REBUILT 3     /* start the rebuilt executable */
#define VORTIQ_LAUNCHER_RESULT_ENDED 4 /* ended by the host's verification; nothing committed */

#ifdef __cplusplus
extern "C" {
#endif

int32_t vortiq_launcher_run_window(const char* title, VortiqLauncherCSettings* settings,
                                   const VortiqLauncherCConfig* config, const char* launcher_dir,
                                   const char* initial_game_path, char* chosen_path,
                                   size_t chosen_path_size);

/* After result 3: the rebuilt program to start. 1 with the path in buf (cut to size), 0 when
   there is none or buf is null or empty. */
int vortiq_launcher_relaunch_exe(char* buf, size_t size);
/* Non-zero: closing the window shuts down only the subsystems the launcher started, so a host
   that uses SDL itself keeps it. The default quits SDL. */
void vortiq_launcher_set_preserve_sdl(int preserve);
/* Non-zero: the next window opens hidden. */
void vortiq_launcher_set_window_hidden(int hidden);

/* The host's look at each frame: phase 0 before the frame is built (only while no background
   job runs), phase 1 after it is rendered and before it is shown. model and platform are the
   library's own records (null model in the loading window). A null hook removes it. */
typedef void (*VortiqLauncherHostFrameFn)(void* context, void* model, void* platform,
                                          int32_t phase);
void vortiq_launcher_set_host_frame_hook(VortiqLauncherHostFrameFn hook, void* context);

/* The loading window's progress callback, once a frame: cancel is 1 once the player asked to
   cancel; message (emptied before each call) takes a status line of up to size - 1 bytes. 0
   keeps the window running; any other value ends it and becomes the result. */
typedef int32_t (*VortiqLauncherCLoadingFn)(void* user, int32_t cancel, char* message,
                                            int32_t size);
/* Runs the loading window until the callback answers non-zero and returns that answer; -1 for
   a null callback, or when the window cannot open (the callback is then polled with cancel 1
   until it answers). */
int32_t vortiq_launcher_run_loading(const char* title, const VortiqLauncherCConfig* config,
                                    const char* launcher_dir, VortiqLauncherCLoadingFn callback,
                                    void* user);

#ifdef __cplusplus
}
#endif
