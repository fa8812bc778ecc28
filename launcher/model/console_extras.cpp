// Per-console switches a host may offer: integer scaling, an HD texture pack, the solar sensor
// of a cartridge with a light sensor, and the two light-gun switches.
#include <cstring>
#include <string_view>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "platform/text_copy.h"

namespace {

void flip(int32_t& v) { v = v ? 0 : 1; }

// Leading and trailing spaces and tabs dropped, then cut to the field at a whole character.
void copy_trimmed(char* out, size_t size, const char* text) {
    if (!text) text = "";
    while (*text == ' ' || *text == '\t') ++text;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t')) --n;
    plat_text_copy(out, size, std::string_view(text, n));
}

void store_zapper(LauncherModel* m, bool mouse_switch) {
    uint8_t& on = mouse_switch ? m->zapper_mouse_on : m->zapper_crosshair_on;
    on = on ? 0 : 1;
    if (m->host.host_owns_bindings) {
        int32_t& value = mouse_switch ? m->settings.zapper_mouse : m->settings.zapper_crosshair;
        value = on ? 1 : -1;
    } else if (m->zapper_writer) {
        m->zapper_writer(m->zapper_mouse_on != 0, m->zapper_crosshair_on != 0);
    }
}

} // namespace

void launcher_model_toggle_integer_scale(LauncherModel* m) {
    if (m && m->host.integer_scale_offered) flip(m->settings.integer_scale);
}

void launcher_model_toggle_hdpack(LauncherModel* m) {
    if (m && m->host.hdpack_offered) flip(m->settings.hdpack);
}

void launcher_model_set_hdpack_dir(LauncherModel* m, const char* path) {
    if (!m) return;
    // A folder that does not fit is refused rather than cut into another folder's name.
    if (!lm_path_fits(m, path, sizeof m->settings.hdpack_dir)) return;
    safe_copy(m->settings.hdpack_dir, sizeof m->settings.hdpack_dir, path);
}

void launcher_model_set_solar_zip(LauncherModel* m, const char* text) {
    if (m && m->host.solar_offered)
        copy_trimmed(m->settings.solar_zip, sizeof m->settings.solar_zip, text);
}

void launcher_model_set_solar_country(LauncherModel* m, const char* text) {
    if (m && m->host.solar_offered)
        copy_trimmed(m->settings.solar_country, sizeof m->settings.solar_country, text);
}

void launcher_model_set_solar_source(LauncherModel* m, int source) {
    if (m && m->host.solar_offered) m->settings.solar_source = source ? 1 : 0;
}

void launcher_model_set_solar_manual_step(LauncherModel* m, int step) {
    if (m && m->host.solar_offered) m->settings.solar_manual_step = lm_clamp(step, 0, 8);
}

void launcher_model_set_solar_full_sun(LauncherModel* m, int value) {
    if (m && m->host.solar_offered) m->settings.solar_full_sun = lm_clamp(value, 300, 1200);
}

void launcher_model_toggle_zapper_mouse(LauncherModel* m) {
    if (m && m->host.zapper_offered) store_zapper(m, true);
}

void launcher_model_toggle_zapper_crosshair(LauncherModel* m) {
    if (m && m->host.zapper_offered) store_zapper(m, false);
}
