// The wide forms keep every intermediate exact in 16-bit lanes: a blend's numerator is at most
// 255 x 255, a pull's difference times f fits once split as (2d) x (128f).
#include "runtime_menu/pixel_spans.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VTR_SPANS_SSE2 1
#endif

namespace {

inline uint32_t load_pixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store_pixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Per byte (a + b) / 2 rounded down, with no carry between bytes.
inline uint64_t average_bytes(uint64_t a, uint64_t b) {
    return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7F7F7F7F7FULL);
}

inline uint32_t pull_channel(uint32_t s, uint32_t c, int32_t f, int shift) {
    int32_t sv = static_cast<int32_t>((s >> shift) & 0xFF),
            cv = static_cast<int32_t>((c >> shift) & 0xFF);
    return static_cast<uint32_t>(sv + (((cv - sv) * f) >> 8)) << shift;
}

#ifdef VTR_SPANS_SSE2
inline __m128i load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline short lane(uint32_t v) { return static_cast<short>(static_cast<uint16_t>(v)); }
#endif

} // namespace

void span_fill(uint8_t* p, size_t n, uint32_t rgb) {
    const uint32_t opaque = 0xFF000000u | rgb;
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    const __m128i v = _mm_set1_epi32(static_cast<int>(opaque));
    for (; i + 4 <= n; i += 4) store4(p + 4 * i, v);
#endif
    for (; i < n; ++i) store_pixel(p + 4 * i, opaque);
}

void span_blend(uint8_t* p, size_t n, uint32_t rgb, uint32_t alpha) {
    const uint32_t keep = 255 - alpha;
    const uint32_t cb = (rgb & 0xFF) * alpha, cg = (rgb >> 8 & 0xFF) * alpha,
                   cr = (rgb >> 16 & 0xFF) * alpha;
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    // Lanes hold blue, green, red, alpha of two pixels; x / 255 = (x x 0x8081) >> 23 for every
    // 16-bit x. The alpha lanes come out 0 and are set afterwards.
    const __m128i k =
        _mm_set_epi16(0, lane(keep), lane(keep), lane(keep), 0, lane(keep), lane(keep), lane(keep));
    const __m128i c =
        _mm_set_epi16(0, lane(cr), lane(cg), lane(cb), 0, lane(cr), lane(cg), lane(cb));
    const __m128i div = _mm_set1_epi16(lane(0x8081)), zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i v = load4(p + 4 * i);
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), k), c);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), k), c);
        lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, div), 7);
        hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, div), 7);
        store4(p + 4 * i, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) {
        uint8_t* q = p + 4 * i;
        q[0] = static_cast<uint8_t>((cb + q[0] * keep) / 255);
        q[1] = static_cast<uint8_t>((cg + q[1] * keep) / 255);
        q[2] = static_cast<uint8_t>((cr + q[2] * keep) / 255);
        q[3] = 255;
    }
}

void span_average(uint8_t* p, uint32_t* stored, size_t n, bool store) {
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    const __m128i low7 = _mm_set1_epi8(0x7F);
    for (; i + 4 <= n; i += 4) {
        const __m128i a = load4(p + 4 * i), b = load4(stored + i);
        const __m128i half = _mm_and_si128(_mm_srli_epi32(_mm_xor_si128(a, b), 1), low7);
        store4(p + 4 * i, _mm_add_epi8(_mm_and_si128(a, b), half));
        if (store) store4(stored + i, a);
    }
#endif
    for (; i + 2 <= n; i += 2) {
        uint64_t in, old;
        std::memcpy(&in, p + 4 * i, 8);
        std::memcpy(&old, stored + i, 8);
        const uint64_t out = average_bytes(in, old);
        std::memcpy(p + 4 * i, &out, 8);
        if (store) std::memcpy(stored + i, &in, 8);
    }
    if (i < n) {
        const uint32_t in = load_pixel(p + 4 * i);
        store_pixel(p + 4 * i, static_cast<uint32_t>(average_bytes(in, stored[i])));
        if (store) stored[i] = in;
    }
}

void span_pull(uint8_t* p, uint32_t* stored, size_t n, int32_t f, uint64_t* sums) {
    uint64_t sb = 0, sg = 0, sr = 0; // locals: `p` may alias `sums` as far as the compiler knows
    auto add_sample = [&](uint32_t v) {
        sb += v & 0xFF;
        sg += v >> 8 & 0xFF;
        sr += v >> 16 & 0xFF;
    };
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    // ((c - s) x f) >> 8 is the high half of (2(c - s)) x (128f), both within 16 bits.
    const __m128i f128 = _mm_set1_epi16(lane(static_cast<uint32_t>(f) * 128));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i c = load4(p + 4 * i), s = load4(stored + i);
        const __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        __m128i dlo = _mm_sub_epi16(_mm_unpacklo_epi8(c, zero), slo);
        __m128i dhi = _mm_sub_epi16(_mm_unpackhi_epi8(c, zero), shi);
        dlo = _mm_add_epi16(slo, _mm_mulhi_epi16(_mm_add_epi16(dlo, dlo), f128));
        dhi = _mm_add_epi16(shi, _mm_mulhi_epi16(_mm_add_epi16(dhi, dhi), f128));
        const __m128i out = _mm_or_si128(_mm_andnot_si128(alpha, _mm_packus_epi16(dlo, dhi)),
                                         _mm_and_si128(alpha, c));
        store4(p + 4 * i, out);
        store4(stored + i, out);
        if (sums) add_sample(static_cast<uint32_t>(_mm_cvtsi128_si32(out)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t c = load_pixel(p + 4 * i), s = stored[i];
        const uint32_t out = (c & 0xFF000000u) | pull_channel(s, c, f, 16) |
                             pull_channel(s, c, f, 8) | pull_channel(s, c, f, 0);
        store_pixel(p + 4 * i, out);
        stored[i] = out;
        if (sums && i % 4 == 0) add_sample(out);
    }
    if (sums) {
        sums[0] += sb;
        sums[1] += sg;
        sums[2] += sr;
    }
}

void span_sample(const uint8_t* p, size_t width, uint64_t sums[3]) {
    size_t x = 0;
#ifdef VTR_SPANS_SSE2
    // 64 pixels a step: the first pixel of each four is gathered, four to a register, and each
    // channel masked out and summed by the byte-sum instruction into 64-bit halves.
    const __m128i zero = _mm_setzero_si128();
    const __m128i mask[3] = {_mm_set1_epi32(0xFF), _mm_set1_epi32(0xFF00),
                             _mm_set1_epi32(0xFF0000)};
    __m128i acc[3] = {zero, zero, zero};
    for (; x + 64 <= width; x += 64) {
        for (size_t k = 0; k < 64; k += 16) {
            const uint8_t* q = p + 4 * (x + k);
            const __m128i s = _mm_unpacklo_epi64(_mm_unpacklo_epi32(load4(q), load4(q + 16)),
                                                 _mm_unpacklo_epi32(load4(q + 32), load4(q + 48)));
            for (int ch = 0; ch < 3; ++ch)
                acc[ch] = _mm_add_epi64(acc[ch], _mm_sad_epu8(_mm_and_si128(s, mask[ch]), zero));
        }
    }
    for (int ch = 0; ch < 3; ++ch) {
        uint64_t halves[2];
        store4(halves, acc[ch]);
        sums[ch] += halves[0] + halves[1];
    }
#endif
    for (; x < width; x += 4) {
        const uint8_t* q = p + 4 * x;
        sums[0] += q[0];
        sums[1] += q[1];
        sums[2] += q[2];
    }
}
