// The host's input-controls table: a borrowed pointer the host keeps alive while the window
// runs.
#include "launcher/input/host_controls.h"

namespace {
const VortiqLauncherCHostControls* s_host_controls = nullptr;
} // namespace

extern "C" void vortiq_launcher_set_host_controls(const VortiqLauncherCHostControls* controls) {
    s_host_controls = controls;
}

const VortiqLauncherCHostControls* launcher_host_controls() { return s_host_controls; }
