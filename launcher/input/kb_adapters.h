// launcher_binds_kb_*: keyboard profiles of the model's console through its adapter (PSX and
// PS2 from psx_binds.h, NES, Genesis, Game Boy, N64 and the generic keyboard store). Without an
// adapter (host-array consoles such as the DS host, no profile, a profile without buttons)
// every entry point answers as unsupported: 0, an empty text or result 6. Players are 1-based;
// results as in kb_profiles.h. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "launcher/input/kb_profiles.h"

struct LauncherModel;

// The model's adapter and its binds file (*binds_file may be null), or null.
const VuiKbpAdapter* launcher_binds_kb_adapter(const LauncherModel* m, const char** binds_file);

int launcher_binds_kb_profiles_supported(const LauncherModel* m, int player);
// One process-wide buffer that the next entry point needing the folder overwrites.
const char* launcher_binds_kb_profiles_dir(const LauncherModel* m);
int launcher_binds_kb_profile_list(const LauncherModel* m, VuiKbpName* out, int capacity);
int launcher_binds_kb_profile_in_use(const LauncherModel* m, int player, char* out,
                                     size_t capacity);
uint32_t launcher_binds_kb_keys_stamp(const LauncherModel* m, int player);
int launcher_binds_kb_profile_save_as(LauncherModel* m, int player, const char* name,
                                      int overwrite);
int launcher_binds_kb_profile_load(LauncherModel* m, int player, const char* name);
int launcher_binds_kb_profile_rename(LauncherModel* m, const char* old_name, const char* new_name);
int launcher_binds_kb_profile_delete(LauncherModel* m, const char* name);
int launcher_binds_load_keyboard_file(LauncherModel* m, int player, const char* path);
