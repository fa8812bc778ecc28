// What the shell asks of the lobby each frame: whether the lobby view is the one to show, the
// header's mod summary and a battery save dropped on the lobby.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/api/cartridge.h"
#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"

namespace {
bool in_room(const VortiqLauncherCNetplayCallbacks* np) {
    if (!np) return false;
    return np->in_room ? np->in_room(np->user_data) != 0 : np_state().room_is_lan != 0;
}

bool ends_with_ci(const char* text, const char* tail) {
    const size_t n = std::strlen(text), k = std::strlen(tail);
    if (n < k) return false;
    for (size_t i = 0; i < k; ++i) {
        char c = text[n - k + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}
} // namespace

void np_track_lobby(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    // Without a table nobody is in a room, so a lobby view left over goes back to browsing.
    const bool in = in_room(np_table(m));
    if (in && view_of(m) != View::lobby) {
        launcher_model_set_view(m, View::lobby);
        s.lobby_settings_synced = 0;
    } else if (!in && view_of(m) == View::lobby) {
        s.room_is_lan = 0;
        s.lobby_settings_open = s.lobby_mods_open = 0;
        s.lobby_settings_synced = 0;
        launcher_model_set_view(m, View::netplay);
        m->netplay.room_list_requested = 0;
    }
}

std::string np_lobby_mods_summary(const VortiqLauncherCModProvider* p) {
    if (!p) return "";
    if (!p->feature_count || !p->feature_get) return "Mods: vanilla match";
    int listed = 0;
    std::string first;
    const int n = mod_provider_feature_count(p);
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f;
        if (!mod_provider_feature_get(p, i, &f)) continue;
        if (!f.enabled || !launcher_mod_feature_listed(p, &f)) continue;
        if (listed++ == 0) first = f.name;
    }
    if (listed == 0) return "Mods: vanilla match";
    char text[192];
    if (listed == 1)
        std::snprintf(text, sizeof text, "Mods: %s", first.c_str());
    else
        std::snprintf(text, sizeof text, "Mods: %s +%d more", first.c_str(), listed - 1);
    return text;
}

bool np_lobby_drop_save(LauncherModel* m, const char* path) {
    if (!m || !path || view_of(m) != View::lobby) return false;
    const auto* lib = static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
    // A library with its own cartridge picker takes its save through that picker.
    if (!lib || !lib->set_save || lib->set_cartridge || !in_room(np_table(m))) return false;
    if (lib->busy && lib->busy(lib->user_data) != 0) return false;
    const char* slash = std::strrchr(path, '/');
    const char* back = std::strrchr(path, '\\');
    const char* name = back && (!slash || back > slash) ? back + 1 : slash ? slash + 1 : path;
    if (std::strlen(name) <= 3 || !(ends_with_ci(name, ".sav") || ends_with_ci(name, ".srm")))
        return false;
    lib->set_save(lib->user_data, path);
    return true;
}
