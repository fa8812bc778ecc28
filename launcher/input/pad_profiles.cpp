// The PSX and N64 players' pads: which pad each gamepad player has, what it is called, and its
// profile in the console's input.ini. The pads' data lives in the input.ini store; the
// players' in the model.
#include "launcher/input/pad_profiles.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "launcher/api/gamepad.h"
#include "launcher/input/bindings_internal.h"
#include "launcher/input/pad_layouts.h"
#include "launcher/input/psx_binds.h"
#include "launcher/model/model.h"
#include "platform/text_copy.h"

namespace {

// Ties each gamepad player in the model to a pad by GUID and carries that pad's name and deadzone
// between the model and input.ini. The sync fills empty GUIDs and refreshes names and instance
// ids, while the launch preparation fills what is still empty and then writes the profiles out.
// Save, rename and delete act on the pad of one player, but the profile belongs to the GUID, so
// players sharing a pad share it too. Public calls mostly take players from 1, and the helpers
// take an index q from 0.
constexpr int kGamepad = 2;

bool is_psx(const LauncherModel* m) {
    return m && (launcher_model_is_playstation(m) || launcher_model_profile_is(m, "ps2"));
}
bool is_n64(const LauncherModel* m) { return m && launcher_model_profile_is(m, "n64"); }

// "Gamepad" counts as no name, like null and empty text, so a stored or device name can replace
// it.
bool no_name(const char* name) { return !name || !*name || std::strcmp(name, "Gamepad") == 0; }

// Keeps unnamed pads apart by the end of their GUID: "0123456789abcdef" gives "Controller
// …89abcdef", "abc" gives "Controller abc", and null or empty gives plain "Controller".
std::string fallback_name(const char* guid) {
    const size_t len = guid ? std::strlen(guid) : 0;
    if (len == 0) return "Controller";
    if (len < 8) return "Controller " + std::string(guid);
    return "Controller …" + std::string(guid + len - 8);
}

const char* guid_of(const LauncherModel* m, int q) { return m->settings.gamepad_guid[q]; }
bool on_pad(const LauncherModel* m, int q) { return m->settings.source[q] == kGamepad; }

// Whether another gamepad player (of all 8) holds this GUID.
bool held_by_other(const LauncherModel* m, int q, const char* guid) {
    // Players beyond the visible ones count too, so a pad can be taken by a player who is not on
    // screen.
    for (int o = 0; o < kMaxPlayers; ++o)
        if (o != q && on_pad(m, o) && *guid_of(m, o) && std::strcmp(guid_of(m, o), guid) == 0)
            return true;
    return false;
}

void set_pad_source(LauncherModel* m, int q, const LauncherGamepad& pad) {
    launcher_model_set_source(m, q, kGamepad, static_cast<int>(pad.instance_id), pad.name,
                              pad.guid);
}

void set_name(LauncherModel* m, int q, const char* name) {
    plat_text_copy(m->texts.pad_display_name[q], name);
}

// Reads the PSX store only; the N64 operations must not use it.
std::string stored_name(const char* path, const char* guid) {
    char name[64];
    vui_psx_pad_binds_name(path, guid, name, sizeof name);
    return name;
}

// Turns player 1 into index 0 and an out-of-range number into -1, which callers must test before
// they index the model's arrays.
int player_index(int player) { return player >= 1 && player <= kMaxPlayers ? player - 1 : -1; }

// The name a save stores: the display name, else the GUID's fallback name.
std::string name_to_save(const LauncherModel* m, int q) {
    const char* shown = m->texts.pad_display_name[q];
    // The cut to 63 bytes leaves room for the terminator in the 64-byte buffer that stored_name
    // reads into.
    return no_name(shown) ? fallback_name(guid_of(m, q)) : std::string(shown).substr(0, 63);
}

// Works in two steps: a player without a GUID is given a pad first, then the name and instance id
// are brought up to date for whatever GUID the player now has. The caller has already checked that
// the player uses a gamepad.
void sync_one(LauncherModel* m, int q, const LauncherGamepad* pads, int count) {
    const char* path = launcher_binds_psx_pad_path();
    const bool given = pads && count > 0;
    if (!*guid_of(m, q)) {
        if (given) {
            // With every connected pad held by others, pick stays 0 and the player shares the
            // first pad. With pads A and B and A held elsewhere, the player gets B.
            int pick = 0;
            for (int i = 0; i < count; ++i)
                if (pads[i].guid[0] && !held_by_other(m, q, pads[i].guid)) {
                    pick = i;
                    break;
                }
            set_pad_source(m, q, pads[pick]);
        } else {
            // With nothing connected, the first remembered pad that no one else holds is taken,
            // with instance id 0. Unlike the connected case there is no sharing: if all are held,
            // the player stays without a pad.
            char guid[40], name[64];
            for (int i = 0;
                 vui_psx_pad_binds_known_at(path, i, guid, sizeof guid, name, sizeof name) == 1;
                 ++i) {
                if (guid[0] && held_by_other(m, q, guid)) continue;
                const std::string shown = no_name(name) ? fallback_name(guid) : name;
                launcher_model_set_source(m, q, kGamepad, 0, shown.c_str(), guid);
                break;
            }
        }
    }
    // Read again because the assignment above may have just filled it; still empty means no pad
    // was found and there is nothing to name.
    const std::string guid = guid_of(m, q);
    if (guid.empty()) return;
    const LauncherGamepad* pad = nullptr;
    for (int i = 0; given && i < count && !pad; ++i)
        if (guid == pads[i].guid) pad = &pads[i];
    const std::string stored = stored_name(path, guid.c_str());
    if (pad) {
        m->pad_instance[q] = pad->instance_id;
        // A custom name outranks the name the device reports, so plugging the pad in does not undo
        // a rename.
        if (vui_psx_pad_binds_name_is_custom(path, guid.c_str())) {
            if (!stored.empty()) set_name(m, q, stored.c_str());
        } else if (!no_name(pad->name)) {
            // The comparison has to come before set_name, which would make both sides equal. It
            // keeps the store from being called each frame for a name that has not changed.
            const bool changed = std::strcmp(m->texts.pad_display_name[q], pad->name) != 0;
            set_name(m, q, pad->name);
            if (changed) vui_psx_pad_binds_remember(path, guid.c_str(), pad->name, -1);
        }
    } else {
        // A pad that is not connected keeps its GUID but loses its instance id. Its name comes
        // from the store, else stays as shown, else is built from the GUID.
        m->pad_instance[q] = 0;
        if (!no_name(stored.c_str()))
            set_name(m, q, stored.c_str());
        else if (no_name(m->texts.pad_display_name[q]))
            set_name(m, q, fallback_name(guid.c_str()).c_str());
    }
}

} // namespace

// The result points into one static buffer that each call fills again from the current keybinds
// path, so it must not be freed or changed.
const char* launcher_binds_psx_pad_path() {
    static char path[1024];
    const char* base = binds_state().keybinds_path;
    vui_pad_binds_sibling_path(base && *base ? base : "keybinds.ini", "input.ini", path,
                               sizeof path);
    return path;
}

const char* launcher_binds_n64_pad_path() {
    static char path[1024];
    const char* base = binds_state().keybinds_path;
    vui_n64_pad_binds_path(base && *base ? base : "input.cfg", path, sizeof path);
    return path;
}

// Fills in missing names without needing the list of connected pads, and leaves names already
// shown alone. It covers all players, not only the visible ones.
void launcher_binds_hydrate_psx_pad_names(LauncherModel* m) {
    if (!is_psx(m)) return;
    for (int q = 0; q < kMaxPlayers; ++q) {
        if (!on_pad(m, q) || !*guid_of(m, q) || !no_name(m->texts.pad_display_name[q])) continue;
        const std::string stored = stored_name(launcher_binds_psx_pad_path(), guid_of(m, q));
        // The temporary fallback string lives until set_name returns, which is long enough because
        // the text is copied there.
        set_name(m, q,
                 no_name(stored.c_str()) ? fallback_name(guid_of(m, q)).c_str() : stored.c_str());
    }
}

void launcher_binds_sync_psx_pad_sources(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!m || !launcher_model_is_playstation(m)) return;
    // Only visible players are given pads here; the launch preparation goes through all of them.
    const int players = std::min(launcher_model_visible_player_count(m), kMaxPlayers);
    for (int q = 0; q < players; ++q)
        if (on_pad(m, q)) sync_one(m, q, pads, count);
}

void launcher_binds_prepare_psx_launch(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!m || !launcher_model_is_playstation(m)) return;
    const char* path = launcher_binds_psx_pad_path();
    const bool given = pads && count > 0;
    for (int q = 0; q < kMaxPlayers; ++q) {
        if (!on_pad(m, q)) continue;
        if (!*guid_of(m, q) && given) {
            // Players are handled in order, so only earlier ones are compared. With pads A and B
            // and three players without GUIDs, the first takes A, the second B, and the third,
            // finding both used, shares A.
            int pick = 0;
            for (int i = 0; q > 0 && i < count; ++i) {
                bool earlier = false;
                for (int o = 0; o < q && !earlier; ++o)
                    earlier = on_pad(m, o) && *guid_of(m, o) &&
                              std::strcmp(guid_of(m, o), pads[i].guid) == 0;
                if (!earlier) {
                    pick = i;
                    break;
                }
            }
            set_pad_source(m, q, pads[pick]);
        }
        const std::string guid = guid_of(m, q);
        if (guid.empty()) continue;
        // The flag is read before the save and passed back unchanged, so a launch never turns a
        // custom name into a device name or the reverse.
        const int custom = vui_psx_pad_binds_name_is_custom(path, guid.c_str());
        std::string name;
        if (custom) {
            name = stored_name(path, guid.c_str());
            if (name.empty()) name = fallback_name(guid.c_str());
        } else {
            // The shown name is only the starting point: a connected pad with the same GUID and a
            // non-empty name replaces it, in the model as well.
            name = name_to_save(m, q);
            for (int i = 0; given && i < count; ++i)
                if (guid == pads[i].guid && pads[i].name[0]) {
                    name = pads[i].name;
                    set_name(m, q, pads[i].name);
                    m->pad_instance[q] = pads[i].instance_id;
                    break;
                }
        }
        vui_psx_pad_binds_save_profile(path, guid.c_str(), name.c_str(), custom,
                                       std::clamp(m->settings.deadzone[q], 0, 100));
    }
}

// The parameter is already an index from 0 and hides the helper of the same name. It is clamped
// rather than refused, so -1 means the first player.
void launcher_binds_apply_psx_pad_profile(LauncherModel* m, int player_index) {
    if (!is_psx(m)) return;
    const int q = std::clamp(player_index, 0, kMaxPlayers - 1);
    if (!on_pad(m, q) || !*guid_of(m, q)) return;
    const char* path = launcher_binds_psx_pad_path();
    const std::string stored = stored_name(path, guid_of(m, q));
    if (!no_name(stored.c_str())) set_name(m, q, stored.c_str());
    // The deadzone must be in the model before the reload, which takes player numbers from 1,
    // hence q + 1.
    m->settings.deadzone[q] = vui_psx_pad_binds_deadzone(path, guid_of(m, q));
    binds_reload_player(m, q + 1);
}

void launcher_binds_save_psx_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_psx(m) || q < 0 || !on_pad(m, q) || !*guid_of(m, q)) return;
    const char* path = launcher_binds_psx_pad_path();
    const std::string name = name_to_save(m, q);
    vui_psx_pad_binds_save_profile(path, guid_of(m, q), name.c_str(),
                                   vui_psx_pad_binds_name_is_custom(path, guid_of(m, q)),
                                   std::clamp(m->settings.deadzone[q], 0, 100));
    // Shows the name that was really stored, which may be the fallback or a shortened one.
    set_name(m, q, name.c_str());
    binds_reload_player(m, player);
}

void launcher_binds_save_n64_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_n64(m) || q < 0 || !on_pad(m, q) || !*guid_of(m, q)) return;
    const char* path = launcher_binds_n64_pad_path();
    const std::string name = name_to_save(m, q);
    vui_n64_pad_binds_save_profile(path, guid_of(m, q), name.c_str(),
                                   vui_n64_pad_binds_name_is_custom(path, guid_of(m, q)),
                                   std::clamp(m->settings.deadzone[q], 0, 100));
    set_name(m, q, name.c_str());
    binds_rebuild_labels(m);
}

// Needs a GUID but not a gamepad source, so a player now on another source can still rename the
// pad. An empty name is refused rather than clearing the old one.
void launcher_binds_rename_psx_gamepad(LauncherModel* m, int player, const char* name) {
    const int q = player_index(player);
    if (!is_psx(m) || q < 0 || !name || !*name || !*guid_of(m, q)) return;
    vui_psx_pad_binds_rename(launcher_binds_psx_pad_path(), guid_of(m, q), name);
    set_name(m, q, name);
}

void launcher_binds_rename_n64_gamepad(LauncherModel* m, int player, const char* name) {
    const int q = player_index(player);
    if (!is_n64(m) || q < 0 || !name || !*name || !*guid_of(m, q)) return;
    vui_n64_pad_binds_rename(launcher_binds_n64_pad_path(), guid_of(m, q), name);
    set_name(m, q, name);
}

namespace {

// The pad's profile goes; every player on that pad falls back to the keyboard.
void delete_pad(LauncherModel* m, int q, void (*remove)(const char*, const char*),
                const char* path) {
    // A copy is needed: the loop changes the source of player q as well, and the comparison must
    // go on with the GUID that was deleted.
    const std::string guid = guid_of(m, q);
    if (guid.empty()) return;
    remove(path, guid.c_str());
    for (int o = 0; o < kMaxPlayers; ++o)
        if (on_pad(m, o) && guid == guid_of(m, o))
            launcher_model_set_source(m, o, 1, 0, nullptr, nullptr);
    binds_rebuild_labels(m);
}

} // namespace

void launcher_binds_delete_psx_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (is_psx(m) && q >= 0)
        delete_pad(m, q, vui_psx_pad_binds_delete, launcher_binds_psx_pad_path());
}

void launcher_binds_delete_n64_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (is_n64(m) && q >= 0)
        delete_pad(m, q, vui_n64_pad_binds_delete, launcher_binds_n64_pad_path());
}

// Writes the whole keyboard store, not just this player's keys; the player number only guards the
// call and selects what is reloaded.
void launcher_binds_save_psx_keyboard(LauncherModel* m, int player) {
    if (!is_psx(m) || player < 1 || player > kMaxPlayers) return;
    vui_psx_binds_save(binds_state().keybinds_path);
    binds_reload_player(m, player);
}

int launcher_binds_psx_known_count() {
    return vui_psx_pad_binds_known_count(launcher_binds_psx_pad_path());
}

int launcher_binds_psx_known_at(int position, char* guid, size_t guid_capacity, char* name,
                                size_t name_capacity) {
    return vui_psx_pad_binds_known_at(launcher_binds_psx_pad_path(), position, guid, guid_capacity,
                                      name, name_capacity);
}

int launcher_binds_psx_name_is_custom(const char* guid) {
    if (!guid || !*guid) return 0;
    return vui_psx_pad_binds_name_is_custom(launcher_binds_psx_pad_path(), guid);
}
