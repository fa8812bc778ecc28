/*
 * Exercises the emoji path from byte scanning up to a live text field. A scanner finds a sequence
 * in UTF-8 text, a renderer turns it into pixels (flags come from a loaded sheet), and a registry
 * swaps each drawable sequence for one private code point from U+F0000 upwards, which restoring
 * maps back to the original bytes. The flag sheet and the registry are process-wide state, so a
 * later test sees what an earlier one left, and the round-trip test depends on its own steps
 * running in order. Checks that need a system colour font branch on whether a back end is
 * available.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/support/headless_imgui.h"
#include "launcher/services/emoji.h"
#include "launcher/services/emoji_internal.h"
#include "launcher/shell/emoji_text.h"

namespace {

// Encodes one code point as UTF-8 by size class. U+1F600 takes the last branch and gives F0 9F 98
// 80; U+F0000, the first registry code point, gives F3 B0 80 80. Surrogates and values past
// U+10FFFF are not checked.
std::string u8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
}

std::string u8(std::initializer_list<uint32_t> cs) {
    std::string s;
    for (uint32_t c : cs) s += u8(c);
    return s;
}

TEST(EmojiScan, SequencesAndTheirEdges) {
    struct Case {
        const char* name;
        std::string text;
        // Offset and length count bytes, not characters, and are compared only when a match is
        // expected.
        int found;
        size_t offset, length;
    };
    // Six code points of four bytes each, without the closing U+E007F. With the terminator added
    // the match is 28 bytes; without it just the 4-byte base flag matches.
    const std::string tags = u8({0x1F3F4, 0xE0067, 0xE0062, 0xE0065, 0xE006E, 0xE0067});
    const Case cases[] = {
        {"pictograph between letters", "a" + u8(0x1F600) + "b", 1, 1, 4},
        {"heart alone is text", u8(0x2764), 0, 0, 0},
        {"heart with selector", u8({0x2764, 0xFE0F}), 1, 0, 6},
        {"text symbol, selector, tone", u8({0x263A, 0xFE0F, 0x1F3FD}), 1, 0, 10},
        {"keycap with selector", u8({'1', 0xFE0F, 0x20E3}), 1, 0, 7},
        {"keycap without selector", u8({'1', 0x20E3}), 1, 0, 4},
        {"digit alone", "1", 0, 0, 0},
        {"flag", u8({0x1F1E9, 0x1F1EA}), 1, 0, 8},
        {"lone regional indicator", u8(0x1F1E9), 1, 0, 4},
        {"three indicators: a flag first", u8({0x1F1E9, 0x1F1EA, 0x1F1EB}), 1, 0, 8},
        {"family joiner chain", u8({0x1F468, 0x200D, 0x1F469, 0x200D, 0x1F467}), 1, 0, 18},
        {"trailing joiner left out", u8({0x1F468, 0x200D}), 1, 0, 4},
        {"joiner before plain text", u8({0x1F468, 0x200D, 'x'}), 1, 0, 4},
        {"skin tone", u8({0x1F44B, 0x1F3FD}), 1, 0, 8},
        {"lone skin tone takes no second", u8({0x1F3FB, 0x1F3FC}), 1, 0, 4},
        {"tag sequence", tags + u8(0xE007F), 1, 0, 28},
        {"unterminated tags left out", tags, 1, 0, 4},
        {"invalid bytes skipped", "\xFF\xC3(" + u8(0x1F600), 1, 3, 4},
        {"truncated emoji", std::string("\xF0\x9F\x98"), 0, 0, 0},
        {"plain text", "hello", 0, 0, 0},
        {"empty", "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // 99 fits no case, so a match that leaves an output unwritten fails.
        size_t off = 99, len = 99;
        EXPECT_EQ(vortiq_emoji_scan(c.text.data(), c.text.size(), 0, &off, &len), c.found)
            << c.name;
        if (c.found) {
            EXPECT_EQ(off, c.offset) << c.name;
            EXPECT_EQ(len, c.length) << c.name;
        }
    }
    // The scan starts at byte 4, on the "x", and the offset found is 5: it counts from the start
    // of the buffer, not from the starting position.
    const std::string two = u8(0x1F600) + "x" + u8(0x1F601);
    size_t off = 0, len = 0;
    ASSERT_EQ(vortiq_emoji_scan(two.data(), two.size(), 4, &off, &len), 1);
    EXPECT_EQ(off, 5u);
    EXPECT_EQ(vortiq_emoji_scan(nullptr, 3, 0, &off, &len), 0);
    EXPECT_EQ(vortiq_emoji_scan(two.data(), two.size(), 0, nullptr, &len), 0);
}

TEST(EmojiPixels, PremultipliedBgraBecomesStraightRgba) {
    // Each colour is value * 255 / alpha, rounded down and capped at 255, with red and blue
    // swapped. In the first pixel red is 100 * 255 / 128 = 199 and blue 10 * 255 / 128 = 19. Zero
    // alpha just swaps, avoiding a division by zero, and the last pixel's 200 over alpha 100 would
    // be 510, so it caps.
    uint8_t px[] = {10, 20, 100, 128, 1, 2, 3, 255, 5, 6, 7, 0, 200, 200, 200, 100};
    emoji_unpremultiply_bgra(px, 4);
    const uint8_t want[] = {199, 39, 19, 128, 3, 2, 1, 255, 7, 6, 5, 0, 255, 255, 255, 100};
    EXPECT_EQ(std::memcmp(px, want, sizeof px), 0);
}

// A sheet whose cells D,E and F,R hold opaque colour, the rest transparent.
std::vector<uint8_t> sheet(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    // The sheet is a 26 by 26 grid, the first letter choosing the row and the second the column,
    // both counted from A = 0. A 1300 x 1040 sheet therefore has cells of 50 x 40.
    const int cw = w / 26, ch = h / 26;
    auto fill = [&](int row, int col, uint8_t r) {
        for (int y = row * ch; y < (row + 1) * ch; ++y)
            for (int x = col * cw; x < (col + 1) * cw; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = r;
                p[3] = 255;
            }
    };
    fill(3, 4, 200);  // D E
    fill(5, 17, 100); // F R
    return px;
}

TEST(EmojiFlags, SheetRulesAndScaling) {
    // 24 is smaller than the grid and 27 does not divide by 26. The buffer holds 26 x 26 pixels,
    // so the 27-wide call relies on the size being refused before pixels are read.
    const std::vector<uint8_t> bad = sheet(26, 26);
    EXPECT_EQ(vortiq_emoji_flags_set(bad.data(), 24, 24), 0);
    EXPECT_EQ(vortiq_emoji_flags_set(bad.data(), 27, 26), 0);
    EXPECT_EQ(vortiq_emoji_flags_load("no-such-sheet.png"), 0);
    const std::vector<uint8_t> good = sheet(1300, 1040);
    ASSERT_EQ(vortiq_emoji_flags_set(good.data(), 1300, 1040), 1);
    EXPECT_EQ(vortiq_emoji_flags_available(), 1);
    EXPECT_EQ(vortiq_emoji_flags_has('D', 'E'), 1);
    EXPECT_EQ(vortiq_emoji_flags_has('d', 'e'), 1);
    // The letters are ordered, and a fully transparent cell counts as no flag.
    EXPECT_EQ(vortiq_emoji_flags_has('E', 'D'), 0);
    EXPECT_EQ(vortiq_emoji_flags_has('1', 'E'), 0);

    char a = 0, b = 0;
    const std::string de = u8({0x1F1E9, 0x1F1EA});
    EXPECT_EQ(vortiq_emoji_flags_code(de.data(), de.size(), &a, &b), 1);
    EXPECT_EQ(a, 'D');
    EXPECT_EQ(b, 'E');
    // Four bytes hold one regional indicator, and a code needs a pair.
    EXPECT_EQ(vortiq_emoji_flags_code(de.data(), 4, &a, &b), 0);
    const std::string not_flag = u8({0x1F1E9, 0x1F600});
    EXPECT_EQ(vortiq_emoji_flags_code(not_flag.data(), not_flag.size(), &a, &b), 0);

    VortiqEmojiImage img{};
    ASSERT_EQ(vortiq_emoji_flags_render('D', 'E', 20, &img), 1);
    // The width follows the cell's proportions: 50 * 20 / 40 = 25.
    EXPECT_EQ(img.width, 25); // 50 x 40 cells
    EXPECT_EQ(img.height, 20);
    EXPECT_EQ(img.pixels[0], 200);
    EXPECT_EQ(img.pixels[3], 255);
    // Freeing also clears the pointer and the width, so the same struct can be passed to the next
    // render.
    vortiq_emoji_free(&img);
    EXPECT_EQ(img.pixels, nullptr);
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(vortiq_emoji_flags_render('A', 'A', 20, &img), 0);
    EXPECT_EQ(vortiq_emoji_flags_render('D', 'E', 0, &img), 0);
    // Flags come from the sheet whatever the system back end is.
    ASSERT_EQ(vortiq_emoji_render(de.data(), de.size(), 16, &img), 1);
    EXPECT_EQ(img.height, 16);
    vortiq_emoji_free(&img);
    // A refused sheet leaves the loaded one.
    EXPECT_EQ(vortiq_emoji_flags_set(bad.data(), 24, 24), 0);
    EXPECT_EQ(vortiq_emoji_flags_has('F', 'R'), 1);
}

TEST(EmojiBackend, ProbeNamesOneBackEnd) {
    const std::string name = vortiq_emoji_backend_name();
    std::printf("[dbg] emoji back end: %s\n", name.c_str());
    EXPECT_EQ(vortiq_emoji_backend_available(), name == "directwrite" ? 1 : 0);
    VortiqEmojiImage img{};
    const std::string grin = u8(0x1F600);
    const int ok = vortiq_emoji_render(grin.data(), grin.size(), 24, &img);
    EXPECT_EQ(ok, vortiq_emoji_backend_available());
    if (ok) {
        bool any_alpha = false;
        // The glyph's shape depends on the installed font, so one pixel that is not transparent is
        // enough.
        for (int i = 0; i < img.width * img.height; ++i) any_alpha |= img.pixels[i * 4 + 3] != 0;
        EXPECT_TRUE(any_alpha);
    } else {
        EXPECT_EQ(img.pixels, nullptr);
    }
    // Runs on both branches, so freeing must also accept an image whose render failed.
    vortiq_emoji_free(&img);
    EXPECT_EQ(vortiq_emoji_render(nullptr, 4, 24, &img), 0);
    EXPECT_EQ(vortiq_emoji_render(grin.data(), grin.size(), 0, &img), 0);
}

std::string display(const std::string& s, size_t size = kEmojiTextSize) {
    // The filler makes a missing terminator visible, since the returned string is read up to the
    // first NUL.
    std::vector<char> out(size, 'x');
    emoji_display(s.c_str(), out.data(), size);
    return out.data();
}

std::string restore(const std::string& s) {
    // emoji_restore takes no size argument, so the buffer has the full kEmojiTextSize.
    char out[kEmojiTextSize];
    emoji_restore(s.c_str(), out);
    return out;
}

// The registry lives for the process, so its story is one test, in order.
TEST(EmojiText, DisplayAndRestoreRoundTrips) {
    const std::vector<uint8_t> flags = sheet(26 * 4, 26 * 3);
    ASSERT_EQ(vortiq_emoji_flags_set(flags.data(), 26 * 4, 26 * 3), 1);
    const std::string de = u8({0x1F1E9, 0x1F1EA}), fr = u8({0x1F1EB, 0x1F1F7});
    const std::string grin = u8(0x1F600);

    // Before the font builder ran, text stays as it is.
    EXPECT_EQ(display("hi" + grin), "hi" + grin);
    // The attempt without a pixel height must add no record, or the first flag below would not get
    // U+F0000.
    EXPECT_TRUE(emoji_sprites().empty());

    emoji_set_pixel_height(20);
    EXPECT_EQ(display("a" + de + "b"), "a" + u8(0xF0000) + "b");
    // Showing the same flag again reuses its record, so the count below stays at one. The literal
    // bytes also check the result independently of u8().
    EXPECT_EQ(display(de), "\xF3\xB0\x80\x80");
    ASSERT_EQ(emoji_sprites().size(), 1u);
    EXPECT_TRUE(emoji_sprites()[0].ready);
    EXPECT_EQ(emoji_sprites()[0].height, 20);
    EXPECT_TRUE(emoji_atlas_dirty());
    emoji_clear_atlas_dirty();
    // A code point's distance from U+F0000 is the index of its record.
    EXPECT_EQ(restore("a" + u8(0xF0000) + "b"), "a" + de + "b");
    // A plane-15 character beyond the last record is copied unchanged.
    EXPECT_EQ(restore(u8(0xF0005)), u8(0xF0005));
    // The code point and its NUL do not fit in 4 bytes.
    EXPECT_EQ(display(de, 4), "");
    // The replacement would need 2 + 4 bytes and a NUL, 7 in all. With room for 5 the text ends
    // before it instead of splitting the character.
    EXPECT_EQ(display("ab" + de, 5), "ab");

    // A sequence that cannot be drawn is remembered as plain text without another try.
    const bool colour = vortiq_emoji_backend_available() == 1;
    const std::string grin_shown = display(grin);
    EXPECT_EQ(grin_shown, colour ? u8(0xF0001) : grin);
    // The failed sequence takes a record too; that entry is what prevents a second attempt.
    ASSERT_EQ(emoji_sprites().size(), 2u);
    EXPECT_EQ(emoji_sprites()[1].ready, colour);
    EXPECT_EQ(display(grin), grin_shown);
    EXPECT_EQ(emoji_sprites().size(), 2u);

    // The second flag is new here, so it gets a third record. The round trip must hold whether or
    // not the grin was replaced.
    const std::string mixed = "x" + fr + " y " + de + grin + "z";
    EXPECT_EQ(restore(display(mixed)), mixed);
    EXPECT_EQ(restore(""), "");
    // Invalid bytes pass through both ways.
    EXPECT_EQ(restore("\xFF\xF3\xB0"), "\xFF\xF3\xB0");

    // A new size renders every record again.
    emoji_set_pixel_height(26);
    EXPECT_EQ(emoji_sprites()[0].height, 26);
    // The total must equal the buffers held now, with nothing left over from the 20-pixel renders.
    uint64_t bytes = 0;
    for (const EmojiSprite& sprite : emoji_sprites()) bytes += sprite.pixels.size();
    EXPECT_EQ(emoji_sprite_bytes(), bytes);
}

TEST(EmojiText, InputFieldKeepsDisplayFormAndCursor) {
    HeadlessImgui ui;
    char buf[64] = "";
    // Characters are queued after the frame ends, so each is consumed by the following call. That
    // is why the sequence below finishes with an empty frame, which takes in the "c".
    auto frame = [&](std::initializer_list<uint32_t> typed) {
        ui.begin_frame();
        ImGui::Begin("w");
        // Focus is requested in the context's first frame alone, so later frames continue the same
        // edit with its cursor.
        if (ImGui::GetFrameCount() == 1) ImGui::SetKeyboardFocusHere();
        ImGui::InputText("##t", buf, sizeof buf, ImGuiInputTextFlags_CallbackEdit,
                         emoji_input_callback);
        ImGui::End();
        ui.end_frame();
        for (uint32_t c : typed) ImGui::GetIO().AddInputCharacter(c);
    };
    frame({});
    frame({'a', 'b'});
    // The two halves of the flag arrive in separate frames, so the edit callback has to join the
    // second to what the first left in the buffer.
    frame({0x1F1E9});
    frame({0x1F1EA});
    frame({'c'});
    frame({});
    // The flag became one plane-15 character and "c" was typed after it.
    const std::string want = "ab" + display(u8({0x1F1E9, 0x1F1EA})) + "c";
    // The expected text comes from display(), so no record number is assumed. A cursor left at a
    // stale byte position after the replacement would put the "c" in the wrong place.
    EXPECT_EQ(std::string(buf), want);
    char restored[kEmojiTextSize];
    emoji_restore(buf, restored);
    EXPECT_EQ(std::string(restored), "ab" + u8({0x1F1E9, 0x1F1EA}) + "c");
}

} // namespace
