// Raw deflate decoder. Each Huffman code is one look-up in a table indexed by the next input
// bits (a second, smaller table for codes longer than the first level); an entry gives the
// literal, or the length base with its extra bits, so a length costs one look-up. While the
// input and the output both have room, a fast loop runs without per-bit or per-byte checks;
// near either end a checked loop takes over, and both accept and refuse the same streams.
// The fast loop is also built for processors with BMI1 and BMI2 and chosen at run time; both
// builds give the same bytes. Every output write stays inside the announced size.
#include "modrt/inflate.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace VortiqMod {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads words little-endian");

constexpr unsigned kMaxBits = 15;
constexpr unsigned kMaxLitLen = 288;
constexpr unsigned kMaxDist = 32;
constexpr unsigned kLitLenBits = 10;
constexpr unsigned kDistBits = 8;
constexpr unsigned kPrecodeBits = 7;

// Bits are taken from the low end of `buffer`. Bits above `count` are either zero or the true
// next input bits (the word refill may load ahead), never anything else.
struct DeflateBits {
    const uint8_t* next;
    const uint8_t* end;
    uint64_t buffer = 0;
    uint32_t count = 0;
};

// A table entry: bits 0-5 the bits it takes (the code and its extra bits; shifting the buffer
// by the entry itself drops them, as the shift count keeps only those bits), bits 8-11 the
// code length alone, bits 12-14 and 31 the flags, bits 16-30 the value (literal, length base,
// distance symbol, or where a second level starts). Literals, lengths and distances hold in
// bits 8-11 the first-level width of the table read after them instead, and lengths and
// distances their code length in bits 25-28, above their value (see with_length). A
// first-level entry that leads to a second level takes the first level's width and holds the
// second level's width as its code length.
constexpr uint32_t kEndOfBlock = 1u << 12;
constexpr uint32_t kInvalid = 1u << 13;
constexpr uint32_t kSubtable = 1u << 14;
constexpr uint32_t kLiteral = 1u << 31;

constexpr unsigned entry_bits(uint32_t e) { return e & 63; }
constexpr unsigned entry_code(uint32_t e) { return (e >> 8) & 0xF; }
constexpr uint32_t entry_value(uint32_t e) { return (e >> 16) & 0x7FFF; }
// A length's or a distance's code length, and a length's base (see with_length).
constexpr unsigned code_length(uint32_t e) { return (e >> 25) & 0xF; }
constexpr uint32_t length_base(uint32_t e) { return (e >> 16) & 0x1FF; }

// A first level of 2^Bits entries, then room for the second levels. Each second level holds
// at least one of the codes longer than the first level, and has at most 2^(15 - Bits)
// entries.
template <unsigned Bits, unsigned Second>
struct DeflateHuffman {
    uint32_t entries[(1u << Bits) + Second];
};
using LitLenTable = DeflateHuffman<kLitLenBits, kMaxLitLen << (kMaxBits - kLitLenBits)>;
using DistTable = DeflateHuffman<kDistBits, kMaxDist << (kMaxBits - kDistBits)>;
// Code-length codes are at most 7 bits long: one level.
using PrecodeTable = DeflateHuffman<kPrecodeBits, 0>;

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint32_t dist_base(uint32_t e) { return kDistBase[(e >> 16) & 31]; }
constexpr uint8_t kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr uint32_t litlen_meaning(unsigned s) {
    if (s < 256) return kLiteral | s << 16 | kLitLenBits << 8;
    if (s == 256) return kEndOfBlock;
    if (s > 285) return kInvalid;
    return uint32_t(kLengthBase[s - 257]) << 16 | kDistBits << 8 | kLengthExtra[s - 257];
}
// A distance holds its symbol, not its base, so that its code length fits beside it and the
// width of the literal/length table's first level where the code length would go.
constexpr uint32_t dist_meaning(unsigned s) {
    if (s > 29) return kInvalid;
    return s << 16 | kLitLenBits << 8 | kDistExtra[s];
}
constexpr uint32_t precode_meaning(unsigned s) { return s << 16; }

struct ByteReversal {
    uint8_t of[256];
    constexpr ByteReversal() : of() {
        for (unsigned v = 0; v < 256; ++v)
            for (unsigned i = 0; i < 8; ++i)
                of[v] |= static_cast<uint8_t>(((v >> i) & 1u) << (7 - i));
    }
};
constexpr ByteReversal kByteReversal;

// `code` has at most 15 bits.
inline uint32_t reverse_bits(uint32_t code, unsigned len) {
    const uint32_t r16 = uint32_t(kByteReversal.of[code & 0xFF]) << 8 | kByteReversal.of[code >> 8];
    return r16 >> (16 - len);
}

// Literals, lengths and distances hold, where the code length would go, the width of the first
// level of the table read next (the distance table after a length, else the literal/length
// table), so that one bit-field extraction by the entry gives the next code's slot. A
// literal's code length is never needed; a length's or a distance's goes above its value.
inline uint32_t with_length(uint32_t meaning, unsigned len) {
    if (meaning & kLiteral) return meaning + len;
    if (entry_code(meaning)) return meaning + (len | len << 25);
    return meaning + (len | len << 8);
}

// Canonical code of RFC 1951 into a look-up table. Fails on a length above 15, on a code with
// no lengths at all (unless `allow_empty`) and on an over-subscribed code; an incomplete code
// is accepted and its unused slots decode as invalid. Most blocks are small, so the build is a
// visible share of decoding them: the first level is written one length at a time into 2^len
// slots, doubled by a copy before the next length, so each short code is one store.
template <unsigned Bits, unsigned Second>
bool build_huffman(const uint8_t* lengths, unsigned n, uint32_t (*meaning)(unsigned),
                   DeflateHuffman<Bits, Second>& h, bool allow_empty = false) {
    uint16_t counts[kMaxBits + 1] = {};
    for (unsigned s = 0; s < n; ++s) {
        if (lengths[s] > kMaxBits) return false;
        ++counts[lengths[s]];
    }
    constexpr uint32_t first = 1u << Bits;
    if (counts[0] == n) {
        for (uint32_t i = 0; i < first; ++i) h.entries[i] = kInvalid;
        return allow_empty;
    }
    int left = 1;
    for (unsigned len = 1; len <= kMaxBits; ++len) {
        left = (left << 1) - counts[len];
        if (left < 0) return false;
    }
    const bool complete = left == 0;
    // Symbols in canonical order: by code length, then by value.
    uint16_t at[kMaxBits + 1];
    at[1] = 0;
    for (unsigned len = 1; len < kMaxBits; ++len) at[len + 1] = at[len] + counts[len];
    uint16_t sorted[kMaxLitLen];
    for (unsigned s = 0; s < n; ++s)
        if (lengths[s]) sorted[at[lengths[s]]++] = static_cast<uint16_t>(s);
    unsigned len = 1;
    while (!counts[len]) ++len;
    // The table is indexed by input bits, which arrive least significant first: a code's
    // slot is its bits reversed.
    uint32_t code = 0;
    unsigned next = 0;
    uint32_t size = 1u << (len < Bits ? len : Bits);
    for (uint32_t i = 0; i < size; ++i) h.entries[i] = kInvalid;
    for (; len <= Bits; ++len, code <<= 1) {
        if (size < (1u << len)) {
            std::memcpy(h.entries + size, h.entries, size * sizeof(uint32_t));
            size *= 2;
        }
        for (unsigned k = 0; k < counts[len]; ++k, ++code)
            h.entries[reverse_bits(code, len)] = with_length(meaning(sorted[next++]), len);
    }
    // Longer codes sharing their first-level bits are neighbours in canonical order, the
    // longest last; each such run gets a second level as wide as its longest code needs.
    uint16_t long_slot[kMaxLitLen];
    uint8_t long_len[kMaxLitLen];
    unsigned nlong = 0;
    for (; len <= kMaxBits; ++len, code <<= 1)
        for (unsigned k = 0; k < counts[len]; ++k, ++code) {
            long_slot[nlong] = static_cast<uint16_t>(reverse_bits(code, len));
            long_len[nlong++] = static_cast<uint8_t>(len);
        }
    uint32_t used = first;
    for (unsigned run = 0; run < nlong;) {
        const uint32_t prefix = long_slot[run] & (first - 1);
        unsigned end = run + 1;
        while (end < nlong && (long_slot[end] & (first - 1)) == prefix) ++end;
        const unsigned sub = long_len[end - 1] - Bits;
        h.entries[prefix] = kSubtable | used << 16 | sub << 8 | Bits;
        if (!complete)
            for (uint32_t j = 0; j < (1u << sub); ++j) h.entries[used + j] = kInvalid;
        for (; run < end; ++run) {
            const unsigned l = long_len[run];
            const uint32_t e = with_length(meaning(sorted[next++]), l);
            for (uint32_t slot = long_slot[run] >> Bits; slot < (1u << sub);
                 slot += 1u << (l - Bits))
                h.entries[used + slot] = e;
        }
        used += 1u << sub;
    }
    return true;
}

template <unsigned Bits, unsigned Second>
inline uint32_t second_level(const DeflateHuffman<Bits, Second>& h, uint32_t e, uint64_t buffer) {
    return h.entries[entry_value(e) + ((buffer >> Bits) & ((1u << entry_code(e)) - 1))];
}

template <unsigned Bits, unsigned Second>
inline uint32_t look_up(const DeflateHuffman<Bits, Second>& h, uint64_t buffer) {
    const uint32_t e = h.entries[buffer & ((1u << Bits) - 1)];
    if (!(e & kSubtable)) [[likely]]
        return e;
    return second_level(h, e, buffer);
}

// The word refill leaves at least 56 bits buffered; it needs 8 readable input bytes.
inline void refill_word(DeflateBits& b) {
    uint64_t word;
    std::memcpy(&word, b.next, 8);
    b.buffer |= word << b.count;
    b.next += (63 - b.count) >> 3;
    b.count |= 56;
}

inline void refill(DeflateBits& b) {
    if (b.end - b.next >= 8) {
        refill_word(b);
    } else {
        while (b.count < 56 && b.next < b.end) {
            b.buffer |= uint64_t(*b.next++) << b.count;
            b.count += 8;
        }
    }
}

inline void drop(DeflateBits& b, unsigned n) {
    b.buffer >>= n;
    b.count -= n;
}

inline uint32_t take(DeflateBits& b, unsigned n) {
    const uint32_t v = static_cast<uint32_t>(b.buffer & ((uint64_t(1) << n) - 1));
    drop(b, n);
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

// The code, then its extra bits, as one value: the base plus the extra bits.
inline uint32_t take_coded(DeflateBits& b, uint32_t base, unsigned code, uint32_t e) {
    const uint64_t taken = b.buffer & ((uint64_t(1) << entry_bits(e)) - 1);
    drop(b, entry_bits(e));
    return base + static_cast<uint32_t>(taken >> code);
}

struct FixedCodes {
    LitLenTable litlen;
    DistTable dist;
    FixedCodes() {
        uint8_t lengths[kMaxLitLen];
        for (unsigned s = 0; s < kMaxLitLen; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        build_huffman(lengths, kMaxLitLen, litlen_meaning, litlen);
        std::memset(lengths, 5, kMaxDist);
        build_huffman(lengths, kMaxDist, dist_meaning, dist);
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

// The fast loop writes at most four literals, or three and one match of up to 258 bytes, a
// turn, and a match may store bytes past its end (later overwritten): to 32 bytes from its
// start, or to the next 16 bytes past a long match. It runs only with this much room left.
constexpr uint64_t kFastOutputRoom = 3 + 258 + 16;
// One turn reads at most two words of input after the one read before it.
constexpr std::ptrdiff_t kFastInputRoom = 16;

template <unsigned N>
inline void move_chunk(uint8_t* dst, const uint8_t* src) {
    uint8_t chunk[N];
    std::memcpy(chunk, src, N);
    std::memcpy(dst, chunk, N);
}

// Copies a match of `length` bytes from `distance` back; may store bytes past its end, up to
// 32 bytes from its start or, for a longer match, up to the next multiple of 16.
// Chunks go in order, and a chunk no longer than the distance reads only bytes already
// written. The first chunks are unconditional: most matches are short.
inline void copy_match(uint8_t* dst, uint32_t distance, uint32_t length) {
    const uint8_t* src = dst - distance;
    uint8_t* const stop = dst + length;
    if (distance >= 16) [[likely]] {
        move_chunk<16>(dst, src);
        move_chunk<16>(dst + 16, src + 16);
        for (dst += 32, src += 32; dst < stop; dst += 16, src += 16) move_chunk<16>(dst, src);
    } else if (distance >= 8) {
        move_chunk<8>(dst, src);
        move_chunk<8>(dst + 8, src + 8);
        for (dst += 16, src += 16; dst < stop; dst += 8, src += 8) move_chunk<8>(dst, src);
    } else if (distance == 1) {
        const uint64_t run = 0x0101010101010101ull * *src;
        std::memcpy(dst, &run, 8);
        std::memcpy(dst + 8, &run, 8);
        for (dst += 16; dst < stop; dst += 8) std::memcpy(dst, &run, 8);
    } else {
        // A period of 2 to 7 bytes: the first word is the period repeated, built from the bytes
        // before the match; later words copy from the nearest multiple of the period that is
        // at least a word back, which lies inside what is already written.
        static constexpr uint8_t kStride[8] = {0, 0, 8, 9, 8, 10, 12, 14};
        uint64_t word = 0;
        for (unsigned i = 0; i < 8; ++i) word |= uint64_t(src[i % distance]) << (8 * i);
        std::memcpy(dst, &word, 8);
        const unsigned stride = kStride[distance];
        for (dst += 8; dst < stop; dst += 8) move_chunk<8>(dst, dst - stride);
    }
}

// Fast-loop bit reading. The count of bits held is only exact in its low 6 bits: each code
// takes its table entry off it whole, which saves masking the entry on every code.
inline unsigned held(uint32_t count) { return count & 63; }

inline void refill_fast(DeflateBits& b) {
    const unsigned have = held(b.count);
    uint64_t word;
    std::memcpy(&word, b.next, 8);
    b.buffer |= word << have;
    b.next += (63 - have) >> 3;
    b.count = have | 56;
}

inline void drop_fast(DeflateBits& b, uint32_t e) {
    b.buffer >>= entry_bits(e);
    b.count -= e;
}

inline uint32_t first_level(const LitLenTable& litlen, uint64_t buffer) {
    return litlen.entries[buffer & ((1u << kLitLenBits) - 1)];
}

// After a literal, a length or a distance the next code's slot is cut from the buffer before
// the shift. With a bit-field extraction (start and width both read from the entry) the next
// look-up then waits on one operation after the entry, not on a shift and a mask.
template <bool Extract, unsigned Width>
inline uint64_t next_slot(uint64_t buffer, uint32_t e) {
    uint64_t slot;
#if defined(__x86_64__) && defined(__GNUC__)
    // The extraction reads only the low 16 bits of its control: the entry goes in as it is,
    // with no widening move on the chain.
    if constexpr (Extract)
        asm("bextr %q2, %1, %0" : "=r"(slot) : "r"(buffer), "r"(e));
    else
#endif
        slot = (buffer >> entry_bits(e)) & ((1u << Width) - 1);
    return slot;
}

template <bool Extract>
inline uint32_t after_literal(DeflateBits& b, const LitLenTable& litlen, uint32_t e) {
    const uint64_t slot = next_slot<Extract, kLitLenBits>(b.buffer, e);
    drop_fast(b, e);
    return litlen.entries[slot];
}

// The next code's entry, the buffer refilled. When the bits left hold the longest code, the
// look-up goes first, from the slot cut before the last code was dropped, so it waits neither
// for the drop nor for the refill.
inline uint32_t refill_and_look_up(DeflateBits& b, const LitLenTable& litlen, uint64_t slot) {
    if (held(b.count) >= kMaxBits) {
        const uint32_t e = litlen.entries[slot];
        refill_fast(b);
        return e;
    }
    refill_fast(b);
    return first_level(litlen, b.buffer);
}

// The code, then its extra bits, as one value: the base plus the extra bits.
inline uint32_t take_coded_fast(DeflateBits& b, uint32_t base, unsigned code, uint32_t e) {
    const uint64_t taken = b.buffer & ((uint64_t(1) << entry_bits(e)) - 1);
    drop_fast(b, e);
    return base + static_cast<uint32_t>(taken >> code);
}

// Returns at the end of the block, on a failure, or when the input or the output comes near
// its end; `done` tells the first. Literals are tested for before second levels: only long
// codes need one, and a first-level literal then costs one test.
template <bool Extract>
[[gnu::always_inline]] inline bool inflate_fast(DeflateBits& bits_in, const LitLenTable& litlen,
                                                const DistTable& dist, Output& out, bool& done) {
    // A local copy stays in registers: output stores could alias the caller's record.
    DeflateBits b = bits_in;
    uint8_t* const data = out.data;
    uint8_t* dst = data + out.pos;
    done = false;
    if (out.size < kFastOutputRoom || out.pos >= out.size - kFastOutputRoom ||
        b.end - b.next < kFastInputRoom)
        return true;
    uint8_t* const dst_limit = data + (out.size - kFastOutputRoom);
    const uint8_t* const in_limit = b.end - kFastInputRoom;
    bool ok = true;
    // Each turn starts just after a refill with the entry of the next code looked up.
    refill_fast(b);
    uint32_t e = first_level(litlen, b.buffer);
    do {
        if (e & kLiteral) {
            *dst++ = static_cast<uint8_t>(e >> 16);
            e = after_literal<Extract>(b, litlen, e);
            if (e & kLiteral) {
                *dst++ = static_cast<uint8_t>(e >> 16);
                e = after_literal<Extract>(b, litlen, e);
                if (e & kLiteral) {
                    *dst++ = static_cast<uint8_t>(e >> 16);
                    e = after_literal<Extract>(b, litlen, e);
                    if (e & kLiteral) {
                        // At least 56 bits at the start and at most 40 to four first-level
                        // literals: the next code is held whole before the refill.
                        *dst++ = static_cast<uint8_t>(e >> 16);
                        e = after_literal<Extract>(b, litlen, e);
                        refill_fast(b);
                        continue;
                    }
                }
            }
            // Up to 30 bits went to the literals; a match needs up to 48.
            refill_fast(b);
        }
        // The common case, a length in the first level, costs one test.
        if (e & (kSubtable | kEndOfBlock | kInvalid)) [[unlikely]] {
            if (e & kSubtable) {
                e = second_level(litlen, e, b.buffer);
                if (e & kLiteral) {
                    *dst++ = static_cast<uint8_t>(e >> 16);
                    const uint64_t slot = next_slot<Extract, kLitLenBits>(b.buffer, e);
                    drop_fast(b, e);
                    e = refill_and_look_up(b, litlen, slot);
                    continue;
                }
            }
            if (e & (kEndOfBlock | kInvalid)) {
                if (e & kInvalid) {
                    ok = false;
                    break;
                }
                drop_fast(b, e);
                done = true;
                break;
            }
        }
        uint32_t d = dist.entries[next_slot<Extract, kDistBits>(b.buffer, e)];
        const uint32_t length = take_coded_fast(b, length_base(e), code_length(e), e);
        if (d & (kSubtable | kInvalid)) [[unlikely]] {
            if (d & kSubtable) d = second_level(dist, d, b.buffer);
            if (d & kInvalid) {
                ok = false;
                break;
            }
        }
        const uint64_t slot = next_slot<Extract, kLitLenBits>(b.buffer, d);
        const uint32_t distance = take_coded_fast(b, dist_base(d), code_length(d), d);
        if (distance > static_cast<uint64_t>(dst - data)) [[unlikely]] {
            ok = false;
            break;
        }
        // The next code is read while the copy runs.
        e = refill_and_look_up(b, litlen, slot);
        copy_match(dst, distance, length);
        dst += length;
    } while (dst < dst_limit && b.next <= in_limit);
    b.count = held(b.count);
    bits_in = b;
    out.pos = static_cast<uint64_t>(dst - data);
    return ok;
}

// Every step checked: the input may end anywhere and the output may be full.
bool inflate_checked(DeflateBits& bits_in, const LitLenTable& litlen, const DistTable& dist,
                     Output& out) {
    DeflateBits b = bits_in;
    uint8_t* const data = out.data;
    uint64_t pos = out.pos;
    const uint64_t size = out.size;
    for (;;) {
        refill(b);
        const uint32_t e = look_up(litlen, b.buffer);
        if (e & kInvalid) return false;
        if (entry_bits(e) > b.count) return false;
        if (e & kLiteral) {
            if (pos >= size) return false;
            drop(b, entry_bits(e));
            data[pos++] = static_cast<uint8_t>(entry_value(e));
            continue;
        }
        if (e & kEndOfBlock) {
            drop(b, entry_bits(e));
            break;
        }
        const uint32_t length = take_coded(b, length_base(e), code_length(e), e);
        refill(b);
        const uint32_t d = look_up(dist, b.buffer);
        if (d & kInvalid) return false;
        if (entry_bits(d) > b.count) return false;
        const uint32_t distance = take_coded(b, dist_base(d), code_length(d), d);
        if (distance > pos || length > size - pos) return false;
        uint8_t* dst = data + pos;
        const uint8_t* src = dst - distance;
        for (uint32_t i = 0; i < length; ++i) dst[i] = src[i];
        pos += length;
    }
    bits_in = b;
    out.pos = pos;
    return true;
}

using FastLoop = bool (*)(DeflateBits&, const LitLenTable&, const DistTable&, Output&, bool&);

bool inflate_fast_portable(DeflateBits& b, const LitLenTable& litlen, const DistTable& dist,
                           Output& out, bool& done) {
    return inflate_fast<false>(b, litlen, dist, out, done);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop with the variable shifts and masks of BMI2 and the bit-field extraction of
// BMI1, which shorten each decode.
[[gnu::target("bmi,bmi2")]] bool inflate_fast_bmi2(DeflateBits& b, const LitLenTable& litlen,
                                                   const DistTable& dist, Output& out, bool& done) {
    return inflate_fast<true>(b, litlen, dist, out, done);
}
#endif

FastLoop best_fast_loop() {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2")) return inflate_fast_bmi2;
#endif
    return inflate_fast_portable;
}

bool inflate_block(DeflateBits& b, const LitLenTable& litlen, const DistTable& dist, Output& out,
                   FastLoop fast) {
    bool done;
    if (!fast(b, litlen, dist, out, done)) return false;
    return done || inflate_checked(b, litlen, dist, out);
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

bool read_dynamic_codes(DeflateBits& bits_in, LitLenTable& litlen, DistTable& dist) {
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                           11, 4,  12, 3, 13, 2, 14, 1, 15};
    // A local copy stays in registers: the byte stores of the lengths could alias the caller's.
    DeflateBits b = bits_in;
    uint32_t hlit, hdist, hclen;
    if (!bits(b, 5, hlit) || !bits(b, 5, hdist) || !bits(b, 4, hclen)) return false;
    const unsigned nlit = hlit + 257, ndist = hdist + 1, total = nlit + ndist;
    uint8_t lengths[kMaxLitLen + kMaxDist] = {};
    for (unsigned i = 0; i < hclen + 4; ++i) {
        uint32_t v;
        if (!bits(b, 3, v)) return false;
        lengths[kOrder[i]] = static_cast<uint8_t>(v);
    }
    PrecodeTable lencode;
    if (!build_huffman(lengths, 19, precode_meaning, lencode)) return false;
    std::memset(lengths, 0, 19);
    unsigned n = 0;
    while (n < total) {
        refill(b);
        const uint32_t e = look_up(lencode, b.buffer);
        if ((e & kInvalid) || entry_bits(e) > b.count) return false;
        drop(b, entry_bits(e));
        const uint32_t symbol = entry_value(e);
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
    bits_in = b;
    return build_huffman(lengths, nlit, litlen_meaning, litlen) &&
           build_huffman(lengths + nlit, ndist, dist_meaning, dist, true);
}

} // namespace

bool inflate_deflate(const uint8_t* data, uint64_t size, uint64_t expected,
                     std::vector<uint8_t>& out, InflatePath path) {
    static const FastLoop best = best_fast_loop();
    const FastLoop fast = path == InflatePath::portable ? inflate_fast_portable : best;
    out.assign(expected, 0);
    DeflateBits b{data, data + size};
    Output o{out.data(), 0, expected};
    LitLenTable litlen;
    DistTable dist;
    for (;;) {
        uint32_t final_block, type;
        if (!bits(b, 1, final_block) || !bits(b, 2, type)) return false;
        bool ok = false;
        if (type == 0)
            ok = inflate_stored(b, o);
        else if (type == 1)
            ok = inflate_block(b, fixed_codes().litlen, fixed_codes().dist, o, fast);
        else if (type == 2)
            ok = read_dynamic_codes(b, litlen, dist) && inflate_block(b, litlen, dist, o, fast);
        if (!ok) return false;
        if (final_block) return o.pos == expected;
    }
}

} // namespace VortiqMod
