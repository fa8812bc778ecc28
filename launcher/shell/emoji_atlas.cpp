// The sprite source of the interface font: a Dear ImGui font loader over the emoji registry.
#include "launcher/shell/emoji_atlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "launcher/shell/emoji_text.h"

namespace {

constexpr ImWchar kFirstCodepoint = 0xF0000;

EmojiSprite* ready_sprite(ImWchar codepoint) {
    std::vector<EmojiSprite>& sprites = emoji_sprites();
    if (codepoint < kFirstCodepoint || codepoint - kFirstCodepoint >= sprites.size())
        return nullptr;
    EmojiSprite& s = sprites[codepoint - kFirstCodepoint];
    return s.ready && s.width > 0 && s.height > 0 ? &s : nullptr;
}

bool contains(ImFontAtlas*, ImFontConfig*, ImWchar codepoint) {
    return ready_sprite(codepoint) != nullptr;
}

// A sprite drawn at another size than it was rendered for is scaled with the text, so a line
// keeps its height; its advance leaves one pixel of room, and it sits in the middle of the line.
bool load_glyph(ImFontAtlas* atlas, ImFontConfig* src, ImFontBaked* baked, void*, ImWchar codepoint,
                ImFontGlyph* out_glyph, float* out_advance_x) {
    EmojiSprite* s = ready_sprite(codepoint);
    const int px = emoji_pixel_height();
    if (!s || px < 1) return false;
    const float scale = baked->Size / static_cast<float>(px);
    const float advance = static_cast<float>(s->width + 1) * scale;
    if (out_advance_x) {
        *out_advance_x = advance;
        return true;
    }
    const ImFontAtlasRectId id = ImFontAtlasPackAddRect(atlas, s->width, s->height);
    if (id == ImFontAtlasRectId_Invalid) return false;
    ImTextureRect* r = ImFontAtlasPackGetRect(atlas, id);
    const float h = static_cast<float>(s->height) * scale;
    out_glyph->Codepoint = codepoint;
    out_glyph->AdvanceX = advance;
    out_glyph->X0 = 0.0f;
    out_glyph->Y0 = (baked->Size - h) * 0.5f;
    out_glyph->X1 = static_cast<float>(s->width) * scale;
    out_glyph->Y1 = out_glyph->Y0 + h;
    out_glyph->Visible = true;
    out_glyph->Colored = true;
    out_glyph->PackId = id;
    ImFontAtlasBakedSetFontGlyphBitmap(atlas, baked, src, out_glyph, r, s->pixels.data(),
                                       ImTextureFormat_RGBA32, s->width * 4);
    s->glyph_rect = id;
    return true;
}

const ImFontLoader& sprite_loader() {
    static const ImFontLoader loader = [] {
        ImFontLoader l;
        l.Name = "emoji sprites";
        l.FontSrcContainsGlyph = contains;
        l.FontBakedLoadGlyph = load_glyph;
        return l;
    }();
    return loader;
}

} // namespace

void launcher_emoji_atlas_add(ImFontAtlas* atlas, ImFont* font, float font_size) {
    if (!atlas || !font) return;
    for (EmojiSprite& s : emoji_sprites()) s.glyph_rect = -1;
    ImFontConfig cfg;
    cfg.MergeMode = true;
    cfg.DstFont = font;
    cfg.SizePixels = font_size;
    cfg.FontLoader = &sprite_loader();
    ImFormatString(cfg.Name, sizeof cfg.Name, "%s", "emoji sprites");
    atlas->AddFont(&cfg);
}
