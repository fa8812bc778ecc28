// The interface frame the loop draws each frame: the header with the view buttons of the
// screen table, the current view's page, and the theme's background. Reads the model and
// changes it only through launcher_model_* operations.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;

void launcher_draw_frame(LauncherModel* m, const LauncherTheme& theme, float logical_width);
