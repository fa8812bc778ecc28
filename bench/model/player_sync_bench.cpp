// Per-frame cost of matching the players' remembered gamepads to the connected ones (eight
// players, eight pads), next to a copy of the frame's pad list as the floor; and one start-from
// scan of 24 states and 24 replays, the work a host does when the list is refreshed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "launcher/model/model.h"

namespace {

// Times the pad matching and the start scan on made-up data prepared before the timed loops.
// Players holds an initialized model and eight pads; the matching benchmark hands both to the sync
// call on each iteration, always with the same pad list, while the copy benchmark uses only the
// pads. The scan benchmark needs no model: it writes its own tree of files, scans it and removes
// it.
struct Players {
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    LauncherGamepad pads[8] = {};
    Players() {
        VortiqLauncherCConfig c{};
        c.platform_label = "SUPER NINTENDO";
        c.players = 8;
        launcher_model_init(m.get(), nullptr, &c, nullptr);
        for (int i = 0; i < 8; ++i) {
            pads[i].instance_id = static_cast<uint32_t>(100 + i);
            std::snprintf(pads[i].name, sizeof pads[i].name, "Pad");
            // Pads 0, 2, 4 and 6 share one GUID and the odd ones another, so a GUID alone cannot
            // single out a pad.
            std::snprintf(pads[i].guid, sizeof pads[i].guid, "03000000%024d", i % 2);
            std::snprintf(pads[i].identity, sizeof pads[i].identity, "%064d", i);
            m->settings.source[i] = 2;
            std::snprintf(m->settings.gamepad_guid[i], 40, "%s", pads[i].guid);
            // Reversed, so every player's remembered device is found by identity.
            std::snprintf(m->settings.pad_identity[i], 65, "%064d", 7 - i);
        }
    }
    ~Players() { launcher_model_release(m.get()); }
};

void BM_SyncEightPlayers(benchmark::State& state) {
    Players p;
    for (auto _ : state) {
        launcher_model_sync_physical_sources(p.m.get(), p.pads, 8);
        benchmark::DoNotOptimize(p.m->pad_instance);
    }
}
BENCHMARK(BM_SyncEightPlayers);

void BM_CopyPadList(benchmark::State& state) {
    Players p;
    LauncherGamepad copy[8];
    for (auto _ : state) {
        std::memcpy(copy, p.pads, sizeof copy);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyPadList);

void put(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, destroyed at the end of this statement, so the file is closed
    // before put returns.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
}

std::string le32(uint32_t v) {
    std::string s(4, '\0');
    // Low byte first whatever the host's order: 0x306 becomes 06 03 00 00.
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

void BM_StartScan(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / "vtr-start-scan-bench";
    fs::remove_all(root);
    std::string header = "BXSP" + std::string(12, '\0') + le32(7) + std::string(16, '\0');
    std::string chunk = le32(0x306) + le32(0);
    // The explicit 8 keeps the NUL inside the literal; without it the string would stop at seven
    // characters and shift the later fields by one byte. The 720 zero bytes at the end equal the
    // 12 times 60 written in the fields.
    std::string replay = std::string("PSXRTI3\0", 8) + le32(3) + le32(12) + le32(60) + le32(0) +
                         le32(8) + chunk + std::string(12 * 60, '\0');
    for (int i = 0; i < 24; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "state_00C0FFEE_disc%d_slot01.pst", i + 1);
        put(root / "saves" / "scph1001" / name, header);
        std::snprintf(name, sizeof name, "G-boot-20240102-030405Z-%d.psxrpl", i + 1);
        put(root / "saves" / "replays" / name, replay);
    }
    std::string states = (root / "saves").string(), base = root.string();
    // Room for exactly the 24 states and 24 replays; a larger set needs this size and the count
    // passed below raised together.
    LauncherStartEntry entries[48];
    for (auto _ : state) {
        int n = psx_start_scan(states.c_str(), base.c_str(), entries, 48, nullptr);
        benchmark::DoNotOptimize(n);
    }
    fs::remove_all(root);
}
BENCHMARK(BM_StartScan)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
