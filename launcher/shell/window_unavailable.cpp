// vortiq_launcher_run_window for a build without the launcher window: it says so and answers
// "window unavailable", leaving every record as the caller gave it.
#include <cstdio>

#include "launcher/api/launcher.h"

extern "C" int32_t vortiq_launcher_run_window(const char*, VortiqLauncherCSettings*,
                                              const VortiqLauncherCConfig*, const char*,
                                              const char*, char*, size_t) {
    std::fprintf(stderr, "[launcher] launcher window is not available in this build\n");
    return VORTIQ_LAUNCHER_RESULT_UNAVAILABLE;
}
