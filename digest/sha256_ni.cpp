// SHA-256 compression with the x86 SHA extensions. Compiled for them function by function, so
// the rest of the program needs no global instruction-set flags; called only after a CPUID check.
#include "digest/digest_paths.h"
#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include "digest/sha256_constants.h"
#include <immintrin.h>
#include <utility>

// The helpers carry the same target as their caller, so the intrinsics compile and the helpers can
// be inlined into it.
#define DG_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

namespace {

// Four rounds (two rnds2), with msg1 three groups ahead and msg2 one group ahead.
template <int G>
DG_SHA_TARGET inline void sha256_group(__m128i& abef, __m128i& cdgh, __m128i* w,
                                       const uint8_t* data, __m128i mask) {
    if constexpr (G < 4) {
        w[G] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * G)),
                                mask);
    }
    // Group G covers rounds 4G to 4G + 3: for G = 5, w[1] holds words 20 to 23 and is added to
    // constants 20 to 23.
    __m128i msg = _mm_add_epi32(
        w[G % 4], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kDgSha256K + 4 * G)));
    // Two rounds use the low two lanes of msg and return the new ABEF; the old ABEF then serves as
    // CDGH. The variables therefore swap roles here, and the second call swaps them back.
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, msg);
    if constexpr (G >= 3 && G <= 14) {
        // These are the w[i - 7] terms: at G = 3, words 9 to 12, needed for words 16 to 19. They
        // must be added before msg2 completes the new words.
        const __m128i w7 = _mm_alignr_epi8(w[G % 4], w[(G + 3) % 4], 4);
        w[(G + 1) % 4] = _mm_sha256msg2_epu32(_mm_add_epi32(w[(G + 1) % 4], w7), w[G % 4]);
    }
    // Brings the upper two sums into the low lanes for the second pair of rounds.
    msg = _mm_shuffle_epi32(msg, 0x0e);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, msg);
    // Stops at G = 12, where the last four words, 60 to 63, get their first step.
    if constexpr (G >= 1 && G <= 12)
        w[(G + 3) % 4] = _mm_sha256msg1_epu32(w[(G + 3) % 4], w[G % 4]);
}

template <int... G>
DG_SHA_TARGET inline void sha256_all_groups(std::integer_sequence<int, G...>, __m128i& abef,
                                            __m128i& cdgh, __m128i* w, const uint8_t* data,
                                            __m128i mask) {
    (sha256_group<G>(abef, cdgh, w, data, mask), ...);
}

} // namespace

DG_SHA_TARGET void dg_sha256_blocks_ni(uint32_t h[8], const uint8_t* data, size_t blocks) {
    // Reverses the bytes within each 32-bit lane, since message words are big-endian.
    const __m128i mask = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // The round instructions keep the state as ABEF and CDGH.
    const __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h));
    const __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4));
    // Names list lanes from highest to lowest. Memory order puts a in the lowest lane, so these
    // shuffles line up the halves that the next two steps join.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abef_saved = abef, cdgh_saved = cdgh;
        __m128i w[4];
        sha256_all_groups(std::make_integer_sequence<int, 16>{}, abef, cdgh, w, data, mask);
        abef = _mm_add_epi32(abef, abef_saved);
        cdgh = _mm_add_epi32(cdgh, cdgh_saved);
    }
    // Reverses the opening rearrangement, so h returns to the order the portable path uses.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_blend_epi16(feba, dchg, 0xf0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

void dg_sha256_blocks_ni(uint32_t*, const uint8_t*, size_t) {
    assert(false && "SHA extensions exist only on x86");
}

#endif
