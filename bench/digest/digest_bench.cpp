// Throughput of our SHA-1, SHA-256 and CRC-32 next to OpenSSL's and zlib's on one 256 MiB
// buffer, in one run. Best of several passes; MB is 10^6 bytes.
#include "digest/digest.h"
#include "digest/digest_paths.h"
#include <openssl/evp.h>
#include <zlib.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Fills one buffer with pseudo-random bytes, wraps the digest calls in closures without arguments
// and times them with one helper, so ours and the libraries' get the same treatment. The library
// rates are measured once, ahead of ours, and serve both tables. dg_force_portable(true) separates
// the tables and is not undone, so the first three rows have to stay above it.
constexpr size_t kSize = size_t{256} << 20;
constexpr int kPasses = 5;

double best_mb_per_s(const std::function<void()>& run) {
    double best = 0;
    run(); // warm the caches and the page tables
    for (int i = 0; i < kPasses; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Keeps the highest rate, from the pass least disturbed by other work. The buffer is 268.4
        // MB, so a pass of 0.1 s counts as about 2,684 MB/s.
        best = std::max(best, static_cast<double>(kSize) / 1e6 / took.count());
    }
    return best;
}

volatile uint32_t g_sink; // keeps results alive

void row(const char* name, double ours, double theirs, const char* their_name) {
    std::printf("%-8s ours %8.0f MB/s   %-8s %8.0f MB/s   ratio %.2fx\n", name, ours, their_name,
                theirs, ours / theirs);
}

} // namespace

int main() {
    std::vector<uint8_t> buffer(kSize);
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (auto& b : buffer) {
        // The fixed seed gives the same bytes in each run. It must not be zero, since these shifts
        // and xors would then yield zeros forever.
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        b = static_cast<uint8_t>(x);
    }
    const uint8_t* data = buffer.data();
    std::printf("processor: SHA-NI %s, PCLMULQDQ %s; buffer %zu MiB, best of %d passes\n",
                dg_cpu_has_sha_ni() ? "yes" : "no", dg_cpu_has_clmul() ? "yes" : "no", kSize >> 20,
                kPasses);

    auto ours_sha1 = [&] {
        uint8_t d[20];
        dg_sha1(data, kSize, d);
        g_sink = d[0];
    };
    auto ours_sha256 = [&] {
        uint8_t d[32];
        dg_sha256(data, kSize, d);
        g_sink = d[0];
    };
    auto ours_crc = [&] { g_sink = dg_crc32(data, kSize); };
    auto openssl = [&](const EVP_MD* md) {
        // Copies md, since it is a parameter of the outer lambda and is gone by the time the
        // returned closure runs.
        return [=] {
            uint8_t d[EVP_MAX_MD_SIZE];
            unsigned n = 0;
            EVP_Digest(data, kSize, d, &n, md, nullptr);
            g_sink = d[0];
        };
    };
    auto zlib_crc = [&] { g_sink = static_cast<uint32_t>(crc32_z(0, data, kSize)); };

    const double openssl_sha1 = best_mb_per_s(openssl(EVP_sha1()));
    const double openssl_sha256 = best_mb_per_s(openssl(EVP_sha256()));
    const double zlib = best_mb_per_s(zlib_crc);
    row("SHA-1", best_mb_per_s(ours_sha1), openssl_sha1, "OpenSSL");
    row("SHA-256", best_mb_per_s(ours_sha256), openssl_sha256, "OpenSSL");
    row("CRC-32", best_mb_per_s(ours_crc), zlib, "zlib");

    dg_force_portable(true);
    std::printf("portable path only:\n");
    row("SHA-1", best_mb_per_s(ours_sha1), openssl_sha1, "OpenSSL");
    row("SHA-256", best_mb_per_s(ours_sha256), openssl_sha256, "OpenSSL");
    row("CRC-32", best_mb_per_s(ours_crc), zlib, "zlib");
    return 0;
}
