// The binding facade: one console kind per profile, and per kind the store it keeps its keys
// and pads in. The stores of the PlayStation, N64, NES, Genesis and Game Boy hosts and the pad
// stores (input.ini, the SNES button order) are not part of this build: their consoles keep
// what the model holds and show no stored labels.
#include "launcher/input/bindings.h"

#include <cstring>
#include <string>

#include "launcher/input/bindings_internal.h"
#include "launcher/input/gb_binds.h"
#include "launcher/input/key_names.h"
#include "launcher/input/keybinds.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "platform/text_copy.h"

namespace {

enum class Console { generic, threedo, gba, snes, psx, n64, nes, genesis, gb, host_array, off };

// Profile input index to the generic store's button (a b x y l r start select up down left
// right l2 r2 l3 r3).
constexpr int kKbIndexSnes[] = {8, 9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7};
constexpr int k3doKbIndex[] = {8, 9, 10, 11, 0, 1, 2, 4, 5, 6, 7};
constexpr int kGbaKbIndex[] = {8, 9, 10, 11, 0, 1, 4, 5, 6, 7};

const char* profile_id(const LauncherModel* m) {
    return m && m->profile && m->profile->id ? m->profile->id : nullptr;
}

bool id_ci(const LauncherModel* m, const char* id) {
    const char* p = profile_id(m);
    return p && lps_streq_ci(p, id);
}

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
        if (binds_profile_is(m, k.id)) return k.kind;
    return Console::generic;
}

// The generic store's index table of a console and its length.
const int* kb_index(Console c, int* count) {
    if (c == Console::threedo) return *count = 11, k3doKbIndex;
    if (c == Console::gba) return *count = 10, kGbaKbIndex;
    return *count = 12, kKbIndexSnes;
}

bool uses_generic_store(Console c) {
    return c == Console::generic || c == Console::threedo || c == Console::gba ||
           c == Console::snes;
}

void set_label(char (&out)[32], int32_t code) {
    plat_text_copy(out, launcher_key_label(code).c_str());
}

void reload_player_display(LauncherModel* m, int player) {
    const Console c = console_of(m);
    if (!uses_generic_store(c) || player < 1 || player > 8) return;
    int count = 0;
    const int* table = kb_index(c, &count);
    for (int i = 0; i < count; ++i)
        set_label(m->key_text[player - 1][i], vortiqui_keybinds_get_button(player, table[i]));
}

// The Game Boy store's file: the host's keyboard-bind path, else runtime_prefs.ini.
const char* gb_path() {
    const char* p = binds_state().keybinds_path;
    return p && *p ? p : "runtime_prefs.ini";
}

void reload_gb_display(LauncherModel* m) {
    for (int a = 0; a < kGbActions; ++a) {
        set_label(m->key_text[0][a], vui_gb_binds_get_slot(gb_path(), a, 0));
        set_label(m->key_text_alt[0][a], vui_gb_binds_get_slot(gb_path(), a, 1));
    }
}

void rebuild_labels(LauncherModel* m) {
    if (console_of(m) == Console::gb) reload_gb_display(m);
    for (int p = 1; p <= 8; ++p) reload_player_display(m, p);
}

// Pad code of the host arrays for a store triple, or -1 when the triple is not one.
int32_t host_pad_code(int kind, int index, int direction) {
    if (kind == 0) return 0;
    if (kind == 1 && index >= 0 && index <= 31) return index + 1;
    if (kind == 2 && index >= 0 && index <= 5 && (direction == -1 || direction == 1))
        return 100 + 2 * index + (direction == 1 ? 1 : 0);
    return -1;
}

bool host_input_ok(const LauncherModel* m, int player, int input) {
    return player >= 1 && player <= 8 && input >= 0 &&
           input < launcher_model_active_button_count(m, player - 1);
}

void write_zapper(bool mouse, bool crosshair) { launcher_binds_set_zapper(mouse, crosshair); }

} // namespace

BindsState& binds_state() {
    static BindsState state;
    return state;
}

bool binds_profile_is(const LauncherModel* m, const char* id) {
    const char* p = profile_id(m);
    return p && std::strcmp(p, id) == 0;
}

bool launcher_binds_host_array(const LauncherModel* m) {
    if (!m || !m->host.host_owns_bindings) return false;
    return id_ci(m, "wii") || id_ci(m, "nintendowii") || id_ci(m, "gamecube") || id_ci(m, "gcn");
}

const char* launcher_binds_config_path() {
    const char* p = binds_state().config_path;
    return p && *p ? p : "config.ini";
}

void launcher_binds_load(LauncherModel* m, const char* config_path, const char* keybinds_path) {
    BindsState& s = binds_state();
    s.config_path = config_path;
    s.keybinds_path = keybinds_path;
    if (!m) return;
    const Console c = console_of(m);
    if (c == Console::off) return;
    if (c == Console::nes) {
        if (m->host.host_owns_bindings) {
            m->zapper_mouse_on = m->settings.zapper_mouse >= 0;
            m->zapper_crosshair_on = m->settings.zapper_crosshair >= 0;
        } else {
            m->zapper_writer = write_zapper;
        }
    }
    if (uses_generic_store(c)) vortiqui_keybinds_init_path(keybinds_path);
    if (c == Console::gb) vui_gb_binds_init(gb_path());
    if (c != Console::host_array) rebuild_labels(m);
    if (c == Console::nes && !m->host.host_owns_bindings) launcher_binds_refresh_camera(m);
    binds_read_hotkeys(m);
}

void launcher_binds_refresh(LauncherModel* m) {
    if (m && !launcher_binds_host_array(m)) rebuild_labels(m);
}

void launcher_binds_set_button(LauncherModel* m, int player, int input, int32_t code) {
    if (!m) return;
    const Console c = console_of(m);
    if (c == Console::host_array) {
        if (host_input_ok(m, player, input) && code >= 0 && code <= 517)
            m->settings.key_bindings[player - 1][input] = code;
        return;
    }
    if (c == Console::psx || c == Console::gb) {
        launcher_binds_set_button_slot(m, player, input, 0, code);
        return;
    }
    if (!uses_generic_store(c)) return;
    int count = 0;
    const int* table = kb_index(c, &count);
    if (player < 1 || player > 8 || input < 0 || input >= count) return;
    vortiqui_keybinds_set_button(player, table[input], code);
    vortiqui_keybinds_save();
    set_label(m->key_text[player - 1][input], code);
}

void launcher_binds_set_button_slot(LauncherModel* m, int player, int input, int slot,
                                    int32_t code) {
    // The PlayStation store keeps two key slots too.
    if (!m || console_of(m) != Console::gb || player != 1) return;
    vui_gb_binds_set_slot(gb_path(), input, slot, code);
    reload_gb_display(m);
}

void launcher_binds_set_field(LauncherModel*, int, int, int, int, int32_t) {
    // Only the N64 store has fields.
}

void launcher_binds_set_pad_button(LauncherModel* m, int player, int input, int kind, int index,
                                   int direction) {
    if (!m || player < 1 || player > 8 || console_of(m) != Console::host_array) return;
    const int32_t code = host_pad_code(kind, index, direction);
    if (code >= 0 && host_input_ok(m, player, input))
        m->settings.pad_bindings[player - 1][input] = code;
}

void launcher_binds_set_pad_button_slot(LauncherModel* m, int player, int input, int slot, int kind,
                                        int index, int direction) {
    if (slot == 0) launcher_binds_set_pad_button(m, player, input, kind, index, direction);
}

void launcher_binds_reset_player(LauncherModel* m, int player) {
    if (!m || player < 1 || player > 8) return;
    const Console c = console_of(m);
    if (c == Console::host_array) {
        launcher_model_reset_player_bindings(m, player - 1);
        return;
    }
    if (c == Console::gb && player == 1) {
        vui_gb_binds_reset(gb_path());
        reload_gb_display(m);
        return;
    }
    if (!uses_generic_store(c)) return;
    // Player 1 of the GBA on a gamepad resets that pad's mapping, which lives in input.ini.
    if (c == Console::gba && player == 1 && m->settings.source[0] == 2) return;
    vortiqui_keybinds_reset_player(player);
    vortiqui_keybinds_save();
    reload_player_display(m, player);
}

void launcher_binds_set_zapper(int, int) {
    // The NES store keeps the Zapper switches.
}

void launcher_binds_set_camera(LauncherModel*, int, int32_t) {
    // The NES store keeps the camera keys.
}

void launcher_binds_reset_camera(LauncherModel*) {}

void launcher_binds_refresh_camera(LauncherModel*) {}
