// The widget kit: its layout rules as tables, then the widgets drawn in a headless Dear ImGui
// frame with simulated mouse input.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/model/display_settings.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "tests/support/headless_imgui.h"

namespace {

TEST(SettingsFit, NormalAndCompactWidths) {
    struct Case {
        const char* name;
        float avail, label, content;
        bool frame, compact;
        float expected;
    };
    // Content grows by 4 of padding on both sides and, with a frame, by 20 more: 300 + 8 + 20 =
    // 328. The limit is what the label and spacing leave, 400 - 100 - 12 = 288, and the floor of
    // 150 wins even when less than that is left. Compact rows use 230 or what the label column
    // leaves, whichever is smaller: 300 - 144 = 156.
    const Case cases[] = {
        {"small content gets the floor", 600, 100, 50, false, false, 150},
        {"content, padding and frame", 600, 100, 300, true, false, 328},
        {"wider than the room: the room", 400, 100, 300, true, false, 288},
        {"long label in a narrow panel: exactly 150", 300, 400, 300, true, false, 150},
        {"room just above the floor", 300, 130, 300, false, false, 158},
        {"compact 600-pixel region", 600, 100, 10, false, true, 230},
        {"compact 300-pixel region", 300, 100, 10, false, true, 156},
    };
    for (const Case& c : cases) {
        // The order is room, label width, frame padding, frame height and spacing, the same as in
        // SettingsWidthsMeasureTheirLabels.
        const SettingsMetrics s{c.avail, c.label, 4, 20, 12};
        EXPECT_FLOAT_EQ(settings_fit_width(s, c.content, c.frame, c.compact), c.expected) << c.name;
    }
    EXPECT_FLOAT_EQ(compact_label_column(600), 190);
    EXPECT_FLOAT_EQ(compact_label_column(300), 144);
    // The control ends at the right edge, so it starts at 500 - 200 = 300. In the next check 150 -
    // 200 is negative, and the spacing takes over.
    EXPECT_FLOAT_EQ(row_label_right_offset(500, 200, 12), 300);
    EXPECT_FLOAT_EQ(row_label_right_offset(150, 200, 12), 12); // never closer than spacing_md
}

TEST(RowLabel, TooltipsForKnownLabelsOnly) {
    EXPECT_STREQ(row_label_tooltip("Volume"), "Adjust output volume without changing game speed.");
    EXPECT_STREQ(row_label_tooltip("Language"),
                 "Select the launcher interface language. The game's own language may be selected "
                 "separately.");
    // Checks only that a tooltip exists, so its wording can change without touching this test.
    EXPECT_NE(row_label_tooltip("FMV filtering"), nullptr);
    EXPECT_EQ(row_label_tooltip("volume"), nullptr); // compared exactly, untranslated
    EXPECT_EQ(row_label_tooltip("Window size"), nullptr);
    EXPECT_EQ(row_label_tooltip(nullptr), nullptr);
}

TEST(StateMark, TickAndCrossGeometry) {
    ImVec2 p[4];
    state_mark_points(true, 10, 20, 20, p);
    // The four points are two strokes, 0 to 1 and 2 to 3. The tick's strokes share their corner,
    // which is why (18, 35.2) appears twice. Each point is the origin plus a fraction of the size:
    // 10 + 0.16 * 20 = 13.2.
    const float tick[4][2] = {{13.2f, 30}, {18, 35.2f}, {18, 35.2f}, {26.8f, 24.8f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, tick[i][0]) << i;
        EXPECT_FLOAT_EQ(p[i].y, tick[i][1]) << i;
    }
    state_mark_points(false, 10, 20, 20, p);
    // The cross is two diagonals that meet at the centre of the box, (20, 30).
    const float cross[4][2] = {{14.4f, 25.2f}, {25.6f, 34.8f}, {25.6f, 25.2f}, {14.4f, 34.8f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, cross[i][0]) << i;
        EXPECT_FLOAT_EQ(p[i].y, cross[i][1]) << i;
    }
}

// Ten pixels per character, whatever its UTF-8 length.
float ten_per_char(const char* text, void*) {
    float w = 0;
    // UTF-8 continuation bytes have 10 as their top bits and are not counted, so the two bytes
    // "\xC3\xA9" measure 10 and not 20.
    for (const char* p = text; *p; ++p)
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) w += 10;
    return w;
}

std::string elide(const char* text, float max, size_t size = 512) {
    std::unique_ptr<char[]> out(new char[size + 1]);
    // Filling with 'x' and not zeros means that the NUL ending the result has to come from
    // elide_left_measured.
    std::memset(out.get(), 'x', size + 1);
    elide_left_measured(text, max, out.get(), size, ten_per_char, nullptr);
    return out.get();
}

TEST(ElideLeft, KeepsTheLongestTailThatFits) {
    struct Case {
        const char* name;
        const char* text;
        float max;
        size_t size;
        const char* expected;
    };
    // Width and output size are separate limits. For width, "abcdef" in 40 keeps 10 for the
    // ellipsis and 30 for "def"; the ellipsis is written even when it is itself too wide. For
    // size, the closing NUL counts: 4 bytes hold "abc", or one two-byte character, since two would
    // need 5. The ellipsis takes 3 bytes and the NUL, so an output of 3 is left empty.
    const Case cases[] = {
        {"fits", "abc", 30, 512, "abc"},
        {"tail", "abcdef", 40, 512,
         "\xE2\x80\xA6"
         "def"},
        {"one byte that does not fit", "a", 5, 512, "\xE2\x80\xA6"},
        {"nothing fits", "abcdef", 5, 512, "\xE2\x80\xA6"},
        {"null text", nullptr, 0, 512, ""},
        {"multi-byte characters stay whole", "\xC3\xA9\xC3\xA9\xC3\xA9", 20, 512,
         "\xE2\x80\xA6\xC3\xA9"},
        {"cut to the output", "abcdef", 100, 4, "abc"},
        {"cut on a character boundary", "\xC3\xA9\xC3\xA9", 100, 4, "\xC3\xA9"},
        {"ellipsis that does not fit the output", "abcdef", 40, 3, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(elide(c.text, c.max, c.size), c.expected) << c.name;
}

TEST(ElideLeft, KeepsTheTailOfLongPaths) {
    // Longer than any fixed work buffer: the end of the path is what the player needs to see.
    const std::string path = std::string(700, 'd') + "/Vantaris (USA).nds";
    // The tail has 19 characters, so 190 plus 10 for the ellipsis fills the 200 exactly.
    EXPECT_EQ(elide(path.c_str(), 200),
              "\xE2\x80\xA6"
              "/Vantaris (USA).nds");
    // One byte has room for the NUL alone, and a size of 0 must leave the null output untouched.
    char tiny[1] = {'x'};
    elide_left_measured("abc", 5, tiny, 1, ten_per_char, nullptr);
    EXPECT_EQ(tiny[0], '\0');
    elide_left_measured("abc", 5, nullptr, 0, ten_per_char, nullptr);
}

TEST(ConsoleNames, CaseInsensitivePredicates) {
    struct Case {
        const char* name;
        bool gamecube, wii;
    };
    // Names are compared whole, ignoring case, so an extra letter or a trailing blank makes "wiiu"
    // and "wii " fail. "GCN" counts as a GameCube name but the shorter "gc" does not.
    const Case cases[] = {
        {"gamecube", true, false}, {"GameCube", true, false},    {"GCN", true, false},
        {"gc", false, false},      {"g", false, false},          {"wii", false, true},
        {"WII", false, true},      {"NintendoWii", false, true}, {"wiiu", false, false},
        {"wii ", false, false},    {"", false, false},           {nullptr, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(launcher_console_is_gamecube(c.name), c.gamecube) << (c.name ? c.name : "null");
        EXPECT_EQ(launcher_console_is_wii(c.name), c.wii) << (c.name ? c.name : "null");
    }
    EXPECT_TRUE(lps_streq_ci(".CUE", ".cue"));
    EXPECT_FALSE(lps_streq_ci(".cue", nullptr));
}

TEST(ConsoleNames, ProfileTestMatchesTheIdExactly) {
    auto m = std::make_unique<LauncherModel>();
    EXPECT_FALSE(launcher_model_profile_is(nullptr, "ps2"));
    // A model without a profile matches nothing, just like a null model.
    EXPECT_FALSE(launcher_model_profile_is(m.get(), "ps2"));
    m->profile = &kSystemProfilePs2;
    EXPECT_TRUE(launcher_model_profile_is(m.get(), "ps2"));
    m->profile = &kSystemProfileNds;
    EXPECT_FALSE(launcher_model_profile_is(m.get(), "ps2"));
    LauncherSystemProfile upper{};
    upper.id = "PS2";
    // The model holds a pointer to this local profile, so the change to upper.id below is seen
    // through m. Unlike the console name checks, this comparison is case-sensitive.
    m->profile = &upper;
    EXPECT_FALSE(launcher_model_profile_is(m.get(), "ps2"));
    upper.id = nullptr;
    EXPECT_FALSE(launcher_model_profile_is(m.get(), "ps2"));
}

TEST(I18n, EnglishKeysAreTheirOwnText) {
    EXPECT_STREQ(launcher_i18n_language(), "en");
    EXPECT_STREQ(launcher_i18n_text("Volume"), "Volume");
    // Null gives an empty string, so the result can be drawn without a check.
    EXPECT_STREQ(launcher_i18n_text(nullptr), "");
}

// A three-step cycle over the view field, and one that never comes round.
void cycle3(LauncherModel* m) { m->view = (m->view + 1) % 3; }
// The view indexes the array directly and must be 0 to 2, which cycle3 keeps to once it starts in
// that range.
const char* label3(const LauncherModel* m) {
    static const char* const k[] = {"Off", "2x", "Widest label"};
    return k[m->view];
}
void count_up(LauncherModel* m) { ++m->view; }
const char* number(const LauncherModel* m) {
    // Each call overwrites the same buffer, so a label must be used or copied before the next one
    // is asked for. collect copies it at once.
    static char buf[16];
    std::snprintf(buf, sizeof buf, "%d", m->view);
    return buf;
}
void collect(const char* label, void* user) {
    static_cast<std::string*>(user)->append(label).append("|");
}

TEST(CycleLabels, VisitsEveryLabelOnceWithoutChangingTheModel) {
    auto m = std::make_unique<LauncherModel>();
    m->view = 1;
    std::string seen;
    // The walk starts at the current step and stops when that step comes round again: view 1 gives
    // "2x", 2 gives "Widest label" and 0 gives "Off", three labels in all.
    EXPECT_EQ(launcher_model_each_cycle_label(m.get(), cycle3, label3, collect, &seen), 3);
    EXPECT_EQ(seen, "2x|Widest label|Off|");
    EXPECT_EQ(m->view, 1);
    seen.clear();
    // count_up never returns to its starting label, so the walk ends at its limit of 64 instead of
    // running forever.
    EXPECT_EQ(launcher_model_each_cycle_label(m.get(), count_up, number, collect, &seen), 64);
    EXPECT_EQ(launcher_model_each_cycle_label(nullptr, cycle3, label3, collect, &seen), 0);
    EXPECT_EQ(launcher_model_each_cycle_label(m.get(), nullptr, label3, collect, &seen), 0);
    EXPECT_EQ(launcher_model_each_cycle_label(m.get(), cycle3, nullptr, collect, &seen), 0);
    EXPECT_EQ(launcher_model_each_cycle_label(m.get(), cycle3, label3, nullptr, &seen), 0);
}

// Headless frames: one full-screen window at the origin with the DS theme active.
class WidgetFrame : public ::testing::Test {
protected:
    template <class F>
    void frame(F draw) {
        ui_.begin_frame();
        // Lives until frame() returns, so the theme is set during draw and the previous pointer is
        // back afterwards, which ThemeScopePopsWhatItPushed checks.
        ActiveTheme active(&theme_);
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(640, 480));
        ImGui::Begin("page", nullptr, ImGuiWindowFlags_NoDecoration);
        draw();
        ImGui::End();
        ui_.end_frame();
    }
    // Events are queued and take effect at the next NewFrame, so call this before the frame that
    // should see them.
    void mouse(float x, float y, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.AddMousePosEvent(x, y);
        io.AddMouseButtonEvent(0, down);
    }
    // Owns the Dear ImGui context. The fixture is built anew for each test, so no window or mouse
    // state passes from one test to another.
    HeadlessImgui ui_;
    LauncherTheme theme_ = launcher_theme_for_game("nds");
};

TEST_F(WidgetFrame, NeonCtaPressesOnlyWhenEnabled) {
    for (bool enabled : {true, false}) {
        bool pressed = false;
        auto draw = [&] {
            // At (100, 100) with size 160 by 48 the button's centre is (180, 124), where the mouse
            // is put.
            ImGui::SetCursorScreenPos(ImVec2(100, 100));
            // Collects over all the frames, since the press is reported in one of them and a plain
            // assignment would lose it in the next.
            pressed |= neon_cta("##play", "PLAY", ImVec2(160, 48), enabled, true);
        };
        mouse(180, 124, false);
        frame(draw); // the window exists from here on, so the next frame can hover it
        frame(draw);
        mouse(180, 124, true);
        frame(draw);
        mouse(180, 124, false);
        frame(draw);
        EXPECT_EQ(pressed, enabled) << (enabled ? "enabled" : "disabled");
    }
    EXPECT_FLOAT_EQ(neon_glow_alpha(1.0f, 6, false), 0.1f / 6);
    EXPECT_FLOAT_EQ(neon_glow_alpha(0.5f, 1, true), 0.5f * 6 * 0.16f / 6);
    // With the last argument true the content counts as 21 wider than its text, 61 in place of 40,
    // and starts at 149.5. Without it the text alone is centred, at 100 + 60 = 160.
    EXPECT_FLOAT_EQ(neon_content_x(100, 160, 40, true), 100 + (160 - 61) / 2.0f);
    EXPECT_FLOAT_EQ(neon_content_x(100, 160, 40, false), 160);
}

TEST_F(WidgetFrame, RowLabelRightEndsTheControlAtTheRightEdge) {
    frame([&] {
        // Measured before the label is drawn, because drawing it moves the cursor and changes the
        // room left.
        const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
        row_label_right("Volume", theme_, 200);
        EXPECT_FLOAT_EQ(ImGui::GetCursorScreenPos().x + 200, right);
        ImGui::Button("##v", ImVec2(200, 0));
    });
}

TEST_F(WidgetFrame, CompactRowsUseTheLabelColumn) {
    CompactSettings compact;
    frame([&] {
        const ImVec2 at = ImGui::GetCursorPos();
        const float avail = ImGui::GetContentRegionAvail().x;
        // The width of 999 has no effect in compact mode: the control starts at the label column,
        // and on the row's own line even though the label wraps.
        row_label_right("A long label that wraps inside its column", theme_, 999);
        EXPECT_FLOAT_EQ(ImGui::GetCursorPos().x, at.x + compact_label_column(avail));
        EXPECT_FLOAT_EQ(ImGui::GetCursorPos().y, at.y);
        EXPECT_FLOAT_EQ(settings_fit_w("x", theme_, 10, true),
                        std::min(230.0f, avail - compact_label_column(avail)));
        ImGui::Button("##control", ImVec2(100, 0));
    });
}

TEST_F(WidgetFrame, SettingsWidthsMeasureTheirLabels) {
    frame([&] {
        const float avail = ImGui::GetContentRegionAvail().x;
        const float label_w = ImGui::CalcTextSize("Antialiasing").x;
        const float pad = ImGui::GetStyle().FramePadding.x;
        auto m = std::make_unique<LauncherModel>();
        const float widest = ImGui::CalcTextSize("Widest label").x;
        // Uses settings_fit_width for the expected value, so this test covers the measuring of
        // label and choices, while SettingsFit covers the arithmetic.
        const float expected =
            settings_fit_width({avail, label_w, pad, ImGui::GetFrameHeight(), theme_.spacing_md},
                               widest, false, false);
        EXPECT_FLOAT_EQ(settings_cycle_w(m.get(), "Antialiasing", theme_, cycle3, label3),
                        expected);
        float w = 0;
        // The width only grows: "2x" comes after the widest label and must not shrink the result.
        settings_measure_label("Off", &w);
        settings_measure_label("Widest label", &w);
        settings_measure_label("2x", &w);
        EXPECT_FLOAT_EQ(w, widest);
    });
}

TEST_F(WidgetFrame, HeadingsRowsAndContainersStayBalanced) {
    frame([&] {
        const float before = ImGui::GetCursorScreenPos().x;
        eyebrow_tracked("AUDIO");
        float expected = 10;
        // Letters are measured one by one because the heading spaces them apart, adding 2.2 after
        // each, so 11 over the five.
        for (const char* c : {"A", "U", "D", "I", "O"}) expected += ImGui::CalcTextSize(c).x + 2.2f;
        EXPECT_NEAR(ImGui::GetItemRectSize().x, expected, 1e-3);
        EXPECT_FLOAT_EQ(ImGui::GetCursorScreenPos().x, before);

        begin_container("##box", 300);
        row_label("Renderer", theme_);
        ImGui::TextUnformatted("OpenGL");
        // EndTable may be called only when BeginTable returned true, so it stays inside the
        // branch.
        if (ImGui::BeginTable("##kv", 3)) {
            kv_row("BIOS", "Built-in", theme_, true, true, nullptr);
            const VezColor red{1, 0, 0, 1};
            kv_row("Firmware", "Missing", theme_, true, false, &red);
            kv_row("Region", "USA", theme_, false, false, nullptr);
            ImGui::EndTable();
        }
        state_mark(false, theme_, nullptr);
        ImGui::EndChild();
        char out[64];
        elide_left("x", 0, out, sizeof out); // a 1-byte text that does not fit
        EXPECT_STREQ(out, "\xE2\x80\xA6");
        elide_left("short", 1000, out, sizeof out);
        EXPECT_STREQ(out, "short");
    });
    // Every push was popped: a second frame begins and ends cleanly.
    frame([] {});
    EXPECT_EQ(ImGui::GetCurrentContext() != nullptr, true);
}

TEST_F(WidgetFrame, ThemeScopePopsWhatItPushed) {
    frame([&] {
        const ImU32 text_before = ImGui::GetColorU32(ImGuiCol_Text);
        {
            // The inner block ends the scope while its window is still open, and the pushed
            // colours and alpha are popped there.
            ThemeScope scope;
            scope.buttons(theme_).frames(theme_).text(theme_.accent).var(ImGuiStyleVar_Alpha, 0.5f);
            // The lookup multiplies in the style's alpha, so the pushed 0.5 must show up along
            // with the accent colour.
            EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_Text), vez_u32(theme_.accent, 0.5f));
        }
        EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_Text), text_before);
    });
    EXPECT_EQ(active_theme(), nullptr); // ActiveTheme restored the previous pointer
}

// Key names are drawn whole on their buttons: a "#" in a name is text, never the start of an
// id, so a name draws as many glyphs as the same name with another letter in its place.
TEST(TextButton, KeyNamesWithAHashDrawWhole) {
    // Dear ImGui hides label text from "##" on, so "A##B" passed as an ordinary label would draw
    // only "A".
    const char* const names[] = {"#", "Keypad #", "Shift + #", "A##B", "###"};
    HeadlessImgui ui;
    for (const char* name : names) {
        // Has the same length with each hash turned into a visible letter: "Keypad #" becomes
        // "Keypad A".
        std::string plain = name;
        for (char& c : plain)
            if (c == '#') c = 'A';
        int drawn[2] = {};
        ui.begin_frame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(600, 400));
        ImGui::Begin("##text_button_test");
        const char* texts[2] = {name, plain.c_str()};
        for (int i = 0; i < 2; ++i) {
            ImDrawList* list = ImGui::GetWindowDrawList();
            // Text adds vertices for each visible glyph and both buttons have the same size, so
            // equal growth of the list means equally many glyphs drawn.
            const int before = list->VtxBuffer.Size;
            // Both buttons use the id "bind", so each needs its own id scope to avoid a clash
            // within the window.
            ImGui::PushID(i);
            text_button("bind", texts[i], ImVec2(200, 0));
            ImGui::PopID();
            drawn[i] = list->VtxBuffer.Size - before;
        }
        ImGui::End();
        ui.end_frame();
        EXPECT_EQ(drawn[0], drawn[1]) << name << " lost characters";
    }
}

} // namespace
