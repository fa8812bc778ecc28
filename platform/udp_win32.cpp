#include "platform/udp.h"

#include <winsock2.h>

namespace {
bool s_started = false;
}

// Started once for the whole run: a start and clean-up per probe made every probe reload the
// socket stack.
bool plat_udp_startup() {
    if (s_started) return true;
    WSADATA wsa;
    s_started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    return s_started;
}

bool plat_udp_port_free(uint16_t port) {
    if (port == 0 || !plat_udp_startup()) return false;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    bool ok = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    closesocket(s);
    return ok;
}
