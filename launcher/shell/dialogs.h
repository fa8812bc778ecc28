// The shell's modal dialogs, drawn by the interface frame as its last step, every frame, in
// their fixed order. Each belongs to one model flag: it opens on every frame the flag is set
// and closes itself once its buttons (model operations) have cleared it. There is no custom
// content import dialog: the Custom Content page imports under a name taken from the path.
// Interface thread only.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;
struct ScreenPictures;

void launcher_draw_dialogs(LauncherModel* model, const LauncherTheme& theme,
                           const ScreenPictures& pictures);
// The Switch BIOS dialog's first button, disabled, explains why (null when it is enabled).
const char* launcher_bios_generate_blocker(const LauncherModel* model);
