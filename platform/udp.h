// plat_udp_*: UDP port probes. plat_udp_startup starts the socket library the first time it
// succeeds (Winsock 2.2 on Windows; nothing to do on POSIX) and never shuts it down, so probes
// cost one socket each; a failed start is not remembered. plat_udp_port_free answers whether an
// IPv4 UDP socket can be bound to 0.0.0.0 and port right now; port 0 (any port) answers false
// without a socket. Interface thread only: the start-up flag is not locked.
#pragma once
#include <cstdint>

bool plat_udp_startup();
bool plat_udp_port_free(uint16_t port);
