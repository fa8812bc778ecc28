// vmod_sha256_* and vmod_crc32_compute: the runtime's digest entries over the shared core.
#include <cstring>

#include "digest/digest.h"
#include "modrt/vmod.h"

// Update and final each load the context, run the core on the copy and store it back. All progress
// lives in the context, so init must come first.
static DgSha256 load(const vmod_sha256_ctx* ctx) {
    DgSha256 s;
    std::memcpy(s.h, ctx->state, sizeof s.h);
    s.length = ctx->total;
    std::memcpy(s.block, ctx->block, sizeof s.block);
    s.used = uint32_t(ctx->buffered);
    return s;
}

static void store(const DgSha256& s, vmod_sha256_ctx* ctx) {
    std::memcpy(ctx->state, s.h, sizeof ctx->state);
    ctx->total = s.length;
    ctx->buffered = s.used;
    std::memcpy(ctx->block, s.block, sizeof ctx->block);
}

extern "C" void vmod_sha256_init(vmod_sha256_ctx* ctx) {
    DgSha256 s;
    dg_sha256_init(&s);
    // Cleared so that store copies defined bytes, whatever the core's init leaves in the block.
    std::memset(s.block, 0, sizeof s.block);
    store(s, ctx);
}

extern "C" void vmod_sha256_update(vmod_sha256_ctx* ctx, const void* data, uint64_t size) {
    DgSha256 s = load(ctx);
    dg_sha256_update(&s, data, size_t(size));
    store(s, ctx);
}

extern "C" void vmod_sha256_final(vmod_sha256_ctx* ctx, uint8_t out[32]) {
    DgSha256 s = load(ctx);
    dg_sha256_final(&s, out);
    // The context now holds a finished state; a new message needs init again.
    store(s, ctx);
}

extern "C" void vmod_sha256_compute(const void* data, uint64_t size, uint8_t out[32]) {
    dg_sha256(data, size_t(size), out);
}

extern "C" int32_t vmod_sha256_bytes(const void* data, uint64_t size, uint8_t out[32]) {
    // Null data is accepted only with size 0. The plain compute entry makes no such checks.
    if (!out || (!data && size != 0)) return 0;
    vmod_sha256_compute(data, size, out);
    return 1;
}

extern "C" uint32_t vmod_crc32_compute(const void* data, uint64_t size) {
    // The CRC-32 of no bytes is 0, and returning early means data is not read and may be null.
    return size == 0 ? 0 : dg_crc32(data, size_t(size));
}
