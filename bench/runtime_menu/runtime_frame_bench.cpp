// Per-frame cost of the software menu, frame blend and flash guard next to a memcpy of the
// same frame, at the console's size and two window sizes, then again with the four-pixel forms
// only. Every call times a memcpy of its input frame and then the work on that frame, so the
// ratio, the median of the per-call ratios, compares the two under the same load on the
// machine; the frame is refilled untimed before each call, so every call does its full work.
// Every buffer is allocated once, page-aligned, for the largest size: a copy whose source and
// destination sit a multiple of 4 KiB apart (give or take a few bytes) stalls on false store
// forwarding, which made the yardstick itself up to fourteen times slower from one size to the
// next. The copy's GB/s stands beside every ratio so such a yardstick shows.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "runtime_menu/pixel_spans.h"
#include "runtime_menu/vortiq_flash_guard.h"
#include "runtime_menu/vortiq_frame_blend.h"
#include "runtime_menu/vortiq_runtime_ui.h"

namespace {

constexpr int kCalls = 201;
constexpr int kWarmUp = 32; // calls that warm the caches and settle the filters

struct Frame {
    uint32_t* px;
    size_t n;
    uint32_t* data() const { return px; }
    size_t size() const { return n; }
};

// The four frames of a run in one page-aligned block: each starts 2 KiB past a page boundary
// from the one before, so no two are a multiple of 4 KiB apart.
struct Buffers {
    std::vector<uint8_t> bytes;
    uint8_t* block;
    size_t stride;
    explicit Buffers(size_t max_pixels) : stride((4 * max_pixels + 4095) / 4096 * 4096 + 2048) {
        bytes.resize(4 * stride + 4096);
        const auto at = reinterpret_cast<uintptr_t>(bytes.data());
        block = bytes.data() + ((4096 - at % 4096) % 4096);
    }
    Frame at(int k, size_t n) const {
        return {reinterpret_cast<uint32_t*>(block + static_cast<size_t>(k) * stride), n};
    }
};

// Game-like content: noise in a band of brightness, so frames differ but stay comparable.
void noise_frame(const Frame& f, uint32_t low, uint32_t seed) {
    uint32_t x = seed;
    for (size_t i = 0; i < f.n; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        uint32_t b = low + (x & 31), g = low + (x >> 8 & 31), r = low + (x >> 16 & 31);
        f.px[i] = 0xFF000000u | r << 16 | g << 8 | b;
    }
}

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

double now_ms() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Bench {
    Frame frame;
    Frame copy;                 // where the reference memcpy writes
    std::vector<double> copies; // every timed memcpy at this size

    // Call i: `prepare`, then the frame filled from `input(i)`, both untimed; then a memcpy of
    // the frame and `run` on it, each timed, both starting from the frame in the cache.
    void measure(const char* name, const std::function<void(int)>& prepare,
                 const std::function<const Frame&(int)>& input,
                 const std::function<void(int)>& run) {
        std::vector<double> runs, ratios, copy_ms;
        const size_t bytes = 4 * frame.size();
        for (int i = -kWarmUp; i < kCalls; ++i) {
            prepare(i);
            std::memcpy(frame.data(), input(i).data(), bytes);
            std::memcpy(copy.data(), frame.data(), bytes); // both ends in the cache
            const double t0 = now_ms();
            std::memcpy(copy.data(), frame.data(), bytes);
            const double t1 = now_ms();
            run(i);
            const double t2 = now_ms();
            if (i < 0) continue;
            copies.push_back(t1 - t0);
            copy_ms.push_back(t1 - t0);
            runs.push_back(t2 - t1);
            ratios.push_back((t2 - t1) / (t1 - t0));
        }
        std::printf("  %-22s %9.4f ms   %5.2fx memcpy   (memcpy %6.1f GB/s)\n", name, median(runs),
                    median(ratios), double(bytes) / (median(copy_ms) * 1e6));
    }
};

int32_t get_value(void*, const VortiqRuntimeUiItem* item, int32_t* out) {
    *out = item->min;
    return 1;
}

void bench_size(const Buffers& buffers, int32_t w, int32_t h) {
    const size_t n = size_t(w) * size_t(h);
    const int32_t pitch = 4 * w;
    const Frame dark = buffers.at(2, n), light = buffers.at(3, n);
    noise_frame(dark, 0, 1);
    noise_frame(light, 200, 2);
    Bench bench{buffers.at(0, n), buffers.at(1, n), {}};
    const Frame& frame = bench.frame;
    auto nothing = [](int) {};
    auto alternate = [&](int i) -> const Frame& { return i & 1 ? light : dark; };
    std::printf("%dx%d (%.1f MB):\n", w, h, 4.0 * double(n) / 1e6);

    VortiqRuntimeUiStandardConfig config{};
    config.items_mask = (uint64_t{1} << 22) - 1; // every standard item
    config.view_modes = 7;
    config.base.get_value = get_value;
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create_standard(&config);
    vortiq_runtime_ui_open(ui);
    vortiq_runtime_ui_open_section(ui, "Graphics"); // the longest page
    vortiq_runtime_ui_set_status(ui, "Saved");
    bench.measure("software menu", nothing, alternate,
                  [&](int) { vortiq_runtime_ui_render_argb8888(ui, frame.data(), w, h, pitch); });
    vortiq_runtime_ui_destroy(ui);

    VortiqFrameBlend* blend = vortiq_frame_blend_create();
    bench.measure("frame blend", nothing, alternate,
                  [&](int) { vortiq_frame_blend_apply(blend, frame.data(), w, h, pitch); });
    vortiq_frame_blend_destroy(blend);

    // Alternating dark and light frames, 200 apart: once reversals open the flash window every
    // light frame is limited (moved 11 toward the light) and every dark one, 11 from the last
    // output, passes. The frame before the timed one is applied in the untimed part.
    VortiqFlashGuard* guard = vortiq_flash_guard_create();
    for (bool light_timed : {true, false}) {
        int other_way = 0;
        const Frame& timed = light_timed ? light : dark;
        const Frame& before = light_timed ? dark : light;
        bench.measure(
            light_timed ? "flash guard, limited" : "flash guard, passed",
            [&](int) {
                std::memcpy(frame.data(), before.data(), 4 * n);
                vortiq_flash_guard_apply(guard, frame.data(), w, h, pitch);
            },
            [&](int) -> const Frame& { return timed; },
            [&](int i) {
                const bool limited = vortiq_flash_guard_apply(guard, frame.data(), w, h, pitch);
                other_way += i >= 0 && limited != light_timed;
            });
        if (other_way) std::printf("  (unexpected: %d calls went the other way)\n", other_way);
    }
    vortiq_flash_guard_destroy(guard);
    const double copy_ms = median(bench.copies);
    std::printf("  %-22s %9.4f ms                  (memcpy %6.1f GB/s)\n", "memcpy", copy_ms,
                4.0 * double(n) / (copy_ms * 1e6));
}

} // namespace

// With an argument such as 256x192, only that size is timed (for a profiler).
int main(int argc, char** argv) {
    std::printf("median of %d calls per figure; AVX2 %s\n", kCalls,
                __builtin_cpu_supports("avx2") ? "yes" : "no");
    const int32_t sizes[][2] = {{256, 192}, {1280, 720}, {1920, 1080}};
    int32_t only_w = 0, only_h = 0;
    if (argc > 1 &&
        (std::sscanf(argv[1], "%dx%d", &only_w, &only_h) != 2 || only_w <= 0 || only_h <= 0)) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    size_t max_pixels = size_t(only_w) * size_t(only_h);
    for (const auto& s : sizes) max_pixels = std::max(max_pixels, size_t(s[0]) * size_t(s[1]));
    const Buffers buffers(max_pixels);
    auto run_all = [&] {
        for (const auto& s : sizes)
            if (!only_w || (s[0] == only_w && s[1] == only_h)) bench_size(buffers, s[0], s[1]);
    };
    run_all();
    std::printf("4-pixel forms only:\n");
    span_set_widest(4);
    run_all();
    return 0;
}
