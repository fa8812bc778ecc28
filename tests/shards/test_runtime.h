// trt_*: a stand-in for the game runtime that defines every export a code bank binds to,
// records each imported call in order, and keeps a small paged guest memory. One state
// record (trt()) holds the knobs that decide its answers; tests reset it before each run.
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

// Everything a translated run can change, so that two runs can be compared whole.
struct TrtSnapshot {
    LiveGuestCpu cpu{};
    uint64_t cycles = 0, fast_limit = 0, insn_count = 0, write_timestamp = 0;
    uint8_t unwinding = 0;
    uint32_t last_code_pc = 0, last_data_addr = 0;
    std::map<uint32_t, std::array<uint8_t, 4096>> memory;
    std::vector<TrtCall> log;
    std::vector<uint32_t> returns;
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
    bool record = true;            // false: keep no call log (benchmarks)
    // Record.
    std::vector<TrtCall> log;
    std::vector<uint32_t> returns; // expected return addresses, innermost last
    std::map<uint32_t, std::array<uint8_t, 4096>> memory;
};

TrtState& trt();

// Puts every global and the memory back to a quiet default: no yields, no tracing, timing
// current with class shift 8, class table ready, no TCM windows, fast limit far away.
void trt_reset();
TrtSnapshot trt_snapshot();
void trt_restore(const TrtSnapshot& s);

// Guest memory as the slow paths see it; bytes never written read as a fixed pattern.
uint8_t trt_peek(uint32_t address);
void trt_poke(uint32_t address, uint8_t value);
void trt_load(uint32_t address, const std::vector<uint8_t>& bytes);
uint32_t trt_peek32(uint32_t address);

std::string trt_describe(const TrtCall& c);
