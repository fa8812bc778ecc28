#include "platform/udp.h"

#include <winsock2.h>

bool plat_udp_port_free(uint16_t port) {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) return false;
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    bool ok = false;
    if (s != INVALID_SOCKET) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_ANY);
        addr.sin_port = htons(port);
        ok = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        closesocket(s);
    }
    WSACleanup();
    return ok;
}
