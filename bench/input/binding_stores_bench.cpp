// What the controller page asks of the binding stores: the profile in use, asked every frame
// (cached, and afresh over a folder of profiles), a pad label from memory, and one pad binding
// change, which rewrites input.ini in one step, next to a plain one-step write of its bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "launcher/input/kb_profiles.h"
#include "launcher/input/pad_layouts.h"
#include "platform/fs.h"

namespace {

// Runs the profile and pad binding stores against real files in one temporary folder, which is
// built on first use and removed at program exit. g_codes stands for the current key bindings: the
// adapter's callbacks read and write it, and building the folder leaves it in a state that no
// saved profile has. The pad benchmarks share input.ini in that folder, and the plain write copies
// what the rewrite benchmark left there, so it has to run after it.
int32_t g_codes[12];
constexpr const char* kIds[12] = {"up", "down", "left", "right", "a",     "b",
                                  "x",  "y",    "l",    "r",     "start", "select"};
int32_t get(const VuiKbpAdapter*, const char*, int, int i, int) { return g_codes[i]; }
int32_t def(const VuiKbpAdapter*, int, int i, int) { return 4 + i; }
void apply(const VuiKbpAdapter*, const char*, int, const int32_t* c) {
    for (int i = 0; i < 12; ++i) g_codes[i] = c[i];
}
// The 12 matches the sizes of g_codes and kIds and the loop in apply. The callbacks index without
// a bounds check, so these change together.
const VuiKbpAdapter kAdapter = {"bench", nullptr, nullptr, nullptr, 1,     12,
                                1,       kIds,    get,     def,     apply, nullptr,
                                nullptr, nullptr, nullptr, nullptr};

struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "vtr-binds-bench";
    // Built from path, so it has to be declared after it: members are initialized in declaration
    // order.
    std::string text = path.string();
    Folder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        // Slots 0 to 7 are written twice and end at 42 to 49; slots 8 to 11 hold 38 to 41. The
        // next loop then varies slot 0 alone, from 40 to 59, so the twenty profiles differ in one
        // code.
        for (int i = 0; i < 20; ++i) g_codes[i % 12] = 30 + i;
        for (int n = 0; n < 20; ++n) {
            g_codes[0] = 40 + n;
            vui_kbp_save_as(&kAdapter, text.c_str(), ("Profile " + std::to_string(n)).c_str(),
                            nullptr, 0, 1);
        }
        g_codes[0] = 99; // matches none of them: every profile is read when the cache is cold
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

Folder& folder() {
    static Folder f;
    return f;
}

void BM_KbpInUseCached(benchmark::State& state) {
    const char* dir = folder().text.c_str();
    char name[40];
    for (auto _ : state)
        benchmark::DoNotOptimize(vui_kbp_in_use(&kAdapter, dir, nullptr, 0, name, sizeof name));
}
BENCHMARK(BM_KbpInUseCached);

void BM_KbpInUseFresh(benchmark::State& state) {
    const char* dir = folder().text.c_str();
    char name[40];
    for (auto _ : state) {
        // Inside the timed loop, so the cost of dropping the cache counts too.
        vui_kbp_invalidate();
        benchmark::DoNotOptimize(vui_kbp_in_use(&kAdapter, dir, nullptr, 0, name, sizeof name));
    }
}
BENCHMARK(BM_KbpInUseFresh)->Unit(benchmark::kMicrosecond);

std::string pad_file() { return (folder().path / "input.ini").string(); }

void BM_PadLabel(benchmark::State& state) {
    const std::string path = pad_file();
    vui_psx_pad_binds_init(path.c_str());
    char out[48];
    for (auto _ : state) {
        vui_psx_pad_binds_label(path.c_str(), "030000005e0400008e02000010010000", 7, out,
                                sizeof out);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_PadLabel);

void BM_PadSetRewrite(benchmark::State& state) {
    const std::string path = pad_file();
    vui_psx_pad_binds_init(path.c_str());
    for (int p = 0; p < 8; ++p)
        vui_psx_pad_binds_remember(path.c_str(), ("0300pad" + std::to_string(p)).c_str(), "Pad",
                                   20);
    int button = 0;
    // Cycles through 0 to 14, so no call repeats the change made just before it.
    for (auto _ : state) vui_psx_pad_binds_set(path.c_str(), "0300pad3", 4, 1, (button++) % 15, 0);
}
BENCHMARK(BM_PadSetRewrite)->Unit(benchmark::kMicrosecond);

void BM_PlainAtomicWrite(benchmark::State& state) {
    const std::string path = pad_file();
    std::string text;
    plat_file_read_all(path, &text);
    const std::string copy = path + ".plain";
    for (auto _ : state) plat_file_write_atomic(copy, text, nullptr);
    std::filesystem::remove(copy);
}
BENCHMARK(BM_PlainAtomicWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
