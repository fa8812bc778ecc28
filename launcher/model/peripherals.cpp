// The host's peripheral rows: a device choice (with a disk image when the choice needs one)
// checked here and then handed to the host, which answers whether it could attach it.
#include <cstring>

#include "launcher/api/peripheral.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

int launcher_model_set_peripheral(LauncherModel* m, int row,
                                  const VortiqLauncherCPeripheralConfig* config) {
    if (!m || !config || !m->host.peripheral_list || !m->host.peripheral_apply_fn) return 0;
    if (row < 0 || row >= m->host.peripheral_count) return 0;
    VortiqLauncherCPeripheral& r = m->host.peripheral_list[row];
    bool valid = r.kinds && r.kind_count > 0 && config->kind >= 0 && config->kind < r.kind_count &&
                 std::memchr(config->image_path, '\0', sizeof config->image_path) != nullptr;
    if (valid && r.kinds[config->kind].needs_image && !config->image_path[0]) valid = false;
    if (!valid) {
        safe_copy(r.message, sizeof r.message, "Select a valid device and image first.");
        return 0;
    }
    r.message[0] = '\0';
    if (!m->host.peripheral_apply_fn(m->host.peripheral_arg, row, config, r.message,
                                     sizeof r.message)) {
        r.message[sizeof r.message - 1] = '\0';
        if (!r.message[0])
            safe_copy(r.message, sizeof r.message, "The device could not be attached.");
        return 0;
    }
    r.message[sizeof r.message - 1] = '\0';
    r.config = *config;
    r.ready = 1;
    return 1;
}
