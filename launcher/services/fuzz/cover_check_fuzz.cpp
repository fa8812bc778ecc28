// A downloaded cover as any bytes: the picture check must refuse or accept without reading
// past the end, and what it accepts goes on to the decoder as the panel would load it. A
// picture the decoder reads must have the size the check saw: a check that reads the header
// otherwise than the decoder would let through what the panel then shows at another size.
#include <cstddef>
#include <cstdint>

#include "launcher/services/cover.h"
#include "launcher/services/images.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    if (!launcher_cover_check_bytes(data, size, &w, &h)) return 0;
    if (w < 64 || w > 4096 || h < 64 || h > 4096) __builtin_trap();
    int dw = 0, dh = 0;
    uint8_t* pixels = launcher_image_decode_memory(data, size, 4096, kLauncherNoColorKey, &dw, &dh);
    if (pixels && (dw != w || dh != h)) __builtin_trap();
    launcher_image_free(pixels);
    return 0;
}
