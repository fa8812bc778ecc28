// The test game runtime: every export of the bank interface, with deterministic answers.
// TRT_OMIT_TICK leaves runtime_tick_slow out, for the host that must fail to load a bank.
#define LIVE_RUNTIME_DEFINES_EXPORTS 1
#include "tests/shards/test_runtime.h"

#include <cstring>
#include <initializer_list>
#include <sstream>

extern "C" {
LiveGuestCpu g_cpu;
uint64_t g_runtime_cycles;
uint64_t g_nds_fast_limit;
uint64_t g_insn_count;
uint64_t g_bus_master_write_timestamp;
uint8_t g_nds_unwinding;
uint32_t g_insn_hook_armed;
uint32_t g_runtime_deep_trace;
uint32_t g_runtime_live_transfer_trace;
uint32_t g_cp15_class_ready;
uint32_t g_cp15_timing_generation;
uint32_t g_arm9_code_pub_gen;
uint32_t g_arm9_itcm_code_limit;
uint32_t g_arm9_code_class_shift;
uint32_t g_last_code_pc;
uint32_t g_last_data_addr;
uint32_t g_memt_itcm_limit;
uint32_t g_memt_dtcm_base;
uint32_t g_memt_dtcm_size;
uint8_t g_cp15_dcache_page[131072];
BusFastRegion g_busf_itcm;
BusFastRegion g_busf_dtcm;
BusFastRegion g_busf_main;
BusFastRegion g_busf_wram_lo;
BusFastRegion g_busf_wram_hi;
uint32_t g_busf_itcm_limit;
uint32_t g_busf_dtcm_base;
uint32_t g_busf_dtcm_limit;
}

TrtState& trt() {
    static TrtState s;
    return s;
}

static void note(const char* name, std::initializer_list<uint64_t> args = {}) {
    if (!trt().record) return;
    trt().log.push_back({name, std::vector<uint64_t>(args)});
}

uint8_t trt_peek(uint32_t a) {
    auto it = trt().memory.find(a >> 12);
    if (it != trt().memory.end()) return it->second[a & 0xFFF];
    return static_cast<uint8_t>(a * 31u + 7u + (a >> 8));
}

void trt_poke(uint32_t a, uint8_t v) {
    auto& mem = trt().memory;
    auto it = mem.find(a >> 12);
    if (it == mem.end()) {
        std::array<uint8_t, 4096> page{};
        uint32_t base = a & ~0xFFFu;
        for (uint32_t i = 0; i < 4096; i++) page[i] = trt_peek(base + i);
        it = mem.emplace(a >> 12, page).first;
    }
    it->second[a & 0xFFF] = v;
}

void trt_load(uint32_t a, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); i++) trt_poke(a + static_cast<uint32_t>(i), bytes[i]);
}

uint32_t trt_peek32(uint32_t a) {
    return trt_peek(a) | trt_peek(a + 1) << 8 | trt_peek(a + 2) << 16 |
           static_cast<uint32_t>(trt_peek(a + 3)) << 24;
}

void trt_reset() {
    TrtState& s = trt();
    s = TrtState{};
    g_cpu = LiveGuestCpu{};
    g_runtime_cycles = 1000;
    g_nds_fast_limit = UINT64_MAX;
    g_insn_count = 0;
    g_bus_master_write_timestamp = UINT64_MAX;
    g_nds_unwinding = 0;
    g_insn_hook_armed = 0;
    g_runtime_deep_trace = 0;
    g_runtime_live_transfer_trace = 0;
    g_cp15_class_ready = 1;
    g_cp15_timing_generation = 7;
    g_arm9_code_pub_gen = 7;
    g_arm9_itcm_code_limit = 0;
    g_arm9_code_class_shift = 8;
    g_last_code_pc = 0;
    g_last_data_addr = 0;
    g_memt_itcm_limit = 0;
    g_memt_dtcm_base = 0x0B000000;
    g_memt_dtcm_size = 0;
    std::memset(g_cp15_dcache_page, 0, sizeof g_cp15_dcache_page);
}

TrtSnapshot trt_snapshot() {
    TrtSnapshot s;
    s.cpu = g_cpu;
    s.cycles = g_runtime_cycles;
    s.fast_limit = g_nds_fast_limit;
    s.insn_count = g_insn_count;
    s.write_timestamp = g_bus_master_write_timestamp;
    s.unwinding = g_nds_unwinding;
    s.last_code_pc = g_last_code_pc;
    s.last_data_addr = g_last_data_addr;
    s.memory = trt().memory;
    s.log = trt().log;
    s.returns = trt().returns;
    return s;
}

void trt_restore(const TrtSnapshot& s) {
    g_cpu = s.cpu;
    g_runtime_cycles = s.cycles;
    g_nds_fast_limit = s.fast_limit;
    g_insn_count = s.insn_count;
    g_bus_master_write_timestamp = s.write_timestamp;
    g_nds_unwinding = s.unwinding;
    g_last_code_pc = s.last_code_pc;
    g_last_data_addr = s.last_data_addr;
    trt().memory = s.memory;
    trt().log = s.log;
    trt().returns = s.returns;
}

std::string trt_describe(const TrtCall& c) {
    std::ostringstream o;
    o << c.name << "(";
    for (size_t i = 0; i < c.args.size(); i++)
        o << (i ? ", " : "") << std::hex << "0x" << c.args[i];
    o << ")";
    return o.str();
}

static bool take(int& budget) {
    if (budget < 0) return false;
    if (budget == 0) return true;
    budget--;
    return false;
}

// An outside guest function: it does a little work and returns to lr, popping its return
// address the way a matching BX lr would.
static void outside_callee(uint32_t target) {
    TrtState& s = trt();
    g_cpu.r[0] = g_cpu.r[0] * 3u + ((target >> 6) & 0xFF);
    g_runtime_cycles += s.callee_cycles;
    uint32_t back = s.callee_return_to ? s.callee_return_to : g_cpu.r[14];
    if (!s.returns.empty() && s.returns.back() == back) s.returns.pop_back();
    g_cpu.r[15] = back;
}

extern "C" {

bool runtime_should_yield_slow(void) {
    note("runtime_should_yield_slow");
    return take(trt().yield_budget);
}

#ifndef TRT_OMIT_TICK
void runtime_tick_slow(uint32_t cycles) {
    note("runtime_tick_slow", {cycles});
    g_runtime_cycles += cycles;
}
#endif

void runtime_insn_slow(void) {
    note("runtime_insn_slow", {g_insn_count});
    if (trt().unwind_at_insn && g_insn_count == trt().unwind_at_insn) g_nds_unwinding = 1;
}

uint32_t runtime_code_cycles(uint32_t pc) {
    note("runtime_code_cycles", {pc});
    return trt().code_cycles;
}

uint32_t runtime_mem_cycles_slow(uint32_t address, uint32_t size, uint32_t sequential) {
    note("runtime_mem_cycles_slow", {address, size, sequential});
    return trt().mem_cycles;
}

uint32_t runtime_mul_cycles(uint32_t multiplier, uint32_t one, uint32_t accumulate) {
    note("runtime_mul_cycles", {multiplier, one, accumulate});
    return 99;
}

uint32_t arm9_refill_cycles(uint32_t target) {
    note("arm9_refill_cycles", {target});
    return trt().refill_cycles;
}

bool runtime_slice_yield(void) {
    note("runtime_slice_yield");
    return take(trt().slice_budget);
}

void arm_set_nzcv_sub(uint32_t a, uint32_t b, uint32_t result) {
    note("arm_set_nzcv_sub", {a, b, result});
    uint32_t f = g_cpu.cpsr & 0x0FFFFFFFu;
    if (result & 0x80000000u) f |= LIVE_CPSR_N;
    if (result == 0) f |= LIVE_CPSR_Z;
    if (a >= b) f |= LIVE_CPSR_C;
    if (((a ^ b) & (a ^ result)) & 0x80000000u) f |= LIVE_CPSR_V;
    g_cpu.cpsr = f;
}

void arm_set_nzc_logic(uint32_t result, uint32_t carry) {
    note("arm_set_nzc_logic", {result, carry});
    uint32_t f = g_cpu.cpsr & ~(uint32_t)(LIVE_CPSR_N | LIVE_CPSR_Z | LIVE_CPSR_C);
    if (result & 0x80000000u) f |= LIVE_CPSR_N;
    if (result == 0) f |= LIVE_CPSR_Z;
    if (carry) f |= LIVE_CPSR_C;
    g_cpu.cpsr = f;
}

uint8_t bus_read_u8_slow(uint32_t a) {
    note("bus_read_u8_slow", {a});
    return trt_peek(a);
}

uint16_t bus_read_u16_slow(uint32_t a) {
    note("bus_read_u16_slow", {a});
    return static_cast<uint16_t>(trt_peek(a) | trt_peek(a + 1) << 8);
}

uint32_t bus_read_u32_slow(uint32_t a) {
    note("bus_read_u32_slow", {a});
    return trt_peek32(a);
}

void bus_write_u8_slow(uint32_t a, uint8_t v) {
    note("bus_write_u8_slow", {a, v});
    trt_poke(a, v);
}

void bus_write_u16_slow(uint32_t a, uint16_t v) {
    note("bus_write_u16_slow", {a, v});
    trt_poke(a, v & 0xFF);
    trt_poke(a + 1, v >> 8);
}

void bus_write_u32_slow(uint32_t a, uint32_t v) {
    note("bus_write_u32_slow", {a, v});
    for (uint32_t i = 0; i < 4; i++) trt_poke(a + i, static_cast<uint8_t>(v >> (8 * i)));
}

void runtime_note_live_write(uint32_t address, uint32_t size, uint32_t old_value,
                             uint32_t new_value) {
    note("runtime_note_live_write", {address, size, old_value, new_value});
}

void runtime_before_ram_write(uint8_t* host, uint32_t size, uint64_t timestamp) {
    note("runtime_before_ram_write", {reinterpret_cast<uintptr_t>(host), size, timestamp});
}

void runtime_note_code_write_pages(uint32_t* first_counter, uint32_t count) {
    note("runtime_note_code_write_pages", {reinterpret_cast<uintptr_t>(first_counter), count});
}

void runtime_call_push_return(uint32_t return_pc) {
    note("runtime_call_push_return", {return_pc});
    trt().returns.push_back(return_pc);
}

int runtime_call_should_return(uint32_t pc) {
    note("runtime_call_should_return", {pc});
    if (trt().returns.empty() || trt().returns.back() != pc) return 0;
    trt().returns.pop_back();
    return 1;
}

void runtime_call_cancel_return(uint32_t return_pc) {
    note("runtime_call_cancel_return", {return_pc});
    auto& r = trt().returns;
    if (!r.empty() && r.back() == return_pc) r.pop_back();
}

void runtime_link_call(LiveLinkCell* cell) {
    note("runtime_link_call", {reinterpret_cast<uintptr_t>(cell), cell->word[3]});
    outside_callee(cell->word[3]);
}

void runtime_dispatch_with_exchange(uint32_t target) {
    note("runtime_dispatch_with_exchange", {target});
    // A register call lands outside the bank; a register branch that is not a matching
    // return is simply where the guest goes on.
    if (!trt().returns.empty() && trt().returns.back() == g_cpu.r[14] &&
        g_cpu.r[15] == (target & ((target & 1u) ? ~1u : ~3u)))
        outside_callee(target);
}

void runtime_dispatch_bad_entry(uint32_t pc) { note("runtime_dispatch_bad_entry", {pc}); }

void runtime_live_transfer_slow(uint32_t from, uint32_t to, uint32_t kind) {
    note("runtime_live_transfer_slow", {from, to, kind});
}

void runtime_trace_event_slow(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    note("runtime_trace_event_slow", {kind, a, b, c, d});
}
}
