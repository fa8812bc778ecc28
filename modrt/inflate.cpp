// Raw deflate decoder. Huffman codes are looked up in a 10-bit table; codes that are longer,
// and slots no short code fills, take the canonical bit-by-bit walk, so both paths accept and
// refuse exactly the same streams. Every output write is bounded by the announced size.
#include "modrt/inflate.h"

#include <bit>
#include <cstring>

namespace VortiqMod {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads words little-endian");

constexpr unsigned kMaxBits = 15;
constexpr unsigned kFastBits = 10;
constexpr uint32_t kFastMask = (1u << kFastBits) - 1;
constexpr unsigned kMaxLitLen = 288;
constexpr unsigned kMaxDist = 32;

// Bits are taken from the low end of `buffer`. Bits above `count` are either zero or the true
// next input bits (the word refill may load ahead), never anything else.
struct DeflateBits {
    const uint8_t* next;
    const uint8_t* end;
    uint64_t buffer = 0;
    uint32_t count = 0;
};

struct DeflateHuffman {
    uint16_t counts[kMaxBits + 1];
    uint16_t symbols[kMaxLitLen];
    // Low byte: code length, 0 meaning "walk the canonical code"; high half: the symbol.
    uint32_t fast[1u << kFastBits];
};

// After a refill there are at least 56 bits buffered unless the input has ended, enough for
// one length code, its extra bits, a distance code and its extra bits.
inline void refill(DeflateBits& b) {
    if (b.end - b.next >= 8) {
        uint64_t word;
        std::memcpy(&word, b.next, 8);
        b.buffer |= word << b.count;
        b.next += (63 - b.count) >> 3;
        b.count |= 56;
    } else {
        while (b.count < 56 && b.next < b.end) {
            b.buffer |= uint64_t(*b.next++) << b.count;
            b.count += 8;
        }
    }
}

inline uint32_t take(DeflateBits& b, unsigned n) {
    const uint32_t v = static_cast<uint32_t>(b.buffer & ((uint64_t(1) << n) - 1));
    b.buffer >>= n;
    b.count -= n;
    return v;
}

inline bool bits(DeflateBits& b, unsigned n, uint32_t& v) {
    if (n > b.count) {
        refill(b);
        if (n > b.count) return false;
    }
    v = take(b, n);
    return true;
}

bool build_huffman(const uint8_t* lengths, unsigned n, DeflateHuffman& h,
                   bool allow_empty = false) {
    std::memset(h.counts, 0, sizeof h.counts);
    for (unsigned s = 0; s < n; ++s) {
        if (lengths[s] > kMaxBits) return false;
        ++h.counts[lengths[s]];
    }
    std::memset(h.fast, 0, sizeof h.fast);
    if (h.counts[0] == n) return allow_empty;
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
        left = (left << 1) - h.counts[len];
        if (left < 0) return false;
    }
    uint16_t offsets[kMaxBits + 2];
    uint32_t next_code[kMaxBits + 2];
    offsets[1] = 0;
    next_code[1] = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
        offsets[len + 1] = static_cast<uint16_t>(offsets[len] + h.counts[len]);
        next_code[len + 1] = (next_code[len] + h.counts[len]) << 1;
    }
    for (unsigned s = 0; s < n; ++s) {
        const unsigned len = lengths[s];
        if (len == 0) continue;
        h.symbols[offsets[len]++] = static_cast<uint16_t>(s);
        const uint32_t code = next_code[len]++;
        if (len > kFastBits) continue;
        // The table is indexed by input bits, which arrive least significant first.
        uint32_t reversed = 0;
        for (unsigned i = 0; i < len; ++i) reversed |= ((code >> i) & 1u) << (len - 1 - i);
        for (uint32_t slot = reversed; slot <= kFastMask; slot += 1u << len)
            h.fast[slot] = (s << 16) | len;
    }
    return true;
}

// The canonical walk of RFC 1951 over the buffered bits, one bit at a time.
bool decode_slow(DeflateBits& b, const DeflateHuffman& h, unsigned& symbol) {
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
        if (len > b.count) return false;
        code |= static_cast<int>((b.buffer >> (len - 1)) & 1);
        const int count = h.counts[len];
        if (code - count < first) {
            symbol = h.symbols[index + (code - first)];
            take(b, len);
            return true;
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    return false;
}

// Expects a refill since the last long read.
inline bool decode_symbol(DeflateBits& b, const DeflateHuffman& h, unsigned& symbol) {
    const uint32_t entry = h.fast[b.buffer & kFastMask];
    const unsigned len = entry & 0xFF;
    if (len == 0) return decode_slow(b, h, symbol);
    if (len > b.count) return false;
    take(b, len);
    symbol = entry >> 16;
    return true;
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct FixedCodes {
    DeflateHuffman litlen, dist;
    FixedCodes() {
        uint8_t lengths[kMaxLitLen];
        for (unsigned s = 0; s < kMaxLitLen; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        build_huffman(lengths, kMaxLitLen, litlen);
        std::memset(lengths, 5, kMaxDist);
        build_huffman(lengths, kMaxDist, dist);
    }
};

const FixedCodes& fixed_codes() {
    static const FixedCodes codes;
    return codes;
}

struct Output {
    uint8_t* data;
    uint64_t pos;
    uint64_t size;
};

bool inflate_block(DeflateBits& b, const DeflateHuffman& litlen, const DeflateHuffman& dist,
                   Output& out) {
    uint8_t* const data = out.data;
    uint64_t pos = out.pos;
    const uint64_t size = out.size;
    for (;;) {
        refill(b);
        unsigned symbol;
        if (!decode_symbol(b, litlen, symbol)) return false;
        if (symbol < 256) {
            if (pos >= size) return false;
            data[pos++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) break;
        if (symbol > 285) return false;
        const unsigned li = symbol - 257;
        if (kLengthExtra[li] > b.count) return false;
        const uint32_t length = kLengthBase[li] + take(b, kLengthExtra[li]);
        unsigned dsym;
        if (!decode_symbol(b, dist, dsym) || dsym > 29) return false;
        if (kDistExtra[dsym] > b.count) return false;
        const uint32_t distance = kDistBase[dsym] + take(b, kDistExtra[dsym]);
        if (distance > pos || length > size - pos) return false;
        uint8_t* dst = data + pos;
        const uint8_t* src = dst - distance;
        if (distance >= length) {
            std::memcpy(dst, src, length);
        } else {
            // Overlapping: each byte may be one this copy has just written.
            for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];
        }
        pos += length;
    }
    out.pos = pos;
    return true;
}

bool inflate_stored(DeflateBits& b, Output& out) {
    take(b, b.count & 7);
    // Hand the whole bytes still buffered back to the input and read the block directly.
    b.next -= b.count >> 3;
    b.buffer = 0;
    b.count = 0;
    if (b.end - b.next < 4) return false;
    const uint32_t len = b.next[0] | (b.next[1] << 8);
    const uint32_t nlen = b.next[2] | (b.next[3] << 8);
    b.next += 4;
    if (len != (~nlen & 0xFFFFu)) return false;
    if (uint64_t(b.end - b.next) < len || len > out.size - out.pos) return false;
    if (len) std::memcpy(out.data + out.pos, b.next, len);
    b.next += len;
    out.pos += len;
    return true;
}

bool read_dynamic_codes(DeflateBits& b, DeflateHuffman& litlen, DeflateHuffman& dist) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    uint32_t hlit, hdist, hclen;
    if (!bits(b, 5, hlit) || !bits(b, 5, hdist) || !bits(b, 4, hclen)) return false;
    const unsigned nlit = hlit + 257, ndist = hdist + 1, total = nlit + ndist;
    uint8_t lengths[kMaxLitLen + kMaxDist] = {};
    for (unsigned i = 0; i < hclen + 4; ++i) {
        uint32_t v;
        if (!bits(b, 3, v)) return false;
        lengths[kOrder[i]] = static_cast<uint8_t>(v);
    }
    DeflateHuffman lencode;
    if (!build_huffman(lengths, 19, lencode)) return false;
    std::memset(lengths, 0, 19);
    unsigned n = 0;
    while (n < total) {
        refill(b);
        unsigned symbol;
        if (!decode_symbol(b, lencode, symbol)) return false;
        if (symbol < 16) {
            lengths[n++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        uint32_t repeat;
        if (symbol == 16) {
            if (n == 0 || !bits(b, 2, repeat)) return false;
            value = lengths[n - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!bits(b, 3, repeat)) return false;
            repeat += 3;
        } else {
            if (!bits(b, 7, repeat)) return false;
            repeat += 11;
        }
        if (repeat > total - n) return false;
        std::memset(lengths + n, value, repeat);
        n += repeat;
    }
    // A block of literals only may send no distance code at all (RFC 1951 3.2.7); such a
    // block fails only if it then uses a distance.
    return build_huffman(lengths, nlit, litlen) && build_huffman(lengths + nlit, ndist, dist, true);
}

} // namespace

bool inflate_deflate(const uint8_t* data, uint64_t size, uint64_t expected,
                     std::vector<uint8_t>& out) {
    out.assign(expected, 0);
    DeflateBits b{data, data + size};
    Output o{out.data(), 0, expected};
    DeflateHuffman litlen, dist;
    for (;;) {
        uint32_t final_block, type;
        if (!bits(b, 1, final_block) || !bits(b, 2, type)) return false;
        bool ok = false;
        if (type == 0)
            ok = inflate_stored(b, o);
        else if (type == 1)
            ok = inflate_block(b, fixed_codes().litlen, fixed_codes().dist, o);
        else if (type == 2)
            ok = read_dynamic_codes(b, litlen, dist) && inflate_block(b, litlen, dist, o);
        if (!ok) return false;
        if (final_block) return o.pos == expected;
    }
}

} // namespace VortiqMod
