// The full-viewport backgrounds behind every launcher window, chosen by the active theme's
// background_kind: the two-band gradient with an accent haze (0, and any unknown value), the
// start-up scene (1), the glass cube (2), and the gradient with three turning spirals (3);
// themes with scanlines set lay a scanline overlay over the whole interface after a gradient.
// Stateless: every frame repaints from the active theme and the clock. The decisions (which layers,
// where the spirals turn, how large the cube is, how many scanlines) are plain functions.
#pragma once
#include <imgui.h>

#include "launcher/theme/theme.h"

struct BackgroundPlan {
    bool scene;     // the start-up scene alone
    bool glass;     // the glass cube alone
    bool gradient;  // the gradient with its haze
    bool spirals;   // over the gradient
    bool scanlines; // on the foreground list, over every window
};

BackgroundPlan background_plan(int background_kind, int scanlines);
// Lines at pos.y, pos.y + 3, ... while below pos.y + height.
int background_scanline_count(float height);
// Spirals: the centre and the full radius for a viewport.
ImVec2 background_spiral_centre(ImVec2 pos, ImVec2 size);
float background_spiral_radius(ImVec2 size);
// Glass cube: the size R of the unit octagon for a viewport.
float background_cube_size(ImVec2 size);

// Paints the background for the active theme (nothing while there is none) on the background draw
// list and the scanlines on the foreground list; the time is Dear ImGui's clock.
void draw_crt_background(ImVec2 pos, ImVec2 size);
// The parts, for callers with their own list and clock (and for tests).
void draw_background_layers(ImDrawList* back, ImDrawList* front, const LauncherTheme& theme,
                            ImVec2 pos, ImVec2 size, double time);
void draw_gamecube_background(ImDrawList* list, ImVec2 pos, ImVec2 size, double time);

namespace gamecube_background {
// Fills the convex octagon p[0..7] with colour a, then shades every vertex of that fill from a
// at p[0] to b at p[4]; each vertex keeps its own alpha.
void glass(ImDrawList* list, const ImVec2 p[8], ImU32 a, ImU32 b);
} // namespace gamecube_background
