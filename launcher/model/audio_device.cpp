// The audio output device the player picked; empty means the system's default.
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

void launcher_model_set_audio_device(LauncherModel* m, const char* name) {
    if (m) safe_copy(m->settings.audio_device, sizeof m->settings.audio_device, name);
}

const char* launcher_model_audio_device_label(const LauncherModel* m) {
    if (!m || !m->settings.audio_device[0]) return "(system default)";
    return m->settings.audio_device;
}
