// Translated code against the reference interpreter, and the cycle model's worked cases.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "tests/shards/probe_fixture.h"

namespace {

// Guest addresses around the edges of the fast-path windows.
uint32_t edge_address(std::mt19937& rng) {
    // Most of these bases sit just below a round boundary, so that adding a small offset gives
    // addresses on both sides of it.
    const uint32_t near[] = {0x027DFFF0u, 0x027E0030u, 0x02FFFFF0u, 0x01FFFFF0u, 0x037FFFF0u,
                             0x03FFFFF0u, 0x027C3FF0u, 0x00000000u, 0x02300FF0u};
    // The offset runs from 0 to 31 with no alignment, so 0x027DFFF0 yields anything from
    // 0x027DFFF0 to 0x027E000F, on either side of 0x027E0000, and word accesses at odd addresses
    // come up too.
    return near[rng() % std::size(near)] + static_cast<uint32_t>(rng() % 0x20);
}

// A random but legal guest state and runtime behaviour for one comparison run. The regions
// are small, so that snapshots stay cheap and mirrors are common.
void randomize(std::mt19937& rng, const LoadedBank& bank, bool small_counters) {
    // Returns 0 to n - 1, so n must not be 0. The values all come from the one generator, so
    // adding or removing a draw changes the states that later seeds produce.
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    TrtLayout layout;
    layout.mask = {0xFFF, 0x3FFF, 0xFFFF, 0x1FFF, 0xFFF};
    // A region is absent one time in six, independently of the others.
    for (bool& present : layout.present) present = pick(6) != 0;
    // The reset has to come before the assignments below, which then override parts of the fresh
    // state.
    reset_with(bank, layout);
    // Zero is listed three times to make it the commonest limit. 0x027E0010 lies between two
    // groups of edge addresses: those from 0x027DFFF0 fall below it, those from 0x027E0030 above.
    const uint32_t itcm[] = {0, 0, 0, 0x01000000u, 0x02000000u, 0x02400000u, 0x027E0010u};
    g_busf_itcm_limit = itcm[pick(std::size(itcm))];
    // Besides plain windows there are an empty one, one with a base that is not word aligned, and
    // one of 0x3FFE bytes, which ends at 0x027C3FFE in the middle of the word at 0x027C3FFC.
    const struct {
        uint32_t base, limit;
    } dtcm[] = {{0x0B000000u, 0},      {0x027C0000u, 0x4000}, {0x027C0002u, 0x4000},
                {0x02300000u, 0x4000}, {0x027DFFF0u, 0x100},  {0x027C0000u, 0x3FFE}};
    auto window = dtcm[pick(std::size(dtcm))];
    g_busf_dtcm_base = window.base;
    g_busf_dtcm_limit = window.limit;
    // 0xFFFFFFFE and 0xFFFFFFFF are two steps and one step from wrapping to 0, so runs also
    // compare how the page counters overflow.
    const uint32_t counters[] = {0, 1, 0xFFFFFFFEu, 0xFFFFFFFFu, 7};
    // Just copy 0 of a region gets these counters. Copy 1 keeps what the reset gave it, so an
    // update made to the wrong copy shows up in the comparison.
    for (uint32_t i = 0; i < kTrtRegions; i++)
        for (uint32_t& c : trt().buffers[i][0].pages) c = counters[pick(std::size(counters))];
    if (pick(2)) g_bus_master_write_timestamp = rng();
    // Three registers in four point into 64 KiB from 0x02300000, one in six is an edge address,
    // and one in twelve is any 32-bit value.
    for (int r = 0; r < 13; r++)
        g_cpu.r[r] = pick(4) ? 0x02300000u + pick(0x10000) : pick(3) ? edge_address(rng) : rng();
    // Registers that count loops stay small, whatever instruction a run enters at.
    g_cpu.r[1] = 1 + pick(8);
    // These overrides come after the random fill. r2 and r7 start from at least 1, while r3 and r5
    // may also be 0.
    if (small_counters) {
        g_cpu.r[2] = 1 + pick(15);
        g_cpu.r[3] = pick(16);
        g_cpu.r[5] = pick(16);
        g_cpu.r[7] = 1 + pick(15);
    }
    // The stack pointer stays word aligned and ends up to 60 bytes below its base. From 0x027E0040
    // it can be as low as 0x027E0004, where a push of two registers crosses 0x027E0000.
    const uint32_t stacks[] = {0x027FFF00u, 0x027FFF00u, 0x027C3F00u, 0x027E0040u};
    g_cpu.r[13] = stacks[pick(std::size(stacks))] - 4 * pick(16);
    // Bit 0 of the link register is set about half the time, so BX lr is run both as an ARM and as
    // a Thumb return.
    g_cpu.r[14] = 0x02001000u + 4 * pick(64) + pick(2);
    // The four condition flags are random. The low bits 0x1F select System mode and leave the
    // Thumb bit clear, because the code under test is ARM code.
    g_cpu.cpsr = (rng() & 0xF0000000u) | 0x1F;
    // The shift chooses the fetch cost, as the worked cases below show: 1 for shift 0, 3 or 1 for
    // shift 8 by place in the line, 18 for shift 16 and 8 for shift 24.
    const uint32_t shifts[] = {0, 8, 16, 24};
    g_arm9_code_class_shift = shifts[pick(4)];
    // The limit is exclusive. 0x02110000 covers the fixture pages 02046000 to 02105000 but not
    // 02110000 itself, and 0x03000000 covers them all.
    const uint32_t itcm_code[] = {0, 0, 0x02110000u, 0x03000000u};
    g_arm9_itcm_code_limit = itcm_code[pick(4)];
    if (!pick(6)) g_arm9_code_pub_gen = 8;
    if (!pick(6)) g_cp15_class_ready = 0;
    // This limit cuts through the 64 KiB that most registers point into, so a single run can have
    // accesses on both sides of it.
    if (!pick(4)) g_memt_itcm_limit = 0x02300000u + pick(0x10000);
    if (pick(2)) {
        g_memt_dtcm_base = 0x027C0000u;
        g_memt_dtcm_size = 0x4000;
    }
    // The 64 draws spread over 512 pages of 32 KiB, which is 0x02000000 to 0x02FFFFFF. Draws may
    // repeat, so fewer than 64 bits can end up set.
    for (int i = 0; i < 64; i++)
        g_cp15_dcache_page[(0x02000000u >> 15) + pick(512)] |= 1u << pick(8);
    // The limit lies 0 to 299 cycles ahead. At 0 the code asks to yield before its first
    // instruction; larger values put the request somewhere inside the run.
    if (!pick(3)) g_nds_fast_limit = g_runtime_cycles + pick(300);
    g_insn_hook_armed = pick(3) == 0;
    g_runtime_deep_trace = pick(4) == 0;
    g_runtime_live_transfer_trace = pick(2);
    TrtState& s = trt();
    // In the tests below a budget of 0 grants the first request, so the positive values move the
    // yield to a later point of the run.
    s.yield_budget = pick(3) ? -1 : static_cast<int>(pick(40));
    s.slice_budget = pick(2) ? -1 : static_cast<int>(pick(4));
    s.code_cycles = 1 + pick(9);
    s.mem_cycles = 1 + pick(20);
    s.refill_cycles = 1 + pick(6);
    // One run in five makes a callee come back at 0x02005000, which the caller has to treat as a
    // return to somewhere else.
    s.callee_return_to = pick(5) ? 0 : 0x02005000u;
    if (!pick(5)) s.unwind_at_insn = 1 + pick(30);
    // The recorded return is drawn separately from lr, so the two usually differ. That exercises
    // the dispatch path of BX lr more than the matching return.
    if (pick(2)) s.returns = {0x02001000u + 4 * pick(64)};
    if (!pick(4)) s.move_on = 1 + pick(7);
    if (!pick(3)) s.note_cycles = pick(50);
}

// Meant for snapshots already known to differ. Runtime calls are compared first, because the first
// call that departs usually lies closest to the cause, while registers and memory show just the
// end result.
std::string first_difference(const TrtSnapshot& a, const TrtSnapshot& b) {
    // Going up to the longer log means that a run which stops early is reported as "(end)" against
    // the first extra call of the other.
    for (size_t i = 0; i < std::max(a.log.size(), b.log.size()); i++) {
        std::string x = i < a.log.size() ? trt_describe(a.log[i]) : "(end)";
        std::string y = i < b.log.size() ? trt_describe(b.log[i]) : "(end)";
        if (x != y) return "call " + std::to_string(i) + ": bank " + x + " reference " + y;
    }
    for (int r = 0; r < 16; r++)
        if (a.cpu.r[r] != b.cpu.r[r])
            return "r" + std::to_string(r) + ": bank " + std::to_string(a.cpu.r[r]) +
                   " reference " + std::to_string(b.cpu.r[r]);
    if (a.cpu.cpsr != b.cpu.cpsr) return "cpsr";
    if (a.cycles != b.cycles)
        return "cycles: bank " + std::to_string(a.cycles) + " reference " +
               std::to_string(b.cycles);
    if (a.memory != b.memory) return "memory";
    for (uint32_t i = 0; i < kTrtRegions; i++)
        for (int k = 0; k < 2; k++) {
            const TrtBuffers &x = a.buffers[i][k], &y = b.buffers[i][k];
            std::string where = "region " + std::to_string(i) + " copy " + std::to_string(k);
            if (x.data != y.data) return where + " bytes";
            if (x.written != y.written) return where + " written map";
            if (x.pages != y.pages) return where + " page counters";
        }
    // Reached when the snapshots differ in something not compared above, so the caller still gets
    // a message.
    return "other state";
}

// Runs the host function of bank function fn from entry, then the reference from the same
// state, and compares everything the run can change.
void compare_run(const LoadedBank& bank, size_t fn, uint32_t entry, const std::string& label) {
    // The entry is set before the snapshot, so that restoring the snapshot also puts r15 back for
    // the reference run.
    g_cpu.r[15] = entry;
    // The knobs are copied whole because a run can use up its budgets and recorded returns. The
    // reference must meet the same answers from the runtime as the translated code did.
    TrtState knobs = trt();
    TrtSnapshot before = trt_snapshot();
    const LiveBankInfo* info = bank.info();
    void (*host)(void) = nullptr;
    // The lookup uses the function's start even when entry lies further in. The host function
    // finds its place from r15.
    for (uint32_t i = 0; i < info->dispatch_count; i++)
        if (info->dispatch[i].guest_address == bank.ref.functions[fn].start)
            host = info->dispatch[i].host;
    // A fatal failure here leaves just this function, which is why the callers test HasFailure
    // after each run.
    ASSERT_NE(host, nullptr);
    host();
    // This has to be taken before the knobs and the state are put back, or the result of the
    // translated run would be lost.
    TrtSnapshot translated = trt_snapshot();
    trt() = knobs;
    trt_restore(before);
    ref_call(bank.ref, fn);
    TrtSnapshot reference = trt_snapshot();
    EXPECT_TRUE(translated == reference)
        << label << ": " << first_difference(translated, reference);
    // The message is built just when the check fails, so violations[0] is not read from an empty
    // list.
    EXPECT_TRUE(translated.violations.empty()) << label << ": " << translated.violations[0];
}

const char* const kPages[] = {"02046000", "02049000", "02102000",
                              "02105000", "02110000", "0213c000"};

TEST(TranslatedCode, FixtureBanksMatchTheReferenceInterpreter) {
    for (const char* page : kPages) {
        auto bank = load_fixture(page);
        ASSERT_TRUE(bank);
        // Each page has its own generator, for example 0x5EED0000 + 0x2046 for 02046000, so a
        // failure on one page repeats whatever the pages before it did.
        std::mt19937 rng(0x5EED0000u + static_cast<uint32_t>(std::stoul(page, nullptr, 16) >> 12));
        for (int seed = 0; seed < 300; seed++)
            for (size_t fn = 0; fn < bank->ref.functions.size(); fn++) {
                // The generator runs on from one comparison to the next. To repeat a failing seed,
                // the draws before it on the same page must be made again.
                randomize(rng, *bank, true);
                const RefFunction& f = bank->ref.functions[fn];
                // Seeds divisible by 3 enter at a random instruction, the others at the start.
                // Entries are 4 bytes apart, so they fall on instruction starts.
                uint32_t entry =
                    (seed % 3) ? f.start : f.start + 4 * static_cast<uint32_t>(rng() % f.count);
                compare_run(*bank, fn, entry, std::string(page) + " seed " + std::to_string(seed));
                // Stops at the first mismatch, since one wrong translation would otherwise fill
                // the output with hundreds of similar reports.
                if (HasFailure()) return;
            }
    }
}

TEST(TranslatedCode, ProbeBankMatchesTheReferenceInterpreter) {
    auto bank = load_probe();
    ASSERT_TRUE(bank);
    std::mt19937 rng(0x0B5E55EDu);
    for (int seed = 0; seed < 400; seed++)
        for (size_t fn = 0; fn < bank->ref.functions.size(); fn++) {
            // Just the slice loop needs its counters kept small. The other probe functions run
            // with the full range of register values.
            randomize(rng, *bank, bank->ref.functions[fn].start == kSliceLoop);
            const RefFunction& f = bank->ref.functions[fn];
            uint32_t entry =
                (seed % 2) ? f.start : f.start + 4 * static_cast<uint32_t>(rng() % f.count);
            compare_run(*bank, fn, entry,
                        "probe fn " + std::to_string(fn) + " seed " + std::to_string(seed));
            if (HasFailure()) return;
        }
}

// ---- worked cases on the probe bank -----------------------------------------------------

struct ChargeCase {
    // One instruction and what it costs. setup runs after a reset and changes just what the case
    // is about, so the remaining inputs of the charge have their reset values.
    const char* behaviour;
    uint32_t pc;
    std::function<void()> setup;
    uint32_t charge;
};

// In the formulas F is the fetch cost. A store to main RAM costs 18 for the data, and with a fetch
// of 1 the overlap term is 1 + 18 - 6 = 13, so the data cost wins.
TEST_F(ProbeBank, ChargesFollowTheCycleModel) {
    const ChargeCase cases[] = {
        {"word store to main RAM: max(13, 1, 18)", kStoreWord, [] { g_cpu.r[0] = 0x02300000; }, 18},
        {"nine-register push to main RAM: 18 + 8 x 4", kPushNine, [] { g_cpu.r[13] = 0x02300100; },
         50},
        {"load from DTCM", kLoadWord,
         [] {
             // The charge follows the g_memt_ window; the g_busf_ one is not touched here. The
             // address lies 0x10 bytes into the window.
             g_memt_dtcm_base = 0x027C0000;
             g_memt_dtcm_size = 0x4000;
             g_cpu.r[0] = 0x027C0010;
         },
         1},
        {"load below the ITCM data limit", kLoadWord,
         [] {
             // 0x02300000 is a main RAM address, but it lies below this limit, and the limit takes
             // precedence: the load costs 1.
             g_memt_itcm_limit = 0x02400000;
             g_cpu.r[0] = 0x02300000;
         },
         1},
        {"halfword store to 0x05000000", kStoreHalf, [] { g_cpu.r[0] = 0x05000000; }, 8},
        {"word store to 0x05000000", kStoreWord, [] { g_cpu.r[0] = 0x05000000; }, 10},
        {"word store elsewhere", kStoreWord, [] { g_cpu.r[0] = 0x04000000; }, 8},
        {"word store to a data-cached page", kStoreWord,
         [] {
             g_cpu.r[0] = 0x02300000;
             // The table has one entry for 32 KiB, so 0x02300000 uses entry 0x460. With its bit
             // set the store costs 3 where the uncached one above costs 18.
             g_cp15_dcache_page[0x02300000 >> 15] = 1;
         },
         3},
        {"class table not ready asks the runtime", kStoreWord,
         [] {
             g_cpu.r[0] = 0x02300000;
             g_cp15_class_ready = 0;
             // 11 differs from the 18 that the model gives for this address, so the expected
             // charge can come just from the runtime's answer.
             trt().mem_cycles = 11;
         },
         11},
        {"cartridge space asks the runtime", kStoreWord,
         [] {
             g_cpu.r[0] = 0x08000000;
             trt().mem_cycles = 13;
         },
         13},
        {"fetch and data overlap: max(8 + 18 - 6, 8, 18)", kStoreWord,
         [] {
             // The fetch costs 8 here, so the overlap term 8 + 18 - 6 = 20 exceeds the data cost
             // of 18 and decides the charge.
             g_cpu.r[0] = 0x02300000;
             g_arm9_code_class_shift = 24;
         },
         20},
        {"data processing, shift 8, offset 24 in the line", kMixed + 24,
         [] { g_arm9_code_class_shift = 8; }, 3},
        {"data processing, shift 8, elsewhere in the line", kMixed + 28,
         [] { g_arm9_code_class_shift = 8; }, 1},
        {"data processing, shift 16", kMixed + 28, [] { g_arm9_code_class_shift = 16; }, 18},
        {"data processing, shift 24", kMixed + 24, [] { g_arm9_code_class_shift = 24; }, 8},
        {"data processing, shift 0", kMixed + 24, [] { g_arm9_code_class_shift = 0; }, 1},
        {"below the ITCM code limit whatever the shift", kMixed + 24,
         [] {
             // The instruction is at 0x02200358, one below this limit, so it costs 1 although
             // shift 16 alone would make it 18.
             g_arm9_code_class_shift = 16;
             g_arm9_itcm_code_limit = 0x02200359;
         },
         1},
        {"at the ITCM code limit the shift counts", kMixed + 24,
         [] {
             g_arm9_code_class_shift = 16;
             g_arm9_itcm_code_limit = 0x02200358;
         },
         18},
        {"stale timing generation asks the runtime", kMixed,
         [] {
             g_arm9_code_pub_gen = 1;
             trt().code_cycles = 6;
         },
         6},
        {"multiply: F + 1", kMixed + 32 * 4, [] { g_arm9_code_class_shift = 16; }, 19},
        {"failed condition charges F only", kMulEq, [] { g_cpu.cpsr = 0; }, 1},
        {"taken branch charges only the refill", kBranchEq,
         [] {
             // Z makes the condition hold. Shift 16 would make a fetch cost 18, so a charge of 4
             // shows that the fetch is not added to the refill.
             g_cpu.cpsr = LIVE_CPSR_Z;
             trt().refill_cycles = 4;
             g_arm9_code_class_shift = 16;
         },
         4},
        {"untaken branch charges F", kBranchEq,
         [] {
             g_cpu.cpsr = 0;
             g_arm9_code_class_shift = 16;
         },
         18},
    };
    for (const ChargeCase& c : cases) {
        reset_with(*bank_);
        // The order matters: a reset after setup would wipe out the case.
        c.setup();
        EXPECT_EQ(charge_of(c.pc), c.charge) << c.behaviour;
    }
}

TEST_F(ProbeBank, ChargeReachingTheFastLimitExactlyGoesToTickSlow) {
    g_nds_fast_limit = g_runtime_cycles + 1; // mov at kMixed charges 1
    EXPECT_EQ(charge_of(kMixed), 1u);
    EXPECT_TRUE(logged("runtime_tick_slow"));
    // Clears the call log as well. Without it the tick of the first half would still be found by
    // the last check.
    reset_with(*bank_);
    g_nds_fast_limit = g_runtime_cycles + 2;
    EXPECT_EQ(charge_of(kMixed), 1u);
    EXPECT_FALSE(logged("runtime_tick_slow"));
}

TEST_F(ProbeBank, YieldAtTheFastLimitReturnsBeforeCounting) {
    // With the limit equal to the counter, the code asks to yield at entry. The granted yield must
    // leave r15 at the entry and r0 and the instruction count at 0, so that the same instruction
    // can be run later.
    g_nds_fast_limit = g_runtime_cycles;
    trt().yield_budget = 0;
    enter_bank(*bank_, kAddsFour);
    EXPECT_EQ(names(), std::vector<std::string>{"runtime_should_yield_slow"});
    EXPECT_EQ(g_cpu.r[15], kAddsFour);
    EXPECT_EQ(g_insn_count, 0u);
    EXPECT_EQ(g_cpu.r[0], 0u);
}

// A charge that stays below the fast limit lets the next instruction go on without asking to
// yield; one that reaches it (straight on or at a loop's back-edge) is followed by the check.
TEST_F(ProbeBank, YieldCheckFollowsEveryChargeThatReachesTheLimit) {
    struct Case {
        const char* behaviour;
        uint32_t entry, words;
        uint64_t limit; // above the cycle counter at entry
        bool reported;  // the transfer trace is on
        uint32_t pc, counted;
        std::vector<std::string> calls;
    };
    // The calls of one loop round that stores a word and counts down, up to the branch.
    const std::vector<std::string> store = {"runtime_before_ram_write",
                                            "runtime_note_code_write_pages", "arm_set_nzcv_sub"};
    auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A taken branch adds the refill to the round. The last round falls through, so it has the
    // store calls without it.
    const std::vector<std::string> back = then(store, {"arm9_refill_cycles"});
    const std::vector<std::string> ret = {"arm9_refill_cycles", "runtime_call_should_return"};
    const std::vector<std::string> yield = {"runtime_tick_slow", "runtime_should_yield_slow"};
    // The adds cost 1 each, so a limit of 3 is reached after three of them. A round of the word
    // loop is five instructions; two rounds and the return make the 11 counted in the last case.
    const Case cases[] = {
        {"third add reaches the limit", kAddsFour, 0, 3, false, kAddsFour + 12, 3, yield},
        {"every charge below the limit", kAddsFour, 0, 100, false, 0x02001000, 5, ret},
        {"back-edge refill reaches the limit", kAddWords, 2, 41, false, kAddWords, 5,
         then(back, yield)},
        {"back-edge below the limit, reported", kAddWords, 2, 1000, true, 0x02001000, 11,
         then(then(back, {"runtime_live_transfer_slow"}), then(store, ret))},
    };
    for (const Case& c : cases) {
        reset_with(*bank_);
        g_cpu.r[0] = c.words ? 0x02300000u : 0u;
        g_cpu.r[1] = c.words;
        g_cpu.r[14] = 0x02001000;
        trt().returns = {0x02001000};
        // The first request is granted, so the call list ends with it in the cases that reach the
        // limit.
        trt().yield_budget = 0;
        g_runtime_live_transfer_trace = c.reported;
        g_nds_fast_limit = g_runtime_cycles + c.limit;
        enter_bank(*bank_, c.entry);
        EXPECT_EQ(names(), c.calls) << c.behaviour;
        EXPECT_EQ(g_cpu.r[15], c.pc) << c.behaviour;
        EXPECT_EQ(g_insn_count, c.counted) << c.behaviour;
    }
}

TEST_F(ProbeBank, EntryAtTheThirdInstructionRunsFromThere) {
    g_cpu.r[0] = 0;
    g_cpu.r[14] = 0x02001000;
    trt().returns = {0x02001000};
    // The entry skips the first two adds. The third and fourth add up to 12, and with the return
    // three instructions are counted.
    enter_bank(*bank_, kAddsFour + 8);
    EXPECT_EQ(g_cpu.r[0], 12u);
    EXPECT_EQ(g_insn_count, 3u);
    EXPECT_EQ(g_cpu.r[15], 0x02001000u);
}

TEST_F(ProbeBank, EntryBetweenOrOutsideInstructionsIsABadEntry) {
    const LiveBankInfo* info = bank_->info();
    void (*host)(void) = nullptr;
    for (uint32_t i = 0; i < info->dispatch_count; i++)
        if (info->dispatch[i].guest_address == kAddsFour) host = info->dispatch[i].host;
    ASSERT_NE(host, nullptr);
    // The three addresses are the middle of an instruction, an instruction of another function,
    // and the first address after the five instructions of this one.
    for (uint32_t pc : {kAddsFour + 2, kStoreWord, kAddsFour + 20}) {
        reset_with(*bank_);
        g_cpu.r[15] = pc;
        host();
        ASSERT_EQ(trt().log.size(), 1u);
        EXPECT_EQ(trt_describe(trt().log[0]), trt_describe({"runtime_dispatch_bad_entry", {pc}}));
        EXPECT_EQ(g_insn_count, 0u);
    }
}

TEST_F(ProbeBank, UnalignedLoadsRotate) {
    trt_poke(0x02300000, 0x44);
    trt_poke(0x02300001, 0x33);
    trt_poke(0x02300002, 0x22);
    trt_poke(0x02300003, 0x11);
    // The bytes make the little-endian word 0x11223344. An address two bytes in reads the aligned
    // word and rotates it right by 16 bits, giving 0x33441122.
    g_cpu.r[0] = 0x02300002;
    charge_of(kLoadWord);
    EXPECT_EQ(g_cpu.r[1], 0x33441122u) << "word rotated right by 16";
    reset_with(*bank_);
    trt_poke(0x02300000, 0xEF);
    trt_poke(0x02300001, 0xBE);
    // The aligned halfword is 0xBEEF. At the odd address it is rotated right by 8 as a 32-bit
    // value, so 0xEF moves to the top byte.
    g_cpu.r[0] = 0x02300001;
    charge_of(kLoadHalf);
    EXPECT_EQ(g_cpu.r[1], 0xEF0000BEu) << "halfword rotated right by 8";
}

TEST_F(ProbeBank, FailedConditionalMultiplyLeavesEverythingAlone) {
    g_cpu.cpsr = 0;
    g_cpu.r[1] = 77;
    g_cpu.r[2] = 3;
    g_cpu.r[3] = 4;
    charge_of(kMulEq);
    EXPECT_EQ(g_cpu.r[1], 77u);
    EXPECT_FALSE(logged("runtime_mul_cycles"));
    reset_with(*bank_);
    g_cpu.cpsr = LIVE_CPSR_Z;
    g_cpu.r[2] = 3;
    g_cpu.r[3] = 4;
    charge_of(kMulEq);
    EXPECT_EQ(g_cpu.r[1], 12u);
    // Entry 0 of the log belongs to the instruction hook, so entry 1 is the first call made for
    // the multiply. Its first argument is the value of r3.
    EXPECT_EQ(trt_describe(trt().log[1]), trt_describe({"runtime_mul_cycles", {4, 1, 0}}));
}

TEST_F(ProbeBank, DeepTraceReportsEachStoreBeforeItsSlowWrite) {
    g_runtime_deep_trace = 1;
    // Two words go below 0x02300100, so r13 ends at 0x023000F8. The lower-numbered register takes
    // the lower address: r1 at 0x023000F8, r2 at 0x023000FC.
    g_cpu.r[13] = 0x02300100;
    g_cpu.r[1] = 0x11;
    g_cpu.r[2] = 0x22;
    charge_of(kPushTwo);
    std::vector<std::string> want = {"runtime_insn_slow", "runtime_trace_event_slow",
                                     "bus_write_u32_slow", "runtime_trace_event_slow",
                                     "bus_write_u32_slow"};
    EXPECT_EQ(names(), want);
    EXPECT_EQ(trt_describe(trt().log[1]),
              trt_describe({"runtime_trace_event_slow", {4, kPushTwo, 0x023000F8, 0x11, 4}}));
    EXPECT_EQ(trt_describe(trt().log[3]),
              trt_describe({"runtime_trace_event_slow", {4, kPushTwo, 0x023000FC, 0x22, 4}}));
    EXPECT_EQ(g_cpu.r[13], 0x023000F8u);
}

TEST_F(ProbeBank, FlagSettingFormsCallTheRuntimeBeforeWriting) {
    // movs r5, r1, lsl #3 at kMixed + 4: carry is bit 29 of r1.
    g_cpu.r[1] = 0x20000001;
    // Shifting 0x20000001 left by 3 pushes bit 29 out as the carry and leaves 8, hence the
    // arguments 8 and 1.
    charge_of(kMixed + 4);
    EXPECT_EQ(trt_describe(trt().log[1]), trt_describe({"arm_set_nzc_logic", {8, 1}}));
    EXPECT_EQ(g_cpu.r[5], 8u);
    // cmp r4, r5 at kMixed + 52.
    reset_with(*bank_);
    g_cpu.r[4] = 3;
    g_cpu.r[5] = 5;
    // 3 - 5 gives 0xFFFFFFFE. The subtraction borrows, so C is clear, and N is the one flag left
    // set.
    charge_of(kMixed + 52);
    EXPECT_EQ(trt_describe(trt().log[1]), trt_describe({"arm_set_nzcv_sub", {3, 5, 0xFFFFFFFE}}));
    EXPECT_EQ(g_cpu.cpsr & 0xF0000000u, static_cast<uint32_t>(LIVE_CPSR_N));
}

TEST_F(ProbeBank, ReturnWithThumbBitSetsTAndPassesLrWhole) {
    g_cpu.r[14] = 0x02001001;
    enter_bank(*bank_, kStoreWord + 4); // bx lr, no matching return recorded
    EXPECT_EQ(g_cpu.r[15], 0x02001000u);
    EXPECT_TRUE(g_cpu.cpsr & LIVE_CPSR_T);
    std::vector<std::string> want = {"arm9_refill_cycles", "runtime_call_should_return",
                                     "runtime_dispatch_with_exchange"};
    ASSERT_EQ(names(), want);
    // Bit 0 chooses the Thumb state. The refill and the exchange need it and get lr unchanged,
    // while the return check gets the plain address.
    EXPECT_EQ(trt().log[0].args, std::vector<uint64_t>{0x02001001});
    EXPECT_EQ(trt().log[1].args, std::vector<uint64_t>{0x02001000});
    EXPECT_EQ(trt().log[2].args, std::vector<uint64_t>{0x02001001});
}

TEST_F(ProbeBank, RegisterCallPushesTheReturnBeforeTheRefill) {
    g_cpu.r[3] = 0x02004000;
    // T is set beforehand so that the test can see the call clear it: r3 holds an even address,
    // which selects ARM state.
    g_cpu.cpsr = LIVE_CPSR_T;
    charge_of(kRegCall);
    EXPECT_EQ(g_cpu.r[14], kRegCall + 4);
    EXPECT_FALSE(g_cpu.cpsr & LIVE_CPSR_T);
    EXPECT_EQ(trt_describe(trt().log[1]),
              trt_describe({"runtime_call_push_return", {kRegCall + 4}}));
    EXPECT_EQ(trt().log[2].name, "arm9_refill_cycles");
}

TEST_F(ProbeBank, CallThatComesBackElsewhereOnlyCancels) {
    g_cpu.r[13] = 0x02300100;
    trt().callee_return_to = 0x02005000;
    g_cpu.r[0] = 1;
    // The call is the second instruction, so its expected return is kDirectCall + 8. As the callee
    // comes back elsewhere, the caller cancels that return and leaves r15 as it found it.
    enter_bank(*bank_, kDirectCall);
    ASSERT_GE(trt().log.size(), 1u);
    EXPECT_EQ(trt_describe(trt().log.back()),
              trt_describe({"runtime_call_cancel_return", {kDirectCall + 8}}));
    EXPECT_EQ(g_cpu.r[15], 0x02005000u);
}

TEST_F(ProbeBank, CallThatComesBackGoesOnWithoutTick) {
    g_cpu.r[0] = 1;
    g_cpu.r[14] = 0x02001000;
    trt().returns = {0x02001000};
    g_cpu.r[13] = 0x02300100;
    enter_bank(*bank_, kDirectCall);
    EXPECT_FALSE(logged("runtime_tick_slow"));
    EXPECT_FALSE(logged("runtime_call_cancel_return"));
    // The shifted address gives 0x80011, its low byte is 17, and (3 + 17) << 1 = 40. Reaching 40
    // needs the instructions after the call to have run.
    EXPECT_EQ(g_cpu.r[0], (1u * 3u + ((0x02000440u >> 6) & 0xFF)) << 1);
    EXPECT_EQ(g_cpu.r[15], 0x02001000u);
}

TEST_F(ProbeBank, GrantedSliceYieldReturnsAtTheLoopTargetAndResumes) {
    trt().slice_budget = 0;
    enter_bank(*bank_, kSliceLoop);
    EXPECT_EQ(g_cpu.r[15], kSliceLoop + 4);
    EXPECT_EQ(g_cpu.r[2], 2u);
    // The second entry starts from the r15 that the yield left. With no yield granted this time,
    // the loop counts r2 from 2 down to 0 and returns.
    trt().slice_budget = -1;
    g_cpu.r[14] = 0x02001000;
    enter_bank(*bank_, g_cpu.r[15]);
    EXPECT_EQ(g_cpu.r[2], 0u);
    EXPECT_EQ(g_cpu.r[15], 0x02001000u);
}

} // namespace
