// The panel registry: every panel a page can show, where it belongs and when it is available.
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/settings/settings.h"

namespace {
// The table decides which panels exist, and find_composed is how a page gets at them. The page
// passes its list of ids, and a panel comes back only when its id is in the list, has a row here
// and its availability function, if there is one, agrees. The row with the null id has to stay
// last, because a search that finds nothing stops there.
const LauncherPanel kPanelRegistry[] = {
    {"game", 0, 0, nullptr, panel_game_draw},
    {"controller", 0, 1, nullptr, panel_controller_draw},
    {"identity", 0, 1, avail_identity, panel_identity_draw},
    {"save", 0, 2, avail_save, panel_save_draw},
    {"tpak", 0, 1, avail_tpak, panel_tpak_draw},
    {"video", 1, 0, nullptr, panel_video_draw},
    {"audio", 1, 1, nullptr, panel_audio_draw},
    {"input", 1, 1, avail_input, panel_input_draw},
    {"system", 1, 1, avail_system, panel_system_draw},
    {"solar", 1, 1, avail_solar, panel_solar_draw},
    {"hotkeys", 1, 2, nullptr, panel_hotkeys_draw},
    {"controller_config", 2, 2, nullptr, panel_controller_config_draw},
    {nullptr, 0, 0, nullptr, nullptr},
};
} // namespace

const LauncherPanel* launcher_panels_all() { return kPanelRegistry; }

const LauncherPanel* launcher_panel_find(const char* id) {
    if (!id) return nullptr;
    for (const LauncherPanel* p = kPanelRegistry; p->id; ++p)
        if (std::strcmp(p->id, id) == 0) return p;
    return nullptr;
}

bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model) {
    if (!panel) return false;
    return !panel->available || panel->available(model);
}

const LauncherPanel* find_composed(const char* const* ids, const char* id, LauncherModel* model) {
    if (!ids || !id) return nullptr;
    for (const char* const* it = ids; *it; ++it) {
        if (std::strcmp(*it, id) != 0) continue;
        const LauncherPanel* p = launcher_panel_find(id);
        // An id that is listed but has no row makes p null, which launcher_panel_available turns
        // into false, so both cases answer null. The first match in the list settles it.
        return launcher_panel_available(p, model) ? p : nullptr;
    }
    return nullptr;
}

bool avail_identity(const LauncherModel* m) { return m && m->host.identity_offered != 0; }
