// The launcher model's digest entry points, over the one digest core.
#include "launcher/model/media_digest.h"
#include "digest/digest.h"
#include "digest/hex.h"
#include <cstddef>

// The sizes pass straight through; a target with a narrower size_t would cut them.
static_assert(sizeof(size_t) >= sizeof(uint64_t), "64-bit sizes need a 64-bit size_t");

uint32_t vortiqui_crc32_compute(const void* data, uint64_t size) {
    return size == 0 ? 0 : dg_crc32(data, static_cast<size_t>(size));
}

void vortiqui_sha1_compute(const void* data, uint64_t size, uint8_t out[20]) {
    dg_sha1(data, static_cast<size_t>(size), out);
}

void vortiqui_sha256_compute(const void* data, uint64_t size, uint8_t out[32]) {
    dg_sha256(data, static_cast<size_t>(size), out);
}

void vortiqui_sha1_hex(const uint8_t digest[20], char out[41]) { dg_hex_chars(digest, 20, out); }
