// launcher_host_controls*: the host input-controls table a host registered through
// vortiq_launcher_set_host_controls, for every screen that reads it. Null, false and 0 while
// none is set. The table is the host's; nothing here copies or frees it. Interface thread only.
#pragma once
#include "launcher/api/host_controls.h"

const VortiqLauncherCHostControls* launcher_host_controls();
// The table has both its get and set callbacks: player 1's source is the host's.
bool launcher_host_controls_own_source();
// Rows the system section draws: the table's count, 0 without a row array.
int launcher_host_controls_row_count();
