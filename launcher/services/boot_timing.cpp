/*
 * Prints elapsed-time lines to standard error. The first mark reads both variables, settles on or
 * off and starts the clock; later marks reuse that choice and measure from the previous mark, all
 * held in one static record.
 */
#include "launcher/services/boot_timing.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/env.h"

namespace {
using Clock = std::chrono::steady_clock;

struct BootTiming {
    int on = -1; // -1 not decided yet
    Clock::time_point t0, prev;
};
BootTiming s_timing;
} // namespace

bool launcher_boot_timing_wanted(const char* psx_value, const char* vez_value) {
    const char* v = (psx_value && *psx_value) ? psx_value : vez_value;
    return plat_flag_value(v, PlatFlagSpelling::leading_not_zero);
}

void launcher_boot_timing_mark(const char* label) {
    BootTiming& t = s_timing;
    if (t.on < 0) {
        std::string psx, vez;
        bool has_psx = plat_env_get("PSX_LAUNCHER_BOOT_TIMING", &psx);
        bool has_vez = plat_env_get("VEZ_BOOT_TIMING", &vez);
        t.on = launcher_boot_timing_wanted(has_psx ? psx.c_str() : nullptr,
                                           has_vez ? vez.c_str() : nullptr);
        // Both times start at the first mark, so it prints about zero. Marks at 0, 120 and 150 ms
        // give deltas 0, 120, 30 and totals 0, 120, 150.
        t.t0 = t.prev = Clock::now();
    }
    if (!t.on) return;
    Clock::time_point now = Clock::now();
    double total = std::chrono::duration<double, std::milli>(now - t.t0).count();
    double delta = std::chrono::duration<double, std::milli>(now - t.prev).count();
    t.prev = now;
    std::fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", delta, total,
                 (label && *label) ? label : "?");
    std::fflush(stderr);
}
