// The launcher window against the smallest SDL3 + OpenGL 3.3 + Dear ImGui program, in one run on
// the same display and driver:
//   1. process start to first presented frame (median of several starts each), for the test
//      host without a game and for the launcher program with the sample cartridge beside it;
//   2. CPU time over 10 seconds with the window open, each beside the minimal program of the
//      same window size and the same 16 ms wait-and-draw pacing, in two modes side by side:
//      idle (the launcher does not draw again a frame that would put the same pixels on
//      screen) and drawn (every frame drawn, as while an automation script runs);
//   3. the program's own frames in both modes, timed inside its frame loop (VEZ_FRAME_TIMING):
//      everything the loop does before the GL draw, the draw-data signature included, and the
//      GL draw with the present. The program is the player's: its real configuration, mod
//      provider, pictures, pickers and card manager, on its verified dashboard.
// Goals: 1 and the idle CPU at most 1.25 times the minimal program, a drawn frame's CPU at most
// 2 times, the build of a frame under 1 ms. Linux only (it reads the children's CPU time from
// /proc). Run it under xvfb-run or on a desktop.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/env.h"
#include "platform/process.h"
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

// CPU seconds of a started child and of the minimal program (a window of the given size) over
// the same ten seconds, after both are past their start-up; waits for both to end.
struct CpuPair {
    double child = 0, minimal = 0;
    double ratio() const { return minimal > 0 ? child / minimal : 0.0; }
};
CpuPair side_by_side(const Child& child, const std::string& minimal, const std::string& size,
                     const std::string& log) {
    Child base = start({minimal, "15", size}, log, {});
    until_line(base, "[bench] first frame");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const double c0 = cpu_seconds(child.pid), b0 = cpu_seconds(base.pid);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double c1 = cpu_seconds(child.pid), b1 = cpu_seconds(base.pid);
    plat_process_wait(child.pid);
    plat_process_wait(base.pid);
    return {c1 - c0, b1 - b0};
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The frame loop's own line, "[frame-timing] ...", from a finished child's log.
std::string frame_timing(const std::string& log) {
    const std::string text = read_text(log);
    const size_t at = text.rfind("[frame-timing] ");
    if (at == std::string::npos) return "no [frame-timing] line";
    return text.substr(at + 15, text.find('\n', at) - at - 15);
}

// The window's size in pixels from the frame-timing line ("... frames at 1100x800, ...").
std::string window_size(const std::string& log) {
    const std::string line = frame_timing(log);
    int w = 0, h = 0;
    const size_t at = line.find(" at ");
    if (at == std::string::npos || std::sscanf(line.c_str() + at + 4, "%dx%d", &w, &h) != 2)
        return "1100x768";
    return std::to_string(w) + "x" + std::to_string(h);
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
        Child l =
            start({host, assets, "-"}, (dir.path() / "l.txt").string(),
                  {{"VEZ_BOOT_TIMING", "1"}, {"VEZ_SMOKE_FRAMES", "1"}, {"VEZ_FRAME_TIMING", "1"}},
                  dir.path().string());
        launcher_ms.push_back(until_line(l, "vui:first_swap"));
        plat_process_wait(l.pid);
        Child b = start({minimal, "0"}, (dir.path() / "m.txt").string(), {});
        minimal_ms.push_back(until_line(b, "[bench] first frame"));
        plat_process_wait(b.pid);
        Child g = start({program}, (dir.path() / "g.txt").string(),
                        {{"VEZ_BOOT_TIMING", "1"},
                         {"VEZ_SMOKE_FRAMES", "1"},
                         {"VEZ_FRAME_TIMING", "1"},
                         {"APPDATA", appdata.c_str()}},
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

    // Both modes of both windows, each beside the minimal program of the same size.
    struct Mode {
        const char* name;
        std::vector<std::pair<const char*, const char*>> env;
    };
    const Mode modes[] = {{"idle", {{"VEZ_SMOKE_FRAMES", "900"}}},
                          {"drawn", {{"VEZ_SCRIPT", "wait:900;quit"}}}};
    struct Row {
        const char* name;
        CpuPair cpu[2];
        std::string frames[2];
    } rows[2] = {{"test host, no game", {}, {}}, {"program, sample game", {}, {}}};
    const std::string host_size = window_size((dir.path() / "l.txt").string()),
                      program_size = window_size((dir.path() / "g.txt").string());
    for (int k = 0; k < 2; ++k) {
        const Mode& mode = modes[k];
        std::vector<std::pair<const char*, const char*>> env = mode.env;
        env.push_back({"VEZ_FRAME_TIMING", "1"});
        const std::string hl = (dir.path() / ("h-" + std::string(mode.name) + ".txt")).string();
        Child l = start({host, assets, "-"}, hl, env, dir.path().string());
        rows[0].cpu[k] = side_by_side(l, minimal, host_size, (dir.path() / "mh.txt").string());
        rows[0].frames[k] = frame_timing(hl);
        env.push_back({"APPDATA", appdata.c_str()});
        const std::string gl = (dir.path() / ("g-" + std::string(mode.name) + ".txt")).string();
        Child g = start({program}, gl, env, app.string());
        rows[1].cpu[k] = side_by_side(g, minimal, program_size, (dir.path() / "mg.txt").string());
        rows[1].frames[k] = frame_timing(gl);
    }
    std::printf(
        "CPU over 10 s beside the minimal program of the same size (goals: idle <= 1.25, "
        "drawn <= 2):\n");
    std::printf("  %-22s %-30s %-30s\n", "", "idle", "drawn");
    for (const Row& r : rows) {
        char cell[2][64];
        for (int k = 0; k < 2; ++k)
            std::snprintf(cell[k], sizeof cell[k], "%.2f s / %.2f s = %.2fx", r.cpu[k].child,
                          r.cpu[k].minimal, r.cpu[k].ratio());
        std::printf("  %-22s %-30s %-30s\n", r.name, cell[0], cell[1]);
    }
    std::printf(
        "frames inside the frame loop (build: everything before the GL draw, signature "
        "included; goal < 1 ms):\n");
    for (const Row& r : rows)
        for (int k = 0; k < 2; ++k)
            std::printf("  %-22s %-6s %s\n", r.name, modes[k].name, r.frames[k].c_str());
    return 0;
}
