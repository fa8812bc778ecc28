// Applies any input as a patch. The first byte picks the source: its low 7 bits are how many of
// the following bytes form the source image; with the top bit set the harness rewrites a BPS
// patch's source and patch CRCs first, so mutations reach the action decoder instead of
// stopping at the checksums.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "digest/digest.h"
#include "launcher/model/patch_formats.h"

static void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool fix_crcs = data[0] & 0x80;
    const size_t source_size = std::min<size_t>(data[0] & 0x7f, size - 1);
    const std::vector<uint8_t> source(data + 1, data + 1 + source_size);
    std::vector<uint8_t> patch(data + 1 + source_size, data + size);

    if (fix_crcs && patch.size() > 18 &&
        ips_detect_format(patch.data(), patch.size()) == kPatchBps) {
        const size_t footer = patch.size() - 12;
        put_le32(&patch[footer], source.empty() ? 0 : dg_crc32(source.data(), source.size()));
        put_le32(&patch[patch.size() - 4], dg_crc32(patch.data(), patch.size() - 4));
    }

    uint8_t sentinel = 0;
    uint8_t* out = &sentinel;
    uint64_t out_size = 7;
    const int kind = ips_detect_format(patch.data(), patch.size());
    const int ok =
        rom_patch_apply(source.empty() ? nullptr : source.data(), source.size(),
                        patch.empty() ? nullptr : patch.data(), patch.size(), &out, &out_size);
    if (ok != 0 && ok != 1) __builtin_trap();
    if (!ok) {
        if (out != &sentinel || out_size != 7) __builtin_trap(); // a refusal writes nothing
        return 0;
    }
    if (kind == kPatchUnknown) __builtin_trap();
    // IPS never shortens the image; nothing may grow past the output limit.
    if (kind != kPatchBps && out_size < source.size()) __builtin_trap();
    if (out_size > kPatchOutputLimit) __builtin_trap();
    if (out_size != 0) {
        volatile uint8_t touch = out[out_size - 1]; // the whole buffer is really there
        (void)touch;
    }
    std::free(out);
    return 0;
}
