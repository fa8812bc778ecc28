/*
 * Keeps a pointer to the theme being drawn with and pushes theme colours and variables onto Dear
 * ImGui's style stacks. ActiveTheme saves the pointer and puts it back, so nested scopes must end
 * in reverse order. ThemeScope's helpers all go through color and var, which count each push for
 * the destructor to pop.
 */
#include "launcher/ui/common/theme_scope.h"

namespace {
const LauncherTheme* s_active = nullptr;
} // namespace

const LauncherTheme* active_theme() { return s_active; }

// The initialiser saves the old pointer before the body replaces it. The theme is not copied, so
// it must outlive the scope.
ActiveTheme::ActiveTheme(const LauncherTheme* theme) : previous_(s_active) { s_active = theme; }

ActiveTheme::~ActiveTheme() { s_active = previous_; }

ImVec4 vez_vec4(const VezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Unlike GetColorU32, this conversion ignores the style's alpha.
ImU32 vez_u32(const VezColor& c, float alpha_scale) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

ThemeScope::~ThemeScope() {
    if (colors_) ImGui::PopStyleColor(colors_);
    if (vars_) ImGui::PopStyleVar(vars_);
}

ThemeScope& ThemeScope::color(ImGuiCol idx, const VezColor& c) {
    ImGui::PushStyleColor(idx, vez_vec4(c));
    ++colors_;
    return *this;
}

ThemeScope& ThemeScope::color(ImGuiCol idx, ImU32 c) {
    ImGui::PushStyleColor(idx, c);
    ++colors_;
    return *this;
}

ThemeScope& ThemeScope::var(ImGuiStyleVar idx, float v) {
    ImGui::PushStyleVar(idx, v);
    ++vars_;
    return *this;
}

ThemeScope& ThemeScope::var(ImGuiStyleVar idx, ImVec2 v) {
    ImGui::PushStyleVar(idx, v);
    ++vars_;
    return *this;
}

ThemeScope& ThemeScope::buttons(const LauncherTheme& th) {
    return color(ImGuiCol_Button, th.control)
        .color(ImGuiCol_ButtonHovered, th.control_hovered)
        .color(ImGuiCol_ButtonActive, th.accent);
}

ThemeScope& ThemeScope::text(const VezColor& c) { return color(ImGuiCol_Text, c); }

ThemeScope& ThemeScope::frames(const LauncherTheme& th) {
    return color(ImGuiCol_FrameBg, th.control)
        .color(ImGuiCol_FrameBgHovered, th.control_hovered)
        .color(ImGuiCol_FrameBgActive, th.control_hovered)
        .var(ImGuiStyleVar_FrameRounding, th.rounding_control);
}
