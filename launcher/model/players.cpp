// How many players the interface shows and how their tabs map to controller ports, the
// multitap and virtual-stylus switches, dead zones, mouse and gyro values, and the
// skip-launcher confirmation.
#include <cstring>

#include "launcher/api/netplay.h"
#include "launcher/api/peripheral.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

namespace {

// Turns the game's player count, the profile and the host's port mask into the players, tabs and
// controller ports shown, and edits the related settings. Tabs depend on the visible player count
// unless the host gives a mask, and a tab becomes a port only through
// launcher_model_controller_port. Stored choices can outlive a change of these counts, so the
// selected tab is limited again when read. The setters force values into range or ignore a switch
// that is not available, and change only the model in memory.
int player_index(int player) { return lm_clamp(player, 0, kMaxPlayers - 1); }

// Counts the ports in the host's mask: 0b0101 gives 2.
int set_bits(uint8_t mask) {
    int n = 0;
    for (int bit = 0; bit < 8; ++bit) n += (mask >> bit) & 1;
    return n;
}

// A multitap matters only for a PlayStation game with more than two players.
bool psx_multi(const LauncherModel* m) {
    return m->player_count > 2 && launcher_model_is_playstation(m);
}

bool analog_multitap_possible(const LauncherModel* m) {
    // Every player fixed to the keyboard layout leaves nothing analog to share.
    return psx_multi(m) && !(!m->host.pad_mode_choice && m->host.pad_mode_default == 2);
}

} // namespace

// A missing model, profile or profile id gives false; the id passed in must not be null.
bool launcher_model_profile_is(const LauncherModel* m, const char* id) {
    return m && m->profile && m->profile->id && std::strcmp(m->profile->id, id) == 0;
}

bool launcher_model_is_playstation(const LauncherModel* m) {
    return launcher_model_profile_is(m, "psx");
}

int launcher_model_visible_player_count(const LauncherModel* m) {
    if (!m) return 1;
    const VortiqLauncherCSettings& s = m->settings;
    // A one-player game shows a second player when either of the first two sources is 3, but only
    // while the host offers the mouse as a source.
    if (m->player_count <= 1)
        return (m->host.mouse_source_offered && (s.source[0] == 3 || s.source[1] == 3)) ? 2 : 1;
    if (m->player_count == 2) return 2;
    // Without the multitap a five-player PlayStation game shows two players; with it, the count is
    // limited only by kMaxPlayers.
    if (launcher_model_is_playstation(m) && !s.multitap) return 2;
    return m->player_count > kMaxPlayers ? kMaxPlayers : m->player_count;
}

int launcher_model_player_tabs(const LauncherModel* m) {
    if (!m || m->host.peripherals_panel) return 0;
    uint8_t mask = m->host.controller_port_mask;
    int tabs = mask ? set_bits(mask) : launcher_model_visible_player_count(m);
    // A single controller needs no tab bar, so the answer is 0 or at least 2.
    return tabs == 1 ? 0 : tabs;
}

int launcher_model_player_tab(const LauncherModel* m) {
    int tabs = launcher_model_player_tabs(m);
    // The stored tab may be beyond the current ones, for example after the multitap is switched
    // off. It is limited here and not overwritten, so it returns when the tabs do.
    return tabs == 0 ? 0 : lm_clamp(m->player_tab, 0, tabs - 1);
}

void launcher_model_set_player_tab(LauncherModel* m, int tab) {
    if (m) m->player_tab = lm_clamp(tab, 0, kMaxPlayers - 1);
}

int launcher_model_controller_port(const LauncherModel* m, int tab) {
    if (tab < 0) return -1;
    uint8_t mask = m ? m->host.controller_port_mask : 0;
    if (mask) {
        // Tab n is the nth set bit, and tab counts down only on set bits. With mask 0b1010, tab 0
        // is port 1, tab 1 is port 3 and tab 2 gives -1.
        for (int bit = 0; bit < 8; ++bit)
            if (((mask >> bit) & 1) && tab-- == 0) return bit;
        return -1;
    }
    return tab < launcher_model_visible_player_count(m) ? tab : -1;
}

const VortiqLauncherCFixedController* launcher_model_fixed_controller(const LauncherModel* m,
                                                                      int port) {
    const VortiqLauncherCFixedController* fc = m ? m->host.fixed_controller : nullptr;
    // A fixed controller without a title is treated as absent, as is one on another port.
    return (fc && fc->port == port && fc->title && fc->title[0]) ? fc : nullptr;
}

bool launcher_model_fixed_test_hidden(const LauncherModel* m) {
    const VortiqLauncherCFixedController* fc = m ? m->host.fixed_controller : nullptr;
    // False here means there is no test to hide, not that one is on screen.
    if (!fc || !fc->test) return false;
    const bool shown = view_of(m) == View::dashboard &&
                       fc->port == launcher_model_controller_port(m, launcher_model_player_tab(m));
    return !shown;
}

int launcher_model_dashboard_tabbed(const LauncherModel* m) {
    return (m && m->profile && m->profile->tabs) ? 1 : 0;
}

int launcher_model_netplay_room_max_players(const LauncherModel* m, bool flag) {
    if (!m) return 2;
    const VortiqLauncherCNetplayCallbacks* np = m->host.netplay_callbacks;
    // np is used without a null test, so netplay_on may be set only while the callbacks exist.
    if (m->host_facts.netplay_on && np->room_max_players) {
        int32_t most = np->room_max_players(np->user_data, flag ? 1 : 0);
        // An answer of 12 becomes 8. An answer of 1 or less is no use for a room, so the game's
        // own player count decides.
        if (most > 1) return most > 8 ? 8 : most;
    }
    return m->player_count <= 1 ? 2
                                : (m->player_count > kMaxPlayers ? kMaxPlayers : m->player_count);
}

int launcher_model_multitap_available(const LauncherModel* m) { return m && psx_multi(m); }

int launcher_model_multitap_enabled(const LauncherModel* m) {
    // The stored switch can stay on while another game is shown; it counts only where a multitap
    // is possible.
    return m && psx_multi(m) && m->settings.multitap;
}

void launcher_model_toggle_multitap(LauncherModel* m) {
    if (!m || !psx_multi(m)) return;
    m->settings.multitap = m->settings.multitap ? 0 : 1;
    int visible =
        m->settings.multitap ? (m->player_count > kMaxPlayers ? kMaxPlayers : m->player_count) : 2;
    // Switching off leaves two players, so a configured player of index 4 moves to 1 and does not
    // point at one no longer shown.
    if (m->config_player >= visible) m->config_player = visible - 1;
}

int launcher_model_multitap_analog_available(const LauncherModel* m) {
    return m && analog_multitap_possible(m);
}

int launcher_model_multitap_analog_enabled(const LauncherModel* m) {
    return m && analog_multitap_possible(m) && m->settings.multitap_analog;
}

void launcher_model_toggle_multitap_analog(LauncherModel* m) {
    if (m && analog_multitap_possible(m))
        m->settings.multitap_analog = m->settings.multitap_analog ? 0 : 1;
}

int launcher_model_virtual_stylus_available(const LauncherModel* m) {
    return m && m->host.virtual_stylus_offered;
}

int launcher_model_virtual_stylus_enabled(const LauncherModel* m) {
    // 0 counts as on, so only a negative value is off. The toggle writes 1 or -1: from 0 it goes
    // to -1, then to 1.
    return m && m->host.virtual_stylus_offered && m->settings.virtual_stylus >= 0;
}

void launcher_model_toggle_virtual_stylus(LauncherModel* m) {
    if (m && m->host.virtual_stylus_offered)
        m->settings.virtual_stylus = m->settings.virtual_stylus < 0 ? 1 : -1;
}

int launcher_model_deadzone_delta(LauncherModel* m, int player, int delta) {
    if (!m) return 0;
    int32_t& dz = m->settings.deadzone[player_index(player)];
    // The sum is taken in 64 bits, so a huge delta cannot overflow before the limit of 0 to 100:
    // 95 plus 10 gives 100.
    int64_t v = static_cast<int64_t>(dz) + delta;
    dz = static_cast<int32_t>(v < 0 ? 0 : (v > 100 ? 100 : v));
    // The result is 0 in every case; the new value must be read from the settings.
    return 0;
}

void launcher_model_set_deadzone(LauncherModel* m, int player, int value) {
    // A player number out of range is limited too, so it changes the first or last player.
    if (m) m->settings.deadzone[player_index(player)] = lm_clamp(value, 0, 100);
}

void launcher_model_set_mouse_sensitivity(LauncherModel* m, float value) {
    if (!m) return;
    // A NaN fails both tests and would stay; the lower bound takes it.
    if (!(value >= 0.01f)) value = 0.01f;
    if (value > 0.5f) value = 0.5f;
    m->settings.mouse_sensitivity = value;
}

void launcher_model_toggle_mouse_invert_x(LauncherModel* m) {
    if (m) m->settings.mouse_invert_x = m->settings.mouse_invert_x ? 0 : 1;
}

void launcher_model_toggle_mouse_invert_y(LauncherModel* m) {
    if (m) m->settings.mouse_invert_y = m->settings.mouse_invert_y ? 0 : 1;
}

void launcher_model_set_mouse_bind(LauncherModel* m, int index, int32_t code) {
    // Only three binds exist, and other indexes are ignored. Every negative code is stored as -1,
    // so unbound has one value.
    if (m && index >= 0 && index <= 2) m->settings.mouse_bind[index] = code < 0 ? -1 : code;
}

void launcher_model_set_gyro_sensitivity(LauncherModel* m, float value) {
    if (!m || !m->host.gyro_offered) return;
    // Written as a negated test so that NaN also becomes 0.25, as with the mouse sensitivity.
    if (!(value >= 0.25f)) value = 0.25f;
    if (value > 4.0f) value = 4.0f;
    m->settings.gyro_sensitivity = value;
}

void launcher_model_request_skip_toggle(LauncherModel* m) {
    if (!m) return;
    // Switching the skip off takes effect at once. Switching it on only raises the question, and
    // the setting changes in launcher_model_skip_confirm.
    if (m->settings.skip_launcher)
        m->settings.skip_launcher = 0;
    else
        m->skip_confirm_pending = 1;
}

void launcher_model_skip_confirm(LauncherModel* m) {
    if (!m) return;
    m->settings.skip_launcher = 1;
    m->skip_confirm_pending = 0;
}

void launcher_model_skip_cancel(LauncherModel* m) {
    // The setting itself is not touched, so after a cancel the launcher still opens.
    if (m) m->skip_confirm_pending = 0;
}

int launcher_model_set_player_name(LauncherModel* m, const char* name) {
    if (!m || !name) return 0;
    const size_t n = std::strlen(name);
    if (n >= sizeof m->settings.player_name) return 0; // never stored cut: a cut name is another
    // An empty name skips the host's check, so a player can always clear the name.
    if (n > 0 && m->host.player_name_check && !m->host.player_name_check(name)) return 0;
    // The length test above leaves room for the terminator, which the extra byte copies.
    std::memcpy(m->settings.player_name, name, n + 1);
    return 1;
}

const char* launcher_model_player_name_rule(const LauncherModel* m) {
    const char* rule = m ? m->host.player_name_rule : nullptr;
    // The text belongs to the host or is a literal, so the caller must not free it.
    return rule && rule[0] ? rule : "This player name cannot be used.";
}
