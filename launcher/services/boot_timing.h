// launcher_boot_timing_*: time stamp lines on standard error at named points of the start-up
// and shut-down road, switched on once per process by PSX_LAUNCHER_BOOT_TIMING or
// VEZ_BOOT_TIMING. Nothing here fails; with timing off a mark costs one comparison.
#pragma once

// True when the two variables' values (null when unset) switch timing on: the first decides
// when it is non-empty, and a value that begins with "0" is off.
bool launcher_boot_timing_wanted(const char* psx_value, const char* vez_value);
void launcher_boot_timing_mark(const char* label);
