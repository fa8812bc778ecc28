/*
 * Probes a port by binding a new IPv4 datagram socket to it and closing it at once; a socket that
 * cannot be created counts as not free.
 */
#include "platform/udp.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

bool plat_udp_startup() { return true; }

bool plat_udp_port_free(uint16_t port) {
    if (port == 0) return false;
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    bool ok = bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    return ok;
}
