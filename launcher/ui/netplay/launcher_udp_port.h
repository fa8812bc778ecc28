// launcher_udp_* / launcher_endpoint_*: the only sockets the launcher opens, short-lived UDP
// probes of whether a local port can be bound (IPv4, 0.0.0.0), and the "host:port" texts built
// around them. Ports outside 1..65535 are never probed. A port found free may be taken by
// another program before it is used: the probes hold nothing. Interface thread only.
#pragma once
#include <cstddef>

constexpr int kNetplayDefaultPort = 7777;
constexpr int kNetplayGuestFirstPort = 7778;
constexpr int kNetplayGuestLastPort = 7809;

// Starts the socket library once (later calls do nothing); a failure is tried again next time.
void vez_net_startup();
// 1 when a UDP socket binds 0.0.0.0:port, else 0; 0 without a socket outside 1..65535.
int launcher_udp_port_available(unsigned port);
// The first bindable port from start upwards over count ports (32 when count <= 0), never past
// 65535; -1 when none binds. A start outside 1..65535 means 7777.
int launcher_udp_find_free_port(int start, int count);
// "0.0.0.0:<port>" for the first free port of 7778..7809 into buffer; 0 on success, -1 when no
// port binds, the buffer is null or under 16 bytes, or the text does not fit.
int launcher_udp_prepare_guest_bind(char* buffer, size_t size);
// The decimal number after the last ':' when it is 1..65535, else 7777.
int launcher_endpoint_port(const char* endpoint);
// Rewrites endpoint as "<host>:<port>" (host: the text before the last ':', cut to 63
// characters, "0.0.0.0" when empty); 0 on success, -1 for a null text, a size under 4, a port
// outside 1..65535 or a result that does not fit (the text is then unchanged).
int launcher_endpoint_set_port(char* endpoint, size_t size, unsigned port);
