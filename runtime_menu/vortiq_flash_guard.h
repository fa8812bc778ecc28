/* vortiq_flash_guard_*: softens sudden jumps of a 32-bit frame's average colour and counts
   light-dark reversals. vortiq_flash_guard_apply returns 1 when the frame was limited in
   place, else 0 (also for bad arguments, a first frame, a new size, no memory or a limit of
   0). The state is the caller's through the pointer; it owns its frame buffer, freed by
   vortiq_flash_guard_destroy. Null states are ignored; getters give 0 for them. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VortiqFlashGuard {
    uint32_t* previous; /* the last output frame, packed rows */
    uint64_t capacity;  /* in pixels */
    int32_t width;
    int32_t height;
    int32_t has_previous;
    int32_t limit; /* 0..255, 12 after create; 0 switches the guard off */
    int32_t out_b, out_g, out_r;
    int32_t in_b, in_g, in_r;
    int32_t limited_in_a_row;
    int32_t last_direction;
    int32_t window;
    uint64_t frames;
    uint64_t limited_frames;
    uint64_t flashes;
    int32_t largest_change;
} VortiqFlashGuard;

typedef struct VortiqFlashGuardStats {
    uint64_t frames;
    uint64_t limited_frames;
    uint64_t flashes;
    int32_t largest_change;
    int32_t window_open;
} VortiqFlashGuardStats;

VortiqFlashGuard* vortiq_flash_guard_create(void);
void vortiq_flash_guard_destroy(VortiqFlashGuard* guard);
void vortiq_flash_guard_set_limit(VortiqFlashGuard* guard, int32_t limit);
int32_t vortiq_flash_guard_get_limit(const VortiqFlashGuard* guard);
void vortiq_flash_guard_reset(VortiqFlashGuard* guard);
int vortiq_flash_guard_apply(VortiqFlashGuard* guard, uint32_t* pixels, int32_t width,
                             int32_t height, int32_t pitch);
void vortiq_flash_guard_get_stats(const VortiqFlashGuard* guard, VortiqFlashGuardStats* stats);

#ifdef __cplusplus
}
#endif
