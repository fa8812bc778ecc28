// vortiqui_*: one-shot CRC-32 (IEEE 802.3), SHA-1 and SHA-256 (FIPS 180-4) of a memory buffer,
// and the lower-case hex text of a SHA-1. No failures and no allocation; the caller owns every
// buffer. A size of 0 never reads the data pointer.
#pragma once
#include <cstdint>

uint32_t vortiqui_crc32_compute(const void* data, uint64_t size);
void vortiqui_sha1_compute(const void* data, uint64_t size, uint8_t out[20]);
void vortiqui_sha256_compute(const void* data, uint64_t size, uint8_t out[32]);
// Writes exactly 41 bytes: 40 hex digits, high nibble first, then a NUL.
void vortiqui_sha1_hex(const uint8_t digest[20], char out[41]);
