// Row access and buffer growth shared by the two frame filters. A frame row may start at any
// byte the caller's pitch puts it on, so pixels are moved with memcpy, never through a cast.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

inline uint8_t* frame_row(uint32_t* pixels, int32_t pitch, int32_t y) {
    return reinterpret_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * static_cast<size_t>(pitch);
}

inline bool frame_args_ok(const void* state, const uint32_t* pixels, int32_t width, int32_t height,
                          int32_t pitch) {
    return state && pixels && width > 0 && height > 0 && int64_t{pitch} >= 4 * int64_t{width};
}

// Makes room for width x height pixels; on failure the old buffer and capacity stay.
inline bool frame_buffer_fit(uint32_t** buffer, uint64_t* capacity, int32_t width, int32_t height) {
    uint64_t need = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (*capacity >= need) return true;
    if (need > SIZE_MAX / sizeof(uint32_t)) return false;
    auto* grown = static_cast<uint32_t*>(std::malloc(static_cast<size_t>(need) * sizeof(uint32_t)));
    if (!grown) return false;
    std::free(*buffer);
    *buffer = grown;
    *capacity = need;
    return true;
}

inline void frame_store(uint32_t* buffer, uint32_t* pixels, int32_t width, int32_t height,
                        int32_t pitch) {
    // Packed rows are one copy: a small frame then pays the copy's setup once, not per row.
    if (int64_t{pitch} == 4 * int64_t{width}) {
        std::memcpy(buffer, pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        return;
    }
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(buffer + static_cast<size_t>(y) * static_cast<size_t>(width),
                    frame_row(pixels, pitch, y), static_cast<size_t>(width) * 4);
}
