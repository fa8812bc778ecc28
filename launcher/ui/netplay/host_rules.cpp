// Host Lobby: the address list, the room size, the Create Lobby gate and the creation itself.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/launcher_udp_port.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"

namespace {
// Holds the decisions behind the Host Lobby dialog and carries out the creation.
// np_open_host_modal checks the disc and the player's name, fixes LAN or online from the browse
// mode and fills the address list before it sets host_open. np_create_lobby checks the name and
// disc, settles the port and passes the options to the table ahead of create_room; only after
// success does it store the results, save the settings and clear host_open. Creation failures that
// have a text leave it in host_error or host_create_status.
void host_status(const char* format, const char* arg) {
    std::snprintf(np_state().host_create_status, sizeof np_state().host_create_status, format,
                  arg ? arg : "");
}

// Turns a null note into an empty string, so callers need only test the first character. Treat the
// result as possibly pointing into buffer, which must outlive its use.
const char* disc_note(const LauncherModel* m, char* buffer, size_t size) {
    const char* note = launcher_model_disc_note(m, buffer, size, nullptr);
    return note ? note : "";
}
} // namespace

// Rebuilds the list from the table, trying the single-address callback when that yields nothing.
// Given a table, host_address ends up as a list entry or as "Unavailable", and the latter keeps
// Create Lobby disabled.
void np_refresh_host_ip(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    s.address_count = 0;
    if (np->local_address_get) {
        for (int32_t i = 0; i < kNetplayMaxAddresses; ++i) {
            VortiqLauncherCNetplayAddress a{};
            if (!np->local_address_get(np->user_data, i, &a)) break;
            // The callback filled fixed arrays, so both are terminated before strcmp reads them.
            a.address[sizeof a.address - 1] = a.label[sizeof a.label - 1] = '\0';
            if (!a.address[0]) continue;
            bool seen = false;
            // Of entries with the same address the first stays, along with its label.
            for (int32_t j = 0; j < s.address_count; ++j)
                seen = seen || std::strcmp(s.addresses[j].address, a.address) == 0;
            if (!seen) s.addresses[s.address_count++] = a;
        }
    }
    if (s.address_count == 0 && np->local_address) {
        char text[64] = {};
        // The comma expression terminates the buffer before its first character is tested, and
        // runs only if the callback reported success.
        if (np->local_address(np->user_data, text, sizeof text) && (text[63] = '\0', text[0])) {
            VortiqLauncherCNetplayAddress& a = s.addresses[s.address_count++];
            a = {};
            plat_text_copy(a.address, text);
            plat_text_copy(a.label, "Local network");
        }
    }
    if (s.address_count == 0) {
        // preferred_ip is left alone here, so the earlier choice can be found again once its
        // address is back.
        plat_text_copy(m->netplay.host_address, "Unavailable");
        return;
    }
    // The remembered address is sought first, and the current one only if none is remembered. When
    // the wanted one is not listed, the first entry is taken and replaces the remembered one.
    const char* want = s.preferred_ip[0] ? s.preferred_ip : m->netplay.host_address;
    const VortiqLauncherCNetplayAddress* pick = &s.addresses[0];
    for (int32_t i = 0; i < s.address_count; ++i)
        if (std::strcmp(s.addresses[i].address, want) == 0) pick = &s.addresses[i];
    const std::string chosen = pick->address;
    plat_text_copy(m->netplay.host_address, chosen.c_str());
    plat_text_copy(s.preferred_ip, chosen.c_str());
}

// Accepts digits only, with a value of 1..65535. The limit is tested at each digit, so long input
// stops before value can overflow: "70000" fails at its fifth digit, "0" fails at the end, and
// "0080" passes as 80.
bool np_port_text_ok(const char* port) {
    if (!port || !*port) return false;
    long value = 0;
    for (const char* c = port; *c; ++c) {
        if (*c < '0' || *c > '9') return false;
        if ((value = value * 10 + (*c - '0')) > 65535) return false;
    }
    return value >= 1;
}

bool np_create_lobby_enabled(const LauncherModel* m) {
    if (!m) return false;
    const char* ip = m->netplay.host_address;
    // host_address can hold a placeholder word, so "Unavailable" and "Detecting..." count as no
    // address.
    return np_port_text_ok(m->netplay.host_port) && ip[0] && std::strcmp(ip, "Unavailable") != 0 &&
           std::strcmp(ip, "Detecting...") != 0 && launcher_model_netplay_disc_ok(m);
}

int np_host_size_count(const LauncherModel* m) {
    return std::min(launcher_model_netplay_room_max_players(m, np_state().host_as_lan != 0),
                    kMaxPlayers);
}

int np_host_max_players(const LauncherModel* m) {
    const int most = launcher_model_netplay_room_max_players(m, np_state().host_as_lan != 0);
    // Same order as in draw_size: 8 stored with a limit of 4 gives 4. np_create_lobby passes this
    // value on, so an outdated room_size cannot exceed the limit of the mode.
    return std::min(std::clamp(static_cast<int>(m->netplay.room_size), 2, 8), most);
}

void np_host_choose_size(LauncherModel* m, int n) {
    if (!m) return;
    m->netplay.room_size = n;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np && np->default_rollback) {
        const int32_t r = np->default_rollback(np->user_data, n);
        // A negative answer keeps the player's rollback setting; 0 turns it off and a positive one
        // turns it on.
        if (r >= 0) m->netplay.rollback = r != 0;
    }
}

void np_open_host_modal(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    if (!launcher_model_netplay_disc_ok(m)) {
        char note[256];
        const char* why = disc_note(m, note, sizeof note);
        return np_set_status(*why ? why : "Mount the supported .cue dump before hosting.");
    }
    // Without a player name the name dialog opens instead and this call ends with host_open
    // untouched.
    if (!*np_effective_name(m)) return np_open_name_modal(m);
    // Set before the dialog opens because the size limits, the spectator row and np_create_lobby
    // all read it.
    s.host_as_lan = s.browse_mode == kBrowseLan;
    if (!s.host_as_lan) np_connect_and_list(m);
    np_refresh_host_ip(m);
    if (!m->netplay.lobby_title[0])
        plat_text_copy(m->netplay.lobby_title,
                       (std::string(np_effective_name(m)) + "'s Lobby").c_str());
    np_wipe_secret(s.host_password, sizeof s.host_password);
    s.host_error[0] = '\0';
    s.host_open = 1;
}

void np_refresh_list(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    if (np_state().browse_mode == kBrowseLan) {
        if (np->set_browse_mode) np->set_browse_mode(np->user_data, kBrowseLan);
        if (np->refresh_lobbies) np->refresh_lobbies(np->user_data);
        m->netplay.room_list_requested = 1;
        np_set_status("");
    } else {
        np_connect_and_list(m);
    }
    // The selection is an index, and after a refresh the same index may mean another lobby.
    m->netplay.lobby_selected = -1;
}

bool np_create_lobby(LauncherModel* m, const char* settings_folder) {
    if (!m) return false;
    NetplayState& s = np_state();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    // A nonzero answer is a refusal. An empty title skips the check, since a default name replaces
    // it further down.
    if (np && np->check_name && m->netplay.lobby_title[0] &&
        np->check_name(np->user_data, m->netplay.lobby_title) != 0) {
        plat_text_copy(s.host_error, "That lobby name can't be used. Please rename the lobby.");
        return false;
    }
    if (!launcher_model_netplay_disc_ok(m)) {
        char note[256];
        const char* why = disc_note(m, note, sizeof note);
        plat_text_copy(s.host_create_status, *why ? why : "Disc TOC not valid for netplay.");
        return false;
    }
    if (!np || !np->create_room) return false;
    const bool lan = s.host_as_lan != 0;
    if (!lan) np_connect_and_list(m);

    char endpoint[96];
    std::snprintf(endpoint, sizeof endpoint, "%s:%s",
                  m->netplay.host_address[0] ? m->netplay.host_address : "127.0.0.1",
                  m->netplay.host_port[0] ? m->netplay.host_port : "7777");
    const int port = launcher_endpoint_port(endpoint);
    // A LAN room insists on the typed port and reports it when taken, without moving to another.
    if (lan) {
        if (!launcher_udp_port_available(static_cast<unsigned>(port))) {
            host_status("Port %s is already in use. Choose a different port for this LAN lobby.",
                        m->netplay.host_port);
            return false;
        }
    } else {
        // An online room may move upwards through 32 ports: with 7777 taken and 7778 free,
        // endpoint is rewritten to end in 7778.
        const int free = launcher_udp_find_free_port(port, 32);
        if (free < 0 ||
            (free != port && launcher_endpoint_set_port(endpoint, sizeof endpoint,
                                                        static_cast<unsigned>(free)) != 0)) {
            host_status("No free UDP port near %s. Try again.", m->netplay.host_port);
            return false;
        }
    }
    const char* name = m->netplay.lobby_title[0] ? m->netplay.lobby_title : "Netplay Lobby";
    const int players = np_host_max_players(m);
    void* u = np->user_data;
    // create_room does not take these three options as arguments, so they are handed over before
    // it.
    if (np->set_rollback_enabled) np->set_rollback_enabled(u, m->netplay.rollback ? 1 : 0);
    if (np->set_input_prediction) np->set_input_prediction(u, m->netplay.manual_input_prediction);
    if (np->set_input_delay) np->set_input_delay(u, m->netplay.manual_input_delay);
    const int32_t r =
        np->create_room(u, name, endpoint, s.host_password, &m->settings, lan ? 1 : 0, players);
    // Possible despite the probe above, which holds nothing: another program can take the port in
    // between. Failures return before the wipe below, so the password stays for another try.
    if (r == -4) {
        host_status(lan ? "Port %s is already in use. Choose a different port for this LAN lobby."
                        : "No free UDP port near %s. Try again.",
                    m->netplay.host_port);
        return false;
    }
    if (r != 0) {
        host_status("%s", "Could not create lobby.");
        return false;
    }
    // The port may have moved, so it is read back from endpoint into the model before the settings
    // are saved.
    if (const char* colon = std::strrchr(endpoint, ':'))
        plat_text_copy(m->netplay.host_port, colon + 1);
    plat_text_copy(s.room_lan_address, endpoint);
    plat_text_copy(s.preferred_ip, m->netplay.host_address);
    np_save_network_settings(m, settings_folder);
    s.room_size_cache = players;
    s.host_create_status[0] = '\0';
    // The password went to the host; the launcher keeps no copy.
    np_wipe_secret(s.host_password, sizeof s.host_password);
    // A room also counts as LAN when online was asked for but the table reports no connection or
    // has no connected callback.
    s.room_is_lan = lan || !(np->connected && np->connected(u) != 0);
    s.host_open = 0;
    return true;
}
