/*
 * Builds deflate streams and ZIP archives in memory for tests, including deliberately malformed
 * ones. Tokens are turned into canonical Huffman codes and packed through a shared bit accumulator
 * into the output string. Blocks are appended in call order; the caller chooses which is final and
 * calls finish last to flush the remaining bits. The ZIP builder uses the same deflate path and
 * checksum, and records header offsets so that a test can patch fields afterwards.
 */
#include "tests/modrt/archive_fixtures.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace archive_fixtures {
namespace {

// Entry i belongs to symbol 257 + i. Length 20 falls in entry 12 (base 19), so it is sent as
// symbol 269 with the value 1 in two extra bits.
const unsigned kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const unsigned kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Indexed directly by distance symbol. Distance 100 uses symbol 13 (base 97) with the value 3 in
// five extra bits.
const unsigned kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const unsigned kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// Code-length lengths are sent in this order, so those at the end can be left out by lowering
// hclen_entries.
const unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Canonical codes (most significant bit first) of RFC 1951 3.2.2.
std::vector<uint32_t> canonical(const std::vector<uint8_t>& lengths) {
    unsigned count[16] = {};
    for (uint8_t l : lengths) ++count[l];
    // Length 0 marks an unused symbol. Counting those would shift the first code of every length.
    count[0] = 0;
    uint32_t next[16] = {};
    uint32_t c = 0;
    // For lengths {2, 1, 3, 3} the first codes are 0 for one bit, 2 for two bits and 6 for three,
    // which gives the symbols 10, 0, 110 and 111.
    for (unsigned bits = 1; bits < 16; ++bits) {
        c = (c + count[bits - 1]) << 1;
        next[bits] = c;
    }
    std::vector<uint32_t> codes(lengths.size());
    // Codes of one length rise in symbol order. An unused symbol keeps code 0, and code() writes
    // no bits for it.
    for (size_t s = 0; s < lengths.size(); ++s)
        if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

// Symbols 286 and 287 have no meaning in valid data, but they are needed to complete the code, and
// symbol() can send them.
std::vector<uint8_t> fixed_litlen() {
    std::vector<uint8_t> l(288);
    for (unsigned s = 0; s < 288; ++s) l[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    return l;
}

} // namespace

uint32_t crc32(std::string_view data) {
    // Starts from all ones and inverts at the end, so empty data gives 0.
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = c & 1 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

std::vector<Token> lit(std::string_view text) {
    std::vector<Token> t;
    // Going through unsigned char keeps bytes from 0x80 up as 128 to 255 instead of sign-extending
    // them into huge symbol numbers.
    for (unsigned char c : text) t.push_back({Token::literal, c});
    return t;
}
Token copy(unsigned length, unsigned distance) { return {Token::copy, 0, length, distance}; }
Token symbol(unsigned litlen_symbol) { return {Token::symbol, litlen_symbol}; }
Token raw_distance(unsigned length, unsigned distance_symbol) {
    return {Token::raw_distance, 0, length, distance_symbol};
}

// All three codes fill their code space exactly: 224/256 + 64/512, 32/32 and 13/16 + 6/32 each
// make 1.
DynamicCodes DynamicCodes::standard() {
    DynamicCodes c;
    c.litlen.assign(288, 9);
    for (unsigned s = 0; s < 224; ++s) c.litlen[s] = 8;
    c.dist.assign(32, 5);
    for (unsigned s = 0; s < 19; ++s) c.lencode[s] = s < 13 ? 4 : 5;
    return c;
}

// Packs the lowest bit first. Fewer than 8 bits remain between calls, so a 32-bit value always
// fits the accumulator. bits(1, 1) then bits(1, 2) leaves binary 011, the header of a final fixed
// block.
void DeflateWriter::bits(uint32_t value, unsigned count) {
    acc_ |= uint64_t(value & ((uint64_t(1) << count) - 1)) << used_;
    used_ += count;
    while (used_ >= 8) {
        out_.push_back(static_cast<char>(acc_ & 0xFF));
        acc_ >>= 8;
        used_ -= 8;
    }
}

// Huffman codes go out highest bit first, unlike the other fields, so they are sent one bit at a
// time.
void DeflateWriter::code(uint32_t c, unsigned length) {
    for (unsigned i = length; i-- > 0;) bits((c >> i) & 1, 1);
}

void DeflateWriter::stored(std::string_view data, bool final, std::optional<uint16_t> nlen) {
    bits(final, 1);
    bits(0, 2);
    // Padding to a byte boundary leaves the accumulator empty after the two 16-bit fields, so the
    // data can be appended straight to out_.
    if (used_) bits(0, 8 - used_);
    const uint16_t len = static_cast<uint16_t>(data.size());
    bits(len, 16);
    bits(nlen ? *nlen : static_cast<uint16_t>(~len), 16);
    out_.append(data);
}

void DeflateWriter::tokens(const std::vector<Token>& list, const std::vector<uint8_t>& litlen,
                           const std::vector<uint8_t>& dist, bool end_of_block) {
    // Lookups below use at(), so a token whose symbol lies outside the given lengths throws
    // instead of producing stray bits.
    const std::vector<uint32_t> lc = canonical(litlen), dc = canonical(dist);
    auto send_length = [&](unsigned length) {
        // Searching from the top gives 258 its own entry without extra bits, while 257 uses base
        // 227 plus 30. The length must be at least 3, because only a base not above it stops the
        // walk.
        unsigned i = 28;
        while (kLengthBase[i] > length) --i;
        code(lc.at(257 + i), litlen.at(257 + i));
        bits(length - kLengthBase[i], kLengthExtra[i]);
    };
    for (const Token& t : list) {
        switch (t.kind) {
        case Token::literal:
        case Token::symbol: code(lc.at(t.value), litlen.at(t.value)); break;
        case Token::copy: {
            send_length(t.length);
            unsigned d = 29;
            while (kDistBase[d] > t.distance) --d;
            code(dc.at(d), dist.at(d));
            bits(t.distance - kDistBase[d], kDistExtra[d]);
            break;
        }
        case Token::raw_distance:
            // The distance field holds a symbol here, sent without extra bits, so symbols that no
            // real distance maps to can be written.
            send_length(t.length);
            code(dc.at(t.distance), dist.at(t.distance));
            break;
        }
    }
    if (end_of_block) code(lc.at(256), litlen.at(256));
}

void DeflateWriter::fixed(const std::vector<Token>& list, bool final, bool end_of_block) {
    bits(final, 1);
    bits(1, 2);
    tokens(list, fixed_litlen(), std::vector<uint8_t>(32, 5), end_of_block);
}

void DeflateWriter::dynamic(const std::vector<Token>& list, bool final, const DynamicCodes& c,
                            bool end_of_block) {
    bits(final, 1);
    bits(2, 2);
    // The counts are stored less 257 and less 1, so the vectors need at least that many entries.
    // The standard 288 and 32 both become 31.
    bits(static_cast<uint32_t>(c.litlen.size() - 257), 5);
    bits(static_cast<uint32_t>(c.dist.size() - 1), 5);
    bits(c.hclen_entries - 4, 4);
    for (unsigned i = 0; i < c.hclen_entries; ++i) bits(c.lencode[kOrder[i]], 3);
    const std::vector<uint8_t> lencode(c.lencode.begin(), c.lencode.end());
    const std::vector<uint32_t> cc = canonical(lencode);
    // The stream replaces only the transmitted lengths. Tokens are still coded with litlen and
    // dist, so a valid block needs a stream that describes those same lengths. extra is the raw
    // field: symbol 16 with 0 means three repeats.
    if (!c.length_stream.empty()) {
        for (auto [sym, extra] : c.length_stream) {
            code(cc.at(sym), lencode.at(sym));
            if (sym == 16) bits(extra, 2);
            if (sym == 17) bits(extra, 3);
            if (sym == 18) bits(extra, 7);
        }
    } else {
        for (uint8_t l : c.litlen) code(cc.at(l), lencode.at(l));
        for (uint8_t l : c.dist) code(cc.at(l), lencode.at(l));
    }
    tokens(list, c.litlen, c.dist, end_of_block);
}

std::string DeflateWriter::finish() {
    if (used_) bits(0, 8 - used_);
    // The output is moved out, so this is the writer's last call.
    return std::move(out_);
}

std::string deflate_literals(std::string_view text) {
    DeflateWriter w;
    w.fixed(lit(text), true);
    return w.finish();
}

// Overwrites existing bytes, low byte first. at() throws past the end, so a patch cannot lengthen
// the archive.
void ZipImage::put16(uint64_t at, uint16_t v) {
    bytes.at(at) = static_cast<char>(v & 0xFF);
    bytes.at(at + 1) = static_cast<char>(v >> 8);
}
void ZipImage::put32(uint64_t at, uint32_t v) {
    put16(at, static_cast<uint16_t>(v & 0xFFFF));
    put16(at + 2, static_cast<uint16_t>(v >> 16));
}

ZipImage make_zip(const std::vector<ZipMember>& members, const ZipLayout& layout) {
    ZipImage z;
    std::string& b = z.bytes;
    auto u16 = [&](std::string& s, uint32_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    std::vector<std::string> packed;
    for (const ZipMember& m : members) {
        // Explicit packed bytes win over the method, so a member can claim method 8 and carry any
        // content.
        packed.push_back(m.packed ? *m.packed : m.method == 8 ? deflate_literals(m.data) : m.data);
        const std::string& p = packed.back();
        // Taken before the header is written, because the central entry must point at its first
        // byte.
        z.local.push_back(b.size());
        u32(b, 0x04034B50);
        u16(b, 20);
        u16(b, m.flags);
        u16(b, m.method);
        u32(b, 0);
        u32(b, m.crc ? *m.crc : crc32(m.data));
        u32(b, static_cast<uint32_t>(p.size()));
        u32(b, m.unpacked_size ? *m.unpacked_size : static_cast<uint32_t>(m.data.size()));
        u16(b, static_cast<uint32_t>(m.name.size()));
        u16(b, 0);
        b += m.name;
        b += p;
    }
    const uint64_t dir = b.size();
    for (size_t i = 0; i < members.size(); ++i) {
        const ZipMember& m = members[i];
        z.central.push_back(b.size());
        u32(b, 0x02014B50);
        u16(b, 0x031E);
        u16(b, 20);
        u16(b, m.flags);
        u16(b, m.method);
        u32(b, 0);
        // Overrides go into both headers alike. To make the two disagree, patch one through its
        // recorded offset.
        u32(b, m.crc ? *m.crc : crc32(m.data));
        u32(b, static_cast<uint32_t>(packed[i].size()));
        u32(b, m.unpacked_size ? *m.unpacked_size : static_cast<uint32_t>(m.data.size()));
        u16(b, static_cast<uint32_t>(m.name.size()));
        u16(b, 0);
        u16(b, static_cast<uint32_t>(m.comment.size()));
        u16(b, 0);
        u16(b, 0);
        u32(b, m.attributes);
        u32(b, static_cast<uint32_t>(z.local[i]));
        b += m.name;
        b += m.comment;
    }
    z.end = b.size();
    // An override changes only the counts in the end record; the entries written stay the same.
    const uint16_t count = layout.count ? *layout.count : static_cast<uint16_t>(members.size());
    u32(b, 0x06054B50);
    u16(b, 0);
    u16(b, 0);
    u16(b, count);
    u16(b, count);
    u32(b, static_cast<uint32_t>(z.end - dir));
    u32(b, static_cast<uint32_t>(dir));
    u16(b, static_cast<uint32_t>(layout.comment.size()));
    b += layout.comment;
    return z;
}

} // namespace archive_fixtures
