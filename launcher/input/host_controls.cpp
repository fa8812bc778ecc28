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

bool launcher_host_controls_own_source() {
    return s_host_controls && s_host_controls->get && s_host_controls->set;
}

int launcher_host_controls_row_count() {
    const VortiqLauncherCHostControls* t = s_host_controls;
    return t && t->rows && t->row_count > 0 ? t->row_count : 0;
}
