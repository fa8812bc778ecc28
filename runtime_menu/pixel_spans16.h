// The sixteen-pixel forms of the pixel loops: AVX-512 with byte permutes, chosen at run time
// by pixel_spans where the processor has them. Each gives the bytes of the narrower forms.
// wide16_* return false, doing nothing, where the processor or the build lacks them.
#pragma once
#include <cstddef>
#include <cstdint>

bool wide16_supported();
// span_backdrop_panel's work (arguments already checked there).
bool wide16_backdrop_panel(uint8_t* base, int64_t pitch, size_t width, size_t height, uint32_t dim,
                           size_t x0, size_t x1, size_t y0, size_t y1, uint32_t rgb,
                           uint32_t alpha);
// span_fill_rows and span_glyphs with the colour made opaque already: a row's last pixels and
// a glyph's rows are masked stores, which touch nothing outside the mask.
bool wide16_fill_rows(uint8_t* p, int64_t pitch, size_t n, size_t rows, uint32_t opaque);
bool wide16_glyphs(uint8_t* p, int64_t pitch, const uint64_t* glyphs, size_t count,
                   uint32_t opaque);
// span_pull's whole groups of sixteen; returns the pixels done. With sums, pixels 0, 4, 8 and
// 12 of each group are added to sums[0..2] as blue, green and red.
size_t wide16_pull(uint8_t* p, uint32_t* stored, size_t n, int32_t f, uint64_t* sums);
// span_pull_rows' whole groups of sixteen of every row; returns the pixels done in each row.
size_t wide16_pull_rows(uint8_t* base, int64_t pitch, uint32_t* stored, size_t width, size_t height,
                        int32_t f, uint64_t* sums);
// span_average's whole groups of sixteen; returns the pixels done.
size_t wide16_average(uint8_t* p, uint32_t* stored, size_t n, bool store);
// span_sample_rows' whole groups of sixty-four of every sampled row, added to sums; returns
// the pixels done in each row.
size_t wide16_sample_rows(const uint8_t* base, int64_t pitch, size_t width, size_t height,
                          uint64_t* sums);
