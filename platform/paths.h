// plat_*_dir / plat_self_path: well-known folders, UTF-8, without a trailing separator.
// Results: true success with *out written, false when there is none.
#pragma once
#include <string>

bool plat_self_path(std::string* out); // the running program's file
bool plat_temp_dir(std::string* out);
// Per-user settings folder: APPDATA when set; on Linux then $XDG_CONFIG_HOME or ~/.config.
// False when none exists (callers then use the temporary folder).
bool plat_user_config_dir(std::string* out);
// A tool of the operating system by absolute path, never searched for: Windows the system
// folder's name.exe (the folder 1..290 characters long), POSIX /usr/bin/name. False when the
// folder is unknown; the file itself is not looked at.
bool plat_system_tool(const char* name, std::string* out);
