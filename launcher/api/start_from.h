/* Start-from records: save states and input replays a game runtime wrote, as the scanner
   lists them for a "start from" choice, and the two environment variables that hand the
   choice to the runtime. Plain records copied by value; texts are NUL-terminated UTF-8. */
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kLauncherMaxStartEntries = 48;

struct LauncherStartEntry {
    int32_t kind;          /* 1 save-state slot, 2 replay */
    int32_t slot;          /* 0..11 from the state's name; -1 for a replay */
    int32_t disc;          /* disc number of a _disc state (1 or more), else 0 */
    int32_t build_match;   /* 0 unknown, 1 made by this build, 2 by another build */
    int32_t from_power_on; /* replays: 1 when the replay starts at power-on */
    int32_t frame_count;   /* replays: recorded frames */
    int64_t mtime;         /* seconds since 1970 */
    char label[96];
    char path[512];
    char thumb_path[512]; /* file holding the thumbnail pixels; empty without one */
    uint32_t thumb_offset;
    uint32_t thumb_width;
    uint32_t thumb_height;
};

struct StartScanInfo {
    uint32_t codegen_known;  /* 1 when this build's code-generation hash was found */
    uint32_t states_hidden;  /* states of another group than the newest state's */
    uint32_t states_dropped; /* state entries beyond the first 24 */
    uint32_t replays_dropped;
};

struct StartFromVars {
    const char* slot_name; /* "PSX_LOAD_SLOT" */
    char slot_value[520];
    const char* replay_name; /* "PSX_REPLAY_FILE" */
    char replay_value[520];
};

static_assert(offsetof(LauncherStartEntry, mtime) == 24);
static_assert(offsetof(LauncherStartEntry, label) == 32);
static_assert(offsetof(LauncherStartEntry, thumb_offset) == 1152);
static_assert(sizeof(LauncherStartEntry) == 1168);
static_assert(sizeof(StartScanInfo) == 16);
