// vui_tab_rows: the launcher's own tab strip (player tabs, memory-card tabs), equal-width tabs
// over one or more rows with an optional mark each, reached by keyboard and gamepad navigation.
// It returns the tab to select; the caller keeps the selection. tab_rows_* are the decisions it
// draws by, plain, so unit tables call them. Interface thread only.
#pragma once
#include <imgui.h>

#include <cstdint>

#include "launcher/theme/theme.h"

// The look of the tab rows the player strip, the save panel and the lobby draw.
struct VuiPlayerTabsLook {
    ImU32 tab, tab_hovered, tab_selected, tab_outline, label, label_selected, bar, mark_on,
        mark_off;
    float height, gap, rounding;
};
VuiPlayerTabsLook dash_tabs_look(const LauncherTheme& theme);

// The mark of a tab: 0 status dot, 1 none, 2 gamepad glyph; other values keep a dot's room.
using VuiTabIcon = int32_t;
constexpr int kTabRowsMax = 8;
// Draws min(count, 8) tabs; returns the tab clicked this frame, else the clamped selection
// moved by step (wrapping). flags and icons may be null.
int vui_tab_rows(const char* id, int count, int current, const char* const* labels,
                 const bool* flags, float width, const VuiPlayerTabsLook& look, int per_row,
                 int step, const VuiTabIcon* icons);
// The selection: current clamped to the drawn tabs, then moved by step modulo their count.
int tab_rows_selection(int count, int current, int step);
// Tabs per row: the wanted count (at most the tabs), else 2, else 1, the first whose tab width
// holds the widest tab.
int tab_rows_per_row(int wanted, int count, float width, float gap, float widest);
// The room a tab's mark takes before its label (16 with no icons).
float tab_rows_mark_room(const VuiTabIcon* icons, int i);
