// SHA-1 (FIPS 180-4): the portable compression and the dispatch to SHA-NI.
#include "digest/block_stream.h"
#include "digest/digest.h"
#include "digest/digest_paths.h"
#include <cassert>

void dg_sha1_blocks_portable(uint32_t h[5], const uint8_t* data, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        // Sixteen words serve as a ring for the 80-word schedule: word t overwrites word t - 16,
        // which no later round needs. At t = 16, w[0] becomes w[13] ^ w[8] ^ w[2] ^ w[0], rotated
        // by one.
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) w[i] = dg_load_be32(data + 4 * i);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            if (t >= 16) {
                w[t & 15] =
                    dg_rotl(w[(t - 3) & 15] ^ w[(t - 8) & 15] ^ w[(t - 14) & 15] ^ w[t & 15], 1);
            }
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5a827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ed9eba1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8f1bbcdc;
            } else {
                f = b ^ c ^ d;
                k = 0xca62c1d6;
            }
            // Sums wrap modulo 2^32, as the algorithm requires. temp is formed before the shift
            // because it needs the old a and e.
            const uint32_t temp = dg_rotl(a, 5) + f + e + k + w[t & 15];
            e = d;
            d = c;
            c = dg_rotl(b, 30);
            b = a;
            a = temp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
}

namespace {

// Has the DgBlocksFn signature, so the shared buffering code need not know the path. Both paths
// keep h in the same word order, so a stream may switch between them from one call to the next.
void sha1_blocks(uint32_t* h, const uint8_t* data, size_t blocks) {
    static const bool ni = dg_cpu_has_sha_ni();
    if (ni && !dg_portable_forced())
        dg_sha1_blocks_ni(h, data, blocks);
    else
        dg_sha1_blocks_portable(h, data, blocks);
}

} // namespace

// block stays unset: with used at 0, none of its bytes are read before they are written.
void dg_sha1_init(DgSha1* s) {
    static const uint32_t initial[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    std::memcpy(s->h, initial, sizeof initial);
    s->length = 0;
    s->used = 0;
}

void dg_sha1_update(DgSha1* s, const void* data, size_t size) {
    assert((data || size == 0) && "dg_sha1_update needs data for a non-zero size");
    dg_block_update(s, static_cast<const uint8_t*>(data), size, sha1_blocks);
}

// Padding changes h but leaves length and used as they were, so the state needs dg_sha1_init
// before it takes another message.
void dg_sha1_final(DgSha1* s, uint8_t out[20]) { dg_block_final(s, out, 5, sha1_blocks); }

void dg_sha1(const void* data, size_t size, uint8_t out[20]) {
    DgSha1 s;
    dg_sha1_init(&s);
    dg_sha1_update(&s, data, size);
    dg_sha1_final(&s, out);
}
