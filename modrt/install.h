// Archive installation: one .vmod archive becomes packages/<id>/<version>/ below the mods
// folder, published by a single rename after every check has passed in a private staging
// folder. Internal to vtr_modrt.
#pragma once
#include <filesystem>
#include <string>

#include "modrt/runtime_state.h"

namespace VortiqMod {

// True with the package's id and version when that version is now installed (or already was,
// with identical contents); false with the reason in error. The catalog is not rescanned, and
// no staging folder is left behind on any failure.
bool install_archive(Runtime& rt, const std::filesystem::path& archive, std::string& id,
                     std::string& version, std::string& error);

} // namespace VortiqMod
