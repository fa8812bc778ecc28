// The host's input-controls table as the screens read it: null unless the host set one.
#pragma once
#include "launcher/api/host_controls.h"

const VortiqLauncherCHostControls* launcher_host_controls();
// The table has both its get and set callbacks: player 1's source is the host's.
bool launcher_host_controls_own_source();
// Rows the system section draws: the table's count, 0 without a table or a row array.
int launcher_host_controls_row_count();
