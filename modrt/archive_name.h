// vortiq::mods::safe_archive_name: the rule for relative names taken from packages (archive
// members, asset names). True only for a name that stays below the folder it is joined to on
// both targets: no roots, drives, parent or dot components, Windows device names, trailing dots
// or spaces, control bytes or characters Windows forbids.
#pragma once
#include <string_view>

namespace vortiq::mods {

bool safe_archive_name(std::string_view name);

} // namespace vortiq::mods
