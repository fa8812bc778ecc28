// A blend changes each blue, green and red byte by a function of that byte alone, so the
// menu's backdrop and panel are byte tables, worked out once a frame for all 256 bytes with
// the blends' own exact 16-bit steps, in registers. Sixteen pixels are then 64 table lookups: two
// 128-byte permutes per channel, picked by each byte's top bit, and the channel picked by its place
// in the pixel. The tables stay in registers over the whole frame: 16 of the 32.
#include "runtime_menu/pixel_spans16.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VTR_SPANS16 1
#define VTR_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#define VTR_AVX512_INLINE VTR_AVX512_TARGET __attribute__((always_inline)) inline
#endif

#ifdef VTR_SPANS16
namespace {

struct Table {
    __m512i q0, q1, q2, q3; // entries 0..63, 64..127, 128..191, 192..255
};

// A blend toward one channel value c at alpha: x becomes (c x alpha + x x (255 - alpha)) / 255,
// the division exact as (y x 0x8081) >> 23 for every 16-bit y.
struct Step {
    uint32_t keep, colour;
};

Step step_of(uint32_t c, uint32_t alpha) { return {255 - alpha, c * alpha}; }

VTR_AVX512_INLINE __m512i blend_lanes(__m512i x, Step s) {
    const __m512i keep = _mm512_set1_epi16(static_cast<short>(s.keep)),
                  colour = _mm512_set1_epi16(static_cast<short>(static_cast<uint16_t>(s.colour))),
                  div = _mm512_set1_epi16(static_cast<short>(0x8081));
    return _mm512_srli_epi16(
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(x, keep), colour), div), 7);
}

// The table of x -> second(first(x)), or first(x) alone: 32 bytes to a register of 16-bit
// lanes, two registers packed and their 8-byte pieces put back in order.
VTR_AVX512_INLINE Table table_of(Step first, bool twice, Step second) {
    alignas(64) static constexpr uint16_t kCount[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                        11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                                        22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    const __m512i count = _mm512_load_si512(kCount);
    const __m512i order = _mm512_setr_epi64(0, 2, 4, 6, 1, 3, 5, 7);
    __m512i quarter[4];
    for (int q = 0; q < 4; ++q) {
        __m512i half[2];
        for (int h = 0; h < 2; ++h) {
            half[h] =
                _mm512_add_epi16(count, _mm512_set1_epi16(static_cast<short>(64 * q + 32 * h)));
            half[h] = blend_lanes(half[h], first);
            if (twice) half[h] = blend_lanes(half[h], second);
        }
        quarter[q] =
            _mm512_maskz_permutexvar_epi64(0xFF, order, _mm512_packus_epi16(half[0], half[1]));
    }
    return {quarter[0], quarter[1], quarter[2], quarter[3]};
}

// Every byte of x looked up in t: the permute reads the low seven bits, the top bit picks
// the half.
VTR_AVX512_INLINE __m512i look_up(const Table& t, __m512i x, __mmask64 top) {
    return _mm512_mask_blend_epi8(top, _mm512_permutex2var_epi8(t.q0, x, t.q1),
                                  _mm512_permutex2var_epi8(t.q2, x, t.q3));
}

constexpr __mmask64 kGreen = 0x2222222222222222ULL, kRed = 0x4444444444444444ULL,
                    kAlpha = 0x8888888888888888ULL;

// Sixteen pixels through one table for all three channels (Three false) or one per channel;
// alpha becomes 255.
template <bool Three>
VTR_AVX512_INLINE __m512i convert16(__m512i x, const Table& b, const Table& g, const Table& r) {
    const __mmask64 top = _mm512_movepi8_mask(x);
    __m512i out = look_up(b, x, top);
    if constexpr (Three) {
        out = _mm512_mask_blend_epi8(kGreen, out, look_up(g, x, top));
        out = _mm512_mask_blend_epi8(kRed, out, look_up(r, x, top));
    }
    return _mm512_mask_blend_epi8(kAlpha, out, _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Bit j set where column i + j lies in [x0, x1).
inline uint32_t columns_in(size_t i, size_t x0, size_t x1) {
    auto bits_below = [i](size_t x) {
        const size_t n = x <= i ? 0 : (x - i > 16 ? 16 : x - i);
        return (1u << n) - 1;
    };
    return bits_below(x1) & ~bits_below(x0);
}

// With Narrow (a backdrop of 128 or more) a dimmed byte is below 128, so b, g and r map the
// dimmed byte and each channel's panel step is one 128-entry permute; otherwise they map the
// frame's byte through both blends.
struct Tables16 {
    Table dim, b, g, r;
};

template <bool Narrow>
VTR_AVX512_INLINE __m512i panel16(__m512i x, __m512i dimmed, const Tables16& t) {
    if constexpr (!Narrow) {
        return convert16<true>(x, t.b, t.g, t.r);
    } else {
        // Alpha bytes of `dimmed` are 255, read as entry 127 and then replaced.
        __m512i out = _mm512_permutex2var_epi8(t.b.q0, dimmed, t.b.q1);
        out = _mm512_mask_blend_epi8(kGreen, out, _mm512_permutex2var_epi8(t.g.q0, dimmed, t.g.q1));
        out = _mm512_mask_blend_epi8(kRed, out, _mm512_permutex2var_epi8(t.r.q0, dimmed, t.r.q1));
        return _mm512_mask_blend_epi8(kAlpha, out,
                                      _mm512_set1_epi32(static_cast<int>(0xFF000000u)));
    }
}

// The group of sixteen at `at`: pixels of `in` take the panel, the others the backdrop alone;
// only those of `keep` are read and written.
template <bool Narrow>
VTR_AVX512_INLINE void group16(uint8_t* at, __mmask16 keep, __mmask16 in, const Tables16& t) {
    const __m512i x = keep == 0xFFFF ? _mm512_loadu_si512(at) : _mm512_maskz_loadu_epi32(keep, at);
    __m512i out = convert16<false>(x, t.dim, t.dim, t.dim);
    if (in) out = _mm512_mask_blend_epi32(in, out, panel16<Narrow>(x, out, t));
    if (keep == 0xFFFF)
        _mm512_storeu_si512(at, out);
    else
        _mm512_mask_storeu_epi32(at, keep, out);
}

template <bool Narrow, bool Panel>
VTR_AVX512_INLINE void whole16(uint8_t* at, const Tables16& t) {
    const __m512i x = _mm512_loadu_si512(at);
    if constexpr (Panel && !Narrow) {
        _mm512_storeu_si512(at, panel16<false>(x, x, t));
    } else {
        const __m512i dimmed = convert16<false>(x, t.dim, t.dim, t.dim);
        _mm512_storeu_si512(at, Panel ? panel16<Narrow>(x, dimmed, t) : dimmed);
    }
}

// Rows in groups of sixteen pixels. Groups wholly in or out of the panel take one lookup;
// the one or two holding an edge, and a row's last part group, are masked per pixel, so
// nothing past the row is read or written.
template <bool Narrow>
VTR_AVX512_INLINE void backdrop_panel_rows(uint8_t* base, int64_t pitch, size_t width,
                                           size_t height, size_t x0, size_t x1, size_t y0,
                                           size_t y1, const Tables16& t) {
    const size_t whole = width / 16;
    // Groups [0, a) and [d, whole) lie outside the panel, [b, c) inside.
    const size_t a = std::min(x0 / 16, whole), d = std::min((x1 + 15) / 16, whole);
    const size_t b = std::min((x0 + 15) / 16, d), c = std::max(std::min(x1 / 16, d), b);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = base + static_cast<int64_t>(y) * pitch;
        const bool panel_row = y >= y0 && y < y1 && x0 < x1;
        size_t g = 0;
        if (panel_row) {
            for (; g < a; ++g) whole16<Narrow, false>(row + 64 * g, t);
            for (; g < d; ++g) {
                if (g >= b && g < c)
                    whole16<Narrow, true>(row + 64 * g, t);
                else
                    group16<Narrow>(row + 64 * g, 0xFFFF,
                                    static_cast<__mmask16>(columns_in(16 * g, x0, x1)), t);
            }
        }
        for (; g < whole; ++g) whole16<Narrow, false>(row + 64 * g, t);
        if (width % 16)
            group16<Narrow>(
                row + 64 * whole, static_cast<__mmask16>(columns_in(16 * whole, 0, width)),
                static_cast<__mmask16>(panel_row ? columns_in(16 * whole, x0, x1) : 0), t);
    }
}

VTR_AVX512_TARGET void backdrop_panel16(uint8_t* base, int64_t pitch, size_t width, size_t height,
                                        uint32_t dim, size_t x0, size_t x1, size_t y0, size_t y1,
                                        uint32_t rgb, uint32_t alpha) {
    const Step backdrop = step_of(0, dim);
    const Step b = step_of(rgb & 0xFF, alpha), g = step_of(rgb >> 8 & 0xFF, alpha),
               r = step_of(rgb >> 16 & 0xFF, alpha);
    if (dim >= 128) {
        const Tables16 t{table_of(backdrop, false, backdrop), table_of(b, false, b),
                         table_of(g, false, g), table_of(r, false, r)};
        backdrop_panel_rows<true>(base, pitch, width, height, x0, x1, y0, y1, t);
        return;
    }
    const Tables16 t{table_of(backdrop, false, backdrop), table_of(backdrop, true, b),
                     table_of(backdrop, true, g), table_of(backdrop, true, r)};
    backdrop_panel_rows<false>(base, pitch, width, height, x0, x1, y0, y1, t);
}

// A glyph row's five bits, the leftmost pixel's of value 16, as a mask with column c in bit c.
constexpr uint8_t kRowMasks[32] = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30,
                                   1, 17, 9, 25, 5, 21, 13, 29, 3, 19, 11, 27, 7, 23, 15, 31};

// A row of sixteen or more ends with a whole store overlapping the one before (the same
// colour twice); narrower rows, the outlines' sides among them, are single pixel stores.
VTR_AVX512_TARGET void fill_rows16(uint8_t* p, int64_t pitch, size_t n, size_t rows,
                                   uint32_t opaque) {
    const __m512i colour = _mm512_set1_epi32(static_cast<int>(opaque));
    for (size_t y = 0; y < rows; ++y, p += pitch) {
        if (n < 16) {
            for (size_t i = 0; i < n; ++i) std::memcpy(p + 4 * i, &opaque, 4);
            continue;
        }
        for (size_t i = 0; i + 16 <= n; i += 16) _mm512_storeu_si512(p + 4 * i, colour);
        _mm512_storeu_si512(p + 4 * (n - 16), colour);
    }
}

// Two glyphs, six pixels apart, share one masked store a row.
VTR_AVX512_TARGET void glyphs16(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count,
                                uint32_t opaque) {
    const __m512i colour = _mm512_set1_epi32(static_cast<int>(opaque));
    for (size_t k = 0; k < count; k += 2) {
        const uint64_t first = glyphs[k], second = k + 1 < count ? glyphs[k + 1] : 0;
        uint8_t* q = p + 24 * k;
        for (int r = 0; r < 7; ++r, q += pitch) {
            const uint32_t bits =
                kRowMasks[first >> (5 * r) & 31] | uint32_t{kRowMasks[second >> (5 * r) & 31]} << 6;
            _mm512_mask_storeu_epi32(q, static_cast<__mmask16>(bits), colour);
        }
    }
}

// The 256-bit halves of a register; the masked extract keeps gcc 12's headers quiet.
VTR_AVX512_INLINE __m256i halves_added_epi32(__m512i v) {
    return _mm256_add_epi32(_mm512_maskz_extracti64x4_epi64(0xF, v, 0),
                            _mm512_maskz_extracti64x4_epi64(0xF, v, 1));
}

// Sums are taken in registers: a stack copy would be a 64-byte aligned store, and a frame the
// sanitizer's use-after-return check moves off the stack need not be aligned that far.
VTR_AVX512_INLINE uint64_t lanes_sum_epi64(__m512i v) {
    const __m256i s = _mm256_add_epi64(_mm512_maskz_extracti64x4_epi64(0xF, v, 0),
                                       _mm512_maskz_extracti64x4_epi64(0xF, v, 1));
    const __m128i t = _mm_add_epi64(_mm256_castsi256_si128(s), _mm256_extracti128_si256(s, 1));
    return static_cast<uint64_t>(_mm_cvtsi128_si64(t)) +
           static_cast<uint64_t>(_mm_extract_epi64(t, 1));
}

// Channel c sits in 16-bit lanes c, c + 8, c + 16 and c + 24; their sum fits 32 bits.
VTR_AVX512_INLINE void empty_sample_lanes(__m512i lanes, uint64_t* sums) {
    const __m512i lo =
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, lanes, 0));
    const __m512i hi =
        _mm512_maskz_cvtepu16_epi32(0xFFFF, _mm512_maskz_extracti64x4_epi64(0xF, lanes, 1));
    const __m128i t = _mm256_castsi256_si128(halves_added_epi32(_mm512_add_epi32(lo, hi)));
    sums[0] += static_cast<uint32_t>(_mm_cvtsi128_si32(t));
    sums[1] += static_cast<uint32_t>(_mm_extract_epi32(t, 1));
    sums[2] += static_cast<uint32_t>(_mm_extract_epi32(t, 2));
}

// The eight-pixel form's lanes, twice as many to a register; the pixel's alpha is put back by
// a byte mask. The sampled pixels' channels are 16-bit lanes 0 to 2 of each eight in the low
// unpacked half, added there and emptied every 256 steps, before a lane could overflow.
VTR_AVX512_TARGET size_t pull16(uint8_t* p, uint32_t* stored, size_t n, int32_t f, uint64_t* sums) {
    const __m512i f128 = _mm512_set1_epi16(static_cast<short>(static_cast<uint16_t>(f * 128)));
    const __m512i zero = _mm512_setzero_si512();
    const __mmask32 sampled = 0x07070707u;
    __m512i lanes = zero;
    size_t steps = 0, i = 0;
    for (; i + 16 <= n; i += 16) {
        uint8_t* at = p + 4 * i;
        uint32_t* kept = stored + i;
        const __m512i c = _mm512_loadu_si512(at), s = _mm512_loadu_si512(kept);
        const __m512i slo = _mm512_unpacklo_epi8(s, zero), shi = _mm512_unpackhi_epi8(s, zero);
        __m512i dlo = _mm512_sub_epi16(_mm512_unpacklo_epi8(c, zero), slo);
        __m512i dhi = _mm512_sub_epi16(_mm512_unpackhi_epi8(c, zero), shi);
        dlo = _mm512_add_epi16(slo, _mm512_mulhi_epi16(_mm512_add_epi16(dlo, dlo), f128));
        dhi = _mm512_add_epi16(shi, _mm512_mulhi_epi16(_mm512_add_epi16(dhi, dhi), f128));
        const __m512i out = _mm512_mask_blend_epi8(kAlpha, _mm512_packus_epi16(dlo, dhi), c);
        _mm512_storeu_si512(at, out);
        _mm512_storeu_si512(kept, out);
        if (sums) {
            lanes = _mm512_mask_add_epi16(lanes, sampled, lanes, dlo);
            if (++steps == 256) {
                empty_sample_lanes(lanes, sums);
                lanes = zero;
                steps = 0;
            }
        }
    }
    if (sums) empty_sample_lanes(lanes, sums);
    return i;
}

// The rounded-up byte average less the bit it rounded: (a + b) / 2 rounded down, four steps.
VTR_AVX512_TARGET size_t average16(uint8_t* p, uint32_t* stored, size_t n, bool store) {
    const __m512i one = _mm512_set1_epi8(1);
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        uint8_t* at = p + 4 * i;
        const __m512i a = _mm512_loadu_si512(at), b = _mm512_loadu_si512(stored + i);
        const __m512i odd = _mm512_and_si512(_mm512_xor_si512(a, b), one);
        _mm512_storeu_si512(at, _mm512_sub_epi8(_mm512_avg_epu8(a, b), odd));
        if (store) _mm512_storeu_si512(stored + i, a);
    }
    return i;
}

// Rows pitch bytes apart, stored rows packed; rows 0, 2, 4, ... sampled.
VTR_AVX512_TARGET size_t pull_rows16(uint8_t* base, int64_t pitch, uint32_t* stored, size_t width,
                                     size_t height, int32_t f, uint64_t* sums) {
    size_t done = 0;
    for (size_t y = 0; y < height; ++y)
        done = pull16(base + static_cast<int64_t>(y) * pitch, stored + y * width, width, f,
                      y % 2 == 0 ? sums : nullptr);
    return done;
}

// Sixty-four pixels a step: the first of each four (dword 0 of every 16-byte lane) from four
// registers gathered into one by two permutes, and each channel summed there by the byte-sum
// instruction; the sums stay in registers over all the rows.
VTR_AVX512_TARGET size_t sample_rows16(const uint8_t* base, int64_t pitch, size_t width,
                                       size_t height, uint64_t* sums) {
    const size_t whole = width / 64 * 64;
    if (whole == 0) return 0;
    const __m512i low_half = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m512i high_half =
        _mm512_setr_epi32(0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 12, 16, 20, 24, 28);
    const __m512i zero = _mm512_setzero_si512(), mb = _mm512_set1_epi32(0xFF),
                  mg = _mm512_set1_epi32(0xFF00), mr = _mm512_set1_epi32(0xFF0000);
    __m512i b = zero, g = zero, r = zero;
    for (size_t y = 0; y < height; y += 2) {
        const uint8_t* row = base + static_cast<int64_t>(y) * pitch;
        for (size_t x = 0; x < whole; x += 64) {
            const uint8_t* q = row + 4 * x;
            const __m512i first = _mm512_permutex2var_epi32(_mm512_loadu_si512(q), low_half,
                                                            _mm512_loadu_si512(q + 64));
            const __m512i second = _mm512_permutex2var_epi32(_mm512_loadu_si512(q + 128), high_half,
                                                             _mm512_loadu_si512(q + 192));
            const __m512i s = _mm512_mask_blend_epi32(0xFF00, first, second);
            b = _mm512_add_epi64(b, _mm512_sad_epu8(_mm512_and_si512(s, mb), zero));
            g = _mm512_add_epi64(g, _mm512_sad_epu8(_mm512_and_si512(s, mg), zero));
            r = _mm512_add_epi64(r, _mm512_sad_epu8(_mm512_and_si512(s, mr), zero));
        }
    }
    sums[0] += lanes_sum_epi64(b);
    sums[1] += lanes_sum_epi64(g);
    sums[2] += lanes_sum_epi64(r);
    return whole;
}

} // namespace

bool wide16_supported() {
    static const bool has =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi");
    return has;
}

bool wide16_backdrop_panel(uint8_t* base, int64_t pitch, size_t width, size_t height, uint32_t dim,
                           size_t x0, size_t x1, size_t y0, size_t y1, uint32_t rgb,
                           uint32_t alpha) {
    if (!wide16_supported()) return false;
    backdrop_panel16(base, pitch, width, height, dim, x0, x1, y0, y1, rgb, alpha);
    return true;
}

bool wide16_fill_rows(uint8_t* p, int64_t pitch, size_t n, size_t rows, uint32_t opaque) {
    if (!wide16_supported()) return false;
    fill_rows16(p, pitch, n, rows, opaque);
    return true;
}

bool wide16_glyphs(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count,
                   uint32_t opaque) {
    if (!wide16_supported()) return false;
    glyphs16(p, pitch, glyphs, count, opaque);
    return true;
}

size_t wide16_pull(uint8_t* p, uint32_t* stored, size_t n, int32_t f, uint64_t* sums) {
    return wide16_supported() ? pull16(p, stored, n, f, sums) : 0;
}

size_t wide16_pull_rows(uint8_t* base, int64_t pitch, uint32_t* stored, size_t width, size_t height,
                        int32_t f, uint64_t* sums) {
    return wide16_supported() ? pull_rows16(base, pitch, stored, width, height, f, sums) : 0;
}

size_t wide16_average(uint8_t* p, uint32_t* stored, size_t n, bool store) {
    return wide16_supported() ? average16(p, stored, n, store) : 0;
}

size_t wide16_sample_rows(const uint8_t* base, int64_t pitch, size_t width, size_t height,
                          uint64_t* sums) {
    return wide16_supported() ? sample_rows16(base, pitch, width, height, sums) : 0;
}

#else

bool wide16_supported() { return false; }

size_t wide16_sample_rows(const uint8_t*, int64_t, size_t, size_t, uint64_t*) { return 0; }

size_t wide16_average(uint8_t*, uint32_t*, size_t, bool) { return 0; }

size_t wide16_pull(uint8_t*, uint32_t*, size_t, int32_t, uint64_t*) { return 0; }

size_t wide16_pull_rows(uint8_t*, int64_t, uint32_t*, size_t, size_t, int32_t, uint64_t*) {
    return 0;
}

bool wide16_fill_rows(uint8_t*, int64_t, size_t, size_t, uint32_t) { return false; }

bool wide16_glyphs(uint8_t*, int64_t, const uint64_t*, size_t, uint32_t) { return false; }

bool wide16_backdrop_panel(uint8_t*, int64_t, size_t, size_t, uint32_t, size_t, size_t, size_t,
                           size_t, uint32_t, uint32_t) {
    return false;
}

#endif
