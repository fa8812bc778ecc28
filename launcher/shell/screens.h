// The screen table: one entry per view of the launcher, with its draw function and the rule
// that offers it. A view whose screen is not part of this build has no draw function and says
// so on its page; nothing pretends to work.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;

struct LauncherScreen {
    int view;                                                   // the model's view number
    const char* label;                                          // header label
    void (*draw)(LauncherModel* m, const LauncherTheme& theme); // null: not in this build
    bool (*offered)(const LauncherModel* m);                    // null: always offered
};

// The entry of a view, or null for a view number outside the table.
const LauncherScreen* launcher_screen_for_view(int view);
// The entries in header order; *count receives their number.
const LauncherScreen* launcher_screens(int* count);
bool launcher_screen_offered(const LauncherScreen& s, const LauncherModel* m);
