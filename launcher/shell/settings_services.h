// launcher_settings_services_*: the shell's side of the settings screens' services: the panel
// registry, the pickers, the mod interface's PlayStation pages and the shader presets folder.
// Installed for a window's life; nothing prints.
#pragma once

void launcher_settings_services_install();
void launcher_settings_services_teardown();
