/*
 * Decodes a raw deflate stream into a byte vector and answers whether it is well formed and yields
 * exactly the expected number of bytes. reference_inflate loops over the blocks; for compressed
 * ones it has build turn code lengths into two codes and passes them to codes, which decodes
 * symbols and copies matches from the output so far. One Reader carries the bit position through
 * all of this, so each step must consume exactly its own bits. A failed step ends the decode with
 * false and leaves the bytes written until then in out.
 */
#include "tests/modrt/reference_inflate.h"

namespace archive_fixtures {
namespace {

struct Reader {
    const uint8_t* data;
    uint64_t size;
    uint64_t bitpos = 0;
    // Bits are taken from the low end of each byte: position 10 is bit 2 of byte 1. At the end of
    // the input it fails without moving.
    bool bit(uint32_t& b) {
        if (bitpos >= size * 8) return false;
        b = (data[bitpos >> 3] >> (bitpos & 7)) & 1;
        ++bitpos;
        return true;
    }
    // The first bit read becomes the lowest, so 1, 1, 0 gives 3. With n of 0 it succeeds and sets
    // v to 0, which codes relies on for symbols without extra bits.
    bool bits(unsigned n, uint32_t& v) {
        v = 0;
        for (unsigned i = 0; i < n; ++i) {
            uint32_t b;
            if (!bit(b)) return false;
            v |= b << i;
        }
        return true;
    }
};

// count[n] is the number of symbols with an n-bit code, and symbol lists the used ones by length
// and then by value, the canonical order decode indexes. build adds to both, so it needs a fresh
// Code.
struct Code {
    uint16_t count[16] = {};
    std::vector<uint16_t> symbol;
    bool empty = true;
};

// Refuses a length above 15, a set with no used symbol and an oversubscribed set. An incomplete
// set passes; decode fails later if the input uses an unassigned code.
bool build(const uint8_t* lengths, unsigned n, Code& c) {
    for (unsigned s = 0; s < n; ++s) {
        if (lengths[s] > 15) return false;
        ++c.count[lengths[s]];
    }
    if (c.count[0] == n) return false;
    c.empty = false;
    int left = 1;
    // left is the number of codes still free, doubling with each bit. Lengths 1, 2, 2 leave 1 and
    // then 0, a complete code; three codes of length 1 give 2 - 3 = -1 and are refused.
    for (unsigned len = 1; len < 16; ++len) {
        left = left * 2 - c.count[len];
        if (left < 0) return false;
    }
    for (unsigned len = 1; len < 16; ++len)
        for (unsigned s = 0; s < n; ++s)
            if (lengths[s] == len) c.symbol.push_back(static_cast<uint16_t>(s));
    return true;
}

// Huffman codes arrive highest bit first, so each new bit is added at the low end. first is the
// lowest code of the current length and index the place of its symbol. With lengths 1, 2, 2 the
// bits 1, 0 miss at length 1, then code and first are both 2 and index is 1, which picks the
// second symbol.
bool decode(Reader& r, const Code& c, unsigned& sym) {
    int code = 0, first = 0, index = 0;
    for (unsigned len = 1; len < 16; ++len) {
        uint32_t b;
        if (!r.bit(b)) return false;
        code |= static_cast<int>(b);
        const int count = c.count[len];
        if (code - count < first) {
            const int at = index + (code - first);
            if (at < 0 || at >= static_cast<int>(c.symbol.size())) return false;
            sym = c.symbol[at];
            return true;
        }
        index += count;
        first = (first + count) * 2;
        code *= 2;
    }
    return false;
}

// Indexed by symbol minus 257. Symbol 266 has base 13 and one extra bit, so it covers lengths 13
// and 14.
const unsigned kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance symbol 4 has base 5 and one extra bit, covering 5 and 6; symbol 29 reaches 24577 + 8191
// = 32768.
const unsigned kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool codes(Reader& r, const Code& lit, const Code& dist, std::vector<uint8_t>& out,
           uint64_t expected) {
    for (;;) {
        unsigned sym;
        if (!decode(r, lit, sym)) return false;
        if (sym < 256) {
            if (out.size() >= expected) return false;
            out.push_back(static_cast<uint8_t>(sym));
        } else if (sym == 256) {
            return true;
        } else {
            // The fixed code also assigns codes to 286 and 287, which would index past the 29
            // table entries.
            if (sym > 285) return false;
            uint32_t extra;
            if (!r.bits(kLenExtra[sym - 257], extra)) return false;
            const uint64_t length = kLenBase[sym - 257] + extra;
            unsigned dsym;
            // A block without distance codes may hold literals only, so a match in it is an error.
            // The fixed code can yield 30 and 31, which lie past the tables.
            if (dist.empty || !decode(r, dist, dsym) || dsym > 29) return false;
            if (!r.bits(kDistExtra[dsym], extra)) return false;
            const uint64_t distance = kDistBase[dsym] + extra;
            // A match may reach back into earlier blocks but not before the first output byte.
            if (distance > out.size() || out.size() + length > expected) return false;
            // Copies byte by byte because source and target may overlap: distance 1 and length 3
            // after "A" append "AAA".
            for (uint64_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
}

} // namespace

bool reference_inflate(const uint8_t* data, uint64_t size, uint64_t expected,
                       std::vector<uint8_t>& out) {
    out.clear();
    Reader r{data, size};
    for (;;) {
        uint32_t final_block, type;
        if (!r.bits(1, final_block) || !r.bits(2, type)) return false;
        if (type == 0) {
            // Stored data starts at a byte boundary: position 3 moves to 8, while 8 stays.
            r.bitpos = (r.bitpos + 7) & ~uint64_t(7);
            uint32_t len, nlen;
            if (!r.bits(16, len) || !r.bits(16, nlen) || len != (~nlen & 0xFFFF)) return false;
            if (out.size() + len > expected) return false;
            for (uint32_t i = 0; i < len; ++i) {
                uint32_t byte;
                if (!r.bits(8, byte)) return false;
                out.push_back(static_cast<uint8_t>(byte));
            }
        } else if (type == 1) {
            uint8_t l[288 + 32];
            for (unsigned s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
            for (unsigned s = 0; s < 32; ++s) l[288 + s] = 5;
            Code lit, dist;
            // The results can be ignored, since these constant lengths form complete codes.
            build(l, 288, lit);
            build(l + 288, 32, dist);
            if (!codes(r, lit, dist, out, expected)) return false;
        } else if (type == 2) {
            static const unsigned order[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
            uint32_t hlit, hdist, hclen;
            if (!r.bits(5, hlit) || !r.bits(5, hdist) || !r.bits(4, hclen)) return false;
            const unsigned nlit = hlit + 257, ndist = hdist + 1;
            uint8_t cl[19] = {};
            for (unsigned i = 0; i < hclen + 4; ++i) {
                uint32_t v;
                if (!r.bits(3, v)) return false;
                cl[order[i]] = static_cast<uint8_t>(v);
            }
            Code lencode;
            if (!build(cl, 19, lencode)) return false;
            std::vector<uint8_t> lengths;
            // Literal and distance lengths form one sequence, so a repeat may run from the first
            // table into the second.
            while (lengths.size() < nlit + ndist) {
                unsigned sym;
                if (!decode(r, lencode, sym)) return false;
                uint32_t rep = 0, value = 0, extra;
                if (sym < 16) {
                    lengths.push_back(static_cast<uint8_t>(sym));
                    continue;
                } else if (sym == 16) {
                    if (lengths.empty() || !r.bits(2, extra)) return false;
                    value = lengths.back();
                    rep = 3 + extra;
                } else if (sym == 17) {
                    if (!r.bits(3, extra)) return false;
                    rep = 3 + extra;
                } else {
                    if (!r.bits(7, extra)) return false;
                    rep = 11 + extra;
                }
                if (lengths.size() + rep > nlit + ndist) return false;
                lengths.insert(lengths.end(), rep, static_cast<uint8_t>(value));
            }
            Code lit, dist;
            if (!build(lengths.data(), nlit, lit)) return false;
            // All-zero distance lengths are legal for a block of literals, but build would refuse
            // them. Skipping it leaves dist.empty set for codes to check.
            bool all_zero = true;
            for (unsigned i = 0; i < ndist; ++i) all_zero = all_zero && lengths[nlit + i] == 0;
            if (!all_zero && !build(lengths.data() + nlit, ndist, dist)) return false;
            if (!codes(r, lit, dist, out, expected)) return false;
        } else {
            return false;
        }
        if (final_block) return out.size() == expected;
    }
}

} // namespace archive_fixtures
