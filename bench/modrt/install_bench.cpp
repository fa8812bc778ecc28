// Installing a package of 4,096 small files and one of a single 64 MiB file through
// vmod_install, next to a plain copy of the same bytes made durable by one flush pass at the
// end. Best of several runs, each into a fresh mods folder. Usage: install_bench [folder].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "digest/digest.h"
#include "modrt/vmod.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "platform/utf.h"
#include "tests/modrt/archive_fixtures.h"

namespace fs = std::filesystem;
using archive_fixtures::ZipMember;

namespace {

constexpr int kRuns = 3;
const std::string kRomSha(64, 'a'); // never checked by an installation

std::string manifest() {
    return "format_version = 1\nid = \"bench\"\nversion = \"1.0.0\"\nname = \"Bench\"\n"
           "\n[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" +
           kRomSha + "\"\n\n[[feature]]\nid = \"main\"\nname = \"Main\"\n";
}

ZipMember stored(std::string name, std::string data) {
    ZipMember m;
    m.name = std::move(name);
    m.data = std::move(data);
    return m;
}

std::vector<ZipMember> small_files() {
    std::vector<ZipMember> m{stored("manifest.toml", manifest())};
    for (int i = 1; i < 4096; ++i) {
        std::string data(1024, char('a' + i % 26));
        data.replace(0, std::to_string(i).size(), std::to_string(i));
        m.push_back(stored("data" + std::to_string(i) + ".bin", std::move(data)));
    }
    return m;
}

std::vector<ZipMember> one_big_file() {
    std::string data(64u << 20, '\0');
    uint64_t x = 0x9e3779b97f4a7c15ull;
    for (char& c : data) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        c = char(x);
    }
    return {stored("manifest.toml", manifest()), stored("big.bin", std::move(data))};
}

double best_ms(const std::function<bool(const fs::path&)>& run, const fs::path& base) {
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const fs::path folder = base.string() + "-" + std::to_string(i);
        fs::remove_all(folder);
        const auto start = std::chrono::steady_clock::now();
        const bool ok = run(folder);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        fs::remove_all(folder);
        if (!ok) return -1;
        best = std::min(best, took.count());
    }
    return best;
}

bool install(const fs::path& archive, const fs::path& mods) {
    vmod_runtime* rt = vmod_create();
    bool ok = rt && vmod_initialize(rt, plat_path_utf8(mods).c_str(), "CZQE", kRomSha.c_str());
    if (ok) {
        // Only the installation is timed in effect: the empty catalog opens in microseconds.
        ok = vmod_install(rt, plat_path_utf8(archive).c_str()) == 1;
        if (!ok) std::fprintf(stderr, "install failed: %s\n", vmod_error(rt));
    }
    vmod_destroy(rt);
    return ok;
}

bool plain_copy(const std::vector<ZipMember>& members, const fs::path& folder) {
    fs::create_directories(folder);
    std::string why;
    for (const ZipMember& m : members)
        if (!plat_file_write_unflushed(plat_path_utf8(folder / m.name), m.data, &why)) break;
    if (why.empty()) plat_file_flush_tree(folder, &why);
    if (!why.empty()) std::fprintf(stderr, "copy failed: %s\n", why.c_str());
    return why.empty();
}

} // namespace

int main(int argc, char** argv) {
    std::string temp;
    fs::path root = argc > 1 ? plat_path(argv[1]) : plat_path(plat_temp_dir(&temp) ? temp : ".");
    root /= "vtr-install-bench";
    fs::create_directories(root);
    std::printf("folder %s, best of %d runs\n", plat_path_utf8(root).c_str(), kRuns);
    struct Case {
        const char* name;
        std::vector<ZipMember> (*members)();
    };
    for (const Case& c :
         {Case{"4,096 small files", small_files}, Case{"one 64 MiB file", one_big_file}}) {
        const std::vector<ZipMember> members = c.members();
        const fs::path archive = root / "package.vmod";
        const std::string bytes = archive_fixtures::make_zip(members).bytes;
        if (!plat_file_write_atomic(plat_path_utf8(archive), bytes, nullptr)) return 1;
        const double ours =
            best_ms([&](const fs::path& f) { return install(archive, f); }, root / "mods");
        const double copy =
            best_ms([&](const fs::path& f) { return plain_copy(members, f); }, root / "copy");
        if (ours < 0 || copy < 0) return 1;
        std::printf("%-18s install %9.1f ms   plain copy + one flush pass %9.1f ms   %.2fx\n",
                    c.name, ours, copy, ours / copy);
    }
    fs::remove_all(root);
    return 0;
}
