// The port probes and the endpoint texts of hosting and joining.
#include "launcher/ui/netplay/launcher_udp_port.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/udp.h"

namespace {
// Probes local UDP ports and reads or rewrites the port in "host:port" texts. Hosting reads the
// port from its endpoint, tests it or searches upwards from it, and writes a different find back;
// guests get a bind text from a fixed range. Each probe starts the socket library itself, so
// callers need no setup.
bool valid_port(long long port) { return port >= 1 && port <= 65535; }
} // namespace

void vez_net_startup() { plat_udp_startup(); }

int launcher_udp_port_available(unsigned port) {
    if (!valid_port(port)) return 0;
    vez_net_startup();
    return plat_udp_port_free(static_cast<uint16_t>(port)) ? 1 : 0;
}

int launcher_udp_find_free_port(int start, int count) {
    if (!valid_port(start)) start = kNetplayDefaultPort;
    if (count <= 0) count = 32;
    // The 64-bit counter keeps start + count from overflowing. From 65530 with a count of 32, the
    // search ends after six ports.
    for (long long p = start; p < static_cast<long long>(start) + count && p <= 65535; ++p)
        if (launcher_udp_port_available(static_cast<unsigned>(p))) return static_cast<int>(p);
    return -1;
}

int launcher_udp_prepare_guest_bind(char* buffer, size_t size) {
    for (int p = kNetplayGuestFirstPort; p <= kNetplayGuestLastPort; ++p) {
        if (!launcher_udp_port_available(static_cast<unsigned>(p))) continue;
        if (!buffer || size < 16) return -1;
        int n = std::snprintf(buffer, size, "0.0.0.0:%d", p);
        return (n > 0 && static_cast<size_t>(n) < size) ? 0 : -1;
    }
    return -1;
}

int launcher_endpoint_port(const char* endpoint) {
    if (!endpoint || !*endpoint) return kNetplayDefaultPort;
    const char* colon = std::strrchr(endpoint, ':');
    const char* digits = colon ? colon + 1 : nullptr;
    if (!digits || !*digits) return kNetplayDefaultPort;
    // The leading decimal digits, as a decimal read takes them; no digit is no port.
    long long value = 0;
    const char* c = digits;
    // Stops at the first other character: ":7000x" gives 7000, while ":x" gives the default.
    for (; *c >= '0' && *c <= '9'; ++c)
        if ((value = value * 10 + (*c - '0')) > 65535) return kNetplayDefaultPort;
    return c != digits && valid_port(value) ? static_cast<int>(value) : kNetplayDefaultPort;
}

int launcher_endpoint_set_port(char* endpoint, size_t size, unsigned port) {
    if (!endpoint || size < 4 || !valid_port(port)) return -1;
    const char* colon = std::strrchr(endpoint, ':');
    std::string host(endpoint,
                     colon ? static_cast<size_t>(colon - endpoint) : std::strlen(endpoint));
    if (host.size() > 63) host.resize(63);
    if (host.empty()) host = "0.0.0.0";
    std::string text = host + ":" + std::to_string(port);
    // Equality is refused too, because the terminator needs a byte of its own.
    if (text.size() >= size) return -1;
    std::memcpy(endpoint, text.c_str(), text.size() + 1);
    return 0;
}
