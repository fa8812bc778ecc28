// Inflates any input and holds the result to the plain reference decoder: the same verdict and
// the same bytes. The first three bytes give the announced size: below 64 KiB, or below 1 MiB
// when bit 4 of the third byte is set (large buffers cost a clear per run).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "modrt/inflate.h"
#include "tests/modrt/reference_inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint64_t high = (data[2] & 0x10) ? uint64_t(data[2] & 0x0F) << 16 : 0;
    const uint64_t expected = data[0] | (data[1] << 8) | high;
    std::vector<uint8_t> fast, reference;
    const bool a = VortiqMod::inflate_deflate(data + 3, size - 3, expected, fast);
    const bool b = archive_fixtures::reference_inflate(data + 3, size - 3, expected, reference);
    if (a != b || (a && fast != reference)) __builtin_trap();
    return 0;
}
