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

#ifdef __cplusplus
}
#endif
