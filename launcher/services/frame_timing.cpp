/*
 * Collects build and draw times in milliseconds in one static record and sums them up as quantiles
 * in a single line. Each end mark measures from the last start mark of its phase, so the start
 * must come first. Every mark first asks on(), which reads the environment once and keeps the
 * answer. The record has no lock, so marks must come from one thread.
 */
#include "launcher/services/frame_timing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/env.h"

namespace {
using Clock = std::chrono::steady_clock;

struct FrameTiming {
    int on = -1; // -1 not decided yet
    Clock::time_point start, draw_start;
    double draw_ms = 0; // of the current frame
    std::vector<double> build, draw;
};

FrameTiming& timing() {
    static FrameTiming t;
    return t;
}

bool on() {
    FrameTiming& t = timing();
    if (t.on < 0) {
        t.on = plat_env_flag("VEZ_FRAME_TIMING", false, PlatFlagSpelling::leading_not_zero);
    }
    return t.on != 0;
}

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// v is a copy because nth_element reorders it. The index is q times the count, rounded down and
// held to the last element: four values with q 0.5 give index 2, the third smallest, with no
// averaging.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * double(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}
} // namespace

void launcher_frame_timing_begin() {
    if (on()) timing().start = Clock::now();
}

void launcher_frame_timing_built() {
    if (on()) timing().build.push_back(ms_since(timing().start));
}

void launcher_frame_timing_draw_begin() {
    if (on()) timing().draw_start = Clock::now();
}

void launcher_frame_timing_draw_end() {
    if (on()) timing().draw.push_back(ms_since(timing().draw_start));
}

void launcher_frame_timing_report(int width, int height) {
    if (!on()) return;
    const FrameTiming& t = timing();
    std::fprintf(stderr,
                 "[frame-timing] %zu frames at %dx%d, %zu drawn: build median %.3f ms (p90 %.3f "
                 "ms), draw+present median %.3f ms\n",
                 t.build.size(), width, height, t.draw.size(), quantile(t.build, 0.5),
                 quantile(t.build, 0.9), quantile(t.draw, 0.5));
    std::fflush(stderr);
}
