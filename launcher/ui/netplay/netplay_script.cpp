// The automation script's netplay verbs: host or join a LAN room by address, wait for players,
// latency or chat, start the match and wait for the launch. Numbers are whole decimal numbers
// within their range; anything else refuses the command.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/api/cartridge.h"
#include "launcher/model/discs.h"
#include "launcher/model/model.h"
#include "launcher/ui/netplay/launcher_udp_port.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"

namespace {
// On a match, rest points into text just behind the prefix, so it lives only as long as the
// command does; on a mismatch it is left alone.
bool starts(const char* text, const char* prefix, const char** rest) {
    const size_t n = std::strlen(prefix);
    if (std::strncmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

// The table's own answer wins. A table without in_room falls back on the flag that host() and
// join() set after a success.
bool in_room(const VortiqLauncherCNetplayCallbacks* np) {
    if (np->in_room) return np->in_room(np->user_data) != 0;
    return np_state().room_is_lan != 0;
}

// -1 in the log means that the table cannot report its delay.
int backend_delay(const VortiqLauncherCNetplayCallbacks* np) {
    return np->input_delay ? np->input_delay(np->user_data) : -1;
}

// The log's auto value is the manual flag turned round: 1 while no manual delay is set.
int auto_delay(const LauncherModel* m) { return m->netplay.manual_input_delay_on ? 0 : 1; }

// Answers 1 once the room exists and -1 for every refusal, never 0: hosting does not wait.
int host(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np, const char* text) {
    if (!np->create_room || !launcher_model_netplay_disc_ok(m)) return -1;
    const size_t len = std::strlen(text);
    // 95 characters and the terminator just fill room_lan_address[96]; a longer text would be
    // stored cut.
    if (len == 0 || len > 95) return -1;
    const int port = launcher_endpoint_port(text);
    // The port is tried before anything is sent to the table, so a busy one refuses the command
    // with the room settings untouched.
    if (port <= 0 || !launcher_udp_port_available(static_cast<unsigned>(port))) return -1;
    void* u = np->user_data;
    // Rollback, prediction and delay reach the table before create_room; each setter is optional
    // and skipped when null.
    if (np->set_rollback_enabled) np->set_rollback_enabled(u, m->netplay.rollback ? 1 : 0);
    if (np->set_input_prediction) np->set_input_prediction(u, m->netplay.manual_input_prediction);
    if (np->set_input_delay) np->set_input_delay(u, m->netplay.manual_input_delay);
    const int players = np_host_max_players(m);
    m->netplay.room_size = players;
    if (np->create_room(u, "Native LAN check", text, "", &m->settings, 1, players) != 0) return -1;
    // The state is marked as a LAN room only after create_room answered 0, so a failure leaves
    // these fields as they were.
    NetplayState& s = np_state();
    s.room_size_cache = players;
    s.room_is_lan = s.host_as_lan = 1;
    plat_text_copy(s.room_lan_address, text);
    std::fprintf(stderr, "[dbg] netplay-host seated=%d auto=%d\n",
                 np->in_room ? static_cast<int>(np->in_room(u)) : 0, auto_delay(m));
    return 1;
}

// Takes "address,guest" split at the first comma: "host:7777,Guest2" joins the room id
// "lan:host:7777" as "Guest2". Later commas stay in the guest name, and an empty name is passed
// on.
int join(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np, const char* text) {
    if (!np->join_room || !launcher_model_netplay_disc_ok(m)) return -1;
    const char* comma = std::strchr(text, ',');
    if (!comma) return -1;
    const std::string address(text, comma);
    const char* guest = comma + 1;
    if (address.empty() || address.size() > 95 || std::strlen(guest) > 63) return -1;
    const std::string id = "lan:" + address;
    if (np->join_room(np->user_data, id.c_str(), "", guest) != 0) return -1;
    NetplayState& s = np_state();
    s.room_is_lan = 1;
    s.room_size_cache = launcher_model_netplay_room_max_players(m, true);
    plat_text_copy(s.room_lan_address, address.c_str());
    return 1;
}

// Peers are the members other than the local player; the largest round-trip time, -1 none.
int peers(const VortiqLauncherCNetplayCallbacks* np, int* rtt) {
    // Calls member_count without testing it, so the caller must. Without member_get the loop never
    // runs and the result is 0 peers with a time of -1.
    int n = 0;
    *rtt = -1;
    const int32_t count = np->member_count(np->user_data);
    for (int32_t i = 0; np->member_get && i < count; ++i) {
        VortiqLauncherCNetplayMember mem{};
        if (!np->member_get(np->user_data, i, &mem) || mem.local) continue;
        ++n;
        *rtt = std::max(*rtt, static_cast<int>(mem.rtt_ms));
    }
    return n;
}

// 1 means started, 0 not ready yet, -1 refused because this player is not the host or the start
// failed.
int play(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np) {
    if (!in_room(np)) return 0;
    LobbySnapshot snap;
    np_lobby_snapshot(m, np, &snap);
    if (!snap.local_is_host) return -1;
    // Too few seated players or files still missing can change by themselves, so they answer 0
    // rather than -1.
    if (snap.seated < 2 || snap.cant_launch || snap.needs_mods > 0 || snap.needs_files > 0 ||
        snap.local_missing > 0)
        return 0;
    // Read before the start, so the log shows the latency the match was started with; the delays
    // are read after it.
    const int rtt = np_lobby_max_peer_rtt_ms(np);
    const bool ok = np_lobby_start(m, np);
    std::fprintf(stderr,
                 "[dbg] netplay-start rtt_ms=%d auto=%d delay=%d backend_delay=%d rollback=%d\n",
                 rtt, auto_delay(m), static_cast<int>(m->netplay.manual_input_delay),
                 backend_delay(np), m->netplay.rollback ? 1 : 0);
    return ok ? 1 : -1;
}
} // namespace

bool np_parse_whole(const char* text, long lo, long hi, long* out) {
    // strtol would accept leading blanks and a sign, so the first character must be a digit.
    if (!text || *text < '0' || *text > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // errno catches overflow and end catches trailing text. With the range 2 to 4, "3" passes
    // while "3x", "+3" and "5" are refused, and out is written only on success.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Each verb answers 1 for done, 0 for not yet, and -1 for a refused or unknown command.
int np_debug_lan_command(LauncherModel* m, const char* command) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !command) return -1;
    // Pumped ahead of the verbs, so that a wait reads the table after its update.
    np_pump(m);
    void* u = np->user_data;
    NetplayState& s = np_state();
    const char* a = nullptr;
    long n = 0;
    if (starts(command, "panel=", &a)) {
        const VortiqLauncherCCartridgeLibrary* lib =
            static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
        // The side tabs can be switched only with a cartridge library whose tpak_mode is set.
        if (!lib || !lib->tpak_mode) return -1;
        if (std::strcmp(a, "cartridges") == 0)
            s.lobby_side_tab = 0;
        else if (std::strcmp(a, "chat") == 0)
            s.lobby_side_tab = 1;
        else
            return -1;
        return 1;
    }
    if (starts(command, "chat=", &a)) {
        if (!s.room_is_lan || !np->chat_send) return -1;
        return np->chat_send(u, a) == 0 ? 1 : -1;
    }
    if (starts(command, "wait-chat=", &a)) {
        if (!np_parse_whole(a, 1, 64, &n) || !np->chat_count) return -1;
        // At least n lines are enough here, unlike wait-players, which wants an exact number.
        return np->chat_count(u) >= n ? 1 : 0;
    }
    if (std::strcmp(command, "leave") == 0) {
        if (!in_room(np)) return -1;
        np_leave_lobby(m);
        return 1;
    }
    if (starts(command, "host=", &a)) return host(m, np, a);
    if (starts(command, "join=", &a)) return join(m, np, a);
    if (starts(command, "wait-players=", &a)) {
        if (!np_parse_whole(a, 2, 4, &n)) return -1;
        // Not being in a room yet counts as waiting, not as an error.
        if (!in_room(np) || !np->member_count) return 0;
        // The count includes the local player and must match exactly: with three members,
        // wait-players=2 answers 0.
        return np->member_count(u) == n ? 1 : 0;
    }
    if (starts(command, "wait-rtt=", &a)) {
        if (!np_parse_whole(a, 0, 60000, &n)) return -1;
        if (!in_room(np) || !np->member_count) return 0;
        int rtt = -1;
        const int count = peers(np, &rtt);
        // peers() leaves -1 when no time is known, so even wait-rtt=0 holds until a peer reports a
        // time of 0 or more.
        if (count < 1 || rtt < n) return 0;
        std::fprintf(stderr,
                     "[dbg] netplay-room peers=%d rtt_ms=%d auto=%d delay=%d backend_delay=%d\n",
                     count, rtt, auto_delay(m), static_cast<int>(m->netplay.manual_input_delay),
                     backend_delay(np));
        return 1;
    }
    if (std::strcmp(command, "play") == 0) return play(m, np);
    // Named here so that the verb is not refused by the -1 below.
    if (std::strcmp(command, "wait-start") == 0) return 0;
    return -1;
}
