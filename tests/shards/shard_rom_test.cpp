// tools/shard_rom.py on synthetic cartridge images made here: the digest check comes first,
// pages come from the static ARM9 binary or an overlay, compressed overlays are unpacked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/shards/bank_loader.h"

namespace {

namespace fs = std::filesystem;

// Runs the page extraction tool as a child process on a small cartridge image built in memory,
// then checks its exit status, its messages and the pages it wrote. Each test builds an image with
// make_rom, saves it with write_rom and only then takes the digest, so the digest fits the saved
// bytes unless a test passes another on purpose. Image, bank description and output share one
// directory that lives for a single test.
constexpr uint32_t kNop = 0xE1A00000; // mov r0, r0

// Stores little-endian at any byte offset and grows the buffer with zeros when needed, so passing
// the current size as the offset appends.
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    if (v.size() < at + 4) v.resize(at + 4);
    for (int i = 0; i < 4; i++) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A run of one repeated word in the cartridge's backward LZ form: one word as literals, the
// rest as back-references to the word above.
std::vector<uint8_t> compress_repeated_word(uint32_t word, size_t words) {
    std::vector<uint8_t> reads; // bytes in the order the decoder reads them, flags included
    std::vector<std::pair<bool, std::vector<uint8_t>>> tokens;
    // The decoder fills its output from the last byte down, so the word's top byte comes first.
    for (int i = 3; i >= 0; i--) tokens.push_back({false, {static_cast<uint8_t>(word >> (8 * i))}});
    size_t left = 4 * words - 4;
    // For 1024 words, 4092 bytes remain after the literals: 227 copies of 18 bytes and one of 6.
    while (left) {
        size_t len = std::min<size_t>(left, 18);
        if (len < 3) len = 3;
        // The top four bits hold the length minus 3, the low twelve the distance minus 3. Copying
        // 18 bytes from a distance of 4 gives 0xF001.
        uint16_t t = static_cast<uint16_t>(((len - 3) << 12) | (4 - 3));
        tokens.push_back({true, {static_cast<uint8_t>(t >> 8), static_cast<uint8_t>(t & 0xFF)}});
        left -= len;
    }
    for (size_t i = 0; i < tokens.size(); i += 8) {
        uint8_t flags = 0;
        // The first token of a group owns the top bit, so four literals followed by four copies
        // give 0x0F.
        for (size_t k = 0; k < 8 && i + k < tokens.size(); k++)
            if (tokens[i + k].first) flags |= static_cast<uint8_t>(0x80 >> k);
        reads.push_back(flags);
        for (size_t k = 0; k < 8 && i + k < tokens.size(); k++)
            reads.insert(reads.end(), tokens[i + k].second.begin(), tokens[i + k].second.end());
    }
    std::vector<uint8_t> out(reads.rbegin(), reads.rend());
    uint32_t packed = static_cast<uint32_t>(out.size() + 8);
    // Both sizes include the 8 footer bytes before they are appended. For 1024 words the stream
    // takes 489 bytes, so packed is 497 and the last word is 4096 - 497 = 3599, the growth on
    // unpacking.
    size_t total = out.size() + 8;
    put32(out, out.size(), (8u << 24) | packed);
    put32(out, out.size(), static_cast<uint32_t>(4 * words - total));
    return out;
}

struct Rom {
    std::vector<uint8_t> bytes;
};

// Header, a static ARM9 binary at 0x02000000 holding the 0x02046000 fixture page, and two
// overlays: a compressed one at 0x02300000 and, when ambiguous, a second one there too.
Rom make_rom(bool ambiguous) {
    std::vector<uint8_t> rom(0x4000, 0);
    std::vector<uint8_t> arm9(0x47000, 0);
    // Module parameters with their magic pair; no compression, autoload far above.
    size_t params = 0x800;
    put32(arm9, params + 0x08, 0x02100000);
    put32(arm9, params + 0x14, 0);
    const uint8_t code[8] = {0x21, 0x06, 0xC0, 0xDE, 0xDE, 0xC0, 0x06, 0x21};
    std::memcpy(arm9.data() + params + 0x1C, code, 8);
    std::vector<uint8_t> page =
        read_file(std::string(SHARD_FIXTURE_PAGES) + "/nds_live_arm9_02046000.bin");
    // Offset 0x46000 from the load address is guest address 0x02046000. The binary ends 0x1000
    // bytes further on, so the fixture page must not be longer than that.
    std::memcpy(arm9.data() + 0x46000, page.data(), page.size());
    put32(rom, 0x20, 0x4000);
    put32(rom, 0x28, 0x02000000);
    put32(rom, 0x2C, static_cast<uint32_t>(arm9.size()));
    rom.insert(rom.end(), arm9.begin(), arm9.end());

    std::vector<uint8_t> ov0 = compress_repeated_word(kNop, 1024);
    std::vector<uint8_t> ov1(4096, 0);
    uint32_t ov0_at = static_cast<uint32_t>(rom.size());
    rom.insert(rom.end(), ov0.begin(), ov0.end());
    uint32_t ov1_at = static_cast<uint32_t>(rom.size());
    rom.insert(rom.end(), ov1.begin(), ov1.end());
    uint32_t fat = static_cast<uint32_t>(rom.size());
    put32(rom, fat, ov0_at);
    put32(rom, fat + 4, ov0_at + static_cast<uint32_t>(ov0.size()));
    put32(rom, fat + 8, ov1_at);
    put32(rom, fat + 12, ov1_at + 4096);
    uint32_t table = static_cast<uint32_t>(rom.size());
    uint32_t entries = ambiguous ? 2 : 1;
    for (uint32_t i = 0; i < entries; i++) {
        size_t e = table + 32 * i;
        put32(rom, e, i);              // overlay id
        put32(rom, e + 4, 0x02300000); // RAM address
        put32(rom, e + 8, 4096);
        put32(rom, e + 24, i); // file id
        // The low 24 bits give the packed size and bit 24 marks compression, here 0x010001F1.
        // Overlay 1 is stored plain.
        put32(rom, e + 28, i == 0 ? 0x01000000u | static_cast<uint32_t>(ov0.size()) : 0);
    }
    put32(rom, 0x48, fat);
    put32(rom, 0x4C, 16);
    put32(rom, 0x50, table);
    put32(rom, 0x54, 32 * entries);
    return {rom};
}

class ShardRom : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time apart.
        dir_ = fs::temp_directory_path() / ("shard_rom_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "overlay.bank") << "page 0x02300000\nfunction 0 0x02300010 16\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The stream closes on return, so the whole image is written before the caller uses the path.
    std::string write_rom(const Rom& rom) {
        fs::path p = dir_ / "game.nds";
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(rom.bytes.data()),
                static_cast<std::streamsize>(rom.bytes.size()));
        return p.string();
    }
    std::string sha1_of(const std::string& path) {
        std::string out;
        EXPECT_EQ(run_command("sha1sum '" + path + "'", &out), 0);
        return out.substr(0, 40);
    }
    // The pages directory is left for the tool to create, so a test can take its absence to mean
    // that nothing was written.
    int run(const std::string& rom, const std::string& sha1, std::string* out) {
        return run_command(std::string("'") + SHARD_PYTHON + "' '" + SHARD_ROM_TOOL + "' --rom '" +
                               rom + "' --sha1 " + sha1 + " --out '" + (dir_ / "pages").string() +
                               "' '" + SHARD_BANKS_DIR + "/nds_live_arm9_02046000.bank' '" +
                               (dir_ / "overlay.bank").string() + "'",
                           out);
    }
    fs::path dir_;
};

TEST_F(ShardRom, TakesPagesFromTheStaticBinaryAndACompressedOverlay) {
    std::string rom = write_rom(make_rom(false)), out;
    ASSERT_EQ(run(rom, sha1_of(rom), &out), 0) << out;
    EXPECT_EQ(read_file((dir_ / "pages/nds_live_arm9_02046000.bin").string()),
              read_file(std::string(SHARD_FIXTURE_PAGES) + "/nds_live_arm9_02046000.bin"));
    std::vector<uint8_t> nops;
    for (int i = 0; i < 1024; i++)
        for (int b = 0; b < 4; b++) nops.push_back(static_cast<uint8_t>(kNop >> (8 * b)));
    EXPECT_EQ(read_file((dir_ / "pages/nds_live_arm9_02300000.bin").string()), nops);
}

TEST_F(ShardRom, RefusesAnImageWithAnotherDigestBeforeWritingAnything) {
    std::string rom = write_rom(make_rom(false)), out;
    // The first test extracts pages from this same image, so only the digest can cause the
    // refusal.
    EXPECT_EQ(run(rom, std::string(40, '0'), &out), 1);
    EXPECT_NE(out.find("not the supported cartridge's 0000000000"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir_ / "pages"));
}

TEST_F(ShardRom, AsksWhichOverlayWhenTwoShareThePage) {
    std::string rom = write_rom(make_rom(true)), out;
    EXPECT_EQ(run(rom, sha1_of(rom), &out), 1);
    EXPECT_NE(out.find("held by overlay:0, overlay:1; add a 'source overlay:<id>' line"),
              std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists(dir_ / "pages"));
}

TEST_F(ShardRom, RefusesATruncatedImage) {
    Rom r = make_rom(false);
    // The ARM9 binary needs the file to reach 0x4B000. The digest is taken after the cut, so it
    // matches and the range check is what fails.
    r.bytes.resize(0x8000);
    std::string rom = write_rom(r), out;
    EXPECT_EQ(run(rom, sha1_of(rom), &out), 1);
    EXPECT_NE(out.find("ARM9 binary (0x47000 bytes at 0x4000) lies outside the image"),
              std::string::npos)
        << out;
}

} // namespace
