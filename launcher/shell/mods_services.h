// launcher_mods_services_*: the shell's side of the Mods screens' services: the pickers through
// the media area's requests and its BIOS rows, links and folders through the system's URL opener,
// key names from SDL. Installed for one window run; teardown leaves the inert set.
#pragma once

void launcher_mods_services_install();
void launcher_mods_services_teardown();
