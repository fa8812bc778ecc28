// Internal to the digest core and its tests: the block functions of each path, what the
// processor offers, and a switch that keeps every call on the portable path.
#pragma once
#include <cstddef>
#include <cstdint>

// Compress `blocks` whole 64-byte blocks into the chaining words h.
void dg_sha1_blocks_portable(uint32_t h[5], const uint8_t* data, size_t blocks);
void dg_sha1_blocks_ni(uint32_t h[5], const uint8_t* data, size_t blocks);
void dg_sha256_blocks_portable(uint32_t h[8], const uint8_t* data, size_t blocks);
void dg_sha256_blocks_ni(uint32_t h[8], const uint8_t* data, size_t blocks);

// Same convention as dg_crc32_update: start at 0, chain results.
uint32_t dg_crc32_portable(uint32_t crc, const uint8_t* data, size_t size);
uint32_t dg_crc32_clmul(uint32_t crc, const uint8_t* data, size_t size);

bool dg_cpu_has_sha_ni(); // SHA extensions with SSSE3 and SSE4.1
bool dg_cpu_has_clmul();  // PCLMULQDQ with SSE4.1

// While on, every dg_* call takes the portable path, whatever the processor offers.
void dg_force_portable(bool on);
bool dg_portable_forced();
