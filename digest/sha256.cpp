// SHA-256 (FIPS 180-4): the portable compression and the dispatch to SHA-NI.
#include "digest/block_stream.h"
#include "digest/digest.h"
#include "digest/digest_paths.h"
#include "digest/sha256_constants.h"
#include <cassert>

void dg_sha256_blocks_portable(uint32_t h[8], const uint8_t* data, size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        // The whole schedule is expanded before the rounds. Word 16, for example, is w[0] +
        // s0(w[1]) + w[9] + s1(w[14]), all filled by then.
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) w[i] = dg_load_be32(data + 4 * i);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = dg_rotr(w[i - 15], 7) ^ dg_rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = dg_rotr(w[i - 2], 17) ^ dg_rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t s1 = dg_rotr(e, 6) ^ dg_rotr(e, 11) ^ dg_rotr(e, 25);
            const uint32_t ch = (e & f) ^ (~e & g);
            const uint32_t t1 = hh + s1 + ch + kDgSha256K[i] + w[i];
            const uint32_t s0 = dg_rotr(a, 2) ^ dg_rotr(a, 13) ^ dg_rotr(a, 22);
            const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const uint32_t t2 = s0 + maj;
            // The shift starts at hh so that a word is copied before it is overwritten; e takes d
            // + t1 before d receives c.
            hh = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // Adding the words the block started from gives the chaining input for the next block.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
        h[5] += f;
        h[6] += g;
        h[7] += hh;
    }
}

namespace {

void sha256_blocks(uint32_t* h, const uint8_t* data, size_t blocks) {
    // The processor's answer is kept from the first call on, while the force flag is read afresh,
    // so forcing the portable path also affects streams already begun.
    static const bool ni = dg_cpu_has_sha_ni();
    if (ni && !dg_portable_forced())
        dg_sha256_blocks_ni(h, data, blocks);
    else
        dg_sha256_blocks_portable(h, data, blocks);
}

} // namespace

void dg_sha256_init(DgSha256* s) {
    static const uint32_t initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::memcpy(s->h, initial, sizeof initial);
    s->length = 0;
    s->used = 0;
}

void dg_sha256_update(DgSha256* s, const void* data, size_t size) {
    // Null is accepted with size 0, because dg_block_update returns before it touches the pointer.
    assert((data || size == 0) && "dg_sha256_update needs data for a non-zero size");
    dg_block_update(s, static_cast<const uint8_t*>(data), size, sha256_blocks);
}

// Eight words give the 32 output bytes. A 56-byte message pads to two blocks, since 56 bytes, the
// 0x80 marker and the 8-byte length come to 65.
void dg_sha256_final(DgSha256* s, uint8_t out[32]) { dg_block_final(s, out, 8, sha256_blocks); }

void dg_sha256(const void* data, size_t size, uint8_t out[32]) {
    DgSha256 s;
    dg_sha256_init(&s);
    dg_sha256_update(&s, data, size);
    dg_sha256_final(&s, out);
}
