// The emoji sprites as glyphs of a Dear ImGui font, with a fake renderer in place of the
// system's colour font (on Linux the real back end answers "none"). The registry lives for the
// process, so this program has its own.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/services/emoji.h"
#include "launcher/shell/emoji_atlas.h"
#include "launcher/shell/emoji_text.h"
#include "tests/support/headless_imgui.h"

namespace {

const char* const kUfo = "\xF0\x9F\x9B\xB8";  // U+1F6F8
const char* const kMoai = "\xF0\x9F\x97\xBF"; // U+1F5FF, which the fake cannot draw

// A square of the pixel height's size, wider by half: opaque red on the left, half-covering
// blue on the right. Refuses the moai.
int fake_render(const char* sequence, size_t length, int pixel_height, VortiqEmojiImage* out) {
    *out = VortiqEmojiImage{};
    if (length == 4 && std::memcmp(sequence, kMoai, 4) == 0) return 0;
    out->height = pixel_height;
    out->width = pixel_height + pixel_height / 2;
    out->pixels = static_cast<uint8_t*>(std::malloc(size_t(out->width) * out->height * 4));
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            uint8_t* p = out->pixels + (size_t(y) * out->width + x) * 4;
            const bool left = x < out->width / 2;
            p[0] = left ? 255 : 0;
            p[1] = 0;
            p[2] = left ? 0 : 255;
            p[3] = left ? 255 : 128;
        }
    return 1;
}

uint32_t codepoint_at(const char* s) {
    const unsigned char* u = reinterpret_cast<const unsigned char*>(s);
    return (uint32_t(u[0] & 0x07) << 18) | (uint32_t(u[1] & 0x3F) << 12) |
           (uint32_t(u[2] & 0x3F) << 6) | uint32_t(u[3] & 0x3F);
}

TEST(EmojiAtlas, ReadySpritesAreColouredGlyphsOfTheInterfaceFont) {
    HeadlessImgui ui;
    emoji_set_renderer(fake_render);
    emoji_set_pixel_height(20);
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFont* font = atlas->Fonts[0];
    launcher_emoji_atlas_add(atlas, font, 20);

    char shown[64];
    emoji_display((std::string("a") + kUfo + "b" + kMoai).c_str(), shown, sizeof shown);
    ASSERT_EQ(std::strlen(shown), 10u) << "one code point for the ufo, the moai as it was";
    const ImWchar ufo = static_cast<ImWchar>(codepoint_at(shown + 1));
    EXPECT_EQ(ufo, 0xF0000u);
    EXPECT_EQ(std::memcmp(shown + 6, kMoai, 4), 0);
    EXPECT_TRUE(font->IsGlyphInFont(ufo));
    EXPECT_FALSE(font->IsGlyphInFont(0xF0001)); // the moai's record is not ready
    EXPECT_FALSE(font->IsGlyphInFont(0xF0002)); // beyond the last record

    ui.begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 200));
    ImGui::Begin("w");
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 255, 0, 255));
    ImGui::TextUnformatted(shown);
    ImGui::PopStyleColor();
    ImFontBaked* baked = ImGui::GetFontBaked();
    ImFontGlyph* g = baked->FindGlyph(ufo);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Codepoint, ufo);
    EXPECT_TRUE(g->Colored);
    EXPECT_TRUE(g->Visible);
    // Drawn at the text's size: the 30 x 20 sprite scales with it, centred in the line.
    const float scale = baked->Size / 20.0f;
    EXPECT_FLOAT_EQ(g->AdvanceX, 31 * scale);
    EXPECT_FLOAT_EQ(g->X1 - g->X0, 30 * scale);
    EXPECT_FLOAT_EQ(g->Y1 - g->Y0, 20 * scale);
    EXPECT_FLOAT_EQ(g->Y0 + g->Y1, baked->Size);

    // The atlas holds the sprite's own pixels, straight alpha.
    ImTextureRect* r = ImFontAtlasPackGetRect(atlas, g->PackId);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->w, 30);
    ASSERT_EQ(r->h, 20);
    ImTextureData* tex = atlas->TexData;
    ASSERT_EQ(tex->Format, ImTextureFormat_RGBA32);
    const unsigned char* left = static_cast<const unsigned char*>(tex->GetPixelsAt(r->x, r->y + 5));
    const unsigned char* right =
        static_cast<const unsigned char*>(tex->GetPixelsAt(r->x + 20, r->y + 5));
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[2], 0);
    EXPECT_EQ(left[3], 255);
    EXPECT_EQ(right[2], 255);
    EXPECT_EQ(right[3], 128);
    EXPECT_EQ(emoji_sprites()[0].glyph_rect, g->PackId);

    // The text colour does not tint it: the glyph's quad is white, the letters green.
    const ImDrawList* dl = ImGui::GetWindowDrawList();
    int sprite_corners = 0, untinted = 0, green = 0;
    for (const ImDrawVert& v : dl->VtxBuffer) {
        green += v.col == IM_COL32(0, 255, 0, 255);
        const bool on_sprite =
            (v.uv.x == g->U0 || v.uv.x == g->U1) && (v.uv.y == g->V0 || v.uv.y == g->V1);
        sprite_corners += on_sprite;
        untinted += on_sprite && v.col == IM_COL32(255, 255, 255, 255);
    }
    EXPECT_EQ(sprite_corners, 4);
    EXPECT_EQ(untinted, 4);
    EXPECT_GE(green, 8); // "a" and "b"
    ImGui::End();
    ui.end_frame();

    // A new font size renders the sprite again for it.
    emoji_set_pixel_height(26);
    EXPECT_EQ(emoji_sprites()[0].height, 26);
    EXPECT_TRUE(emoji_atlas_dirty());
    emoji_set_renderer(nullptr);
}

} // namespace
