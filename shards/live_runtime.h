/* The game runtime's exports that live-shard code banks bind to by name at load time.
   No prefix of its own: the names are the runtime's. Values are guest (ARM9) quantities;
   u32 unless the type says otherwise. The runtime owns every item; a bank only reads and
   writes them in place and never caches one across an imported call. Nothing here fails:
   a bank whose imports do not all resolve simply does not load. */
#ifndef VTR_SHARDS_LIVE_RUNTIME_H
#define VTR_SHARDS_LIVE_RUNTIME_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define LIVE_STATIC_ASSERT(c, m) static_assert(c, m)
extern "C" {
#else
#define LIVE_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif

/* A bank imports from gamehost.exe; the runtime (and the test runtime) defines. */
#if defined(_WIN32) && !defined(LIVE_RUNTIME_DEFINES_EXPORTS)
#define LIVE_IMPORT __declspec(dllimport)
#else
#define LIVE_IMPORT
#endif

/* The part of the runtime's register file that translated code touches. */
typedef struct LiveGuestCpu {
    uint32_t r[16]; /* r13 sp, r14 lr, r15 the address of the instruction about to run */
    uint32_t cpsr;
} LiveGuestCpu;

enum {
    LIVE_CPSR_N = 1u << 31,
    LIVE_CPSR_Z = 1u << 30,
    LIVE_CPSR_C = 1u << 29,
    LIVE_CPSR_V = 1u << 28,
    LIVE_CPSR_T = 1u << 5,
};

/* One guest RAM region published for the fast memory paths. */
typedef struct BusFastRegion {
    uint8_t* data;    /* host buffer of the region's bytes; null: no fast path */
    uint8_t* written; /* one byte per buffer byte, set to 1 by fast writes */
    uint32_t* pages;  /* one write counter per 4 KiB of the buffer */
    uint32_t mask;    /* mask + 1 bytes may be touched; mirrors fold onto them */
} BusFastRegion;

typedef struct LiveLinkCell LiveLinkCell;

/* Timing and yield. */
LIVE_IMPORT bool runtime_should_yield_slow(void);
LIVE_IMPORT void runtime_tick_slow(uint32_t cycles);
LIVE_IMPORT void runtime_insn_slow(void);
LIVE_IMPORT uint32_t runtime_code_cycles(uint32_t pc);
LIVE_IMPORT uint32_t runtime_mem_cycles_slow(uint32_t address, uint32_t size, uint32_t sequential);
LIVE_IMPORT uint32_t runtime_mul_cycles(uint32_t multiplier, uint32_t one, uint32_t accumulate);
LIVE_IMPORT uint32_t arm9_refill_cycles(uint32_t target);
LIVE_IMPORT bool runtime_slice_yield(void);

/* Flags, written into the CPSR of g_cpu. */
LIVE_IMPORT void arm_set_nzcv_sub(uint32_t a, uint32_t b, uint32_t result);
LIVE_IMPORT void arm_set_nzc_logic(uint32_t result, uint32_t carry);

/* Bus slow paths. */
LIVE_IMPORT uint8_t bus_read_u8_slow(uint32_t address);
LIVE_IMPORT uint16_t bus_read_u16_slow(uint32_t address);
LIVE_IMPORT uint32_t bus_read_u32_slow(uint32_t address);
LIVE_IMPORT void bus_write_u8_slow(uint32_t address, uint8_t value);
LIVE_IMPORT void bus_write_u16_slow(uint32_t address, uint16_t value);
LIVE_IMPORT void bus_write_u32_slow(uint32_t address, uint32_t value);

/* Write notes. Fast writes touching any byte of the live window are reported before they are
   made. */
enum { LIVE_WINDOW_START = 0x027E0000u, LIVE_WINDOW_SIZE = 0x40u };
LIVE_IMPORT void runtime_note_live_write(uint32_t address, uint32_t size, uint32_t old_value,
                                         uint32_t new_value);
LIVE_IMPORT void runtime_before_ram_write(uint8_t* host, uint32_t size, uint64_t timestamp);
LIVE_IMPORT void runtime_note_code_write_pages(uint32_t* first_counter, uint32_t count);

/* Control. */
LIVE_IMPORT void runtime_call_push_return(uint32_t return_pc);
LIVE_IMPORT int runtime_call_should_return(uint32_t pc);
LIVE_IMPORT void runtime_call_cancel_return(uint32_t return_pc);
LIVE_IMPORT void runtime_link_call(LiveLinkCell* cell);
LIVE_IMPORT void runtime_dispatch_with_exchange(uint32_t target); /* bit 0: Thumb */
LIVE_IMPORT void runtime_dispatch_bad_entry(uint32_t pc);

/* Trace. */
enum { LIVE_XFER_BRANCH = 1, LIVE_XFER_CALL = 2, LIVE_XFER_RETURN = 3, LIVE_XFER_REG_CALL = 4 };
enum { LIVE_TRACE_STORE = 4, LIVE_TRACE_SLICE = 5 };
LIVE_IMPORT void runtime_live_transfer_slow(uint32_t from, uint32_t to, uint32_t kind);
LIVE_IMPORT void runtime_trace_event_slow(uint32_t kind, uint32_t a, uint32_t b, uint32_t c,
                                          uint32_t d);

/* Data. */
LIVE_IMPORT extern LiveGuestCpu g_cpu;
LIVE_IMPORT extern uint64_t g_runtime_cycles;
LIVE_IMPORT extern uint64_t g_nds_fast_limit;
LIVE_IMPORT extern uint64_t g_insn_count;
LIVE_IMPORT extern uint64_t g_bus_master_write_timestamp;
LIVE_IMPORT extern uint8_t g_nds_unwinding;
LIVE_IMPORT extern uint32_t g_insn_hook_armed;
LIVE_IMPORT extern uint32_t g_runtime_deep_trace;
LIVE_IMPORT extern uint32_t g_runtime_live_transfer_trace;
LIVE_IMPORT extern uint32_t g_cp15_class_ready;
LIVE_IMPORT extern uint32_t g_cp15_timing_generation;
LIVE_IMPORT extern uint32_t g_arm9_code_pub_gen;
LIVE_IMPORT extern uint32_t g_arm9_itcm_code_limit;
LIVE_IMPORT extern uint32_t g_arm9_code_class_shift; /* 0, 8, 16 or 24 */
LIVE_IMPORT extern uint32_t g_last_code_pc;
LIVE_IMPORT extern uint32_t g_last_data_addr;
LIVE_IMPORT extern uint32_t g_memt_itcm_limit;
LIVE_IMPORT extern uint32_t g_memt_dtcm_base;
LIVE_IMPORT extern uint32_t g_memt_dtcm_size;
LIVE_IMPORT extern uint8_t g_cp15_dcache_page[131072]; /* one bit per 4 KiB guest page */
LIVE_IMPORT extern BusFastRegion g_busf_itcm;
LIVE_IMPORT extern BusFastRegion g_busf_dtcm;
LIVE_IMPORT extern BusFastRegion g_busf_main;
LIVE_IMPORT extern BusFastRegion g_busf_wram_lo;
LIVE_IMPORT extern BusFastRegion g_busf_wram_hi;
LIVE_IMPORT extern uint32_t g_busf_itcm_limit;
LIVE_IMPORT extern uint32_t g_busf_dtcm_base;
LIVE_IMPORT extern uint32_t g_busf_dtcm_limit;

#ifdef __cplusplus
}
#endif

LIVE_STATIC_ASSERT(sizeof(LiveGuestCpu) == 68, "sixteen registers, then the CPSR");
LIVE_STATIC_ASSERT(offsetof(LiveGuestCpu, cpsr) == 64, "CPSR follows r15");
LIVE_STATIC_ASSERT(offsetof(BusFastRegion, written) == 8, "written map at 8");
LIVE_STATIC_ASSERT(offsetof(BusFastRegion, pages) == 16, "page counters at 16");
LIVE_STATIC_ASSERT(offsetof(BusFastRegion, mask) == 24, "mask at 24");

#endif
