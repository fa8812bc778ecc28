// The software renderer: pixel probes on small ARGB frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/theme/theme.h"
#include "runtime_menu/runtime_font5x7.h"
#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"

namespace {

// Packs the theme's float channels into opaque ARGB by truncation, so 0.5 becomes 127 and not 128.
// The probes compare for equality, so this has to match the renderer's own rounding. Channels must
// lie in 0 to 1.
uint32_t rgb(const VezColor& c) {
    return 0xFF000000u | uint32_t(c.r * 255.0f) << 16 | uint32_t(c.g * 255.0f) << 8 |
           uint32_t(c.b * 255.0f);
}

// An ARGB target whose rows may be longer than the visible width. The extra argument adds pixels
// to each row, while pitch counts bytes: width 256 with 3 extra gives rows of 259 pixels and a
// pitch of 1036.
struct Frame {
    int32_t w, h, pitch;
    std::vector<uint32_t> px;
    Frame(int32_t width, int32_t height, uint32_t fill, int32_t extra = 0)
        : w(width),
          h(height),
          pitch(4 * width + 4 * extra),
          px(size_t(width + extra) * height, fill) {}
    uint32_t at(int32_t x, int32_t y) const { return px[size_t(y) * (pitch / 4) + x]; }
    int count(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) const {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) n += at(x, y) == colour;
        return n;
    }
};

// Ties a menu to the store and the item list it is created from. The list is a member because the
// config points into it, and the destructor body destroys the menu before the store and the list
// go away.
struct Menu {
    FakeStore store;
    std::vector<VortiqRuntimeUiItem> items;
    VortiqRuntimeUi* ui = nullptr;
    LauncherTheme theme = launcher_theme_for_game(nullptr);
    Menu(std::vector<VortiqRuntimeUiItem> list, const char* title = nullptr, uint32_t layout = 0)
        : items(std::move(list)) {
        VortiqRuntimeUiConfig c = store.config(items.data(), items.size());
        c.title = title;
        c.layout_flags = layout;
        ui = vortiq_runtime_ui_create(&c);
    }
    ~Menu() { vortiq_runtime_ui_destroy(ui); }
    void render(Frame& f) { vortiq_runtime_ui_render_argb8888(ui, f.px.data(), f.w, f.h, f.pitch); }
};

TEST(SoftwareRenderer, ClosedMenuWithoutToastDrawsNothing) {
    Menu m({make_item("a", "S", 0)});
    Frame f(256, 192, 0xFFFFFFFFu);
    m.render(f);
    EXPECT_EQ(f.count(0, 0, 256, 192, 0xFFFFFFFFu), 256 * 192);
}

TEST(SoftwareRenderer, RefusesShortPitch) {
    Menu m({make_item("a", "S", 0)});
    vortiq_runtime_ui_open(m.ui);
    Frame f(16, 16, 0xFFFFFFFFu);
    // A row of 16 pixels needs 64 bytes. 63 is one short, so nothing may be drawn and all 256
    // pixels stay white.
    vortiq_runtime_ui_render_argb8888(m.ui, f.px.data(), 16, 16, 63);
    EXPECT_EQ(f.count(0, 0, 16, 16, 0xFFFFFFFFu), 256);
    // No expectation follows these two calls; the test passes when they return without using the
    // null pointer.
    vortiq_runtime_ui_render_argb8888(m.ui, nullptr, 16, 16, 64);
    vortiq_runtime_ui_render_argb8888(nullptr, f.px.data(), 16, 16, 64);
}

TEST(SoftwareRenderer, BackdropDarkensEveryPixelOutsideThePanel) {
    Menu m({make_item("a", "S", 0)});
    vortiq_runtime_ui_open(m.ui);
    Frame f(256, 192, 0x00FFFFFFu, 3); // three padding pixels per row stay untouched
    m.render(f);
    // The fill has alpha 0, so the expected FF also shows that the backdrop writes opaque pixels.
    // The grey is 255 * (255 - 130) / 255 = 125, or 0x7D.
    EXPECT_EQ(f.at(0, 0), 0xFF7D7D7Du) << "white at alpha 130 gives 125";
    EXPECT_EQ(f.at(255, 191), 0xFF7D7D7Du);
    EXPECT_EQ(f.at(5, 100), 0xFF7D7D7Du) << "left of the panel";
    EXPECT_EQ(f.px[256], 0x00FFFFFFu) << "the row padding is not drawn";
    EXPECT_EQ(f.at(6, 100), rgb(m.theme.accent2)) << "the panel outline";
    EXPECT_EQ(f.at(249, 100), rgb(m.theme.accent2));
    EXPECT_EQ(f.at(6, 6), rgb(m.theme.accent2));
    EXPECT_EQ(f.at(100, 185), rgb(m.theme.accent2)) << "bottom edge at 6 + 180 - 1";
    EXPECT_EQ(f.at(100, 186), 0xFF7D7D7Du);
}

TEST(SoftwareRenderer, BackdropFollowsDim) {
    struct Case {
        float dim;
        uint32_t pixel;
    };
    // Dim 0 leaves white as it was, while dim 1 still stops short of black: 0x23 is 35, which is
    // what black at alpha 220 leaves of 255.
    const Case cases[] = {{0.0f, 0xFFFFFFFFu}, {1.0f, 0xFF232323u}};
    for (const Case& c : cases) {
        Menu m({make_item("a", "S", 0)});
        vortiq_runtime_ui_set_backdrop(m.ui, c.dim, 1.0f);
        vortiq_runtime_ui_open(m.ui);
        Frame f(256, 192, 0xFFFFFFFFu);
        m.render(f);
        EXPECT_EQ(f.at(0, 0), c.pixel) << c.dim;
    }
}

TEST(SoftwareRenderer, DrawsSelectionRulesAndTitle) {
    Menu m({make_item("a", "S", 0), make_item("b", "T", 0)});
    vortiq_runtime_ui_open(m.ui);
    Frame f(256, 192, 0xFF000000u);
    m.render(f);
    uint32_t hover = rgb(m.theme.control_hovered), border = rgb(m.theme.border);
    // Selected row 0: highlight from x 10, y 35, 236 x 15.
    EXPECT_EQ(f.at(10, 35), hover);
    EXPECT_EQ(f.at(245, 49), hover);
    EXPECT_NE(f.at(10, 50), hover);
    // Header rule at y 6 + 24 = 30 and footer rule at 158 - 4 = 154, from x 14 for 228.
    EXPECT_EQ(f.at(14, 30), border);
    EXPECT_EQ(f.at(241, 30), border);
    EXPECT_NE(f.at(242, 30), border);
    EXPECT_EQ(f.at(14, 154), border);
    // "SETTINGS" at (14, 14): the S's top row is .####, so x 14 is empty and 15 is set.
    EXPECT_EQ(f.at(15, 14), rgb(m.theme.accent2));
    EXPECT_GT(f.count(14, 14, 14 + 6 * 8, 21, rgb(m.theme.accent2)), 40);
    EXPECT_EQ(f.count(14 + 6 * 8, 14, 14 + 6 * 9, 21, rgb(m.theme.accent2)), 0) << "eight letters";
    // Section name in text on the selected row, muted on the other.
    EXPECT_GT(f.count(14, 38, 30, 45, rgb(m.theme.text)), 0);
    EXPECT_GT(f.count(14, 53, 30, 60, rgb(m.theme.text_muted)), 0);
}

TEST(SoftwareRenderer, CutsLongTitleAtAWholeCharacter) {
    std::string title(60, 'W');
    Menu m({make_item("a", "S", 0)}, title.c_str());
    vortiq_runtime_ui_open(m.ui);
    Frame f(256, 192, 0xFF000000u);
    m.render(f);
    // R = 242; 38 letters end at 14 + 37 * 6 + 5 = 241, the 39th would pass R.
    uint32_t accent = rgb(m.theme.accent2);
    EXPECT_GT(f.count(14 + 37 * 6, 14, 14 + 37 * 6 + 5, 21, accent), 0);
    // The count stops before x 249, because the panel outline there has the same accent colour and
    // would be taken for text.
    EXPECT_EQ(f.count(242, 14, 249, 21, accent), 0);
}

// Every glyph at scales 1 to 3, and cut by the frame's bottom edge: each font bit is an
// s x s square of the text colour, every other pixel of the glyph's cell is not.
TEST(SoftwareRenderer, GlyphsAreTheirFontBitsAtEveryScale) {
    struct Case {
        int32_t w, h, scale;
    };
    // The frame of 17 rows shows only rows 14 to 16 of the title, three of a glyph's seven, so the
    // glyphs must be clipped and not dropped.
    const Case cases[] = {{256, 192, 1}, {512, 448, 2}, {768, 672, 3}, {256, 17, 1}};
    // Codes 32 to 95 are split over two titles because only 38 characters fit on the line; 32 of
    // them take 192 pixels at scale 1.
    for (int first : {32, 64}) {
        std::string title;
        for (int code = first; code < first + 32; ++code) title += static_cast<char>(code);
        for (const Case& c : cases) {
            Menu m({make_item("a", "S", 0)}, title.c_str());
            vortiq_runtime_ui_open(m.ui);
            Frame f(c.w, c.h, 0xFF000000u);
            m.render(f);
            const uint32_t accent = rgb(m.theme.accent2);
            const int32_t s = c.scale, x0 = (c.w - 244 * s) / 2 + 8 * s, y0 = 14 * s;
            for (int k = 0; k < 32; ++k) {
                const uint64_t glyph = runtime_font_glyph(static_cast<unsigned char>(first + k));
                for (int32_t y = y0; y < y0 + 7 * s && y < c.h; ++y)
                    for (int32_t x = x0 + 6 * s * k; x < x0 + 6 * s * (k + 1); ++x) {
                        const int32_t col = (x - x0 - 6 * s * k) / s, row = (y - y0) / s;
                        // A glyph packs five bits per row, the top row lowest, with the leftmost
                        // column in bit 4 of its row. Row 1, column 0 is therefore bit 5 + 4 = 9.
                        // Column 5 is the gap between characters and must stay clear.
                        const bool set = col < 5 && (glyph >> (5 * row) & (16u >> col));
                        ASSERT_EQ(f.at(x, y) == accent, set)
                            << "code " << first + k << " at " << x << "," << y << " scale " << s;
                    }
            }
        }
    }
}

TEST(SoftwareRenderer, SkipsMultibyteCharactersWithoutAGap) {
    // The literal is split because a hex escape takes in all the hex digits that follow it: in one
    // piece, \xA9B would swallow the B. The bytes C3 A9 are a single UTF-8 character.
    Menu a({make_item("a", "S", 0)},
           "A\xC3\xA9"
           "B");
    Menu b({make_item("a", "S", 0)}, "ab");
    vortiq_runtime_ui_open(a.ui);
    vortiq_runtime_ui_open(b.ui);
    Frame fa(256, 192, 0xFF000000u), fb(256, 192, 0xFF000000u);
    a.render(fa);
    b.render(fb);
    EXPECT_EQ(fa.px, fb.px) << "lower case is drawn in capitals and UTF-8 bytes are skipped";
}

TEST(SoftwareRenderer, StatusCountsDownOnlyWhileDrawnOpen) {
    Menu m({make_item("a", "S", 3)});
    // The status is set while the menu is closed. The first render leaves the counter at 180 and
    // the first one after opening takes it to 179, so the message does not run out unseen.
    vortiq_runtime_ui_set_status(m.ui, "Hi");
    Frame f(256, 192, 0xFF000000u);
    m.render(f);
    EXPECT_EQ(m.ui->status_frames, 180);
    vortiq_runtime_ui_open(m.ui);
    m.render(f);
    EXPECT_EQ(m.ui->status_frames, 179);
    // "HI" right-aligned to R = 242 at y = 6 + 180 - 12 = 174.
    EXPECT_GT(f.count(230, 174, 242, 181, rgb(m.theme.accent2)), 0);
}

TEST(SoftwareRenderer, ConfirmationExpiresAfterItsFrames) {
    FakeStore store;
    VortiqRuntimeUiStandardConfig sc{};
    sc.base = store.config(nullptr, 0);
    sc.items_mask = 1ull << 18;
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create_standard(&sc);
    vortiq_runtime_ui_open_section(ui, "System");
    vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
    Frame f(64, 64, 0);
    // The wait is counted in renders and not by a clock: 180 of them use up the time for the
    // second press. The next press asks again, and only the one after it runs the action.
    for (int i = 0; i < 180; ++i) vortiq_runtime_ui_render_argb8888(ui, f.px.data(), 64, 64, 256);
    vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
    EXPECT_TRUE(store.actions.empty()) << "the second press came too late and asks again";
    vortiq_runtime_ui_handle_input(ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
    EXPECT_EQ(store.actions.size(), 1u);
    vortiq_runtime_ui_destroy(ui);
}

TEST(SoftwareRenderer, ToastOnClosedMenuDrawsOnlyItsBox) {
    Menu m({make_item("a", "S", 0)});
    vortiq_runtime_ui_set_toast(m.ui, "", "A\n\nB");
    Frame f(256, 192, 0xFF000000u);
    m.render(f);
    // Three lines: width 6 + 8 = 14, height 27 + 6 = 33, at x 121, y 4.
    uint32_t accent = rgb(m.theme.accent2);
    EXPECT_EQ(f.at(121, 4), accent);
    EXPECT_EQ(f.at(134, 36), accent);
    EXPECT_EQ(f.at(120, 4), 0xFF000000u);
    EXPECT_EQ(f.at(121, 37), 0xFF000000u);
    EXPECT_EQ(f.count(0, 40, 256, 192, 0xFF000000u), 256 * 152) << "nothing else drawn";
    EXPECT_GT(f.count(125, 26, 131, 33, rgb(m.theme.text)), 0) << "third line B at y 17 + 9";
}

// A final newline adds no line, an empty line in the middle counts as one, and title and body
// together stop at eight, where one title and ten body lines would make eleven.
TEST(SoftwareRenderer, ToastLineRules) {
    struct Case {
        const char* title;
        const char* body;
        int lines;
    };
    const Case cases[] = {
        {"", "A\n", 1},
        {"", "A\n\nB", 3},
        {"T", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10", 8},
    };
    for (const Case& c : cases) {
        Menu m({make_item("a", "S", 0)});
        vortiq_runtime_ui_set_toast(m.ui, c.title, c.body);
        Frame f(256, 192, 0xFF000000u);
        m.render(f);
        int32_t bottom = 4 + 9 * c.lines + 6 - 1;
        EXPECT_EQ(f.at(128, bottom), rgb(m.theme.accent2)) << c.body;
        EXPECT_EQ(f.at(128, bottom + 1), 0xFF000000u) << c.body;
    }
}

TEST(SoftwareRenderer, TouchLayoutDrawsButtonsAndSteppers) {
    Menu m({make_item("a", "S", 1, 0, 9)}, nullptr, 1);
    m.store.values["a"] = 5;
    vortiq_runtime_ui_open_section(m.ui, "S");
    Frame f(256, 192, 0xFF000000u);
    m.render(f);
    RuntimeLayout l = runtime_layout(m.ui, 256, 192);
    uint32_t border = rgb(m.theme.border);
    for (const RuntimeRect& b : l.buttons) {
        EXPECT_EQ(f.at(b.x, b.y), border);
        EXPECT_EQ(f.at(b.x + b.w - 1, b.y + b.h - 1), border);
    }
    int32_t top = l.list_top - 3, plus_x = 242 - 22;
    EXPECT_EQ(f.at(plus_x, top + 2), border);
    EXPECT_EQ(f.at(plus_x + 21, top + 23), border);
    // The minus box lies left of the value: 220 - 8 - 6 - 22 = 184. The 6 is the width of one
    // character, so the stored value has to stay a single digit here.
    int32_t minus_x = plus_x - 8 - 6 - 22;
    EXPECT_EQ(f.at(minus_x, top + 2), border);
}

TEST(SoftwareRenderer, OddFramesStayInsideTheirBounds) {
    struct Case {
        int32_t w, h;
    };
    // Four of the five frames are narrower than the 244 pixel panel, so the drawing has to be
    // clipped. 257 x 193 leaves an odd remainder when the panel is centred.
    const Case cases[] = {{1, 1}, {3, 7}, {13, 5}, {257, 193}, {31, 450}};
    for (const Case& c : cases) {
        Menu m({make_item("a", "S", 0), make_item("b", "S/F", 0)}, "A title");
        vortiq_runtime_ui_set_toast(m.ui, "Toast", "Body");
        vortiq_runtime_ui_open_section(m.ui, "S");
        Frame f(c.w, c.h, 0x00FFFFFFu, 1);
        m.render(f);
        for (int32_t y = 0; y < c.h; ++y)
            ASSERT_EQ(f.px[size_t(y) * (c.w + 1) + c.w], 0x00FFFFFFu) << c.w << "x" << c.h;
        // Only alpha is compared, since the colour depends on what covers the corner. The fill has
        // alpha 0, so FF shows that the pixel was drawn.
        EXPECT_EQ(f.at(0, 0) >> 24, 0xFFu);
    }
}

} // namespace
