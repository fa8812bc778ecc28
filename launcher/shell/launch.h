// The launch: Play asks the model for a launch, and a frame or two later the frame loop runs
// it here (paks, host cards, the ROM patch, then the mod commit, directly or as a background
// job shown in the "Preparing game" window). Interface thread only.
#pragma once
#include "launcher/theme/theme.h"

struct LauncherModel;
class LauncherModPreparation;

// The Play action of the footer's resume path and the automation script: false for a null
// model, a launch already announced, a BIOS that blocks Play (its prompt opens instead) or a
// closed gate.
bool press_play(LauncherModel* m);
// Runs a due launch; true keeps it going (started, or waiting for its job), false lets Play be
// pressed again (the model's status texts say why).
bool launch_play_now(LauncherModel* m);
// Drawn instead of the interface while the mod job runs; close_pending is the window's close
// flag.
void draw_launch_commit_window(LauncherModPreparation* prep, const LauncherTheme& theme,
                               bool close_pending);
