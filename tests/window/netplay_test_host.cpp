// A test host that offers netplay through a small netplay table of the tests backed by a
// loopback UDP service, so two launcher processes on this machine can host, join and start a
// match by the automation script's netplay verbs.
//   netplay_test_host LAUNCHER_DIR GAME_PATH PLAYER_NAME
// The service: the host's room listens on its endpoint; a guest sends "JOIN name" from its
// own endpoint and the host answers "ROOM host-name guest-name"; every frame each side says
// "READY n" with its ready state; "START" from the host starts the match on both. It prints
// "result=%d" when the window returns.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/netplay.h"
#include "launcher/api/settings.h"
#include "tests/window/ds_test_config.h"

namespace {
#ifdef _WIN32
using Socket = SOCKET;
#else
using Socket = int;
#endif

// Holds the whole service state of this process. The callbacks ignore their user pointer and work
// on the one global lb, so a process is either the host or the guest of a single room.
struct Loopback {
    Socket fd{};
    bool open = false;
    sockaddr_in peer{};
    bool has_peer = false;
    // started and consumed are never cleared, so a process offers at most one match.
    bool in_room = false, host = false, peer_ready = false, started = false, consumed = false;
    int32_t delay = 4, prediction = 8, rollback = 1, local_ready = 0;
    std::string name, peer_name;
};
Loopback lb;

bool parse(const char* endpoint, sockaddr_in* out) {
    const char* colon = std::strrchr(endpoint, ':');
    if (!colon) return false;
    const std::string ip(endpoint, colon);
    *out = {};
    out->sin_family = AF_INET;
    out->sin_port = htons(static_cast<uint16_t>(std::atoi(colon + 1)));
    out->sin_addr.s_addr = inet_addr(ip.c_str());
    return true;
}

// Both roles bind, the host to its room's endpoint and the guest to its own, so that replies have
// a fixed port to reach. A taken port leaves lb.open false, and the callers report 1.
bool bind_to(const char* endpoint) {
    sockaddr_in a{};
    if (!parse(endpoint, &a)) return false;
    lb.fd = socket(AF_INET, SOCK_DGRAM, 0);
#ifdef _WIN32
    // The socket must not block: pump reads until nothing is waiting, and a blocking read would
    // stall the window there.
    u_long on = 1;
    ioctlsocket(lb.fd, FIONBIO, &on);
#else
    fcntl(lb.fd, F_SETFL, O_NONBLOCK);
#endif
    lb.open = bind(lb.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    return lb.open;
}

// Sends one datagram, without a terminating null. Until the socket is bound and a peer is known
// the text is dropped silently; on the host that lasts until the first JOIN.
void say(const std::string& text) {
    if (!lb.open || !lb.has_peer) return;
    sendto(lb.fd, text.c_str(), static_cast<int>(text.size()), 0,
           reinterpret_cast<const sockaddr*>(&lb.peer), sizeof lb.peer);
}

// Drains every waiting datagram first, then sends this side's state, so a ROOM answer read in this
// pass already stops the JOIN below.
void pump(void*) {
    char buf[256];
    for (;;) {
        sockaddr_in from{};
#ifdef _WIN32
        int len = sizeof from;
#else
        socklen_t len = sizeof from;
#endif
        // One byte is held back for the terminator: n is at most 255, which keeps buf[n] inside
        // the array.
        const int n = static_cast<int>(
            recvfrom(lb.fd, buf, sizeof buf - 1, 0, reinterpret_cast<sockaddr*>(&from), &len));
        if (!lb.open || n <= 0) break;
        buf[n] = '\0';
        const std::string msg = buf;
        if (lb.host && msg.rfind("JOIN ", 0) == 0) {
            // The host learns the guest's address from the datagram itself. It must be stored
            // before say, which sends to lb.peer.
            lb.peer = from;
            lb.has_peer = true;
            lb.peer_name = msg.substr(5);
            say("ROOM " + lb.name + " " + lb.peer_name);
        } else if (!lb.host && msg.rfind("ROOM ", 0) == 0) {
            const std::string rest = msg.substr(5);
            // "ROOM Hosty Guesty" leaves "Hosty Guesty", and the cut at the first space gives
            // "Hosty".
            lb.peer_name = rest.substr(0, rest.find(' '));
        } else if (msg.rfind("READY ", 0) == 0) {
            lb.peer_ready = msg[6] == '1';
        } else if (msg == "START" && !lb.host) {
            lb.started = true;
            std::fprintf(stderr, "[dbg] test-service start\n");
        }
    }
    // Repeated until the host's name arrives, so a guest that joins before the room exists, or
    // whose JOIN is lost, still gets in.
    if (!lb.host && lb.in_room && lb.peer_name.empty()) say("JOIN " + lb.name);
    if (lb.in_room) say(std::string("READY ") + (lb.local_ready ? "1" : "0"));
}

int32_t create_room(void*, const char*, const char* endpoint, const char*, VortiqLauncherCSettings*,
                    int32_t, int32_t) {
    if (!bind_to(endpoint)) return 1;
    lb.in_room = lb.host = true;
    return 0;
}

int32_t join_room(void*, const char* id, const char*, const char* guest) {
    if (std::strncmp(id, "lan:", 4) != 0 || !parse(id + 4, &lb.peer) || !bind_to(guest)) return 1;
    lb.has_peer = true;
    lb.in_room = true;
    say("JOIN " + lb.name);
    return 0;
}

int32_t member_count(void*) { return lb.in_room ? (lb.peer_name.empty() ? 1 : 2) : 0; }
// Index 0 is the local player on both sides, so the index is not the seat.
int32_t member_get(void*, int32_t i, VortiqLauncherCNetplayMember* out) {
    if (i < 0 || i >= member_count(nullptr)) return 0;
    const bool local = i == 0;
    // On the host, index 0 gives true == true, seat 0, and index 1 gives seat 1. On the guest,
    // index 0 gives true == false, seat 1, and index 1 gives false == false, seat 0.
    const bool seat_zero = local == lb.host; // the host sits in seat 0
    std::snprintf(out->name, sizeof out->name, "%s",
                  local ? lb.name.c_str() : lb.peer_name.c_str());
    out->seat = seat_zero ? 0 : 1;
    out->local = local;
    out->host = seat_zero;
    out->ready = local ? lb.local_ready : lb.peer_ready;
    // Nothing is measured; the fixed 1 is what the window test expects in "netplay-start
    // rtt_ms=1".
    out->rtt_ms = local ? 0 : 1;
    // The picture test looks for the German flag in the host's own row, so the local country has
    // to stay "DE".
    std::snprintf(out->country, sizeof out->country, "%s", local ? "DE" : "JP");
    return 1;
}

// Refuses with 1 on a guest, or while the guest's latest READY was not 1.
int32_t start_match(void*, VortiqLauncherCSettings*) {
    if (!lb.host || !lb.peer_ready) return 1;
    say("START");
    lb.started = true;
    return 0;
}
int32_t match_ready(void*) { return lb.started && !lb.consumed; }
int32_t match_take(void*, VortiqLauncherCNetplayMatch* out) {
    if (!lb.started) return 0;
    *out = {};
    out->enabled = 1;
    // Agrees with the seats of member_get; the window test checks slot 0 for the host and slot 1
    // for the guest.
    out->local_slot = lb.host ? 0 : 1;
    out->input_delay = lb.delay;
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
#ifdef _WIN32
    WSADATA wsa;
    // Winsock needs this before the first socket call, which comes from the callbacks while the
    // window runs.
    WSAStartup(MAKEWORD(2, 2), &wsa);
#endif
    lb.name = argv[3];
    VortiqLauncherCNetplayCallbacks np{};
    np.pump = pump;
    np.create_room = create_room;
    np.join_room = join_room;
    np.leave_room = [](void*) { lb.in_room = false; };
    np.in_room = [](void*) -> int32_t { return lb.in_room; };
    np.local_is_host = [](void*) -> int32_t { return lb.host; };
    np.member_count = member_count;
    np.member_get = member_get;
    np.start_match = start_match;
    np.match_ready = match_ready;
    np.match_take = match_take;
    np.match_consume = [](void*) { lb.consumed = true; };
    np.room_size = [](void*) -> int32_t { return 2; };
    np.room_max_players = [](void*, int32_t) -> int32_t { return 2; };
    np.input_delay = [](void*) { return lb.delay; };
    np.set_input_delay = [](void*, int32_t v) { lb.delay = v; };
    np.set_input_prediction = [](void*, int32_t v) { lb.prediction = v; };
    np.rollback_enabled = [](void*) { return lb.rollback; };
    np.set_rollback_enabled = [](void*, int32_t v) { lb.rollback = v; };
    np.set_local_ready = [](void*, int32_t r) { lb.local_ready = r; };

    VortiqLauncherCSettings settings{};
    std::snprintf(settings.player_name, sizeof settings.player_name, "%s", argv[3]);
    std::snprintf(settings.netplay_name, sizeof settings.netplay_name, "%s", argv[3]);
    // Copied after the names are set, so the defaults carry the player's name too.
    VortiqLauncherCSettings defaults = settings;
    const char* const sha1[] = {VTR_ROM_SHA1};
    VortiqLauncherCConfig config = ds_test_config(&defaults, 2, sha1);
    config.netplay_enabled = 1;
    // The config holds only a pointer, so np must outlive the window call below.
    config.netplay_callbacks = &np;
    char chosen[1024] = {};
    const int32_t r = vortiq_launcher_run_window("Vantaris netplay", &settings, &config, argv[1],
                                                 argv[2], chosen, sizeof chosen);
    std::printf("result=%d\n", static_cast<int>(r));
    VortiqLauncherCNetplayMatch match{};
    // The match comes back as raw bytes inside the settings, hence the copy into a typed struct.
    std::memcpy(&match, settings.netplay_launch, sizeof match);
    std::printf("launch enabled=%d slot=%d\n", static_cast<int>(match.enabled),
                static_cast<int>(match.local_slot));
    // The exit code is 0 whatever the window returned; the tests judge the launch by the printed
    // lines.
    return 0;
}
