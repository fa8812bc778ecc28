// apply_scale: the interface fonts (a Latin face with Japanese, symbol and monochrome emoji
// faces merged into it) and the Dear ImGui style built from the theme. Needs the ImGui context;
// nothing fails: a missing main face falls back to ImGui's own, a missing fallback is skipped.
#pragma once
#include <string>
#include <vector>

#include "launcher/theme/theme.h"

struct LauncherFontPaths {
    std::string main, japanese, symbols, emoji;
};

// The four faces resolved through asset(): for each, the first of its names that is a file,
// the names a host's assets folder uses first, then the names this project ships. A face none
// of whose names is there is "" (the main face then falls back to ImGui's own, a merged face is
// skipped) and one "[launcher]" line on standard error, once per process.
LauncherFontPaths launcher_font_paths();
// The same choice over any test of "is a file"; names are asset names ("assets/fonts/...").
// missing, when given, receives the role of each face left empty ("main", "japanese",
// "symbols", "emoji").
LauncherFontPaths launcher_font_choose(bool (*is_file)(const std::string& asset_name),
                                       std::vector<std::string>* missing);
// Builds the faces (once per set of paths: glyphs are rasterised on demand at the display's
// density) and replaces the whole style with the theme's.
void apply_scale(const LauncherTheme& theme, float scale, const LauncherFontPaths& fonts);
// The style alone, for tests and the headless screen contexts.
void launcher_apply_style(const LauncherTheme& theme);
