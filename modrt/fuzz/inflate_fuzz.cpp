// Inflates any input and holds the result to the plain reference decoder: the same verdict and
// the same bytes, from the loop chosen for this processor and from the portable one. zlib and
// libdeflate decode it too: a stream zlib accepts at exactly the announced size we accept with
// the same bytes; libdeflate, where both accept, gives the same bytes (it reads some
// incomplete codes that we refuse to decode). The first three bytes give the announced size:
// below 64 KiB, or below 1 MiB when bit 4 of the third byte is set (large buffers cost a clear
// per run).
#include <libdeflate.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "modrt/inflate.h"
#include "tests/modrt/reference_inflate.h"

namespace {

bool zlib_inflate(const uint8_t* data, size_t size, uint64_t expected, std::vector<uint8_t>& out) {
    out.assign(expected + 1, 0);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    // One byte of spare room tells a stream that is too long from one that fits.
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && z.total_out == expected;
    inflateEnd(&z);
    out.resize(expected);
    return ok;
}

bool libdeflate_inflate(const uint8_t* data, size_t size, uint64_t expected,
                        std::vector<uint8_t>& out) {
    static libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    out.assign(expected + 1, 0);
    size_t actual = 0;
    const bool ok = libdeflate_deflate_decompress(d, data, size, out.data(), out.size(), &actual) ==
                        LIBDEFLATE_SUCCESS &&
                    actual == expected;
    out.resize(expected);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint64_t high = (data[2] & 0x10) ? uint64_t(data[2] & 0x0F) << 16 : 0;
    const uint64_t expected = data[0] | (data[1] << 8) | high;
    const uint8_t* in = data + 3;
    const size_t n = size - 3;
    std::vector<uint8_t> fast, portable, reference, zlib, libdeflate;
    const bool a = VortiqMod::inflate_deflate(in, n, expected, fast);
    const bool p =
        VortiqMod::inflate_deflate(in, n, expected, portable, VortiqMod::InflatePath::portable);
    const bool b = archive_fixtures::reference_inflate(in, n, expected, reference);
    if (a != b || p != b || (a && (fast != reference || portable != reference))) __builtin_trap();
    // We accept more than zlib (incomplete codes, as RFC 1951 allows, and unused symbol counts
    // above its limits), never less.
    const bool z = zlib_inflate(in, n, expected, zlib);
    if (z && (!a || zlib != fast)) __builtin_trap();
    if (libdeflate_inflate(in, n, expected, libdeflate) && a && libdeflate != fast)
        __builtin_trap();
    return 0;
}
