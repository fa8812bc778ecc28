// A blend changes each blue, green and red byte by a function of that byte alone, so the
// menu's backdrop and panel are byte tables, built once a frame by running the exact blends
// over a ramp of every byte. Sixteen pixels are then 64 table lookups: two 128-byte permutes
// per channel, picked by each byte's top bit, and the channel picked by its place in the pixel.
// The tables stay in registers over the whole frame: 16 of the 32.
#include "runtime_menu/pixel_spans16.h"

#include "runtime_menu/pixel_spans.h"

#include <algorithm>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define VTR_SPANS16 1
#define VTR_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi")))
#define VTR_AVX512_INLINE VTR_AVX512_TARGET __attribute__((always_inline)) inline
#endif

#ifdef VTR_SPANS16
namespace {

// What each byte value becomes in blue, green and red.
struct ByteTables {
    alignas(64) uint8_t b[256];
    alignas(64) uint8_t g[256];
    alignas(64) uint8_t r[256];
};

// Pixel j of the ramp holds j in every byte; the blends' own output is read back per channel.
template <typename Blend>
void ramp_tables(ByteTables* t, Blend blend) {
    alignas(64) uint8_t ramp[256 * 4];
    for (uint32_t j = 0; j < 256; ++j) {
        ramp[4 * j] = ramp[4 * j + 1] = ramp[4 * j + 2] = ramp[4 * j + 3] = static_cast<uint8_t>(j);
    }
    blend(ramp);
    for (uint32_t j = 0; j < 256; ++j) {
        t->b[j] = ramp[4 * j];
        t->g[j] = ramp[4 * j + 1];
        t->r[j] = ramp[4 * j + 2];
    }
}

struct Table {
    __m512i q0, q1, q2, q3; // entries 0..63, 64..127, 128..191, 192..255
};

VTR_AVX512_INLINE Table load_table(const uint8_t* t) {
    return {_mm512_load_si512(t), _mm512_load_si512(t + 64), _mm512_load_si512(t + 128),
            _mm512_load_si512(t + 192)};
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

struct Tables16 {
    Table dim, b, g, r;
};

// The group of sixteen at `at`: pixels of `in` take the panel, the others the backdrop alone;
// only those of `keep` are read and written.
VTR_AVX512_INLINE void group16(uint8_t* at, __mmask16 keep, __mmask16 in, const Tables16& t) {
    const __m512i x = _mm512_maskz_loadu_epi32(keep, at);
    __m512i out = convert16<false>(x, t.dim, t.dim, t.dim);
    if (in) out = _mm512_mask_blend_epi32(in, out, convert16<true>(x, t.b, t.g, t.r));
    _mm512_mask_storeu_epi32(at, keep, out);
}

template <bool Panel>
VTR_AVX512_INLINE void whole16(uint8_t* at, const Tables16& t) {
    const __m512i x = _mm512_loadu_si512(at);
    _mm512_storeu_si512(
        at, Panel ? convert16<true>(x, t.b, t.g, t.r) : convert16<false>(x, t.dim, t.dim, t.dim));
}

// Rows in groups of sixteen pixels. Groups wholly in or out of the panel take one lookup;
// the one or two holding an edge, and a row's last part group, are masked per pixel, so
// nothing past the row is read or written.
VTR_AVX512_TARGET void backdrop_panel16(uint8_t* base, int64_t pitch, size_t width, size_t height,
                                        size_t x0, size_t x1, size_t y0, size_t y1,
                                        const ByteTables& dim, const ByteTables& panel) {
    const Tables16 t{load_table(dim.b), load_table(panel.b), load_table(panel.g),
                     load_table(panel.r)};
    const size_t whole = width / 16;
    // Groups [0, a) and [d, whole) lie outside the panel, [b, c) inside.
    const size_t a = std::min(x0 / 16, whole), d = std::min((x1 + 15) / 16, whole);
    const size_t b = std::min((x0 + 15) / 16, d), c = std::max(std::min(x1 / 16, d), b);
    for (size_t y = 0; y < height; ++y) {
        uint8_t* row = base + static_cast<int64_t>(y) * pitch;
        const bool panel_row = y >= y0 && y < y1 && x0 < x1;
        size_t g = 0;
        if (panel_row) {
            for (; g < a; ++g) whole16<false>(row + 64 * g, t);
            for (; g < d; ++g) {
                if (g >= b && g < c)
                    whole16<true>(row + 64 * g, t);
                else
                    group16(row + 64 * g, 0xFFFF,
                            static_cast<__mmask16>(columns_in(16 * g, x0, x1)), t);
            }
        }
        for (; g < whole; ++g) whole16<false>(row + 64 * g, t);
        if (width % 16)
            group16(row + 64 * whole, static_cast<__mmask16>(columns_in(16 * whole, 0, width)),
                    static_cast<__mmask16>(panel_row ? columns_in(16 * whole, x0, x1) : 0), t);
    }
}

// A glyph row's five bits, the leftmost pixel's of value 16, as a mask with column c in bit c.
constexpr uint8_t kRowMasks[32] = {0, 16, 8, 24, 4, 20, 12, 28, 2, 18, 10, 26, 6, 22, 14, 30,
                                   1, 17, 9, 25, 5, 21, 13, 29, 3, 19, 11, 27, 7, 23, 15, 31};

VTR_AVX512_TARGET void fill_rows16(uint8_t* p, int64_t pitch, size_t n, size_t rows,
                                   uint32_t opaque) {
    const __m512i colour = _mm512_set1_epi32(static_cast<int>(opaque));
    const size_t whole = n / 16 * 16;
    const auto last = static_cast<__mmask16>(columns_in(whole, 0, n));
    for (size_t y = 0; y < rows; ++y, p += pitch) {
        for (size_t i = 0; i < whole; i += 16) _mm512_storeu_si512(p + 4 * i, colour);
        if (last) _mm512_mask_storeu_epi32(p + 4 * whole, last, colour);
    }
}

VTR_AVX512_TARGET void glyphs16(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count,
                                uint32_t opaque) {
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(opaque));
    for (size_t k = 0; k < count; ++k) {
        uint8_t* q = p + 24 * k;
        for (int r = 0; r < 7; ++r, q += pitch)
            _mm256_mask_storeu_epi32(q, kRowMasks[glyphs[k] >> (5 * r) & 31], colour);
    }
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
    ByteTables dimmed, paneled;
    ramp_tables(&dimmed, [&](uint8_t* ramp) { span_blend(ramp, 256, 0, dim); });
    ramp_tables(&paneled, [&](uint8_t* ramp) { span_blend_twice(ramp, 256, 0, dim, rgb, alpha); });
    backdrop_panel16(base, pitch, width, height, x0, x1, y0, y1, dimmed, paneled);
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

#else

bool wide16_supported() { return false; }

bool wide16_fill_rows(uint8_t*, int64_t, size_t, size_t, uint32_t) { return false; }

bool wide16_glyphs(uint8_t*, int64_t, const uint64_t*, size_t, uint32_t) { return false; }

bool wide16_backdrop_panel(uint8_t*, int64_t, size_t, size_t, uint32_t, size_t, size_t, size_t,
                           size_t, uint32_t, uint32_t) {
    return false;
}

#endif
