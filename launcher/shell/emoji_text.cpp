// The sprite registry and the display form of interface text. Records are never removed, so a
// display text built earlier keeps meaning the same thing for the life of the process.
#include "launcher/shell/emoji_text.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include <imgui.h>

#include "launcher/services/emoji.h"

namespace {

// Record i is shown as U+F0000 + i, so the third record is U+F0002. The font loader in
// emoji_atlas.cpp subtracts the same base, and the two constants must stay equal.
constexpr uint32_t kFirstCodepoint = 0xF0000;

struct EmojiRegistry {
    // While this is 0 no records are made, and emoji_display passes sequences through as plain
    // text.
    int px = 0;
    std::vector<EmojiSprite> sprites;
    // Holds indices rather than pointers, because the vector may move its records when it grows.
    std::unordered_map<std::string, size_t> lookup;
    // Pixel bytes of the ready sprites at the current size; records that are not ready add
    // nothing.
    uint64_t sprite_bytes = 0;
    bool atlas_dirty = false;
};

EmojiRegistry& registry() {
    static EmojiRegistry r;
    return r;
}

EmojiRenderFn g_render = vortiq_emoji_render;

// Renders the record at the registry's size; a failure or a full pixel budget leaves it unready.
void render_sprite(EmojiRegistry& r, EmojiSprite& s) {
    // The old picture is cleared first because a size change sends existing records through here
    // again. Sequence and code point stay, so texts already built remain valid.
    s.ready = false;
    s.width = s.height = 0;
    s.pixels.clear();
    VortiqEmojiImage img{};
    if (!g_render(s.sequence.data(), s.sequence.size(), r.px, &img)) return;
    // The cast makes the whole product 64-bit. A 32 by 32 sprite counts 4,096 bytes.
    const uint64_t bytes = static_cast<uint64_t>(img.width) * img.height * 4;
    if (r.sprite_bytes + bytes <= kEmojiMaxSpriteBytes) {
        s.pixels.assign(img.pixels, img.pixels + bytes);
        s.width = img.width;
        s.height = img.height;
        s.ready = true;
        r.sprite_bytes += bytes;
    }
    // The pixels were copied into the record, so the renderer's image is released whether or not
    // it fitted the budget.
    vortiq_emoji_free(&img);
}

// The record of a sequence, made (and rendered once) on first sight; null when full.
const EmojiSprite* sprite_for(std::string_view seq) {
    EmojiRegistry& r = registry();
    auto it = r.lookup.find(std::string(seq));
    // A record that failed to render is returned too, so a bad sequence is not rendered again at
    // every draw, only after a size change.
    if (it != r.lookup.end()) return &r.sprites[it->second];
    if (r.sprites.size() >= kEmojiMaxSprites || r.sprite_bytes > kEmojiMaxSpriteBytes)
        return nullptr;
    EmojiSprite s{std::string(seq),
                  kFirstCodepoint + static_cast<uint32_t>(r.sprites.size()),
                  0,
                  0,
                  {},
                  false,
                  -1};
    render_sprite(r, s);
    if (s.ready) r.atlas_dirty = true;
    // The index is the size before push_back, the same number that went into the code point. The
    // key must be copied here, before the record is moved away on the next line.
    r.lookup.emplace(s.sequence, r.sprites.size());
    r.sprites.push_back(std::move(s));
    // Valid only until the next new record, which may reallocate the vector.
    return &r.sprites.back();
}

// Stray continuation bytes and bytes from 0xF8 up count as one, so a walk over damaged text still
// moves forward.
size_t utf8_length(unsigned char b) {
    if (b >= 0xF0 && b < 0xF8) return 4;
    if (b >= 0xE0 && b < 0xF0) return 3;
    if (b >= 0xC0 && b < 0xE0) return 2;
    return 1;
}

// Appends bytes only when they fit whole before the terminator.
bool put(char* out, size_t cap, size_t* n, const char* bytes, size_t len) {
    if (*n + len > cap) return false;
    std::memcpy(out + *n, bytes, len);
    *n += len;
    return true;
}

} // namespace

void emoji_display(const char* source, char* out, size_t out_size) {
    if (!out || out_size == 0) return;
    out[0] = '\0';
    if (!source) return;
    const size_t L = std::strlen(source), cap = out_size - 1;
    size_t n = 0, pos = 0;
    while (pos < L && n < cap) {
        size_t off = 0, len = 0;
        // off is counted from the start of source, not from pos. Without a further sequence the
        // rest is plain text, cut to the room left.
        if (!vortiq_emoji_scan(source, L, pos, &off, &len)) {
            const size_t k = std::min(L - pos, cap - n);
            std::memcpy(out + n, source + pos, k);
            n += k;
            break;
        }
        const size_t before = std::min(off - pos, cap - n);
        std::memcpy(out + n, source + pos, before);
        n += before;
        if (before < off - pos) break;
        const std::string_view seq(source + off, len);
        const EmojiSprite* s = registry().px >= 1 ? sprite_for(seq) : nullptr;
        if (s && s->ready) {
            const uint32_t c = s->codepoint;
            const char u[4] = {
                static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
            // The four bytes go in whole or the text ends here. U+F0000 becomes F3 B0 80 80.
            if (!put(out, cap, &n, u, 4)) break;
        } else {
            const size_t k = std::min(len, cap - n);
            std::memcpy(out + n, seq.data(), k);
            n += k;
        }
        pos = off + len;
    }
    out[n] = '\0';
}

void emoji_restore(const char* display, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!display) return;
    const EmojiRegistry& r = registry();
    const auto* p = reinterpret_cast<const unsigned char*>(display);
    const size_t L = std::strlen(display), cap = kEmojiTextSize - 1;
    size_t n = 0;
    for (size_t i = 0; i < L;) {
        size_t len = utf8_length(p[i]);
        bool whole = i + len <= L;
        // A character that is cut short or has a wrong continuation byte is copied one byte at a
        // time instead of being decoded.
        for (size_t k = 1; whole && k < len; ++k) whole = (p[i + k] & 0xC0) == 0x80;
        if (!whole) len = 1;
        if (len == 4) {
            const uint32_t c = (p[i] & 0x07u) << 18 | (p[i + 1] & 0x3Fu) << 12 |
                               (p[i + 2] & 0x3Fu) << 6 | (p[i + 3] & 0x3Fu);
            // The lower bound comes first, as the unsigned subtraction would wrap below it. Code
            // points with no record are copied unchanged.
            if (c >= kFirstCodepoint && c - kFirstCodepoint < r.sprites.size()) {
                const std::string& seq = r.sprites[c - kFirstCodepoint].sequence;
                if (!put(out, cap, &n, seq.data(), seq.size())) break;
                i += 4;
                continue;
            }
        }
        if (!put(out, cap, &n, display + i, len)) break;
        i += len;
    }
    out[n] = '\0';
}

int emoji_input_callback(ImGuiInputTextCallbackData* data) {
    if (!data || data->EventFlag != ImGuiInputTextFlags_CallbackEdit || !data->Buf) return 0;
    char restored[kEmojiTextSize], shown[kEmojiTextSize];
    // Restoring first turns the buffer into real text, so sprites already shown and emoji just
    // typed pass through the same conversion.
    emoji_restore(data->Buf, restored);
    emoji_display(restored, shown, sizeof shown);
    const size_t shown_len = std::strlen(shown);
    // Nothing is touched when the display form is already there or would not fit the field with
    // its terminator.
    if (std::strcmp(shown, data->Buf) == 0 || shown_len >= static_cast<size_t>(data->BufSize))
        return 0;
    const int text_len = data->BufTextLen;
    const int cursor = data->CursorPos < 0 ? 0 : data->CursorPos;
    // The text before the cursor is converted in the same way, and its new length is the new
    // cursor. A six-byte sequence before the cursor that becomes a four-byte code point moves it
    // from 6 to 4.
    size_t prefix_len = static_cast<size_t>(std::min(text_len, cursor));
    prefix_len = std::min(prefix_len, kEmojiTextSize - 1);
    char prefix[kEmojiTextSize], prefix_restored[kEmojiTextSize], prefix_shown[kEmojiTextSize];
    std::memcpy(prefix, data->Buf, prefix_len);
    prefix[prefix_len] = '\0';
    emoji_restore(prefix, prefix_restored);
    emoji_display(prefix_restored, prefix_shown, sizeof prefix_shown);
    const int new_cursor = static_cast<int>(std::strlen(prefix_shown));
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, shown);
    // Set after DeleteChars and InsertChars, since both move the cursor themselves.
    data->CursorPos = data->SelectionStart = data->SelectionEnd = new_cursor;
    return 0;
}

int emoji_pixel_height() { return registry().px; }

void emoji_set_pixel_height(int px) {
    EmojiRegistry& r = registry();
    if (px == r.px) return;
    r.px = px;
    // render_sprite adds each sprite's bytes again, so the count has to start from zero. At a
    // larger size, later records may no longer fit the budget.
    r.sprite_bytes = 0;
    for (EmojiSprite& s : r.sprites) render_sprite(r, s);
    r.atlas_dirty = true;
}

// The font loader writes glyph_rect through this. Removing or reordering records would break the
// link between index and code point.
std::vector<EmojiSprite>& emoji_sprites() { return registry().sprites; }
uint64_t emoji_sprite_bytes() { return registry().sprite_bytes; }
void emoji_set_renderer(EmojiRenderFn render) { g_render = render ? render : vortiq_emoji_render; }
bool emoji_atlas_dirty() { return registry().atlas_dirty; }
void emoji_clear_atlas_dirty() { registry().atlas_dirty = false; }
