// Decodes any input as a picture. The first byte picks the colour-key tolerance (255: none) and
// whether the surface allows a 16384-pixel side or only 64, so both the size refusals and the
// decoders see mutated headers.
#include <cstddef>
#include <cstdint>

#include "launcher/services/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int tolerance = data[0] == 255 ? kLauncherNoColorKey : (data[0] & 0x7f);
    const int64_t max_side = (data[0] & 0x80) ? 64 : 16384;
    int w = 0, h = 0;
    uint8_t* pixels = launcher_image_decode_memory(data + 1, size - 1, max_side, tolerance, &w, &h);
    if (pixels) {
        // Touch the last pixel: the block must hold w x h x 4 bytes.
        volatile uint8_t last = pixels[static_cast<size_t>(w) * static_cast<size_t>(h) * 4 - 1];
        (void)last;
        launcher_image_free(pixels);
    }
    return 0;
}
