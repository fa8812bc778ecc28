// The tests' loopback service: a UDP socket bound to a port (0.0.0.0) for as long as it lives,
// so probes see that port taken. The only socket code of the netplay tests.
#pragma once
#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace netplay_test {

class UdpHolder {
public:
    // port 0: any free port, read back by port().
    explicit UdpHolder(uint16_t port = 0) {
#ifdef _WIN32
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
#endif
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons(port);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
        socklen_t len = sizeof a;
        if (getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0) port_ = ntohs(a.sin_port);
    }
    ~UdpHolder() {
#ifdef _WIN32
        closesocket(fd_);
#else
        close(fd_);
#endif
    }
    UdpHolder(const UdpHolder&) = delete;
    UdpHolder& operator=(const UdpHolder&) = delete;
    // The bound port; 0 when the bind failed (someone else holds it).
    uint16_t port() const { return port_; }

private:
#ifdef _WIN32
    SOCKET fd_;
    using socklen_t = int;
#else
    int fd_;
#endif
    uint16_t port_ = 0;
};

} // namespace netplay_test
