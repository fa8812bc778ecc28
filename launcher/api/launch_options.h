/* The launch switches a host may offer on its command line, the game version text the launcher
   shows, and the browse rules a host attaches to text options of its mods. Process-wide
   state on the interface thread; refusals are results (0), never messages. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct VortiqLauncherCModProvider;

#define VORTIQ_LAUNCHER_CLI_NONE 0  /* no switch */
#define VORTIQ_LAUNCHER_CLI_FORCE 1 /* "--launcher" */
#define VORTIQ_LAUNCHER_CLI_SKIP 2  /* "--no-launcher" or "--skip-launcher" */

/* Removes the launch switches from argv (before a "--", which ends the scan) and answers the
   last one; argv[*argc] becomes null. 0 and no change for a null or empty vector. */
int vortiq_launcher_parse_cli_args(int* argc, char** argv);
/* 1 when the window should be skipped: a skip switch, or skip by default without "--launcher". */
int vortiq_launcher_cli_should_skip(int cli_result, int skip_by_default);

/* Up to 127 characters; null or "" clears. The getter never answers null. */
void vortiq_launcher_set_game_version(const char* text);
const char* vortiq_launcher_get_game_version(void);

/* A filter label and up to eight file patterns for a mod's text option: its editor then offers
   "Browse" with them. */
typedef struct VortiqLauncherCModTextPath {
    char label[128];
    int32_t pattern_count; /* 0..8 */
    char patterns[8][64];
} VortiqLauncherCModTextPath;

/* Stores (path given) or removes (null path) the entry of owner, mod, feature (null: the
   package) and option; at most 128 entries, ids under 96 characters. 1 done, 0 refused. */
int vortiq_launcher_register_mod_text_path_v1(const struct VortiqLauncherCModProvider* owner,
                                              const char* mod_id, const char* feature_id,
                                              const char* option_id,
                                              const VortiqLauncherCModTextPath* path);
/* 1 with the entry copied into out (cleared first), 0 when none or the key is bad. */
int vortiq_launcher_get_mod_text_path_v1(const struct VortiqLauncherCModProvider* owner,
                                         const char* mod_id, const char* feature_id,
                                         const char* option_id, VortiqLauncherCModTextPath* out);
/* Removes every entry of owner; hosts call it before they release their provider. */
void vortiq_launcher_unregister_mod_text_paths(const struct VortiqLauncherCModProvider* owner);

#ifdef __cplusplus
}
static_assert(sizeof(VortiqLauncherCModTextPath) == 644, "label, count and eight patterns");
#endif
