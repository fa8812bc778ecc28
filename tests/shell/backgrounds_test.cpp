// The backgrounds: which layers each theme gets, the spiral and cube geometry, the glass
// shading, and what lands on the background and foreground lists of a headless frame.
#include <gtest/gtest.h>
#include <imgui.h>

#include "launcher/shell/backgrounds.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/theme_scope.h"
#include "tests/support/headless_imgui.h"

namespace {

TEST(BackgroundPlan, KindAndScanlinesPickTheLayers) {
    struct Case {
        int kind, scanlines;
        bool scene, glass, gradient, spirals, lines;
    };
    const Case cases[] = {
        {0, 1, false, false, true, false, true},  {0, 0, false, false, true, false, false},
        {1, 1, true, false, false, false, false}, // the scene never has scanlines
        {2, 1, false, true, false, false, false}, // nor the glass cube
        {3, 0, false, false, true, true, false},  {3, 1, false, false, true, true, true},
        {7, 0, false, false, true, false, false}, // an unknown kind is the plain gradient
        {-1, 1, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        const BackgroundPlan p = background_plan(c.kind, c.scanlines);
        EXPECT_EQ(p.scene, c.scene) << c.kind;
        EXPECT_EQ(p.glass, c.glass) << c.kind;
        EXPECT_EQ(p.gradient, c.gradient) << c.kind;
        EXPECT_EQ(p.spirals, c.spirals) << c.kind;
        EXPECT_EQ(p.scanlines, c.lines) << c.kind;
    }
}

TEST(BackgroundGeometry, ScanlinesSpiralsAndCube) {
    struct Lines {
        float height;
        int count;
    };
    for (const Lines& c :
         {Lines{0, 0}, Lines{-3, 0}, Lines{1, 1}, Lines{3, 1}, Lines{3.5f, 2}, Lines{800, 267}})
        EXPECT_EQ(background_scanline_count(c.height), c.count) << c.height;

    // The spiral centre keeps its place in the window as it is resized.
    for (ImVec2 size : {ImVec2(1280, 800), ImVec2(820, 600), ImVec2(3840, 2160)}) {
        const ImVec2 m = background_spiral_centre(ImVec2(10, 20), size);
        EXPECT_FLOAT_EQ(m.x, 10 + 0.81f * size.x);
        EXPECT_FLOAT_EQ(m.y, 20 + 0.47f * size.y);
        EXPECT_FLOAT_EQ(background_spiral_radius(size), 0.43f * std::min(size.x, size.y));
    }
    EXPECT_FLOAT_EQ(background_cube_size(ImVec2(1280, 800)), 336.0f);     // 0.42 H caps it
    EXPECT_FLOAT_EQ(background_cube_size(ImVec2(400, 1000)), 0.7f * 460); // 0.7 * 0.46 H
    EXPECT_FLOAT_EQ(background_cube_size(ImVec2(1000, 2000)), 0.7f * 920);
}

TEST(BackgroundGlass, ShadesFromVertexZeroToVertexFour) {
    HeadlessImgui ui;
    ui.begin_frame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImVec2 p[8] = {{0, 0},     {100, 0}, {110, 10}, {110, 90},
                         {100, 100}, {0, 100}, {-10, 90}, {-10, 10}};
    const ImU32 a = IM_COL32(200, 10, 40, 0x7A), b = IM_COL32(20, 100, 240, 0x7A);
    // Anti-aliased: the fringe vertices keep their own (zero) alpha.
    int first = list->VtxBuffer.Size;
    gamecube_background::glass(list, p, a, b);
    int fringe = 0;
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        const ImU32 alpha = list->VtxBuffer[i].col >> IM_COL32_A_SHIFT;
        EXPECT_TRUE(alpha == 0x7A || alpha == 0) << alpha;
        fringe += alpha == 0;
    }
    EXPECT_EQ(fringe, 8);

    // Without the fringe the corners sit on the octagon: vertex 0 carries A, vertex 4 carries B.
    list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
    first = list->VtxBuffer.Size;
    gamecube_background::glass(list, p, a, b);
    ASSERT_EQ(list->VtxBuffer.Size - first, 8);
    EXPECT_EQ(list->VtxBuffer[first + 0].col, a);
    EXPECT_EQ(list->VtxBuffer[first + 4].col, b);
    EXPECT_EQ(list->VtxBuffer[first + 1].col, IM_COL32(110, 55, 140, 0x7A)); // halfway

    // A degenerate axis keeps the plain fill.
    const ImVec2 dot[8] = {};
    const int from = list->VtxBuffer.Size;
    gamecube_background::glass(list, dot, a, b);
    for (int i = from; i < list->VtxBuffer.Size; ++i)
        EXPECT_EQ(list->VtxBuffer[i].col & ~IM_COL32_A_MASK, a & ~IM_COL32_A_MASK);
    ui.end_frame();
}

struct Drawn {
    int back = 0, front = 0;
};

Drawn draw_for(const char* console_key, ImVec2 size) {
    HeadlessImgui ui(size.x > 0 ? size.x : 1, size.y > 0 ? size.y : 1);
    ui.begin_frame();
    const LauncherTheme theme = launcher_theme_for_game(console_key);
    ImDrawList* back = ImGui::GetBackgroundDrawList();
    ImDrawList* front = ImGui::GetForegroundDrawList();
    const int b0 = back->VtxBuffer.Size, f0 = front->VtxBuffer.Size;
    {
        ActiveTheme active(&theme);
        draw_crt_background(ImVec2(0, 0), size);
    }
    Drawn d{back->VtxBuffer.Size - b0, front->VtxBuffer.Size - f0};
    ui.end_frame();
    return d;
}

TEST(BackgroundDraw, ScanlinesOnlyWhereTheFamilyHasThem) {
    // Four vertices per anti-aliased 1-pixel line.
    EXPECT_EQ(draw_for("unknown-console", ImVec2(640, 480)).front, 160 * 4);
    EXPECT_EQ(draw_for("nds", ImVec2(640, 480)).front, 0);
    EXPECT_EQ(draw_for("ps2", ImVec2(640, 480)).front, 0);
    EXPECT_EQ(draw_for("psp", ImVec2(640, 480)).front, 0);
    EXPECT_EQ(draw_for("unknown-console", ImVec2(640, 0)).front, 0); // no height, no lines
}

TEST(BackgroundDraw, EveryKindPaintsTheBackground) {
    for (const char* key : {"nds", "ps2", "psp", "dreamcast", "nes"})
        EXPECT_GT(draw_for(key, ImVec2(1280, 800)).back, 0) << key;
    // Spirals add three arms to the gradient.
    EXPECT_GT(draw_for("dreamcast", ImVec2(1280, 800)).back,
              draw_for("nds", ImVec2(1280, 800)).back);
}

TEST(BackgroundDraw, NothingWithoutAnActiveTheme) {
    HeadlessImgui ui;
    ui.begin_frame();
    ASSERT_EQ(active_theme(), nullptr);
    const int before = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
    draw_crt_background(ImVec2(0, 0), ImVec2(640, 480));
    EXPECT_EQ(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, before);
    ui.end_frame();
}

} // namespace
