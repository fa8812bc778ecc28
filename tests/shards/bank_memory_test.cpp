// The guest memory fast paths of a bank: region choice, the live window, the timestamp rule,
// page counters and the written map, and every fall-back to the slow bus. The probe bank's
// routines are also called directly, with the unaligned addresses translated code never
// passes. After each notification the test runtime checks the rules the bank relies on; a
// broken one fails the test in TearDown.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/shards/probe_fixture.h"

namespace {

// Both must stay at or above kTrtRegions, because the routing test uses region < kTrtRegions to
// decide whether there is a buffer to look into.
constexpr uint32_t kSlow = 100, kNoCall = 101; // pseudo regions: the slow bus, no call at all
// Main RAM repeats every 4 MiB, so 0x02400010 and 0x02000010 both become offset 0x10.
constexpr uint32_t kMainMask = 0x3FFFFF;
constexpr uint64_t kAllOnes = ~uint64_t{0};

std::string hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
    return b;
}

// Expected calls go through the same trt_describe as the recorded ones in log(), so the tests
// compare plain strings and a mismatch prints readably.
std::string call(const char* name, std::vector<uint64_t> args) {
    return trt_describe({name, std::move(args)});
}

// Drives the bank's bus routines by symbol name and compares what the runtime recorded with what
// it should have seen. A test that loops over cases calls reset_with first in each round, so that
// log, counters and windows do not carry over.
class FastMemory : public ProbeBank {
protected:
    void TearDown() override {
        for (const std::string& v : trt().violations) ADD_FAILURE() << "runtime rule: " << v;
    }
    // F has to be the routine's exact function type, since the cast checks nothing. The address
    // comes from the nm listing, so the routine need not be exported.
    template <class F>
    F routine(const std::string& name) {
        auto it = bank_->symbols.find(name);
        if (it == bank_->symbols.end()) {
            ADD_FAILURE() << "the probe bank has no " << name;
            return nullptr;
        }
        return reinterpret_cast<F>(it->second);
    }
    // Narrow sizes keep the low bits of v: 0x11223344 written as a halfword stores 0x3344.
    void write(uint32_t size, uint32_t a, uint32_t v) {
        if (size == 4) routine<void (*)(uint32_t, uint32_t)>("bus_write_u32")(a, v);
        if (size == 2)
            routine<void (*)(uint32_t, uint16_t)>("bus_write_u16")(a, static_cast<uint16_t>(v));
        if (size == 1)
            routine<void (*)(uint32_t, uint8_t)>("bus_write_u8")(a, static_cast<uint8_t>(v));
    }
    uint32_t read(uint32_t size, uint32_t a) {
        const char* name = size == 4 ? "bus_read_u32" : size == 2 ? "bus_read_u16" : "bus_read_u8";
        return routine<uint32_t (*)(uint32_t)>(name)(a);
    }
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        for (const TrtCall& c : trt().log) out.push_back(trt_describe(c));
        return out;
    }
    // The active index is looked up at every call because a notification can switch buffers. A
    // reference kept from before a switch still names the old buffer.
    TrtBuffers& current(uint32_t region) {
        return trt().buffers[region][static_cast<size_t>(trt().active[region])];
    }
    // Assembles the value low byte first, the guest's byte order, without going through the bus,
    // so it leaves no trace in the log.
    uint32_t bytes(uint32_t region, uint32_t off, uint32_t size) {
        uint32_t v = 0;
        for (uint32_t i = 0; i < size; i++) v |= uint32_t{current(region).data[off + i]} << (8 * i);
        return v;
    }
    // Where a write of size bytes at a went: the region its notification names with the
    // offset, kSlow for the slow bus.
    std::pair<uint32_t, uint32_t> route(uint32_t size, uint32_t a) {
        // The log is emptied first so that an earlier access cannot decide the answer. A
        // live-window note matches neither test below and is passed over, so the first RAM
        // notification or slow write settles the route.
        trt().log.clear();
        write(size, a, 0x5A5A5A5A);
        for (const TrtCall& c : trt().log) {
            if (c.name == "runtime_before_ram_write")
                return {static_cast<uint32_t>(c.args[0]), static_cast<uint32_t>(c.args[1])};
            if (c.name.rfind("bus_write_", 0) == 0) return {kSlow, 0};
        }
        return {kNoCall, 0};
    }
    // The two notifications of a fast write outside the live window.
    static std::vector<std::string> noted(uint32_t region, uint32_t off, uint32_t size,
                                          uint64_t stamp = 500) {
        // Pages are 4 KiB and the last byte decides the end: offset 0xFFE with size 4 ends at
        // 0x1001, so first is 0 and pages is 2. With size 1 at 0xFFF both ends lie in page 0 and
        // pages is 1.
        uint32_t first = off >> 12, pages = ((off + size - 1) >> 12) - first + 1;
        return {call("runtime_before_ram_write", {region, off, size, stamp}),
                call("runtime_note_code_write_pages", {region, first, pages})};
    }
};

struct WindowCase {
    uint32_t size, address;
    bool reported;
};

TEST_F(FastMemory, WritesTouchingTheLiveWindowAreReportedFirst) {
    // The window runs from 0x027E0000 to 0x027E003F, and one byte inside it is enough. A word at
    // 0x027DFFFC ends at 0x027DFFFF and is not reported; one byte higher it ends at 0x027E0000 and
    // is.
    const WindowCase cases[] = {
        {4, 0x027DFFFC, false}, {4, 0x027DFFFD, true},  {4, 0x027E003C, true},
        {4, 0x027E0040, false}, {2, 0x027DFFFE, false}, {2, 0x027DFFFF, true},
        {2, 0x027E003E, true},  {2, 0x027E0040, false}, {1, 0x027DFFFF, false},
        {1, 0x027E0000, true},  {1, 0x027E003F, true},  {1, 0x027E0040, false},
    };
    for (const WindowCase& c : cases) {
        reset_with(*bank_);
        // The shift keeps the top bytes of the pattern, so v fits its size exactly: 0xA1B2C3D4,
        // 0xA1B2 or 0xA1. The note carries the value at that width.
        uint32_t off = c.address & kMainMask, v = 0xA1B2C3D4u >> (32 - 8 * c.size);
        // Has to be read before the write, since the note reports the value being replaced.
        uint32_t old = bytes(kTrtMain, off, c.size);
        write(c.size, c.address, v);
        std::vector<std::string> want;
        if (c.reported)
            want.push_back(call("runtime_note_live_write", {c.address, c.size, old, v}));
        for (const std::string& n : noted(kTrtMain, off, c.size)) want.push_back(n);
        EXPECT_EQ(log(), want) << c.size << " bytes at " << hex(c.address);
        EXPECT_EQ(bytes(kTrtMain, off, c.size), v);
    }
}

TEST_F(FastMemory, TranslatedStoreNotifiesInOrderThenStoresCountsAndMarks) {
    g_cpu.r[0] = 0x027E0010;
    g_cpu.r[1] = 0xCAFEF00D;
    // A stamp other than the default 500 shows that the translated store passes this variable on.
    g_bus_master_write_timestamp = 77;
    uint32_t off = 0x027E0010 & kMainMask, old = bytes(kTrtMain, off, 4);
    charge_of(kStoreWord);
    // The instruction hook comes first, then the live note, then the two RAM notifications. The
    // old value in the live note also shows that nothing was stored before it was sent.
    std::vector<std::string> want = {
        call("runtime_insn_slow", {1}),
        call("runtime_note_live_write", {0x027E0010, 4, old, 0xCAFEF00D}),
        call("runtime_before_ram_write", {kTrtMain, off, 4, 77}),
        call("runtime_note_code_write_pages", {kTrtMain, off >> 12, 1})};
    EXPECT_EQ(log(), want);
    EXPECT_EQ(bytes(kTrtMain, off, 4), 0xCAFEF00Du);
    const TrtBuffers& b = current(kTrtMain);
    EXPECT_EQ(b.pages[off >> 12], 1u);
    EXPECT_EQ(b.pages[(off >> 12) - 1], 0u);
    // Looks two bytes to either side of the word, so a mark that is too wide or shifted shows up
    // as well as a missing one.
    for (uint32_t i = off - 2; i < off + 6; i++)
        EXPECT_EQ(b.written[i], i >= off && i < off + 4 ? 1 : 0) << hex(i);
}

TEST_F(FastMemory, PageCounterWrapsToOneNeverZero) {
    // Zero is skipped on overflow: 0xFFFFFFFF goes to 1. A counter at 0 therefore keeps meaning
    // that the page has had no counted write.
    const struct {
        uint32_t before, after;
    } cases[] = {{0, 1}, {1, 2}, {0xFFFFFFFE, 0xFFFFFFFF}, {0xFFFFFFFF, 1}};
    for (const auto& c : cases) {
        reset_with(*bank_);
        current(kTrtMain).pages[3] = c.before;
        write(2, 0x02003010, 0xBEEF);
        EXPECT_EQ(current(kTrtMain).pages[3], c.after) << hex(c.before);
    }
}

TEST_F(FastMemory, WriteAcrossAPageBoundaryCountsBothPages) {
    const struct {
        // The word at 0xFFE covers 0xFFE to 0x1001 and touches pages 0 and 1, while the word at
        // 0xFFC ends at 0xFFF and stays in page 0. Each page counts once per write, however many
        // of its bytes are hit.
        uint32_t size, address, pages;
    } cases[] = {{4, 0x02000FFE, 2}, {2, 0x02000FFF, 2}, {4, 0x02000FFC, 1}, {1, 0x02000FFF, 1}};
    for (const auto& c : cases) {
        reset_with(*bank_);
        write(c.size, c.address, 0x01020304);
        uint32_t off = c.address & kMainMask;
        EXPECT_EQ(log(), noted(kTrtMain, off, c.size)) << hex(c.address);
        const TrtBuffers& b = current(kTrtMain);
        EXPECT_EQ(b.pages[0], 1u) << hex(c.address);
        EXPECT_EQ(b.pages[1], c.pages == 2 ? 1u : 0u) << hex(c.address);
        for (uint32_t i = 0xFF8; i < 0x1008; i++)
            EXPECT_EQ(b.written[i], i >= off && i < off + c.size ? 1 : 0) << hex(i);
    }
}

TEST_F(FastMemory, AccessRunningPastTheBufferGoesSlowAndLeavesCountersAndMap) {
    // The buffer's last offset is 0x3FFFFF. A word at 0x3FFFFE would need 0x400001, so the whole
    // access goes to the slow bus; it is neither split nor wrapped to offset 0. A word at 0x3FFFFC
    // fits exactly and stays fast.
    const struct {
        uint32_t size, address;
        bool slow;
    } cases[] = {{4, 0x023FFFFE, true},  {4, 0x023FFFFD, true},  {2, 0x023FFFFF, true},
                 {1, 0x023FFFFF, false}, {4, 0x023FFFFC, false}, {2, 0x023FFFFE, false}};
    for (const auto& c : cases) {
        reset_with(*bank_);
        // A copy, not a reference: the counters and map are compared with it after the write.
        TrtBuffers before = current(kTrtMain);
        write(c.size, c.address, 0x11223344);
        if (c.slow) {
            const char* name = c.size == 4 ? "bus_write_u32_slow" : "bus_write_u16_slow";
            uint32_t v = c.size == 4 ? 0x11223344u : 0x3344u;
            EXPECT_EQ(log(), std::vector<std::string>{call(name, {c.address, v})})
                << hex(c.address);
            EXPECT_EQ(current(kTrtMain).pages, before.pages);
            EXPECT_EQ(current(kTrtMain).written, before.written);
        } else {
            EXPECT_EQ(log(), noted(kTrtMain, c.address & kMainMask, c.size)) << hex(c.address);
        }
        trt().log.clear();
        uint32_t want = trt_peek(c.address);
        for (uint32_t i = 1; i < c.size; i++) want |= uint32_t{trt_peek(c.address + i)} << (8 * i);
        // Cleared once more so that the comparison below sees nothing but the calls made by the
        // read.
        trt().log.clear();
        EXPECT_EQ(read(c.size, c.address), want) << hex(c.address);
        const char* slow_read = c.size == 4 ? "bus_read_u32_slow" : "bus_read_u16_slow";
        EXPECT_EQ(log(), c.slow ? std::vector<std::string>{call(slow_read, {c.address})}
                                : std::vector<std::string>{})
            << "read of " << c.size << " at " << hex(c.address);
    }
}

TEST_F(FastMemory, TimestampIsTheBusMastersOrHalfTheCyclesWhenAllOnes) {
    // All ones means that no bus master stamp is set, and half the cycle count is used, rounded
    // down: 1001 gives 500. One less than all ones is an ordinary stamp and passes unchanged. In
    // the last case the live note adds 100 cycles first, so (1001 + 100) / 2 gives 550; reading
    // the counter too early would give 500.
    const struct {
        uint64_t stamp, cycles;
        uint32_t note_cycles, address;
        uint64_t passed;
    } cases[] = {
        {kAllOnes, 1001, 0, 0x02000100, 500},
        {kAllOnes, 0, 0, 0x02000100, 0},
        {12345, 1001, 0, 0x02000100, 12345},
        {kAllOnes - 1, 7, 0, 0x02000100, kAllOnes - 1},
        // Read after the live-window note, which may have moved the cycle counter.
        {kAllOnes, 1001, 100, 0x027E0000, 550},
    };
    for (const auto& c : cases) {
        reset_with(*bank_);
        g_bus_master_write_timestamp = c.stamp;
        g_runtime_cycles = c.cycles;
        trt().note_cycles = c.note_cycles;
        write(4, c.address, 1);
        uint64_t passed = 0;
        for (const TrtCall& t : trt().log)
            if (t.name == "runtime_before_ram_write") passed = t.args[3];
        EXPECT_EQ(passed, c.passed) << hex(c.stamp) << " with cycles " << c.cycles;
    }
}

// setup changes the globals after reset_with, so each case starts from the default windows. offset
// is not compared when region is kSlow.
struct RouteCase {
    const char* behaviour;
    std::function<void()> setup;
    uint32_t size, address, region, offset;
};

TEST_F(FastMemory, RegionChoiceFollowsTheWindowsInOrder) {
    auto dtcm = [](uint32_t base, uint32_t limit) {
        // Captures by value, because the setup runs long after this helper's parameters are gone.
        return [=] {
            g_busf_dtcm_base = base;
            g_busf_dtcm_limit = limit;
        };
    };
    auto itcm_and_dtcm = [](uint32_t limit) {
        return [=] {
            g_busf_itcm_limit = limit;
            g_busf_dtcm_base = 0x02300000;
            g_busf_dtcm_limit = 0x4000;
        };
    };
    auto none = [] {};
    // The order is ITCM, then DTCM, then the fixed ranges, and the first window that claims an
    // address keeps it. With DTCM based at 0x027C0002, address 0x027C4000 has offset 0x3FFE,
    // inside the limit, but the word would end past 0x4000; it goes slow and does not fall through
    // to main RAM. A claimed window with no buffer behaves the same way. ITCM offsets are masked
    // with 0x7FFF, so 0x01FFFFFC becomes 0x7FFC, whereas a DTCM offset is the plain distance from
    // its base.
    const RouteCase cases[] = {
        {"last DTCM byte", dtcm(0x027C0000, 0x3000), 1, 0x027C2FFF, kTrtDtcm, 0x2FFF},
        {"first byte past DTCM", dtcm(0x027C0000, 0x3000), 1, 0x027C3000, kTrtMain, 0x3C3000},
        {"byte below DTCM", dtcm(0x027C0000, 0x3000), 1, 0x027BFFFF, kTrtMain, 0x3BFFFF},
        {"first DTCM word", dtcm(0x027C0000, 0x3000), 4, 0x027C0000, kTrtDtcm, 0},
        {"DTCM is not masked", dtcm(0x027C0000, 0x4000), 4, 0x027C3FFC, kTrtDtcm, 0x3FFC},
        {"DTCM word running past the buffer", dtcm(0x027C0002, 0x4000), 4, 0x027C4000, kSlow, 0},
        {"DTCM over main RAM wins", dtcm(0x02300000, 0x4000), 4, 0x02300010, kTrtDtcm, 0x10},
        {"ITCM above main wins over both", itcm_and_dtcm(0x02400000), 4, 0x02300010, kTrtItcm,
         0x0010},
        {"ITCM limit is exclusive", itcm_and_dtcm(0x02000000), 4, 0x02000000, kTrtMain, 0},
        {"ITCM is masked", itcm_and_dtcm(0x02000000), 4, 0x01FFFFFC, kTrtItcm, 0x7FFC},
        {"below main RAM", none, 4, 0x01FFFFFC, kSlow, 0},
        {"main RAM start", none, 4, 0x02000000, kTrtMain, 0},
        {"main RAM end", none, 4, 0x02FFFFFC, kTrtMain, 0x3FFFFC},
        {"main RAM mirror", none, 4, 0x02400010, kTrtMain, 0x10},
        {"low work RAM start", none, 2, 0x03000000, kTrtWramLo, 0},
        {"low work RAM end", none, 2, 0x037FFFFE, kTrtWramLo, 0x7FFE},
        {"high work RAM start", none, 1, 0x03800000, kTrtWramHi, 0},
        {"high work RAM end", none, 1, 0x03FFFFFF, kTrtWramHi, 0xFFFF},
        {"past the work RAM", none, 4, 0x04000000, kSlow, 0},
        {"no main RAM buffer", [] { g_busf_main.data = nullptr; }, 4, 0x02000010, kSlow, 0},
        {"no DTCM buffer",
         [] {
             g_busf_dtcm_base = 0x027C0000;
             g_busf_dtcm_limit = 0x4000;
             g_busf_dtcm.data = nullptr;
         },
         4, 0x027C0010, kSlow, 0},
        {"deep trace", [] { g_runtime_deep_trace = 1; }, 4, 0x02000010, kSlow, 0},
    };
    for (const RouteCase& c : cases) {
        reset_with(*bank_);
        c.setup();
        auto [region, offset] = route(c.size, c.address);
        EXPECT_EQ(region, c.region) << c.behaviour;
        // An offset means something only when the region is right and has a buffer, so a wrong
        // region is reported once instead of twice.
        if (region == c.region && region != kSlow) {
            EXPECT_EQ(offset, c.offset) << c.behaviour;
        }
        // A read takes the same way: it makes no call when fast and reads the same byte.
        if (region != kSlow && region < kTrtRegions) current(region).data[offset] = 0xE7;
        trt().log.clear();
        uint32_t v = read(c.size, c.address);
        EXPECT_EQ(trt().log.empty(), c.region != kSlow) << c.behaviour;
        // The low byte is enough for every size, since the marker was planted at the first byte of
        // the access.
        if (c.region < kTrtRegions) {
            EXPECT_EQ(v & 0xFF, 0xE7u) << c.behaviour;
        }
    }
}

// pc picks the probe instruction to run, and slow tells whether the load should add a slow bus
// call to the log.
struct LoadCase {
    const char* behaviour;
    std::function<void()> setup;
    uint32_t pc, address;
    bool slow;
};

TEST_F(FastMemory, UnalignedLoadsRotateOnEveryPath) {
    // With an odd base, the aligned guest address 0x027C0010 sits at buffer offset 0xF. This
    // catches code that aligns the offset instead of the address.
    auto odd_dtcm = [] {
        g_busf_dtcm_base = 0x027C0001;
        g_busf_dtcm_limit = 0x4000;
    };
    auto no_main = [] { g_busf_main.data = nullptr; };
    auto none = [] {};
    const LoadCase cases[] = {
        {"word, offset 1", none, kLoadWord, 0x02300001, false},
        {"word, offset 2", none, kLoadWord, 0x02300002, false},
        {"word, offset 3", none, kLoadWord, 0x02300003, false},
        {"word, slow, offset 2", no_main, kLoadWord, 0x02300002, true},
        {"word at an odd DTCM offset", odd_dtcm, kLoadWord, 0x027C0013, false},
        {"halfword, odd", none, kLoadHalf, 0x02300001, false},
        {"halfword, slow, odd", no_main, kLoadHalf, 0x02300003, true},
        {"halfword at an odd DTCM offset", odd_dtcm, kLoadHalf, 0x027C0011, false},
        {"byte, odd", none, kLoadByte, 0x02300003, false},
        {"byte, slow", no_main, kLoadByte, 0x02300003, true},
    };
    for (const LoadCase& c : cases) {
        reset_with(*bank_);
        c.setup();
        // Runs after setup, so the bytes land where the load will look for them. The eight bytes
        // from the aligned address are 0x01, 0x11, 0x21 and so on, all different, so a wrong
        // rotation cannot give the right value.
        for (uint32_t i = 0; i < 8; i++) trt_poke((c.address & ~7u) + i, uint8_t(0x10 * i + 1));
        uint32_t word = 0, a = c.address;
        for (uint32_t i = 0; i < 4; i++) word |= uint32_t{trt_peek((a & ~3u) + i)} << (8 * i);
        uint32_t half = trt_peek(a & ~1u) | uint32_t{trt_peek((a & ~1u) + 1)} << 8;
        // A load reads the aligned unit and rotates the addressed byte to the bottom. The word
        // 0x31211101 at offset 1 gives 0x01312111. An odd halfword rotates within 32 bits, so
        // 0x1101 gives 0x01000011, with the low byte moved to the top. Bytes are not rotated.
        uint32_t want = c.pc == kLoadWord   ? (word >> (8 * (a & 3))) | (word << (32 - 8 * (a & 3)))
                        : c.pc == kLoadHalf ? (a & 1 ? (half >> 8) | (half << 24) : half)
                                            : trt_peek(a);
        if (c.pc == kLoadWord && (a & 3) == 0) want = word;
        g_cpu.r[0] = a;
        charge_of(c.pc);
        EXPECT_EQ(g_cpu.r[1], want) << c.behaviour;
        EXPECT_EQ(trt().log.size(), c.slow ? 2u : 1u) << c.behaviour; // the hook, the slow read
    }
}

TEST_F(FastMemory, LiteralLoadStillHonoursTheTcmWindows) {
    // An ARM instruction sees pc as its own address plus 8, which is where this load finds its
    // word.
    constexpr uint32_t pool = kLoadLiteral + 8;
    auto plant = [this](uint32_t region, uint32_t off) {
        for (uint32_t i = 0; i < 4; i++) current(region).data[off + i] = uint8_t(0xC0 + i);
    };
    charge_of(kLoadLiteral);
    EXPECT_EQ(g_cpu.r[1], 0x12345678u) << "from main RAM, where the bank's page lives";
    EXPECT_EQ(log().size(), 1u);

    reset_with(*bank_);
    g_busf_dtcm_base = kLoadLiteral;
    g_busf_dtcm_limit = 0x40;
    // The window starts at the instruction itself, so the pool lies at DTCM offset 8. The planted
    // bytes C0 to C3 read low byte first as 0xC3C2C1C0, which cannot be confused with the word in
    // the page.
    plant(kTrtDtcm, 8);
    charge_of(kLoadLiteral);
    EXPECT_EQ(g_cpu.r[1], 0xC3C2C1C0u) << "a DTCM window over the pool";

    reset_with(*bank_);
    // The limit only has to lie above the pool; the offset then comes from masking the pool
    // address.
    g_busf_itcm_limit = 0x02300000;
    plant(kTrtItcm, pool & 0x7FFF);
    charge_of(kLoadLiteral);
    EXPECT_EQ(g_cpu.r[1], 0xC3C2C1C0u) << "an ITCM limit above the pool";

    reset_with(*bank_);
    g_busf_main.data = nullptr;
    // Loaded again after the main pointer is cleared, so the slow bus has the page's bytes to
    // return. The slow read expected below shows that the literal is fetched at run time and not
    // built into the translated code.
    trt_load(bank_->ref.page, bank_->ref.bytes);
    charge_of(kLoadLiteral);
    EXPECT_EQ(g_cpu.r[1], 0x12345678u);
    EXPECT_EQ(log(), (std::vector<std::string>{call("runtime_insn_slow", {1}),
                                               call("bus_read_u32_slow", {pool})}));
}

TEST_F(FastMemory, WithoutAMainBufferTranslatedCodeUsesOnlyTheSlowBus) {
    g_busf_main.data = nullptr;
    g_cpu.r[13] = 0x02300100;
    for (int r = 4; r <= 11; r++) g_cpu.r[r] = 0x100u * r;
    g_cpu.r[14] = 0x02001000;
    charge_of(kPushNine);
    std::vector<std::string> want = {call("runtime_insn_slow", {1})};
    // Nine registers take 36 bytes, so the lowest address is 0x02300100 - 0x24 = 0x023000DC. The
    // stores go upwards with r4 first: k = 0 writes 0x400, k = 7 writes 0xB00 from r11, and k = 8
    // writes r14 at 0x023000FC.
    for (uint32_t k = 0; k < 9; k++)
        want.push_back(call("bus_write_u32_slow",
                            {0x023000DC + 4 * k, k < 8 ? 0x100u * (k + 4) : 0x02001000u}));
    EXPECT_EQ(log(), want);
    // Checks every region, so a count made in the wrong buffer would show too.
    for (uint32_t i = 0; i < kTrtRegions; i++)
        for (uint32_t c : current(i).pages) ASSERT_EQ(c, 0u);
}

TEST_F(FastMemory, PointersAreReadAgainAfterEachNotification) {
    // Each bit makes one kind of notification move the buffers; the last case moves them at all
    // three.
    const uint32_t cases[] = {kTrtNoteLive, kTrtNoteBefore, kTrtNotePages,
                              kTrtNoteLive | kTrtNoteBefore | kTrtNotePages};
    for (uint32_t moves : cases) {
        reset_with(*bank_);
        trt().move_on = moves;
        // The address lies in the live window so that all three notifications happen in one write.
        write(4, 0x027E0004, 0x0BADF00D);
        uint32_t off = 0x027E0004 & kMainMask;
        // current() now names the buffer active after the last move. The data, marks and counter
        // must all be there, so a pointer loaded before a notification and used after it would
        // fail here.
        EXPECT_EQ(bytes(kTrtMain, off, 4), 0x0BADF00Du) << "moves " << moves;
        EXPECT_EQ(current(kTrtMain).written[off], 1) << "moves " << moves;
        EXPECT_EQ(current(kTrtMain).written[off + 3], 1) << "moves " << moves;
        EXPECT_EQ(current(kTrtMain).pages[off >> 12], 1u) << "moves " << moves;
        // Entry 0 is the live note and entry 1 the notification before the write.
        EXPECT_EQ(trt().log[1].args[0], kTrtMain) << "the hook names the buffer of the moment";
    }
}

} // namespace
