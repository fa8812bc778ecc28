// IPS, IPS32 and BPS patching. Every offset and length from the patch is checked in 64-bit
// arithmetic against the patch, the source and the output before any byte is touched.
#include "launcher/model/patch_formats.h"
#include "digest/digest.h"
#include "platform/memory.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>

// Applies a patch to an image in memory and hands back a new buffer. The magic picks the format,
// and the plain entry points are the _reason ones called without a place for the reason. IPS
// starts from a copy of the source and lays records over it, growing the buffer as needed. BPS
// knows the final size up front and builds the target from start to end, taking its checksum on
// the way. Both hold the output in a Buffer, so each refusal frees it, and only hand_back writes
// the caller's out arguments.
static_assert(sizeof(size_t) >= sizeof(uint64_t), "64-bit sizes need a 64-bit size_t");

namespace {

bool starts_with(const uint8_t* p, uint64_t size, const char* magic) {
    const uint64_t n = std::strlen(magic);
    return p && size >= n && std::memcmp(p, magic, n) == 0;
}

// A source already above the fixed limit may keep its size but not grow: the limit is then the
// source's own length.
uint64_t output_limit(uint64_t source_size) { return std::max(source_size, kPatchOutputLimit); }

// The CRC-32 of no bytes is 0. Answering it here also keeps a null source of size 0 away from the
// digest code.
uint32_t crc32_of(const uint8_t* data, uint64_t size) {
    return size == 0 ? 0 : dg_crc32(data, static_cast<size_t>(size));
}

// BPS stores its checksums with the low byte first. Each byte is widened to unsigned before the
// shift, so a high bit in the last one cannot overflow a signed int.
uint32_t read_le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// IPS numbers have the high byte first: the three bytes 01 02 03 give 0x010203. The caller must
// have checked that the bytes are there.
uint64_t read_be(const uint8_t* p, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
    return v;
}

// Owns the output until it is handed to the caller.
struct Buffer {
    uint8_t* data = nullptr;
    ~Buffer() { std::free(data); }
    // Clearing data makes the destructor free nothing, so the caller becomes the only owner.
    uint8_t* release() {
        uint8_t* d = data;
        data = nullptr;
        return d;
    }
};

// Called only after the last check has passed, which is why a failed patch leaves both out
// arguments untouched.
int hand_back(Buffer& buf, uint64_t size, uint8_t** out, uint64_t* out_size) {
    *out = buf.release();
    *out_size = size;
    return 1;
}

// Reads one BPS number from patch[*pos] up to end (exclusive).
bool read_number(const uint8_t* patch, uint64_t end, uint64_t* pos, uint64_t* value) {
    uint64_t v = 0, factor = 1;
    // Each byte carries seven bits, low group first, and a set top bit ends the number. Ten bytes
    // are enough for 64 bits. On failure *pos may already have moved, so the caller must give up
    // the patch.
    for (int i = 0; i < 10; ++i) {
        if (*pos >= end) return false;
        const uint8_t b = patch[(*pos)++];
        uint64_t part;
        if (__builtin_mul_overflow(uint64_t{b & 0x7fu}, factor, &part)) return false;
        if (__builtin_add_overflow(v, part, &v)) return false;
        if (b & 0x80) {
            *value = v;
            return true;
        }
        if (__builtin_mul_overflow(factor, uint64_t{128}, &factor)) return false;
        // Adding the factor for each further byte gives every value one spelling. FF is 127; for
        // 128 the bytes are 00 80: the first adds 0, this line adds 128, and the second adds 0.
        if (__builtin_add_overflow(v, factor, &v)) return false;
    }
    return false;
}

// Moves a cursor by a signed BPS offset number; the result must not be negative.
bool move_cursor(const uint8_t* patch, uint64_t end, uint64_t* pos, int64_t* cursor) {
    uint64_t n;
    if (!read_number(patch, end, pos, &n)) return false;
    // The lowest bit is the sign and the rest the distance: 4 moves forward by 2 and 5 moves back
    // by 2. After the shift the value fits in 63 bits, so the cast cannot turn negative.
    const int64_t distance = static_cast<int64_t>(n >> 1);
    int64_t moved;
    if ((n & 1) ? __builtin_sub_overflow(*cursor, distance, &moved)
                : __builtin_add_overflow(*cursor, distance, &moved))
        return false;
    // Only the lower bound is checked here. The caller compares the cursor with the source size or
    // the bytes written so far.
    if (moved < 0) return false;
    *cursor = moved;
    return true;
}

// Copies in pieces that stay in the cache, so the target's CRC-32 is taken while the bytes are
// still there instead of in a second pass over the whole image.
void copy_and_crc(uint8_t* to, const uint8_t* from, uint64_t size, uint32_t* crc) {
    constexpr uint64_t kPiece = 256 * 1024;
    while (size > 0) {
        const auto n = static_cast<size_t>(std::min(size, kPiece));
        std::memcpy(to, from, n);
        *crc = dg_crc32_update(*crc, to, n);
        to += n;
        from += n;
        size -= n;
    }
}

// Records why a patch was refused and returns the failure value.
int refuse(const char** why, const char* reason) {
    if (why) *why = reason;
    return 0;
}

} // namespace

// The length is compared before the bytes, so a short or empty patch is never read past its end.
int ips_detect_format(const uint8_t* patch, uint64_t patch_size) {
    if (starts_with(patch, patch_size, "PATCH")) return kPatchIps;
    if (starts_with(patch, patch_size, "IPS32")) return kPatchIps32;
    if (starts_with(patch, patch_size, "BPS1")) return kPatchBps;
    return kPatchUnknown;
}

int rom_patch_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                    uint64_t patch_size, uint8_t** out, uint64_t* out_size) {
    return rom_patch_apply_reason(source, source_size, patch, patch_size, out, out_size, nullptr);
}

int ips_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
              uint64_t patch_size, uint8_t** out, uint64_t* out_size) {
    return ips_apply_reason(source, source_size, patch, patch_size, out, out_size, nullptr);
}

int bps_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
              uint64_t patch_size, uint8_t** out, uint64_t* out_size) {
    return bps_apply_reason(source, source_size, patch, patch_size, out, out_size, nullptr);
}

int rom_patch_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                           uint64_t patch_size, uint8_t** out, uint64_t* out_size,
                           const char** why) {
    // A null patch comes back as unknown and is refused here, before either format's code sees it.
    const int kind = ips_detect_format(patch, patch_size);
    if (kind == kPatchUnknown) return refuse(why, "not an IPS, IPS32 or BPS patch");
    if (kind == kPatchBps)
        return bps_apply_reason(source, source_size, patch, patch_size, out, out_size, why);
    return ips_apply_reason(source, source_size, patch, patch_size, out, out_size, why);
}

int ips_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                     uint64_t patch_size, uint8_t** out, uint64_t* out_size, const char** why) {
    if (!out || !out_size || (!source && source_size != 0) || !patch)
        return refuse(why, "bad arguments");
    if (patch_size <= 4) return refuse(why, "the patch is truncated");
    const int kind = ips_detect_format(patch, patch_size);
    if (kind != kPatchIps && kind != kPatchIps32) return refuse(why, "not an IPS or IPS32 patch");
    const char* marker = kind == kPatchIps ? "EOF" : "EEOF";
    const uint64_t marker_len = kind == kPatchIps ? 3 : 4;
    const int offset_len = static_cast<int>(marker_len); // offsets are as wide as the marker
    // The five magic bytes plus one marker must be present, so the first comparison in the loop
    // stays inside the patch.
    if (patch_size < 5 + marker_len) return refuse(why, "the patch is truncated");

    const uint64_t limit = output_limit(source_size);
    // An empty source still gets a non-zero capacity, because the doubling below would never get
    // away from 0.
    uint64_t capacity = source_size != 0 ? source_size : 4096;
    Buffer buf;
    buf.data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    if (!buf.data) return refuse(why, "out of memory");
    if (source_size != 0) std::memcpy(buf.data, source, static_cast<size_t>(source_size));
    // length is how much of the buffer is real output; capacity is how much is allocated. Only
    // length is reported to the caller.
    uint64_t length = source_size;

    uint64_t pos = 5;
    // Every loop start has at least one marker's worth of bytes left (checked below).
    while (std::memcmp(patch + pos, marker, static_cast<size_t>(marker_len)) != 0) {
        const uint64_t offset = read_be(patch + pos, offset_len);
        pos += marker_len;
        // pos never passes patch_size, so the subtraction cannot wrap. Adding to pos and comparing
        // would need its own overflow check.
        if (patch_size - pos < 2) return refuse(why, "the patch is truncated");
        const uint64_t size = read_be(patch + pos, 2);
        pos += 2;
        uint64_t count = size;
        uint8_t fill = 0;
        const uint8_t* data = nullptr;
        // A size of 0 marks a run: two bytes of count and one fill byte follow. The bytes 00 00 00
        // 10 FF write sixteen bytes of FF.
        if (size != 0) {
            if (patch_size - pos < size) return refuse(why, "the patch is truncated");
            data = patch + pos;
            pos += size;
        } else {
            if (patch_size - pos < 3) return refuse(why, "the patch is truncated");
            count = read_be(patch + pos, 2);
            fill = patch[pos + 2];
            pos += 3;
        }

        const uint64_t end = offset + count; // at most 2^32 + 2^16, no overflow
        // This comes before any growth, so a far offset is refused without allocating for it.
        if (end > limit) return refuse(why, "the patch writes past the largest allowed image");
        if (end > capacity) {
            uint64_t grown = capacity;
            while (grown < end) grown *= 2;
            // The cap still leaves room for the record, since end is known to be within the limit.
            // From 4096, an end of 10000 grows the buffer to 16384.
            grown = std::min(grown, limit);
            auto* bigger =
                static_cast<uint8_t*>(std::realloc(buf.data, static_cast<size_t>(grown)));
            // A failed realloc leaves the old block alive and still held by buf, which frees it on
            // return.
            if (!bigger) return refuse(why, "out of memory");
            buf.data = bigger;
            capacity = grown;
        }
        if (end > length) {
            // Bytes between the old end and the record would otherwise be uninitialised. With
            // length 100 and a record of 10 bytes at 150, bytes 100 to 159 are zeroed, then the
            // record fills 150 to 159.
            std::memset(buf.data + length, 0, static_cast<size_t>(end - length));
            length = end;
        }
        if (data)
            std::memcpy(buf.data + offset, data, static_cast<size_t>(count));
        else
            std::memset(buf.data + offset, fill, static_cast<size_t>(count));

        // A patch may stop after a complete record without its marker.
        if (patch_size - pos < marker_len) break;
    }
    return hand_back(buf, length, out, out_size);
}

int bps_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                     uint64_t patch_size, uint8_t** out, uint64_t* out_size, const char** why) {
    if (!out || !out_size || (!source && source_size != 0) || !patch)
        return refuse(why, "bad arguments");
    if (!starts_with(patch, patch_size, "BPS1")) return refuse(why, "not a BPS patch");
    // The smallest patch has 19 bytes: four of magic, three one-byte numbers and twelve of
    // checksums.
    if (patch_size <= 18) return refuse(why, "the patch is truncated");
    // The footer holds the checksums of the source, the target and the patch, in that order. The
    // readers below stop at it, so checksum bytes are never taken for actions.
    const uint64_t footer = patch_size - 12;
    // The patch's own checksum is tested first, so a damaged file is not reported as a wrong
    // source ROM.
    if (crc32_of(patch, patch_size - 4) != read_le32(patch + patch_size - 4))
        return refuse(why, "the patch file is damaged (bad checksum)");
    if (crc32_of(source, source_size) != read_le32(patch + footer))
        return refuse(why, "wrong source ROM (its checksum is not the one the patch was made for)");

    uint64_t pos = 4, declared_source = 0, target_size = 0, metadata_size = 0;
    if (!read_number(patch, footer, &pos, &declared_source))
        return refuse(why, "the patch is truncated");
    if (!read_number(patch, footer, &pos, &target_size))
        return refuse(why, "the patch is truncated");
    if (pos >= footer) return refuse(why, "the patch is truncated");
    if (!read_number(patch, footer, &pos, &metadata_size))
        return refuse(why, "the patch is truncated");
    if (declared_source != source_size)
        return refuse(why, "wrong source ROM (its size is not the one the patch was made for)");
    // Comparing with what is left avoids adding an unchecked 64-bit length to pos. The metadata
    // itself is skipped.
    if (metadata_size > footer - pos) return refuse(why, "the patch is truncated");
    pos += metadata_size;
    // The declared size comes from the patch, so it is limited before memory is asked for.
    if (target_size > output_limit(source_size))
        return refuse(why, "the patch asks for an image larger than allowed");

    Buffer buf;
    buf.data = static_cast<uint8_t*>(plat_malloc_large(static_cast<size_t>(target_size)));
    if (!buf.data) return refuse(why, "out of memory");
    uint8_t* target = buf.data;

    uint64_t written = 0;
    uint32_t target_crc = 0;
    // Each copy kind has its own cursor, which lasts from action to action; the offsets in the
    // patch are relative to it.
    int64_t source_cursor = 0, target_cursor = 0;
    while (written < target_size) {
        uint64_t action;
        if (pos >= footer || !read_number(patch, footer, &pos, &action))
            return refuse(why, "the patch is truncated");
        // The low two bits choose the action and the rest is the length less one, so no action is
        // empty and the loop always advances. An action of 14 is kind 2 with length 4.
        const uint64_t length = (action >> 2) + 1;
        // From here each case may write length bytes at written without testing the target again.
        if (length > target_size - written) return refuse(why, "invalid patch data");
        switch (action & 3) {
        case 0: // source read
            // A source read takes the bytes at the same position as the target, so a target longer
            // than the source cannot use it past the source's end.
            if (written > source_size || length > source_size - written)
                return refuse(why, "invalid patch data");
            copy_and_crc(target + written, source + written, length, &target_crc);
            break;
        case 1: // target read
            if (length > footer - pos) return refuse(why, "the patch is truncated");
            copy_and_crc(target + written, patch + pos, length, &target_crc);
            pos += length;
            break;
        case 2: { // source copy
            if (!move_cursor(patch, footer, &pos, &source_cursor))
                return refuse(why, "invalid patch data");
            const auto at = static_cast<uint64_t>(source_cursor);
            if (at > source_size || length > source_size - at)
                return refuse(why, "invalid patch data");
            copy_and_crc(target + written, source + at, length, &target_crc);
            // The cursor ends after the copied bytes, and the next offset counts from there.
            source_cursor += static_cast<int64_t>(length);
            break;
        }
        default: { // target copy: it may read what it has just written
            if (!move_cursor(patch, footer, &pos, &target_cursor))
                return refuse(why, "invalid patch data");
            const auto at = static_cast<uint64_t>(target_cursor);
            // The copy must start among bytes already written; later ones are still uninitialised.
            if (at >= written) return refuse(why, "invalid patch data");
            // Byte k of the copy is byte k mod distance of the pattern: copy the pattern
            // once, then double what is written, so no copy reads bytes it is writing.
            const uint64_t distance = written - at;
            // With 10 bytes written, a start at 8 and a length of 7, the distance is 2: copy 2
            // bytes, then 2, then 3.
            uint64_t done = std::min(length, distance);
            std::memcpy(target + written, target + at, static_cast<size_t>(done));
            while (done < length) {
                const uint64_t step = std::min(length - done, done);
                std::memcpy(target + written + done, target + written, static_cast<size_t>(step));
                done += step;
            }
            target_crc = dg_crc32_update(target_crc, target + written, static_cast<size_t>(length));
            target_cursor += static_cast<int64_t>(length);
            break;
        }
        }
        written += length;
    }
    // The target is full, so the actions must end exactly at the footer; leftover bytes mean a
    // malformed patch.
    if (pos != footer) return refuse(why, "invalid patch data");
    if (target_crc != read_le32(patch + footer + 4))
        return refuse(why, "the patched result fails its checksum");
    return hand_back(buf, target_size, out, out_size);
}
