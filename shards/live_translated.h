/* live_*: the inline pieces every translated function is built from (generated bank code
   only). They read the runtime's globals at the point of use, because any imported call may
   change them, and they never fail: what they do not cover goes to the runtime. */
#ifndef VTR_SHARDS_LIVE_TRANSLATED_H
#define VTR_SHARDS_LIVE_TRANSLATED_H

#include "shards/live_bank.h"

#define LIVE_FALLTHROUGH __attribute__((fallthrough))

/* ARM condition codes on the current CPSR; cond is a constant of the generated code. */
static inline int live_cond(uint32_t cond) {
    uint32_t f = g_cpu.cpsr;
    int n = (f >> 31) & 1, z = (f >> 30) & 1, c = (f >> 29) & 1, v = (f >> 28) & 1;
    switch (cond) {
    case 0x0: return z;
    case 0x1: return !z;
    case 0x2: return c;
    case 0x3: return !c;
    case 0x4: return n;
    case 0x5: return !n;
    case 0x6: return v;
    case 0x7: return !v;
    case 0x8: return c && !z;
    case 0x9: return !c || z;
    case 0xA: return n == v;
    case 0xB: return n != v;
    case 0xC: return !z && n == v;
    case 0xD: return z || n != v;
    default: return 1;
    }
}

static inline uint32_t live_carry(void) { return (g_cpu.cpsr >> 29) & 1; }

static inline uint32_t live_ror(uint32_t v, uint32_t n) {
    n &= 31;
    return n ? (v >> n) | (v << (32 - n)) : v;
}

/* Steps 2 and 3 of every instruction; nonzero means a granted yield. */
static inline int live_yield(void) {
    return g_runtime_cycles >= g_nds_fast_limit && runtime_should_yield_slow();
}

static inline void live_count(void) {
    g_insn_count++;
    if (g_insn_hook_armed) runtime_insn_slow();
}

/* Fetch cycles of the instruction at p with its packed timing word w. */
static inline uint32_t live_code_cycles(uint32_t p, uint32_t w) {
    if (g_arm9_code_pub_gen != g_cp15_timing_generation) return runtime_code_cycles(p);
    g_last_code_pc = p;
    if (g_arm9_itcm_code_limit > p) return 1;
    return (w >> g_arm9_code_class_shift) & 0xFF;
}

/* Data cycles of one access of size bytes at a; seq marks the later words of a multiple. */
static inline uint32_t live_data_cycles(uint32_t a, uint32_t size, uint32_t seq) {
    g_last_data_addr = a;
    if (a < g_memt_itcm_limit) return 1;
    if (a >= g_memt_dtcm_base && a - g_memt_dtcm_base < g_memt_dtcm_size) return 1;
    if (!g_cp15_class_ready) return runtime_mem_cycles_slow(a, size, seq);
    if ((g_cp15_dcache_page[a >> 15] >> ((a >> 12) & 7)) & 1) return seq ? 1 : 3;
    if (a >= 0x08000000u && a <= 0x0AFFFFFFu) return runtime_mem_cycles_slow(a, size, seq);
    if (a >= 0x02000000u && a <= 0x02FFFFFFu) return seq ? 4 : (size == 4 ? 18 : 16);
    if (a >= 0x05000000u && a <= 0x06FFFFFFu) return seq ? 4 : (size == 4 ? 10 : 8);
    return seq ? 2 : 8;
}

/* Loads and stores overlap their fetch with up to six data cycles. */
static inline uint32_t live_mem_charge(uint32_t f, uint32_t d) {
    uint32_t m = f + d < 6 ? 0 : f + d - 6;
    if (f > m) m = f;
    if (d > m) m = d;
    return m;
}

/* Step 8: cycles that would reach the fast limit are the runtime's to take. */
static inline void live_charge(uint32_t c) {
    uint64_t t = g_runtime_cycles + c;
    if (t < g_nds_fast_limit)
        g_runtime_cycles = t;
    else
        runtime_tick_slow(c);
}

/* Guest memory. Addresses arrive aligned to the size. */
static inline uint32_t bus_read_u32(uint32_t a) { return bus_read_u32_slow(a); }
static inline uint32_t bus_read_u16(uint32_t a) { return bus_read_u16_slow(a); }
static inline uint32_t bus_read_u8(uint32_t a) { return bus_read_u8_slow(a); }
static inline void bus_write_u32(uint32_t a, uint32_t v) { bus_write_u32_slow(a, v); }
static inline void bus_write_u16(uint32_t a, uint16_t v) { bus_write_u16_slow(a, v); }
static inline void bus_write_u8(uint32_t a, uint8_t v) { bus_write_u8_slow(a, v); }

/* A store first tells deep trace what it is about to write. */
static inline void live_trace_store(uint32_t p, uint32_t a, uint32_t v, uint32_t size) {
    if (g_runtime_deep_trace) runtime_trace_event_slow(LIVE_TRACE_STORE, p, a, v, size);
}

static inline void live_transfer_report(uint32_t from, uint32_t to, uint32_t kind) {
    if (g_runtime_live_transfer_trace) runtime_live_transfer_slow(from, to, kind);
}

#endif
