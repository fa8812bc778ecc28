// The binding facade: one console kind per profile, and per kind the store it keeps its keys
// and pads in. The facade writes no file itself: the stores do, and it keeps the model's label
// texts in step with them.
#include "launcher/input/bindings.h"

#include <SDL3/SDL_gamepad.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/input/bindings_internal.h"
#include "launcher/input/gb_binds.h"
#include "launcher/input/genesis_binds.h"
#include "launcher/input/key_names.h"
#include "launcher/input/keybinds.h"
#include "launcher/input/n64_binds.h"
#include "launcher/input/nes_binds.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/input/pad_layouts.h"
#include "launcher/input/psx_binds.h"
#include "launcher/input/snes_pads.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "platform/text_copy.h"

namespace {

// Each value is the row number of its store in kStores, so both lists must keep the same order,
// and off must stay last for the row count check.
enum class Console { generic, threedo, gba, snes, psx, n64, nes, genesis, gb, host_array, off };

// Profile input index to the generic store's button (a b x y l r start select up down left
// right l2 r2 l3 r3).
constexpr int kKbIndexSnes[] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
// Eleven inputs, with no entry for the store's button 3 (y). Input 7 therefore maps to button 4
// (l), where the twelve-entry table has input 8 for it.
constexpr int k3doKbIndex[] = {8, 9, 10, 11, 0, 1, 2, 4, 5, 6, 7};
constexpr int kGbaKbIndex[] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};

// The value of settings.source that marks a player as using a gamepad.
constexpr int kGamepad = 2;

// Null when the model, its profile or the profile's id is missing, so callers need a single test.
const char* profile_id(const LauncherModel* m) {
    return m && m->profile && m->profile->id ? m->profile->id : nullptr;
}

bool id_ci(const LauncherModel* m, const char* id) {
    const char* p = profile_id(m);
    return p && lps_streq_ci(p, id);
}

// The order of the tests matters. Hosts that own the arrays come first, whatever store their id
// might name; a Saturn host with its own bindings or panel turns the facade off. Any id left
// unmatched, including a Saturn or Wii profile without those host flags, ends at the generic
// store.
Console console_of(const LauncherModel* m) {
    if (launcher_binds_host_array(m)) return Console::host_array;
    if ((id_ci(m, "saturn") || id_ci(m, "sega saturn")) &&
        (m->host.host_owns_bindings || m->host.peripherals_panel))
        return Console::off;
    struct Kind {
        const char* id;
        Console kind;
    };
    static constexpr Kind kKinds[] = {{"psx", Console::psx},         {"ps2", Console::psx},
                                      {"n64", Console::n64},         {"nes", Console::nes},
                                      {"genesis", Console::genesis}, {"gb", Console::gb},
                                      {"gbc", Console::gb},          {"gba", Console::gba},
                                      {"3do", Console::threedo},     {"snes", Console::snes}};
    for (const Kind& k : kKinds)
        if (launcher_model_profile_is(m, k.id)) return k.kind;
    return Console::generic;
}

// Taking the array by reference keeps its size in the type, so only a 32-byte label field compiles
// here and the copy is bounded by it.
void set_label(char (&out)[32], int32_t code) {
    plat_text_copy(out, launcher_key_label(code).c_str());
}

// This and the path helpers below look the path up on each call, so a new path given to
// launcher_binds_load takes effect at once. The names are used only when that path is null or
// empty.
const char* psx_path() { return binds_keybinds_or("keybinds.ini"); }
const char* n64_path() { return binds_keybinds_or("input.cfg"); }
const char* nes_path() { return binds_keybinds_or("keybinds.ini"); }
const char* genesis_path() { return binds_keybinds_or("settings.ini"); }
const char* gb_path() { return binds_keybinds_or("runtime_prefs.ini"); }

// input.ini beside the keybinds path; in the working folder when there is none.
const char* gba_pad_path() {
    // One buffer serves every call: the returned text is overwritten by the next call, so use it
    // at once and do not keep the pointer.
    static char path[1024];
    vui_pad_binds_sibling_path(binds_state().keybinds_path, "input.ini", path, sizeof path);
    return path;
}

// Gives an empty text rather than null for a player out of range, so callers can test the first
// character for both that case and a player without a pad.
const char* guid_of(const LauncherModel* m, int player) {
    return player >= 1 && player <= kMaxPlayers ? m->settings.gamepad_guid[player - 1] : "";
}

// Kind 1 is a button, kind 2 an axis and anything else unbound. Axis 0 with direction -1 reads
// "leftx-"; direction 0 counts as positive. A button SDL has no name for is shown as unbound.
void genesis_pad_label(int kind, int index, int direction, char (&out)[32]) {
    const char* name = nullptr;
    if (kind == 1) {
        name = SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(index));
        plat_text_copy(out, name && *name ? name : "(unbound)");
    } else if (kind == 2) {
        name = SDL_GetGamepadStringForAxis(static_cast<SDL_GamepadAxis>(index));
        std::snprintf(out, sizeof out, "%s%c", name ? name : "axis", direction < 0 ? '-' : '+');
    } else {
        plat_text_copy(out, "(unbound)");
    }
}

// Players count from 1 in the facade but from 0 in this store and in the label arrays, hence p -
// 1. The zeros set before the pad lookup read as unbound if the store leaves them alone.
void genesis_labels(LauncherModel* m, int p, int i) {
    set_label(m->texts.key_text[p - 1][i], vui_genesis_binds_get_key(genesis_path(), p - 1, i));
    int kind = 0, index = 0, direction = 0;
    vui_genesis_binds_get_pad(genesis_path(), p - 1, i, &kind, &index, &direction);
    genesis_pad_label(kind, index, direction, m->texts.pad_text[p - 1][i]);
}

// Slot 0 of the store fills key_text and slot 1 fills key_text_alt. Both are read back, so the
// labels show what the store holds.
void psx_key_labels(LauncherModel* m, int p) {
    for (int i = 0; i < kPsxKbInputs; ++i) {
        set_label(m->texts.key_text[p - 1][i], vui_psx_binds_get_slot(psx_path(), p - 1, i, 0));
        set_label(m->texts.key_text_alt[p - 1][i], vui_psx_binds_get_slot(psx_path(), p - 1, i, 1));
    }
}

// The pad store is looked up by controller GUID, not by player, so two players with the same GUID
// read the same bindings.
void psx_pad_label(LauncherModel* m, int p, int i) {
    vui_psx_pad_binds_label(launcher_binds_psx_pad_path(), guid_of(m, p), i,
                            m->texts.pad_text[p - 1][i], sizeof m->texts.pad_text[p - 1][i]);
}

void n64_pad_label(LauncherModel* m, int p, int i) {
    vui_n64_pad_binds_source(launcher_binds_n64_pad_path(), guid_of(m, p), i,
                             m->texts.pad_text[p - 1][i], sizeof m->texts.pad_text[p - 1][i]);
}

// Pad code of the host arrays for a store triple, or -1 when the triple is not one.
int32_t host_pad_code(int kind, int index, int direction) {
    // Kind 0 clears the binding and is a valid code, so callers must test for a negative result,
    // not for zero. Button 4 becomes 5; axis 3 pushed positive becomes 100 + 6 + 1 = 107. The
    // limits keep buttons in 1 to 32 and axes in 100 to 111, so the two ranges cannot meet.
    if (kind == 0) return 0;
    if (kind == 1 && index >= 0 && index <= 31) return index + 1;
    if (kind == 2 && index >= 0 && index <= 5 && (direction == -1 || direction == 1))
        return 100 + 2 * index + (direction == 1 ? 1 : 0);
    return -1;
}

// The number of inputs is asked per player, because it comes from the model and not from a fixed
// table.
bool host_input_ok(const LauncherModel* m, int player, int input) {
    return input >= 0 && input < launcher_model_active_button_count(m, player - 1);
}

// Adapter with the bool signature that the model's zapper_writer is given; the public function
// takes ints.
void write_zapper(bool mouse, bool crosshair) { launcher_binds_set_zapper(mouse, crosshair); }

bool pad_player(const LauncherModel* m, int p) { return m->settings.source[p - 1] == kGamepad; }

// The stores. The facade has checked the model and the player (1..8) before any of these runs.

// Labels from the generic store, in the console's profile order.
void kb_labels(LauncherModel* m, int p, const int* table, int count) {
    // The generic store counts players from 1, so p goes through unchanged here while the label
    // row needs p - 1.
    for (int i = 0; i < count; ++i)
        set_label(m->texts.key_text[p - 1][i], vortiqui_keybinds_get_button(p, table[i]));
}

// The input is translated through the console's table before it reaches the store: with the 3DO
// table, input 4 sets button 0 (a). An input outside the table changes nothing.
void kb_set(LauncherModel* m, int p, int input, const int* table, int count, int32_t code) {
    if (input < 0 || input >= count) return;
    vortiqui_keybinds_set_button(p, table[input], code);
    // Saving follows the change at once, so each single rebind is handed on without a later commit
    // step.
    vortiqui_keybinds_save();
    set_label(m->texts.key_text[p - 1][input], code);
}

void kb_reset(LauncherModel* m, int p) {
    vortiqui_keybinds_reset_player(p);
    vortiqui_keybinds_save();
    // The labels are read again only after the reset, since the default keys are known to the
    // store and not to the facade.
    binds_reload_player(m, p);
}

void kb_load(LauncherModel* m) {
    // The path goes in as it was given, null or empty included; the generic store gets no fallback
    // name from the facade.
    if (m->host.host_owns_bindings)
        vortiqui_keybinds_init_unstored(); // the host's settings hold them
    else
        vortiqui_keybinds_init_path(binds_state().keybinds_path);
}

// Do-nothing entries for kStores. The dispatchers call load, labels, set_key, set_pad and reset
// without a null test, so a console lacking one of these needs a stub; only set_key_slot and
// set_field may be null.
void no_load(LauncherModel*) {}
void no_labels(LauncherModel*, int) {}
void no_set_key(LauncherModel*, int, int, int32_t) {}
void no_set_pad(LauncherModel*, int, int, int, int, int, int) {}
void no_reset(LauncherModel*, int) {}

constexpr int kKbCount = 12;

void generic_labels(LauncherModel* m, int p) { kb_labels(m, p, kKbIndexSnes, kKbCount); }
void generic_set_key(LauncherModel* m, int p, int input, int32_t code) {
    kb_set(m, p, input, kKbIndexSnes, kKbCount, code);
}

void threedo_labels(LauncherModel* m, int p) { kb_labels(m, p, k3doKbIndex, 11); }
void threedo_set_key(LauncherModel* m, int p, int input, int32_t code) {
    kb_set(m, p, input, k3doKbIndex, 11, code);
}

// Keys are labelled for any player, pad bindings for player 1 only. The pad layout holds two runs
// of ten: entries 0 to 9 are the first slot and 10 to 19 the second.
void gba_labels(LauncherModel* m, int p) {
    kb_labels(m, p, kGbaKbIndex, 10);
    if (p != 1) return;
    for (int i = 0; i < 10; ++i) {
        vui_pad_binds_label(&kVuiGbaPadLayout, gba_pad_path(), guid_of(m, 1), i,
                            m->texts.pad_text[0][i], sizeof m->texts.pad_text[0][i]);
        vui_pad_binds_label(&kVuiGbaPadLayout, gba_pad_path(), guid_of(m, 1), i + 10,
                            m->texts.pad_text_alt[0][i], sizeof m->texts.pad_text_alt[0][i]);
    }
}
void gba_set_key(LauncherModel* m, int p, int input, int32_t code) {
    kb_set(m, p, input, kGbaKbIndex, 10, code);
}
// The pad file is keyed by GUID, so without one there is nowhere to store the binding. The slot is
// already limited to 0 or 1 by the public entry, which keeps the entry number below 20: input 3 in
// slot 1 is entry 13.
void gba_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index, int direction) {
    const char* guid = guid_of(m, 1);
    if (p != 1 || input < 0 || input > 9 || !*guid) return;
    vui_pad_binds_set(&kVuiGbaPadLayout, gba_pad_path(), guid, input + 10 * slot, kind, index,
                      direction);
    vui_pad_binds_remember(&kVuiGbaPadLayout, gba_pad_path(), guid, m->texts.pad_display_name[0],
                           -1);
    binds_rebuild_labels(m);
}
// Resets only the device in use: a gamepad player 1 gets default pad bindings and keeps the keys,
// anyone else gets default keys.
void gba_reset(LauncherModel* m, int p) {
    if (p != 1 || !pad_player(m, 1)) return kb_reset(m, p);
    vui_pad_binds_reset(&kVuiGbaPadLayout, gba_pad_path(), guid_of(m, 1));
    binds_rebuild_labels(m);
}

// The pad bindings arrive in the order of the configuration file, so kSnesUiToGamepadConfig picks
// the entry belonging to each input on screen. Indexing order directly by i would put labels on
// the wrong buttons.
void snes_labels(LauncherModel* m, int p) {
    generic_labels(m, p);
    SnesOrderText order[kSnesOrderButtons];
    snes_gamepad_read_config_order(p - 1, order);
    for (int i = 0; i < kSnesOrderButtons; ++i)
        snes_gamepad_label(order[kSnesUiToGamepadConfig[i]], m->texts.pad_text[p - 1][i],
                           sizeof m->texts.pad_text[p - 1][i]);
}
void snes_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index,
                  int direction) {
    if (slot == 0) snes_gamepad_set_button(m, p - 1, input, kind, index, direction);
}
// Unlike the GBA, PSX and N64 resets, this one restores keys and pad together. The reload comes
// last so that it reads both after their reset.
void snes_reset(LauncherModel* m, int p) {
    vortiqui_keybinds_reset_player(p);
    vortiqui_keybinds_save();
    snes_gamepad_reset_player(p - 1);
    binds_reload_player(m, p);
}

// Keys and pads live in separate stores, and both are opened before the pad names are filled in
// and the caller builds the labels.
void psx_load(LauncherModel* m) {
    vui_psx_binds_init(psx_path());
    vui_psx_pad_binds_init(launcher_binds_psx_pad_path());
    launcher_binds_hydrate_psx_pad_names(m);
}
void psx_labels(LauncherModel* m, int p) {
    psx_key_labels(m, p);
    for (int i = 0; i < kPsxKbInputs; ++i) psx_pad_label(m, p, i);
}
void psx_set_key_slot(LauncherModel* m, int p, int input, int slot, int32_t code) {
    if (input < 0 || input >= kPsxKbInputs) return;
    vui_psx_binds_set_slot(psx_path(), p - 1, input, slot, code);
    // Both key slots of every input are read again, so a change the store makes to another binding
    // or slot also shows.
    psx_key_labels(m, p);
}
void psx_set_key(LauncherModel* m, int p, int input, int32_t code) {
    psx_set_key_slot(m, p, input, 0, code);
}
// The store has one pad slot per input, so slot 1 is ignored. The pad's display name is recorded
// under the same GUID as the binding.
void psx_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index, int direction) {
    const char* guid = guid_of(m, p);
    if (slot != 0 || input < 0 || input >= kPsxKbInputs || !*guid) return;
    const char* path = launcher_binds_psx_pad_path();
    vui_psx_pad_binds_set(path, guid, input, kind, index, direction);
    vui_psx_pad_binds_remember(path, guid, m->texts.pad_display_name[p - 1], -1);
    psx_pad_label(m, p, input);
}
void psx_reset(LauncherModel* m, int p) {
    // The GUID alone decides here, not settings.source: with one, the controller's bindings are
    // reset and the player's keys stay; without one, the keys are reset.
    if (*guid_of(m, p))
        vui_psx_pad_binds_reset(launcher_binds_psx_pad_path(), guid_of(m, p));
    else
        vui_psx_binds_reset(psx_path(), p - 1);
    binds_reload_player(m, p);
}

void n64_load(LauncherModel*) {
    vui_n64_binds_init(n64_path());
    vui_n64_pad_binds_init(launcher_binds_n64_pad_path());
}
void n64_labels(LauncherModel* m, int p) {
    // The key is read from device 0 with no player number, so all players show the same keys,
    // while the pad label depends on each player's GUID.
    for (int i = 0; i < kN64Inputs; ++i) {
        int32_t kind = 0, value = -1;
        vui_n64_binds_get(n64_path(), 0, i, 0, &kind, &value);
        vui_n64_binds_label(kind, value, m->texts.key_text[p - 1][i],
                            sizeof m->texts.key_text[p - 1][i]);
        n64_pad_label(m, p, i);
    }
}
// The player is unused because the keyboard bindings are shared, and for the same reason the
// labels of all players are rebuilt.
void n64_set_key(LauncherModel* m, int, int input, int32_t code) {
    if (input < 0 || input >= kN64Inputs) return;
    vui_n64_binds_set(n64_path(), 0, input, 0, kN64Key, code);
    binds_rebuild_labels(m);
}
void n64_set_field(LauncherModel* m, int p, int input, int slot, int kind, int32_t value) {
    if (input < 0 || input >= kN64Inputs) return;
    // A key goes to device 0, the keyboard set, even for a gamepad player. Other kinds go to
    // device 1 for a gamepad player and to device 0 for the rest.
    const int device = kind == kN64Key ? 0 : (pad_player(m, p) ? 1 : 0);
    vui_n64_binds_set(n64_path(), device, input, slot, kind, value);
    binds_rebuild_labels(m);
}
// A pad binding is written twice: to the controller's own entry by GUID, which the label is read
// from, and to device 1 of the shared N64 bindings. Changing only one would leave the two apart.
void n64_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index, int direction) {
    const char* guid = guid_of(m, p);
    if (slot != 0 || input < 0 || input >= kN64Inputs || !*guid) return;
    const char* path = launcher_binds_n64_pad_path();
    vui_n64_pad_binds_set(path, guid, input, kind, index, direction);
    vui_n64_pad_binds_remember(path, guid, m->texts.pad_display_name[p - 1], -1);
    // These starting values stay for any kind other than button or axis, so clearing the pad
    // binding also clears the field on device 1.
    int32_t field = kN64None, value = -1;
    if (kind == 1) {
        field = kN64Button;
        value = index;
    } else if (kind == 2) {
        field = direction >= 0 ? kN64AxisPos : kN64AxisNeg;
        value = index;
    }
    vui_n64_binds_set(n64_path(), 1, input, 0, field, value);
    n64_pad_label(m, p, input);
}
// Resets the same pair of stores that n64_set_pad writes. A gamepad player without a GUID falls to
// the other branch and gets the keyboard set reset.
void n64_reset(LauncherModel* m, int p) {
    if (pad_player(m, p) && *guid_of(m, p)) {
        vui_n64_pad_binds_reset(launcher_binds_n64_pad_path(), guid_of(m, p));
        vui_n64_binds_reset_device(n64_path(), 1);
    } else {
        vui_n64_binds_reset_device(n64_path(), 0);
    }
    binds_rebuild_labels(m);
}

// A NES host that owns its bindings keeps the zapper in its settings and no keys in a file.
void nes_load(LauncherModel* m) {
    // Negative settings mean off, so 0 already counts as on. Returning here leaves zapper_writer
    // as it was, and the store is not opened.
    if (m->host.host_owns_bindings) {
        m->zapper_mouse_on = m->settings.zapper_mouse >= 0;
        m->zapper_crosshair_on = m->settings.zapper_crosshair >= 0;
        return;
    }
    vui_nes_binds_init(nes_path());
    // Both start as on, which is the result if the store leaves a value untouched.
    int mouse = 1, crosshair = 1;
    vui_nes_zapper_get(nes_path(), &mouse, &crosshair);
    m->zapper_mouse_on = mouse != 0;
    m->zapper_crosshair_on = crosshair != 0;
    m->zapper_writer = write_zapper;
}
// With a host that owns the bindings nothing was loaded, so the existing label texts are left
// alone.
void nes_labels(LauncherModel* m, int p) {
    if (m->host.host_owns_bindings) return;
    for (int i = 0; i < 8; ++i)
        set_label(m->texts.key_text[p - 1][i], vui_nes_binds_get(nes_path(), p - 1, i));
}
void nes_set_key(LauncherModel* m, int p, int input, int32_t code) {
    if (input < 0 || input > 7) return;
    vui_nes_binds_set(nes_path(), p - 1, input, code);
    // The label shows what the store holds: it keeps four players only.
    set_label(m->texts.key_text[p - 1][input], vui_nes_binds_get(nes_path(), p - 1, input));
}
void nes_reset(LauncherModel* m, int p) {
    vui_nes_binds_reset(nes_path(), p - 1);
    binds_reload_player(m, p);
}

void genesis_load(LauncherModel*) { vui_genesis_binds_init(genesis_path()); }
void genesis_all_labels(LauncherModel* m, int p) {
    for (int i = 0; i < kGenesisButtons; ++i) genesis_labels(m, p, i);
}
void genesis_set_key(LauncherModel* m, int p, int input, int32_t code) {
    // The store has fewer players than the facade allows, so p is checked again here before it is
    // used as a store index.
    if (p > kGenesisPlayers || input < 0 || input >= kGenesisButtons) return;
    vui_genesis_binds_set_key(genesis_path(), p - 1, input, code);
    set_label(m->texts.key_text[p - 1][input], code);
}
void genesis_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index,
                     int direction) {
    if (slot != 0 || input < 0 || input >= kGenesisButtons || p > kGenesisPlayers) return;
    vui_genesis_binds_set_pad(genesis_path(), p - 1, input, kind, index, direction);
    genesis_labels(m, p, input);
}
// Restores keys and pad bindings through one store call, then reads the player's labels again.
void genesis_reset(LauncherModel* m, int p) {
    if (p > kGenesisPlayers) return;
    vui_genesis_binds_reset(genesis_path(), p - 1);
    binds_reload_player(m, p);
}

// The Game Boy store keeps player 1 only.
void gb_load(LauncherModel*) { vui_gb_binds_init(gb_path()); }
// For other players this returns without touching their label texts. Each action has two key
// slots, shown in key_text and key_text_alt.
void gb_labels(LauncherModel* m, int p) {
    if (p != 1) return;
    for (int a = 0; a < kGbActions; ++a) {
        set_label(m->texts.key_text[0][a], vui_gb_binds_get_slot(gb_path(), a, 0));
        set_label(m->texts.key_text_alt[0][a], vui_gb_binds_get_slot(gb_path(), a, 1));
    }
}
// The store call takes no player, so without the test on p a change meant for player 2 would
// overwrite player 1's key.
void gb_set_key_slot(LauncherModel* m, int p, int input, int slot, int32_t code) {
    if (p != 1 || input < 0 || input >= kGbActions) return;
    vui_gb_binds_set_slot(gb_path(), input, slot, code);
    gb_labels(m, 1);
}
void gb_set_key(LauncherModel* m, int p, int input, int32_t code) {
    gb_set_key_slot(m, p, input, 0, code);
}
void gb_reset(LauncherModel* m, int p) {
    if (p != 1) return;
    vui_gb_binds_reset(gb_path());
    gb_labels(m, 1);
}

// Wii and GameCube hosts that own the arrays: the model's settings copy is the store.
void host_set_key(LauncherModel* m, int p, int input, int32_t code) {
    // A code outside 0 to 517 or an input the player lacks is dropped and the old binding stays.
    // There is no save and no label update, since host_array has empty load and labels entries.
    if (host_input_ok(m, p, input) && code >= 0 && code <= 517)
        m->settings.key_bindings[p - 1][input] = code;
}
void host_set_pad(LauncherModel* m, int p, int input, int slot, int kind, int index,
                  int direction) {
    // A code of 0 passes the test below and stores "unbound"; -1, for a button, axis or direction
    // that cannot be encoded, leaves the old binding.
    const int32_t code = host_pad_code(kind, index, direction);
    if (slot == 0 && code >= 0 && host_input_ok(m, p, input))
        m->settings.pad_bindings[p - 1][input] = code;
}
void host_reset(LauncherModel* m, int p) { launcher_model_reset_player_bindings(m, p - 1); }

// One table per console. set_key_slot and set_field are null where the store has no second
// key slot or no field form.
struct BindingStore {
    // Must run before labels, which reads from the store that load opened.
    void (*load)(LauncherModel*);
    void (*labels)(LauncherModel*, int player);
    void (*set_key)(LauncherModel*, int player, int input, int32_t code);
    void (*set_key_slot)(LauncherModel*, int player, int input, int slot, int32_t code);
    void (*set_field)(LauncherModel*, int player, int input, int slot, int kind, int32_t value);
    void (*set_pad)(LauncherModel*, int player, int input, int slot, int kind, int index,
                    int direction);
    void (*reset)(LauncherModel*, int player);
    // Filled in every row, also for consoles with a store of their own, so binds_kb_index has a
    // table to return for any profile.
    const int* kb_index; // the generic store's button of each profile input
    int kb_count;
};

// Rows are picked by the numeric value of Console. The comment above each row is the only sign of
// which console it serves, so keep them in enum order.
constexpr BindingStore kStores[] = {
    // generic
    {kb_load, generic_labels, generic_set_key, nullptr, nullptr, no_set_pad, kb_reset, kKbIndexSnes,
     kKbCount},
    // threedo
    {kb_load, threedo_labels, threedo_set_key, nullptr, nullptr, no_set_pad, kb_reset, k3doKbIndex,
     11},
    // gba
    {kb_load, gba_labels, gba_set_key, nullptr, nullptr, gba_set_pad, gba_reset, kGbaKbIndex, 10},
    // snes
    {kb_load, snes_labels, generic_set_key, nullptr, nullptr, snes_set_pad, snes_reset,
     kKbIndexSnes, kKbCount},
    // psx
    {psx_load, psx_labels, psx_set_key, psx_set_key_slot, nullptr, psx_set_pad, psx_reset,
     kKbIndexSnes, kKbCount},
    // n64
    {n64_load, n64_labels, n64_set_key, nullptr, n64_set_field, n64_set_pad, n64_reset,
     kKbIndexSnes, kKbCount},
    // nes
    {nes_load, nes_labels, nes_set_key, nullptr, nullptr, no_set_pad, nes_reset, kKbIndexSnes,
     kKbCount},
    // genesis
    {genesis_load, genesis_all_labels, genesis_set_key, nullptr, nullptr, genesis_set_pad,
     genesis_reset, kKbIndexSnes, kKbCount},
    // gb
    {gb_load, gb_labels, gb_set_key, gb_set_key_slot, nullptr, no_set_pad, gb_reset, kKbIndexSnes,
     kKbCount},
    // host_array
    {no_load, no_labels, host_set_key, nullptr, nullptr, host_set_pad, host_reset, kKbIndexSnes,
     kKbCount},
    // off: the host's own panel owns the bindings
    {no_load, no_labels, no_set_key, nullptr, nullptr, no_set_pad, no_reset, kKbIndexSnes,
     kKbCount},
};
// Checks the number of rows, not their order: two swapped rows still compile and send one
// console's bindings to another's store.
static_assert(sizeof kStores / sizeof kStores[0] == static_cast<size_t>(Console::off) + 1);

// The console is worked out anew on every call, so a change of profile or host flags takes effect
// without any reset.
const BindingStore& binding_store(const LauncherModel* m) {
    return kStores[static_cast<int>(console_of(m))];
}

// Guards the p - 1 indexing used throughout the stores; the public entries test it before they
// dispatch.
bool player_ok(int player) { return player >= 1 && player <= kMaxPlayers; }

bool nes_store(const LauncherModel* m) {
    return console_of(m) == Console::nes && !m->host.host_owns_bindings;
}

} // namespace

// One state for the whole process, created on first use. The path helpers and the public functions
// all read the paths from here.
BindsState& binds_state() {
    static BindsState state;
    return state;
}

const char* binds_keybinds_or(const char* fallback) {
    const char* p = binds_state().keybinds_path;
    return p && *p ? p : fallback;
}

void binds_reload_player(LauncherModel* m, int player) {
    if (m && player_ok(player)) binding_store(m).labels(m, player);
}

// Asks for all eight players; stores that keep fewer may return early. Hosts that own the arrays
// are left out because they keep no labels through this facade.
void binds_rebuild_labels(LauncherModel* m) {
    if (!m || console_of(m) == Console::host_array) return;
    for (int p = 1; p <= kMaxPlayers; ++p) binds_reload_player(m, p);
}

// The count belongs to the returned table and must bound any index into it: 12 for most consoles,
// 11 for the 3DO and 10 for the GBA. count must not be null.
const int* binds_kb_index(const LauncherModel* m, int* count) {
    const BindingStore& s = binding_store(m);
    *count = s.kb_count;
    return s.kb_index;
}

// Needs both the host flag and one of these ids; with the flag alone, another console keeps its
// normal row in kStores.
bool launcher_binds_host_array(const LauncherModel* m) {
    if (!m || !m->host.host_owns_bindings) return false;
    return id_ci(m, "wii") || id_ci(m, "nintendowii") || id_ci(m, "gamecube") || id_ci(m, "gcn");
}

const char* launcher_binds_config_path() {
    const char* p = binds_state().config_path;
    return p && *p ? p : "config.ini";
}

// The paths are stored first, even without a model, because load and the label functions resolve
// their files through them. The stores are then opened before any label is read, and hotkeys come
// last. A console that is off stops after the paths, so its hotkeys are not read either.
void launcher_binds_load(LauncherModel* m, const char* config_path, const char* keybinds_path) {
    BindsState& s = binds_state();
    s.config_path = config_path;
    s.keybinds_path = keybinds_path;
    if (!m || console_of(m) == Console::off) return;
    binding_store(m).load(m);
    binds_rebuild_labels(m);
    if (nes_store(m)) launcher_binds_refresh_camera(m);
    binds_read_hotkeys(m);
}

void launcher_binds_refresh(LauncherModel* m) { binds_rebuild_labels(m); }

void launcher_binds_set_button(LauncherModel* m, int player, int input, int32_t code) {
    if (m && player_ok(player)) binding_store(m).set_key(m, player, input, code);
}

// Ignored for consoles without a second key slot, even when slot is 0; use
// launcher_binds_set_button for those. Only the PSX and Game Boy rows have an entry here.
void launcher_binds_set_button_slot(LauncherModel* m, int player, int input, int slot,
                                    int32_t code) {
    if (!m || !player_ok(player)) return;
    const BindingStore& s = binding_store(m);
    if (s.set_key_slot) s.set_key_slot(m, player, input, slot, code);
}

// Only the N64 row has a field form; for any other console the call does nothing.
void launcher_binds_set_field(LauncherModel* m, int player, int input, int slot, int kind,
                              int32_t value) {
    if (!m || !player_ok(player)) return;
    const BindingStore& s = binding_store(m);
    if (s.set_field) s.set_field(m, player, input, slot, kind, value);
}

void launcher_binds_set_pad_button(LauncherModel* m, int player, int input, int kind, int index,
                                   int direction) {
    launcher_binds_set_pad_button_slot(m, player, input, 0, kind, index, direction);
}

// Slot is checked here for all stores. Only the GBA store uses slot 1; the others drop it.
void launcher_binds_set_pad_button_slot(LauncherModel* m, int player, int input, int slot, int kind,
                                        int index, int direction) {
    if (!m || !player_ok(player) || slot < 0 || slot > 1) return;
    binding_store(m).set_pad(m, player, input, slot, kind, index, direction);
}

void launcher_binds_reset_player(LauncherModel* m, int player) {
    if (m && player_ok(player)) binding_store(m).reset(m, player);
}

// Takes no model and does not check the console: it writes straight to the NES file, so callers
// must know that the NES store is in use.
void launcher_binds_set_zapper(int mouse, int crosshair) {
    vui_nes_zapper_set(nes_path(), mouse, crosshair);
}

// Twelve camera bindings, 0 to 11, kept once and not per player. The label is read back, so it
// shows what the store accepted.
void launcher_binds_set_camera(LauncherModel* m, int index, int32_t code) {
    if (!nes_store(m) || index < 0 || index > 11) return;
    vui_nes_camera_bind_set(nes_path(), index, code);
    set_label(m->texts.camera_text[index], vui_nes_camera_bind_get(nes_path(), index));
}

void launcher_binds_reset_camera(LauncherModel* m) {
    if (!nes_store(m)) return;
    vui_nes_camera_bind_reset(nes_path());
    launcher_binds_refresh_camera(m);
}

bool launcher_binds_camera_stored(const LauncherModel* m) { return m && nes_store(m); }

// Does nothing unless the NES store is in use, so the camera texts keep their old content for
// other consoles and for a host that owns its bindings.
void launcher_binds_refresh_camera(LauncherModel* m) {
    if (!nes_store(m)) return;
    for (int k = 0; k < 12; ++k)
        set_label(m->texts.camera_text[k], vui_nes_camera_bind_get(nes_path(), k));
}
