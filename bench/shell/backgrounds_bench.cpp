// Per-frame cost of each background at 1280 x 800 in a headless Dear ImGui frame, next to the
// same frame with no background, so the difference is what the background adds to an idle
// frame's build.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include "launcher/shell/backgrounds.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "tests/support/headless_imgui.h"

namespace {

void frame(const LauncherTheme* theme, double t) {
    ImGui::NewFrame();
    if (theme)
        draw_background_layers(ImGui::GetBackgroundDrawList(), ImGui::GetForegroundDrawList(),
                               *theme, ImVec2(0, 0), ImVec2(1280, 800), t);
    ImGui::Render();
}

void run(benchmark::State& state, const char* key) {
    HeadlessImgui ui(1280, 800);
    const LauncherTheme theme = launcher_theme_for_game(key);
    double t = 0;
    for (auto _ : state) {
        frame(key ? &theme : nullptr, t);
        t += 1.0 / 60;
    }
    const ImDrawData* d = ImGui::GetDrawData();
    state.counters["vertices"] = d ? d->TotalVtxCount : 0;
}

void BM_EmptyFrame(benchmark::State& s) { run(s, nullptr); }
void BM_Gradient_nds(benchmark::State& s) { run(s, "nds"); }
void BM_GradientScanlines_default(benchmark::State& s) { run(s, "unknown"); }
void BM_Spirals_dreamcast(benchmark::State& s) { run(s, "dreamcast"); }
void BM_GlassCube_psp(benchmark::State& s) { run(s, "psp"); }
void BM_StartupScene_ps2(benchmark::State& s) { run(s, "ps2"); }

BENCHMARK(BM_EmptyFrame);
BENCHMARK(BM_Gradient_nds);
BENCHMARK(BM_GradientScanlines_default);
BENCHMARK(BM_Spirals_dreamcast);
BENCHMARK(BM_GlassCube_psp);
BENCHMARK(BM_StartupScene_ps2);

} // namespace

BENCHMARK_MAIN();
