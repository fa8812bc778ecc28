// One run of a probe bank function: the translation against the reference interpreter, both
// on the quiet test runtime. "mixed" (51 instructions) loads and stores through the test
// runtime's slow paths; "adds" (5 instructions) is data processing and a return only.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "tests/shards/bank_loader.h"
#include "tests/shards/test_runtime.h"

namespace {

constexpr uint32_t kMixed = 0x02200340, kAdds = 0x022001C0;

LoadedBank& probe() {
    static std::unique_ptr<LoadedBank> bank = [] {
        std::string error;
        auto b = load_bank(PROBE_SO, PROBE_DESC, PROBE_PAGE, &error);
        if (!b) std::fprintf(stderr, "[bench] %s\n", error.c_str());
        return b;
    }();
    return *bank;
}

// Memory and the quiet runtime are set up once; each run starts from the same registers.
void setup(const LoadedBank& bank) {
    trt_reset();
    trt().record = false;
    trt_load(bank.ref.page, bank.ref.bytes);
}

void prepare(uint32_t entry) {
    for (int r = 0; r < 13; r++) g_cpu.r[r] = 0x02300000u + 0x40u * r;
    g_cpu.r[3] = 4;
    g_cpu.r[13] = 0x027FFF00;
    g_cpu.r[14] = 0x02001000;
    g_cpu.r[15] = entry;
}

void BM_Translated(benchmark::State& state) {
    uint32_t entry = static_cast<uint32_t>(state.range(0));
    LoadedBank& bank = probe();
    setup(bank);
    void (*host)(void) = bank.info()->dispatch[0].host;
    for (uint32_t i = 0; i < bank.info()->dispatch_count; i++)
        if (bank.info()->dispatch[i].guest_address == entry) host = bank.info()->dispatch[i].host;
    for (auto _ : state) {
        prepare(entry);
        host();
    }
    state.SetItemsProcessed(state.iterations() * (entry == kMixed ? 51 : 5));
}

void BM_Reference(benchmark::State& state) {
    uint32_t entry = static_cast<uint32_t>(state.range(0));
    LoadedBank& bank = probe();
    setup(bank);
    size_t fn = static_cast<size_t>(function_at(bank, entry));
    for (auto _ : state) {
        prepare(entry);
        ref_call(bank.ref, fn);
    }
    state.SetItemsProcessed(state.iterations() * (entry == kMixed ? 51 : 5));
}

BENCHMARK(BM_Translated)->Arg(kMixed)->Arg(kAdds);
BENCHMARK(BM_Reference)->Arg(kMixed)->Arg(kAdds);

} // namespace

BENCHMARK_MAIN();
