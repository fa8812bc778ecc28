// Reference interpreter: one guest instruction at a time, straight from the ARM encoding.
#include "tests/shards/ref_interp.h"

#include <stdexcept>

namespace {

// Fetches from the bank's stored page bytes, not from guest memory, so a guest write over its own
// code does not change what is interpreted.
uint32_t word_at(const RefBank& b, uint32_t a) {
    uint32_t o = a - b.page;
    if (o + 4 > b.bytes.size()) throw std::runtime_error("fetch outside the page");
    return b.bytes[o] | b.bytes[o + 1] << 8 | b.bytes[o + 2] << 16 |
           static_cast<uint32_t>(b.bytes[o + 3]) << 24;
}

uint32_t flag(int bit) { return (g_cpu.cpsr >> bit) & 1; }

// Takes the four-bit condition field and evaluates it on the current flags. Signed comparisons
// rest on N == V, unsigned ones on C and Z: C set with Z clear is "higher", case 8. Field 15 is
// not a condition here and throws.
bool cond_passes(uint32_t c) {
    uint32_t n = flag(31), z = flag(30), cf = flag(29), v = flag(28);
    switch (c) {
    case 0: return z;
    case 1: return !z;
    case 2: return cf;
    case 3: return !cf;
    case 4: return n;
    case 5: return !n;
    case 6: return v;
    case 7: return !v;
    case 8: return cf && !z;
    case 9: return !cf || z;
    case 10: return n == v;
    case 11: return n != v;
    case 12: return !z && n == v;
    case 13: return z || n != v;
    case 14: return true;
    }
    throw std::runtime_error("condition 0xF");
}

// A zero rotation returns early because shifting a 32-bit value left by 32 is undefined. Masking
// makes a rotation by 32 the same as none.
uint32_t ror32(uint32_t v, uint32_t n) {
    n &= 31;
    return n ? (v >> n) | (v << (32 - n)) : v;
}

// As an operand, r15 reads as the instruction's address plus 8, whereas g_cpu.r[15] holds p itself
// while the instruction runs; hence the special case.
uint32_t reg(uint32_t r, uint32_t p) { return r == 15 ? p + 8 : g_cpu.r[r]; }

// The immediate-shift operand: value, carry out, and whether the shifter changed C.
struct Operand {
    uint32_t value;
    uint32_t carry;
    bool shifted;
};

// An amount of 0 is a special encoding. For LSL it leaves value and carry alone; for LSR and ASR
// it means a shift by 32; for ROR it means a rotation by one through the carry flag. Handling it
// apart also keeps the C++ shifts between 1 and 31.
Operand imm_shift(uint32_t v, uint32_t type, uint32_t amount) {
    uint32_t c = flag(29);
    switch (type) {
    case 0:
        if (amount == 0) return {v, c, false};
        return {v << amount, (v >> (32 - amount)) & 1, true};
    case 1:
        if (amount == 0) return {0, v >> 31, true};
        return {v >> amount, (v >> (amount - 1)) & 1, true};
    case 2:
        if (amount == 0) return {(v & 0x80000000u) ? 0xFFFFFFFFu : 0u, v >> 31, true};
        return {static_cast<uint32_t>(static_cast<int32_t>(v) >> amount), (v >> (amount - 1)) & 1,
                true};
    default:
        // Old C enters at bit 31 and bit 0 leaves as the carry: v = 3 with C set gives 0x80000001
        // and carry 1.
        if (amount == 0) return {(c << 31) | (v >> 1), v & 1, true};
        return {ror32(v, amount), (v >> (amount - 1)) & 1, true};
    }
}

uint32_t code_cycles(uint32_t p) {
    // The published code timings belong to one generation of the CP15 settings; when the
    // generations differ, the runtime has to work out the cost.
    if (g_arm9_code_pub_gen != g_cp15_timing_generation) return runtime_code_cycles(p);
    g_last_code_pc = p;
    if (g_arm9_itcm_code_limit > p) return 1;
    // The shift picks one byte of the word as the cost. The two words differ only in the second
    // byte, so the position in the 32-byte block matters only for a shift of 8: 3 cycles at offset
    // 24, 1 elsewhere.
    uint32_t word = (p % 32 == 24) ? 0x08120301u : 0x08120101u;
    return (word >> g_arm9_code_class_shift) & 0xFF;
}

// The order of the tests decides the price: tightly coupled memory costs 1 before cache or region
// is looked at, and a cached page wins over its region's cost. The address is noted first, on fast
// and slow paths alike.
uint32_t data_cycles(uint32_t a, uint32_t size, bool seq) {
    g_last_data_addr = a;
    if (a < g_memt_itcm_limit) return 1;
    // The lower bound is tested first so that the subtraction cannot wrap.
    if (a >= g_memt_dtcm_base && a - g_memt_dtcm_base < g_memt_dtcm_size) return 1;
    if (!g_cp15_class_ready) return runtime_mem_cycles_slow(a, size, seq);
    // One bit per 4 KiB page, eight pages to a byte: address 0x02003000 looks at byte 0x400, bit
    // 3.
    if (g_cp15_dcache_page[a >> 15] & (1u << ((a >> 12) & 7))) return seq ? 1 : 3;
    if (a >= 0x08000000u && a < 0x0B000000u) return runtime_mem_cycles_slow(a, size, seq);
    bool word = size == 4;
    if (a >= 0x02000000u && a < 0x03000000u) return seq ? 4 : word ? 18 : 16;
    if (a >= 0x05000000u && a < 0x07000000u) return seq ? 4 : word ? 10 : 8;
    return seq ? 2 : 8;
}

// Fetch and data access partly overlap, so the charge is the largest of f, d and f + d - 6. With f
// = 3 and d = 18 it is 18; with both at 18 it is 30. The sum is signed because f = d = 1 gives -4,
// which counts as 0.
uint32_t ldst_charge(uint32_t f, uint32_t d) {
    int64_t overlap = static_cast<int64_t>(f) + d - 6;
    uint64_t m = overlap < 0 ? 0 : static_cast<uint64_t>(overlap);
    if (f > m) m = f;
    if (d > m) m = d;
    return static_cast<uint32_t>(m);
}

// Below the limit the clock is simply advanced. Otherwise it is left untouched and the runtime
// gets the charge, which may start an unwind, so callers test g_nds_unwinding afterwards.
void charge(uint32_t c) {
    uint64_t t = g_runtime_cycles + c;
    if (t < g_nds_fast_limit)
        g_runtime_cycles = t;
    else
        runtime_tick_slow(c);
}

// Only emits the trace event for a store; the memory change is made by write().
void store(uint32_t p, uint32_t a, uint32_t v, uint32_t size) {
    if (g_runtime_deep_trace) runtime_trace_event_slow(4, p, a, v, size);
}

// Guest memory: the first of the five regions whose window holds a serves it, when it has a
// buffer and the access fits below mask + 1; everything else is the runtime's.
struct Window {
    BusFastRegion* region;
    uint32_t offset;
};

bool window_of(uint32_t a, Window* w) {
    // Distance from the DTCM base modulo 2^32, so an address just below the base becomes a huge
    // offset instead of a negative one: base 0x1000 and address 0x0FFC give 0xFFFFFFFC.
    uint64_t dtcm = (uint64_t{a} + 0x100000000ull - g_busf_dtcm_base) & 0xFFFFFFFFull;
    const struct {
        bool holds;
        BusFastRegion* region;
        uint32_t offset;
    } order[] = {
        {a < g_busf_itcm_limit, &g_busf_itcm, a & g_busf_itcm.mask},
        {dtcm < g_busf_dtcm_limit, &g_busf_dtcm, static_cast<uint32_t>(dtcm)},
        {a >= 0x02000000u && a < 0x03000000u, &g_busf_main, a & g_busf_main.mask},
        {a >= 0x03000000u && a < 0x03800000u, &g_busf_wram_lo, a & g_busf_wram_lo.mask},
        {a >= 0x03800000u && a < 0x04000000u, &g_busf_wram_hi, a & g_busf_wram_hi.mask},
    };
    // The first match ends the search even if that region has no buffer, so an overlapped region
    // further down does not serve the access in its place.
    for (const auto& o : order)
        if (o.holds) {
            *w = {o.region, o.offset};
            return true;
        }
    return false;
}

bool fast(uint32_t a, uint32_t size, Window* w) {
    // Deep tracing sends accesses to the runtime's slow functions, even those a buffer could
    // serve.
    if (g_runtime_deep_trace || !window_of(a, w) || !w->region->data) return false;
    // The sum is 64-bit so that it cannot wrap. With mask 0x3FFFFF, a word at offset 0x3FFFFE
    // would end at 0x400002, past 0x400000, and goes the slow way.
    return size == 1 || uint64_t{w->offset} + size <= uint64_t{w->region->mask} + 1;
}

// Builds the value byte by byte, lowest first, so the result is zero-extended and does not depend
// on host alignment or byte order.
uint32_t bytes_at(const uint8_t* p, uint32_t size) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < size; i++) v |= uint32_t{p[i]} << (8 * i);
    return v;
}

uint32_t read(uint32_t a, uint32_t size) {
    Window w;
    if (fast(a, size, &w)) return bytes_at(w.region->data + w.offset, size);
    if (size == 4) return bus_read_u32_slow(a);
    if (size == 2) return bus_read_u16_slow(a);
    return bus_read_u8_slow(a);
}

// The fast path repeats the bookkeeping around a RAM write in a fixed order: notes that need the
// old bytes, the bytes themselves, page counters, the code-write note, then the written map.
void write(uint32_t a, uint32_t v, uint32_t size) {
    Window w;
    if (!fast(a, size, &w)) {
        if (size == 4) bus_write_u32_slow(a, v);
        if (size == 2) bus_write_u16_slow(a, static_cast<uint16_t>(v));
        if (size == 1) bus_write_u8_slow(a, static_cast<uint8_t>(v));
        return;
    }
    bool live = false;
    // True if any byte falls in the 64 bytes from 0x027E0000. The unsigned subtraction turns lower
    // addresses into large values, so one comparison covers both ends: a word at 0x027E003C
    // counts, one at 0x027E0040 does not.
    for (uint32_t i = 0; i < size; i++) live |= uint32_t(a + i - 0x027E0000u) <= 0x3Fu;
    // Must precede the store, since it passes the old value along with the new.
    if (live) runtime_note_live_write(a, size, bytes_at(w.region->data + w.offset, size), v);
    uint64_t stamp = g_bus_master_write_timestamp;
    // All ones means that no bus master has set a time; half the cycle counter is used instead.
    if (stamp == ~uint64_t{0}) stamp = g_runtime_cycles / 2;
    runtime_before_ram_write(w.region->data + w.offset, size, stamp);
    for (uint32_t i = 0; i < size; i++) w.region->data[w.offset + i] = uint8_t(v >> (8 * i));
    // First and last 4 KiB page touched. A write contained in one page gives the same number twice
    // and bumps one counter.
    uint32_t first = w.offset / 4096, last = (w.offset + size - 1) / 4096;
    for (uint32_t p = first; p <= last; p++) {
        w.region->pages[p] += 1;
        // A counter that wraps skips 0, so a page that has been written does not return to zero.
        if (w.region->pages[p] == 0) w.region->pages[p] = 1;
    }
    runtime_note_code_write_pages(w.region->pages + first, last - first + 1);
    for (uint32_t i = 0; i < size; i++) w.region->written[w.offset + i] = 1;
}

// The kind tells the transfers apart: 1 for B, 2 for BL, 3 for BX and 4 for BLX with a register.
void report(uint32_t from, uint32_t to, uint32_t kind) {
    if (g_runtime_live_transfer_trace) runtime_live_transfer_slow(from, to, kind);
}

// With next, r15 is the following instruction; with jump, it is the branch target and the loop
// goes on there; with leave, this function's run is over, either for good or to continue in a
// sibling.
enum class Flow { next, jump, leave };

struct Run {
    const RefBank& bank;
    size_t fn;
};

// The end is exclusive, so the address just after the last instruction belongs to no function. The
// index is written only on a hit and may be null.
const RefFunction* containing(const RefBank& b, uint32_t a, size_t* index) {
    for (size_t i = 0; i < b.functions.size(); i++) {
        const RefFunction& f = b.functions[i];
        if (a >= f.start && a < f.start + 4 * f.count) {
            if (index) *index = i;
            return &f;
        }
    }
    return nullptr;
}

// Data processing. Returns the charge.
uint32_t data_processing(uint32_t w, uint32_t p) {
    uint32_t op = (w >> 21) & 15, rn = (w >> 16) & 15, rd = (w >> 12) & 15;
    bool s = w & (1u << 20);
    Operand b;
    if (w & (1u << 25)) {
        uint32_t rot = ((w >> 8) & 15) * 2;
        uint32_t v = ror32(w & 0xFF, rot);
        // An immediate rotated by a nonzero amount takes its carry from bit 31 of the result; an
        // unrotated one keeps C. Field 0x4FF rotates 0xFF by 8, giving 0xFF000000 and carry 1.
        b = {v, rot ? v >> 31 : flag(29), rot != 0};
    } else {
        if (w & 0x10) throw std::runtime_error("register-specified shift");
        b = imm_shift(reg(w & 15, p), (w >> 5) & 3, (w >> 7) & 31);
    }
    // C is read before any flag is written. The subtractions with carry take away 1 - c, so a
    // clear C acts as a borrow.
    uint32_t a = reg(rn, p), c = flag(29), res = 0;
    switch (op) {
    case 0:
    case 8: res = a & b.value; break;
    case 1:
    case 9: res = a ^ b.value; break;
    case 2:
    case 10: res = a - b.value; break;
    case 3: res = b.value - a; break;
    case 4: res = a + b.value; break;
    case 5: res = a + b.value + c; break;
    case 6: res = a - b.value - (1 - c); break;
    case 7: res = b.value - a - (1 - c); break;
    case 12: res = a | b.value; break;
    case 13: res = b.value; break;
    case 14: res = a & ~b.value; break;
    case 15: res = ~b.value; break;
    default: throw std::runtime_error("flag-setting addition");
    }
    if (s) {
        // Subtract and compare set all four flags; the logical operations take C from the shifter.
        // Other flag-setting forms throw before the destination is written.
        if (op == 2 || op == 10)
            arm_set_nzcv_sub(a, b.value, res);
        else if (op <= 1 || (op >= 8 && op != 10 && op != 11))
            arm_set_nzc_logic(res, b.carry);
        else
            throw std::runtime_error("flag-setting arithmetic");
    }
    // Operations 8 to 11 only compare or test, so they leave rd alone.
    if (op < 8 || op > 11) g_cpu.r[rd] = res;
    g_cpu.r[15] = p + 4;
    return 0;
}

// Single loads and stores; returns the data cycles.
uint32_t single(uint32_t w, uint32_t p) {
    bool half = (w & 0x0E000090u) == 0x00000090u;
    // Post-indexed forms write the base back whatever bit 21 says.
    bool pre = w & (1u << 24), up = w & (1u << 23), wb = !pre || (w & (1u << 21)),
         load = w & (1u << 20);
    uint32_t rn = (w >> 16) & 15, rd = (w >> 12) & 15, size, off;
    if (half) {
        size = 2;
        // The eight-bit offset is split over two nibbles: high nibble 1 and low nibble 4 give
        // 0x14.
        off = (w & (1u << 22)) ? (((w >> 4) & 0xF0) | (w & 15)) : g_cpu.r[w & 15];
    } else {
        size = (w & (1u << 22)) ? 1 : 4;
        off = (w & (1u << 25)) ? imm_shift(g_cpu.r[w & 15], (w >> 5) & 3, (w >> 7) & 31).value
                               : (w & 0xFFF);
    }
    uint32_t base = reg(rn, p);
    uint32_t moved = up ? base + off : base - off;
    // Pre-indexing uses the moved address, post-indexing the old base.
    uint32_t a = pre ? moved : base;
    uint32_t d;
    if (load) {
        d = data_cycles(a, size, false);
        uint32_t v;
        // A misaligned load reads the aligned unit and rotates it: the word 0x44332211 read at an
        // address ending in 1 yields 0x11443322.
        if (size == 4)
            v = ror32(read(a & ~3u, 4), 8 * (a & 3));
        else if (size == 2)
            v = ror32(read(a & ~1u, 2), 8 * (a & 1));
        else
            v = read(a, 1);
        g_cpu.r[rd] = v;
    } else {
        // Stores drop the low address bits without rotating the value. The trace and the write use
        // the aligned address, the cycle model the original one.
        uint32_t at = size == 4 ? a & ~3u : size == 2 ? a & ~1u : a;
        uint32_t v = size == 4   ? g_cpu.r[rd]
                     : size == 2 ? g_cpu.r[rd] & 0xFFFF
                                 : g_cpu.r[rd] & 0xFF;
        // The sequence is trace, cycles, write; translated code must make its runtime calls in the
        // same order.
        store(p, at, v, size);
        d = data_cycles(a, size, false);
        write(at, v, size);
    }
    // Runs after the load, so if rn and rd are the same register, the moved base is what remains.
    if (wb && rn != 15) g_cpu.r[rn] = moved;
    g_cpu.r[15] = p + 4;
    return d;
}

uint32_t block(uint32_t w, uint32_t p) {
    bool load = w & (1u << 20);
    uint32_t rn = (w >> 16) & 15, base = g_cpu.r[rn], n = 0, d = 0;
    for (int r = 0; r < 16; r++) n += (w >> r) & 1;
    // Loads climb from the base and stores fill the n words below it, lowest register at the
    // lowest address. Two registers stored from base 0x1010 go to 0x1008 and 0x100C.
    uint32_t at = load ? base : base - 4 * n;
    // Only the first transfer pays the non-sequential price: two uncached words in main memory
    // cost 18 + 4 = 22.
    bool seq = false;
    for (uint32_t r = 0; r < 16; r++) {
        if (!((w >> r) & 1)) continue;
        uint32_t a = at & ~3u;
        if (load) {
            d += data_cycles(a, 4, seq);
            g_cpu.r[r] = read(a, 4);
        } else {
            store(p, a, g_cpu.r[r], 4);
            d += data_cycles(a, 4, seq);
            write(a, g_cpu.r[r], 4);
        }
        at += 4;
        seq = true;
    }
    // Computed from the base saved at entry, since a load may have overwritten rn.
    g_cpu.r[rn] = load ? base + 4 * n : base - 4 * n;
    g_cpu.r[15] = p + 4;
    return d;
}

// After a call has come back: steps 6 to 9 of a direct call.
Flow after_call(uint32_t n) {
    // Tested first: during an unwind r15 need not be the return address, and the pushed return
    // must not be cancelled here.
    if (g_nds_unwinding) return Flow::leave;
    // The callee ended somewhere other than after the call, so the return pushed for n is
    // withdrawn and this function ends with r15 as it was left.
    if (g_cpu.r[15] != n) {
        runtime_call_cancel_return(n);
        return Flow::leave;
    }
    if (g_runtime_cycles >= g_nds_fast_limit) {
        // A charge of zero adds no cycles but lets the runtime handle a limit reached during the
        // call.
        runtime_tick_slow(0);
        if (g_nds_unwinding) return Flow::leave;
    }
    return Flow::next;
}

// One instruction at p; what to do next.
Flow step(const RefBank& b, size_t fi, uint32_t p, bool* sibling_call, size_t* sibling) {
    const RefFunction& fn = b.functions[fi];
    uint32_t w = word_at(b, p), n = p + 4;
    // Set before the yield test, so a run that leaves here resumes at this instruction, which has
    // not yet been counted.
    g_cpu.r[15] = p;
    if (g_runtime_cycles >= g_nds_fast_limit && runtime_should_yield_slow()) return Flow::leave;
    // Counted before the hook runs, so the hook sees a count that includes this instruction.
    g_insn_count++;
    if (g_insn_hook_armed) runtime_insn_slow();
    // Taken before the condition is tested because a skipped instruction still costs its fetch.
    // Taken branches charge the refill cost instead of f.
    uint32_t f = code_cycles(p);
    if (!cond_passes(w >> 28)) {
        g_cpu.r[15] = n;
        charge(f);
        return g_nds_unwinding ? Flow::leave : Flow::next;
    }
    uint32_t kind = (w >> 25) & 7;
    if ((w & 0x0FFFFFD0u) == 0x012FFF10u) { // BX, BLX register
        // Read before r14 is written, so a linking call through r14 still goes to the old value.
        uint32_t t = g_cpu.r[w & 15];
        bool link = w & 0x20;
        if (link) g_cpu.r[14] = n;
        // Bit 0 selects Thumb and is cleared from the address; an ARM target loses its low two
        // bits. For t = 0x02000103 execution goes on at 0x02000102 with the T bit set.
        uint32_t np = (t & 1) ? t & ~1u : t & ~3u;
        g_cpu.r[15] = np;
        if (link) runtime_call_push_return(n);
        if (t & 1)
            g_cpu.cpsr |= LIVE_CPSR_T;
        else
            g_cpu.cpsr &= ~static_cast<uint32_t>(LIVE_CPSR_T);
        charge(arm9_refill_cycles(t));
        if (g_nds_unwinding) return Flow::leave;
        if (link) {
            report(p, t, 4);
            runtime_dispatch_with_exchange(t);
            return after_call(n);
        }
        // If the runtime recognises np as a pending return, the function just ends with r15 = np,
        // and the caller's after_call compares that with its n. Otherwise the target is dispatched
        // as a tail transfer.
        if (runtime_call_should_return(np)) return Flow::leave;
        report(p, t, 3);
        runtime_dispatch_with_exchange(t);
        return Flow::leave;
    }
    if (kind == 5) { // B, BL
        int32_t off = static_cast<int32_t>(w << 8) >> 6;
        uint32_t t = p + 8 + static_cast<uint32_t>(off);
        if (w & (1u << 24)) {
            g_cpu.r[14] = n;
            // r15 is already the target when the charge is made, so an unwind there leaves the
            // state as after the branch.
            g_cpu.r[15] = t;
            runtime_call_push_return(n);
            charge(arm9_refill_cycles(t));
            if (g_nds_unwinding) return Flow::leave;
            report(p, t, 2);
            auto cell = b.cells.find(p);
            if (cell == b.cells.end()) throw std::runtime_error("no link cell for a call site");
            runtime_link_call(cell->second);
            return after_call(n);
        }
        g_cpu.r[15] = t;
        // A marked back-edge emits a trace event instead of a transfer report and offers a yield.
        // If the yield is taken, r15 is the loop head, where execution will resume.
        if (b.slices.count(p)) {
            if (g_runtime_deep_trace) runtime_trace_event_slow(5, p, t, 0, 0);
            charge(arm9_refill_cycles(t));
            if (g_nds_unwinding) return Flow::leave;
            if (runtime_slice_yield()) {
                g_cpu.r[15] = t;
                return Flow::leave;
            }
            return Flow::jump;
        }
        charge(arm9_refill_cycles(t));
        if (g_nds_unwinding) return Flow::leave;
        report(p, t, 1);
        if (t >= fn.start && t < fn.start + 4 * fn.count) return Flow::jump;
        // A branch into another function of the bank becomes a sibling call: containing() supplies
        // the index and r15 already holds the entry point.
        if (!containing(b, t, sibling)) throw std::runtime_error("branch out of the bank");
        *sibling_call = true;
        return Flow::leave;
    }
    uint32_t c;
    // Must come before the halfword test below, whose looser 0x90 pattern also matches multiplies.
    if (kind <= 1 && (w & 0x0FC000F0u) == 0x00000090u) { // MUL, MLA
        bool acc = w & (1u << 21);
        uint32_t rd = (w >> 16) & 15, rn = (w >> 12) & 15, rs = (w >> 8) & 15, rm = w & 15;
        // Saved before rd is written, as rd may be the same register as rs.
        uint32_t sv = g_cpu.r[rs];
        // The result is not used: the call is made because translated code makes it, and the
        // charge is f + 1 in any case.
        runtime_mul_cycles(sv, 1, acc ? 1 : 0);
        g_cpu.r[rd] = g_cpu.r[rm] * sv + (acc ? g_cpu.r[rn] : 0);
        g_cpu.r[15] = n;
        c = f + 1;
    } else if (kind == 0 && (w & 0x90) == 0x90) {
        c = ldst_charge(f, single(w, p));
    } else if (kind <= 1) {
        data_processing(w, p);
        c = f;
    } else if (kind <= 3) {
        c = ldst_charge(f, single(w, p));
    } else if (kind == 4) {
        c = ldst_charge(f, block(w, p));
    } else {
        throw std::runtime_error("instruction outside the subset");
    }
    // Charged after registers and memory have changed, so an unwind from here finds the
    // instruction complete.
    charge(c);
    return g_nds_unwinding ? Flow::leave : Flow::next;
}

} // namespace

void ref_call(const RefBank& b, size_t fi) {
    const RefFunction& fn = b.functions[fi];
    uint32_t pc = g_cpu.r[15];
    // Entry may be at any aligned instruction of the function, not just the first, so that a run
    // which yielded can be resumed.
    if (pc < fn.start || pc >= fn.start + 4 * fn.count || (pc & 3)) {
        runtime_dispatch_bad_entry(pc);
        return;
    }
    for (;;) {
        bool sibling_call = false;
        size_t sibling = 0;
        Flow flow = step(b, fi, g_cpu.r[15], &sibling_call, &sibling);
        if (sibling_call) {
            // The sibling's run replaces the rest of this one: when it returns, this call returns
            // too.
            ref_call(b, sibling);
            return;
        }
        if (flow == Flow::leave) return;
        // Running past the last instruction ends the call with r15 just behind the function.
        if (flow == Flow::next && g_cpu.r[15] >= fn.start + 4 * fn.count) return;
    }
}

void ref_mark_backward_slices(RefBank& b) {
    for (const RefFunction& fn : b.functions)
        for (uint32_t i = 0; i < fn.count; i++) {
            uint32_t p = fn.start + 4 * i, w = word_at(b, p);
            // Keeps plain branches, conditional ones included, and skips BL and condition field
            // 15.
            if (((w >> 25) & 7) != 5 || (w & (1u << 24)) || (w >> 28) == 15) continue;
            uint32_t t = p + 8 + static_cast<uint32_t>(static_cast<int32_t>(w << 8) >> 6);
            // A branch to itself counts as backward. A field of 0xFFFFFA is -24 bytes, so the
            // target is p - 16, and it is marked if that is not before the function's start.
            if (t >= fn.start && t <= p) b.slices.insert(p);
        }
}
