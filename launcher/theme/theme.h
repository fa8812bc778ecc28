// launcher_theme_*: the launcher's look, one built-in theme per console family plus the
// palette colours a player recolours in theme_game.ini. No function fails: an unknown key
// gives the default family and an unreadable file gives no overrides. Records are plain data
// copied by value; the module's only state is the process-wide overrides, read and written on
// the user-interface thread.
#pragma once
#include <cstdint>

struct VezColor {
    float r, g, b, a; // 0 to 1, not premultiplied
};

enum { kLauncherThemePaletteSize = 16 };

struct LauncherTheme {
    // The palette: a colour's position here (0 for background) is its bit in an overrides mask.
    VezColor background;
    VezColor background2;
    VezColor panel;
    VezColor panel_hovered;
    VezColor control;
    VezColor control_hovered;
    VezColor border;
    VezColor accent;
    VezColor accent_dim;
    VezColor accent_text;
    VezColor accent2;
    VezColor text;
    VezColor text_muted;
    VezColor good;
    VezColor warn;
    VezColor focus_ring;

    VezColor scanline_color;
    float spacing_xs;
    float spacing_sm;
    float spacing_md;
    float spacing_lg;
    float rounding_control;
    float rounding_panel;
    float row_height;
    float font_size;
    float control_height;
    float font_size_small;
    float outline_width;
    int32_t background_kind; // 0 gradient, 1 start-up scene, 2 glass, 3 gradient with spirals
    int32_t scanlines;       // nonzero: draw the scanline overlay
};

struct LauncherThemeOverrides {
    uint32_t mask;                              // bit i set: colors[i] replaces palette colour i
    VezColor colors[kLauncherThemePaletteSize]; // zeros where the bit is clear
};

// The palette name of colour `index` (0..15), e.g. "background"; null outside that range.
const char* launcher_theme_color_name(int index);

// The family theme of `console_key` (null, empty or unknown: the default family) with the
// loaded game overrides applied.
LauncherTheme launcher_theme_for_game(const char* console_key);
// The same written into *out (a null out is ignored).
void launcher_theme_for_game(LauncherTheme* out, const char* console_key);

// Clears *out, parses the theme file text (null allowed) and returns the count of colour lines
// accepted; a key given twice counts twice and the later value wins. Each refused colour line
// is reported on standard error.
int launcher_theme_overrides_parse(const char* text, LauncherThemeOverrides* out);

// Copies each colour whose mask bit is set into *theme; returns the mask.
unsigned launcher_theme_overrides_apply(const LauncherThemeOverrides* overrides,
                                        LauncherTheme* theme);

// Reads at most 65,536 bytes of the file at `path` (UTF-8) into the process-wide overrides and
// marks them loaded; returns the parser's count. A null path or a file that cannot be read
// gives empty overrides and 0, and still marks them loaded.
int launcher_theme_load_game_overrides(const char* path);
const LauncherThemeOverrides* launcher_theme_game_overrides();
int launcher_theme_game_overrides_loaded();
// launcher_theme_overrides_apply with the process-wide overrides; returns their mask.
unsigned launcher_theme_apply_game_overrides(LauncherTheme* theme);
