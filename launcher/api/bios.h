/* VortiqLauncherCBiosVerify: the verdict a host's BIOS check writes for a chosen BIOS folder
   or file. The caller owns and zero-fills the record; the check fills it and answers non-zero
   when it did. Integers are 32-bit booleans; the message is NUL-terminated UTF-8, cut to fit. */
#pragma once
#include <cstddef>
#include <cstdint>

struct VortiqLauncherCBiosVerify {
    int32_t ok;           /* the selection is usable as it is */
    int32_t fatal;        /* dumps present but failing their check: the game will refuse */
    char message[160];    /* status line for the player */
    int32_t needs_regen;  /* usable only after it has been prepared or built in */
    int32_t not_required; /* this game needs no BIOS file at all */
};

static_assert(offsetof(VortiqLauncherCBiosVerify, message) == 8);
static_assert(offsetof(VortiqLauncherCBiosVerify, needs_regen) == 168);
static_assert(sizeof(VortiqLauncherCBiosVerify) == 176);
