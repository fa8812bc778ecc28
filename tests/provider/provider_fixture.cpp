/*
 * Builds a throwaway mod runtime for each test. SetUp makes a random temporary folder, a generated
 * cartridge file and its hash; add_package then writes manifests that carry this hash, and
 * open_mods starts the runtime on the folder and fills the provider table. TearDown destroys the
 * runtime before deleting the folder it worked in.
 */
#include "tests/provider/provider_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "modrt/vmod.h"
#include "platform/utf.h"
#include "tests/support/test_manifest.h"

std::string utf8_of(const std::filesystem::path& p) { return plat_path_utf8(p); }

void ProviderTest::SetUp() {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() /
          ("vtr-provider-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    mods_root = dir / "mods";
    state.settings_path = dir / "VantarisVortiq" / "mods.ini";
    state.runtime = vmod_create();
    ASSERT_NE(state.runtime, nullptr);

    std::string rom(4096, '\0');
    // 131 is odd, so the low byte runs through all 256 values before repeating: 7, 138, 13 and so
    // on. The content, and so the hash, is the same in every run.
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    rom_path = file("game.nds", rom);
    uint8_t digest[32];
    vmod_sha256_compute(rom.data(), rom.size(), digest);
    static const char hex[] = "0123456789abcdef";
    // High half first, so 0xa3 becomes "a3". Digits are appended, so rom_sha256 must be empty
    // here, which is why reopen clears it.
    for (uint8_t b : digest) {
        rom_sha256 += hex[b >> 4];
        rom_sha256 += hex[b & 15];
    }
}

void ProviderTest::TearDown() {
    vmod_destroy(state.runtime);
    std::error_code ec;
    // The error_code overload keeps a failed deletion from throwing out of the teardown.
    std::filesystem::remove_all(dir, ec);
}

std::string ProviderTest::file(const std::string& relative, const std::string& content) {
    std::filesystem::path p = dir / plat_path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return utf8_of(p);
}

// A missing file gives an empty string, just as an empty file does.
std::string ProviderTest::read(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void ProviderTest::add_package(const std::string& id, const std::string& version,
                               const std::string& body, const std::string& name) {
    const std::string manifest =
        test_manifest_head(id, version, rom_sha256, "Tester", name) + "\n" + body;
    file("mods/packages/" + id + "/" + version + "/manifest.toml", manifest);
}

void ProviderTest::reopen() {
    TearDown();
    state = ModState();
    rom_sha256.clear();
    SetUp();
    open_mods();
}

void ProviderTest::open_mods() {
    ASSERT_EQ(
        vmod_initialize(state.runtime, utf8_of(mods_root).c_str(), "CZQE", rom_sha256.c_str()), 1)
        << vmod_error(state.runtime);
    mod_provider_fill(&table, &state);
}
