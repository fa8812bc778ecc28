// SHA-1 compression with the x86 SHA extensions. Compiled for them function by function, so the
// rest of the program needs no global instruction-set flags; called only after a CPUID check.
#include "digest/digest_paths.h"
#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#include <utility>

#define DG_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// Four rounds, with the message schedule for later groups interleaved the way the
// instructions expect: msg1 three groups ahead, xor two ahead, msg2 one ahead.
template <int G>
DG_SHA_TARGET inline void sha1_group(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i* w,
                                     const uint8_t* data, __m128i mask) {
    __m128i& cur = G % 2 == 0 ? e0 : e1;
    __m128i& next = G % 2 == 0 ? e1 : e0;
    if constexpr (G < 4) {
        w[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * G)),
                                mask);
    }
    if constexpr (G == 0)
        cur = _mm_add_epi32(cur, w[0]);
    else
        cur = _mm_sha1nexte_epu32(cur, w[G % 4]);
    next = abcd;
    if constexpr (G >= 3 && G <= 18) w[(G + 1) % 4] = _mm_sha1msg2_epu32(w[(G + 1) % 4], w[G % 4]);
    abcd = _mm_sha1rnds4_epu32(abcd, cur, G / 5);
    if constexpr (G >= 1 && G <= 16) w[(G + 3) % 4] = _mm_sha1msg1_epu32(w[(G + 3) % 4], w[G % 4]);
    if constexpr (G >= 2 && G <= 17) w[(G + 2) % 4] = _mm_xor_si128(w[(G + 2) % 4], w[G % 4]);
}

template <int... G>
DG_SHA_TARGET inline void sha1_all_groups(std::integer_sequence<int, G...>, __m128i& abcd,
                                          __m128i& e0, __m128i& e1, __m128i* w, const uint8_t* data,
                                          __m128i mask) {
    (sha1_group<G>(abcd, e0, e1, w, data, mask), ...);
}

} // namespace

DG_SHA_TARGET void dg_sha1_blocks_ni(uint32_t h[5], const uint8_t* data, size_t blocks) {
    const __m128i mask = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0x1b);
    __m128i e0 = _mm_set_epi32(static_cast<int>(h[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abcd_saved = abcd, e0_saved = e0;
        __m128i e1 = _mm_setzero_si128();
        __m128i w[4];
        sha1_all_groups(std::make_integer_sequence<int, 20>{}, abcd, e0, e1, w, data, mask);
        e0 = _mm_sha1nexte_epu32(e0, e0_saved);
        abcd = _mm_add_epi32(abcd, abcd_saved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_shuffle_epi32(abcd, 0x1b));
    h[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}

#else

void dg_sha1_blocks_ni(uint32_t*, const uint8_t*, size_t) {
    assert(false && "SHA extensions exist only on x86");
}

#endif
