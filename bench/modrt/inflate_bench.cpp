// Inflate throughput of the mod runtime's decoder next to zlib's and libdeflate's on the same
// raw deflate streams, in one run. Each writes into a buffer of the exact size, assigned (and so
// zero-filled) each pass, as ours does itself.
// Medians of several passes, the decoders taking turns; MB is 10^6 bytes of output. Usage:
// inflate_bench [passes [kind]].
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/modrt/package_data.h"
#include "modrt/inflate.h"

namespace {

using package_data::binary_data;
using package_data::packed_data;
using package_data::raw_deflate;
using package_data::text_data;

int g_passes = 9;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The three decoders take turns pass by pass, and each ratio is the median of the ratios of
// the same pass, so a drift of the machine's speed during a run weighs on all three alike.
struct Rates {
    double ours, zlib, libdeflate, to_zlib, to_libdeflate;
};

Rates measure(size_t bytes, const std::function<void()>& ours, const std::function<void()>& zlib,
              const std::function<void()>& libdeflate) {
    ours();
    zlib();
    libdeflate();
    std::vector<double> a, b, c, ab, ac;
    for (int i = 0; i < g_passes; ++i) {
        const double mb = static_cast<double>(bytes) / 1e6;
        a.push_back(mb / seconds(ours));
        b.push_back(mb / seconds(zlib));
        c.push_back(mb / seconds(libdeflate));
        ab.push_back(a.back() / b.back());
        ac.push_back(a.back() / c.back());
    }
    return {median(a), median(b), median(c), median(ab), median(ac)};
}

bool zlib_inflate(const std::string& packed, std::vector<uint8_t>& out, size_t size) {
    out.assign(size, 0);
    z_stream z{};
    inflateInit2(&z, -15);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(size);
    const int rc = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    return rc == Z_STREAM_END && z.total_out == size;
}

bool libdeflate_inflate(libdeflate_decompressor* d, const std::string& packed,
                        std::vector<uint8_t>& out, size_t size) {
    out.assign(size, 0);
    size_t actual = 0;
    return libdeflate_deflate_decompress(d, packed.data(), packed.size(), out.data(), size,
                                         &actual) == LIBDEFLATE_SUCCESS &&
           actual == size;
}

volatile uint8_t g_sink;

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_passes = std::max(1, std::atoi(argv[1]));
    const std::string only = argc > 2 ? argv[2] : "";
    const size_t size = size_t{64} << 20;
    struct Set {
        const char* name;
        std::string data;
    } sets[] = {
        {"text", text_data(size)}, {"binary", binary_data(size)}, {"packed", packed_data(size)}};
    libdeflate_decompressor* ld = libdeflate_alloc_decompressor();
    std::printf("inflate, %zu MiB of output per pass, medians of %d passes, turn by turn\n",
                size >> 20, g_passes);
    for (const Set& set : sets) {
        if (!only.empty() && only != set.name) continue;
        for (int level : {1, 6, 9}) {
            const std::string packed = raw_deflate(set.data, level);
            std::vector<uint8_t> out;
            const Rates r = measure(
                size,
                [&] {
                    if (!VortiqMod::inflate_deflate(reinterpret_cast<const uint8_t*>(packed.data()),
                                                    packed.size(), size, out))
                        std::printf("ours failed\n");
                    g_sink = out[size / 2];
                },
                [&] {
                    if (!zlib_inflate(packed, out, size)) std::printf("zlib failed\n");
                    g_sink = out[size / 2];
                },
                [&] {
                    if (!libdeflate_inflate(ld, packed, out, size))
                        std::printf("libdeflate failed\n");
                    g_sink = out[size / 2];
                });
            std::printf(
                "%-7s level %d  ratio %5.2f:1   ours %6.0f MB/s   zlib %6.0f MB/s   "
                "libdeflate %6.0f MB/s   ours/zlib %.2fx   ours/libdeflate %.2fx\n",
                set.name, level, double(size) / double(packed.size()), r.ours, r.zlib, r.libdeflate,
                r.to_zlib, r.to_libdeflate);
        }
    }
    libdeflate_free_decompressor(ld);
    return 0;
}
