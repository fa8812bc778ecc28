// Picture decoding and its refusals, on the fixtures in tests/data/images and on pictures
// written in code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/services/images.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

namespace {

std::string fixture(const char* name) { return std::string(VTR_IMAGE_DATA) + "/" + name; }

struct Pixels {
    uint8_t* data = nullptr;
    int w = -7, h = -7;
    ~Pixels() { launcher_image_free(data); }
    const uint8_t* at(int x, int y) const { return data + 4 * (y * w + x); }
};

TEST(ImageSize, LimitsAreCheckedIn64Bits) {
    struct Case {
        int64_t w, h, max_side;
        bool ok;
    };
    const Case cases[] = {
        {4096, 4096, 16384, true},  // exactly 16,777,216 pixels
        {4097, 4096, 16384, false}, // one column too many
        {8193, 10, 8192, false},    // larger than the GPU allows
        {8192, 10, 8192, true},
        {1, 1, 1, true},
        {0, 10, 8192, false},
        {10, -1, 8192, false},
        {0x1000000, 1, 0x1000000, true},
        {0x1000001, 1, 0x1000001, false},
        {int64_t{1} << 32, int64_t{1} << 32, int64_t{1} << 40, false}, // 2^64 would wrap
        {4, 4, 0, false}, // no GL context: the preset 0 refuses everything
    };
    for (const Case& c : cases)
        EXPECT_EQ(launcher_image_size_ok(c.w, c.h, c.max_side), c.ok)
            << c.w << " x " << c.h << " max " << c.max_side;
}

TEST(ImageDecode, ReadsEveryFormatAsRgba) {
    struct Case {
        const char* file;
        int w, h;
        uint8_t first[4];
    };
    const Case cases[] = {
        {"rgba_4x3.png", 4, 3, {0, 255, 0, 128}},      {"ga_3x3.png", 3, 3, {0, 0, 0, 14}},
        {"magenta_5x2.tga", 5, 2, {255, 0, 255, 255}}, {"rle_5x2.tga", 5, 2, {255, 0, 255, 255}},
        {"grey_8x8.jpg", 8, 8, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        Pixels p;
        p.data = launcher_image_load_rgba(fixture(c.file).c_str(), &p.w, &p.h);
        ASSERT_NE(p.data, nullptr) << c.file;
        EXPECT_EQ(p.w, c.w) << c.file;
        EXPECT_EQ(p.h, c.h) << c.file;
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(p.data[i], c.first[i], 3) << c.file << " channel " << i; // JPEG rounds
    }
}

TEST(ImageDecode, ColourKeyTakesTheTopLeftPixel) {
    // Row 0: magenta, off by 24 twice, off by 25 in blue, off by 25 in red, black.
    // Row 1: off by 24 in green, magenta, green, off by 24 in red, white.
    const int expected_alpha[10] = {0, 0, 255, 255, 255, 0, 0, 255, 0, 255};
    Pixels p;
    p.data = launcher_image_decode_file(fixture("magenta_5x2.tga").c_str(), 16384, 24, &p.w, &p.h);
    ASSERT_NE(p.data, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.data[4 * i + 3], expected_alpha[i]) << "pixel " << i;
    EXPECT_EQ(p.data[0], 255); // the colour stays; only alpha changes
    EXPECT_EQ(p.data[2], 255);

    Pixels exact;
    exact.data = launcher_image_decode_file(fixture("magenta_5x2.tga").c_str(), 16384, 0, &exact.w,
                                            &exact.h);
    ASSERT_NE(exact.data, nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(exact.data[4 * i + 3], (i == 0 || i == 6) ? 0 : 255) << "pixel " << i;

    Pixels none;
    none.data = launcher_image_decode_file(fixture("magenta_5x2.tga").c_str(), 16384,
                                           kLauncherNoColorKey, &none.w, &none.h);
    ASSERT_NE(none.data, nullptr);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(none.data[4 * i + 3], 255);
}

// A PNG with a chunk of that type and length put in after its header (33 bytes); the chunk's
// bytes are zeros, its check value too (the decoder reads none of it).
std::string with_chunk(const std::string& png, const char* type, uint32_t length) {
    std::string chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(length >> shift);
    chunk += type;
    chunk += std::string(length < 64 ? length + 4 : 4, '\0');
    return png.substr(0, 33) + chunk + png.substr(33);
}

TEST(ImageDecode, RefusalsWriteNothing) {
    const std::string png = read_file(fixture("rgba_4x3.png"));
    struct Case {
        const char* name;
        std::string bytes;
        int64_t max_side;
    };
    const Case cases[] = {
        // The header claims 4097 x 4096 and there are no pixels: refused before decoding.
        {"too many pixels", read_file(fixture("header_only_4097x4096.png")), 16384},
        {"larger than the surface", png, 3},
        {"truncated", png.substr(0, png.size() / 2), 16384},
        {"not a picture", "GIF89a not supported here", 16384},
        // Huffman tables declaring more than 256 codes once overran the decoder's table, also
        // when the counts run past the end of the file.
        {"JPEG table over 256 codes", read_file(fixture("jpeg_dht_over_256_codes.jpg")), 16384},
        {"JPEG table counts past the end", read_file(fixture("jpeg_dht_counts_past_the_end.jpg")),
         16384},
        {"empty", "", 16384},
        // The decoder skips by a length held as int, so one past 2^31 walked it backwards, and
        // it copied a first data chunk of no bytes into a buffer it had not made.
        {"PNG chunk longer than PNG allows", with_chunk(png, "teXt", 0x80000000u), 16384},
        {"PNG whose first data chunk is empty", with_chunk(png, "IDAT", 0), 16384},
        {"fuzz finding: empty first data chunk",
         read_file(std::string(VTR_COVER_CORPUS) + "/cover-check-empty-idat.png"), 16384},
    };
    for (const Case& c : cases) {
        int w = -7, h = -7;
        EXPECT_EQ(
            launcher_image_decode_memory(c.bytes.data(), c.bytes.size(), c.max_side, -1, &w, &h),
            nullptr)
            << c.name;
        EXPECT_EQ(w, -7) << c.name;
        EXPECT_EQ(h, -7) << c.name;
    }
    int w = -7, h = -7;
    EXPECT_EQ(launcher_image_load_rgba("", &w, &h), nullptr);
    EXPECT_EQ(launcher_image_load_rgba(nullptr, &w, &h), nullptr);
    EXPECT_EQ(launcher_image_load_rgba(fixture("missing.png").c_str(), &w, &h), nullptr);
    EXPECT_EQ(launcher_image_load_rgba(fixture("header_only_4097x4096.png").c_str(), &w, &h),
              nullptr);
    EXPECT_EQ(w, -7);
    EXPECT_EQ(h, -7);
    launcher_image_free(nullptr);
}

TEST(ImageDecode, PngWithAncillaryChunksStillDecodes) {
    const std::string png = with_chunk(read_file(fixture("rgba_4x3.png")), "teXt", 5);
    Pixels p;
    p.data = launcher_image_decode_memory(png.data(), png.size(), 16384, -1, &p.w, &p.h);
    ASSERT_NE(p.data, nullptr);
    EXPECT_EQ(p.w, 4);
    EXPECT_EQ(p.h, 3);
}

TEST(ImageDecode, LoadsAtThePixelLimit) {
    // Grey and lightly compressed, so writing the fixture stays quick.
    std::vector<uint8_t> grey(4096u * 4096u, 0x40);
    stbi_write_png_compression_level = 1;
    int len = 0;
    uint8_t* png = stbi_write_png_to_mem(grey.data(), 4096, 4096, 4096, 1, &len);
    ASSERT_NE(png, nullptr);
    Pixels p;
    p.data = launcher_image_decode_memory(png, static_cast<size_t>(len), 16384, -1, &p.w, &p.h);
    STBIW_FREE(png);
    ASSERT_NE(p.data, nullptr);
    EXPECT_EQ(p.w, 4096);
    EXPECT_EQ(p.h, 4096);
    EXPECT_EQ(p.at(4095, 4095)[0], 0x40);
    EXPECT_EQ(p.at(4095, 4095)[3], 255);
}

TEST(ImageDecode, OpensUtf8Paths) {
    TempDir dir("images");
    const std::string name = "cover-\xc3\xa9t\xc3\xa9-\xe3\x82\xab.png";
    const std::string path = plat_path_utf8(dir.path()) + "/" + name;
    write_file(plat_path(path), read_file(fixture("rgba_4x3.png")));
    Pixels p;
    p.data = launcher_image_load_rgba(path.c_str(), &p.w, &p.h);
    ASSERT_NE(p.data, nullptr);
    EXPECT_EQ(p.w, 4);
}

} // namespace
