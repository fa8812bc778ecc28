// plat_udp_port_free: whether a UDP port on all local addresses can be bound right now.
#pragma once
#include <cstdint>

bool plat_udp_port_free(uint16_t port);
