// What the facade's own files share; not part of its interface.
#pragma once
#include "launcher/input/bindings.h"

struct BindsState {
    const char* config_path = nullptr;   // the host's settings file, borrowed
    const char* keybinds_path = nullptr; // the host's keyboard binds file, borrowed
};
BindsState& binds_state();

// Start-up: the hotkey texts and shortcut keys from their defaults, then from [KeyMap].
void binds_read_hotkeys(LauncherModel* m);

// The host's keyboard binds file, or the console's default file when it names none.
const char* binds_keybinds_or(const char* fallback);
// The label caches of one player (1..8), and of all eight unless the console is a host-array
// console.
void binds_reload_player(LauncherModel* m, int player);
void binds_rebuild_labels(LauncherModel* m);
// The generic store's button of each profile input of the model's console, and their count.
const int* binds_kb_index(const LauncherModel* m, int* count);
