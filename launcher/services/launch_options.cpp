// The command-line launch switches and the game version text.
#include "launcher/api/launch_options.h"

#include <cstdio>
#include <cstring>

namespace {
// Static storage starts zeroed, so the getter returns an empty text until a version is set.
char s_game_version[128];
}

extern "C" int vortiq_launcher_parse_cli_args(int* argc, char** argv) {
    if (!argc || !argv || *argc <= 0) return VORTIQ_LAUNCHER_CLI_NONE;
    // Every entry is checked before any is moved, so a null one leaves argc and argv untouched.
    for (int i = 1; i < *argc; ++i)
        if (!argv[i]) return VORTIQ_LAUNCHER_CLI_NONE;
    int result = VORTIQ_LAUNCHER_CLI_NONE, kept = 1;
    bool scanning = true;
    for (int i = 1; i < *argc; ++i) {
        const char* a = argv[i];
        // "--" ends the scan but is kept itself: game --launcher -- --no-launcher gives FORCE and
        // leaves game -- --no-launcher. Of several switches the last wins.
        if (scanning && std::strcmp(a, "--") == 0) scanning = false;
        if (scanning && std::strcmp(a, "--launcher") == 0) {
            result = VORTIQ_LAUNCHER_CLI_FORCE;
        } else if (scanning && (std::strcmp(a, "--no-launcher") == 0 ||
                                std::strcmp(a, "--skip-launcher") == 0)) {
            result = VORTIQ_LAUNCHER_CLI_SKIP;
        } else {
            argv[kept++] = argv[i];
        }
    }
    // With nothing removed this writes argv[argc], so the array needs that terminating slot.
    argv[kept] = nullptr;
    *argc = kept;
    return result;
}

extern "C" int vortiq_launcher_cli_should_skip(int cli_result, int skip_by_default) {
    return cli_result == VORTIQ_LAUNCHER_CLI_SKIP ||
           (skip_by_default != 0 && cli_result != VORTIQ_LAUNCHER_CLI_FORCE);
}

extern "C" void vortiq_launcher_set_game_version(const char* text) {
    // Longer texts are cut to 127 bytes.
    std::snprintf(s_game_version, sizeof s_game_version, "%s", text ? text : "");
}

extern "C" const char* vortiq_launcher_get_game_version(void) { return s_game_version; }
