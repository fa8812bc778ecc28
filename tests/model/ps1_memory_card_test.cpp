// The blank memory card image: its exact bytes, and that nothing already at the path is touched.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "launcher/model/ps1_memory_card.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own new folder under the system's temporary directory and removes it
// afterwards, so a card left by one test cannot make another one's format call fail.
class MemcardTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() /
               ("vtr-memcard-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Reads the name as UTF-8 whatever the platform's narrow encoding is. Subfolders in the name
    // are not created.
    fs::path path(const std::string& name) const { return dir_ / fs::u8path(name); }
    // The string type returned by u8string depends on the language standard, so the characters are
    // copied into a std::string, which compiles either way.
    static std::string utf8(const fs::path& p) {
        const auto s = p.u8string();
        return std::string(s.begin(), s.end());
    }
    // Binary mode keeps the bytes unchanged on platforms that translate line ends. A file that
    // cannot be opened reads as empty.
    static std::vector<uint8_t> read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path dir_;
};

// A frame is 128 bytes, so frame 63 starts at byte 8064. Nothing checks the index; the caller
// makes sure of the card's size first.
const uint8_t* frame(const std::vector<uint8_t>& card, int index) {
    return card.data() + index * 128;
}

// Covers bytes 0 to 126, leaving out byte 127, where the checksum itself is stored. For the
// header, 0x4D ^ 0x43 gives 0x0E; six 0xFF bytes cancel out to 0.
uint8_t xor_of_fields(const uint8_t* f) {
    uint8_t x = 0;
    for (int i = 0; i < 127; ++i) x ^= f[i];
    return x;
}

TEST_F(MemcardTest, WritesFormattedBlankImage) {
    const fs::path p = path("card1.mcr");
    ASSERT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), 0);
    const std::vector<uint8_t> card = read(p);
    ASSERT_EQ(card.size(), kMemcardImageSize);

    struct Row {
        // Both ends are inclusive. The bytes that have no field here, 4 to 7 and 10 to 126, must
        // be zero.
        int first, last;
        uint8_t b0, b1, b2, b3, b8, b9, check;
    };
    const Row rows[] = {
        {0, 0, 'M', 'C', 0x00, 0x00, 0x00, 0x00, 0x0E},     // header
        {1, 15, 0xA0, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xA0},  // directory: free, no next block
        {16, 35, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}, // broken-sector list: no entries
        {36, 62, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // unused
    };
    for (const Row& r : rows) {
        for (int i = r.first; i <= r.last; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const uint8_t* f = frame(card, i);
            const uint8_t expected_head[10] = {r.b0, r.b1, r.b2, r.b3, 0, 0, 0, 0, r.b8, r.b9};
            for (int b = 0; b < 10; ++b) EXPECT_EQ(f[b], expected_head[b]) << "byte " << b;
            for (int b = 10; b < 127; ++b) EXPECT_EQ(f[b], 0) << "byte " << b;
            EXPECT_EQ(f[127], r.check);
            if (i <= 35) {
                EXPECT_EQ(f[127], xor_of_fields(f));
            }
        }
    }
    // Frame 63 must repeat the header frame byte for byte.
    EXPECT_TRUE(std::equal(frame(card, 63), frame(card, 64), frame(card, 0))) << "write-test frame";
    // Fatal, so a wrong fill stops at its first byte instead of reporting a failure for each one.
    for (size_t i = 8192; i < card.size(); ++i) ASSERT_EQ(card[i], 0xFF) << "byte " << i;
}

#ifndef _WIN32
// A card holds the player's saves: nobody but its owner reads or changes it.
TEST_F(MemcardTest, CardIsReadableAndWritableByItsOwnerOnly) {
    const fs::path p = path("card.mcr");
    ASSERT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), 0);
    // An exact comparison: any further bit, even execute for the owner, fails.
    EXPECT_EQ(fs::status(p).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}
#endif

TEST_F(MemcardTest, NeverOverwritesAnExistingFile) {
    const fs::path p = path("card1.mcr");
    ASSERT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), 0);
    {
        // Opening for input as well as output keeps the contents; plain output would truncate the
        // file. Just the first byte changes, from "M" to "S", so a rewritten header would show.
        std::ofstream out(p, std::ios::binary | std::ios::in | std::ios::out);
        out.put('S'); // a save the player made since
    }
    const std::vector<uint8_t> before = read(p);
    EXPECT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), -1);
    EXPECT_EQ(read(p), before);

    // A folder in the way must be refused as well, and left in place.
    const fs::path folder = path("taken");
    fs::create_directories(folder);
    EXPECT_EQ(vortiqui_memcard_format_file(utf8(folder).c_str()), -1);
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(MemcardTest, RefusesMissingPathOrFolder) {
    EXPECT_EQ(vortiqui_memcard_format_file(nullptr), -1);
    EXPECT_EQ(vortiqui_memcard_format_file(""), -1);
    const fs::path p = path("no-such-folder/card.mcr");
    EXPECT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), -1);
    EXPECT_FALSE(fs::exists(p));
}

TEST_F(MemcardTest, WritesToNonAsciiPath) {
    // The UTF-8 bytes of an accented letter, a space and Japanese characters, spelled as escapes
    // so that the source file's encoding does not matter.
    const fs::path p = path("Kart\xc3\xa9 \xe3\x82\xab\xe3\x83\xbc\xe3\x83\x89.mcr");
    ASSERT_EQ(vortiqui_memcard_format_file(utf8(p).c_str()), 0);
    EXPECT_EQ(fs::file_size(p), kMemcardImageSize);
}

} // namespace
