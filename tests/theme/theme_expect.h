// Comparing colours of the theme record in tests.
#pragma once
#include <gtest/gtest.h>

#include "launcher/theme/theme.h"

// Compares theme colours channel by channel with float tolerance, and reaches a theme's colour
// fields by palette index so that a loop can check them.
inline void expect_color(const VezColor& got, const VezColor& want, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
    EXPECT_FLOAT_EQ(got.a, want.a);
}

// The result refers into t, so t must outlive it. Index 7 gives accent.
inline const VezColor& palette_color(const LauncherTheme& t, int index) {
    const VezColor* const colors[kLauncherThemePaletteSize] = {
        &t.background,      &t.background2, &t.panel,      &t.panel_hovered, &t.control,
        &t.control_hovered, &t.border,      &t.accent,     &t.accent_dim,    &t.accent_text,
        &t.accent2,         &t.text,        &t.text_muted, &t.good,          &t.warn,
        &t.focus_ring};
    return *colors[index];
}
