// dg_*: SHA-1, SHA-256 and CRC-32 (IEEE 802.3), streaming and one-shot. No failures; the
// caller owns every state record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct DgSha1 {
    uint32_t h[5];
    uint64_t length;
    uint8_t block[64];
    uint32_t used;
};
struct DgSha256 {
    uint32_t h[8];
    uint64_t length;
    uint8_t block[64];
    uint32_t used;
};

void dg_sha1_init(DgSha1* s);
void dg_sha1_update(DgSha1* s, const void* data, size_t size);
void dg_sha1_final(DgSha1* s, uint8_t out[20]);
void dg_sha1(const void* data, size_t size, uint8_t out[20]);

void dg_sha256_init(DgSha256* s);
void dg_sha256_update(DgSha256* s, const void* data, size_t size);
void dg_sha256_final(DgSha256* s, uint8_t out[32]);
void dg_sha256(const void* data, size_t size, uint8_t out[32]);

uint32_t dg_crc32_update(uint32_t crc, const void* data, size_t size); // start at 0, chain results
uint32_t dg_crc32(const void* data, size_t size);

std::string dg_hex(const uint8_t* bytes, size_t size); // lower-case
