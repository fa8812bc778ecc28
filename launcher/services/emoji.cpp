// Emoji pictures: the one-time probe of the system back end, the render dispatch (flags from
// the sheet first) and the flag sheet with its box-filtered scaling.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/services/emoji.h"
#include "launcher/services/emoji_internal.h"
#include "launcher/services/images.h"
#include "platform/emoji_font.h"

namespace {

// The sheet is a 26 by 26 grid of RGBA cells, the row chosen by the first letter and the column by
// the second. present remembers which cells hold anything visible; an empty sheet means no flags
// are loaded.
struct EmojiState {
    bool probed = false;
    bool backend = false;
    std::vector<uint8_t> sheet;
    int sheet_w = 0, cell_w = 0, cell_h = 0;
    uint8_t present[26 * 26] = {};
};

EmojiState& emoji_state() {
    static EmojiState s;
    return s;
}

void clear(VortiqEmojiImage* out) {
    out->width = 0;
    out->height = 0;
    out->pixels = nullptr;
}

// Copies into a malloc block because vortiq_emoji_free releases it with std::free. When the
// allocation fails, out stays as it was.
bool give(VortiqEmojiImage* out, int w, int h, const std::vector<uint8_t>& rgba) {
    auto* p = static_cast<uint8_t*>(std::malloc(rgba.size()));
    if (!p) return false;
    std::memcpy(p, rgba.data(), rgba.size());
    out->width = w;
    out->height = h;
    out->pixels = p;
    return true;
}

int letter(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= 'A' && c <= 'Z') return c - 'A';
    return -1;
}

// The back end delivers premultiplied BGRA, which is turned into plain RGBA in place before the
// copy, the same layout the flag sheet gives.
int render_system(const char* sequence, size_t length, int pixel_height, VortiqEmojiImage* out) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!plat_emoji_render_bgra(std::string_view(sequence, length), pixel_height, &w, &h, &px))
        return 0;
    emoji_unpremultiply_bgra(px.data(), static_cast<size_t>(w) * h);
    return give(out, w, h, px) ? 1 : 0;
}

// Finds out whether the back end works by drawing one emoji at 16 pixels, once per process. It
// calls render_system directly, since vortiq_emoji_render would consult the very answer being
// worked out here.
void probe() {
    EmojiState& s = emoji_state();
    if (s.probed) return;
    s.probed = true;
    VortiqEmojiImage img{};
    s.backend = render_system("\xF0\x9F\x98\x80", 4, 16, &img) == 1;
    // Also right after a failed render, when the pixel pointer is still null.
    vortiq_emoji_free(&img);
}

} // namespace

// Swaps blue and red and undoes the alpha scaling in one pass. At alpha 128 a stored 64 becomes 64
// * 255 / 128 = 127, and a stored 200, more than its alpha allows, is held at 255. Alpha 0 and 255
// need only the swap, which also avoids a division by zero.
void emoji_unpremultiply_bgra(uint8_t* px, size_t count) {
    for (size_t i = 0; i < count; ++i, px += 4) {
        const unsigned a = px[3];
        uint8_t b = px[0], r = px[2];
        if (a != 0 && a != 255) {
            auto up = [a](unsigned v) {
                unsigned s = v * 255u / a;
                return static_cast<uint8_t>(s > 255u ? 255u : s);
            };
            b = up(b);
            px[1] = up(px[1]);
            r = up(r);
        }
        px[0] = r;
        px[2] = b;
    }
}

int vortiq_emoji_backend_available() {
    probe();
    return emoji_state().backend ? 1 : 0;
}

const char* vortiq_emoji_backend_name() {
    probe();
    return emoji_state().backend ? plat_emoji_backend_name() : "none";
}

int vortiq_emoji_render(const char* sequence, size_t length, int pixel_height,
                        VortiqEmojiImage* out) {
    if (!out) return 0;
    clear(out);
    if (!sequence || length == 0 || pixel_height <= 0) return 0;
    char a = 0, b = 0;
    // A flag missing from the sheet goes on to the system back end, while one that is present is
    // answered by the sheet alone, even if its render fails.
    if (vortiq_emoji_flags_code(sequence, length, &a, &b) && vortiq_emoji_flags_has(a, b))
        return vortiq_emoji_flags_render(a, b, pixel_height, out);
    probe();
    if (!emoji_state().backend) return 0;
    return render_system(sequence, length, pixel_height, out);
}

void vortiq_emoji_free(VortiqEmojiImage* image) {
    if (!image) return;
    std::free(image->pixels);
    // Clearing the pointer makes a second call on the same image do nothing.
    clear(image);
}

int vortiq_emoji_render_freetype(const char*, size_t, int, VortiqEmojiImage* out) {
    if (out) clear(out);
    return 0;
}

const char* vortiq_emoji_freetype_name() { return "none"; }

// Both sides must be multiples of 26: a width of 520 gives cells 20 wide. The pixels are copied,
// so the caller may free its own at once, and a refused picture leaves the earlier sheet in use.
int vortiq_emoji_flags_set(const uint8_t* rgba, int width, int height) {
    if (!rgba || width < 26 || height < 26 || width % 26 || height % 26) return 0;
    EmojiState& s = emoji_state();
    s.sheet.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    s.sheet_w = width;
    s.cell_w = width / 26;
    s.cell_h = height / 26;
    for (int row = 0; row < 26; ++row)
        for (int col = 0; col < 26; ++col) {
            // One pixel with nonzero alpha is enough, and the scan of the cell ends there.
            uint8_t any = 0;
            for (int y = 0; y < s.cell_h && !any; ++y) {
                // With cells of 20 by 10 and a width of 520, row 1, column 3, y 2 starts at pixel
                // 12 * 520 + 60 = 6300, byte 25200.
                const uint8_t* p = &s.sheet[((static_cast<size_t>(row) * s.cell_h + y) * width +
                                             static_cast<size_t>(col) * s.cell_w) *
                                            4];
                for (int x = 0; x < s.cell_w && !any; ++x) any = p[x * 4 + 3] != 0;
            }
            s.present[row * 26 + col] = any;
        }
    return 1;
}

int vortiq_emoji_flags_load(const char* path) {
    int w = 0, h = 0;
    uint8_t* px = launcher_image_decode_file(path, 1 << 14, kLauncherNoColorKey, &w, &h);
    if (!px) return 0;
    int ok = vortiq_emoji_flags_set(px, w, h);
    launcher_image_free(px);
    return ok;
}

int vortiq_emoji_flags_available() { return emoji_state().sheet.empty() ? 0 : 1; }

int vortiq_emoji_flags_has(char first, char second) {
    const int a = letter(first), b = letter(second);
    if (a < 0 || b < 0 || !vortiq_emoji_flags_available()) return 0;
    // D and E are 3 and 4, so their cell is 3 * 26 + 4 = 82.
    return emoji_state().present[a * 26 + b];
}

// Accepts exactly two regional indicator characters of four UTF-8 bytes each. Last bytes A9 and AA
// give 'D' and 'E'; the outputs are written only when both match.
int vortiq_emoji_flags_code(const char* sequence, size_t length, char* first, char* second) {
    if (!sequence || length != 8) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(sequence);
    char letters[2];
    for (int i = 0; i < 2; ++i) {
        const unsigned char* q = p + i * 4;
        // U+1F1E6..U+1F1FF is F0 9F 87 A6..BF.
        if (q[0] != 0xF0 || q[1] != 0x9F || q[2] != 0x87 || q[3] < 0xA6 || q[3] > 0xBF) return 0;
        letters[i] = static_cast<char>('A' + (q[3] - 0xA6));
    }
    if (first) *first = letters[0];
    if (second) *second = letters[1];
    return 1;
}

// Scales one cell to the wanted height by averaging the block of source pixels under each output
// pixel. The width keeps the cell's proportions: 20 by 10 at height 15 gives 30.
int vortiq_emoji_flags_render(char first, char second, int pixel_height, VortiqEmojiImage* out) {
    if (!out) return 0;
    clear(out);
    const int a = letter(first), b = letter(second);
    if (a < 0 || b < 0 || pixel_height <= 0 || !vortiq_emoji_flags_has(first, second)) return 0;
    const EmojiState& s = emoji_state();
    const int cw = s.cell_w, ch = s.cell_h, H = pixel_height;
    const int W = static_cast<int>(
        static_cast<float>(cw) * static_cast<float>(H) / static_cast<float>(ch) + 0.5f);
    // Multiplied in 64 bits so that a huge height cannot overflow before it is compared.
    if (W <= 0 || static_cast<int64_t>(W) * H > kLauncherImageMaxPixels) return 0;
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    const size_t x0 = static_cast<size_t>(b) * cw, y0 = static_cast<size_t>(a) * ch;
    for (int y = 0; y < H; ++y) {
        const int sy0 = static_cast<int>(static_cast<int64_t>(y) * ch / H);
        int sy1 = static_cast<int>(static_cast<int64_t>(y + 1) * ch / H);
        // Takes at least one source row. Shrinking 64 rows to 16 averages 4 at a time; enlarging
        // 10 to 15 gives y = 0 the range 0 to 0, which is raised to 0 to 1.
        sy1 = std::min(std::max(sy0 + 1, sy1), ch);
        for (int x = 0; x < W; ++x) {
            const int sx0 = static_cast<int>(static_cast<int64_t>(x) * cw / W);
            int sx1 = static_cast<int>(static_cast<int64_t>(x + 1) * cw / W);
            sx1 = std::min(std::max(sx0 + 1, sx1), cw);
            float r = 0, g = 0, bl = 0, sa = 0;
            int count = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p =
                        &s.sheet[((y0 + sy) * static_cast<size_t>(s.sheet_w) + x0 + sx) * 4];
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // edges. One opaque red and one clear pixel give full red at alpha 128, not a
                    // darker red.
                    const float al = p[3] / 255.0f;
                    r += p[0] * al;
                    g += p[1] * al;
                    bl += p[2] * al;
                    sa += al;
                    ++count;
                }
            uint8_t* o = &px[(static_cast<size_t>(y) * W + x) * 4];
            // Skips the division by a zero alpha sum; the buffer was created zeroed.
            if (sa <= 0.0f || count == 0) continue; // transparent black
            o[0] = static_cast<uint8_t>(r / sa + 0.5f);
            o[1] = static_cast<uint8_t>(g / sa + 0.5f);
            o[2] = static_cast<uint8_t>(bl / sa + 0.5f);
            o[3] = static_cast<uint8_t>(sa / static_cast<float>(count) * 255.0f + 0.5f);
        }
    }
    return give(out, W, H, px) ? 1 : 0;
}
