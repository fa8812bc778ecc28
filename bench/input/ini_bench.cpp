// One key edit of a config.ini in memory, a whole settings load, and a save that changes one
// key (read, edit and one-step replace of the file) next to a plain whole-file write.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "launcher/input/ini_kv_write.h"
#include "launcher/services/settings_store.h"
#include "platform/fs.h"

namespace {

// About 6 KB: every binding row of two players, the shell's sections and a foreign one.
std::string sample_file() {
    std::string text = "# settings shared with the game\n";
    for (int p = 1; p <= 2; ++p) {
        text += "[BindingsP" + std::to_string(p) + "]\n";
        for (int i = 0; i < 24; ++i)
            text += "Key" + std::to_string(i) + " = " + std::to_string(4 + i) + "\nPad" +
                    std::to_string(i) + " = " + std::to_string(100 + i % 12) + "\n";
        text += "\n";
    }
    text +=
        "[Graphics]\nWindowScale = 3\nFullscreen = 0\nOutputMethod = OpenGL\n\n"
        "[Sound]\nEnableAudio = true\nAudioFreq = 48000\nVolume = 50\n\n"
        "[Foreign]\n";
    for (int i = 0; i < 40; ++i) text += "key" + std::to_string(i) + " = some value here\n";
    return text;
}

void BM_KvEdit(benchmark::State& state) {
    const std::string text = sample_file();
    for (auto _ : state)
        benchmark::DoNotOptimize(launcher_ini_kv_edit(text, "Sound", "Volume", "80"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_KvEdit);

struct FileFixture {
    std::string path;
    VortiqLauncherCConfig config{};
    FileFixture() {
        path = (std::filesystem::temp_directory_path() / "vtr-ini-bench.ini").string();
        plat_file_write_atomic(path, sample_file(), nullptr);
        config.platform_label = "SUPER NINTENDO";
        config.config_dir = path.c_str();
        config.host_owns_bindings = 1;
    }
    ~FileFixture() { std::filesystem::remove(path); }
};

void BM_SettingsLoad(benchmark::State& state) {
    FileFixture f;
    for (auto _ : state) {
        VortiqLauncherCSettings s{};
        launcher_settings_load(&s, &f.config);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SettingsLoad);

void BM_SettingsSaveOneKey(benchmark::State& state) {
    FileFixture f;
    VortiqLauncherCSettings snapshot{};
    launcher_settings_load(&snapshot, &f.config);
    VortiqLauncherCSettings changed = snapshot;
    for (auto _ : state) {
        changed.volume = changed.volume == 80 ? 81 : 80;
        launcher_settings_save(&changed, &snapshot, &f.config);
    }
}
BENCHMARK(BM_SettingsSaveOneKey);

// The floor under a save: the same bytes written whole through the same one-step replace.
void BM_PlainAtomicWrite(benchmark::State& state) {
    FileFixture f;
    const std::string text = sample_file();
    for (auto _ : state) plat_file_write_atomic(f.path, text, nullptr);
}
BENCHMARK(BM_PlainAtomicWrite);

} // namespace

BENCHMARK_MAIN();
