// The host's input-controls table as the screens read it: null unless the host set one.
#pragma once
#include "launcher/api/host_controls.h"

const VortiqLauncherCHostControls* launcher_host_controls();
