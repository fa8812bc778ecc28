// The one registered host input-controls table, kept as the host handed it.
#include "launcher/ui/common/host_controls.h"

namespace {
// Returns a reference to the pointer itself, so the setter and the readers share one slot.
const VortiqLauncherCHostControls*& s_host_controls() {
    static const VortiqLauncherCHostControls* table = nullptr;
    return table;
}
} // namespace

extern "C" void vortiq_launcher_set_host_controls(const VortiqLauncherCHostControls* controls) {
    // Stores only the pointer: the table must outlive its use here. Null unregisters it.
    s_host_controls() = controls;
}

const VortiqLauncherCHostControls* launcher_host_controls() { return s_host_controls(); }

bool launcher_host_controls_own_source() {
    const VortiqLauncherCHostControls* t = s_host_controls();
    return t && t->get && t->set;
}

int launcher_host_controls_row_count() {
    const VortiqLauncherCHostControls* t = s_host_controls();
    // A negative count also gives 0.
    return t && t->rows && t->row_count > 0 ? t->row_count : 0;
}
