// The pixel loops of the software renderer and the two frame filters. Each works on four
// pixels at a time with SSE2 (every x86-64 processor has it) and singly on the last one to
// three pixels of a span, or on all of them where SSE2 is missing; blend, average and pull
// take eight at a time first where the processor has AVX2. Every form gives the same bytes as the
// per-pixel definitions. Spans may start at any byte; `stored` rows are packed.
#pragma once
#include <cstddef>
#include <cstdint>

// n pixels set to the opaque colour 0xFF000000 | rgb.
void span_fill(uint8_t* p, size_t n, uint32_t rgb);
// span_fill on rows of n pixels pitch bytes apart.
void span_fill_rows(uint8_t* p, int64_t pitch, size_t n, size_t rows, uint32_t rgb);
// n pixels blended toward rgb: blue, green and red become (c x alpha + old x (255 - alpha)) /
// 255 with integer division, the alpha byte 255. Alpha is 0..255.
void span_blend(uint8_t* p, size_t n, uint32_t rgb, uint32_t alpha);
// Two blends in turn, the same bytes as two calls of span_blend, in one pass.
void span_blend_twice(uint8_t* p, size_t n, uint32_t rgb1, uint32_t alpha1, uint32_t rgb2,
                      uint32_t alpha2);
// A 5 x 7 glyph at scale 1: bit 4 - c of row r (bits 5r to 5r + 4 of glyph) set makes pixel
// c of row r, pitch bytes apart, the opaque colour 0xFF000000 | rgb; the others stay.
void span_glyph(uint8_t* p, int64_t pitch, uint64_t glyph, uint32_t rgb);
// span_glyph for count glyphs in a line, glyph k at p + 24 k (six pixels apart).
void span_glyphs(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count, uint32_t rgb);
// n pixels blended toward black at alpha dim, those in columns x0 to x1 - 1 then toward rgb
// at alpha (x0 <= x1 <= n): the bytes of span_blend and span_blend_twice on the three parts.
void span_blend_panel(uint8_t* p, size_t n, uint32_t dim, size_t x0, size_t x1, uint32_t rgb,
                      uint32_t alpha);
// The menu's backdrop and panel over a frame of rows pitch bytes apart: every pixel toward
// black at dim, those in columns x0 to x1 - 1 of rows y0 to y1 - 1 then toward rgb at alpha
// (x0 <= x1 <= width, y0 <= y1 <= height): the bytes of span_blend and span_blend_panel on
// each row. Bytes between rows stay.
void span_backdrop_panel(uint8_t* base, int64_t pitch, size_t width, size_t height, uint32_t dim,
                         size_t x0, size_t x1, size_t y0, size_t y1, uint32_t rgb, uint32_t alpha);
// Each of n pixels becomes the byte-wise average (rounded down) of itself and the stored pixel;
// with `store` the stored pixel then takes the pixel as it came in.
void span_average(uint8_t* p, uint32_t* stored, size_t n, bool store);
// Blue, green and red of each of n pixels become s + (((c - s) x f) >> 8) with s the stored and
// c the pixel's byte (arithmetic shift), alpha stays the pixel's; the result goes to both.
// f is 1..255. With `sums`, the written pixels are also sampled as span_sample does.
void span_pull(uint8_t* p, uint32_t* stored, size_t n, int32_t f, uint64_t* sums);
// span_pull on each row of a frame, rows pitch bytes apart, `stored` rows packed (width
// pixels each); with sums, rows 0, 2, 4, ... are sampled.
void span_pull_rows(uint8_t* base, int64_t pitch, uint32_t* stored, size_t width, size_t height,
                    int32_t f, uint64_t* sums);
// Adds the blue, green and red bytes of the pixels at columns 0, 4, 8, ... below width to
// sums[0], sums[1] and sums[2].
void span_sample(const uint8_t* p, size_t width, uint64_t sums[3]);
// span_sample on rows 0, 2, 4, ... below height, pitch bytes apart.
void span_sample_rows(const uint8_t* base, int64_t pitch, size_t width, size_t height,
                      uint64_t sums[3]);
// Tests and the benchmark cap the widest form used (8 or 4 pixels) to check and time the
// narrower ones on the same processor.
void span_set_widest(size_t pixels);
