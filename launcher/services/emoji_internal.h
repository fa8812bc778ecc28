// Pieces of the emoji library that its tests reach directly.
#pragma once
#include <cstddef>
#include <cstdint>

// Premultiplied BGRA to straight RGBA in place: alpha 0 or 255 only swaps blue and red, others
// divide each colour by alpha (integer division, at most 255).
void emoji_unpremultiply_bgra(uint8_t* pixels, size_t count);
