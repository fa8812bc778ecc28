// The keyboard-profile adapters of the facade's consoles and the entry points the controller
// page calls. The N64 and generic adapters depend on the model's profile, so they are filled
// afresh by every lookup.
#include "launcher/input/kb_adapters.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/input/bindings_internal.h"
#include "launcher/input/gb_binds.h"
#include "launcher/input/genesis_binds.h"
#include "launcher/input/keybinds.h"
#include "launcher/input/n64_binds.h"
#include "launcher/input/nes_binds.h"
#include "launcher/input/psx_binds.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "platform/text_copy.h"

namespace {

// The NES and Game Boy buttons share their ids (kb_gb_ids is the same list).
constexpr const char* kb_nes_ids[] = {"up", "down", "left", "right", "a", "b", "start", "select"};
// The order is that of the Genesis store's button index, so the adapter's input number is handed
// to that store unchanged.
constexpr const char* kb_gen_ids[] = {"up", "down",  "left", "right", "a", "b",
                                      "c",  "start", "x",    "y",     "z", "mode"};

// Adapter callbacks count players from 0. The NES and Genesis stores take that number as it is,
// while the kbk functions add 1.
int32_t kbn_get(const VuiKbpAdapter*, const char* file, int player, int input, int) {
    return vui_nes_binds_get(file, player, input);
}
int32_t kbn_def(const VuiKbpAdapter*, int player, int input, int) {
    return vui_nes_binds_default(player, input);
}
// The codes array has one entry for each input and slot. This adapter has a single slot, so entry
// i is simply input i.
void kbn_apply(const VuiKbpAdapter* a, const char* file, int player, const int32_t* codes) {
    for (int i = 0; i < a->inputs; ++i) vui_nes_binds_set(file, player, i, codes[i]);
}

int32_t kbg_get(const VuiKbpAdapter*, const char* file, int player, int input, int) {
    return vui_genesis_binds_get_key(file, player, input);
}
// Answers 0 past the second player, which the adapter's limit of two players keeps out of reach.
int32_t kbg_def(const VuiKbpAdapter*, int player, int input, int) {
    return vui_genesis_binds_default_key(player, input);
}
// Each call makes the store rewrite the player's lines in its file, so a full layout of 12 inputs
// means 12 rewrites of settings.ini.
void kbg_apply(const VuiKbpAdapter* a, const char* file, int player, const int32_t* codes) {
    for (int i = 0; i < a->inputs; ++i) vui_genesis_binds_set_key(file, player, i, codes[i]);
}

// The N64 keyboard layout is one for all players: the player is not looked at.
int32_t key_only(int32_t kind, int32_t value) { return kind == kN64Key && value > 0 ? value : 0; }
int32_t kb6_get(const VuiKbpAdapter*, const char* file, int, int input, int slot) {
    // These starting values mean no key: if the call leaves them as they are, key_only returns 0.
    int32_t kind = 0, value = -1;
    vui_n64_binds_get(file, 0, input, slot, &kind, &value);
    return key_only(kind, value);
}
int32_t kb6_def(const VuiKbpAdapter*, int, int input, int slot) {
    // The default is read through the same filter as the stored value, so the two can be compared
    // code for code.
    int32_t kind = 0, value = -1;
    vui_n64_binds_default(0, input, slot, &kind, &value);
    return key_only(kind, value);
}
void kb6_apply(const VuiKbpAdapter* a, const char* file, int, const int32_t* codes) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < 2; ++s) {
            // Two slots per input lie side by side: input 3, slot 1 is entry 7. A code of 0 or
            // less is stored as kN64None with value -1, the form that reads back as 0.
            const int32_t code = codes[i * 2 + s];
            vui_n64_binds_set(file, 0, i, s, code > 0 ? kN64Key : kN64None, code > 0 ? code : -1);
        }
}

// The table is the one kb_adapter obtains from binds_kb_index for the generic adapter. The other
// adapters built here leave it null, so only the kbk functions may use it.
const int* index_table(const VuiKbpAdapter* a) { return static_cast<const int*>(a->context); }
// Two translations happen here: the player goes from 0-based to 1-based, and the input number goes
// through the table to the button number of the key store. The file argument is not used.
int32_t kbk_get(const VuiKbpAdapter* a, const char*, int player, int input, int) {
    return vortiqui_keybinds_get_button(player + 1, index_table(a)[input]);
}
int32_t kbk_def(const VuiKbpAdapter* a, int player, int input, int) {
    return vortiqui_keybinds_default_button(player + 1, index_table(a)[input]);
}
// The buttons are set one after another and saved once at the end. Without that last call the new
// layout would not be handed on for saving.
void kbk_apply(const VuiKbpAdapter* a, const char*, int player, const int32_t* codes) {
    for (int i = 0; i < a->inputs; ++i)
        vortiqui_keybinds_set_button(player + 1, index_table(a)[i], codes[i]);
    vortiqui_keybinds_save();
}

// The Game Boy keys are one layout: the player is not looked at.
int32_t kbb_get(const VuiKbpAdapter*, const char* file, int, int input, int slot) {
    return vui_gb_binds_get_slot(file, input, slot);
}
int32_t kbb_def(const VuiKbpAdapter*, int, int input, int slot) {
    return vui_gb_binds_default(input, slot);
}
// Works in two passes: every slot of every input is set to 0 before the first new code goes in. A
// code that moves from one input to another is therefore gone from its old slot when it is set in
// the new one.
void kbb_apply(const VuiKbpAdapter* a, const char* file, int, const int32_t* codes) {
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < 2; ++s) vui_gb_binds_set_slot(file, i, s, 0);
    for (int i = 0; i < a->inputs; ++i)
        for (int s = 0; s < 2; ++s)
            if (codes[i * 2 + s] > 0) vui_gb_binds_set_slot(file, i, s, codes[i * 2 + s]);
}

// The numbers are 4 players, 8 inputs and 1 slot. The input count must match the length of the id
// list, because the apply loop and the ids share the index.
constexpr VuiKbpAdapter kKbNes = {"nes",   nullptr,    nullptr, nullptr, 4,         8,
                                  1,       kb_nes_ids, kbn_get, kbn_def, kbn_apply, nullptr,
                                  nullptr, nullptr,    nullptr, nullptr};
// The store knows six players, but two are offered here, the two that have default keys of their
// own.
constexpr VuiKbpAdapter kKbGenesis = {"genesis", nullptr,    nullptr, nullptr, 2,         12,
                                      1,         kb_gen_ids, kbg_get, kbg_def, kbg_apply, nullptr,
                                      nullptr,   nullptr,    nullptr, nullptr};

// One player with two slots for each of the 8 inputs, so a full layout is 16 codes, input i and
// slot s at i * 2 + s.
constexpr VuiKbpAdapter kKbGb = {"gb",    nullptr,    nullptr, nullptr, 1,         8,
                                 2,       kb_nes_ids, kbb_get, kbb_def, kbb_apply, nullptr,
                                 nullptr, nullptr,    nullptr, nullptr};
// Differs from kKbGb in its id alone. Both read and write the same key store through the same
// functions.
constexpr VuiKbpAdapter kKbGbc = {"gbc",   nullptr,    nullptr, nullptr, 1,         8,
                                  2,       kb_nes_ids, kbb_get, kbb_def, kbb_apply, nullptr,
                                  nullptr, nullptr,    nullptr, nullptr};

// Input ids from a profile's button names ("D-Pad Up" gives d_pad_up), one cache per adapter
// kind, rebuilt when the profile changes.
struct LabelIds {
    // The pointers in ids lead into the text array of the same object, so a copy would still point
    // into the original. Both caches live in the static Adapters and stay where they are.
    const LauncherSystemProfile* profile = nullptr;
    char text[32][24] = {};
    const char* ids[32] = {};
};

const char* const* kb_label_ids(LabelIds& cache, const LauncherSystemProfile* profile) {
    // The profile's address is the cache key, and a filled first id tells a built cache from an
    // untouched one. Labels changed inside the same profile object would not be noticed.
    if (cache.profile == profile && cache.ids[0]) return cache.ids;
    cache.profile = profile;
    // All 32 entries are filled, also those past the profile's buttons, so no id is left null.
    for (int i = 0; i < 32; ++i) {
        const char* name =
            i < profile->button_count && profile->buttons ? profile->buttons[i].label : nullptr;
        if (name && *name) {
            std::string id(name);
            for (char& c : id)
                c = std::isalnum(static_cast<unsigned char>(c))
                        ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                        : '_';
            // 23 characters and the terminator fill the 24-byte entry. Two long labels that agree
            // in their first 23 characters would get the same id.
            plat_text_copy(cache.text[i], id.substr(0, 23));
        } else {
            // A button without a label is named by its index, so entry 8 becomes "button8".
            std::snprintf(cache.text[i], sizeof cache.text[i], "button%d", i);
        }
        cache.ids[i] = cache.text[i];
    }
    return cache.ids;
}

// Holds what cannot be constant: the two adapters that depend on the profile, their id caches and
// the folder text. Pointers handed out from here are shared, and a later lookup or folder call
// changes what they show.
struct Adapters {
    VuiKbpAdapter n64{};
    VuiKbpAdapter generic{};
    LabelIds n64_ids, generic_ids;
    char dir[1024] = {};
};

Adapters& A() {
    static Adapters adapters;
    return adapters;
}

// Picks the adapter by the profile's id and, on success, the name of its binds file. Null means no
// keyboard profiles: no model or profile, a host that keeps its own bindings, or a profile without
// buttons.
const VuiKbpAdapter* kb_adapter(const LauncherModel* m, const char** binds_file) {
    // Cleared first, so a caller of a failed lookup finds null and not a leftover name.
    if (binds_file) *binds_file = nullptr;
    if (!m || !m->profile || !m->profile->id || m->host.host_owns_bindings) return nullptr;
    const LauncherSystemProfile* profile = m->profile;
    const std::string id = profile->id;
    const char* fallback = "keybinds.ini";
    const VuiKbpAdapter* a = nullptr;
    // The PlayStation module is asked before the ids below are compared. Its adapters keep the
    // keybinds.ini fallback.
    if (const VuiKbpAdapter* psx = vui_psx_kb_adapter(id.c_str())) {
        a = psx;
    } else if (id == "nes") {
        a = &kKbNes;
    } else if (id == "genesis") {
        a = &kKbGenesis;
        // The same name the Genesis store falls back to when it is given no path.
        fallback = "settings.ini";
    } else if (id == "gb" || id == "gbc") {
        a = id == "gb" ? &kKbGb : &kKbGbc;
        fallback = "runtime_prefs.ini";
    } else if (id == "n64") {
        // The slot is written again at each lookup, while kb_label_ids rebuilds the ids only when
        // the profile is a different one.
        A().n64 = {"n64",   nullptr,    nullptr,   nullptr,
                   4,       kN64Inputs, 2,         kb_label_ids(A().n64_ids, profile),
                   kb6_get, kb6_def,    kb6_apply, nullptr,
                   nullptr, nullptr,    nullptr,   nullptr};
        a = &A().n64;
        fallback = "input.cfg";
    } else {
        if (profile->button_count < 1) return nullptr;
        int count = 0;
        const int* table = binds_kb_index(m, &count);
        // The input count is the smaller of the profile's buttons and the table's entries: 14
        // buttons with a table of 12 give 12 inputs. This keeps the kbk functions from reading
        // past the table.
        A().generic = {profile->id, nullptr,
                       nullptr,     table,
                       8,           std::min(profile->button_count, count),
                       1,           kb_label_ids(A().generic_ids, profile),
                       kbk_get,     kbk_def,
                       kbk_apply,   nullptr,
                       nullptr,     nullptr,
                       nullptr,     nullptr};
        a = &A().generic;
    }
    if (binds_file) *binds_file = binds_keybinds_or(fallback);
    return a;
}

// The adapter, its binds file and the 0-based player, or null when the player is not one.
const VuiKbpAdapter* for_player(const LauncherModel* m, int player, const char** binds_file) {
    // Takes the player as the screens count, from 1. Callers subtract 1 when they pass it on, and
    // must test the adapter first, since the file name may be set even when the player is refused.
    const VuiKbpAdapter* a = kb_adapter(m, binds_file);
    return a && player >= 1 && player <= a->players ? a : nullptr;
}

// Each call writes the one shared buffer again, so the text must be used or copied before the next
// call.
const char* folder_of(const VuiKbpAdapter* a) {
    vui_kbp_dir(a, A().dir, sizeof A().dir);
    return A().dir;
}

} // namespace

const VuiKbpAdapter* launcher_binds_kb_adapter(const LauncherModel* m, const char** binds_file) {
    return kb_adapter(m, binds_file);
}

int launcher_binds_kb_profiles_supported(const LauncherModel* m, int player) {
    const VuiKbpAdapter* a = kb_adapter(m, nullptr);
    // The adapter's own limit is cut to kMaxPlayers, which matters for the generic adapter with
    // its 8 players.
    return a && player >= 1 && player <= std::min(a->players, kMaxPlayers) ? 1 : 0;
}

// Without an adapter the answer is an empty string, not null, so it can be shown or compared
// without a test.
const char* launcher_binds_kb_profiles_dir(const LauncherModel* m) {
    const VuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a) {
        A().dir[0] = '\0';
        return A().dir;
    }
    return folder_of(a);
}

// Profiles belong to the console's folder and not to a player, so the list, rename and delete need
// only the adapter.
int launcher_binds_kb_profile_list(const LauncherModel* m, VuiKbpName* out, int capacity) {
    const VuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players < 1) return 0;
    return vui_kbp_list(folder_of(a), out, capacity);
}

int launcher_binds_kb_profile_in_use(const LauncherModel* m, int player, char* out,
                                     size_t capacity) {
    // Emptied before anything can fail, so the caller has a terminated text on every path as long
    // as the buffer has room for one.
    if (out && capacity > 0) out[0] = '\0';
    const char* file = nullptr;
    const VuiKbpAdapter* a = for_player(m, player, &file);
    if (!a) return 0;
    return vui_kbp_in_use(a, folder_of(a), file, player - 1, out, capacity);
}

// A value computed from the player's present keys, so comparing two stamps shows a change without
// reading each key. A player without an adapter gives 0.
uint32_t launcher_binds_kb_keys_stamp(const LauncherModel* m, int player) {
    const char* file = nullptr;
    const VuiKbpAdapter* a = for_player(m, player, &file);
    return a ? vui_kbp_key_hash(a, file, player - 1) : 0;
}

// Takes the player's current keys from the binds file and stores them under the name. The
// overwrite flag is passed on, so the decision about an existing name falls in vui_kbp_save_as.
int launcher_binds_kb_profile_save_as(LauncherModel* m, int player, const char* name,
                                      int overwrite) {
    const char* file = nullptr;
    const VuiKbpAdapter* a = for_player(m, player, &file);
    if (!a) return kKbpFailed;
    return vui_kbp_save_as(a, folder_of(a), name, file, player - 1, overwrite);
}

int launcher_binds_kb_profile_load(LauncherModel* m, int player, const char* name) {
    const char* file = nullptr;
    const VuiKbpAdapter* a = for_player(m, player, &file);
    if (!a) return kKbpFailed;
    const int result = vui_kbp_load(a, folder_of(a), name, file, player - 1);
    // Done whatever the result, so the labels on the page follow the bindings as they stand after
    // the call.
    binds_rebuild_labels(m);
    return result;
}

int launcher_binds_kb_profile_rename(LauncherModel* m, const char* old_name, const char* new_name) {
    const VuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players < 1) return kKbpFailed;
    return vui_kbp_rename(folder_of(a), old_name, new_name);
}

int launcher_binds_kb_profile_delete(LauncherModel* m, const char* name) {
    const VuiKbpAdapter* a = kb_adapter(m, nullptr);
    if (!a || a->players < 1) return kKbpFailed;
    return vui_kbp_delete(folder_of(a), name);
}

// Loads from a path the caller names, so no profile folder is involved. A refused player gives 0
// here, where the calls on named profiles give kKbpFailed.
int launcher_binds_load_keyboard_file(LauncherModel* m, int player, const char* path) {
    const char* file = nullptr;
    const VuiKbpAdapter* a = for_player(m, player, &file);
    if (!a) return 0;
    const int result = vui_kbp_load_file(a, file, player - 1, path);
    binds_rebuild_labels(m);
    return result;
}
