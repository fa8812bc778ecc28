// The software menu renderer: draws the menu and its toast into a 0xAARRGGBB frame in place,
// with the built-in font and integer scaling from the frame's height. Its geometry is the
// layout pointer input uses, so a tap hits what is drawn. Allocates nothing.
#include <array>
#include <cstdint>
#include <cstring>

#include "launcher/theme/theme.h"
#include "runtime_menu/pixel_spans.h"
#include "runtime_menu/runtime_font5x7.h"
#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"

namespace {

// Paints the open menu, or just a toast when the menu is closed, over the caller's pixels. The
// exported function checks the buffer and wraps it in a Target, whose pitch is in bytes;
// render_menu then computes the layout once and draws back to front: backdrop and panel, header,
// rows, footer, status and toast. Boxes go through rect and text through draw_text, both of which
// clip to the frame, so callers may pass positions partly outside it. Rendering also changes
// state: each render of the open menu uses up one frame of the status line's time.
struct Target {
    uint8_t* base;
    int32_t width, height, pitch;
};

// Clamps each channel and drops the fraction, so 0.5 becomes 127. The top byte stays zero because
// opacity is passed separately.
uint32_t rgb(const VezColor& c) {
    auto channel = [](float v) {
        float scaled = v * 255.0f;
        return static_cast<uint32_t>(scaled < 0.0f ? 0.0f : (scaled > 255.0f ? 255.0f : scaled));
    };
    return channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

void rect(const Target& t, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t colour, int alpha) {
    if (w <= 0 || h <= 0) return;
    int64_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    // The far edges use the unclipped origin, so a box hanging off the left keeps its right edge:
    // x -3 with w 10 fills columns 0 to 6.
    int64_t x1 = x + w, y1 = y + h;
    if (x1 > t.width) x1 = t.width;
    if (y1 > t.height) y1 = t.height;
    if (x0 >= x1 || y0 >= y1) return;
    const auto n = static_cast<size_t>(x1 - x0);
    uint8_t* p = t.base + y0 * t.pitch + x0 * 4;
    if (alpha == 255) {
        span_fill_rows(p, t.pitch, n, static_cast<size_t>(y1 - y0), colour);
        return;
    }
    for (int64_t row = y0; row < y1; ++row, p += t.pitch)
        span_blend(p, n, colour, static_cast<uint32_t>(alpha));
}

// The backdrop over the whole frame, then the panel over it: the same pixels as two passes,
// but in one, the panel's columns taking both blends while their bytes are in registers.
void backdrop_and_panel(const Target& t, int backdrop, const RuntimeRect& P, uint32_t panel,
                        int panel_alpha) {
    auto clamp = [](int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
    const int64_t x0 = clamp(P.x, t.width), x1 = clamp(P.x + P.w, t.width);
    const int64_t y0 = clamp(P.y, t.height), y1 = clamp(P.y + P.h, t.height);
    // On a very short frame the panel height is negative: a height of 10 gives y 6 and h -2, so y1
    // would be 4. Raising it to y0 passes an empty range instead of a reversed one.
    span_backdrop_panel(t.base, t.pitch, static_cast<size_t>(t.width),
                        static_cast<size_t>(t.height), static_cast<uint32_t>(backdrop),
                        static_cast<size_t>(x0), static_cast<size_t>(x1 < x0 ? x0 : x1),
                        static_cast<size_t>(y0), static_cast<size_t>(y1 < y0 ? y0 : y1), panel,
                        static_cast<uint32_t>(panel_alpha));
}

// The strips overlap at the corners, which does not show only because they are opaque; blended
// strips would darken or lighten the corners twice.
void outline(const Target& t, int64_t x, int64_t y, int64_t w, int64_t h, int64_t thick,
             uint32_t colour) {
    rect(t, x, y, w, thick, colour, 255);
    rect(t, x, y + h - thick, w, thick, colour, 255);
    rect(t, x, y, thick, h, colour, 255);
    rect(t, x + w - thick, y, thick, h, colour, 255);
}

// Each character takes five columns and a one-column gap, the last one included, so two characters
// measure 12 at scale 1.
int64_t text_width(const char* text, int64_t scale) {
    return 6 * scale * static_cast<int64_t>(ascii_count(text));
}

// The runs of set bits in each of the 32 possible glyph rows, leftmost first: start column and
// length. A run is one fill: the same pixels as a square per bit, in fewer steps.
struct GlyphRow {
    // Three slots are enough, since five columns hold at most three separate runs, as in 10101.
    // The row 11011 has count 2, starts 0 and 3, and both lengths 2.
    uint8_t count, start[3], length[3];
};

constexpr std::array<GlyphRow, 32> glyph_rows() {
    std::array<GlyphRow, 32> rows{};
    for (uint32_t bits = 0; bits < 32; ++bits) {
        GlyphRow& row = rows[bits];
        for (int col = 0; col < 5; ++col) {
            if (!(bits & (16u >> col))) continue;
            // A set bit to the left means a run is already open, so count is at least 1 here and
            // the run just grows.
            if (col > 0 && (bits & (16u >> (col - 1)))) {
                row.length[row.count - 1]++;
                continue;
            }
            row.start[row.count] = static_cast<uint8_t>(col);
            row.length[row.count++] = 1;
        }
    }
    return rows;
}

constexpr std::array<GlyphRow, 32> kGlyphRows = glyph_rows();

void draw_glyph(const Target& t, int64_t x, int64_t y, int64_t s, uint32_t colour, uint64_t glyph) {
    // A glyph wholly inside the frame, as nearly all are, is filled without clipping each run.
    const bool inside = x >= 0 && y >= 0 && x + 5 * s <= t.width && y + 7 * s <= t.height;
    const uint32_t opaque = 0xFF000000u | colour;
    if (inside && s == 1) { // the console's size: one pixel per bit
        span_glyph(t.base + y * t.pitch + x * 4, t.pitch, glyph, colour);
        return;
    }
    for (int r = 0; r < 7; ++r) {
        // A glyph packs seven rows of five bits with the top row in the lowest bits; within a row,
        // bit 16 is the leftmost column.
        const GlyphRow& row = kGlyphRows[glyph >> (5 * r) & 31];
        for (int k = 0; k < row.count; ++k) {
            const int64_t rx = x + row.start[k] * s, ry = y + r * s, rw = row.length[k] * s;
            if (!inside) {
                rect(t, rx, ry, rw, s, colour, 255);
                continue;
            }
            // A run is a few pixels: stored here rather than through a span call for each.
            uint8_t* p = t.base + ry * t.pitch + rx * 4;
            // memcpy stores the pixel without needing alignment, as pitch is not required to be a
            // multiple of four.
            for (int64_t dy = 0; dy < s; ++dy, p += t.pitch)
                for (int64_t dx = 0; dx < rw; ++dx) std::memcpy(p + 4 * dx, &opaque, 4);
        }
    }
}

// Stops before the first glyph that would cross limit: at scale 1 with limit 100, a glyph at 95 is
// drawn and one at 96 is not. Bytes from 128 up are skipped without moving the pen, and null text
// draws nothing.
void draw_text(const Target& t, int64_t x, int64_t y, int64_t scale, uint32_t colour,
               const char* text, int64_t limit) {
    // At scale 1 a line of glyphs wholly inside the frame goes to the pixel loops in one call.
    uint64_t run[64];
    size_t count = 0;
    int64_t run_x = 0;
    // Only run_x is kept for a batch, so its glyphs must sit at consecutive pen positions.
    auto flush = [&] {
        if (count) span_glyphs(t.base + y * t.pitch + run_x * 4, t.pitch, run, count, colour);
        count = 0;
    };
    const bool rows_inside = scale == 1 && y >= 0 && y + 7 <= t.height;
    int64_t pen = x;
    for (const char* c = text; c && *c; ++c) {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte >= 128) continue;
        if (pen + 5 * scale > limit) break;
        const uint64_t glyph = runtime_font_glyph(byte);
        if (rows_inside && pen >= 0 && pen + 5 <= t.width) {
            if (count == 0) run_x = pen;
            run[count++] = glyph;
            if (count == sizeof run / sizeof run[0]) flush();
        } else {
            // Glyphs crossing the frame's edge are drawn singly with clipping, and ending the
            // batch first keeps it free of gaps.
            flush();
            draw_glyph(t, pen, y, scale, colour, glyph);
        }
        pen += 6 * scale;
    }
    flush();
}

struct Colours {
    uint32_t panel, hover, border, accent2, text, muted;
};

// The theme is looked up on each render that draws something, so a changed theme_key shows on the
// next one.
Colours colours_for(const VortiqRuntimeUi* ui) {
    LauncherTheme theme = launcher_theme_for_game(ui->config.theme_key);
    return {rgb(theme.panel), rgb(theme.control_hovered), rgb(theme.border), rgb(theme.accent2),
            rgb(theme.text),  rgb(theme.text_muted)};
}

void render_toast(const VortiqRuntimeUi* ui, const Target& t, const Colours& c, int64_t s) {
    char body[kToastBodyMax + 1];
    // Works on a copy because the loop below cuts the text into lines by overwriting newlines.
    std::memcpy(body, ui->toast_body, sizeof body);
    const char* lines[8];
    int count = 0;
    bool has_title = ui->toast_title[0] != 0;
    if (has_title) lines[count++] = ui->toast_title;
    char* p = body;
    // The limit of eight includes the title, leaving seven body lines beneath one; further lines
    // are dropped. An empty line in the middle keeps its row, while a trailing newline adds none.
    while (*p && count < 8) {
        lines[count++] = p;
        char* nl = std::strchr(p, '\n');
        if (!nl) break;
        *nl = 0;
        p = nl + 1;
    }
    if (count == 0) return;
    int64_t widest = 0;
    for (int i = 0; i < count; ++i) {
        int64_t w = text_width(lines[i], s);
        if (w > widest) widest = w;
    }
    int64_t bw = widest + 8 * s;
    // A box limited by the frame's width relies on draw_text to cut its longer lines.
    if (bw > t.width - 2 * s) bw = t.width - 2 * s;
    int64_t bh = 9 * s * count + 6 * s;
    int64_t bx = (t.width - bw) / 2, by = 4 * s;
    rect(t, bx, by, bw, bh, c.panel, static_cast<int>(230.0f * ui->opacity));
    outline(t, bx, by, bw, bh, s == 1 ? 1 : s / 2, c.accent2);
    for (int k = 0; k < count; ++k) {
        // Both cases amount to 8 * s + 9 * s * k. With three lines at scale 1 the text starts at
        // 8, 17 and 26, inside a box covering 4 to 36.
        int64_t y = k == 0 ? 8 * s : 17 * s + (k - 1) * 9 * s;
        draw_text(t, bx + 4 * s, y, s, k == 0 && has_title ? c.accent2 : c.text, lines[k],
                  bx + bw - 4 * s);
    }
}

void draw_item_row(const VortiqRuntimeUi* ui, const Target& t, const Colours& c,
                   const RuntimeLayout& l, const VortiqRuntimeUiItem* item, bool selected,
                   int64_t top, int64_t ty) {
    const int64_t s = l.scale, L = l.panel.x + 8 * s, R = l.panel.x + l.panel.w - 8 * s;
    bool enabled = vortiq_runtime_ui_item_enabled(ui, item);
    // A disabled item stays muted even under the highlight.
    uint32_t label_colour = selected && enabled ? c.text : c.muted;
    char value[kValueTextSize];
    item_value(ui, item, value);
    int64_t vw = text_width(value, s);
    bool steppers =
        l.touch && item->type != VORTIQ_RUNTIME_UI_ACTION && item->type != VORTIQ_RUNTIME_UI_TEXT;
    if (!steppers) {
        int64_t vx = R - vw;
        if (item->label) draw_text(t, L, ty, s, label_colour, item->label, vx - 8 * s);
        draw_text(t, vx, ty, s, selected && enabled ? c.accent2 : c.muted, value, R);
        return;
    }
    // Laid out from the right edge inwards. pointer_target repeats this arithmetic, so a change
    // here must be made there too or taps will miss the boxes.
    int64_t plus_x = R - 22 * s, value_x = plus_x - 8 * s - vw, minus_x = value_x - 22 * s;
    if (item->label) draw_text(t, L, ty, s, label_colour, item->label, minus_x - 4 * s);
    draw_text(t, value_x + 4 * s, ty, s, label_colour, value, plus_x - 4 * s);
    outline(t, minus_x, top + 2 * s, 22 * s, 22 * s, s, c.border);
    outline(t, plus_x, top + 2 * s, 22 * s, 22 * s, s, c.border);
    // Centres the 7-high sign in the 22-high box. Multiplying before halving keeps the half pixel
    // at larger scales: 7 at scale 1, but 15 at scale 2.
    int64_t sign_y = top + 2 * s + 15 * s / 2;
    draw_text(t, minus_x + 8 * s, sign_y, s, label_colour, "-", value_x);
    draw_text(t, plus_x + 8 * s, sign_y, s, label_colour, "+", R);
}

void draw_rows(const VortiqRuntimeUi* ui, const Target& t, const Colours& c,
               const RuntimeLayout& l) {
    const int64_t s = l.scale, L = l.panel.x + 8 * s, R = l.panel.x + l.panel.w - 8 * s;
    uint64_t selected = ui->in_section ? ui->selected_row : ui->current_section;
    // A section page's visible entries come from one walk of the items per batch, not one each.
    PageEntry batch[16];
    uint64_t batch_first = 0, batch_count = 0;
    for (uint64_t r = l.first_visible, k = 0;
         k < static_cast<uint64_t>(l.visible_rows) && r < l.total_rows; ++r, ++k) {
        int64_t top = l.list_top - 3 * s + static_cast<int64_t>(k) * l.row_height;
        int64_t ty = l.list_top + static_cast<int64_t>(k) * l.row_height;
        bool is_selected = r == selected;
        if (is_selected)
            rect(t, l.panel.x + 4 * s, top, l.panel.w - 8 * s, l.row_height, c.hover, 255);
        char folder[kFolderPathMax + 1];
        const char* name = nullptr;
        if (!ui->in_section) {
            name = ui->section_names[r];
        } else {
            // The batch starts empty, so the first row of a page fetches it, and again whenever r
            // runs past its end. A fetch that returns nothing ends the drawing before batch is
            // read.
            if (r >= batch_first + batch_count) {
                batch_first = r;
                batch_count = page_entries(ui, r, sizeof batch / sizeof batch[0], batch);
                if (batch_count == 0) break;
            }
            const PageEntry& e = batch[r - batch_first];
            if (e.item) {
                draw_item_row(ui, t, c, l, e.item, is_selected, top, ty);
                continue;
            }
            const size_t n = e.folder_len < kFolderPathMax ? e.folder_len : kFolderPathMax;
            std::memcpy(folder, e.folder, n);
            folder[n] = 0;
            name = folder;
        }
        // The name stops 12 * s short of the edge, leaving room for the 5 * s arrow and a gap.
        draw_text(t, L, ty, s, is_selected ? c.text : c.muted, name, R - 12 * s);
        draw_text(t, R - 5 * s, ty, s, is_selected ? c.accent2 : c.muted, ">", R);
    }
}

// The result is either a literal or the item's own help text, so the caller must not free it.
const char* hint_for(const VortiqRuntimeUi* ui) {
    if (ui->in_section && section_valid(ui)) {
        PageEntry e{};
        if (page_walk(ui, ui->selected_row, &e)) {
            if (!e.item) return "ENTER OPEN  ESC BACK";
            if (e.item->help && e.item->help[0]) return e.item->help;
        }
    }
    return "UP/DOWN SELECT  LEFT/RIGHT CHANGE  ENTER ACCEPT";
}

void render_menu(VortiqRuntimeUi* ui, const Target& t, const Colours& c) {
    RuntimeLayout l = runtime_layout(ui, t.width, t.height);
    const int64_t s = l.scale;
    const RuntimeRect& P = l.panel;
    const int64_t L = P.x + 8 * s, R = P.x + P.w - 8 * s;

    // The default dim gives an alpha of about 130 and a dim of 1.0 about 221. From roughly 1.15
    // upwards it is held at 255.
    float backdrop = 130.0f * ui->dim / kDefaultDim;
    backdrop_and_panel(t, backdrop >= 255.0f ? 255 : static_cast<int>(backdrop), P, c.panel,
                       static_cast<int>(238.0f * ui->opacity));
    outline(t, P.x, P.y, P.w, P.h, s, c.accent2);

    draw_text(t, L, P.y + 8 * s, s, c.accent2, ui->config.title ? ui->config.title : "Settings", R);
    char heading[512];
    heading[0] = 0;
    if (in_folder(ui) && section_valid(ui))
        vortiq_runtime_ui_page_title(ui, heading, sizeof heading);
    else if (!in_folder(ui))
        copy_cut(heading, sizeof heading, ui->config.subtitle);
    if (heading[0]) {
        // Right-aligned, but a heading wider than the panel starts at the left edge and loses its
        // end instead of its beginning.
        int64_t hx = R - text_width(heading, s);
        draw_text(t, hx > L ? hx : L, P.y + (l.header_extra ? 18 : 8) * s, s, c.muted, heading, R);
    }
    rect(t, L, P.y + 24 * s + l.header_extra, P.w - 16 * s, s, c.border, 255);

    draw_rows(ui, t, c, l);

    rect(t, L, l.list_bottom - 4 * s, P.w - 16 * s, s, c.border, 255);
    if (!l.touch) {
        draw_text(t, L, l.list_bottom + 3 * s, s, c.muted, hint_for(ui), R);
    } else {
        // This order must match kBack to kClose in the pointer code, which maps button k to kBack
        // + k.
        const char* names[4] = {"Back", "Up", "Down", "Close"};
        for (int k = 0; k < 4; ++k) {
            const RuntimeRect& b = l.buttons[k];
            outline(t, b.x, b.y, b.w, b.h, s, c.border);
            draw_text(t, b.x + (b.w - text_width(names[k], s)) / 2, b.y + (b.h - 7 * s) / 2, s,
                      c.text, names[k], b.x + b.w);
        }
    }
    if (ui->status_frames > 0) {
        // With touch the buttons end at list_bottom + 23 * s, so the status sits just under them;
        // otherwise it goes below the hint line.
        int64_t y = l.touch ? l.list_bottom + 24 * s : P.y + P.h - 12 * s;
        draw_text(t, R - text_width(ui->status, s), y, s, c.accent2, ui->status, R);
        // Time is counted in renders of the open menu, so a count of 30 lasts 30 of them and does
        // not run down here while the menu is closed.
        ui->status_frames--;
    }
    // Drawn last so that it covers the menu.
    if (vortiq_runtime_ui_toast_visible(ui)) render_toast(ui, t, c, s);
}

} // namespace

extern "C" void vortiq_runtime_ui_render_argb8888(VortiqRuntimeUi* ui, uint32_t* pixels,
                                                  int32_t width, int32_t height, int32_t pitch) {
    // The 64-bit comparison keeps 4 * width from overflowing and also rejects a negative pitch. A
    // rejected call leaves the frame as it was.
    if (!ui || !pixels || width <= 0 || height <= 0 || int64_t{pitch} < 4 * int64_t{width}) return;
    Target t{reinterpret_cast<uint8_t*>(pixels), width, height, pitch};
    if (!ui->open) {
        if (!vortiq_runtime_ui_toast_visible(ui)) return;
        Colours c = colours_for(ui);
        // Uses the same scale rule as runtime_layout, so a toast keeps its size when the menu
        // opens or closes.
        render_toast(ui, t, c, height / 224 < 1 ? 1 : height / 224);
        return;
    }
    render_menu(ui, t, colours_for(ui));
}
