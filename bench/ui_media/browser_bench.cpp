// Per-frame cost of the in-window browser open on a folder of 50,000 files, next to the same
// frame on an empty folder, in a headless Dear ImGui frame with the real file services. The
// folder is read once (on the services' worker) before the timing starts; a frame then costs
// the folder's time check and the rows on screen, whatever the folder holds.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "launcher/services/file_services.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/media/media.h"
#include "tests/support/headless_imgui.h"

namespace {
namespace fs = std::filesystem;

fs::path bench_folder(const char* name, int files) {
    fs::path dir = fs::temp_directory_path() / ("vtr-browser-bench-" + std::string(name));
    std::error_code ec;
    if (fs::is_directory(dir, ec) &&
        static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator())) ==
            files)
        return dir;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    char file[64];
    for (int i = 0; i < files; ++i) {
        std::snprintf(file, sizeof file, "Game %05d.nds", i);
        std::ofstream(dir / file);
    }
    return dir;
}

void frame(const LauncherTheme& theme) {
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(720, 0));
    ImGui::Begin("##browser");
    draw_builtin_rom_picker_contents(theme, false);
    ImGui::End();
    ImGui::Render();
}

void run(benchmark::State& state, const char* name, int files) {
    fs::path dir = bench_folder(name, files);
    HeadlessImgui ui(1280, 800);
    const LauncherTheme theme = launcher_theme_for_game("nds");
    ActiveTheme active(&theme);
    MediaServices sv{};
    sv.path_kind = launcher_files_kind;
    sv.current_dir = launcher_files_current_dir;
    sv.listing = launcher_files_listing;
    media_set_services(&sv);
    PickRequest r;
    std::u8string u = dir.u8string();
    r.start_path.assign(u.begin(), u.end());
    r.patterns = {"*.nds"};
    open_builtin_picker(nullptr, std::move(r));
    // The reading happens before the timing: the frames measured draw the kept listing.
    auto t0 = std::chrono::steady_clock::now();
    const FolderListing* l = nullptr;
    do {
        frame(theme);
        l = launcher_files_listing(builtin_picker().folder, builtin_picker().mode,
                                   builtin_picker().patterns);
    } while (!l->ready && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(30));
    state.counters["read_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["entries"] = static_cast<double>(l->entries.size());
    for (auto _ : state) frame(theme);
    ui_pick_teardown();
    launcher_files_listing_reset();
    media_set_services(nullptr);
}

void BM_BrowserFrame_EmptyFolder(benchmark::State& s) { run(s, "empty", 0); }
void BM_BrowserFrame_50000Files(benchmark::State& s) { run(s, "50000", 50000); }

BENCHMARK(BM_BrowserFrame_EmptyFolder)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowserFrame_50000Files)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
