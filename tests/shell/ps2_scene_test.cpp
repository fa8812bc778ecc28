// The start-up scene: the fixed field, the camera's descent, the faces and shadows it decides,
// and what the draw call leaves in a headless draw list.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <limits>
#include <vector>

#include "launcher/shell/ps2_scene.h"
#include "tests/support/headless_imgui.h"

namespace {

// Worked out from the hashes by a separate reference implementation.
const int kCellOrder[kPs2Towers] = {
    28,  56,  31,  76,  70, 13, 11, 89, 42,  93,  50,  73,  85,  35, 26,  110, 61,  91,
    98,  63,  4,   119, 14, 88, 23, 84, 87,  100, 105, 62,  115, 95, 99,  12,  112, 55,
    3,   49,  36,  53,  77, 60, 80, 46, 67,  113, 19,  97,  48,  45, 69,  102, 116, 6,
    24,  118, 104, 5,   78, 2,  47, 66, 109, 22,  17,  37,  30,  74, 117, 41,  106, 71,
    111, 64,  108, 43,  33, 94, 59, 1,  9,   65,  10,  103, 81,  15, 57,  8,   20,  75};
// Entry i counts the shadows on the top of tower i, in tower order and not in cell order, so it
// lines up with kCellOrder. Changing the order of the towers, their heights or their sizes means
// working out both tables again.
const int kShadows[kPs2Towers] = {
    0, 0, 2, 0, 0, 2, 0, 0, 0, 2, 1, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1,
    0, 1, 2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0,
    1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 2, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2, 1, 0, 0};

TEST(Ps2Field, SameTowersEveryRun) {
    const Ps2Tower* t = ps2_towers();
    for (int i = 0; i < kPs2Towers; ++i) {
        const int u = kCellOrder[i];
        ASSERT_EQ(ps2_tower_cell(i), u) << "tower " << i;
        EXPECT_FLOAT_EQ(t[i].x, (static_cast<float>(u % 12) - 5.5f) * 2.25f);
        EXPECT_FLOAT_EQ(t[i].z, (static_cast<float>(u / 12) - 4.5f) * 1.72f);
        EXPECT_EQ(t[i].seed, static_cast<uint32_t>(u) * 47u + 809u);
        EXPECT_GE(t[i].height, 3.3f);
        EXPECT_LE(t[i].height, 11.9f);
    }
    // The range check in the loop would pass with any heights between 3.3 and 11.9. These samples,
    // with the last tower among them, pin the actual values.
    EXPECT_NEAR(t[0].height, 5.47969f, 1e-4);
    EXPECT_NEAR(t[1].height, 8.24676f, 1e-4);
    EXPECT_NEAR(t[89].height, 8.72626f, 1e-4);
    EXPECT_EQ(ps2_tower_cell(-1), -1);
    EXPECT_EQ(ps2_tower_cell(kPs2Towers), -1);
}

TEST(Ps2Field, HashIsLowbias32) {
    EXPECT_EQ(ps2_lowbias(0), 0u);
    EXPECT_EQ(ps2_lowbias(1), 0x688990C0u);
    EXPECT_EQ(ps2_lowbias(809), 0x4751E0D0u);
    EXPECT_EQ(ps2_lowbias(0xFFFFFFFFu), 0x6768824Au);
    EXPECT_FLOAT_EQ(ps2_hash01(0), 0.0f);
    // ps2_hash01 keeps the low 16 bits of the hash and divides by 65535. For 1 the hash 0x688990C0
    // leaves 0x90C0 = 37056, so the result is about 0.5654.
    EXPECT_FLOAT_EQ(ps2_hash01(1), static_cast<float>(0x90C0) / 65535.0f);
    for (uint32_t n : {1u, 809u, 0xFFFFFFFFu}) {
        EXPECT_GE(ps2_hash01(n), 0.0f);
        // The upper bound is inclusive because low bits of 0xFFFF divide to exactly 1.
        EXPECT_LE(ps2_hash01(n), 1.0f);
    }
}

// ps2_tower_shadows fills a caller's array of kPs2MaxShadows rectangles and returns how many it
// wrote. Each must have a positive area and lie within half the width and depth around the tower's
// centre, or a shadow would hang in the air beside the top.
TEST(Ps2Field, TallerNeighboursCastAtMostFourShadowsInsideTheTop) {
    const Ps2Tower* t = ps2_towers();
    for (int i = 0; i < kPs2Towers; ++i) {
        Ps2Rect r[kPs2MaxShadows];
        const int n = ps2_tower_shadows(i, r);
        EXPECT_EQ(n, kShadows[i]) << "tower " << i;
        for (int k = 0; k < n; ++k) {
            EXPECT_LT(r[k].x0, r[k].x1);
            EXPECT_LT(r[k].z0, r[k].z1);
            EXPECT_GE(r[k].x0, t[i].x - t[i].width / 2);
            EXPECT_LE(r[k].x1, t[i].x + t[i].width / 2);
            EXPECT_GE(r[k].z0, t[i].z - t[i].depth / 2);
            EXPECT_LE(r[k].z1, t[i].z + t[i].depth / 2);
        }
    }
    Ps2Rect r[kPs2MaxShadows];
    // An index outside the field reports no shadows, so a loop over the result does nothing.
    EXPECT_EQ(ps2_tower_shadows(-1, r), 0);
    EXPECT_EQ(ps2_tower_shadows(kPs2Towers, r), 0);
}

TEST(Ps2Camera, SinksOneUnitOverSixSecondsEasingInAndOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float t, height;
    };
    // With p = t / 6 held to 0..1, the expected height is 31 - (3p^2 - 2p^3). At 1.5 s p is 0.25
    // and the drop 0.1875 - 0.03125 = 0.15625. Positive infinity expects the start height 31, not
    // the resting 30 that a merely large time reaches.
    const Case cases[] = {{0, 31},  {1.5f, 30.84375f}, {3, 30.5f}, {6, 30},   {60, 30},
                          {-4, 31}, {nan, 31},         {inf, 31},  {-inf, 31}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ps2_camera(c.t).height, c.height) << c.t;
    // A clock that is not finite freezes the start pose.
    const Ps2Camera frozen = ps2_camera(nan);
    EXPECT_FLOAT_EQ(frozen.sway, 0.025f);
    // The stored time must be 0 too. A NaN kept here would spread into whatever is computed from
    // the camera's time.
    EXPECT_EQ(frozen.time, 0.0f);
    EXPECT_FLOAT_EQ(ps2_camera(0).sway, 0.025f);
    // Height and the 1.65 offset are the two legs of a right triangle, so the distance at the
    // start is about 31.04.
    EXPECT_FLOAT_EQ(ps2_camera(0).dist, std::sqrt(31.0f * 31.0f + 1.65f * 1.65f));
    // The descent eases in: the first second moves less than the third.
    EXPECT_LT(31 - ps2_camera(1).height, ps2_camera(2).height - ps2_camera(3).height);
}

TEST(Ps2Camera, ProjectsTheLookAtPointToTheCentre) {
    const Ps2Camera cam = ps2_camera(0);
    // The centre is the position plus half the size: 10 + 400 and 20 + 300. A position other than
    // zero shows that the viewport's offset is added.
    const ImVec2 p = ps2_project(cam, ImVec2(10, 20), ImVec2(800, 600), 0, 2.6f, 0);
    EXPECT_FLOAT_EQ(p.x, 410);
    EXPECT_FLOAT_EQ(p.y, 320);
    // The look-at point lies on the view axis, so its depth equals the full camera distance.
    EXPECT_FLOAT_EQ(ps2_depth(cam, 0, 2.6f, 0), cam.dist);
}

TEST(Ps2Faces, EveryTopTwoSidesAtMostAndBothCubesSortedFarthestFirst) {
    for (float t : {0.0f, 3.0f, 47.5f, 600.0f}) {
        const Ps2Camera cam = ps2_camera(t);
        // ps2_build_faces gets a bare pointer and no capacity, so the buffer must have room for
        // kPs2MaxFaces.
        std::vector<Ps2Face> faces(kPs2MaxFaces);
        const int n = ps2_build_faces(cam, faces.data());
        ASSERT_LE(n, kPs2MaxFaces);
        int tops = 0, sides = 0, cube = 0;
        std::vector<int> per_tower(kPs2Towers, 0);
        for (int i = 0; i < n; ++i) {
            const Ps2Face& f = faces[i];
            if (i > 0) {
                // Faces are painted in array order, so a nearer one must come later to cover those
                // behind it. Equal depths may stand in either order.
                EXPECT_GE(faces[i - 1].depth, f.depth) << "t " << t << " face " << i;
            }
            // The kind of a face is read from two fields: a tower index of 0 or more marks a top,
            // otherwise fade marks a side, and what remains belongs to the cubes.
            if (f.tower >= 0) {
                ++tops;
                ++per_tower[f.tower];
                EXPECT_FALSE(f.fade);
            } else if (f.fade) {
                ++sides;
                EXPECT_EQ(f.corner[0][1], 0.0f); // the floor edge comes first
                EXPECT_EQ(f.corner[1][1], 0.0f);
                EXPECT_GT(f.corner[2][1], 0.0f);
                // Sides are opaque, while the cube faces below carry partial alpha and rely on the
                // sorting to blend over what is behind them.
                EXPECT_EQ(f.color >> IM_COL32_A_SHIFT, 255u);
            } else {
                ++cube;
                const ImU32 a = f.color >> IM_COL32_A_SHIFT;
                EXPECT_TRUE(a == 63 || a == 31 || a == 104 || a == 56) << a;
            }
        }
        EXPECT_EQ(tops, kPs2Towers);
        // The total alone would still match if one tower had two tops and another had none.
        for (int c : per_tower) EXPECT_EQ(c, 1);
        // Side faces carry no tower index, so the limit of two per tower can be checked just as a
        // sum over the field.
        EXPECT_LE(sides, 2 * kPs2Towers);
        EXPECT_EQ(cube, 48);
        EXPECT_EQ(tops + sides + cube, n);
    }
}

struct DrawnScene {
    std::vector<ImDrawVert> vertices;
    int clip_depth = 0;
};

// Runs one headless frame and returns what the scene added to the background list. The vertices
// are copied out before the frame ends, since the list belongs to ImGui and ui is gone when this
// returns.
DrawnScene draw(ImVec2 pos, ImVec2 size, float t) {
    HeadlessImgui ui;
    ui.begin_frame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const int before = list->VtxBuffer.Size;
    const int clip_before = list->_ClipRectStack.Size;
    draw_ps2_startup_background(list, pos, size, t);
    DrawnScene out;
    out.vertices.assign(list->VtxBuffer.Data + before, list->VtxBuffer.Data + list->VtxBuffer.Size);
    // The difference in stack size is 0 when each clip rectangle pushed by the scene was popped
    // again. A leftover one would clip whatever is drawn next.
    out.clip_depth = list->_ClipRectStack.Size - clip_before;
    ui.end_frame();
    return out;
}

TEST(Ps2Draw, EmptyViewportOrNullListDrawsNothing) {
    EXPECT_TRUE(draw(ImVec2(0, 0), ImVec2(0, 0), 1).vertices.empty());
    EXPECT_TRUE(draw(ImVec2(0, 0), ImVec2(640, 0), 1).vertices.empty());
    EXPECT_TRUE(draw(ImVec2(0, 0), ImVec2(-5, 480), 1).vertices.empty());
    // There is no list to inspect here, so the test passes by returning from the call.
    draw_ps2_startup_background(nullptr, ImVec2(0, 0), ImVec2(640, 480), 1);
}

TEST(Ps2Draw, PaintsTheBackdropFirstAndRestoresTheClip) {
    const DrawnScene s = draw(ImVec2(0, 0), ImVec2(1280, 800), 2.5f);
    ASSERT_FALSE(s.vertices.empty());
    EXPECT_EQ(s.clip_depth, 0);
    EXPECT_EQ(s.vertices[0].col, IM_COL32(0x16, 0x16, 0x18, 0xFF));
    // Side faces fade from the floor colour: some vertex carries it exactly.
    bool floor = false;
    for (const ImDrawVert& v : s.vertices)
        floor |= (v.col & ~IM_COL32_A_MASK) == (IM_COL32(22, 22, 24, 0) & ~IM_COL32_A_MASK);
    EXPECT_TRUE(floor);
}

TEST(Ps2Draw, NonFiniteTimeDrawsTheStartPose) {
    const DrawnScene a = draw(ImVec2(0, 0), ImVec2(800, 600), 0);
    const DrawnScene b =
        draw(ImVec2(0, 0), ImVec2(800, 600), std::numeric_limits<float>::quiet_NaN());
    // The loop indexes both lists by the size of the first, so a mismatch has to stop the test
    // here.
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        EXPECT_EQ(a.vertices[i].pos.x, b.vertices[i].pos.x) << i;
        EXPECT_EQ(a.vertices[i].col, b.vertices[i].col) << i;
    }
}

} // namespace
