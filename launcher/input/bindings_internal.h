// What the facade's own files share; not part of its interface.
#pragma once
#include "launcher/input/bindings.h"

struct BindsState {
    const char* config_path = nullptr;   // the host's settings file, borrowed
    const char* keybinds_path = nullptr; // the host's keyboard binds file, borrowed
};
BindsState& binds_state();

bool binds_profile_is(const LauncherModel* m, const char* id);
// Start-up: the hotkey texts and shortcut keys from their defaults, then from [KeyMap].
void binds_read_hotkeys(LauncherModel* m);
