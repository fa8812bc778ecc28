// The screen table: one entry per view of the launcher with its page, the rule that offers it
// and its header button on the dashboard. A view whose screen is not part of this build has no
// draw function and says so on its page; nothing pretends to work.
#pragma once
#include "launcher/model/codes.h"
#include "launcher/theme/theme.h"

struct LauncherModel;

struct ScreenFrame;

using LauncherScreenDraw = void (*)(LauncherModel* m, const LauncherTheme& theme, int logical_width,
                                    const ScreenFrame& frame);

struct LauncherScreen {
    View view;
    const char* label;                       // page and header label, untranslated
    LauncherScreenDraw draw;                 // null: not in this build
    bool (*offered)(const LauncherModel* m); // null: always offered
    float header_width;                      // width of its dashboard header button; 0: none
};

// The entry of a view, or null for a view outside the table.
const LauncherScreen* launcher_screen_for_view(View view);
// The entries in header order; *count receives their number.
const LauncherScreen* launcher_screens(int* count);
bool launcher_screen_offered(const LauncherScreen& s, const LauncherModel* m);

// The pages the interface frame composes itself (pages.cpp).
void draw_controller_view(LauncherModel* m, const LauncherTheme& theme, int logical_width,
                          const ScreenFrame& frame);
void draw_mods_view(LauncherModel* m, const LauncherTheme& theme, int logical_width,
                    const ScreenFrame& frame);
void draw_assist_view(LauncherModel* m, const LauncherTheme& theme, int logical_width,
                      const ScreenFrame& frame);
void draw_credits_view(LauncherModel* m, const LauncherTheme& theme, int logical_width,
                       const ScreenFrame& frame);
