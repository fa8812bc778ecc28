// Probe bank functions on the quiet test runtime: the translation against the reference
// interpreter. "mixed" (51 instructions) loads and stores all sizes; "adds" (5 instructions)
// is data processing and a return only; "add words" reads, adds to and writes back every
// word of a 64 KiB main-RAM buffer, once on the fast paths, once forced onto the test
// runtime's slow bus (no main-RAM buffer: one call per access into its paged memory), and in
// the reference interpreter, which models the same fast paths. "access" is the same read and
// write-back of every word without the instruction sequence around it: the bank's own fast
// routines (one call each) against the test runtime's slow bus functions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/shards/bank_loader.h"
#include "tests/shards/test_runtime.h"

namespace {

constexpr uint32_t kMixed = 0x02200340, kAdds = 0x022001C0, kAddWords = 0x02200500;
constexpr uint32_t kBuffer = 0x02300000, kWords = 64 * 1024 / 4;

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
    if (entry == kAddWords) {
        g_cpu.r[0] = kBuffer;
        g_cpu.r[1] = kWords;
        g_cpu.r[2] = 3;
    }
    g_cpu.r[13] = 0x027FFF00;
    g_cpu.r[14] = 0x02001000;
    g_cpu.r[15] = entry;
}

uint32_t instructions(uint32_t entry) {
    return entry == kMixed ? 51 : entry == kAdds ? 5 : 5 * kWords + 1;
}

void (*host_of(const LoadedBank& bank, uint32_t entry))(void) {
    for (uint32_t i = 0; i < bank.info()->dispatch_count; i++)
        if (bank.info()->dispatch[i].guest_address == entry) return bank.info()->dispatch[i].host;
    return nullptr;
}

// slow_bus: main RAM has no buffer, so every access of the run goes to the slow bus.
void BM_Translated(benchmark::State& state, bool slow_bus) {
    uint32_t entry = static_cast<uint32_t>(state.range(0));
    LoadedBank& bank = probe();
    setup(bank);
    if (slow_bus) {
        g_busf_main.data = nullptr;
        trt_load(bank.ref.page, bank.ref.bytes);
    }
    void (*host)(void) = host_of(bank, entry);
    for (auto _ : state) {
        prepare(entry);
        host();
    }
    state.SetItemsProcessed(state.iterations() * instructions(entry));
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
    state.SetItemsProcessed(state.iterations() * instructions(entry));
}

// Reads and writes back every word of the buffer through one routine call per access.
void BM_Access(benchmark::State& state, bool slow_bus) {
    LoadedBank& bank = probe();
    setup(bank);
    uint32_t (*read)(uint32_t) = bus_read_u32_slow;
    void (*write)(uint32_t, uint32_t) = bus_write_u32_slow;
    if (slow_bus) {
        g_busf_main.data = nullptr;
        trt_load(bank.ref.page, bank.ref.bytes);
    } else {
        read = reinterpret_cast<uint32_t (*)(uint32_t)>(bank.symbols.at("bus_read_u32"));
        write = reinterpret_cast<void (*)(uint32_t, uint32_t)>(bank.symbols.at("bus_write_u32"));
    }
    for (auto _ : state)
        for (uint32_t a = kBuffer; a < kBuffer + 4 * kWords; a += 4) write(a, read(a) + 3);
    state.SetItemsProcessed(state.iterations() * 2 * kWords);
}

BENCHMARK_CAPTURE(BM_Translated, fast_paths, false)->Arg(kMixed)->Arg(kAdds)->Arg(kAddWords);
BENCHMARK_CAPTURE(BM_Translated, slow_bus, true)->Arg(kAddWords);
BENCHMARK(BM_Reference)->Arg(kMixed)->Arg(kAdds)->Arg(kAddWords);
BENCHMARK_CAPTURE(BM_Access, fast_paths, false);
BENCHMARK_CAPTURE(BM_Access, slow_bus, true);

// Prints the usual table, then how the three runs of the 64 KiB loop compare (the best of
// --benchmark_repetitions each).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The best repetition: on a shared machine the others measure the neighbours too.
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            auto [it, fresh] = times_.emplace(r.run_name.str(), r.GetAdjustedRealTime());
            if (!fresh && r.GetAdjustedRealTime() < it->second)
                it->second = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::string arg = "/" + std::to_string(kAddWords);
        double fast = times_["BM_Translated/fast_paths" + arg],
               slow = times_["BM_Translated/slow_bus" + arg], ref = times_["BM_Reference" + arg];
        if (fast > 0)
            std::printf(
                "64 KiB read-add-write: fast path %.1f us, slow bus %.1f us (%.1fx), "
                "reference interpreter %.1f us (%.1fx)\n",
                fast / 1e3, slow / 1e3, slow / fast, ref / 1e3, ref / fast);
        double access = times_["BM_Access/fast_paths"], slow_access = times_["BM_Access/slow_bus"];
        if (access > 0)
            std::printf("64 KiB accesses alone: fast routines %.1f us, slow bus %.1f us (%.1fx)\n",
                        access / 1e3, slow_access / 1e3, slow_access / access);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
