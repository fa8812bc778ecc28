// The wide forms keep every intermediate exact in 16-bit lanes: a blend's numerator is at most
// 255 x 255, a pull's difference times f fits once split as (2d) x (128f).
#include "runtime_menu/pixel_spans.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define VTR_SPANS_SSE2 1
#endif
// Blend, average and pull, which run out of instructions before memory on frames that stay in
// the cache, also have eight-pixel AVX2 forms, chosen at run time where the processor has AVX2.
#if defined(VTR_SPANS_SSE2) && defined(__GNUC__)
#include <immintrin.h>
#define VTR_SPANS_AVX2 1
#define VTR_AVX2_TARGET __attribute__((target("avx2")))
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

// Sums of sampled pixels, kept apart from the caller's array until the end: a span is bytes,
// which may alias that array as far as the compiler knows.
struct Samples {
    uint64_t b = 0, g = 0, r = 0;
    void add(uint32_t v) {
        b += v & 0xFF;
        g += v >> 8 & 0xFF;
        r += v >> 16 & 0xFF;
    }
    void add_to(uint64_t* sums) const {
        sums[0] += b;
        sums[1] += g;
        sums[2] += r;
    }
};

#ifdef VTR_SPANS_SSE2
inline __m128i load4(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline void store4(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline short lane(uint32_t v) { return static_cast<short>(static_cast<uint16_t>(v)); }
#endif

std::atomic<size_t> g_widest{8};

#ifdef VTR_SPANS_AVX2
bool eight_wide() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && g_widest.load(std::memory_order_relaxed) >= 8;
}

// One blend step on 16-bit lanes: (x x keep + colour x alpha) / 255, the division exact as
// (y x 0x8081) >> 23 for every 16-bit y.
VTR_AVX2_TARGET inline __m256i blend_step8(__m256i x, __m256i k, __m256i c, __m256i div) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(x, k), c), div),
                             7);
}

// The same lanes as the four-pixel forms below, two groups to a register; returns the pixels
// done, a multiple of eight. With Dim the first blend goes toward black in one multiply.
template <bool Twice, bool Dim>
VTR_AVX2_TARGET size_t blend8(uint8_t* p, size_t n, const __m128i (&lanes)[4]) {
    const __m256i k1 = _mm256_broadcastsi128_si256(lanes[0]),
                  c1 = _mm256_broadcastsi128_si256(lanes[1]),
                  k2 = _mm256_broadcastsi128_si256(lanes[2]),
                  c2 = _mm256_broadcastsi128_si256(lanes[3]);
    const __m256i div = _mm256_set1_epi16(lane(0x8081)), zero = _mm256_setzero_si256();
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + 4 * i);
        const __m256i v = _mm256_loadu_si256(at);
        __m256i lo = _mm256_unpacklo_epi8(v, zero), hi = _mm256_unpackhi_epi8(v, zero);
        if constexpr (Dim) {
            lo = _mm256_mulhi_epu16(lo, k1);
            hi = _mm256_mulhi_epu16(hi, k1);
        } else {
            lo = blend_step8(lo, k1, c1, div);
            hi = blend_step8(hi, k1, c1, div);
        }
        if constexpr (Twice) {
            lo = blend_step8(lo, k2, c2, div);
            hi = blend_step8(hi, k2, c2, div);
        }
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return i;
}

VTR_AVX2_TARGET size_t average8(uint8_t* p, uint32_t* stored, size_t n, bool store) {
    const __m256i low7 = _mm256_set1_epi8(0x7F);
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + 4 * i);
        auto* kept = reinterpret_cast<__m256i*>(stored + i);
        const __m256i a = _mm256_loadu_si256(at), b = _mm256_loadu_si256(kept);
        const __m256i half = _mm256_and_si256(_mm256_srli_epi32(_mm256_xor_si256(a, b), 1), low7);
        _mm256_storeu_si256(at, _mm256_add_epi8(_mm256_and_si256(a, b), half));
        if (store) _mm256_storeu_si256(kept, a);
    }
    return i;
}

VTR_AVX2_TARGET __attribute__((always_inline)) inline void empty_sample_lanes(__m256i lanes,
                                                                              Samples* samples) {
    uint16_t w[16];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(w), lanes);
    samples->b += uint64_t{w[0]} + w[8];
    samples->g += uint64_t{w[1]} + w[9];
    samples->r += uint64_t{w[2]} + w[10];
}

// Pixels 0 and 4 of the eight are sampled in registers: their blue, green and red are 16-bit
// lanes 0 to 2 and 8 to 10 of the low unpacked half, added there as they are; 256 steps of
// at most 255 fit a lane, so the lanes are emptied into the sums every 256 steps.
VTR_AVX2_TARGET size_t pull8(uint8_t* p, uint32_t* stored, size_t n, int32_t f, Samples* samples) {
    const __m256i f128 = _mm256_set1_epi16(lane(static_cast<uint32_t>(f) * 128));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i sampled = _mm256_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0);
    __m256i sums = zero;
    size_t steps = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(p + 4 * i);
        auto* kept = reinterpret_cast<__m256i*>(stored + i);
        const __m256i c = _mm256_loadu_si256(at), s = _mm256_loadu_si256(kept);
        const __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
        __m256i dlo = _mm256_sub_epi16(_mm256_unpacklo_epi8(c, zero), slo);
        __m256i dhi = _mm256_sub_epi16(_mm256_unpackhi_epi8(c, zero), shi);
        dlo = _mm256_add_epi16(slo, _mm256_mulhi_epi16(_mm256_add_epi16(dlo, dlo), f128));
        dhi = _mm256_add_epi16(shi, _mm256_mulhi_epi16(_mm256_add_epi16(dhi, dhi), f128));
        const __m256i out = _mm256_blendv_epi8(_mm256_packus_epi16(dlo, dhi), c, alpha);
        _mm256_storeu_si256(at, out);
        _mm256_storeu_si256(kept, out);
        if (samples) {
            sums = _mm256_add_epi16(sums, _mm256_and_si256(dlo, sampled));
            if (++steps == 256) {
                empty_sample_lanes(sums, samples);
                sums = zero;
                steps = 0;
            }
        }
    }
    if (samples) empty_sample_lanes(sums, samples);
    return i;
}
#endif

} // namespace

void span_set_widest(size_t pixels) { g_widest.store(pixels, std::memory_order_relaxed); }

void span_fill(uint8_t* p, size_t n, uint32_t rgb) {
    const uint32_t opaque = 0xFF000000u | rgb;
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    const __m128i v = _mm_set1_epi32(static_cast<int>(opaque));
    for (; i + 4 <= n; i += 4) store4(p + 4 * i, v);
#endif
    for (; i < n; ++i) store_pixel(p + 4 * i, opaque);
}

void span_glyph(uint8_t* p, int64_t pitch, uint64_t glyph, uint32_t rgb) {
    const uint32_t opaque = 0xFF000000u | rgb;
#ifdef VTR_SPANS_SSE2
    // The first four pixels of a row in one register, each kept or replaced by its lane of a
    // mask made from the row's bits; text is too irregular for a branch per bit.
    const __m128i colour = _mm_set1_epi32(static_cast<int>(opaque));
    const __m128i bit = _mm_setr_epi32(16, 8, 4, 2);
#endif
    for (int r = 0; r < 7; ++r, p += pitch) {
        const auto bits = static_cast<uint32_t>(glyph >> (5 * r) & 31);
        int col = 0;
#ifdef VTR_SPANS_SSE2
        const __m128i set =
            _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), bit), bit);
        store4(p, _mm_or_si128(_mm_and_si128(set, colour), _mm_andnot_si128(set, load4(p))));
        col = 4;
#endif
        for (; col < 5; ++col) {
            const uint32_t v = bits >> (4 - col) & 1 ? opaque : load_pixel(p + 4 * col);
            store_pixel(p + 4 * col, v);
        }
    }
}

void span_fill_rows(uint8_t* p, int64_t pitch, size_t n, size_t rows, uint32_t rgb) {
    for (size_t y = 0; y < rows; ++y, p += pitch) span_fill(p, n, rgb);
}

void span_glyphs(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count, uint32_t rgb) {
    for (size_t k = 0; k < count; ++k) span_glyph(p + 24 * k, pitch, glyphs[k], rgb);
}

namespace {

// A blend toward one colour as the loops use it: keep = 255 - alpha, c = each channel x alpha.
struct Blend {
    uint32_t keep, cb, cg, cr;
};

Blend blend_of(uint32_t rgb, uint32_t alpha) {
    return {255 - alpha, (rgb & 0xFF) * alpha, (rgb >> 8 & 0xFF) * alpha,
            (rgb >> 16 & 0xFF) * alpha};
}

// Toward black the colour term is 0, and x x keep / 255 for every byte x is exactly the high
// half of x x ceil(keep x 65536 / 255) when keep is below 255: one multiply for the four steps.
bool toward_black(const Blend& b) { return b.cb == 0 && b.cg == 0 && b.cr == 0 && b.keep < 255; }

void blend_pixel(uint8_t* q, const Blend& b) {
    q[0] = static_cast<uint8_t>((b.cb + q[0] * b.keep) / 255);
    q[1] = static_cast<uint8_t>((b.cg + q[1] * b.keep) / 255);
    q[2] = static_cast<uint8_t>((b.cr + q[2] * b.keep) / 255);
    q[3] = 255;
}

#ifdef VTR_SPANS_SSE2
// Lanes hold blue, green, red, alpha of two pixels; the alpha lanes come out 0 and are set
// afterwards.
__m128i keep_lanes(const Blend& b) {
    const short k = lane(b.keep);
    return _mm_set_epi16(0, k, k, k, 0, k, k, k);
}

__m128i black_lanes(const Blend& b) {
    const short m = lane((b.keep * 65536 + 254) / 255);
    return _mm_set_epi16(0, m, m, m, 0, m, m, m);
}

__m128i colour_lanes(const Blend& b) {
    return _mm_set_epi16(0, lane(b.cr), lane(b.cg), lane(b.cb), 0, lane(b.cr), lane(b.cg),
                         lane(b.cb));
}

inline __m128i blend_step(__m128i x, __m128i k, __m128i c, __m128i div) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(x, k), c), div), 7);
}
#endif

// `first`, then with Twice `second`, each step exact, so the bytes are those of two passes;
// with Dim `first` goes toward black.
template <bool Twice, bool Dim>
void blend_span(uint8_t* p, size_t n, const Blend& first, const Blend& second) {
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    const __m128i lanes[4] = {Dim ? black_lanes(first) : keep_lanes(first), colour_lanes(first),
                              keep_lanes(second), colour_lanes(second)};
    const __m128i div = _mm_set1_epi16(lane(0x8081)), zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#ifdef VTR_SPANS_AVX2
    if (eight_wide()) i = blend8<Twice, Dim>(p, n, lanes);
#endif
    auto four = [&](uint8_t* q) {
        const __m128i v = load4(q);
        __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
        if constexpr (Dim) {
            lo = _mm_mulhi_epu16(lo, lanes[0]);
            hi = _mm_mulhi_epu16(hi, lanes[0]);
        } else {
            lo = blend_step(lo, lanes[0], lanes[1], div);
            hi = blend_step(hi, lanes[0], lanes[1], div);
        }
        if constexpr (Twice) {
            lo = blend_step(lo, lanes[2], lanes[3], div);
            hi = blend_step(hi, lanes[2], lanes[3], div);
        }
        store4(q, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    };
    for (; i + 4 <= n; i += 4) four(p + 4 * i);
    // The last one to three pixels of a span (the panel's edges cut most rows) go through the
    // same lanes in a copy: each pixel's bytes depend on that pixel alone.
    if (i < n) {
        uint8_t rest[16] = {};
        std::memcpy(rest, p + 4 * i, 4 * (n - i));
        four(rest);
        std::memcpy(p + 4 * i, rest, 4 * (n - i));
        i = n;
    }
#endif
    for (; i < n; ++i) {
        blend_pixel(p + 4 * i, first);
        if constexpr (Twice) blend_pixel(p + 4 * i, second);
    }
}

#ifdef VTR_SPANS_AVX2
// Eight pixels at q toward black, as 16-bit lanes.
VTR_AVX2_TARGET inline void dim8(const uint8_t* q, __m256i m, __m256i* lo, __m256i* hi) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q)),
                  zero = _mm256_setzero_si256();
    *lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(v, zero), m);
    *hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(v, zero), m);
}

VTR_AVX2_TARGET inline void store8_opaque(uint8_t* q, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(q),
                        _mm256_or_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u))));
}

VTR_AVX2_TARGET void dim_only8(uint8_t* p, size_t from, size_t to, __m256i m) {
    for (size_t i = from; i < to; i += 8) {
        __m256i lo, hi;
        dim8(p + 4 * i, m, &lo, &hi);
        store8_opaque(p + 4 * i, _mm256_packus_epi16(lo, hi));
    }
}

// Eight pixels at column i of a menu row toward black and then the panel; with Edge only
// those in [x0, x1) take the panel.
template <bool Edge>
VTR_AVX2_TARGET inline void panel8(uint8_t* p, size_t i, size_t x0, size_t x1, __m256i m1,
                                   __m256i k2, __m256i c2) {
    __m256i lo, hi;
    dim8(p + 4 * i, m1, &lo, &hi);
    const __m256i div = _mm256_set1_epi16(lane(0x8081));
    __m256i out = _mm256_packus_epi16(blend_step8(lo, k2, c2, div), blend_step8(hi, k2, c2, div));
    if constexpr (Edge) {
        const __m256i col = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(i)),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i in =
            _mm256_andnot_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(x0)), col),
                                _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(x1)), col));
        out = _mm256_blendv_epi8(_mm256_packus_epi16(lo, hi), out, in);
    }
    store8_opaque(p + 4 * i, out);
}

// A row of the menu: every pixel toward black, those in [x0, x1) then toward the panel, eight
// at a time; only the groups that hold an edge pick per pixel. Returns the pixels done, the
// whole groups of eight.
VTR_AVX2_TARGET size_t blend_panel8(uint8_t* p, size_t n, size_t x0, size_t x1,
                                    const __m128i (&lanes)[4]) {
    const __m256i m1 = _mm256_broadcastsi128_si256(lanes[0]),
                  k2 = _mm256_broadcastsi128_si256(lanes[2]),
                  c2 = _mm256_broadcastsi128_si256(lanes[3]);
    auto down = [](size_t v) { return v & ~size_t{7}; };
    const size_t whole = down(n), first = down(x0), last = std::min(down(x1 + 7), whole);
    const size_t inner_from = std::min(down(x0 + 7), last),
                 inner_to = std::max(down(x1), inner_from);
    dim_only8(p, 0, first, m1);
    for (size_t i = first; i < inner_from; i += 8) panel8<true>(p, i, x0, x1, m1, k2, c2);
    for (size_t i = inner_from; i < std::min(inner_to, last); i += 8)
        panel8<false>(p, i, x0, x1, m1, k2, c2);
    for (size_t i = std::max(std::min(inner_to, last), inner_from); i < last; i += 8)
        panel8<true>(p, i, x0, x1, m1, k2, c2);
    dim_only8(p, last, whole, m1);
    return whole;
}
#endif

} // namespace

void span_blend(uint8_t* p, size_t n, uint32_t rgb, uint32_t alpha) {
    const Blend b = blend_of(rgb, alpha);
    if (toward_black(b))
        blend_span<false, true>(p, n, b, b);
    else
        blend_span<false, false>(p, n, b, b);
}

void span_blend_twice(uint8_t* p, size_t n, uint32_t rgb1, uint32_t alpha1, uint32_t rgb2,
                      uint32_t alpha2) {
    const Blend first = blend_of(rgb1, alpha1), second = blend_of(rgb2, alpha2);
    if (toward_black(first))
        blend_span<true, true>(p, n, first, second);
    else
        blend_span<true, false>(p, n, first, second);
}

void span_blend_panel(uint8_t* p, size_t n, uint32_t dim, size_t x0, size_t x1, uint32_t rgb,
                      uint32_t alpha) {
    size_t i = 0;
#ifdef VTR_SPANS_AVX2
    const Blend first = blend_of(0, dim), second = blend_of(rgb, alpha);
    if (toward_black(first) && n <= INT32_MAX && eight_wide()) {
        const __m128i lanes[4] = {black_lanes(first), colour_lanes(first), keep_lanes(second),
                                  colour_lanes(second)};
        i = blend_panel8(p, n, x0, x1, lanes);
    }
#endif
    // What is left, in its three parts.
    const size_t lo = x0 > i ? x0 : i, hi = x1 > i ? x1 : i;
    if (lo > i) span_blend(p + 4 * i, lo - i, 0, dim);
    if (hi > lo) span_blend_twice(p + 4 * lo, hi - lo, 0, dim, rgb, alpha);
    if (n > hi) span_blend(p + 4 * hi, n - hi, 0, dim);
}

void span_backdrop_panel(uint8_t* base, int64_t pitch, size_t width, size_t height, uint32_t dim,
                         size_t x0, size_t x1, size_t y0, size_t y1, uint32_t rgb, uint32_t alpha) {
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = base + static_cast<int64_t>(y) * pitch;
        if (y < y0 || y >= y1)
            span_blend(row, width, 0, dim);
        else
            span_blend_panel(row, width, dim, x0, x1, rgb, alpha);
    }
}

void span_average(uint8_t* p, uint32_t* stored, size_t n, bool store) {
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    const __m128i low7 = _mm_set1_epi8(0x7F);
#ifdef VTR_SPANS_AVX2
    if (eight_wide()) i += average8(p + 4 * i, stored + i, n - i, store);
#endif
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
    Samples samples;
    Samples* sampling = sums ? &samples : nullptr;
    size_t i = 0;
#ifdef VTR_SPANS_SSE2
    // ((c - s) x f) >> 8 is the high half of (2(c - s)) x (128f), both within 16 bits.
    const __m128i f128 = _mm_set1_epi16(lane(static_cast<uint32_t>(f) * 128));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u)), zero = _mm_setzero_si128();
#ifdef VTR_SPANS_AVX2
    if (eight_wide()) i += pull8(p + 4 * i, stored + i, n - i, f, sampling);
#endif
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
        if (sampling) samples.add(static_cast<uint32_t>(_mm_cvtsi128_si32(out)));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t c = load_pixel(p + 4 * i), s = stored[i];
        const uint32_t out = (c & 0xFF000000u) | pull_channel(s, c, f, 16) |
                             pull_channel(s, c, f, 8) | pull_channel(s, c, f, 0);
        store_pixel(p + 4 * i, out);
        stored[i] = out;
        if (sampling && i % 4 == 0) samples.add(out);
    }
    if (sums) samples.add_to(sums);
}

void span_pull_rows(uint8_t* base, int64_t pitch, uint32_t* stored, size_t width, size_t height,
                    int32_t f, uint64_t* sums) {
    for (size_t y = 0; y < height; ++y)
        span_pull(base + static_cast<int64_t>(y) * pitch, stored + y * width, width, f,
                  sums && y % 2 == 0 ? sums : nullptr);
}

namespace {

// 64 pixels a step: the first pixel of each four is gathered, four to a register, and each
// channel masked out and summed by the byte-sum instruction into 64-bit halves. Named
// accumulators, not an array, so they stay in registers, over as many rows as the caller
// samples, and reduced once.
struct SampleLanes {
#ifdef VTR_SPANS_SSE2
    __m128i b = _mm_setzero_si128(), g = _mm_setzero_si128(), r = _mm_setzero_si128();

    void add16(const uint8_t* q) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i s = _mm_unpacklo_epi64(_mm_unpacklo_epi32(load4(q), load4(q + 16)),
                                             _mm_unpacklo_epi32(load4(q + 32), load4(q + 48)));
        b = _mm_add_epi64(b, _mm_sad_epu8(_mm_and_si128(s, _mm_set1_epi32(0xFF)), zero));
        g = _mm_add_epi64(g, _mm_sad_epu8(_mm_and_si128(s, _mm_set1_epi32(0xFF00)), zero));
        r = _mm_add_epi64(r, _mm_sad_epu8(_mm_and_si128(s, _mm_set1_epi32(0xFF0000)), zero));
    }

    void add_to(uint64_t sums[3]) const {
        uint64_t halves[6];
        store4(halves, b);
        store4(halves + 2, g);
        store4(halves + 4, r);
        sums[0] += halves[0] + halves[1];
        sums[1] += halves[2] + halves[3];
        sums[2] += halves[4] + halves[5];
    }
#else
    void add_to(uint64_t*) const {}
#endif
};

void sample_row(const uint8_t* p, size_t width, SampleLanes& lanes, Samples& rest) {
    size_t x = 0;
#ifdef VTR_SPANS_SSE2
    for (; x + 64 <= width; x += 64) {
        const uint8_t* q = p + 4 * x;
        lanes.add16(q);
        lanes.add16(q + 64);
        lanes.add16(q + 128);
        lanes.add16(q + 192);
    }
#endif
    for (; x < width; x += 4) rest.add(load_pixel(p + 4 * x));
}

} // namespace

void span_sample(const uint8_t* p, size_t width, uint64_t sums[3]) {
    SampleLanes lanes;
    Samples rest;
    sample_row(p, width, lanes, rest);
    lanes.add_to(sums);
    rest.add_to(sums);
}

void span_sample_rows(const uint8_t* base, int64_t pitch, size_t width, size_t height,
                      uint64_t sums[3]) {
    SampleLanes lanes;
    Samples rest;
    for (size_t y = 0; y < height; y += 2)
        sample_row(base + static_cast<int64_t>(y) * pitch, width, lanes, rest);
    lanes.add_to(sums);
    rest.add_to(sums);
}
