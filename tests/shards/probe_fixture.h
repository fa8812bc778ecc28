// Loading the fixture banks and the probe bank into a freshly reset test runtime, and the
// fixture for tests that run single probe instructions.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/shards/bank_loader.h"
#include "tests/shards/test_runtime.h"

// Functions of the probe bank (tests/shards/probe).
constexpr uint32_t kStoreWord = 0x02200000, kPushNine = 0x02200040, kLoadWord = 0x02200080,
                   kStoreHalf = 0x022000C0, kLoadHalf = 0x02200100, kMulEq = 0x02200140,
                   kPushTwo = 0x02200180, kAddsFour = 0x022001C0, kBranchEq = 0x02200200,
                   kRegCall = 0x02200240, kSliceLoop = 0x02200280, kDirectCall = 0x022002C0,
                   kMixed = 0x02200340, kAddWords = 0x02200500, kLoadByte = 0x02200540,
                   kStoreByte = 0x02200580, kLoadLiteral = 0x022005C0;

// A failed load is recorded with its error text but does not stop the test, and the result is then
// null. Callers must therefore assert on the pointer before using it.
inline std::unique_ptr<LoadedBank> load_named(const std::string& so, const std::string& desc,
                                              const std::string& page) {
    std::string error;
    auto bank = load_bank(so, desc, page, &error);
    EXPECT_TRUE(bank) << error;
    return bank;
}

// The page text is used verbatim in three file names, so it must be spelled as in them, for
// example 02046000 or 0213c000.
inline std::unique_ptr<LoadedBank> load_fixture(const std::string& page) {
    std::string name = "nds_live_arm9_" + page;
    return load_named(std::string(SHARD_FIXTURE_DIR) + "/" + name + ".so",
                      std::string(SHARD_BANKS_DIR) + "/" + name + ".bank",
                      std::string(SHARD_FIXTURE_PAGES) + "/" + name + ".bin");
}

inline std::unique_ptr<LoadedBank> load_probe() {
    return load_named(PROBE_SO, PROBE_DESC, PROBE_PAGE);
}

// The reset comes first so that the page's bytes go into the layout it has just set up.
inline void reset_with(const LoadedBank& bank, const TrtLayout& layout = TrtLayout{}) {
    trt_reset(layout);
    trt_load(bank.ref.page, bank.ref.bytes);
}

class ProbeBank : public ::testing::Test {
protected:
    void SetUp() override {
        bank_ = load_probe();
        ASSERT_TRUE(bank_);
        // Needs a loaded bank, since the guest bytes come from its reference half.
        reset_with(*bank_);
    }
    // Runs exactly one instruction at pc (the hook unwinds after it) and returns its charge.
    uint32_t charge_of(uint32_t pc) {
        g_insn_hook_armed = 1;
        // The limit is set relative to the running count, so a test can measure several
        // instructions in turn.
        trt().unwind_at_insn = g_insn_count + 1;
        // The charge is the difference of two readings, so the clock need not start at zero.
        uint64_t before = g_runtime_cycles;
        enter_bank(*bank_, pc);
        return static_cast<uint32_t>(g_runtime_cycles - before);
    }
    // Matches the whole name exactly and ignores arguments and position; use names() when order
    // matters.
    bool logged(const std::string& name) const {
        for (const auto& c : trt().log)
            if (c.name == name) return true;
        return false;
    }
    // Keeps log order and repeated calls.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : trt().log) out.push_back(c.name);
        return out;
    }
    std::unique_ptr<LoadedBank> bank_;
};
