// Small writers of IPS, IPS32 and BPS patches for the patch tests, so every fixture is built in
// code next to the case that uses it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "digest/digest.h"

namespace patch_test {

using Bytes = std::vector<uint8_t>;

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Appends the low bytes of v, highest first: put_be(out, 0x1234, 3) adds 00 12 34. Bits above the
// requested width are dropped silently, so the caller keeps v in range.
inline void put_be(Bytes& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void put_le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The CRC-32 of no bytes is 0, so the empty case gives the right value without handing on data(),
// which may be null for an empty vector.
inline uint32_t crc_of(const Bytes& b) { return b.empty() ? 0 : dg_crc32(b.data(), b.size()); }

// IPS (3-byte offsets, "EOF") or IPS32 (4-byte offsets, "EEOF").
struct Ips {
    bool wide = false;
    Bytes bytes;
    explicit Ips(bool ips32 = false) : wide(ips32), bytes(text(ips32 ? "IPS32" : "PATCH")) {}
    // The size field has two bytes, so d must hold 1 to 65535 bytes. A size of 0 would mark a run
    // record instead.
    Ips& data(uint64_t offset, const Bytes& d) {
        put_be(bytes, offset, wide ? 4 : 3);
        put_be(bytes, d.size(), 2);
        bytes.insert(bytes.end(), d.begin(), d.end());
        return *this;
    }
    Ips& run(uint64_t offset, uint16_t length, uint8_t fill) {
        put_be(bytes, offset, wide ? 4 : 3);
        // The zero size tells a reader that a run length and one fill byte follow instead of data.
        put_be(bytes, 0, 2);
        put_be(bytes, length, 2);
        bytes.push_back(fill);
        return *this;
    }
    Ips& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes end() const {
        // Works on a copy, so more records can still be added to the builder afterwards.
        Bytes out = bytes;
        Bytes marker = text(wide ? "EEOF" : "EOF");
        out.insert(out.end(), marker.begin(), marker.end());
        return out;
    }
};

// A BPS number: 7 bits a byte, the last byte flagged, each continuation worth one more.
inline void put_number(Bytes& out, uint64_t v) {
    for (;;) {
        const uint8_t x = v & 0x7f;
        v >>= 7;
        if (v == 0) {
            out.push_back(0x80 | x);
            return;
        }
        out.push_back(x);
        // This decrement makes each value have one encoding. For 128 the first pass writes 00 and
        // leaves 1, which drops to 0, so the second pass writes 80.
        --v;
    }
}

struct Bps {
    Bytes body;
    Bps(uint64_t source_size, uint64_t target_size, const Bytes& metadata = {})
        : body(text("BPS1")) {
        put_number(body, source_size);
        put_number(body, target_size);
        put_number(body, metadata.size());
        body.insert(body.end(), metadata.begin(), metadata.end());
    }
    Bps& source_read(uint64_t length) { return action(0, length); }
    Bps& target_read(const Bytes& d) {
        action(1, d.size());
        body.insert(body.end(), d.begin(), d.end());
        return *this;
    }
    Bps& source_copy(uint64_t length, int64_t move) { return action(2, length).offset(move); }
    Bps& target_copy(uint64_t length, int64_t move) { return action(3, length).offset(move); }
    Bps& raw(const Bytes& b) {
        body.insert(body.end(), b.begin(), b.end());
        return *this;
    }
    // The finished patch with the footer's CRCs taken from the given source and target.
    Bytes finish(const Bytes& source, const Bytes& target) const {
        return finish_with(crc_of(source), crc_of(target));
    }
    Bytes finish_with(uint32_t source_crc, uint32_t target_crc) const {
        Bytes out = body;
        put_le32(out, source_crc);
        put_le32(out, target_crc);
        // The last CRC covers the body and both CRCs before it, so it has to be computed after
        // they are appended.
        put_le32(out, crc_of(out));
        return out;
    }

private:
    Bps& action(unsigned kind, uint64_t length) {
        // The length is stored less one above the two kind bits, so length 5 with kind 2 gives 4 *
        // 4 + 2 = 18. A length of 0 would wrap around, so it must be at least 1.
        put_number(body, (length - 1) << 2 | kind);
        return *this;
    }
    Bps& offset(int64_t move) {
        const uint64_t distance =
            move < 0 ? static_cast<uint64_t>(-move) : static_cast<uint64_t>(move);
        // The sign sits in the lowest bit and the distance above it: a move of 3 is written as 6,
        // a move of -3 as 7.
        put_number(body, distance << 1 | (move < 0 ? 1 : 0));
        return *this;
    }
};

} // namespace patch_test
