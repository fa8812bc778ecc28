// The items of the input source combos: None, Keyboard, the pointer devices where the console
// has them, and the gamepads, each console listing and naming its pads its own way.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/input/bindings.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/input/snes_pads.h"
#include "launcher/model/model.h"
#include "launcher/input/host_controls.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/input/input.h"

namespace {
// A null text copies as an empty one, and a text longer than the buffer is cut but still
// terminated.
void copy_text(char* out, size_t size, const char* in) {
    std::snprintf(out, size, "%s", in ? in : "");
}
// Without a profile the answer is by_device, which sends draw_source_selectables to the pointer
// rows and device_list instead of direct_list.
PadPicking picking_of(const LauncherModel* m) {
    return m->profile ? m->profile->pad_picking : PadPicking::by_device;
}
PadProfileKind pad_profiles_of(const LauncherModel* m) {
    return m->profile ? m->profile->pad_profiles : PadProfileKind::none;
}
} // namespace

// Null, empty and exactly "Gamepad" all read "Controller". Otherwise the argument itself is
// returned, so the result lives only as long as the caller's text.
const char* source_display_name(const char* name) {
    if (!name || !*name || std::strcmp(name, "Gamepad") == 0) return "Controller";
    return name;
}

bool SourceDeviceList::has(const char* guid) const {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(items[i].guid, guid) == 0) return true;
    return false;
}

// Returns false and leaves the list as it was for an empty GUID, a full list or a device already
// listed. The first entry added for a device therefore decides its name, which device_list relies
// on.
bool SourceDeviceList::add(const char* guid, const char* name, uint32_t instance, bool connected) {
    if (!guid || !*guid || count >= kSourceDevicesMax) return false;
    // A device is listed once; two connected pads of one GUID are two devices.
    for (int i = 0; i < count; ++i) {
        const SourceDevice& d = items[i];
        // Two entries may share a GUID only when both are connected with different instances. With
        // a connected instance 3 listed, instance 5 of the same GUID is added, but a disconnected
        // entry of that GUID is refused.
        if (std::strcmp(d.guid, guid) == 0 &&
            (!connected || !d.connected || d.instance == instance))
            return false;
    }
    SourceDevice& d = items[count++];
    copy_text(d.guid, sizeof d.guid, guid);
    copy_text(d.name, sizeof d.name, name);
    d.instance = instance;
    d.connected = connected;
    return true;
}

// Repeats are numbered by GUID, and the first pad keeps its plain name: three pads with GUIDs A,
// B, A get "X", "Y" and "X (2)". source_slot_label differs, as it compares names and numbers the
// first one too.
void source_devices_by_guid(const LauncherGamepad* pads, int count, SourceDeviceList* out) {
    if (!out) return;
    for (int i = 0; pads && i < count; ++i) {
        const LauncherGamepad& p = pads[i];
        if (!p.guid[0]) continue;
        int k = 1;
        // Only pads before this one are counted, so k is its rank among pads of the same GUID.
        for (int j = 0; j < i; ++j)
            if (std::strcmp(pads[j].guid, p.guid) == 0) ++k;
        char name[64];
        if (k >= 2)
            std::snprintf(name, sizeof name, "%s (%d)", source_display_name(p.name), k);
        else
            copy_text(name, sizeof name, source_display_name(p.name));
        out->add(p.guid, name, p.instance_id, true);
    }
}

// Numbers pads by name, whatever their GUIDs: two pads called "Pad" become "Pad (1)" and "Pad
// (2)", while a single one stays "Pad". An index outside the list gives an empty string.
std::string source_slot_label(const LauncherGamepad* pads, int count, int index) {
    if (!pads || index < 0 || index >= count) return {};
    auto name_of = [&](int i) { return pads[i].name[0] ? pads[i].name : "Gamepad"; };
    const char* name = name_of(index);
    int same = 0, k = 0;
    // The loop runs past index to learn the total, since the first pad needs its "(1)" only if a
    // twin follows; k stops at the rank of the pad at index.
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(name_of(i), name) != 0) continue;
        ++same;
        if (i <= index) k = same;
    }
    if (same <= 1) return name;
    char out[80];
    std::snprintf(out, sizeof out, "%s (%d)", name, k);
    return out;
}

namespace {
// Player 0 goes through the primary source call when the mouse pair is available; every other case
// uses the plain per-player call.
void assign(LauncherModel* m, int p, int kind, uint32_t instance, const char* name,
            const char* guid) {
    if (p == 0 && launcher_model_mouse_pair_available(m))
        launcher_model_set_primary_source(m, kind, int(instance), name, guid);
    else
        launcher_model_set_source(m, p, kind, int(instance), name, guid);
}

void no_gamepad() {
    ImGui::BeginDisabled();
    ImGui::Selectable(launcher_i18n_text("(no gamepad connected)"), false);
    ImGui::EndDisabled();
}

// Consoles whose pads are picked straight from the polled list.
void direct_list(LauncherModel* m, int p, PadPicking picking, InputPads pads) {
    const VortiqLauncherCSettings& s = m->settings;
    // Source kinds used here are 0 for none, 1 for keyboard, 2 for a gamepad, 3 for the mouse and
    // 4 for the GunCon.
    const bool own_pad = s.source[p] == 2;
    const bool slots = picking == PadPicking::by_slot;
    const int visible = launcher_model_visible_player_count(m);
    for (int i = 0; i < pads.count; ++i) {
        const LauncherGamepad& pad = pads.pads[i];
        const std::string label = slots ? source_slot_label(pads.pads, pads.count, i) : pad.name;
        bool selected = false, taken = false;
        if (own_pad) {
            // device_slot holds the instance plus one, so 0 is free to mean that no instance is
            // stored: slot 4 matches instance 3. With slot 0 the GUID decides, and then every
            // connected pad of that GUID shows as selected.
            if (picking == PadPicking::remembered)
                selected = s.device_slot[p] ? uint32_t(s.device_slot[p]) == pad.instance_id + 1
                                            : s.gamepad_guid[p][0] &&
                                                  std::strcmp(s.gamepad_guid[p], pad.guid) == 0;
            else
                selected = m->pad_instance[p] == pad.instance_id;
        }
        // Only the first two players exclude each other here, through pad_instance. Under the
        // remembered picking no row is ever taken, so a pad can be picked for several players.
        if (picking == PadPicking::by_instance && p < 2) {
            const int q = 1 - p;
            taken = s.source[q] == 2 && m->pad_instance[q] == pad.instance_id;
        } else if (slots) {
            // Only visible players can block a pad; an assignment left on a player beyond the
            // visible count does not grey it out.
            for (int q = 0; q < visible && q < kMaxPlayers; ++q)
                if (q != p && s.source[q] == 2 && uint32_t(s.device_slot[q]) == pad.instance_id + 1)
                    taken = true;
        }
        // ImGui derives an item's id from its label, so two pads of the same name would clash
        // without the index pushed.
        ImGui::PushID(i);
        ImGui::BeginDisabled(taken);
        if (ImGui::Selectable(label.c_str(), selected) && !taken) {
            if (slots) {
                launcher_model_set_physical_source(m, p, &pad);
            } else if (picking == PadPicking::by_instance) {
                // This picking calls the model directly, without the primary source route in
                // assign, and refreshes the bindings itself.
                launcher_model_set_source(m, p, 2, int(pad.instance_id), pad.name, pad.guid);
                launcher_binds_refresh(m);
            } else {
                assign(m, p, 2, pad.instance_id, pad.name, pad.guid);
            }
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    if (pads.count <= 0) no_gamepad();
}

// One pointer device is shared by all visible players: when another of them holds the mouse or the
// GunCon, both rows are disabled for this player.
void pointer_devices(LauncherModel* m, int p) {
    const int visible = launcher_model_visible_player_count(m);
    bool held = false;
    for (int q = 0; q < visible && q < kMaxPlayers; ++q)
        if (q != p && launcher_model_source_is_pointer(m->settings.source[q])) held = true;
    const bool mouse = launcher_model_mouse_source_available(m);
    const bool guncon = launcher_model_guncon_source_available(m);
    // Leaving here also keeps the hover test below from applying to whatever item was drawn
    // before.
    if (!mouse && !guncon) return;
    ImGui::BeginDisabled(held);
    auto item = [&](const char* label, int kind) {
        if (ImGui::Selectable(launcher_i18n_text(label), m->settings.source[p] == kind) && !held) {
            assign(m, p, kind, 0, nullptr, nullptr);
            launcher_binds_refresh(m);
        }
    };
    if (mouse) item("PS1 Mouse", 3);
    if (guncon) item("GunCon", 4);
    ImGui::EndDisabled();
    // The flag keeps the tooltip available while the rows are disabled because another player
    // holds the pointer.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", launcher_i18n_text("Native pointer device. GunCon buttons use "
                                                   "keybinds.ini [guncon]; W defaults to an "
                                                   "off-screen shot."));
}

// Returns the first pad with this GUID, as a pointer into the polled list, so it must not outlive
// that list. An empty GUID matches nothing.
const LauncherGamepad* connected_pad(InputPads pads, const char* guid) {
    for (int i = 0; i < pads.count; ++i)
        if (guid[0] && std::strcmp(pads.pads[i].guid, guid) == 0) return &pads.pads[i];
    return nullptr;
}

// Gathers the devices first, then draws a row for each. For PlayStation profiles the list is built
// in three passes, known pads, this player's own pad, then the remaining connected ones, and add
// drops what an earlier pass already listed.
void device_list(LauncherModel* m, int p, InputPads pads) {
    const VortiqLauncherCSettings& s = m->settings;
    const PadProfileKind kind = pad_profiles_of(m);
    const bool psx = kind == PadProfileKind::playstation, snes = kind == PadProfileKind::snes;
    SourceDeviceList list;
    if (psx) {
        for (int k = 0, n = launcher_binds_psx_known_count(); k < n; ++k) {
            char guid[40] = {}, name[64] = {};
            launcher_binds_psx_known_at(k, guid, sizeof guid, name, sizeof name);
            if (!guid[0]) continue;
            const LauncherGamepad* pad = connected_pad(pads, guid);
            // A name the player chose wins. Otherwise the connected pad's own name replaces the
            // stored one, unless it is empty or the generic "Gamepad".
            if (pad && !launcher_binds_psx_name_is_custom(guid) && pad->name[0] &&
                std::strcmp(pad->name, "Gamepad") != 0)
                copy_text(name, sizeof name, pad->name);
            list.add(guid, source_display_name(name), pad ? pad->instance_id : 0, pad != nullptr);
        }
        // Keeps a row for the assigned pad even when it is unplugged and not among the known ones.
        // Its instance is then taken back from device_slot, so slot 4 gives instance 3.
        if (s.source[p] == 2 && s.gamepad_guid[p][0]) {
            const LauncherGamepad* pad = connected_pad(pads, s.gamepad_guid[p]);
            list.add(s.gamepad_guid[p], source_display_name(s.pad_name[p]),
                     pad ? pad->instance_id : uint32_t(s.device_slot[p] ? s.device_slot[p] - 1 : 0),
                     pad != nullptr);
        }
        // A second connected pad of a known GUID gets its row here, because its instance differs
        // from the one listed above.
        for (int i = 0; i < pads.count; ++i)
            list.add(pads.pads[i].guid, source_display_name(pads.pads[i].name),
                     pads.pads[i].instance_id, true);
    } else {
        source_devices_by_guid(pads.pads, pads.count, &list);
    }
    if (list.count == 0) {
        no_gamepad();
        return;
    }
    const int visible = launcher_model_visible_player_count(m);
    // Tells whether player q has device d. PlayStation profiles compare GUIDs alone, so twin pads
    // count as held together. SNES compares the instance of a connected pad: with twins at
    // instances 0 and 1, slot 2 holds only the second. Other consoles use the slot when one is
    // stored, else the GUID.
    auto holds = [&](int q, const SourceDevice& d) {
        if (s.source[q] != 2) return false;
        if (snes)
            return d.connected ? uint32_t(s.device_slot[q]) == d.instance + 1
                               : std::strcmp(s.gamepad_guid[q], d.guid) == 0;
        if (!psx && d.connected && s.device_slot[q])
            return uint32_t(s.device_slot[q]) == d.instance + 1;
        return s.gamepad_guid[q][0] && std::strcmp(s.gamepad_guid[q], d.guid) == 0;
    };
    for (int i = 0; i < list.count; ++i) {
        const SourceDevice& d = list.items[i];
        int holder = -1;
        for (int q = 0; q < visible && q < kMaxPlayers; ++q)
            if (q != p && holds(q, d)) holder = q;
        // A connected SNES pad stays clickable while another player has it, since picking it moves
        // it; on other consoles a held pad is blocked.
        const bool blocked = holder >= 0 && !(snes && d.connected);
        char label[160];
        if (d.connected)
            copy_text(label, sizeof label, d.name);
        else
            std::snprintf(label, sizeof label, "%s %s", d.name,
                          launcher_i18n_text("(disconnected)"));
        ImGui::PushID(i);
        ImGui::BeginDisabled(blocked);
        const bool clicked = ImGui::Selectable(label, p < kMaxPlayers && holds(p, d));
        ImGui::EndDisabled();
        if (snes && holder >= 0 && d.connected && ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", launcher_i18n_text("Move this controller to this player. Its "
                                                       "current player will be unassigned."));
        if (clicked && !blocked) {
            // The source is assigned first, so the profile calls below find the new pad on this
            // player, and the refresh comes last to take in both. The SNES call counts players
            // from 1, so player 0 is passed as 1.
            assign(m, p, 2, d.instance, d.name, d.guid);
            if (psx) launcher_binds_apply_psx_pad_profile(m, p);
            if (snes) launcher_binds_apply_snes_pad_profile(m, p + 1);
            if (kind != PadProfileKind::none) launcher_binds_refresh(m);
        }
        ImGui::PopID();
    }
}
} // namespace

// Draws the items inside a combo the caller has already opened. A null model or a player outside
// the range draws nothing.
void draw_source_selectables(LauncherModel* m, int p, InputPads pads) {
    if (!m || p < 0 || p >= kMaxPlayers) return;
    // When the host controls bring their own sources, player 0 gets those rows in place of
    // everything below.
    if (p == 0 && launcher_host_controls_own_source()) {
        draw_host_sources(m, pads);
        return;
    }
    const PadPicking picking = picking_of(m);
    const bool psx = pad_profiles_of(m) == PadProfileKind::playstation;
    const int source = m->settings.source[p];
    if (ImGui::Selectable(launcher_i18n_text("None"), source == 0)) {
        assign(m, p, 0, 0, nullptr, nullptr);
        if (psx) launcher_binds_refresh(m);
    }
    // Both rows stand for source 1 and are told apart by mouse_source, so exactly one is marked
    // while the keyboard is chosen.
    if (p == 0 && m->host.mouse_offered) {
        const bool mouse = m->settings.mouse_source != 0;
        if (ImGui::Selectable(launcher_i18n_text("Keyboard + Mouse"), source == 1 && mouse))
            launcher_model_set_mouse_source(m, true);
        if (ImGui::Selectable(launcher_i18n_text("Keyboard"), source == 1 && !mouse))
            launcher_model_set_mouse_source(m, false);
    } else if (ImGui::Selectable(launcher_i18n_text("Keyboard"), source == 1)) {
        assign(m, p, 1, 0, nullptr, nullptr);
        if (psx) launcher_binds_refresh(m);
    }
    // Only by_device picking goes on to the pointer devices; the other pickings end with their pad
    // list.
    if (picking != PadPicking::by_device) {
        direct_list(m, p, picking, pads);
        return;
    }
    pointer_devices(m, p);
    device_list(m, p, pads);
}
