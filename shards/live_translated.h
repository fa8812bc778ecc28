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

/* Step 8: cycles that would reach the fast limit are the runtime's to take. Nonzero when the
   charge was added here: the counter then stays below the limit until the next call, so the
   next instruction's yield check cannot pass and the generated code jumps over it. */
static inline int live_charge(uint32_t c) {
    uint64_t t = g_runtime_cycles + c;
    if (t < g_nds_fast_limit) {
        g_runtime_cycles = t;
        return 1;
    }
    runtime_tick_slow(c);
    return 0;
}

/* Guest memory. A bank's unit defines bus_read_u8/16/32 and bus_write_u8/16/32 for the sizes
   it loads and stores with, from live_read and live_write below; size is always a constant
   there, so each routine keeps only its own size's code and imports only what that needs. */
#define LIVE_ALWAYS_INLINE static inline __attribute__((always_inline))
/* Inlined into every access, so that a fast store keeps its values in registers instead of
   passing them through a call; kept as symbols too, so that a test can drive a routine with
   addresses translated code never passes (unaligned ones). */
#define LIVE_BUS_ROUTINE static inline __attribute__((always_inline, used))

/* Main RAM and the two work-RAM halves sit at fixed guest windows. */
LIVE_ALWAYS_INLINE BusFastRegion* live_fixed_region(uint32_t a) {
    if (a - 0x02000000u < 0x01000000u) return &g_busf_main;
    if (a - 0x03000000u < 0x00800000u) return &g_busf_wram_lo;
    if (a - 0x03800000u < 0x00800000u) return &g_busf_wram_hi;
    return NULL;
}

/* The region that serves a, or null: ITCM, then DTCM (the runtime may move both at any time),
   then fixed, the fixed window of a (chosen by the generator when a is a constant). The DTCM
   offset is not masked: the runtime keeps its limit within the buffer. */
LIVE_ALWAYS_INLINE BusFastRegion* live_region(uint32_t a, BusFastRegion* fixed, uint32_t* off) {
    if (a < g_busf_itcm_limit) {
        *off = a & g_busf_itcm.mask;
        return &g_busf_itcm;
    }
    if (a - g_busf_dtcm_base < g_busf_dtcm_limit) {
        *off = a - g_busf_dtcm_base;
        return &g_busf_dtcm;
    }
    if (fixed) *off = a & fixed->mask;
    return fixed;
}

/* The region a fast access of size bytes at a may use, or null for the slow path. */
LIVE_ALWAYS_INLINE BusFastRegion* live_fast(uint32_t a, uint32_t size, BusFastRegion* fixed,
                                            uint32_t* off) {
    if (g_runtime_deep_trace) return NULL;
    BusFastRegion* r = live_region(a, fixed, off);
    if (!r || !r->data) return NULL;
    if (size > 1 && (uint64_t)*off + size > (uint64_t)r->mask + 1) return NULL;
    return r;
}

LIVE_ALWAYS_INLINE uint32_t live_load(const uint8_t* p, uint32_t size) {
    if (size == 4) {
        uint32_t v;
        __builtin_memcpy(&v, p, 4);
        return v;
    }
    if (size == 2) {
        uint16_t v;
        __builtin_memcpy(&v, p, 2);
        return v;
    }
    return *p;
}

LIVE_ALWAYS_INLINE void live_store(uint8_t* p, uint32_t v, uint32_t size) {
    if (size == 4) {
        __builtin_memcpy(p, &v, 4);
    } else if (size == 2) {
        uint16_t h = (uint16_t)v;
        __builtin_memcpy(p, &h, 2);
    } else {
        *p = (uint8_t)v;
    }
}

/* A read of size bytes at a (aligned by the caller), zero-extended. Makes no call when fast. */
LIVE_ALWAYS_INLINE uint32_t live_read(uint32_t a, uint32_t size, BusFastRegion* fixed) {
    uint32_t off = 0;
    BusFastRegion* r = live_fast(a, size, fixed, &off);
    if (r) return live_load(r->data + off, size);
    if (size == 4) return bus_read_u32_slow(a);
    if (size == 2) return bus_read_u16_slow(a);
    return bus_read_u8_slow(a);
}

/* A write of the low size bytes of v at a. Each notification may move the region's buffers,
   so every pointer is read from the record again after it; the runtime never shrinks a mask
   or drops a buffer there, so the offset checked before stays good. */
LIVE_ALWAYS_INLINE void live_write(uint32_t a, uint32_t v, uint32_t size) {
    uint32_t off = 0;
    BusFastRegion* r = live_fast(a, size, live_fixed_region(a), &off);
    if (!r) {
        if (size == 4) bus_write_u32_slow(a, v);
        if (size == 2) bus_write_u16_slow(a, (uint16_t)v);
        if (size == 1) bus_write_u8_slow(a, (uint8_t)v);
        return;
    }
    if (a - (LIVE_WINDOW_START - (size - 1)) < LIVE_WINDOW_SIZE + (size - 1))
        runtime_note_live_write(a, size, live_load(r->data + off, size), v);
    uint64_t stamp = g_bus_master_write_timestamp;
    if (stamp == UINT64_MAX) stamp = g_runtime_cycles / 2;
    runtime_before_ram_write(r->data + off, size, stamp);
    live_store(r->data + off, v, size);
    /* At most four bytes: one page, or two when an unaligned caller crosses a boundary. */
    uint32_t* counter = &r->pages[off >> 12];
    uint32_t pages = 1 + (((off + size - 1) >> 12) != (off >> 12));
    if (++counter[0] == 0) counter[0] = 1; /* 0 stays "never written" */
    if (pages == 2 && ++counter[1] == 0) counter[1] = 1;
    runtime_note_code_write_pages(counter, pages);
    live_store(r->written + off, 0x01010101u, size); /* one 1 per byte stored */
}

/* A store first tells deep trace what it is about to write. */
static inline void live_trace_store(uint32_t p, uint32_t a, uint32_t v, uint32_t size) {
    if (g_runtime_deep_trace) runtime_trace_event_slow(LIVE_TRACE_STORE, p, a, v, size);
}

static inline void live_transfer_report(uint32_t from, uint32_t to, uint32_t kind) {
    if (g_runtime_live_transfer_trace) runtime_live_transfer_slow(from, to, kind);
}

#endif
