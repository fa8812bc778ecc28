// The wide pixel loops against plain per-pixel definitions kept here: every byte combination
// where that is cheap, random spans of every length and start byte elsewhere, and the public
// filters and the software renderer on random frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "launcher/theme/theme.h"
#include "runtime_menu/pixel_spans.h"
#include "runtime_menu/vortiq_flash_guard.h"
#include "runtime_menu/vortiq_frame_blend.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"

namespace {

// ---- The plain definitions ----

uint32_t ref_blend(uint32_t old, uint32_t rgb, uint32_t alpha) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t c = rgb >> shift & 0xFF, o = old >> shift & 0xFF;
        out |= (c * alpha + o * (255 - alpha)) / 255 << shift;
    }
    return out;
}

uint32_t ref_average(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((a >> shift & 0xFF) + (b >> shift & 0xFF)) / 2 << shift;
    return out;
}

uint32_t ref_pull(uint32_t stored, uint32_t c, int32_t f) {
    uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        int32_t s = static_cast<int32_t>(stored >> shift & 0xFF);
        int32_t d = static_cast<int32_t>(c >> shift & 0xFF) - s;
        int32_t product = d * f; // floor division by 256, written out to not lean on >>
        int32_t q = product >= 0 ? product / 256 : -((-product + 255) / 256);
        out |= static_cast<uint32_t>(s + q) << shift;
    }
    return out;
}

struct RefAverages {
    int32_t b, g, r;
};

RefAverages ref_sample(const uint8_t* frame, int32_t w, int32_t h, int32_t pitch) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (int32_t y = 0; y < h; y += 2)
        for (int32_t x = 0; x < w; x += 4, ++n)
            for (int ch = 0; ch < 3; ++ch) sum[ch] += frame[size_t(y) * pitch + 4 * size_t(x) + ch];
    return {int32_t(sum[0] / n), int32_t(sum[1] / n), int32_t(sum[2] / n)};
}

// ---- Helpers ----

std::mt19937 rng(20261226);

uint32_t random_pixel() { return static_cast<uint32_t>(rng()); }

uint32_t get(const std::vector<uint8_t>& bytes, size_t at) {
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void put(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    std::memcpy(bytes.data() + at, &v, 4);
}

// A span of n random pixels starting `offset` bytes into a buffer with guard bytes around it.
struct Span {
    std::vector<uint8_t> bytes;
    size_t offset, n;
    Span(size_t count, size_t start) : bytes(count * 4 + 16), offset(start), n(count) {
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    }
    uint8_t* p() { return bytes.data() + offset; }
    uint32_t at(size_t i) const { return get(bytes, offset + 4 * i); }
};

void expect_guards_kept(const Span& before, const Span& after) {
    for (size_t i = 0; i < before.offset; ++i) ASSERT_EQ(before.bytes[i], after.bytes[i]);
    for (size_t i = before.offset + 4 * before.n; i < before.bytes.size(); ++i)
        ASSERT_EQ(before.bytes[i], after.bytes[i]) << "byte " << i << " past the span";
}

// Every test runs with the widest forms capped at 8 and 4 pixels, so each wide form the
// processor has meets the definitions.
class PixelSpans : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override { span_set_widest(GetParam()); }
    void TearDown() override { span_set_widest(8); }
};

INSTANTIATE_TEST_SUITE_P(Widths, PixelSpans, ::testing::Values(size_t{8}, size_t{4}),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return "UpTo" + std::to_string(info.param);
                         });

// ---- Spans ----

// Row j holds the byte j in blue, j + 85 in green and j + 170 in red, so each colour and
// alpha meets every old byte in every channel.
uint32_t every_byte(uint32_t j) {
    return j | ((j + 85) & 255) << 8 | ((j + 170) & 255) << 16 | j << 24;
}

TEST_P(PixelSpans, BlendMatchesTheDivisionForEveryByteAndAlpha) {
    std::vector<uint8_t> row(256 * 4), twice(256 * 4);
    // The last round blends toward black, as the menu's backdrop does, which has a form of its own.
    for (uint32_t colour = 0; colour <= 256; ++colour) {
        const uint32_t rgb =
            colour == 256 ? 0 : colour | (colour ^ 0x5A) << 8 | (255 - colour) << 16;
        for (uint32_t alpha = 0; alpha < 256; ++alpha) {
            const uint32_t rgb2 = random_pixel() & 0xFFFFFF, alpha2 = rng() % 256;
            for (uint32_t j = 0; j < 256; ++j) put(row, 4 * j, every_byte(j));
            twice = row;
            span_blend(row.data(), 256, rgb, alpha);
            span_blend_twice(twice.data(), 256, rgb, alpha, rgb2, alpha2);
            for (uint32_t j = 0; j < 256; ++j) {
                const uint32_t once = ref_blend(every_byte(j), rgb, alpha);
                ASSERT_EQ(get(row, 4 * j), once)
                    << "colour " << colour << " alpha " << alpha << " old " << j;
                ASSERT_EQ(get(twice, 4 * j), ref_blend(once, rgb2, alpha2))
                    << "then " << std::hex << rgb2 << " at " << std::dec << alpha2;
            }
        }
    }
}

TEST_P(PixelSpans, PullMatchesTheShiftForEveryBytePairAndFactor) {
    std::vector<uint8_t> row(65536 * 4);
    std::vector<uint32_t> stored(65536);
    for (int32_t f = 1; f <= 255; ++f) {
        for (uint32_t k = 0; k < 65536; ++k) {
            const uint32_t s = k & 255, c = k >> 8;
            stored[k] = s | (255 - s) << 8 | s << 16 | 0x11000000u;
            put(row, 4 * k, c | c << 8 | (255 - c) << 16 | (k & 0xFF) << 24);
        }
        std::vector<uint32_t> before = stored;
        std::vector<uint8_t> input = row;
        // A span this long also fills the wide forms' sample lanes many times over.
        uint64_t sums[3] = {0, 0, 0}, expected_sums[3] = {0, 0, 0};
        span_pull(row.data(), stored.data(), 65536, f, f % 2 ? sums : nullptr);
        for (uint32_t k = 0; k < 65536; ++k) {
            const uint32_t expected = ref_pull(before[k], get(input, 4 * k), f);
            ASSERT_EQ(get(row, 4 * k), expected) << "f " << f << " pair " << k;
            ASSERT_EQ(stored[k], expected);
            if (k % 4 == 0)
                for (int ch = 0; ch < 3; ++ch) expected_sums[ch] += expected >> (8 * ch) & 0xFF;
        }
        for (int ch = 0; ch < 3 && f % 2; ++ch) ASSERT_EQ(sums[ch], expected_sums[ch]) << f;
    }
}

TEST_P(PixelSpans, AverageMatchesForEveryBytePair) {
    std::vector<uint8_t> row(65536 * 4);
    std::vector<uint32_t> stored(65536);
    for (uint32_t k = 0; k < 65536; ++k) {
        const uint32_t a = k & 255, b = k >> 8;
        put(row, 4 * k, a * 0x01010101u ^ 0x00FF00FFu);
        stored[k] = b * 0x01010101u ^ 0xFF00FF00u;
    }
    const std::vector<uint8_t> input = row;
    const std::vector<uint32_t> old = stored;
    span_average(row.data(), stored.data(), 65536, true);
    for (uint32_t k = 0; k < 65536; ++k) {
        ASSERT_EQ(get(row, 4 * k), ref_average(get(input, 4 * k), old[k])) << k;
        ASSERT_EQ(stored[k], get(input, 4 * k)) << "the stored pixel takes the input";
    }
}

// Every length up to a few 64-pixel steps and every start byte within a pixel.
TEST_P(PixelSpans, RandomSpansOfEveryLengthAndStartMatch) {
    for (size_t n = 0; n <= 200; ++n) {
        for (size_t start = 0; start < 4; ++start) {
            // One start in four blends toward black, the backdrop's own form.
            const uint32_t rgb = start == 3 ? 0 : random_pixel() & 0xFFFFFF, alpha = rng() % 256;
            const int32_t f = 1 + static_cast<int32_t>(rng() % 255);

            Span fill(n, start), fill_before = fill;
            span_fill(fill.p(), n, rgb);
            for (size_t i = 0; i < n; ++i) ASSERT_EQ(fill.at(i), 0xFF000000u | rgb);
            expect_guards_kept(fill_before, fill);

            Span blend(n, start), blend_before = blend;
            span_blend(blend.p(), n, rgb, alpha);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(blend.at(i), ref_blend(blend_before.at(i), rgb, alpha)) << n << " " << i;
            expect_guards_kept(blend_before, blend);

            const uint32_t rgb2 = random_pixel() & 0xFFFFFF, alpha2 = rng() % 256;
            Span twice(n, start), twice_before = twice;
            span_blend_twice(twice.p(), n, rgb, alpha, rgb2, alpha2);
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ(twice.at(i),
                          ref_blend(ref_blend(twice_before.at(i), rgb, alpha), rgb2, alpha2));
            expect_guards_kept(twice_before, twice);

            // The menu's rows: dimmed, then the panel's columns blended again, edges anywhere.
            const size_t x0 = n ? rng() % (n + 1) : 0, x1 = x0 + (n ? rng() % (n - x0 + 1) : 0);
            Span panel(n, start), panel_before = panel;
            span_blend_panel(panel.p(), n, alpha, x0, x1, rgb2, alpha2);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t dimmed = ref_blend(panel_before.at(i), 0, alpha);
                ASSERT_EQ(panel.at(i), i >= x0 && i < x1 ? ref_blend(dimmed, rgb2, alpha2) : dimmed)
                    << n << " " << i << " panel " << x0 << " to " << x1;
            }
            expect_guards_kept(panel_before, panel);

            for (bool store : {false, true}) {
                Span avg(n, start), avg_before = avg;
                std::vector<uint32_t> stored(n);
                for (auto& v : stored) v = random_pixel();
                const std::vector<uint32_t> old = stored;
                span_average(avg.p(), stored.data(), n, store);
                for (size_t i = 0; i < n; ++i) {
                    ASSERT_EQ(avg.at(i), ref_average(avg_before.at(i), old[i])) << n << " " << i;
                    ASSERT_EQ(stored[i], store ? avg_before.at(i) : old[i]);
                }
                expect_guards_kept(avg_before, avg);
            }

            Span pull(n, start), pull_before = pull;
            std::vector<uint32_t> stored(n);
            for (auto& v : stored) v = random_pixel();
            const std::vector<uint32_t> old = stored;
            uint64_t sums[3] = {1, 2, 3}, expected_sums[3] = {1, 2, 3};
            span_pull(pull.p(), stored.data(), n, f, sums);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t out = ref_pull(old[i], pull_before.at(i), f);
                ASSERT_EQ(pull.at(i), out) << n << " " << i;
                ASSERT_EQ(stored[i], out);
                if (i % 4 == 0)
                    for (int ch = 0; ch < 3; ++ch) expected_sums[ch] += out >> (8 * ch) & 0xFF;
            }
            for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(sums[ch], expected_sums[ch]) << "pull " << n;
            expect_guards_kept(pull_before, pull);

            Span sample(n, start);
            uint64_t got[3] = {7, 8, 9}, want[3] = {7, 8, 9};
            span_sample(sample.p(), n, got);
            for (size_t i = 0; i < n; i += 4)
                for (int ch = 0; ch < 3; ++ch) want[ch] += sample.at(i) >> (8 * ch) & 0xFF;
            for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(got[ch], want[ch]) << "sample " << n;
        }
    }
}

// Lines of one to four glyphs, each row pattern in each of the seven rows, at any start byte
// and pitch: the set bits' pixels take the colour, every other byte stays.
TEST_P(PixelSpans, GlyphsSetTheirBitsAndNothingElse) {
    for (int round = 0; round < 600; ++round) {
        const size_t count = 1 + rng() % 4;
        uint64_t glyphs[4];
        for (size_t k = 0; k < count; ++k)
            glyphs[k] = round < 32 ? uint64_t(round) * 0x842108421ULL // one pattern, all rows
                                   : (uint64_t(rng()) << 32 | rng()) & 0x7FFFFFFFFULL;
        const size_t start = rng() % 4, pitch = 24 * count + rng() % 13;
        std::vector<uint8_t> bytes(start + 7 * pitch + 16);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> expected = bytes;
        const uint32_t rgb = random_pixel() & 0xFFFFFF;
        if (count == 1)
            span_glyph(bytes.data() + start, int64_t(pitch), glyphs[0], rgb);
        else
            span_glyphs(bytes.data() + start, int64_t(pitch), glyphs, count, rgb);
        for (size_t k = 0; k < count; ++k)
            for (size_t r = 0; r < 7; ++r)
                for (size_t c = 0; c < 5; ++c)
                    if (glyphs[k] >> (5 * r) >> (4 - c) & 1)
                        put(expected, start + r * pitch + 24 * k + 4 * c, 0xFF000000u | rgb);
        ASSERT_EQ(bytes, expected) << count << " glyphs, pitch " << pitch << " start " << start;
    }
}

// Rectangles of every small width, at any start byte and pitch.
TEST_P(PixelSpans, FillRowsSetsTheRowsAndNothingElse) {
    for (size_t n = 0; n <= 40; ++n) {
        const size_t rows = rng() % 5, start = rng() % 4, pitch = 4 * n + rng() % 9;
        std::vector<uint8_t> bytes(start + rows * pitch + 16);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> expected = bytes;
        const uint32_t rgb = random_pixel() & 0xFFFFFF;
        span_fill_rows(bytes.data() + start, int64_t(pitch), n, rows, rgb);
        for (size_t y = 0; y < rows; ++y)
            for (size_t i = 0; i < n; ++i)
                put(expected, start + y * pitch + 4 * i, 0xFF000000u | rgb);
        ASSERT_EQ(bytes, expected) << n << " by " << rows << ", pitch " << pitch;
    }
}

// ---- Public functions on random frames ----

// A frame of random pixels whose rows start at any byte: the pitch need not be a multiple of 4.
struct RandomFrame {
    int32_t w, h, pitch;
    std::vector<uint32_t> storage; // uint32_t for the pointer the interface takes
    RandomFrame(int32_t width, int32_t height, int32_t extra_bytes, uint32_t low = 0,
                uint32_t span = 256)
        : w(width),
          h(height),
          pitch(4 * width + extra_bytes),
          storage((size_t(pitch) * height + 3) / 4 + 1) {
        uint8_t* bytes = this->bytes();
        for (size_t i = 0; i < size_t(pitch) * h; ++i)
            bytes[i] = static_cast<uint8_t>(low + rng() % span);
    }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(storage.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(storage.data()); }
    uint32_t at(int32_t x, int32_t y) const {
        uint32_t v;
        std::memcpy(&v, bytes() + size_t(y) * pitch + 4 * size_t(x), 4);
        return v;
    }
};

void put_at(RandomFrame& frame, int32_t x, int32_t y, uint32_t v) {
    std::memcpy(frame.bytes() + size_t(y) * frame.pitch + 4 * size_t(x), &v, 4);
}

struct FrameSize {
    int32_t w, h, extra;
};
// The console's frame takes the sample lanes over many rows, past the point they are emptied.
const FrameSize kSizes[] = {{1, 1, 0},   {3, 2, 1},   {67, 5, 3},
                            {130, 9, 6}, {256, 7, 0}, {256, 192, 2}};

TEST_P(PixelSpans, FrameBlendEqualsTheByteAverageOnRandomFrames) {
    for (const FrameSize& size : kSizes) {
        VortiqFrameBlend* blend = vortiq_frame_blend_create();
        RandomFrame first(size.w, size.h, size.extra), second(size.w, size.h, size.extra);
        const RandomFrame second_in = second;
        ASSERT_EQ(
            vortiq_frame_blend_apply(blend, first.storage.data(), size.w, size.h, first.pitch), 0);
        ASSERT_EQ(
            vortiq_frame_blend_apply(blend, second.storage.data(), size.w, size.h, second.pitch),
            1);
        RandomFrame held(size.w, size.h, size.extra);
        const RandomFrame held_in = held;
        ASSERT_EQ(vortiq_frame_blend_apply_holding(blend, held.storage.data(), size.w, size.h,
                                                   held.pitch),
                  1);
        for (int32_t y = 0; y < size.h; ++y)
            for (int32_t x = 0; x < size.w; ++x) {
                ASSERT_EQ(second.at(x, y), ref_average(second_in.at(x, y), first.at(x, y)));
                ASSERT_EQ(held.at(x, y), ref_average(held_in.at(x, y), second_in.at(x, y)))
                    << "held against the second input, " << size.w << "x" << size.h;
            }
        vortiq_frame_blend_destroy(blend);
    }
}

// Row 1 of three takes the panel over its whole width, rows 0 and 2 the backdrop alone: every
// dim with some alpha, then every alpha with some dim, each over every byte in every channel.
TEST_P(PixelSpans, BackdropPanelMatchesTheBlendsForEveryByteDimAndAlpha) {
    RandomFrame frame(256, 3, 0);
    for (uint32_t round = 0; round < 512; ++round) {
        const uint32_t dim = round < 256 ? round : rng() % 256;
        const uint32_t alpha = round < 256 ? rng() % 256 : round - 256;
        const uint32_t rgb = random_pixel() & 0xFFFFFF;
        for (int32_t y = 0; y < 3; ++y)
            for (uint32_t j = 0; j < 256; ++j)
                put_at(frame, int32_t(j), y, every_byte((j + 85 * uint32_t(y)) & 255));
        const RandomFrame in = frame;
        span_backdrop_panel(frame.bytes(), frame.pitch, 256, 3, dim, 0, 256, 1, 2, rgb, alpha);
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                const uint32_t dimmed = ref_blend(in.at(x, y), 0, dim);
                ASSERT_EQ(frame.at(x, y), y == 1 ? ref_blend(dimmed, rgb, alpha) : dimmed)
                    << "dim " << dim << " alpha " << alpha << " at " << x << "," << y;
            }
    }
}

// Frames of many sizes whose rows start at any byte, the panel anywhere in them (empty, a
// single pixel, the whole frame): each pixel as the two plain blends give it, and the bytes
// between rows as they were.
TEST_P(PixelSpans, BackdropPanelEdgesAnywhereOnRandomFrames) {
    for (int round = 0; round < 400; ++round) {
        const auto w = int32_t(1 + rng() % 200), h = int32_t(1 + rng() % 6);
        RandomFrame frame(w, h, int32_t(rng() % 8));
        const RandomFrame in = frame;
        const size_t x0 = rng() % (w + 1), x1 = x0 + rng() % (w - x0 + 1);
        const size_t y0 = rng() % (h + 1), y1 = y0 + rng() % (h - y0 + 1);
        const uint32_t dim = rng() % 256, alpha = rng() % 256, rgb = random_pixel() & 0xFFFFFF;
        span_backdrop_panel(frame.bytes(), frame.pitch, size_t(w), size_t(h), dim, x0, x1, y0, y1,
                            rgb, alpha);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                const uint32_t dimmed = ref_blend(in.at(x, y), 0, dim);
                const bool inside =
                    size_t(x) >= x0 && size_t(x) < x1 && size_t(y) >= y0 && size_t(y) < y1;
                ASSERT_EQ(frame.at(x, y), inside ? ref_blend(dimmed, rgb, alpha) : dimmed)
                    << w << "x" << h << " pitch " << frame.pitch << " panel " << x0 << ".." << x1
                    << " by " << y0 << ".." << y1 << " at " << x << "," << y;
            }
            for (int32_t b = 4 * w; b < frame.pitch; ++b)
                ASSERT_EQ(frame.bytes()[size_t(y) * frame.pitch + b],
                          in.bytes()[size_t(y) * frame.pitch + b])
                    << "byte " << b << " after row " << y;
        }
    }
}

// Every fourth pixel of every second row, over frames of many widths whose rows start at any
// byte: the sums the plain loop gives.
TEST_P(PixelSpans, SampleRowsSumsWhatThePlainLoopDoes) {
    for (int round = 0; round < 200; ++round) {
        const auto w = int32_t(1 + rng() % 300), h = int32_t(1 + rng() % 7);
        RandomFrame frame(w, h, int32_t(rng() % 8));
        uint64_t got[3] = {5, 6, 7}, want[3] = {5, 6, 7};
        span_sample_rows(frame.bytes(), frame.pitch, size_t(w), size_t(h), got);
        for (int32_t y = 0; y < h; y += 2)
            for (int32_t x = 0; x < w; x += 4)
                for (int ch = 0; ch < 3; ++ch) want[ch] += frame.at(x, y) >> (8 * ch) & 0xFF;
        for (int ch = 0; ch < 3; ++ch)
            ASSERT_EQ(got[ch], want[ch]) << w << "x" << h << " pitch " << frame.pitch;
    }
}

// Pulled rows of bright frames: bytes and stored rows as span_pull gives them, and sums of
// every fourth pixel of every second row, over enough rows to fill the sample lanes often.
TEST_P(PixelSpans, PullRowsMatchesThePlainPullAndSums) {
    const FrameSize sizes[] = {{16, 2, 0}, {67, 9, 3}, {256, 192, 2}, {300, 120, 0}};
    for (const FrameSize& size : sizes) {
        RandomFrame frame(size.w, size.h, size.extra, 200, 56);
        const RandomFrame in = frame;
        std::vector<uint32_t> stored(size_t(size.w) * size.h);
        for (auto& v : stored) v = 0xFF000000u | (0xE0E0E0u + (rng() & 0x1F1F1F));
        const std::vector<uint32_t> old = stored;
        const int32_t f = int32_t(1 + rng() % 255);
        uint64_t sums[3] = {1, 2, 3}, want[3] = {1, 2, 3};
        span_pull_rows(frame.bytes(), frame.pitch, stored.data(), size_t(size.w), size_t(size.h), f,
                       sums);
        for (int32_t y = 0; y < size.h; ++y) {
            for (int32_t x = 0; x < size.w; ++x) {
                const uint32_t out = ref_pull(old[size_t(y) * size.w + x], in.at(x, y), f);
                ASSERT_EQ(frame.at(x, y), out)
                    << size.w << "x" << size.h << " at " << x << "," << y;
                ASSERT_EQ(stored[size_t(y) * size.w + x], out);
                if (y % 2 == 0 && x % 4 == 0)
                    for (int ch = 0; ch < 3; ++ch) want[ch] += out >> (8 * ch) & 0xFF;
            }
        }
        for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(sums[ch], want[ch]) << size.w << "x" << size.h;
    }
}

// A dark frame, then two bright ones: both are limited, the second against the first's output
// averages, so the sampling of the written frame counts too.
TEST_P(PixelSpans, FlashGuardEqualsThePlainFilterOnRandomFrames) {
    for (const FrameSize& size : kSizes) {
        VortiqFlashGuard* guard = vortiq_flash_guard_create();
        RandomFrame dark(size.w, size.h, size.extra, 0, 40);
        ASSERT_EQ(vortiq_flash_guard_apply(guard, dark.storage.data(), size.w, size.h, dark.pitch),
                  0);
        RandomFrame last = dark; // the last output
        RefAverages out = ref_sample(dark.bytes(), size.w, size.h, dark.pitch);
        for (int step = 0; step < 2; ++step) {
            RandomFrame bright(size.w, size.h, size.extra, 150, 106);
            const RandomFrame in = bright;
            const RefAverages a = ref_sample(in.bytes(), size.w, size.h, in.pitch);
            int32_t t =
                std::max({std::abs(a.b - out.b), std::abs(a.g - out.g), std::abs(a.r - out.r)});
            ASSERT_GT(t, 12);
            int32_t f = std::clamp(12 * 256 / t, 1, 255);
            ASSERT_EQ(vortiq_flash_guard_apply(guard, bright.storage.data(), size.w, size.h,
                                               bright.pitch),
                      1);
            for (int32_t y = 0; y < size.h; ++y)
                for (int32_t x = 0; x < size.w; ++x)
                    ASSERT_EQ(bright.at(x, y), ref_pull(last.at(x, y), in.at(x, y), f))
                        << size.w << "x" << size.h << " step " << step << " at " << x << "," << y;
            out = ref_sample(bright.bytes(), size.w, size.h, bright.pitch);
            EXPECT_EQ(guard->out_b, out.b);
            EXPECT_EQ(guard->out_g, out.g);
            EXPECT_EQ(guard->out_r, out.r);
            last = bright;
        }
        vortiq_flash_guard_destroy(guard);
    }
}

// The backdrop and the panel blended over a random picture: each pixel as the two plain blends
// in turn give it, outside the panel and in its empty stretches.
TEST_P(PixelSpans, SoftwareMenuBlendsRandomFramesExactly) {
    std::vector<VortiqRuntimeUiItem> items = {make_item("a", "S", 0)};
    FakeStore store;
    VortiqRuntimeUiConfig c = store.config(items.data(), items.size());
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create(&c);
    vortiq_runtime_ui_open(ui);
    vortiq_runtime_ui_set_backdrop(ui, 0.7f, 0.45f);
    RandomFrame frame(259, 192, 2); // rows start at every byte within a pixel
    const RandomFrame in = frame;
    vortiq_runtime_ui_render_argb8888(ui, frame.storage.data(), frame.w, frame.h, frame.pitch);

    const auto backdrop = static_cast<uint32_t>(130.0f * 0.7f / (150.0f / 255.0f));
    const auto panel_alpha = static_cast<uint32_t>(238.0f * 0.45f);
    const VezColor pc = launcher_theme_for_game(nullptr).panel;
    const uint32_t panel =
        uint32_t(pc.r * 255.0f) << 16 | uint32_t(pc.g * 255.0f) << 8 | uint32_t(pc.b * 255.0f);
    // The panel spans x 7..250 and y 6..185 with a one-pixel outline; rows 51..152 and
    // 169..184 hold nothing but the panel on the section list of one section.
    for (int32_t y = 0; y < frame.h; ++y) {
        for (int32_t x = 0; x < frame.w; ++x) {
            const uint32_t dimmed = ref_blend(in.at(x, y), 0, backdrop);
            const bool outside = x < 7 || x > 250 || y < 6 || y > 185;
            const bool empty = x > 7 && x < 250 && ((y >= 51 && y < 153) || (y >= 169 && y < 185));
            if (outside) {
                ASSERT_EQ(frame.at(x, y), dimmed) << x << "," << y;
            } else if (empty) {
                ASSERT_EQ(frame.at(x, y), ref_blend(dimmed, panel, panel_alpha)) << x << "," << y;
            }
        }
    }
    vortiq_runtime_ui_destroy(ui);
}

} // namespace
