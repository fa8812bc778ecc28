// Inflate throughput of the mod runtime's decoder next to zlib's and libdeflate's on the same
// raw deflate streams, in one run. Each writes into a fresh buffer of the exact size each pass.
// Median of several passes; MB is 10^6 bytes of output. Usage: inflate_bench [passes].
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "modrt/inflate.h"

namespace {

int g_passes = 9;

double median_mb_per_s(size_t bytes, const std::function<void()>& run) {
    std::vector<double> rates;
    run();
    for (int i = 0; i < g_passes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        rates.push_back(static_cast<double>(bytes) / 1e6 / took.count());
    }
    std::sort(rates.begin(), rates.end());
    return rates[rates.size() / 2];
}

std::string raw_deflate(const std::string& in, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, in.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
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

// Package-like contents: text with a small vocabulary, and binary with repeats and noise.
std::string text_data(size_t size) {
    std::mt19937 rng(1);
    const char* words[] = {"mod ",  "package ",   "feature ",      "option ",   "the ",
                           "a ",    "resource\n", "[[feature]]\n", "name = \"", "\"\n",
                           "id = ", "launcher ",  "vmod ",         "texture ",  "0x02046000 "};
    std::string s;
    while (s.size() < size) s += words[rng() % 15];
    s.resize(size);
    return s;
}

std::string binary_data(size_t size) {
    std::mt19937 rng(2);
    std::string s;
    while (s.size() < size) {
        const size_t n = 16 + rng() % 2000;
        if (rng() % 3 == 0 || s.size() < 4096) {
            for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() % 64));
        } else {
            const size_t from = rng() % (s.size() - n % 4096);
            s.append(s, from, std::min(n, s.size() - from));
        }
    }
    s.resize(size);
    return s;
}

// Already-compressed contents (pictures, sound): nearly random bytes, a little skewed so that
// deflate codes them as literals instead of storing them, with a rare short repeat.
std::string packed_data(size_t size) {
    std::mt19937 rng(3);
    std::string s;
    s.reserve(size);
    while (s.size() < size) {
        const uint32_t r = rng();
        if (r % 512 == 0 && s.size() > 64) {
            const size_t from = s.size() - 1 - rng() % std::min<size_t>(s.size() - 8, 30000);
            for (size_t i = 0; i < 4 + r % 8; ++i) s.push_back(s[from + i]);
        } else {
            s.push_back(static_cast<char>((r >> 8) % 7 == 0 ? (r >> 16) % 24 : r >> 24));
        }
    }
    s.resize(size);
    return s;
}

volatile uint8_t g_sink;

} // namespace

int main(int argc, char** argv) {
    if (argc > 1) g_passes = std::max(1, std::atoi(argv[1]));
    const size_t size = size_t{64} << 20;
    struct Set {
        const char* name;
        std::string data;
    } sets[] = {
        {"text", text_data(size)}, {"binary", binary_data(size)}, {"packed", packed_data(size)}};
    libdeflate_decompressor* ld = libdeflate_alloc_decompressor();
    std::printf("inflate, %zu MiB of output per pass, median of %d passes\n", size >> 20, g_passes);
    for (const Set& set : sets) {
        for (int level : {1, 6, 9}) {
            const std::string packed = raw_deflate(set.data, level);
            std::vector<uint8_t> out;
            const double ours = median_mb_per_s(size, [&] {
                if (!VortiqMod::inflate_deflate(reinterpret_cast<const uint8_t*>(packed.data()),
                                                packed.size(), size, out))
                    std::printf("ours failed\n");
                g_sink = out[size / 2];
            });
            const double zlib = median_mb_per_s(size, [&] {
                if (!zlib_inflate(packed, out, size)) std::printf("zlib failed\n");
                g_sink = out[size / 2];
            });
            const double libdeflate = median_mb_per_s(size, [&] {
                if (!libdeflate_inflate(ld, packed, out, size)) std::printf("libdeflate failed\n");
                g_sink = out[size / 2];
            });
            std::printf(
                "%-7s level %d  ratio %5.2f:1   ours %6.0f MB/s   zlib %6.0f MB/s   "
                "libdeflate %6.0f MB/s   ours/zlib %.2fx   ours/libdeflate %.2fx\n",
                set.name, level, double(size) / double(packed.size()), ours, zlib, libdeflate,
                ours / zlib, ours / libdeflate);
        }
    }
    libdeflate_free_decompressor(ld);
    return 0;
}
