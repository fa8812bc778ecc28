// Shared fixtures of the mod runtime tests: a temporary mods folder, files written by code,
// a manifest builder and a stand-in game file with its digest.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "digest/digest.h"
#include "modrt/vmod.h"
#include "tests/support/test_manifest.h"

namespace modrt_test {

namespace fs = std::filesystem;

inline std::string sha256_hex(const std::string& bytes) {
    uint8_t d[32];
    dg_sha256(bytes.data(), bytes.size(), d);
    return dg_hex(d, 32);
}

inline void write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game file every fixture targets.
inline const std::string& rom_bytes() {
    static const std::string bytes = [] {
        std::string b(4096, '\0');
        for (size_t i = 0; i < b.size(); ++i) b[i] = char((i * 131 + 7) & 0xFF);
        return b;
    }();
    return bytes;
}
inline const std::string& rom_sha() {
    static const std::string hex = sha256_hex(rom_bytes());
    return hex;
}
inline const char* kGame = "CZQE";

// A minimal valid manifest for id/version with one feature "main"; extra text is appended.
inline std::string manifest(const std::string& id, const std::string& version,
                            const std::string& extra = "", bool main_default = false) {
    return test_manifest_head(id, version, rom_sha(), "Someone") +
           test_manifest_main_feature(main_default ? "true" : "false") + extra;
}

inline bool make_symlink(const fs::path& target, const fs::path& link, bool folder) {
    std::error_code ec;
    if (folder)
        fs::create_directory_symlink(target, link, ec);
    else
        fs::create_symlink(target, link, ec);
    return !ec;
}

// A fresh temporary folder per test with a mods folder and a game file inside.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        root_ = fs::temp_directory_path() /
                ("vtr-modrt-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root_);
        mods_ = root_ / "mods";
        rom_ = root_ / "game.nds";
        write_file(rom_, rom_bytes());
    }
    void TearDown() override {
        if (rt_) vmod_destroy(rt_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    static std::string u8(const fs::path& p) {
        std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    }

    fs::path package_dir(const std::string& id, const std::string& version) const {
        return mods_ / "packages" / id / version;
    }
    void install(const std::string& id, const std::string& version,
                 const std::string& manifest_text) {
        write_file(package_dir(id, version) / "manifest.toml", manifest_text);
    }
    // Opens a handle on the mods folder; answers vmod_initialize's result.
    int open() {
        if (!rt_) rt_ = vmod_create();
        return vmod_initialize(rt_, u8(mods_).c_str(), kGame, rom_sha().c_str());
    }
    int commit() { return vmod_commit(rt_, u8(rom_).c_str()); }
    std::string error() const { return vmod_error(rt_); }
    std::string state_toml() const { return read_file(mods_ / "state.toml"); }
    std::array<uint8_t, 32> identity() const {
        std::array<uint8_t, 32> id{};
        vmod_identity(rt_, id.data());
        return id;
    }

    fs::path root_, mods_, rom_;
    vmod_runtime* rt_ = nullptr;
};

} // namespace modrt_test
