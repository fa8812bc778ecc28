// emoji_*: emoji inside interface text. Each distinct sequence gets a permanent code point of
// its own in plane 15 (U+F0000 + its index) whose glyph is the sequence's colour sprite; text
// is turned into that display form just before it is drawn and back into real UTF-8 before it
// is used. At most 1,024 sprites and about 8 MiB of their pixels; texts of 1,023 bytes.
// Outputs are always NUL-terminated and never overrun. Interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ImGuiInputTextCallbackData;
struct VortiqEmojiImage;

constexpr size_t kEmojiTextSize = 1024;
constexpr size_t kEmojiMaxSprites = 1024;
constexpr uint64_t kEmojiMaxSpriteBytes = 0x7FFFFF;

struct EmojiSprite {
    std::string sequence;
    uint32_t codepoint;
    int32_t width, height;
    std::vector<uint8_t> pixels; // RGBA, straight alpha
    bool ready;
    int glyph_rect; // the atlas rectangle given by the font builder; -1 when none
};

void emoji_display(const char* source, char* out, size_t out_size);
void emoji_restore(const char* display, char* out); // out: kEmojiTextSize bytes
int emoji_input_callback(ImGuiInputTextCallbackData* data);

// What the font builder uses: the pixel height (0 until it ran), which re-renders every sprite
// when it changes, the records and the flag that a new sprite wants the atlas built again.
int emoji_pixel_height();
void emoji_set_pixel_height(int px);
std::vector<EmojiSprite>& emoji_sprites();
uint64_t emoji_sprite_bytes();
bool emoji_atlas_dirty();
// What renders a sequence for the registry: vortiq_emoji_render unless a test puts another in
// (null puts it back). Images it gives are released with vortiq_emoji_free.
using EmojiRenderFn = int (*)(const char* sequence, size_t length, int pixel_height,
                              VortiqEmojiImage* out);
void emoji_set_renderer(EmojiRenderFn render);
void emoji_clear_atlas_dirty();
