// The sprite registry's two bounds, the record count and the pixel total, with a fake renderer
// whose sprite width each sequence can set. The registry lives for the process and is filled
// to its end here, so this program has its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "launcher/services/emoji.h"
#include "launcher/shell/emoji_text.h"

namespace {

std::string u8(uint32_t c) {
    return {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
            static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
}

// Pictographs the scanner takes alone, with no skin tones among them.
std::vector<std::string> pictographs(size_t n) {
    struct Span {
        uint32_t lo, hi;
    };
    std::vector<std::string> out;
    for (Span r : {Span{0x1F400, 0x1F64F}, Span{0x1F680, 0x1F6FF}, Span{0x1F900, 0x1F9FF},
                   Span{0x1F300, 0x1F3FA}})
        for (uint32_t c = r.lo; out.size() < n && c <= r.hi; ++c) out.push_back(u8(c));
    return out;
}

std::map<std::string, int>& widths() {
    static std::map<std::string, int> w;
    return w;
}

// A width x pixel-height sprite, one pixel wide unless the sequence was given a width.
int fake_render(const char* sequence, size_t length, int pixel_height, VortiqEmojiImage* out) {
    *out = VortiqEmojiImage{};
    auto it = widths().find(std::string(sequence, length));
    out->width = it == widths().end() ? 1 : it->second;
    out->height = pixel_height;
    out->pixels = static_cast<uint8_t*>(
        std::calloc(static_cast<size_t>(out->width) * static_cast<size_t>(out->height), 4));
    return out->pixels != nullptr;
}

std::string display(const std::string& s) {
    char out[kEmojiTextSize];
    emoji_display(s.c_str(), out, sizeof out);
    return out;
}

TEST(EmojiRegistry, RecordsAndPixelsStopAtTheirBounds) {
    const std::vector<std::string> seq = pictographs(kEmojiMaxSprites + 1);
    ASSERT_EQ(seq.size(), kEmojiMaxSprites + 1);
    emoji_set_renderer(fake_render);
    emoji_set_pixel_height(16);
    // Two sprites of 4 MiB: the first fits, the second would take the total past the bound.
    widths()[seq[0]] = widths()[seq[1]] = 65536;
    const uint64_t big = 65536ull * 16 * 4;

    EXPECT_EQ(display(seq[0]), u8(0xF0000));
    EXPECT_EQ(emoji_sprite_bytes(), big);
    EXPECT_EQ(display(seq[1]), seq[1]) << "past the pixel bound it stays plain text";
    EXPECT_FALSE(emoji_sprites()[1].ready);
    EXPECT_EQ(emoji_sprite_bytes(), big);
    // Small ones still fit under the bound.
    for (size_t i = 2; i < kEmojiMaxSprites; ++i)
        ASSERT_EQ(display(seq[i]), u8(0xF0000 + static_cast<uint32_t>(i))) << i;
    EXPECT_EQ(emoji_sprite_bytes(), big + (kEmojiMaxSprites - 2) * 16 * 4);

    // A full registry leaves a new sequence as it is and still answers for its records.
    const std::string last = seq[kEmojiMaxSprites];
    EXPECT_EQ(display("a" + last + seq[2]), "a" + last + u8(0xF0002));
    EXPECT_EQ(emoji_sprites().size(), kEmojiMaxSprites);
    char restored[kEmojiTextSize];
    emoji_restore(display(last + seq[5]).c_str(), restored);
    EXPECT_EQ(restored, last + seq[5]);

    // At a smaller size both large sprites fit: every record is rendered and summed again.
    emoji_set_pixel_height(8);
    EXPECT_TRUE(emoji_sprites()[1].ready);
    EXPECT_EQ(display(seq[1]), u8(0xF0001));
    EXPECT_EQ(emoji_sprite_bytes(), 2 * (big / 2) + (kEmojiMaxSprites - 2) * 8 * 4);
    // And at a larger one the second is over the bound again.
    emoji_set_pixel_height(16);
    EXPECT_FALSE(emoji_sprites()[1].ready);
    EXPECT_LE(emoji_sprite_bytes(), kEmojiMaxSpriteBytes);
    emoji_set_renderer(nullptr);
}

} // namespace
