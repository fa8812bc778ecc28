// The SNES button orders and pad configurations in the settings file. Nothing is kept between
// calls: each reads the file again and each change writes one key line.
#include "launcher/input/snes_pads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "launcher/api/gamepad.h"
#include "launcher/input/bindings.h"
#include "launcher/input/bindings_internal.h"
#include "launcher/input/ini_kv_write.h"
#include "launcher/input/store_files.h"
#include "launcher/input/text_ci.h"
#include "launcher/model/model.h"
#include "platform/text_copy.h"

namespace {

// Moves button orders between the players' lines and the pads' own sections, and keeps the model's
// names, labels and dead zones in step. Saving copies a player's current order into the pad's
// section, and applying copies it back and then reloads the player. The per-frame pass matches
// gamepad players to connected pads, and applies a pad's configuration only when a player without
// a guid receives one. The file is the source for orders; the model only holds the labels shown
// for them.
constexpr const char* kPadButtonName[] = {"A",     "B",      "X",        "Y",        "Back",
                                          "Guide", "Start",  "L3",       "R3",       "Lb",
                                          "Rb",    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};

bool is_snes(const LauncherModel* m) { return m && launcher_model_profile_is(m, "snes"); }

// A failed read gives an empty text, which the readers turn into default orders and missing
// values.
std::string read_config() {
    std::string text;
    if (!store_read(launcher_binds_config_path(), &text)) text.clear();
    return text;
}

// Twelve names of at most 47 characters and eleven separators make 586 characters, so the cut at
// 767 leaves an order read from the file whole. The result also fits the 768-byte buffer used when
// a configuration is applied.
std::string join(const SnesOrderText* order) {
    std::string joined;
    for (int i = 0; i < kSnesOrderButtons; ++i) {
        if (i) joined += ", ";
        joined += order[i];
    }
    return joined.substr(0, 767);
}

void write_key(const char* section, const char* key, const char* value) {
    launcher_ini_kv_write(launcher_binds_config_path(), section, key, value);
}

// Gives -1 for a number out of range; callers test for it before they index the settings.
int player_index(int player) { return player >= 1 && player <= kMaxPlayers ? player - 1 : -1; }

const char* guid_of(const LauncherModel* m, int q) { return m->settings.gamepad_guid[q]; }

} // namespace

// The list follows pad positions, not launcher inputs: input 4 (A) is item 6, whose default is the
// pad's "B", and input 11 (Select) is item 4, "Back".
const int kSnesUiToGamepadConfig[kSnesOrderButtons] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};

void snes_gamepad_label(const char* name, char* out, size_t capacity) {
    const std::string_view n = name ? name : "";
    struct Pair {
        const char* name;
        const char* label;
    };
    static constexpr Pair kLabels[] = {{"DpadUp", "D-Pad Up"},
                                       {"DpadDown", "D-Pad Down"},
                                       {"DpadLeft", "D-Pad Left"},
                                       {"DpadRight", "D-Pad Right"},
                                       {"Back", "Back"},
                                       {"Guide", "Guide"},
                                       {"Start", "Start"},
                                       {"L1", "L1"},
                                       {"Lb", "L1"},
                                       {"R1", "R1"},
                                       {"Rb", "R1"},
                                       {"L2", "L2"},
                                       {"L3", "L3"},
                                       {"R2", "R2"},
                                       {"R3", "R3"}};
    // A name that is not in the table, such as "A" or "X", is its own label.
    const char* label = n.empty() ? "(unbound)" : nullptr;
    for (const Pair& p : kLabels)
        if (!label && text_same_ci(n, p.name)) label = p.label;
    char text[32];
    plat_text_copy(text, label ? std::string_view(label) : n);
    plat_text_copy(out, capacity, text);
}

void snes_gamepad_read_config_order(int player_index, SnesOrderText* out) {
    snes_order_from_text(read_config(), player_index, out);
}

void snes_gamepad_write_config_order(int player_index, const SnesOrderText* order) {
    write_key("GamepadMap", snes_order_key(player_index).c_str(), join(order).c_str());
}

// Writes the default order out as a full line. The labels in the model are not touched.
void snes_gamepad_reset_player(int player_index) {
    SnesOrderText order[kSnesOrderButtons];
    snes_order_defaults(order);
    snes_gamepad_write_config_order(player_index, order);
}

void snes_gamepad_set_button(LauncherModel* m, int p, int input, int kind, int index,
                             int direction) {
    if (!m || p < 0 || p >= kMaxPlayers || input < 0 || input >= kSnesOrderButtons) return;
    const char* name = nullptr;
    // An empty name is a valid item and means unbound. It survives the file even at the end of the
    // list, because the comma before it remains.
    if (kind == 0)
        name = "";
    else if (kind == 1 && index >= 0 && index <= 14)
        name = kPadButtonName[index];
    else if (kind == 2 && direction >= 0 && (index == 4 || index == 5))
        name = index == 4 ? "L2" : "R2";
    // Any other combination, such as a negative trigger direction or axis 3, leaves both the file
    // and the model unchanged.
    if (!name) return;
    // The line holds all twelve items, so the current order is read first to keep the other
    // eleven.
    SnesOrderText order[kSnesOrderButtons];
    snes_gamepad_read_config_order(p, order);
    plat_text_copy(order[kSnesUiToGamepadConfig[input]], name);
    snes_gamepad_write_config_order(p, order);
    // Labels are indexed by launcher input, the file's list by position: binding input 4 to pad
    // button 0 puts "A" in item 6 and in label 4.
    snes_gamepad_label(name, m->texts.pad_text[p][input], sizeof m->texts.pad_text[p][input]);
}

int snes_profile_get(const char* guid, const char* key, char* out, size_t capacity) {
    // Every frame asks for each gamepad player: a player without a pad reads no file.
    const std::string text = guid && *guid ? read_config() : std::string();
    // Called even without a guid, so that the output is emptied and 0 returned.
    return snes_pad_value_from_text(text, guid, key, out, capacity);
}

// A dead zone alone does not count as a configuration.
int launcher_binds_snes_profile_exists(const LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_snes(m) || q < 0 || !*guid_of(m, q)) return 0;
    // A small buffer is enough: the result depends on the value in the file, not on the part that
    // fits.
    char value[8];
    return snes_profile_get(guid_of(m, q), "Controls", value, sizeof value) ||
                   snes_profile_get(guid_of(m, q), "Name", value, sizeof value)
               ? 1
               : 0;
}

void launcher_binds_save_snes_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_snes(m) || q < 0 || !*guid_of(m, q)) return;
    const std::string section = snes_pad_section(guid_of(m, q));
    SnesOrderText order[kSnesOrderButtons];
    // The order comes from the player's line in the file, not from the labels in the model.
    snes_gamepad_read_config_order(q, order);
    write_key(section.c_str(), "Controls", join(order).c_str());
    write_key(section.c_str(), "Deadzone",
              std::to_string(std::clamp(m->settings.deadzone[q], 0, 100)).c_str());
    // With no name in the model, the name already in the file stays.
    if (m->texts.pad_display_name[q][0])
        write_key(section.c_str(), "Name", m->texts.pad_display_name[q]);
}

void launcher_binds_rename_snes_gamepad(LauncherModel* m, int player, const char* name) {
    const int q = player_index(player);
    if (!is_snes(m) || q < 0 || !*guid_of(m, q) || !name || !*name || !launcher_ini_line_safe(name))
        return;
    const std::string section = snes_pad_section(guid_of(m, q));
    write_key(section.c_str(), "Name", name);
    write_key(section.c_str(), "NameCustom", "1");
    plat_text_copy(m->texts.pad_display_name[q], name);
}

void launcher_binds_delete_snes_gamepad(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_snes(m) || q < 0 || !*guid_of(m, q)) return;
    const std::string section = snes_pad_section(guid_of(m, q));
    // Emptied keys read as missing, so the pad no longer counts as configured. The player's line
    // in [GamepadMap] is left alone, so the current buttons stay in use.
    for (const char* key : {"Controls", "Name", "Deadzone"}) write_key(section.c_str(), key, "");
    write_key(section.c_str(), "NameCustom", "0");
}

void launcher_binds_apply_snes_pad_profile(LauncherModel* m, int player) {
    const int q = player_index(player);
    if (!is_snes(m) || q < 0 || !*guid_of(m, q)) return;
    const std::string guid = guid_of(m, q);
    char controls[768];
    // A pad without a saved order leaves the player's current order as it is.
    if (snes_profile_get(guid.c_str(), "Controls", controls, sizeof controls))
        write_key("GamepadMap", snes_order_key(q).c_str(), controls);
    char deadzone[16];
    // A missing dead zone becomes 10, and a stored 150 becomes 100.
    m->settings.deadzone[q] = snes_profile_get(guid.c_str(), "Deadzone", deadzone, sizeof deadzone)
                                  ? std::clamp(store_atoi(deadzone), 0, 100)
                                  : 10;
    char name[64];
    if (snes_profile_get(guid.c_str(), "Name", name, sizeof name))
        plat_text_copy(m->texts.pad_display_name[q], name);
    // Runs last, when the file and the model already hold the pad's values.
    binds_reload_player(m, player);
}

void launcher_binds_hydrate_snes_pad_names(LauncherModel* m, const LauncherGamepad* pads,
                                           int count) {
    if (!is_snes(m)) return;
    const int players = std::min(m->player_count, kMaxPlayers);
    if (players < 1) return;
    const bool given = pads && count > 0;
    int taken[kMaxPlayers];
    std::fill(taken, taken + 8, -1);
    auto is_taken = [&](int pad) { return std::find(taken, taken + 8, pad) != taken + 8; };
    VortiqLauncherCSettings& s = m->settings;
    // Players whose own pad is still connected claim it before anyone else chooses, so a player
    // without a pad cannot take it. Slots hold the instance id plus one, because 0 means no pad:
    // slot 8 matches instance 7, if the guid agrees too. When two players name the same pad, the
    // lower index keeps it.
    for (int q = 0; q < players; ++q) {
        if (s.source[q] != 2) continue;
        int found = -1;
        if (s.device_slot[q] != 0 && *guid_of(m, q) && given)
            for (int i = 0; i < count && found < 0; ++i)
                if (static_cast<int64_t>(pads[i].instance_id) + 1 == s.device_slot[q] &&
                    std::strcmp(pads[i].guid, guid_of(m, q)) == 0)
                    found = i;
        if (found >= 0 && !is_taken(found)) {
            taken[q] = found;
            s.device_slot[q] = static_cast<int32_t>(pads[found].instance_id + 1);
            m->pad_instance[q] = pads[found].instance_id;
        } else {
            // The guid is kept, so the player can get the same kind of pad back once it is
            // connected again.
            s.device_slot[q] = 0;
            m->pad_instance[q] = 0;
        }
    }
    // Players still without a pad take the first free one with their guid, or the first free one
    // with any guid if they have none.
    for (int q = 0; q < players && given; ++q) {
        if (s.source[q] != 2 || taken[q] >= 0) continue;
        const bool has_guid = *guid_of(m, q) != '\0';
        for (int i = 0; i < count; ++i) {
            if (!pads[i].guid[0] || is_taken(i)) continue;
            if (has_guid && std::strcmp(pads[i].guid, guid_of(m, q)) != 0) continue;
            taken[q] = i;
            // A returning guid only needs its new instance; the player's order and dead zone stay
            // as they are.
            if (has_guid) {
                s.device_slot[q] = static_cast<int32_t>(pads[i].instance_id + 1);
                m->pad_instance[q] = pads[i].instance_id;
            } else {
                launcher_model_set_source(m, q, 2, static_cast<int>(pads[i].instance_id),
                                          pads[i].name, pads[i].guid);
                // Follows the source change because it looks the configuration up by the guid in
                // the model. It takes a player number, hence q + 1.
                launcher_binds_apply_snes_pad_profile(m, q + 1);
            }
            break;
        }
    }
    // A saved name wins over the one the pad reports. A disconnected pad without a saved name
    // keeps the name already in the model.
    for (int q = 0; q < players; ++q) {
        if (s.source[q] != 2 || !*guid_of(m, q)) continue;
        char name[64];
        if (snes_profile_get(guid_of(m, q), "Name", name, sizeof name))
            plat_text_copy(m->texts.pad_display_name[q], name);
        else if (taken[q] >= 0)
            plat_text_copy(m->texts.pad_display_name[q], pads[taken[q]].name);
    }
}
