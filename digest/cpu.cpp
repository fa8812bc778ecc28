// What the processor offers, asked once, and the switch that forces the portable path.
#include "digest/digest_paths.h"
#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>

namespace {

// Both flags start false, so a processor that cannot answer CPUID leaf 1 gets the portable path.
struct CpuFeatures {
    bool sha_ni = false;
    bool clmul = false;
};

CpuFeatures query_cpu() {
    CpuFeatures f;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19), pclmul = c & (1u << 1);
    f.clmul = pclmul && sse41;
    // Leaf 7 is read only if the processor reports that many leaves. SHA-NI also needs the SSSE3
    // and SSE4.1 bits from leaf 1, because the compression code uses their byte shuffles and
    // blends.
    if (__get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        f.sha_ni = (b & (1u << 29)) && ssse3 && sse41;
    }
    return f;
}

const CpuFeatures& cpu() {
    static const CpuFeatures features = query_cpu();
    return features;
}

} // namespace

bool dg_cpu_has_sha_ni() { return cpu().sha_ni; }
bool dg_cpu_has_clmul() { return cpu().clmul; }

#else

bool dg_cpu_has_sha_ni() { return false; }
bool dg_cpu_has_clmul() { return false; }

#endif

namespace {
// Relaxed order is enough for this flag: it guards no other data, and both paths give the same
// results.
std::atomic<bool> g_force_portable{false};
}

void dg_force_portable(bool on) { g_force_portable.store(on, std::memory_order_relaxed); }
bool dg_portable_forced() { return g_force_portable.load(std::memory_order_relaxed); }
