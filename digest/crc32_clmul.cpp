// CRC-32 by folding 64 bytes at a time with carry-less multiplication (PCLMULQDQ), then a
// Barrett reduction; the fold constants are x^n mod P in the reflected domain. Compiled for
// those instructions function by function; called only after a CPUID check.
#include "digest/digest_paths.h"
#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define DG_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

namespace {

DG_CLMUL_TARGET inline __m128i load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// acc * x^128 (mod P) + next, as two carry-less products.
DG_CLMUL_TARGET inline __m128i fold16(__m128i acc, __m128i next, __m128i k3k4) {
    const __m128i lo = _mm_clmulepi64_si128(acc, k3k4, 0x00);
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(acc, k3k4, 0x11), next), lo);
}

// Folds size bytes (at least 64, a multiple of 16) into the raw (uncomplemented) register.
DG_CLMUL_TARGET uint32_t fold(uint32_t crc, const uint8_t* p, size_t size) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; size -= 64, p += 64) {
        const __m128i l1 = _mm_clmulepi64_si128(x1, k1k2, 0x00),
                      l2 = _mm_clmulepi64_si128(x2, k1k2, 0x00);
        const __m128i l3 = _mm_clmulepi64_si128(x3, k1k2, 0x00),
                      l4 = _mm_clmulepi64_si128(x4, k1k2, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, k1k2, 0x11), l1), load(p));
        x2 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x2, k1k2, 0x11), l2), load(p + 16));
        x3 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x3, k1k2, 0x11), l3), load(p + 32));
        x4 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x4, k1k2, 0x11), l4), load(p + 48));
    }

    x1 = fold16(x1, x2, k3k4);
    x1 = fold16(x1, x3, k3k4);
    x1 = fold16(x1, x4, k3k4);
    for (; size >= 16; size -= 16, p += 16) x1 = fold16(x1, load(p), k3k4);

    // 128 -> 64 bits.
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2);

    // Barrett reduction to 32 bits.
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

} // namespace

uint32_t dg_crc32_clmul(uint32_t crc, const uint8_t* data, size_t size) {
    if (size < 64) return dg_crc32_portable(crc, data, size);
    const size_t bulk = size & ~size_t{15};
    const uint32_t folded = ~fold(~crc, data, bulk);
    return dg_crc32_portable(folded, data + bulk, size - bulk);
}

#else

uint32_t dg_crc32_clmul(uint32_t crc, const uint8_t* data, size_t size) {
    assert(false && "carry-less multiply exists only on x86");
    return dg_crc32_portable(crc, data, size);
}

#endif
