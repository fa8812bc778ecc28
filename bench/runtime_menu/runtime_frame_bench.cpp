// Per-frame cost of the software menu, frame blend and flash guard next to a memcpy of the
// same frame, at the console's size and two window sizes, then again with the four-pixel forms
// only. Median of many calls; the frame is refilled between calls outside the timed part, so
// every call does its full work.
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

// Game-like content: noise in a band of brightness, so frames differ but stay comparable.
std::vector<uint32_t> noise_frame(size_t pixels, uint32_t low, uint32_t seed) {
    std::vector<uint32_t> px(pixels);
    uint32_t x = seed;
    for (auto& p : px) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        uint32_t b = low + (x & 31), g = low + (x >> 8 & 31), r = low + (x >> 16 & 31);
        p = 0xFF000000u | r << 16 | g << 8 | b;
    }
    return px;
}

// Median milliseconds of `run` over kCalls calls, each after an untimed `prepare`.
double median_ms(const std::function<void(int)>& prepare, const std::function<void(int)>& run) {
    std::vector<double> took;
    for (int i = -32; i < kCalls; ++i) { // the first calls warm caches and settle the filters
        prepare(i);
        const auto start = std::chrono::steady_clock::now();
        run(i);
        const std::chrono::duration<double, std::milli> d =
            std::chrono::steady_clock::now() - start;
        if (i >= 0) took.push_back(d.count());
    }
    std::nth_element(took.begin(), took.begin() + kCalls / 2, took.end());
    return took[kCalls / 2];
}

int32_t get_value(void*, const VortiqRuntimeUiItem* item, int32_t* out) {
    *out = item->min;
    return 1;
}

void print(const char* name, double ms, double copy_ms) {
    std::printf("  %-22s %9.4f ms   %5.2fx memcpy\n", name, ms, ms / copy_ms);
}

void bench_size(int32_t w, int32_t h) {
    const size_t n = size_t(w) * size_t(h);
    const int32_t pitch = 4 * w;
    const std::vector<uint32_t> dark = noise_frame(n, 0, 1), light = noise_frame(n, 200, 2);
    std::vector<uint32_t> frame(n), copy(n);
    auto refill = [&](int i) { std::memcpy(frame.data(), (i & 1 ? light : dark).data(), 4 * n); };

    const double copy_ms =
        median_ms(refill, [&](int) { std::memcpy(copy.data(), frame.data(), 4 * n); });
    std::printf("%dx%d (%.1f MB): memcpy %.4f ms\n", w, h, 4.0 * double(n) / 1e6, copy_ms);

    VortiqRuntimeUiStandardConfig config{};
    config.items_mask = (uint64_t{1} << 22) - 1; // every standard item
    config.view_modes = 7;
    config.base.get_value = get_value;
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create_standard(&config);
    vortiq_runtime_ui_open(ui);
    vortiq_runtime_ui_open_section(ui, "Graphics"); // the longest page
    vortiq_runtime_ui_set_status(ui, "Saved");
    print("software menu",
          median_ms(refill,
                    [&](int) { vortiq_runtime_ui_render_argb8888(ui, frame.data(), w, h, pitch); }),
          copy_ms);
    vortiq_runtime_ui_destroy(ui);

    VortiqFrameBlend* blend = vortiq_frame_blend_create();
    print(
        "frame blend",
        median_ms(refill, [&](int) { vortiq_frame_blend_apply(blend, frame.data(), w, h, pitch); }),
        copy_ms);
    vortiq_frame_blend_destroy(blend);

    // Alternating dark and light frames, 200 apart: once reversals open the flash window every
    // light frame is limited (moved 11 toward the light) and every dark one, 11 from the last
    // output, passes. The frame before the timed one is applied in the untimed part.
    VortiqFlashGuard* guard = vortiq_flash_guard_create();
    int results[2] = {0, 0};
    auto guard_apply = [&] { return vortiq_flash_guard_apply(guard, frame.data(), w, h, pitch); };
    for (int light_timed = 1; light_timed >= 0; --light_timed) {
        results[0] = results[1] = 0;
        const double ms = median_ms(
            [&](int) {
                refill(light_timed ? 0 : 1);
                guard_apply();
                refill(light_timed);
            },
            [&](int i) { results[guard_apply()] += i >= 0; });
        print(light_timed ? "flash guard, limited" : "flash guard, passed", ms, copy_ms);
        if (results[light_timed ? 0 : 1] > 0)
            std::printf("  (unexpected: %d calls went the other way)\n",
                        results[light_timed ? 0 : 1]);
    }
    vortiq_flash_guard_destroy(guard);
}

} // namespace

int main() {
    std::printf("median of %d calls per figure; AVX2 %s\n", kCalls,
                __builtin_cpu_supports("avx2") ? "yes" : "no");
    const int32_t sizes[][2] = {{256, 192}, {1280, 720}, {1920, 1080}};
    for (const auto& s : sizes) bench_size(s[0], s[1]);
    std::printf("four-pixel forms only:\n");
    span_allow_eight_wide(false);
    for (const auto& s : sizes) bench_size(s[0], s[1]);
    return 0;
}
