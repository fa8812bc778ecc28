/* vortiq_frame_blend_*: averages each 32-bit frame with the previous input frame. Results of
   the apply calls: 1 the frame was blended in place, 0 it was left unchanged (bad arguments,
   a first frame, a new size, or no memory). The state is the caller's through the pointer;
   it owns its frame buffer, freed by vortiq_frame_blend_destroy. Null states are ignored. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VortiqFrameBlend {
    uint32_t* previous; /* packed rows of width pixels */
    uint64_t capacity;  /* in pixels */
    int32_t width;
    int32_t height;
    int32_t has_previous;
} VortiqFrameBlend;

VortiqFrameBlend* vortiq_frame_blend_create(void);
void vortiq_frame_blend_destroy(VortiqFrameBlend* blend);
void vortiq_frame_blend_reset(VortiqFrameBlend* blend);
/* Blends with the stored input frame, then stores this frame's input. */
int vortiq_frame_blend_apply(VortiqFrameBlend* blend, uint32_t* pixels, int32_t width,
                             int32_t height, int32_t pitch);
/* Blends with the stored frame and keeps it, for frames that repeat. */
int vortiq_frame_blend_apply_holding(VortiqFrameBlend* blend, uint32_t* pixels, int32_t width,
                                     int32_t height, int32_t pitch);

#ifdef __cplusplus
}
#endif
