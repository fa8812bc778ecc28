// The test game runtime: every export of the bank interface, with deterministic answers.
// TRT_OMIT_TICK leaves runtime_tick_slow out, for the host that must fail to load a bank.
#define LIVE_RUNTIME_DEFINES_EXPORTS 1
#include "tests/shards/test_runtime.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <sstream>

extern "C" {
// Plays the game runtime for a code bank under test: it owns the globals the bank reads and
// writes, answers its imported calls from settings in one state record, and logs those calls in
// order. Slow memory accesses go byte by byte through trt_peek and trt_poke, which reach the same
// region buffers that the published records give to the fast paths. Around a fast write, the
// notifications check the order of the bank's steps and can move the buffers. Call trt_reset
// first, since the region records point to nothing until then; trt_snapshot and trt_restore then
// let runs start from equal state.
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

// A plain static rather than a function-local one: the quiet runtime of the benchmarks then
// pays no guard check on every imported call.
static TrtState g_trt;

TrtState& trt() { return g_trt; }

__attribute__((noinline, cold)) static void log_call(const char* name,
                                                     std::initializer_list<uint64_t> args) {
    g_trt.log.push_back({name, std::vector<uint64_t>(args)});
}

// The quiet runtime of the benchmarks tests its flag and returns, with nothing to set up:
// the arguments become a list only on the recording side of the test.
template <class... Args>
static inline __attribute__((always_inline)) void note(const char* name, Args... args) {
    // Arguments are widened to 64 bits so that counters and host addresses fit the same log entry;
    // a call without arguments logs an empty list.
    if (__builtin_expect(g_trt.record, 0)) log_call(name, {static_cast<uint64_t>(args)...});
}

BusFastRegion& trt_region(uint32_t region) {
    // The order must match TrtRegion, because callers index with its values. The index is not
    // checked, so it must be below kTrtRegions.
    static BusFastRegion* const records[kTrtRegions] = {&g_busf_itcm, &g_busf_dtcm, &g_busf_main,
                                                        &g_busf_wram_lo, &g_busf_wram_hi};
    return *records[region];
}

static void violation(const std::string& what) { trt().violations.push_back(what); }

// The region byte the runtime keeps guest address a in, found by the same rules the fast
// paths follow; null for the paged memory.
static uint8_t* region_byte(uint32_t a) {
    BusFastRegion* r = nullptr;
    uint32_t off = 0;
    // ITCM is tried first and wins where the windows overlap. The mask mirrors the buffer through
    // its window: with mask 0x7FFF and limit 0x10000, address 0x8004 lands on offset 4.
    if (a < g_busf_itcm_limit) {
        // An address below the base wraps to a huge unsigned value and fails the test, so one
        // comparison checks both ends. A limit of 0 selects nothing.
        r = &g_busf_itcm;
        off = a & r->mask;
    } else if (a - g_busf_dtcm_base < g_busf_dtcm_limit) {
        r = &g_busf_dtcm;
        off = a - g_busf_dtcm_base;
    } else if (a >= 0x02000000u && a <= 0x02FFFFFFu) {
        r = &g_busf_main;
    } else if (a >= 0x03000000u && a <= 0x037FFFFFu) {
        r = &g_busf_wram_lo;
    } else if (a >= 0x03800000u && a <= 0x03FFFFFFu) {
        r = &g_busf_wram_hi;
    }
    // A selected region without a buffer does not fall through to the next one; its addresses use
    // the paged memory.
    if (!r || !r->data) return nullptr;
    if (r != &g_busf_itcm && r != &g_busf_dtcm) off = a & r->mask;
    // Only DTCM can get here, as its offset is not masked while the others are.
    if (off > r->mask) {
        violation("DTCM window reaches past its buffer");
        return nullptr;
    }
    return r->data + off;
}

uint8_t trt_peek(uint32_t a) {
    if (const uint8_t* b = region_byte(a)) return *b;
    auto it = trt().memory.find(a >> 12);
    if (it != trt().memory.end()) return it->second[a & 0xFFF];
    // The pattern depends on the address alone, so reading creates no page and gives the same
    // answer each time. Address 0x04000000 reads 7, 0x04000001 reads 0x26 and 0x04000100 reads 8.
    return static_cast<uint8_t>(a * 31u + 7u + (a >> 8));
}

void trt_poke(uint32_t a, uint8_t v) {
    if (uint8_t* b = region_byte(a)) {
        *b = v;
        return;
    }
    auto& mem = trt().memory;
    auto it = mem.find(a >> 12);
    if (it == mem.end()) {
        std::array<uint8_t, 4096> page{};
        uint32_t base = a & ~0xFFFu;
        // The new page takes over what its bytes read as so far, so a write changes only its own
        // byte. It enters the map after the loop; inserted earlier, its zeros would be read back
        // instead of the pattern.
        for (uint32_t i = 0; i < 4096; i++) page[i] = trt_peek(base + i);
        it = mem.emplace(a >> 12, page).first;
    }
    it->second[a & 0xFFF] = v;
}

// Each byte picks its own destination, so a block may run from a region into paged memory.
void trt_load(uint32_t a, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); i++) trt_poke(a + static_cast<uint32_t>(i), bytes[i]);
}

uint32_t trt_peek32(uint32_t a) {
    // Little-endian at any alignment. The top byte is cast before its shift so that a value of
    // 0x80 or more stays out of the sign bit of int.
    return trt_peek(a) | trt_peek(a + 1) << 8 | trt_peek(a + 2) << 16 |
           static_cast<uint32_t>(trt_peek(a + 3)) << 24;
}

// Points each region record at its active copy; an absent region keeps a null data pointer.
static void publish(uint32_t region, bool present) {
    // Uses the active index, so set that before calling. The record then points straight into
    // these vectors, which must not be resized or replaced without publishing again. The mask is
    // not touched here.
    TrtBuffers& b = trt().buffers[region][static_cast<size_t>(trt().active[region])];
    BusFastRegion& r = trt_region(region);
    r.data = present ? b.data.data() : nullptr;
    r.written = b.written.data();
    r.pages = b.pages.data();
}

void trt_reset(const TrtLayout& layout) {
    TrtState& s = trt();
    // This also puts every setting back to its default, so a test must change settings after the
    // reset. The old buffers are freed here, and the records stay stale until publish runs in the
    // loop below.
    s = TrtState{};
    for (uint32_t i = 0; i < kTrtRegions; i++) {
        // One counter covers 4096 bytes, rounded up: mask 0x3FFF gives 0x4000 bytes and 4
        // counters.
        size_t size = size_t{layout.mask[i]} + 1, pages = (size + 4095) / 4096;
        for (TrtBuffers& b : s.buffers[i]) {
            b.data.assign(size, 0);
            b.written.assign(size, 0);
            b.pages.assign(pages, 0);
        }
        std::vector<uint8_t>& data = s.buffers[i][0].data;
        // Only copy 0, the active one after a reset, gets the pattern. The k >> 9 term changes it
        // every 512 bytes: ITCM has 11 at offset 0 and 12 at offset 512, while DTCM starts with
        // 75.
        for (size_t k = 0; k < size; k++)
            data[k] = static_cast<uint8_t>(k * 29u + 11u + (k >> 9) + 64u * i);
        trt_region(i).mask = layout.mask[i];
        publish(i, layout.present[i]);
    }
    g_busf_itcm_limit = 0;
    g_busf_dtcm_base = 0x0B000000;
    g_busf_dtcm_limit = 0;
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

// Copies buffer contents, but the region records keep their raw pointers, so equality also
// compares host addresses. Settings are not included: a yield or slice budget used up by one run
// must be set again before the next.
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
    for (uint32_t i = 0; i < kTrtRegions; i++) s.regions[i] = trt_region(i);
    s.itcm_limit = g_busf_itcm_limit;
    s.dtcm_base = g_busf_dtcm_base;
    s.dtcm_limit = g_busf_dtcm_limit;
    s.buffers = trt().buffers;
    s.active = trt().active;
    s.log = trt().log;
    s.returns = trt().returns;
    s.violations = trt().violations;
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
    // Same sizes, so the copies land in the same storage the records point to.
    trt().buffers = s.buffers;
    trt().active = s.active;
    // The saved pointers refer to the storage held by trt().buffers, so a snapshot may only be
    // restored while no trt_reset has come between.
    for (uint32_t i = 0; i < kTrtRegions; i++) trt_region(i) = s.regions[i];
    g_busf_itcm_limit = s.itcm_limit;
    g_busf_dtcm_base = s.dtcm_base;
    g_busf_dtcm_limit = s.dtcm_limit;
    trt().log = s.log;
    trt().returns = s.returns;
    trt().violations = s.violations;
    // A run may have stopped between the two notifications of a write; left open, that write would
    // be reported as a violation in the next run.
    trt().pending = {};
}

// Hex stays on for the stream once set, so all arguments print alike, for example
// runtime_tick_slow(0x5).
std::string trt_describe(const TrtCall& c) {
    std::ostringstream o;
    o << c.name << "(";
    for (size_t i = 0; i < c.args.size(); i++)
        o << (i ? ", " : "") << std::hex << "0x" << c.args[i];
    o << ")";
    return o.str();
}

// Marks a host pointer that hit no region. Real region numbers are below kTrtRegions, so it cannot
// be mistaken for one, and it appears in the log as it stands.
static constexpr uint32_t kNowhere = 0xFFFFFFFFu;

// Moves every region that has a buffer to its other copy, spoiling the one it leaves, as a
// runtime that reallocates its memory would.
static void move_regions() {
    TrtState& s = trt();
    for (uint32_t i = 0; i < kTrtRegions; i++) {
        int from = s.active[i], to = 1 - from;
        // The copy must come before the fill below. Afterwards, a bank that kept an old pointer
        // reads 0xA5 or writes to a copy no longer in use, so the mistake shows in its results.
        s.buffers[i][to] = s.buffers[i][from];
        TrtBuffers& old = s.buffers[i][from];
        std::fill(old.data.begin(), old.data.end(), uint8_t{0xA5});
        std::fill(old.written.begin(), old.written.end(), uint8_t{0xA5});
        std::fill(old.pages.begin(), old.pages.end(), 0xA5A5A5A5u);
        s.active[i] = to;
        // The record still holds the old pointer here, which tells whether the region was present;
        // an absent one stays absent.
        publish(i, trt_region(i).data != nullptr);
    }
}

// What the runtime does during a notification, then the rules a bank relies on across it:
// a region that had a buffer still has one, no mask shrank, the DTCM limit stays within the
// DTCM buffer.
static void runtime_acts(uint32_t which, const char* name) {
    TrtState& s = trt();
    std::array<BusFastRegion, kTrtRegions> before;
    for (uint32_t i = 0; i < kTrtRegions; i++) before[i] = trt_region(i);
    // The argument is a single kTrtNote bit. With move_on at 6, buffers move at the before-write
    // and page notifications but stay put for a live write.
    if (s.move_on & which) move_regions();
    g_runtime_cycles += s.note_cycles;
    for (uint32_t i = 0; i < kTrtRegions; i++) {
        const BusFastRegion& r = trt_region(i);
        if (before[i].data && !r.data) violation(std::string(name) + " dropped a region buffer");
        if (r.mask < before[i].mask) violation(std::string(name) + " shrank a region mask");
        if (r.data && (!r.written || !r.pages))
            violation(std::string(name) + " left a region without its map or counters");
    }
    // The sum is done in 64 bits so that a mask of 0xFFFFFFFF does not wrap to 0. With mask 0x3FFF
    // the limit may be 0x4000 but no more.
    if (g_busf_dtcm_limit > uint64_t{g_busf_dtcm.mask} + 1)
        violation(std::string(name) + " let the DTCM limit pass its buffer");
}

// A negative budget never fires. A budget of 2 answers false twice, then true on each later call,
// because 0 is not counted down any further.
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
    // The result mixes the old r0 with target bits, so a wrong argument or target shows up in r0.
    // With r0 = 5 and target 0x02001040 it is 15 + 0x41 = 80.
    g_cpu.r[0] = g_cpu.r[0] * 3u + ((target >> 6) & 0xFF);
    g_runtime_cycles += s.callee_cycles;
    uint32_t back = s.callee_return_to ? s.callee_return_to : g_cpu.r[14];
    // The entry is popped only when it matches. If callee_return_to sends the callee elsewhere,
    // the expected return stays on the stack.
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
    note("runtime_tick_slow", cycles);
    g_runtime_cycles += cycles;
}
#endif

void runtime_insn_slow(void) {
    note("runtime_insn_slow", g_insn_count);
    // The counter is compared for equality and not advanced here, so unwinding starts only if the
    // hook is called at exactly that count.
    if (trt().unwind_at_insn && g_insn_count == trt().unwind_at_insn) g_nds_unwinding = 1;
}

uint32_t runtime_code_cycles(uint32_t pc) {
    note("runtime_code_cycles", pc);
    return trt().code_cycles;
}

uint32_t runtime_mem_cycles_slow(uint32_t address, uint32_t size, uint32_t sequential) {
    note("runtime_mem_cycles_slow", address, size, sequential);
    return trt().mem_cycles;
}

uint32_t runtime_mul_cycles(uint32_t multiplier, uint32_t one, uint32_t accumulate) {
    note("runtime_mul_cycles", multiplier, one, accumulate);
    // The answer is fixed, so wrong operands show up in the log and not in the cycle count.
    return 99;
}

uint32_t arm9_refill_cycles(uint32_t target) {
    note("arm9_refill_cycles", target);
    return trt().refill_cycles;
}

bool runtime_slice_yield(void) {
    note("runtime_slice_yield");
    return take(trt().slice_budget);
}

// The flag calls note themselves last (they call nothing else), so that a quiet run keeps no
// argument past the flag test.
void arm_set_nzcv_sub(uint32_t a, uint32_t b, uint32_t result) {
    // Sets the flags of a - b from a result the caller has already computed. C means no borrow; V
    // is set when the operands differ in sign and the result's sign differs from a's. For
    // 0x80000000 - 1 = 0x7FFFFFFF, C and V are set and N and Z are clear.
    uint32_t f = g_cpu.cpsr & 0x0FFFFFFFu;
    if (result & 0x80000000u) f |= LIVE_CPSR_N;
    if (result == 0) f |= LIVE_CPSR_Z;
    if (a >= b) f |= LIVE_CPSR_C;
    if (((a ^ b) & (a ^ result)) & 0x80000000u) f |= LIVE_CPSR_V;
    g_cpu.cpsr = f;
    note("arm_set_nzcv_sub", a, b, result);
}

void arm_set_nzc_logic(uint32_t result, uint32_t carry) {
    // V keeps its old value, unlike in arm_set_nzcv_sub. Any nonzero carry sets C.
    uint32_t f = g_cpu.cpsr & ~(uint32_t)(LIVE_CPSR_N | LIVE_CPSR_Z | LIVE_CPSR_C);
    if (result & 0x80000000u) f |= LIVE_CPSR_N;
    if (result == 0) f |= LIVE_CPSR_Z;
    if (carry) f |= LIVE_CPSR_C;
    g_cpu.cpsr = f;
    note("arm_set_nzc_logic", result, carry);
}

uint8_t bus_read_u8_slow(uint32_t a) {
    note("bus_read_u8_slow", a);
    return trt_peek(a);
}

uint16_t bus_read_u16_slow(uint32_t a) {
    note("bus_read_u16_slow", a);
    // The address is used as given, with no rounding to an even one.
    return static_cast<uint16_t>(trt_peek(a) | trt_peek(a + 1) << 8);
}

uint32_t bus_read_u32_slow(uint32_t a) {
    note("bus_read_u32_slow", a);
    return trt_peek32(a);
}

void bus_write_u8_slow(uint32_t a, uint8_t v) {
    note("bus_write_u8_slow", a, v);
    trt_poke(a, v);
}

void bus_write_u16_slow(uint32_t a, uint16_t v) {
    note("bus_write_u16_slow", a, v);
    trt_poke(a, v & 0xFF);
    trt_poke(a + 1, v >> 8);
}

void bus_write_u32_slow(uint32_t a, uint32_t v) {
    note("bus_write_u32_slow", a, v);
    for (uint32_t i = 0; i < 4; i++) trt_poke(a + i, static_cast<uint8_t>(v >> (8 * i)));
}

// The notifications keep their checks out of line: a quiet run tests the flag and returns
// before any frame is set up.
__attribute__((noinline)) static void recorded_note_live_write(uint32_t address, uint32_t size,
                                                               uint32_t old_value,
                                                               uint32_t new_value) {
    note("runtime_note_live_write", address, size, old_value, new_value);
    // Computed in 64 bits so that a write near the top of the address space does not wrap. One
    // byte inside the window is enough to pass.
    uint64_t last = uint64_t{address} + size - 1;
    if (last < LIVE_WINDOW_START || address >= LIVE_WINDOW_START + LIVE_WINDOW_SIZE)
        violation("runtime_note_live_write outside the live window");
    runtime_acts(kTrtNoteLive, "runtime_note_live_write");
}

void runtime_note_live_write(uint32_t address, uint32_t size, uint32_t old_value,
                             uint32_t new_value) {
    if (__builtin_expect(g_trt.record, 0))
        recorded_note_live_write(address, size, old_value, new_value);
}

__attribute__((noinline)) static void recorded_before_ram_write(uint8_t* host, uint32_t size,
                                                                uint64_t timestamp) {
    uint32_t region = kNowhere, off = 0;
    for (uint32_t i = 0; i < kTrtRegions; i++) {
        const BusFastRegion& r = trt_region(i);
        uintptr_t at = reinterpret_cast<uintptr_t>(host),
                  start = reinterpret_cast<uintptr_t>(r.data);
        // The whole write must fit in the buffer. Only active copies are searched, so a pointer
        // kept from before a move matches nothing. Comparing integers avoids ordering pointers
        // into unrelated arrays.
        if (r.data && at >= start && at - start + size <= uint64_t{r.mask} + 1) {
            region = i;
            off = static_cast<uint32_t>(at - start);
        }
    }
    if (region == kNowhere) violation("runtime_before_ram_write outside every current buffer");
    note("runtime_before_ram_write", region, off, size, timestamp);
    TrtState::Pending& w = trt().pending;
    if (w.open) violation("runtime_before_ram_write before the last write reported its pages");
    // A write that hit no region is not opened, so its later page report counts as a violation
    // too.
    w.open = region != kNowhere;
    if (w.open) {
        const BusFastRegion& r = trt_region(region);
        w.region = region;
        w.off = off;
        w.size = size;
        // The bytes and counters are copied, not pointed to, because runtime_acts below may move
        // the region. Four bytes at offset 0xFFE touch 0xFFE to 0x1001, so two counters are saved.
        w.written.assign(r.written + off, r.written + off + size);
        w.pages.assign(r.pages + (off >> 12), r.pages + ((off + size - 1) >> 12) + 1);
    }
    runtime_acts(kTrtNoteBefore, "runtime_before_ram_write");
}

void runtime_before_ram_write(uint8_t* host, uint32_t size, uint64_t timestamp) {
    if (__builtin_expect(g_trt.record, 0)) recorded_before_ram_write(host, size, timestamp);
}

// The write being reported must have bumped its counters and not yet marked its bytes.
static void close_pending(uint32_t region, uint32_t page, uint32_t count) {
    TrtState::Pending& w = trt().pending;
    if (!w.open) {
        violation("runtime_note_code_write_pages without runtime_before_ram_write");
        return;
    }
    // Closed before the checks, so that one bad report does not also make the next write look
    // unfinished.
    w.open = false;
    // Looked up afresh, since the region may have moved since the write began. A move copies the
    // map and counters, so they still compare with the saved ones.
    const BusFastRegion& r = trt_region(w.region);
    if (region != w.region || page != w.off >> 12 || count != w.pages.size())
        violation("runtime_note_code_write_pages names other pages than the write's");
    if (!std::equal(w.written.begin(), w.written.end(), r.written + w.off))
        violation("written map marked before runtime_note_code_write_pages");
    for (size_t i = 0; i < w.pages.size(); i++)
        if (r.pages[(w.off >> 12) + i] == w.pages[i] || r.pages[(w.off >> 12) + i] == 0)
            violation("runtime_note_code_write_pages before its counters were bumped");
}

__attribute__((noinline)) static void recorded_note_code_write_pages(uint32_t* first_counter,
                                                                     uint32_t count) {
    uint32_t region = kNowhere, page = 0;
    for (uint32_t i = 0; i < kTrtRegions; i++) {
        uintptr_t at = reinterpret_cast<uintptr_t>(first_counter),
                  start = reinterpret_cast<uintptr_t>(trt_region(i).pages);
        size_t pages = trt().buffers[i][0].pages.size();
        // The pointer must fall on a counter boundary, and all the reported counters must lie in
        // the array. Both copies have the same number of counters, so the size of copy 0 serves
        // for either.
        if (at >= start && (at - start) % 4 == 0 && (at - start) / 4 + count <= pages) {
            region = i;
            page = static_cast<uint32_t>((at - start) / 4);
        }
    }
    if (region == kNowhere || count < 1 || count > 2)
        violation("runtime_note_code_write_pages outside every current counter array");
    note("runtime_note_code_write_pages", region, page, count);
    // The write is checked as the bank left it, before runtime_acts can move anything.
    close_pending(region, page, count);
    runtime_acts(kTrtNotePages, "runtime_note_code_write_pages");
}

void runtime_note_code_write_pages(uint32_t* first_counter, uint32_t count) {
    if (__builtin_expect(g_trt.record, 0)) recorded_note_code_write_pages(first_counter, count);
}

void runtime_call_push_return(uint32_t return_pc) {
    note("runtime_call_push_return", return_pc);
    trt().returns.push_back(return_pc);
}

int runtime_call_should_return(uint32_t pc) {
    note("runtime_call_should_return", pc);
    // Only the innermost expected return can match; on a mismatch the stack is left as it was.
    if (trt().returns.empty() || trt().returns.back() != pc) return 0;
    trt().returns.pop_back();
    return 1;
}

void runtime_call_cancel_return(uint32_t return_pc) {
    note("runtime_call_cancel_return", return_pc);
    auto& r = trt().returns;
    // Does nothing if the callee has already popped this entry, so cancelling after a normal
    // return is harmless.
    if (!r.empty() && r.back() == return_pc) r.pop_back();
}

void runtime_link_call(LiveLinkCell* cell) {
    // The cell is logged by host address, so logs agree only between runs that use the same cell.
    note("runtime_link_call", reinterpret_cast<uintptr_t>(cell), cell->word[3]);
    outside_callee(cell->word[3]);
}

void runtime_dispatch_with_exchange(uint32_t target) {
    note("runtime_dispatch_with_exchange", target);
    // A register call lands outside the bank; a register branch that is not a matching
    // return is simply where the guest goes on.
    if (!trt().returns.empty() && trt().returns.back() == g_cpu.r[14] &&
        g_cpu.r[15] == (target & ((target & 1u) ? ~1u : ~3u)))
        outside_callee(target);
}

// Logs and returns without touching guest state, so a test finds a bad entry in the log.
void runtime_dispatch_bad_entry(uint32_t pc) { note("runtime_dispatch_bad_entry", pc); }

void runtime_live_transfer_slow(uint32_t from, uint32_t to, uint32_t kind) {
    note("runtime_live_transfer_slow", from, to, kind);
}

void runtime_trace_event_slow(uint32_t kind, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    note("runtime_trace_event_slow", kind, a, b, c, d);
}
}
