// Installing a package of 4,096 small files and one of a single 64 MiB file through
// vmod_install, next to a plain copy of the same bytes made durable by one flush pass at the
// end. Each comes stored, which measures the rest of the installation, and deflated at zlib's
// default level as packagers write them, with game contents (pictures, sound, machine code,
// text); for those, inflating the same members alone into memory shows inflate's share. Best of
// several runs, each into a fresh mods folder. Usage: install_bench [folder].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/modrt/package_data.h"
#include "digest/digest.h"
#include "modrt/inflate.h"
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

constexpr int kPackagerLevel = 6; // zlib's default

ZipMember deflated(std::string name, std::string data) {
    ZipMember m = stored(std::move(name), std::move(data));
    m.method = 8;
    m.packed = package_data::raw_deflate(m.data, kPackagerLevel);
    return m;
}

// 1 KiB each, like the stored case, cut from binary and text contents in turn.
std::vector<ZipMember> small_files_deflated() {
    const size_t n = 1024, count = 4095;
    const std::string binary = package_data::binary_data(n * count);
    const std::string text = package_data::text_data(n * count);
    std::vector<ZipMember> m{deflated("manifest.toml", manifest())};
    for (size_t i = 1; i <= count; ++i) {
        const std::string& from = i % 2 ? binary : text;
        const char* ext = i % 2 ? ".bin" : ".txt";
        m.push_back(deflated("data" + std::to_string(i) + ext, from.substr((i - 1) * n, n)));
    }
    return m;
}

std::vector<ZipMember> one_big_binary_deflated() {
    return {deflated("manifest.toml", manifest()),
            deflated("big.bin", package_data::binary_data(64u << 20))};
}

std::vector<ZipMember> one_big_text_deflated() {
    return {deflated("manifest.toml", manifest()),
            deflated("big.txt", package_data::text_data(64u << 20))};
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

// The members' inflate alone, into memory: the part of a deflated installation that a stored
// one does not do.
bool inflate_only(const std::vector<ZipMember>& members) {
    std::vector<uint8_t> out;
    for (const ZipMember& m : members) {
        if (m.method != 8) continue;
        const auto* packed = reinterpret_cast<const uint8_t*>(m.packed->data());
        if (!VortiqMod::inflate_deflate(packed, m.packed->size(), m.data.size(), out)) {
            std::fprintf(stderr, "inflate failed: %s\n", m.name.c_str());
            return false;
        }
    }
    return true;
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
         {Case{"4,096 small files", small_files}, Case{"one 64 MiB file", one_big_file},
          Case{"4,096 small files, deflated", small_files_deflated},
          Case{"one 64 MiB file, deflated binary", one_big_binary_deflated},
          Case{"one 64 MiB file, deflated text", one_big_text_deflated}}) {
        const std::vector<ZipMember> members = c.members();
        const fs::path archive = root / "package.vmod";
        const std::string bytes = archive_fixtures::make_zip(members).bytes;
        if (!plat_file_write_atomic(plat_path_utf8(archive), bytes, nullptr)) return 1;
        const double ours =
            best_ms([&](const fs::path& f) { return install(archive, f); }, root / "mods");
        const double copy =
            best_ms([&](const fs::path& f) { return plain_copy(members, f); }, root / "copy");
        if (ours < 0 || copy < 0) return 1;
        std::printf("%-32s install %9.1f ms   plain copy + one flush pass %9.1f ms   %.2fx", c.name,
                    ours, copy, ours / copy);
        if (members.back().method == 8) {
            const double inflate =
                best_ms([&](const fs::path&) { return inflate_only(members); }, root / "none");
            if (inflate < 0) return 1;
            std::printf("   inflate alone %8.1f ms (%.0f%% of install)", inflate,
                        100 * inflate / ours);
        }
        std::printf("\n");
    }
    fs::remove_all(root);
    return 0;
}
