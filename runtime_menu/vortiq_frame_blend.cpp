// Frame blend: each output pixel is the byte-wise average of the input and the previous input.
#include "runtime_menu/vortiq_frame_blend.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime_menu/frame_rows.h"

namespace {

// Per byte (a + b) / 2 rounded down, with no carry between bytes.
inline uint64_t average2(uint64_t a, uint64_t b) {
    return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7F7F7F7F7FULL);
}

// Blends one row with the stored one; with `store` the stored row takes the unblended input.
void blend_row(uint8_t* row, uint32_t* stored, int32_t width, bool store) {
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        uint64_t in[2], old[2];
        std::memcpy(in, row + 4 * x, 16);
        std::memcpy(old, stored + x, 16);
        uint64_t out[2] = {average2(in[0], old[0]), average2(in[1], old[1])};
        std::memcpy(row + 4 * x, out, 16);
        if (store) std::memcpy(stored + x, in, 16);
    }
    for (; x + 2 <= width; x += 2) {
        uint64_t in, old;
        std::memcpy(&in, row + 4 * x, 8);
        std::memcpy(&old, stored + x, 8);
        uint64_t out = average2(in, old);
        std::memcpy(row + 4 * x, &out, 8);
        if (store) std::memcpy(stored + x, &in, 8);
    }
    for (; x < width; ++x) {
        uint32_t in;
        std::memcpy(&in, row + 4 * x, 4);
        uint32_t out = static_cast<uint32_t>(average2(in, stored[x]));
        std::memcpy(row + 4 * x, &out, 4);
        if (store) stored[x] = in;
    }
}

void blend_frame(VortiqFrameBlend* b, uint32_t* pixels, int32_t width, int32_t height,
                 int32_t pitch, bool store) {
    for (int32_t y = 0; y < height; ++y)
        blend_row(frame_row(pixels, pitch, y),
                  b->previous + static_cast<size_t>(y) * static_cast<size_t>(width), width, store);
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
        if (!blend->has_previous) return 0;
        blend_frame(blend, pixels, width, height, pitch, false);
        return 1;
    }
    start_over(blend, width, height);
    return 0;
}

} // extern "C"
