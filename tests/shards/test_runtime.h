// trt_*: a stand-in for the game runtime that defines every export a code bank binds to,
// records each imported call in order, and keeps guest memory: the five fast-path region
// buffers it publishes, and a paged memory for every other address. One state record (trt())
// holds the knobs that decide its answers; tests reset it before each run. The notifications
// of fast writes log where their pointers land (region, offset) instead of host addresses,
// and after each one the runtime checks the rules a bank relies on; anything broken goes to
// trt().violations.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "shards/live_bank.h"

struct TrtCall {
    std::string name;
    std::vector<uint64_t> args;
    bool operator==(const TrtCall&) const = default;
};

inline bool operator==(const LiveGuestCpu& a, const LiveGuestCpu& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool operator==(const BusFastRegion& a, const BusFastRegion& b) {
    return a.data == b.data && a.written == b.written && a.pages == b.pages && a.mask == b.mask;
}

// The five fast-path regions in the order the banks try them.
enum TrtRegion : uint32_t { kTrtItcm, kTrtDtcm, kTrtMain, kTrtWramLo, kTrtWramHi, kTrtRegions };
BusFastRegion& trt_region(uint32_t region); // the published record, g_busf_*

// The region buffers a reset makes: mask + 1 bytes each; an absent one has a null data
// pointer (its written map and counters still exist).
struct TrtLayout {
    std::array<uint32_t, kTrtRegions> mask{0x7FFF, 0x3FFF, 0x3FFFFF, 0x7FFF, 0xFFFF};
    std::array<bool, kTrtRegions> present{true, true, true, true, true};
};

// One copy of a region's host memory. Each region has two, so that a notification can move
// it to the other one.
struct TrtBuffers {
    std::vector<uint8_t> data, written;
    std::vector<uint32_t> pages;
    bool operator==(const TrtBuffers&) const = default;
};
using TrtRegionBuffers = std::array<std::array<TrtBuffers, 2>, kTrtRegions>;

// Notifications of a fast write, as bits of TrtState::move_on.
enum : uint32_t { kTrtNoteLive = 1, kTrtNoteBefore = 2, kTrtNotePages = 4 };

// Everything a translated run can change, so that two runs can be compared whole.
struct TrtSnapshot {
    LiveGuestCpu cpu{};
    uint64_t cycles = 0, fast_limit = 0, insn_count = 0, write_timestamp = 0;
    uint8_t unwinding = 0;
    uint32_t last_code_pc = 0, last_data_addr = 0;
    std::map<uint32_t, std::array<uint8_t, 4096>> memory;
    std::array<BusFastRegion, kTrtRegions> regions{};
    uint32_t itcm_limit = 0, dtcm_base = 0, dtcm_limit = 0;
    TrtRegionBuffers buffers;
    std::array<int, kTrtRegions> active{};
    std::vector<TrtCall> log;
    std::vector<uint32_t> returns;
    std::vector<std::string> violations;
    bool operator==(const TrtSnapshot&) const = default;
};

struct TrtState {
    // Answers.
    int yield_budget = -1;         // should_yield_slow answers false this many times, then true
    int slice_budget = -1;         // slice_yield the same; -1: never
    uint32_t code_cycles = 5;      // runtime_code_cycles
    uint32_t mem_cycles = 7;       // runtime_mem_cycles_slow
    uint32_t refill_cycles = 3;    // arm9_refill_cycles
    uint32_t callee_cycles = 2;    // what an outside callee adds to g_runtime_cycles
    uint32_t callee_return_to = 0; // nonzero: an outside callee returns here instead of lr
    uint64_t unwind_at_insn = 0;   // nonzero: the instruction hook sets g_nds_unwinding there
    uint32_t move_on = 0;          // kTrtNote* bits: these notifications move every region
    uint32_t note_cycles = 0;      // what each notification adds to g_runtime_cycles
    bool record = true; // false: no call log, and notifications neither act nor check (benchmarks)
    // Record.
    std::vector<TrtCall> log;
    std::vector<uint32_t> returns; // expected return addresses, innermost last
    std::vector<std::string> violations;
    // The fast write between its runtime_before_ram_write and runtime_note_code_write_pages:
    // where it goes, and its written-map bytes and page counters as they were at the start.
    struct Pending {
        bool open = false;
        uint32_t region = 0, off = 0, size = 0;
        std::vector<uint8_t> written;
        std::vector<uint32_t> pages;
    } pending;
    std::map<uint32_t, std::array<uint8_t, 4096>> memory; // everything outside the regions
    TrtRegionBuffers buffers;
    std::array<int, kTrtRegions> active{}; // which copy each region record points to
};

TrtState& trt();

// Puts every global and the memory back to a quiet default: no yields, no tracing, timing
// current with class shift 8, class table ready, no TCM windows (the ITCM and DTCM buffers
// exist but no address selects them), fast limit far away, the regions of layout.
void trt_reset(const TrtLayout& layout = TrtLayout{});
TrtSnapshot trt_snapshot();
void trt_restore(const TrtSnapshot& s);

// Guest memory as the slow paths see it: the region buffer an address selects (by the fast
// paths' rules) when that region has a buffer, else the paged memory, where bytes never
// written read as a fixed pattern.
uint8_t trt_peek(uint32_t address);
void trt_poke(uint32_t address, uint8_t value);
void trt_load(uint32_t address, const std::vector<uint8_t>& bytes);
uint32_t trt_peek32(uint32_t address);

std::string trt_describe(const TrtCall& c);
