// The shell's modal dialogs, drawn by the interface frame as its last step, every frame, in
// their fixed order. Each belongs to one model flag: it opens on every frame the flag is set
// and closes itself once its buttons (model operations) have cleared it. Dialogs whose host
// features this build does not carry (custom content import, netplay) are not drawn; their
// flags do not exist in the model yet. Interface thread only.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;

void launcher_draw_dialogs(LauncherModel* model, const LauncherTheme& theme);
// The Switch BIOS dialog's first button, disabled, explains why (null when it is enabled).
const char* launcher_bios_generate_blocker(const LauncherModel* model);
