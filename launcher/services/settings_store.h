// launcher_settings_*: the shared config.ini of the hosts whose game runtimes read it too (the
// "SUPER NINTENDO" and "NINTENDO WII" hosts). Load reads the file into a settings record,
// tolerantly and silently: bad lines and values are skipped and leave the field as it was.
// Save writes, one key line at a time through the INI key writer, only the rows whose value
// differs from the snapshot. Every other host, a null record or a null configuration: nothing
// happens. User-interface thread only; no window code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "launcher/api/config.h"
#include "launcher/api/settings.h"

// One row of the table: where a key of a section lives in the settings record, how its value
// reads and writes, and when it applies.
struct LauncherSettingRow {
    char section[16];
    char key[24];
    uint32_t field; // offset in VortiqLauncherCSettings
    uint32_t size;  // bytes: 4 for numbers, the array for texts
    int64_t guard;  // -1 always, -2 the "NINTENDO WII" host, else an offset of a 32-bit
                    // capability field of VortiqLauncherCConfig that must be non-zero
    int32_t type;   // LauncherSettingType
    int32_t min, max;
};

enum LauncherSettingType : int32_t {
    kSettingInt = 0,
    kSettingBool = 1,
    kSettingText = 2,
    kSettingOutputMethod = 3,
    kSettingVsync = 4,
    kSettingDisplayAspect = 5,
    kSettingViewMode = 6,
    kSettingInternalResolution = 7,
};

// The 450 rows in table order.
const LauncherSettingRow* launcher_settings_rows(size_t* count);
// Whether a row applies for this host (load and save alike).
bool launcher_settings_row_applies(const LauncherSettingRow& row,
                                   const VortiqLauncherCConfig* config);

// 1 for a host with a settings store, else 0 (also for null).
int launcher_settings_supported(const VortiqLauncherCConfig* config);
// The file: the configuration's path, or "config.ini" in the working folder.
const char* launcher_settings_path(const VortiqLauncherCConfig* config);
void launcher_settings_load(VortiqLauncherCSettings* settings, const VortiqLauncherCConfig* config);
void launcher_settings_save(const VortiqLauncherCSettings* current,
                            const VortiqLauncherCSettings* snapshot,
                            const VortiqLauncherCConfig* config);
