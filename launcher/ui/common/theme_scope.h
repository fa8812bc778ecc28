// The active theme and scoped Dear ImGui style pushes. active_theme() is the theme the current
// frame is drawn with: the frame loop and the loading window publish it through an ActiveTheme
// scope, the backgrounds and a few widgets read it; it is null outside a frame. A
// ThemeScope pops exactly what it pushed when it ends, so a screen never counts its pops.
// Interface thread only.
#pragma once
#include <imgui.h>

#include "launcher/theme/theme.h"

// A theme colour as Dear ImGui's packed colour, its alpha multiplied by alpha_scale.
ImU32 vez_u32(const VezColor& c, float alpha_scale = 1.0f);
ImVec4 vez_vec4(const VezColor& c);

const LauncherTheme* active_theme();

// Publishes a theme as the active one for its lifetime and restores the previous one
// afterwards.
class ActiveTheme {
public:
    explicit ActiveTheme(const LauncherTheme* theme);
    ~ActiveTheme();
    ActiveTheme(const ActiveTheme&) = delete;
    ActiveTheme& operator=(const ActiveTheme&) = delete;

private:
    const LauncherTheme* previous_;
};

class ThemeScope {
public:
    ThemeScope() = default;
    ~ThemeScope();
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;

    ThemeScope& color(ImGuiCol idx, const VezColor& c);
    ThemeScope& color(ImGuiCol idx, ImU32 c);
    ThemeScope& var(ImGuiStyleVar idx, float v);
    ThemeScope& var(ImGuiStyleVar idx, ImVec2 v);

    // Buttons at rest in control, hovered in control_hovered, pressed in accent.
    ThemeScope& buttons(const LauncherTheme& th);
    // Text drawn in c.
    ThemeScope& text(const VezColor& c);
    // Frames (inputs, combos, sliders) in control and control_hovered with the control rounding.
    ThemeScope& frames(const LauncherTheme& th);

private:
    int colors_ = 0;
    int vars_ = 0;
};
