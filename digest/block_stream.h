// The buffering and padding that SHA-1 and SHA-256 share (FIPS 180-4 Merkle-Damgard framing):
// whole blocks go straight from the caller's data, only a partial block is copied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

using DgBlocksFn = void (*)(uint32_t* h, const uint8_t* data, size_t blocks);

template <class State>
void dg_block_update(State* s, const uint8_t* data, size_t size, DgBlocksFn blocks) {
    if (size == 0) return;
    s->length += size;
    if (s->used > 0) {
        const size_t take = size < 64 - s->used ? size : 64 - s->used;
        std::memcpy(s->block + s->used, data, take);
        s->used += static_cast<uint32_t>(take);
        data += take;
        size -= take;
        if (s->used < 64) return;
        blocks(s->h, s->block, 1);
        s->used = 0;
    }
    if (size >= 64) {
        blocks(s->h, data, size / 64);
        data += size & ~size_t{63};
        size &= 63;
    }
    if (size > 0) std::memcpy(s->block, data, size);
    s->used = static_cast<uint32_t>(size);
}

// Pads the buffered tail into one block (up to 55 bytes) or two, and writes the chaining words
// big-endian into out (words * 4 bytes).
template <class State>
void dg_block_final(State* s, uint8_t* out, size_t words, DgBlocksFn blocks) {
    uint8_t tail[128] = {};
    std::memcpy(tail, s->block, s->used);
    tail[s->used] = 0x80;
    const size_t padded = s->used <= 55 ? 64 : 128;
    const uint64_t bits = s->length * 8;
    for (int i = 0; i < 8; ++i) tail[padded - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    blocks(s->h, tail, padded / 64);
    for (size_t i = 0; i < words; ++i) {
        out[4 * i] = static_cast<uint8_t>(s->h[i] >> 24);
        out[4 * i + 1] = static_cast<uint8_t>(s->h[i] >> 16);
        out[4 * i + 2] = static_cast<uint8_t>(s->h[i] >> 8);
        out[4 * i + 3] = static_cast<uint8_t>(s->h[i]);
    }
}

inline uint32_t dg_load_be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline uint32_t dg_rotl(uint32_t x, int n) { return x << n | x >> (32 - n); }
inline uint32_t dg_rotr(uint32_t x, int n) { return x >> n | x << (32 - n); }
