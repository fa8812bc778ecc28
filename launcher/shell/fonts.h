// apply_scale: the interface fonts (a Latin face with Japanese, symbol and monochrome emoji
// faces merged into it) and the Dear ImGui style built from the theme. Needs the ImGui context;
// nothing fails: a missing main face falls back to ImGui's own, a missing fallback is skipped.
#pragma once
#include <string>

#include "launcher/theme/theme.h"

struct LauncherFontPaths {
    std::string main, japanese, symbols, emoji;
};

// The four faces resolved through asset().
LauncherFontPaths launcher_font_paths();
// Builds the faces (once per set of paths: glyphs are rasterised on demand at the display's
// density) and replaces the whole style with the theme's.
void apply_scale(const LauncherTheme& theme, float scale, const LauncherFontPaths& fonts);
// The style alone, for tests and the headless screen contexts.
void launcher_apply_style(const LauncherTheme& theme);
