// The launcher window against the smallest SDL3 + OpenGL 3.3 + Dear ImGui program, in one run on
// the same display and driver:
//   1. process start to first presented frame (median of several starts each), for the test
//      host without a game and for the launcher program with the sample cartridge beside it;
//   2. CPU time over 10 idle seconds with the window open (the test host, then the program on
//      its verified dashboard), each beside the minimal program with the same 16 ms
//      wait-and-draw pacing;
//   3. the build of one idle frame of the DS program's dashboard with the sample game
//      (everything before the GL draw) in a headless Dear ImGui context with the launcher's
//      fonts, style and frame.
// Goals: 1 and 2 at most 1.25 times the minimal program, 3 under 1 ms at 1100 x 768 and under
// 2 ms at 1920 x 1080. The launcher does not
// draw an idle frame again that would put the same pixels on screen; a running script turns
// that off, so VEZ_SCRIPT="wait:900;quit" measures the cost of drawing every frame. Linux only (it
// reads the children's CPU time from /proc). Run it under xvfb-run or on a desktop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "imgui.h"
#include "host/host_start.h"
#include "launcher/model/model.h"
#include "launcher/shell/fonts.h"
#include "launcher/shell/frame_ui.h"
#include "launcher/ui/common/theme_scope.h"
#include "platform/env.h"
#include "platform/process.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Child {
    uint32_t pid = 0;
    Clock::time_point started;
    std::string log;
};

Child start(const std::vector<std::string>& args, const std::string& log,
            const std::vector<std::pair<const char*, const char*>>& env,
            const std::string& working_dir = "") {
    std::vector<PlatEnvSaved> saved;
    for (auto [k, v] : env) {
        saved.push_back(plat_env_save(k));
        plat_env_set(k, v);
    }
    PlatProcessStart s;
    s.program = args[0];
    s.args = args;
    s.output_path = log;
    s.working_dir = working_dir;
    Child c;
    c.log = log;
    c.started = Clock::now();
    std::string why;
    if (!plat_process_start(s, &c.pid, &why))
        std::fprintf(stderr, "cannot start: %s\n", why.c_str());
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) plat_env_restore(*it);
    return c;
}

// Milliseconds from the start until the log holds the marker.
double until_line(const Child& c, const char* marker) {
    for (;;) {
        std::ifstream in(c.log);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find(marker) != std::string::npos)
            return std::chrono::duration<double, std::milli>(Clock::now() - c.started).count();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// User plus system CPU time of a running child, in seconds.
double cpu_seconds(uint32_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i)
        if (i == 14 || i == 15) ticks += std::stod(f);
    return ticks / 100.0; // USER_HZ
}

// CPU time of a started child and of the minimal program over the same ten idle seconds, after
// both are past their start-up; waits for both to end.
void idle_side_by_side(const Child& child, const std::string& minimal, const std::string& log,
                       const char* name) {
    Child base = start({minimal, "15"}, log, {});
    until_line(base, "[bench] first frame");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double c0 = cpu_seconds(child.pid), b0 = cpu_seconds(base.pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double c1 = cpu_seconds(child.pid), b1 = cpu_seconds(base.pid);
    plat_process_wait(child.pid);
    plat_process_wait(base.pid);
    std::printf("CPU over 10 idle seconds, %s: %.2f s, minimal %.2f s, ratio %.2f (goal <= 1.25)\n",
                name, c1 - c0, b1 - b0, (b1 - b0) > 0 ? (c1 - c0) / (b1 - b0) : 0.0);
}

// The program's run folder as a player has it: the program, its fonts and the sample cartridge
// as Vantaris.nds, whose verified dashboard it opens on.
fs::path program_folder(const fs::path& root) {
    const fs::path app = root / "app", built = VTR_LAUNCHER_PROGRAM;
    fs::create_directories(app / "assets");
    fs::create_directories(root / "appdata");
    fs::copy_file(built, app / built.filename());
    fs::copy(fs::path(VTR_ASSETS_PARENT) / "assets" / "fonts", app / "assets" / "fonts",
             fs::copy_options::recursive);
    fs::copy_file(VTR_SAMPLE_ROM, app / "Vantaris.nds");
    return app;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The DS program's dashboard: its console fields, the verified sample game and the Online card.
LauncherModel* ds_model(VortiqLauncherCConfig* config, const char* const* sha1,
                        const std::string& game) {
    *config = VortiqLauncherCConfig{};
    fill_console_fields(config, "nds");
    config->title = "Vantaris";
    config->region = "USA";
    config->rom_sha1_list = sha1;
    config->rom_sha1_count = 1;
    config->identity_offered = 1;
    config->console_mac_text = "Console MAC: from the firmware dump.";
    auto* m = new LauncherModel{};
    VortiqLauncherCSettings settings{};
    launcher_model_init(m, &settings, config, game.c_str());
    return m;
}

double frame_build_ms(const std::string& assets_parent, const fs::path& game, int w, int h,
                      int* vertices) {
    HeadlessImgui ui(static_cast<float>(w), static_cast<float>(h));
    VortiqLauncherCConfig config;
    const char* const sha1[] = {VTR_ROM_SHA1};
    LauncherModel* m = ds_model(&config, sha1, game.string());
    const LauncherTheme theme = launcher_theme_for_game("nds");
    ActiveTheme active(&theme);
    const std::string fonts = assets_parent + "/assets/fonts/";
    apply_scale(theme, 1,
                {fonts + "Lato-Regular.ttf", fonts + "NotoSansJP-Subset.otf",
                 fonts + "NotoSansSymbols2-Regular.ttf", fonts + "Symbola.ttf"});
    std::vector<double> times;
    for (int i = 0; i < 2000; ++i) {
        auto t0 = Clock::now();
        ui.begin_frame();
        draw_ui(m, theme, w);
        ui.end_frame();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    *vertices = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;
    launcher_model_release(m);
    delete m;
    return median(std::vector<double>(times.begin() + 100, times.end()));
}
} // namespace

int main() {
    TempDir dir("bench");
    const std::string host = VTR_TEST_HOST, minimal = VTR_MINIMAL_WINDOW,
                      assets = VTR_ASSETS_PARENT;
    const int starts = 7;
    const fs::path app = program_folder(dir.path());
    const std::string program = (app / fs::path(VTR_LAUNCHER_PROGRAM).filename()).string();
    const std::string appdata = (dir.path() / "appdata").string();
    std::vector<double> launcher_ms, minimal_ms, program_ms;
    for (int i = 0; i < starts; ++i) {
        Child l = start({host, assets, "-"}, (dir.path() / "l.txt").string(),
                        {{"VEZ_BOOT_TIMING", "1"}, {"VEZ_SMOKE_FRAMES", "1"}});
        launcher_ms.push_back(until_line(l, "vui:first_swap"));
        plat_process_wait(l.pid);
        Child b = start({minimal, "0"}, (dir.path() / "m.txt").string(), {});
        minimal_ms.push_back(until_line(b, "[bench] first frame"));
        plat_process_wait(b.pid);
        Child g = start(
            {program}, (dir.path() / "g.txt").string(),
            {{"VEZ_BOOT_TIMING", "1"}, {"VEZ_SMOKE_FRAMES", "1"}, {"APPDATA", appdata.c_str()}},
            app.string());
        program_ms.push_back(until_line(g, "vui:first_swap"));
        plat_process_wait(g.pid);
    }
    const double ls = median(launcher_ms), ms = median(minimal_ms);
    std::printf(
        "start to first frame: launcher %.1f ms, minimal %.1f ms, ratio %.2f (goal <= 1.25)\n", ls,
        ms, ls / ms);
    const double gs = median(program_ms);
    std::printf(
        "start to first frame, the program with the sample game: %.1f ms, ratio %.2f (goal "
        "<= 1.25)\n",
        gs, gs / ms);

    // Both idle side by side for the same ten seconds, sampled after their start-up.
    Child l =
        start({host, assets, "-"}, (dir.path() / "li.txt").string(), {{"VEZ_SMOKE_FRAMES", "900"}});
    idle_side_by_side(l, minimal, (dir.path() / "mi.txt").string(), "launcher");

    // The same for the program on its verified dashboard.
    Child g = start({program}, (dir.path() / "gi.txt").string(),
                    {{"VEZ_SMOKE_FRAMES", "900"}, {"APPDATA", appdata.c_str()}}, app.string());
    idle_side_by_side(g, minimal, (dir.path() / "mi2.txt").string(),
                      "the program with the sample game");

    for (auto [w, h, goal] : {std::tuple{1100, 768, 1}, std::tuple{1920, 1080, 2}}) {
        int vertices = 0;
        const double build = frame_build_ms(assets, app / "Vantaris.nds", w, h, &vertices);
        std::printf(
            "one idle frame built at %dx%d (before the GL draw): %.3f ms median, %d "
            "vertices (goal < %d ms)\n",
            w, h, build, vertices, goal);
    }
    return 0;
}
