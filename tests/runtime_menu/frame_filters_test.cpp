// Frame blend and flash guard: exact pixel results on small frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime_menu/vortiq_flash_guard.h"
#include "runtime_menu/vortiq_frame_blend.h"

namespace {

// Feeds small frames to two filters that rewrite pixels in place, and checks the exact output and
// the return value, 1 for a frame that was blended or limited and 0 for one that passed. The blend
// averages a frame with the stored earlier input; the flash guard holds back sudden jumps in
// brightness and keeps counters that are read through a stats struct. Both carry state from call
// to call, so the order of the apply calls is part of what each test checks.
struct Frame {
    int32_t w, h;
    std::vector<uint32_t> px;
    Frame(int32_t width, int32_t height, uint32_t fill)
        : w(width), h(height), px(size_t(width) * height, fill) {}
    int32_t pitch() const { return 4 * w; }
};

// v must stay within 0 to 255 or it spills into the next channel; 200 gives 0xFFC8C8C8. Equal
// channels make the results independent of the red and blue order.
uint32_t grey(uint32_t v) { return 0xFF000000u | v << 16 | v << 8 | v; }

TEST(FrameBlend, AveragesBytesWithoutCarry) {
    struct Case {
        uint32_t a, b, out;
    };
    // Halves round down in each byte, alpha included: 0x00 with 0xFF gives 0x7F. A plain 32-bit
    // sum shifted right would leak bits between bytes and turn the second row into 0x01818181.
    const Case cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
        {0x01010101u, 0x02020202u, 0x01010101u},
        {0x00000000u, 0xFF000000u, 0x7F000000u},
    };
    for (const Case& c : cases) {
        for (int32_t width : {1, 2, 3, 5, 7}) { // every tail length of the four-pixel loop
            VortiqFrameBlend* b = vortiq_frame_blend_create();
            Frame f1(width, 2, c.a), f2(width, 2, c.b);
            EXPECT_EQ(vortiq_frame_blend_apply(b, f1.px.data(), width, 2, f1.pitch()), 0);
            EXPECT_EQ(f1.px[0], c.a) << "first frame unchanged";
            EXPECT_EQ(vortiq_frame_blend_apply(b, f2.px.data(), width, 2, f2.pitch()), 1);
            for (uint32_t p : f2.px)
                EXPECT_EQ(p, c.out) << std::hex << c.a << " " << c.b << " w" << width;
            vortiq_frame_blend_destroy(b);
        }
    }
}

TEST(FrameBlend, BlendsWithPreviousInputNotOutput) {
    VortiqFrameBlend* b = vortiq_frame_blend_create();
    Frame f1(3, 1, grey(0)), f2(3, 1, grey(200)), f3(3, 1, grey(100));
    vortiq_frame_blend_apply(b, f1.px.data(), 3, 1, 12);
    vortiq_frame_blend_apply(b, f2.px.data(), 3, 1, 12);
    EXPECT_EQ(f2.px[0], grey(100));
    // The third frame meets the second input, 200, so the result is (200 + 100) / 2 = 150.
    // Blending with the second output, 100, would leave it at 100.
    vortiq_frame_blend_apply(b, f3.px.data(), 3, 1, 12);
    EXPECT_EQ(f3.px[2], grey(150));
    vortiq_frame_blend_destroy(b);
}

TEST(FrameBlend, ReadsRowsAtThePitch) {
    VortiqFrameBlend* b = vortiq_frame_blend_create();
    // Each row is one pixel and one padding word, hence width 1 with a pitch of 8 bytes. Grey 0
    // averaged with 100 and 50 gives 50 (0x32) and 25 (0x19).
    std::vector<uint32_t> f1 = {grey(0), 0x12345678u, grey(0), 0x12345678u};
    std::vector<uint32_t> f2 = {grey(100), 0x9ABCDEF0u, grey(50), 0x9ABCDEF0u};
    vortiq_frame_blend_apply(b, f1.data(), 1, 2, 8);
    EXPECT_EQ(vortiq_frame_blend_apply(b, f2.data(), 1, 2, 8), 1);
    EXPECT_EQ(f2[0], 0xFF323232u);
    EXPECT_EQ(f2[2], 0xFF191919u);
    EXPECT_EQ(f2[1], 0x9ABCDEF0u) << "bytes between rows are not touched";
    vortiq_frame_blend_destroy(b);
}

TEST(FrameBlend, SizeChangeAndResetStartOver) {
    VortiqFrameBlend* b = vortiq_frame_blend_create();
    Frame big(4, 4, grey(10)), small(2, 2, grey(20));
    vortiq_frame_blend_apply(b, big.px.data(), 4, 4, 16);
    EXPECT_EQ(vortiq_frame_blend_apply(b, small.px.data(), 2, 2, 8), 0);
    // Capacity counts pixels: the 4 by 4 frame needed 16, and the 4 pixels of the small one fit
    // inside.
    EXPECT_EQ(b->capacity, 16u) << "a smaller frame reuses the buffer";
    // The stored frame is now 2 by 2, so the large frame finds no partner of its size and passes;
    // the call after it does find one.
    EXPECT_EQ(vortiq_frame_blend_apply(b, big.px.data(), 4, 4, 16), 0);
    EXPECT_EQ(vortiq_frame_blend_apply(b, big.px.data(), 4, 4, 16), 1);
    vortiq_frame_blend_reset(b);
    EXPECT_EQ(vortiq_frame_blend_apply(b, big.px.data(), 4, 4, 16), 0);
    vortiq_frame_blend_destroy(b);
}

TEST(FrameBlend, HoldingNeedsAStoredFrameAndKeepsIt) {
    VortiqFrameBlend* b = vortiq_frame_blend_create();
    Frame f(2, 1, grey(100));
    // Holding does not store its input, so the second call still has nothing to blend with until
    // the plain apply below supplies a frame.
    EXPECT_EQ(vortiq_frame_blend_apply_holding(b, f.px.data(), 2, 1, 8), 0);
    EXPECT_EQ(vortiq_frame_blend_apply_holding(b, f.px.data(), 2, 1, 8), 0);
    EXPECT_EQ(f.px[0], grey(100));
    vortiq_frame_blend_apply(b, f.px.data(), 2, 1, 8);
    // Had the first pass stored its 200, the second would average 200 with 200 and give 200
    // instead of 150.
    for (int i = 0; i < 2; ++i) {
        Frame g(2, 1, grey(200));
        EXPECT_EQ(vortiq_frame_blend_apply_holding(b, g.px.data(), 2, 1, 8), 1);
        EXPECT_EQ(g.px[1], grey(150)) << "always against the same stored frame";
    }
    vortiq_frame_blend_destroy(b);
}

TEST(FrameBlend, RefusesBadArguments) {
    VortiqFrameBlend* b = vortiq_frame_blend_create();
    Frame f(4, 1, 0);
    // Four pixels need 16 bytes a row. An accepted first frame returns 0 as well, so it is the
    // null previous pointer that shows nothing was stored.
    EXPECT_EQ(vortiq_frame_blend_apply(b, f.px.data(), 4, 1, 15), 0);
    EXPECT_EQ(b->previous, nullptr) << "a short pitch changes nothing";
    EXPECT_EQ(vortiq_frame_blend_apply(nullptr, f.px.data(), 4, 1, 16), 0);
    EXPECT_EQ(vortiq_frame_blend_apply(b, nullptr, 4, 1, 16), 0);
    EXPECT_EQ(vortiq_frame_blend_apply(b, f.px.data(), 0, 1, 16), 0);
    EXPECT_EQ(vortiq_frame_blend_apply_holding(b, f.px.data(), 4, -1, 16), 0);
    vortiq_frame_blend_destroy(b);
    vortiq_frame_blend_destroy(nullptr);
    vortiq_frame_blend_reset(nullptr);
}

int apply(VortiqFlashGuard* g, Frame& f) {
    return vortiq_flash_guard_apply(g, f.px.data(), f.w, f.h, f.pitch());
}

TEST(FlashGuard, ClampsLimit) {
    VortiqFlashGuard* g = vortiq_flash_guard_create();
    EXPECT_EQ(vortiq_flash_guard_get_limit(g), 12);
    vortiq_flash_guard_set_limit(g, -5);
    EXPECT_EQ(vortiq_flash_guard_get_limit(g), 0);
    Frame f(2, 2, grey(0));
    EXPECT_EQ(apply(g, f), 0);
    VortiqFlashGuardStats s;
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.frames, 0u) << "a guard switched off counts nothing";
    vortiq_flash_guard_set_limit(g, 300);
    EXPECT_EQ(vortiq_flash_guard_get_limit(g), 255);
    vortiq_flash_guard_destroy(g);
}

TEST(FlashGuard, SoftensASustainedJumpForTwoFrames) {
    VortiqFlashGuard* g = vortiq_flash_guard_create();
    Frame f(5, 3, grey(100));
    EXPECT_EQ(apply(g, f), 0);
    // With the default limit of 12, two frames move up by 11 each; the third passes at its full
    // 200 because the new level has held.
    const uint32_t expected[] = {111, 122, 200};
    for (uint32_t e : expected) {
        Frame next(5, 3, grey(200) & 0x80FFFFFFu);
        int limited = apply(g, next);
        EXPECT_EQ(limited, e != 200 ? 1 : 0);
        for (uint32_t p : next.px)
            ASSERT_EQ(p, grey(e) & 0x80FFFFFFu) << "alpha comes from the input";
    }
    VortiqFlashGuardStats s;
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.limited_frames, 2u);
    EXPECT_EQ(s.frames, 4u);
    EXPECT_EQ(s.flashes, 0u);
    // This is the raw jump of the input from 100 to 200, not the softened step of 11.
    EXPECT_EQ(s.largest_change, 100);
    vortiq_flash_guard_destroy(g);
}

TEST(FlashGuard, ReversalsOpenTheWindowAndKeepLimiting) {
    VortiqFlashGuard* g = vortiq_flash_guard_create();
    std::vector<uint32_t> outputs;
    for (int i = 0; i < 10; ++i) {
        Frame f(4, 2, grey(i % 2 ? 255 : 0));
        apply(g, f);
        outputs.push_back(f.px[0] & 0xFF);
    }
    EXPECT_EQ(outputs[1], 11u) << "frame 2 limited";
    EXPECT_EQ(outputs[2], 0u) << "frame 3 passes, 11 from the last output";
    // A sustained jump passes after two limited frames, but here the input keeps reversing, so the
    // white frames stay limited through to the tenth.
    for (int i = 3; i < 10; i += 2)
        EXPECT_LT(outputs[i], 255u) << "white frame " << i << " limited";
    VortiqFlashGuardStats s;
    vortiq_flash_guard_get_stats(g, &s);
    // The whole run of reversals counts as one flash, not one for each change of direction.
    EXPECT_EQ(s.flashes, 1u);
    EXPECT_EQ(s.window_open, 1);
    // The tenth frame was white, so this black one is the last reversal. The window is still open
    // 43 black frames later and closes on the 44th.
    Frame reversal(4, 2, grey(0));
    apply(g, reversal);
    for (int i = 0; i < 43; ++i) {
        Frame f(4, 2, grey(0));
        apply(g, f);
    }
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.window_open, 1) << "43 frames after the last reversal";
    Frame last(4, 2, grey(0));
    apply(g, last);
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.window_open, 0);
    vortiq_flash_guard_destroy(g);
}

TEST(FlashGuard, TopLimitNeverLimitsButStillTracks) {
    VortiqFlashGuard* g = vortiq_flash_guard_create();
    // Two levels cannot differ by more than 255, so no jump exceeds this limit, yet flashes and
    // changes are still counted.
    vortiq_flash_guard_set_limit(g, 255);
    for (int i = 0; i < 4; ++i) {
        Frame f(2, 2, grey(i % 2 ? 255 : 0));
        EXPECT_EQ(apply(g, f), 0);
    }
    VortiqFlashGuardStats s;
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.flashes, 1u);
    EXPECT_EQ(s.largest_change, 255);
    vortiq_flash_guard_destroy(g);
}

TEST(FlashGuard, SamplesEveryFourthColumnOfEverySecondRow) {
    struct Case {
        int32_t w, h;
        std::vector<size_t> sampled;
    };
    // Indices are row * width + column: a 5 by 3 frame is sampled at columns 0 and 4 of rows 0 and
    // 2, which gives 0, 4, 10 and 14.
    const Case cases[] = {{3, 1, {0}}, {5, 3, {0, 4, 10, 14}}};
    for (const Case& c : cases) {
        VortiqFlashGuard* g = vortiq_flash_guard_create();
        Frame f(c.w, c.h, grey(0));
        apply(g, f);
        Frame bright(c.w, c.h, grey(0));
        for (size_t i : c.sampled) bright.px[i] = grey(100);
        // This frame jumps by 255 everywhere except at the sampled pixels, so the guard still sees
        // black, and the bright frame after it counts as a jump from 0 to 100.
        Frame unsampled(c.w, c.h, grey(255));
        for (size_t i : c.sampled) unsampled.px[i] = grey(0);
        EXPECT_EQ(apply(g, unsampled), 0) << "unsampled pixels do not count, " << c.w << "x" << c.h;
        EXPECT_EQ(apply(g, bright), 1) << c.w << "x" << c.h;
        vortiq_flash_guard_destroy(g);
    }
}

TEST(FlashGuard, SizeChangeKeepsCountersButStartsOver) {
    VortiqFlashGuard* g = vortiq_flash_guard_create();
    Frame a(2, 2, grey(0)), b(2, 2, grey(255)), c(3, 3, grey(0));
    apply(g, a);
    apply(g, b);
    // Black after white would be a large drop, but the new size makes this a first frame again, so
    // it passes while the frame count goes on to 3.
    EXPECT_EQ(apply(g, c), 0);
    VortiqFlashGuardStats s;
    vortiq_flash_guard_get_stats(g, &s);
    EXPECT_EQ(s.frames, 3u);
    EXPECT_EQ(s.limited_frames, 1u);
    EXPECT_EQ(s.largest_change, 255);
    // Without a guard the struct is still written: frames goes from 3 to 0, so a caller does not
    // keep old numbers.
    vortiq_flash_guard_get_stats(nullptr, &s);
    EXPECT_EQ(s.frames, 0u);
    vortiq_flash_guard_get_stats(g, nullptr);
    vortiq_flash_guard_destroy(g);
}

} // namespace
