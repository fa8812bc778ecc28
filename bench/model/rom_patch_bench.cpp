// The whole BPS apply (its three CRC-32 checks included) on a 128 MiB image, printed next to
// one CRC-32 and one memcpy of the same bytes, best of several passes. The patch keeps most of
// the image and rewrites a 4 KiB block in every MiB, with one repeated-pattern run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "digest/digest.h"
#include "launcher/model/patch_formats.h"
#include "patch_writer.h"

namespace {

constexpr size_t kSize = size_t{128} << 20;
constexpr size_t kBlock = 4096;
constexpr int kPasses = 5;

double best_ms(const std::function<void()>& run) {
    double best = 1e300;
    run(); // warm the caches and the page tables
    for (int i = 0; i < kPasses; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

volatile uint32_t g_sink;

} // namespace

int main() {
    using patch_test::Bps;
    using patch_test::Bytes;
    Bytes source(kSize);
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (auto& b : source) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        b = static_cast<uint8_t>(x);
    }
    Bytes target = source;
    Bps bps(kSize, kSize);
    size_t at = 0;
    for (size_t mib = 0; mib < kSize >> 20; ++mib) {
        const size_t block = (mib << 20) + (1 << 19);
        for (size_t i = 0; i < kBlock; ++i) target[block + i] ^= 0xa5;
        bps.source_read(block - at);
        if (mib == 7) { // a run: one byte repeated through target copy
            std::fill(target.begin() + block, target.begin() + block + kBlock, target[block]);
            bps.target_read(Bytes(1, target[block]));
            bps.target_copy(kBlock - 1, static_cast<int64_t>(block)); // the cursor starts at 0
        } else {
            bps.target_read(Bytes(target.begin() + block, target.begin() + block + kBlock));
        }
        at = block + kBlock;
    }
    bps.source_read(kSize - at);
    const Bytes patch = bps.finish(source, target);

    uint8_t* check = nullptr;
    uint64_t check_size = 0;
    if (!bps_apply(source.data(), kSize, patch.data(), patch.size(), &check, &check_size) ||
        check_size != kSize || std::memcmp(check, target.data(), kSize) != 0) {
        std::fprintf(stderr, "rom_patch_bench: the patch did not rebuild the target\n");
        return 1;
    }
    std::free(check);

    const double apply = best_ms([&] {
        uint8_t* out = nullptr;
        uint64_t out_size = 0;
        bps_apply(source.data(), kSize, patch.data(), patch.size(), &out, &out_size);
        g_sink = out[out_size / 2];
        std::free(out);
    });
    const double crc = best_ms([&] { g_sink = dg_crc32(source.data(), kSize); });
    std::vector<uint8_t> copy(kSize, 1);
    const double copy_ms = best_ms([&] {
        std::memcpy(copy.data(), source.data(), kSize);
        g_sink = copy[kSize / 2];
    });
    std::printf("image %zu MiB, patch %zu KiB, best of %d passes\n", kSize >> 20,
                patch.size() >> 10, kPasses);
    std::printf("BPS apply  %8.2f ms  (%.2fx one CRC-32)\n", apply, apply / crc);
    std::printf("CRC-32     %8.2f ms  (%.0f MB/s)\n", crc, kSize / 1e3 / crc);
    std::printf("memcpy     %8.2f ms  (%.0f MB/s)\n", copy_ms, kSize / 1e3 / copy_ms);
    std::printf("%s: the apply is %s 4x one CRC-32\n", apply <= 4 * crc ? "ok" : "SLOW",
                apply <= 4 * crc ? "within" : "beyond");
    return 0;
}
