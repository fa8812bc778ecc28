// Each player's input source and, for gamepads, the physical device behind it: the source
// rules per console, the labels, the pad-mode rule that follows a source, the PlayStation
// mouse sharing the first port with a pad, and the per-frame matching of remembered devices
// to the ones connected now. Nothing fails: players are clamped, unsupported sources become
// none and texts are cut to their fields.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "platform/text_copy.h"

namespace {

// These numbers are the kinds callers pass in and the values stored in the settings, and their
// order carries meaning: cycling steps by adding one, and range tests treat values at or below 0
// as none and those from 4 up as the GunCon.
enum : int32_t { kNone = 0, kKeyboard = 1, kGamepad = 2, kMouse = 3, kGunCon = 4 };

// Clamps instead of refusing, so player -1 acts on seat 0 and a number past the end acts on the
// last seat.
int player_index(int player) { return lm_clamp(player, 0, kMaxPlayers - 1); }

// Needs both the host's offer and a PlayStation profile; either one alone leaves the mouse
// unavailable.
bool mouse_ok(const LauncherModel* m) {
    return m->host.mouse_source_offered && launcher_model_is_playstation(m);
}
bool guncon_ok(const LauncherModel* m) {
    return m->host.guncon_source_offered && launcher_model_is_playstation(m);
}

// Forgets which device is attached but keeps pad_identity and pad_name, which callers clear
// themselves when those must go too. Slot 0 means no device, because slots are stored as index
// plus one.
void clear_device(LauncherModel* m, int p) {
    VortiqLauncherCSettings& s = m->settings;
    m->pad_instance[p] = 0;
    s.device_slot[p] = 0;
    m->texts.pad_display_name[p][0] = '\0';
    s.gamepad_guid[p][0] = '\0';
}

void clear_all_device_fields(LauncherModel* m, int p) {
    m->settings.pad_identity[p][0] = '\0';
    m->settings.pad_name[p][0] = '\0';
    clear_device(m, p);
}

// Gives a keyboard mode 2 and a gamepad mode 1; other sources leave the mode as it was. It reads
// the stored source, so it has to run after the source has been written.
void pad_mode_rule(LauncherModel* m, int p) {
    const VortiqLauncherCConfig& h = m->host;
    VortiqLauncherCSettings& s = m->settings;
    if (!h.pad_modes_offered || !h.pad_mode_choice) return;
    // A profile with its own list of modes is left alone, since 1 or 2 need not be among its rows.
    if (m->profile && m->profile->pad_modes && m->profile->pad_mode_count > 0) return;
    // Mode 3 is an explicit choice that survives a change of source.
    if (s.pad_mode[p] == 3) return;
    if (s.source[p] == kKeyboard) s.pad_mode[p] = 2;
    if (s.source[p] == kGamepad) s.pad_mode[p] = 1;
}

// Steps 2 to 4 of setting a source: keyboard, gamepad or none, without the pad-mode rule.
void store_plain_source(LauncherModel* m, int p, int kind, int pad_index, const char* name,
                        const char* guid) {
    VortiqLauncherCSettings& s = m->settings;
    // Reached with a negative kind only through launcher_model_set_primary_source;
    // launcher_model_set_source turns negative kinds into none before it gets here.
    if (kind < 0) {
        s.source[p] = kNone;
        clear_all_device_fields(m, p);
        return;
    }
    s.source[p] = kind > kGunCon ? kGunCon : kind;
    // Cleared even for a gamepad, so an old identity cannot be paired with a new device.
    // launcher_model_set_physical_source relies on this and writes the identity afterwards.
    s.pad_identity[p][0] = '\0';
    if (kind != kGamepad) {
        s.pad_name[p][0] = '\0';
        clear_device(m, p);
        return;
    }
    safe_copy(s.pad_name[p], sizeof s.pad_name[p], name);
    // Another seat holding the same slot is set to none. The nested call passes kNone, which
    // returns before this loop, so the recursion goes one level deep.
    if (launcher_model_profile_is(m, "snes")) {
        // One pad never drives two players there.
        for (int q = 0; q < kMaxPlayers; ++q)
            if (q != p && s.source[q] == kGamepad && s.device_slot[q] == pad_index + 1)
                launcher_model_set_source(m, q, kNone, 0, nullptr, nullptr);
    }
    // The slot is the index plus one, so index 0 is stored as slot 1 and stays distinct from 0, no
    // device. pad_instance has no such offset, so a 0 there can be either.
    m->pad_instance[p] = static_cast<uint32_t>(pad_index);
    s.device_slot[p] = pad_index + 1;
    safe_copy(m->texts.pad_display_name[p], sizeof m->texts.pad_display_name[p],
              (name && *name) ? name : "Gamepad");
    safe_copy(s.gamepad_guid[p], sizeof s.gamepad_guid[p], guid);
}

// Stores the source unchecked, and also serves to store none. Callers test availability first and
// apply the pad-mode rule afterwards where it is wanted.
void set_pointer_source(LauncherModel* m, int p, int32_t source) {
    m->settings.source[p] = source;
    clear_all_device_fields(m, p);
}

void swap_seats(LauncherModel* m) {
    VortiqLauncherCSettings& s = m->settings;
    auto swap_int = [](int32_t& a, int32_t& b) {
        int32_t t = a;
        a = b;
        b = t;
    };
    swap_int(s.source[0], s.source[1]);
    swap_int(s.pad_mode[0], s.pad_mode[1]);
    swap_int(s.deadzone[0], s.deadzone[1]);
    swap_int(s.device_slot[0], s.device_slot[1]);
    uint32_t inst = m->pad_instance[0];
    m->pad_instance[0] = m->pad_instance[1];
    m->pad_instance[1] = inst;
    char text[64];
    // One 64-byte buffer serves both texts: the GUID field must fit in it, and each display name
    // field must be at least 64 bytes long, because the name copies use the buffer's size.
    std::memcpy(text, s.gamepad_guid[0], sizeof s.gamepad_guid[0]);
    std::memcpy(s.gamepad_guid[0], s.gamepad_guid[1], sizeof s.gamepad_guid[0]);
    std::memcpy(s.gamepad_guid[1], text, sizeof s.gamepad_guid[0]);
    std::memcpy(text, m->texts.pad_display_name[0], sizeof text);
    std::memcpy(m->texts.pad_display_name[0], m->texts.pad_display_name[1], sizeof text);
    std::memcpy(m->texts.pad_display_name[1], text, sizeof text);
}

// With exactly one player the second port is free, so mouse and pad can occupy seats 0 and 1
// together.
bool mouse_pair(const LauncherModel* m) { return mouse_ok(m) && m->player_count == 1; }

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// A text field of n bytes that may lack its terminator, copied into n bytes that end in one
// (cut at a whole character).
void copy_field(char* out, const char* field, size_t n) {
    // strnlen stops at n bytes, so a field filled to its last byte is not read past its end.
    plat_text_copy(out, n, std::string_view(field, strnlen(field, n)));
}

} // namespace

// A mouse or GunCon that is not available here is stored as none, and the seat's device fields are
// wiped all the same. For example, kind 4 without a PlayStation profile leaves source 0.
void launcher_model_set_source(LauncherModel* m, int player, int kind, int pad_index,
                               const char* name, const char* guid) {
    if (!m) return;
    int p = player_index(player);
    if (kind == kMouse || kind == kGunCon || kind < 0) {
        int32_t source = kNone;
        if (kind == kMouse && mouse_ok(m)) source = kMouse;
        if (kind == kGunCon && guncon_ok(m)) source = kGunCon;
        set_pointer_source(m, p, source);
    } else {
        store_plain_source(m, p, kind, pad_index, name, guid);
    }
    pad_mode_rule(m, p);
}

// Sets seat 0 as launcher_model_set_source does, but while the mouse pair is available it also
// rearranges seat 1 so that mouse and pad can share the ports.
void launcher_model_set_primary_source(LauncherModel* m, int kind, int pad_index, const char* name,
                                       const char* guid) {
    if (!m) return;
    VortiqLauncherCSettings& s = m->settings;
    const VortiqLauncherCConfig& h = m->host;
    bool psx = launcher_model_is_playstation(m);
    if (mouse_pair(m)) {
        // The mouse sits in port 2. Choosing it again changes nothing; choosing anything else for
        // port 1 removes the mouse, so pad plus mouse followed by keyboard gives keyboard and
        // none.
        if (s.source[0] != kMouse && s.source[1] == kMouse) {
            if (kind == kMouse) return;
            launcher_model_set_source(m, 1, kNone, 0, nullptr, nullptr);
        }
        if (kind == kMouse) {
            if (s.source[0] == kMouse) return;
            // The swap must come before the mouse is stored, because storing it wipes seat 0.
            // Sources {2, 0} become {0, 2} and then {3, 2}, so the pad moves to port 2. If port 2
            // is already taken, seat 0's source is simply replaced.
            if (s.source[1] == kNone && s.source[0] != kNone) swap_seats(m);
            set_pointer_source(m, 0, kMouse);
            pad_mode_rule(m, 0);
            return;
        }
        launcher_model_set_source(m, 0, kind, pad_index, name, guid);
        // One pad must not fill both seats. The stored GUIDs are compared, after seat 0 has been
        // written, so both sides have been cut to the same field size. An empty GUID proves
        // nothing and is not compared.
        if (kind == kGamepad && guid && *guid && s.source[1] == kGamepad &&
            same(s.gamepad_guid[1], s.gamepad_guid[0]))
            launcher_model_set_source(m, 1, kNone, 0, nullptr, nullptr);
        return;
    }
    if (kind == kMouse || kind == kGunCon) {
        int32_t source = kNone;
        // The two branches together give the same answer as mouse_ok and guncon_ok: each device
        // needs its own host offer, and both need a PlayStation profile.
        if (h.mouse_source_offered && psx)
            source = kind == kMouse ? kMouse : (h.guncon_source_offered ? kGunCon : kNone);
        else if (!h.mouse_source_offered && kind == kGunCon && guncon_ok(m))
            source = kGunCon;
        set_pointer_source(m, 0, source);
    } else {
        store_plain_source(m, 0, kind, pad_index, name, guid);
    }
    pad_mode_rule(m, 0);
}

// Unlike the setters that clamp, this one ignores a player out of range, so a device is not bound
// to the wrong seat.
void launcher_model_set_physical_source(LauncherModel* m, int player, const LauncherGamepad* pad) {
    if (!m || !pad || player < 0 || player >= kMaxPlayers) return;
    // Host-filled records are terminated before they are read.
    char name[sizeof pad->name], guid[sizeof pad->guid], identity[sizeof pad->identity];
    copy_field(name, pad->name, sizeof name);
    copy_field(guid, pad->guid, sizeof guid);
    copy_field(identity, pad->identity, sizeof identity);
    // The instance id takes the place of the pad index, so the slot becomes instance id plus one,
    // which is what the per-frame sync compares against.
    launcher_model_set_source(m, player, kGamepad, static_cast<int>(pad->instance_id), name, guid);
    // Has to follow the call above, which empties the identity. "manual" marks a device without an
    // identity of its own: the sync then accepts it by slot and GUID and does not search for a
    // substitute.
    safe_copy(m->settings.pad_identity[player], sizeof m->settings.pad_identity[player],
              identity[0] ? identity : "manual");
}

// Seat 0 becomes the keyboard whether the mouse is turned on or off. The mouse here is a separate
// flag beside the keyboard, not source kind 3.
void launcher_model_set_mouse_source(LauncherModel* m, bool on) {
    if (!m || !m->host.mouse_offered) return;
    m->settings.source[0] = kKeyboard;
    clear_all_device_fields(m, 0);
    pad_mode_rule(m, 0);
    m->settings.mouse_source = on ? 1 : 0;
}

// Steps none, keyboard, gamepad, mouse, GunCon and back to none, skipping what is unavailable.
// Device fields are not touched, so a pad's slot and GUID survive a trip through the other
// sources.
void launcher_model_cycle_player_src(LauncherModel* m, int player) {
    if (!m) return;
    int p = player_index(player);
    int32_t& src = m->settings.source[p];
    int32_t next = (src < kNone || src >= kGunCon) ? kNone : src + 1;
    // The order of these two tests matters: an unavailable mouse falls through to the GunCon test.
    // With neither available, 2 goes to 3, then 4, then 0.
    if (next == kMouse && !mouse_ok(m)) next = kGunCon;
    if (next == kGunCon && !guncon_ok(m)) next = kNone;
    src = next;
    pad_mode_rule(m, p);
}

// The returned pointer is either a literal or text inside the model, so it is valid only as long
// as the model, and its content can change at the next sync.
const char* launcher_model_player_src_label(const LauncherModel* m, int player) {
    if (!m) return "None";
    int p = player_index(player);
    const VortiqLauncherCSettings& s = m->settings;
    int32_t src = s.source[p];
    if (src <= kNone) return "None";
    // A stored pointer source that is not available now reads as "None", while the setting itself
    // stays unchanged.
    if (src == kMouse) return mouse_ok(m) ? "PS1 Mouse" : "None";
    if (src >= kGunCon) return guncon_ok(m) ? "GunCon" : "None";
    if (src == kKeyboard)
        return (p == 0 && m->host.mouse_offered && s.mouse_source) ? "Keyboard + Mouse"
                                                                   : "Keyboard";
    const char* shown = m->texts.pad_display_name[p];
    // "Gamepad" is the placeholder stored for a nameless device, so it counts as no name and the
    // more specific fallbacks below get their turn.
    if (shown[0] && !same(shown, "Gamepad")) return shown;
    if (launcher_model_profile_is(m, "wii"))
        return s.pad_name[p][0] ? s.pad_name[p] : "Gamepad (choose device)";
    return s.gamepad_guid[p][0] ? s.gamepad_guid[p] : "Gamepad";
}

int launcher_model_source_is_pointer(int kind) { return kind == kMouse || kind == kGunCon; }

int launcher_model_mouse_source_available(const LauncherModel* m) { return m && mouse_ok(m); }

int launcher_model_guncon_source_available(const LauncherModel* m) { return m && guncon_ok(m); }

// Host offer and PlayStation profile together; launcher_model_set_pad_mode uses this to admit mode
// 3.
int launcher_model_negcon_mode_available(const LauncherModel* m) {
    return m && m->host.negcon_mode_offered && launcher_model_is_playstation(m);
}

// A mode that is not allowed leaves the stored one unchanged, except on the last path, which
// clamps. Which modes are allowed depends on the profile's rows first and then on the seat's
// source.
void launcher_model_set_pad_mode(LauncherModel* m, int player, int mode) {
    if (!m || !m->host.pad_modes_offered || !m->host.pad_mode_choice) return;
    int p = player_index(player);
    const LauncherSystemProfile* prof = m->profile;
    bool rows = prof && prof->pad_modes && prof->pad_mode_count > 0;
    auto has_row = [&](int id) {
        for (int i = 0; rows && i < prof->pad_mode_count; ++i)
            if (prof->pad_modes[i].id == id) return true;
        return false;
    };
    int32_t& stored = m->settings.pad_mode[p];
    // Mode 3 is settled before the other rules, since either the host's neGcon offer or a profile
    // row with id 3 is enough to permit it.
    if (mode == 3) {
        if (launcher_model_negcon_mode_available(m) || has_row(3)) stored = 3;
        return;
    }
    if (rows) {
        if (has_row(mode)) stored = mode;
        return;
    }
    // Without profile rows a keyboard accepts only mode 2, the same value pad_mode_rule gives it.
    if (m->settings.source[p] == kKeyboard) {
        if (mode == 2) stored = 2;
        return;
    }
    // Negative values and 0 become 1, and anything above 2 becomes 2; 3 has already been dealt
    // with.
    stored = mode < 0 ? 1 : lm_clamp(mode, 1, 2);
}

int launcher_model_mouse_pair_available(const LauncherModel* m) { return m && mouse_pair(m); }

// Ports count from 1, so 0 is free to mean that no mouse is seated or the pair is unavailable.
int launcher_model_mouse_pair_port(const LauncherModel* m) {
    if (!m || !mouse_pair(m)) return 0;
    if (m->settings.source[0] == kMouse) return 1;
    return m->settings.source[1] == kMouse ? 2 : 0;
}

// Returns the seat opposite the mouse, counted from 0: mouse in port 1 gives seat 1, mouse in port
// 2 gives seat 0. -1 means there is no such seat.
int launcher_model_mouse_pair_pad_seat(const LauncherModel* m) {
    if (!m || !mouse_pair(m)) return -1;
    if (m->settings.source[0] == kMouse) return 1;
    return m->settings.source[1] == kMouse ? 0 : -1;
}

// With two seats, moving the mouse is a single swap. A null model is harmless because the port
// query answers 0 for it.
void launcher_model_set_mouse_pair_port(LauncherModel* m, int port) {
    int current = launcher_model_mouse_pair_port(m);
    if (current != 0 && (port == 1 || port == 2) && port != current) swap_seats(m);
}

// For each visible gamepad player, tries the remembered slot first, then a unique match by GUID
// and identity, and finally drops a device an earlier player already holds. The result updates the
// instance, slot, name and label.
void launcher_model_sync_physical_sources(LauncherModel* m, const LauncherGamepad* pads,
                                          int count) {
    if (!m || !pads || count < 0 || count > LAUNCHER_MAX_GAMEPADS) return;
    VortiqLauncherCSettings& s = m->settings;
    // The frame loop's records are read through terminated copies of their texts.
    char names[LAUNCHER_MAX_GAMEPADS][64], guids[LAUNCHER_MAX_GAMEPADS][40],
        idents[LAUNCHER_MAX_GAMEPADS][65];
    // The local array sizes also bound how much is read from each record, so they must not exceed
    // the matching LauncherGamepad fields.
    for (int i = 0; i < count; ++i) {
        copy_field(names[i], pads[i].name, sizeof names[i]);
        copy_field(guids[i], pads[i].guid, sizeof guids[i]);
        copy_field(idents[i], pads[i].identity, sizeof idents[i]);
    }
    int visible = launcher_model_visible_player_count(m);
    for (int p = 0; p < visible; ++p) {
        // Reset before the source test, so a player who has left the gamepad keeps no old
        // instance. Seats below p already hold this frame's result, which the duplicate check
        // further down depends on.
        m->pad_instance[p] = 0;
        if (s.source[p] != kGamepad) continue;
        int32_t slot = s.device_slot[p];
        const char* guid = s.gamepad_guid[p];
        const char* ident = s.pad_identity[p];
        bool manual = same(ident, "manual");
        int found = -1;
        // The slot alone is not enough, because a different device may now have that instance id:
        // a remembered GUID and identity must agree as well. Empty ones, and "manual", are not
        // compared.
        if (slot != 0) {
            for (int i = 0; i < count && found < 0; ++i)
                if (static_cast<int64_t>(pads[i].instance_id) == static_cast<int64_t>(slot) - 1 &&
                    (!guid[0] || same(guids[i], guid)) &&
                    (!ident[0] || manual || same(idents[i], ident)))
                    found = i;
        }
        // Finds a device that has come back under another instance id. This needs a real identity,
        // or a player with no slot yet; a manual choice waits for its own slot.
        if (found < 0 && !manual && (ident[0] || slot == 0)) {
            int hits = 0, hit = -1;
            for (int i = 0; i < count; ++i) {
                bool guid_ok = !guid[0] || same(guids[i], guid);
                bool ident_ok = !ident[0] || same(idents[i], ident);
                if (guid_ok && ident_ok) {
                    ++hits;
                    hit = i;
                }
            }
            // Two equally good candidates give no match, so two connected pads with the same GUID
            // and no remembered identity leave the player unassigned.
            if (hits == 1) found = hit;
            if (found >= 0 && !ident[0]) {
                // Players that cannot be told apart get no device automatically.
                for (int q = 0; q < visible; ++q)
                    if (q != p && s.source[q] == kGamepad && same(s.gamepad_guid[q], guid))
                        found = -1;
            }
        }
        // The lower seat keeps a contested device. Instance 0 is left out because unmatched
        // players carry that value too.
        if (found >= 0) {
            for (int q = 0; q < p; ++q)
                if (s.source[q] == kGamepad && m->pad_instance[q] == pads[found].instance_id &&
                    m->pad_instance[q] != 0)
                    found = -1;
        }
        // Only the label changes here. Slot, GUID and identity stay in the settings, so the device
        // can be matched again in a later frame.
        if (found < 0) {
            safe_copy(m->texts.pad_display_name[p], sizeof m->texts.pad_display_name[p],
                      s.pad_name[p][0] ? s.pad_name[p] : "Gamepad (choose device)");
            continue;
        }
        const LauncherGamepad& d = pads[found];
        m->pad_instance[p] = d.instance_id;
        // Follows the device to its current id: one that returns as instance 5 is remembered as
        // slot 6.
        s.device_slot[p] = static_cast<int32_t>(d.instance_id + 1);
        // Filled only while empty, so a remembered identity or a manual choice is kept. From then
        // on the player is tied to this device.
        if (!ident[0])
            safe_copy(s.pad_identity[p], sizeof s.pad_identity[p],
                      idents[found][0] ? idents[found] : "manual");
        safe_copy(s.pad_name[p], sizeof s.pad_name[p], names[found]);
        // Devices sharing a name are numbered by their order in the list. With names A, B, A, the
        // third device has same_named 2 and position 2 and is shown as "A (2)".
        int same_named = 0, position = 0;
        for (int i = 0; i < count; ++i) {
            if (!same(names[i], names[found])) continue;
            ++same_named;
            if (i <= found) ++position;
        }
        if (same_named > 1)
            std::snprintf(m->texts.pad_display_name[p], sizeof m->texts.pad_display_name[p],
                          "%s (%d)", names[found], position);
        else
            safe_copy(m->texts.pad_display_name[p], sizeof m->texts.pad_display_name[p],
                      names[found][0] ? names[found] : "Gamepad");
    }
}

// Matches by slot alone and changes only the instance and the label; the settings are read, not
// written.
void launcher_model_sync_saturn_pads(LauncherModel* m, const LauncherGamepad* pads, int count) {
    if (!m ||
        !(launcher_model_profile_is(m, "saturn") || launcher_model_profile_is(m, "sega saturn")))
        return;
    // A missing list counts as no devices, so gamepad players are marked disconnected rather than
    // left with their last state.
    if (!pads || count < 0) count = 0;
    const VortiqLauncherCSettings& s = m->settings;
    for (int p = 0; p < m->player_count && p < kMaxPlayers; ++p) {
        if (s.source[p] != kGamepad) continue;
        const LauncherGamepad* found = nullptr;
        // The sum is made in 64 bits so that adding one cannot wrap round to 0, the slot that
        // means no device.
        for (int i = 0; i < count && !found; ++i)
            if (static_cast<int64_t>(pads[i].instance_id) + 1 == s.device_slot[p]) found = &pads[i];
        m->pad_instance[p] = found ? found->instance_id : 0;
        char name[64];
        if (found) copy_field(name, found->name, sizeof name);
        safe_copy(m->texts.pad_display_name[p], sizeof m->texts.pad_display_name[p],
                  found ? name : "Gamepad disconnected");
    }
}
