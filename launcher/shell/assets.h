// The assets folder (pictures, fonts, shader presets, theme_game.ini) and the mapping of the
// asset names used in code ("assets/img/boxart.tga") to the paths to open. Paths are UTF-8
// with "/" separators. launcher_assets_dir_resolve answers 0 on failure; asset never fails.
#pragma once
#include <cstddef>
#include <string>

// The assets folder for `base` (the launcher's folder): base + "/assets" when that folder
// exists, else base itself, trailing separators removed. Its length, or 0 with "" in out when
// base is empty, too long or the result does not fit `size`. One entry is cached.
size_t launcher_assets_dir_resolve(const char* base, char* out, size_t size);
// The folder asset() maps into while a window runs; null or "" clears it.
void launcher_backend_set_assets_directory(const char* dir);
const char* launcher_backend_name();
std::string asset(const char* name);
