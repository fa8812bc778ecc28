// Settings presets the mod provider offers: listing them and applying one by id to the
// model's settings copy, which the host may change in place.
#include <cstring>

#include "launcher/api/mod_provider.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

namespace {

// Upper limit on a usable count. A provider that reports 65 gets no presets at all, not the first
// 64.
constexpr int kMaxPresets = 64;

// Returns the provider only when all four preset callbacks are set, so callers need a single null
// check. A null model also gives null.
const VortiqLauncherCModProvider* with_presets(const LauncherModel* m) {
    const VortiqLauncherCModProvider* p = m ? m->host.mod_provider : nullptr;
    if (!p || !p->preset_count || !p->preset_get || !p->preset_current || !p->preset_apply)
        return nullptr;
    return p;
}

// Counts outside 1 to 64 mean no presets: -1, 0 and 65 become 0, while 64 stays 64.
int count_of(const VortiqLauncherCModProvider* p) {
    int n = p->preset_count(p->user_data);
    return (n >= 1 && n <= kMaxPresets) ? n : 0;
}

bool fetch(const VortiqLauncherCModProvider* p, int index, VortiqLauncherCModPreset* out) {
    *out = VortiqLauncherCModPreset{};
    if (!p->preset_get(p->user_data, index, out)) return false;
    // The provider fills fixed-size arrays, so the last byte of each is forced to zero before
    // strcmp or a caller reads them as strings.
    out->id[sizeof out->id - 1] = '\0';
    out->label[sizeof out->label - 1] = '\0';
    out->description[sizeof out->description - 1] = '\0';
    return true;
}

} // namespace

int launcher_model_preset_count(const LauncherModel* m) {
    const VortiqLauncherCModProvider* p = with_presets(m);
    return p ? count_of(p) : 0;
}

bool launcher_model_preset_get(const LauncherModel* m, int index, VortiqLauncherCModPreset* out) {
    const VortiqLauncherCModProvider* p = m ? m->host.mod_provider : nullptr;
    return p && p->preset_get && out && fetch(p, index, out);
}

int launcher_model_apply_preset(LauncherModel* m, const char* id) {
    const VortiqLauncherCModProvider* p = with_presets(m);
    if (!p || !id) return 0;
    int n = count_of(p);
    VortiqLauncherCModPreset preset;
    for (int i = 0; i < n; ++i) {
        // An entry that can't be fetched is skipped and the search goes on. Ids must match
        // exactly, including case.
        if (!fetch(p, i, &preset) || std::strcmp(preset.id, id) != 0) continue;
        if (p->preset_apply(p->user_data, preset.id, &m->settings)) {
            // Success clears any message left by an earlier failure.
            m->jobs.mod_message[0] = '\0';
            return 1;
        }
        const char* why = p->last_error ? p->last_error(p->user_data) : nullptr;
        safe_copy(m->jobs.mod_message, sizeof m->jobs.mod_message,
                  (why && *why) ? why : "Unable to apply preset");
        // A failed apply ends the search, so a later entry with the same id is not tried.
        return 0;
    }
    return 0;
}

void launcher_model_set_mod_status(LauncherModel* m, const char* text) {
    if (m) safe_copy(m->jobs.mod_message, sizeof m->jobs.mod_message, text ? text : "");
}
