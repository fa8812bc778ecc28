// Frame blend: each output pixel is the byte-wise average of the input and the previous input.
#include "runtime_menu/vortiq_frame_blend.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime_menu/frame_rows.h"
#include "runtime_menu/pixel_spans.h"

namespace {

// Averages a frame in place with one packed copy of an earlier frame. Both apply calls check the
// arguments and then the size: a match with a stored frame goes to blend_frame, a new size goes to
// start_over, which leaves nothing to blend with yet. Only vortiq_frame_blend_apply fills an empty
// copy, so it has to run before vortiq_frame_blend_apply_holding can blend.
void blend_frame(VortiqFrameBlend* b, uint32_t* pixels, int32_t width, int32_t height,
                 int32_t pitch, bool store) {
    // Packed rows are one span: a small frame then pays the span's setup once, not per row.
    if (int64_t{pitch} == 4 * int64_t{width}) {
        span_average(reinterpret_cast<uint8_t*>(pixels), b->previous,
                     static_cast<size_t>(width) * static_cast<size_t>(height), store);
        return;
    }
    // The copy has no padding, so its rows advance by width while the frame's advance by pitch: at
    // width 100, row 2 starts at stored pixel 200.
    for (int32_t y = 0; y < height; ++y)
        span_average(frame_row(pixels, pitch, y),
                     b->previous + static_cast<size_t>(y) * static_cast<size_t>(width),
                     static_cast<size_t>(width), store);
}

// A new size: room for it, the size kept, nothing stored yet.
bool start_over(VortiqFrameBlend* b, int32_t width, int32_t height) {
    if (!frame_buffer_fit(&b->previous, &b->capacity, width, height)) return false;
    b->width = width;
    b->height = height;
    b->has_previous = 0;
    return true;
}

} // namespace

extern "C" {

VortiqFrameBlend* vortiq_frame_blend_create(void) {
    return static_cast<VortiqFrameBlend*>(std::calloc(1, sizeof(VortiqFrameBlend)));
}

void vortiq_frame_blend_destroy(VortiqFrameBlend* blend) {
    if (!blend) return;
    std::free(blend->previous);
    std::free(blend);
}

// The buffer and its size stay, so the next apply at that size only has to store.
void vortiq_frame_blend_reset(VortiqFrameBlend* blend) {
    if (blend) blend->has_previous = 0;
}

int vortiq_frame_blend_apply(VortiqFrameBlend* blend, uint32_t* pixels, int32_t width,
                             int32_t height, int32_t pitch) {
    if (!frame_args_ok(blend, pixels, width, height, pitch)) return 0;
    bool same = blend->previous && blend->width == width && blend->height == height;
    if (same && blend->has_previous) {
        blend_frame(blend, pixels, width, height, pitch, true);
        return 1;
    }
    if (!same && !start_over(blend, width, height)) return 0;
    frame_store(blend->previous, pixels, width, height, pitch);
    blend->has_previous = 1;
    return 0;
}

int vortiq_frame_blend_apply_holding(VortiqFrameBlend* blend, uint32_t* pixels, int32_t width,
                                     int32_t height, int32_t pitch) {
    if (!frame_args_ok(blend, pixels, width, height, pitch)) return 0;
    if (blend->previous && blend->width == width && blend->height == height) {
        // Right size but nothing stored, as after a reset: the frame is not stored here either.
        if (!blend->has_previous) return 0;
        blend_frame(blend, pixels, width, height, pitch, false);
        return 1;
    }
    // The result makes no difference, since even with room there is no earlier frame to blend.
    start_over(blend, width, height);
    return 0;
}

} // extern "C"
