/* VortiqLauncherC* game-media records: disc slots, the disc verdict and accepted game-file
   dumps. The host owns every list and text it hands over for the life of the window; records a
   host callback fills are owned and zero-filled by the caller, texts NUL-terminated UTF-8 cut
   to fit. A callback answers non-zero when it filled its record; on zero nothing is read. */
#pragma once
#include <cstddef>
#include <cstdint>

/* One disc slot of a multi-disc game; a slot without a path ends the list. */
struct VortiqLauncherCDisc {
    int32_t number;    /* 0 or less: the slot's position + 1 */
    const char* label; /* null or empty: "Disc %d" */
    const char* path;  /* default image path */
};

struct VortiqLauncherCDiscVerify {
    char serial[16];
    char region[8];
    int32_t region_ok;
    int32_t verdict; /* 1 verified, 3 refused */
    int32_t track_count;
    int32_t tracks_ok;
    char image_hash[65];
    char note[160];
    int32_t sbi_state;
    int32_t end_launcher; /* non-zero: end the launcher now */
    int32_t serial_check; /* 2: not the serial this build needs */
    char expected_serial[96];
};

/* One accepted game-file dump. Digest texts are hexadecimal, compared ignoring letter case;
   any text may be null. */
struct VortiqLauncherCRomDigest {
    const char* name;
    const char* sha256;
    const char* sha1;
    const char* crc32;
    int32_t accepted;
    const char* note;
};

/* One MSU-1 music pack of the host's list (VortiqLauncherCConfig.msu1_packs). */
struct VortiqLauncherCMsu1Pack {
    const char* name;  /* stored in the settings when chosen */
    const char* label; /* shown to the player */
};

static_assert(offsetof(VortiqLauncherCDiscVerify, image_hash) == 40);
static_assert(offsetof(VortiqLauncherCDiscVerify, sbi_state) == 268);
static_assert(sizeof(VortiqLauncherCDiscVerify) == 376, "the host's disc verdict record");
static_assert(sizeof(VortiqLauncherCDisc) == 24);
static_assert(sizeof(VortiqLauncherCMsu1Pack) == 16);
static_assert(offsetof(VortiqLauncherCRomDigest, sha256) == 8);
static_assert(offsetof(VortiqLauncherCRomDigest, sha1) == 16);
static_assert(offsetof(VortiqLauncherCRomDigest, crc32) == 24);
static_assert(offsetof(VortiqLauncherCRomDigest, accepted) == 32);
static_assert(offsetof(VortiqLauncherCRomDigest, note) == 40);
static_assert(sizeof(VortiqLauncherCRomDigest) == 48);
