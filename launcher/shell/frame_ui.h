// The interface frame the loop draws each frame: one borderless window over the viewport with
// the background, the header (brand, title and the buttons of the view), the separator, the
// current view's page in the body and the footer under it. Reads the model and changes it only
// through launcher_model_* operations. Interface thread only.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;

struct ScreenFrame;

void draw_ui(LauncherModel* model, const LauncherTheme& theme, int logical_width,
             const ScreenFrame& frame);

// The header's right side for the current view, as the draw code lays it out.
struct HeaderButton {
    const char* label; // untranslated
    int32_t view;      // the view it opens, a View code
    float width;
    bool enabled;
    const char* disabled_tip; // hover text while disabled, or null
};
enum class HeaderKind { nav, name_and_back, lobby_status, back };
struct HeaderRow {
    HeaderKind kind;
    HeaderButton buttons[5]; // nav: the view buttons; back kinds: the Back button first
    int count;
    float offset; // the row starts at the content's right edge minus offset
};
constexpr float kHeaderButtonH = 34;
HeaderRow header_row(const LauncherModel* m);
// Header height of the title block for a line height and item spacing.
float header_title_height(float line_height, float spacing_y, bool has_version);
