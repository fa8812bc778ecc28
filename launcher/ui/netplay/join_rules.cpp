// Joining a room: the selected lobby row, the password prompt of a locked one and Join Direct by
// address, with the Network Settings form beside them. The password goes to the host's table
// and nowhere else: it is wiped once the join is done or put off.
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/launcher_udp_port.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"

namespace {
// What each way of joining says for the table's refusals; null: the general text.
struct JoinTexts {
    const char* wrong_password;
    const char* no_room;
    const char* failed;
};

void wipe_password() { np_wipe_secret(np_state().join_password, sizeof np_state().join_password); }

// A guest endpoint, then join_room; on success the room's kind, address and size. size_hint
// is the lobby's maximum players (1 or less: the game's largest room of that kind).
bool join(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np, const char* id,
          const char* password, int32_t size_hint, const JoinTexts& texts) {
    char guest[64];
    if (launcher_udp_prepare_guest_bind(guest, sizeof guest) != 0) {
        np_set_status("No free UDP port near 7778. Try again.");
        return false;
    }
    const int32_t r = np->join_room(np->user_data, id, password, guest);
    if (r != 0) {
        const char* why = r == -2 && texts.wrong_password ? texts.wrong_password
                          : r == -3                       ? texts.no_room
                                                          : texts.failed;
        np_set_status(why);
        return false;
    }
    NetplayState& s = np_state();
    s.room_is_lan = std::strncmp(id, "lan:", 4) == 0;
    plat_text_copy(s.room_lan_address, s.room_is_lan ? id + 4 : "");
    s.room_size_cache =
        size_hint > 1 ? size_hint : launcher_model_netplay_room_max_players(m, s.room_is_lan != 0);
    return true;
}

// The selected row's lobby, terminated; false when the table does not fill it.
bool selected_lobby(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                    VortiqLauncherCNetplayLobby* lobby) {
    *lobby = {};
    if (!np->lobby_get || !np->lobby_get(np->user_data, m->netplay.lobby_selected, lobby))
        return false;
    lobby->id[sizeof lobby->id - 1] = '\0';
    lobby->name[sizeof lobby->name - 1] = '\0';
    return true;
}

const char* table_server(const LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    return np && np->server_url ? np_text(np->server_url(np->user_data)) : "";
}
} // namespace

void np_join_selected(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    if (m->netplay.lobby_selected < 0) return np_set_status("Select a lobby from the server list.");
    VortiqLauncherCNetplayLobby lobby;
    if (!selected_lobby(m, np, &lobby))
        return np_set_status("Selected lobby is no longer available.");
    if (lobby.locked) {
        wipe_password();
        s.password_prompt_open = 1;
        return;
    }
    if (!np->join_room) return;
    join(m, np, lobby.id, "", lobby.max_players,
         {nullptr,
          "No LAN/Direct IP lobby at that address. If the host is online, join from the server "
          "list.",
          "Could not join lobby."});
}

void np_open_network_settings(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    // A table without an address keeps the setting the file gave, so Cancel loses nothing.
    if (const char* url = table_server(m); *url) plat_text_copy(m->netplay.server, url);
    plat_text_copy(s.server_before, m->netplay.server);
    s.network_settings_open = 1;
}

void np_cancel_network_settings(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    const char* url = table_server(m);
    plat_text_copy(m->netplay.server, *url ? url : s.server_before);
    s.network_settings_open = 0;
}

bool np_confirm_network_settings(LauncherModel* m, const char* settings_folder) {
    if (!m || !m->netplay.server[0]) return false;
    if (const VortiqLauncherCNetplayCallbacks* np = np_table(m); np && np->set_server_url)
        np->set_server_url(np->user_data, m->netplay.server);
    np_save_network_settings(m, settings_folder);
    np_connect_and_list(m);
    np_state().network_settings_open = 0;
    return true;
}

bool np_join_with_password(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !np->lobby_get || !np->join_room) return false;
    VortiqLauncherCNetplayLobby lobby;
    if (!selected_lobby(m, np, &lobby)) return false;
    NetplayState& s = np_state();
    if (!join(m, np, lobby.id, s.join_password, lobby.max_players,
              {"Incorrect password.", "No LAN/Direct IP lobby at that address.",
               "Could not join lobby."}))
        return false;
    np_close_password_prompt();
    np_set_status("");
    return true;
}

void np_close_password_prompt() {
    wipe_password();
    np_state().password_prompt_open = 0;
}

bool np_direct_host(const char* text, std::string* host) {
    if (!text) return false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* a = text;
    while (blank(*a)) ++a;
    const char* b = a + std::strlen(a);
    while (b > a && blank(b[-1])) --b;
    if (a == b) return false;
    for (const char* c = a; c < b; ++c)
        if (blank(*c) || static_cast<unsigned char>(*c) < 0x20 || *c == 0x7f) return false;
    host->assign(a, b);
    return true;
}

bool np_join_direct_enabled(const LauncherModel* m) {
    std::string host;
    return m && np_direct_host(m->netplay.join_address, &host) &&
           np_port_text_ok(m->netplay.join_port);
}

bool np_join_direct(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    std::string host;
    if (!np || !np->join_room || !np_direct_host(m->netplay.join_address, &host) ||
        !np_port_text_ok(m->netplay.join_port))
        return false;
    char id[96]; // a 63-byte address and a 5-digit port always fit
    std::snprintf(id, sizeof id, "lan:%s:%s", host.c_str(), m->netplay.join_port);
    if (!join(m, np, id, np_state().join_password, 0,
              {"Incorrect password.",
               "No response from that IP:port. Check the host is in the LAN waiting room, UDP is "
               "forwarded, and the firewall allows the game port.",
               "Could not join (lobby full, already started, or game/version mismatch)."}))
        return false;
    np_close_join_direct();
    np_set_status("");
    return true;
}

void np_close_join_direct() {
    wipe_password();
    np_state().join_direct_open = 0;
}
