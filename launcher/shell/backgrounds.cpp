// Backgrounds are a few hundred draw-list primitives per frame and allocate nothing besides the
// draw lists themselves.
#include "launcher/shell/backgrounds.h"

#include <algorithm>
#include <cmath>

#include "launcher/shell/ps2_scene.h"
#include "launcher/ui/common/theme_scope.h"

namespace {

// #RRGGBBAA as written in the design.
constexpr ImU32 hex(uint32_t rrggbbaa) {
    // IM_COL32 packs the channels in Dear ImGui's own order, so the literal has to be taken apart:
    // 0x5440A604 is red 0x54, green 0x40, blue 0xA6 and alpha 4 of 255.
    return IM_COL32((rrggbbaa >> 24) & 0xFF, (rrggbbaa >> 16) & 0xFF, (rrggbbaa >> 8) & 0xFF,
                    rrggbbaa & 0xFF);
}

// The unit octagon of the cube, in units of R; the last four are the first four mirrored.
constexpr float kOctagon[8][2] = {{-0.7277f, -1.07565f}, {0.9277f, -0.92435f}, {1.019f, -0.805f},
                                  {0.841f, 0.975f},      {0.7277f, 1.07565f},  {-0.9277f, 0.92435f},
                                  {-1.019f, 0.805f},     {-0.841f, -0.975f}};

// Both factors multiply the same unit shape, so a scale below 1 gives an inset outline whose
// corners keep their indices; glass and the edge lines rely on that order.
void octagon(ImVec2 at, float scale, float r, ImVec2 out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = ImVec2(at.x + scale * r * kOctagon[i][0], at.y + scale * r * kOctagon[i][1]);
}

void gradient(ImDrawList* list, const LauncherTheme& th, ImVec2 pos, ImVec2 size) {
    const ImU32 bg = vez_u32(th.background), bg2 = vez_u32(th.background2);
    // The bands meet at 42% of the height, where both use background2, so no seam shows; the top
    // and bottom edges use background.
    const float split = pos.y + 0.42f * size.y;
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    list->AddRectFilledMultiColor(pos, ImVec2(end.x, split), bg, bg, bg2, bg2);
    list->AddRectFilledMultiColor(ImVec2(pos.x, split), end, bg2, bg2, bg, bg);
    // Both ends share the accent's colour and differ only in alpha, so the haze fades out without
    // changing hue. Its depth is a fixed 90 pixels, whatever the viewport height.
    const ImU32 haze = vez_u32(th.accent, 0.1f), none = vez_u32(th.accent, 0.0f);
    list->AddRectFilledMultiColor(pos, ImVec2(end.x, pos.y + 90), haze, haze, none, none);
}

void spirals(ImDrawList* list, const LauncherTheme& th, ImVec2 pos, ImVec2 size, double time) {
    // The phase advances 0.035 radians a second, about three minutes a turn. The product is taken
    // in double and narrowed afterwards.
    const float s = static_cast<float>(0.035 * time);
    const float r = background_spiral_radius(size);
    const ImVec2 m = background_spiral_centre(pos, size);
    const float r0 = 0.05f * r;
    ImVec2 pts[161];
    for (int k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        const float a0 = s + 0.12f * fk;
        pts[0] = ImVec2(m.x + r0 * std::cos(a0), m.y + r0 * std::sin(a0));
        // Angle and radius both grow linearly with f: 13.4 radians, a little over two turns, while
        // the radius goes from 5% to 100% of r. Point 0 is the same formula at f = 0.
        for (int i = 1; i <= 160; ++i) {
            const float f = static_cast<float>(i) / 160.0f;
            const float a = 13.4f * f + s + 0.12f * fk;
            const float rad = (0.05f + 0.95f * f) * r;
            pts[i] = ImVec2(m.x + rad * std::cos(a), m.y + rad * std::sin(a));
        }
        // Each later arm trails by 0.12 radians and is fainter and thinner: alpha 0.045, 0.034,
        // 0.023 and width 10, 8, 6.
        list->AddPolyline(pts, 161, vez_u32(th.accent, 0.045f - 0.011f * fk), ImDrawFlags_None,
                          10.0f - 2.0f * fk);
    }
}

void scanlines(ImDrawList* list, const LauncherTheme& th, ImVec2 pos, ImVec2 size) {
    const ImU32 c = vez_u32(th.scanline_color);
    const int n = background_scanline_count(size.y);
    for (int i = 0; i < n; ++i) {
        const float y = pos.y + 3.0f * static_cast<float>(i);
        list->AddLine(ImVec2(pos.x, y), ImVec2(pos.x + size.x, y), c, 1.0f);
    }
}

} // namespace

// Every flag starts false, so each branch sets only its own. A scan value is ignored for kinds 1
// and 2.
BackgroundPlan background_plan(int kind, int scan) {
    BackgroundPlan p{};
    if (kind == 1) {
        p.scene = true;
    } else if (kind == 2) {
        p.glass = true;
    } else {
        p.gradient = true;
        p.spirals = kind == 3;
        p.scanlines = scan != 0;
    }
    return p;
}

int background_scanline_count(float height) {
    // Written as a negated comparison so that NaN also yields 0 instead of reaching the integer
    // cast.
    if (!(height > 0)) return 0;
    // Rounding up counts the line at offset 0: height 10 gives 4 lines (0, 3, 6, 9), height 9
    // gives 3.
    return static_cast<int>(std::ceil(height / 3.0f));
}

ImVec2 background_spiral_centre(ImVec2 pos, ImVec2 size) {
    return ImVec2(pos.x + 0.81f * size.x, pos.y + 0.47f * size.y);
}

float background_spiral_radius(ImVec2 size) { return 0.43f * std::min(size.x, size.y); }

float background_cube_size(ImVec2 size) {
    // The cap of 0.42 of the height wins once the width exceeds 1.5 times the height. At 1920x1080
    // the first term is 537.6 and the cap 453.6, so R is 453.6; at 1080x1080 R is about 347.8.
    return std::min(0.7f * std::max(0.46f * size.y, 0.4f * size.x), 0.42f * size.y);
}

void gamecube_background::glass(ImDrawList* list, const ImVec2 p[8], ImU32 a, ImU32 b) {
    // Remembers where this fill's vertices begin, so the loop recolours them and leaves earlier
    // shapes on the list alone.
    const int first = list->VtxBuffer.Size;
    list->AddConvexPolyFilled(p, 8, a);
    const ImVec2 axis(p[4].x - p[0].x, p[4].y - p[0].y);
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    // Coinciding end points, as in a viewport of zero size, would divide by zero below; the fill
    // then keeps colour a.
    if (len2 <= 0) return;
    const ImVec4 ca = ImGui::ColorConvertU32ToFloat4(a), cb = ImGui::ColorConvertU32ToFloat4(b);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& v = list->VtxBuffer[i];
        // Projects the vertex onto the line from p[0] to p[4]: 0 at p[0], 1 at p[4], about 0.41 at
        // p[1] of the cube's octagon. The clamp covers anti-aliasing vertices that lie just
        // outside the outline.
        const float u = std::clamp(
            ((v.pos.x - p[0].x) * axis.x + (v.pos.y - p[0].y) * axis.y) / len2, 0.0f, 1.0f);
        const ImU32 rgb = ImGui::ColorConvertFloat4ToU32(ImVec4(
            ca.x + u * (cb.x - ca.x), ca.y + u * (cb.y - ca.y), ca.z + u * (cb.z - ca.z), 0));
        // Keeps the vertex's alpha because the anti-aliased rim fades to zero there; overwriting
        // it would harden the edge. The alpha of b therefore has no effect.
        v.col = (rgb & ~IM_COL32_A_MASK) | (v.col & IM_COL32_A_MASK);
    }
}

void draw_gamecube_background(ImDrawList* list, ImVec2 pos, ImVec2 size, double time) {
    using gamecube_background::glass;
    const ImVec2 end(pos.x + size.x, pos.y + size.y);
    list->AddRectFilledMultiColor(pos, end, hex(0x0D0A1DFF), hex(0x1C1238FF), hex(0x110C25FF),
                                  hex(0x090714FF));
    const ImVec2 m(pos.x + size.x / 2, pos.y + size.y / 2);
    const float r = background_cube_size(size);
    // The discs overlap, so their tiny alphas add up towards the middle: 16 layers inside 0.364 r,
    // one layer at the outer 1.324 r.
    for (int i = 1; i <= 16; ++i)
        list->AddCircleFilled(m, (0.3f + 0.064f * static_cast<float>(i)) * r, hex(0x5440A604), 64);

    // Only the cube bobs, by 1.7% of the height each way in about seven seconds; the glow stays at
    // m.
    const ImVec2 q(m.x, m.y + static_cast<float>(0.017 * size.y * std::sin(0.9 * time)));
    ImVec2 back[8], front[8], l975[8], l936[8], l905[8];
    // The rear face sits slightly right and up and is drawn first, so the translucent front layers
    // blend over it.
    octagon(ImVec2(q.x + 0.053f * r, q.y - 0.069f * r), 1.0f, r, back);
    glass(list, back, hex(0x385E707A), hex(0x211C517A));
    list->AddPolyline(back, 8, hex(0x728DB09A), ImDrawFlags_Closed, 1.0f);
    octagon(q, 1.0f, r, front);
    glass(list, front, hex(0x597E7EBE), hex(0x241B64BE));
    octagon(q, 0.975f, r, l975);
    glass(list, l975, hex(0x8BA7AC95), hex(0x42389395));
    octagon(q, 0.936f, r, l936);
    glass(list, l936, hex(0x22354CDC), hex(0x17113DDC));
    octagon(q, 0.905f, r, l905);
    glass(list, l905, hex(0x4D716EB9), hex(0x211752B9));
    // Outlines and highlights come after all the fills, which would otherwise tint them.
    list->AddPolyline(front, 8, hex(0xB5B5E491), ImDrawFlags_Closed, 1.0f);
    list->AddPolyline(l905, 8, hex(0x95A1C95C), ImDrawFlags_Closed, 1.0f);
    list->AddLine(l975[0], l975[1], hex(0xD2ECE2A2), 2.0f);
    list->AddLine(l975[7], l975[0], hex(0xC2DDDB8C), 1.7f);
    list->AddLine(l975[4], l975[5], hex(0x8572E093), 2.0f);
}

void draw_background_layers(ImDrawList* back, ImDrawList* front, const LauncherTheme& theme,
                            ImVec2 pos, ImVec2 size, double time) {
    // Glass and scene each paint the whole background and return early. The gradient must precede
    // the spirals, since it covers the full area.
    const BackgroundPlan plan = background_plan(theme.background_kind, theme.scanlines);
    if (plan.glass) return draw_gamecube_background(back, pos, size, time);
    if (plan.scene) return draw_ps2_startup_background(back, pos, size, static_cast<float>(time));
    gradient(back, theme, pos, size);
    if (plan.spirals) spirals(back, theme, pos, size, time);
    if (plan.scanlines) scanlines(front, theme, pos, size);
}

void draw_crt_background(ImVec2 pos, ImVec2 size) {
    // Needs a Dear ImGui frame in progress, because both draw lists belong to the current frame.
    if (!active_theme()) return;
    draw_background_layers(ImGui::GetBackgroundDrawList(), ImGui::GetForegroundDrawList(),
                           *active_theme(), pos, size, ImGui::GetTime());
}
