// ips_* / bps_* / rom_patch_apply: IPS, IPS32 and BPS patches applied to an image in memory.
// Results: 1 success, 0 failure (no text; the caller words it). The source and the patch are
// only read. On success *out is a new heap buffer the caller releases with free() and *out_size
// its length; on failure neither out argument is written. Sizes are unsigned 64-bit; a source
// of size 0 may be null.
#pragma once
#include <cstdint>

enum { kPatchUnknown = 0, kPatchIps = 1, kPatchIps32 = 2, kPatchBps = 3 };

// A patch may not grow its output beyond this or the source's size, whichever is larger, so
// a few bytes of patch cannot ask for gigabytes.
constexpr uint64_t kPatchOutputLimit = uint64_t{1} << 30;

// kPatchIps for "PATCH" and kPatchIps32 for "IPS32" (at least 5 bytes), kPatchBps for "BPS1"
// (at least 4 bytes), else kPatchUnknown (also for a null pointer).
int ips_detect_format(const uint8_t* patch, uint64_t patch_size);

// Chooses IPS/IPS32 or BPS by the magic; an unknown magic is refused.
int rom_patch_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                    uint64_t patch_size, uint8_t** out, uint64_t* out_size);
int ips_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
              uint64_t patch_size, uint8_t** out, uint64_t* out_size);
int bps_apply(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
              uint64_t patch_size, uint8_t** out, uint64_t* out_size);

// The same, also saying why a patch was refused: *why (when given) is set on failure to a
// short lower-case reason such as "wrong source ROM (...)" or "the patch is truncated".
int rom_patch_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                           uint64_t patch_size, uint8_t** out, uint64_t* out_size,
                           const char** why);
int ips_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                     uint64_t patch_size, uint8_t** out, uint64_t* out_size, const char** why);
int bps_apply_reason(const uint8_t* source, uint64_t source_size, const uint8_t* patch,
                     uint64_t patch_size, uint8_t** out, uint64_t* out_size, const char** why);
