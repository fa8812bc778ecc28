// The start-up scene, painted back to front with filled quads and circles. Faces are kept in a
// fixed array on the stack: nothing is allocated per frame besides the draw list itself.
#include "launcher/shell/ps2_scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Projection and depth both subtract this eye level from y, so the camera's world height is
// cam.height + kEye.
constexpr float kEye = 2.6f;
constexpr float kCamBack = 1.65f;

// Sorts the 120 grid cells on a hashed key and keeps the first 90, which scatters 30 gaps through
// the grid. A change to the hash or the seed formula reshapes the whole field.
struct Field {
    Ps2Tower towers[kPs2Towers];
    int cells[kPs2Towers];
    Field() {
        float key[kPs2Cells];
        int order[kPs2Cells];
        for (uint32_t u = 0; u < kPs2Cells; ++u) {
            uint32_t v = u * 0x7D7B7073u + 0x767F4D91u;
            v ^= v >> 15;
            v *= 0x846CA68Bu;
            v ^= v >> 16;
            key[u] = static_cast<float>(v & 0xFFFF) / 65535.0f;
            order[u] = static_cast<int>(u);
        }
        // Equal keys fall back to the cell index. std::sort is not stable, so without this tied
        // cells could come out in another order with another library.
        std::sort(order, order + kPs2Cells,
                  [&](int a, int b) { return key[a] != key[b] ? key[a] < key[b] : a < b; });
        for (int i = 0; i < kPs2Towers; ++i) {
            const uint32_t u = static_cast<uint32_t>(order[i]);
            const uint32_t seed = u * 47u + 809u;
            cells[i] = order[i];
            // Twelve columns by ten rows, centred on the origin. Cell 13 is column 1, row 1: x =
            // (1 - 5.5) * 2.25 = -10.125 and z = (1 - 4.5) * 1.72 = -6.02. The spacing exceeds the
            // width and depth, so neighbours never touch. Heights run from 3.3 to 11.9.
            towers[i] = {(static_cast<float>(u % 12) - 5.5f) * 2.25f,
                         (static_cast<float>(u / 12) - 4.5f) * 1.72f,
                         1.58f,
                         1.36f,
                         3.3f + 8.6f * ps2_hash01(seed),
                         seed};
        }
    }
};

const Field& field() {
    static const Field f; // built once, thread-safe
    return f;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Channels are clamped before the cast, since converting a negative or too large float to an
// unsigned integer is undefined. Alpha is not clamped, so callers keep it in 0..255.
ImU32 rgb(float r, float g, float b, int a = 255) {
    auto c = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 255.0f)); };
    return IM_COL32(c(r), c(g), c(b), a);
}

void set_corner(Ps2Face& f, int i, float x, float y, float z) {
    f.corner[i][0] = x;
    f.corner[i][1] = y;
    f.corner[i][2] = z;
}

// Needs the four corners in place first: their mean depth is the key ps2_build_faces sorts by.
void finish_face(const Ps2Camera& cam, Ps2Face& f) {
    float sum = 0;
    for (const auto& c : f.corner) sum += ps2_depth(cam, c[0], c[1], c[2]);
    f.depth = sum / 4.0f;
}

// A side of a box from the floor to height h between two ground points.
Ps2Face side(float ax, float az, float bx, float bz, float h, ImU32 color) {
    // The corner order matters: draw_face takes the middle of 0 and 1 as the bottom and the middle
    // of 2 and 3 as the top of the fade.
    Ps2Face f{};
    set_corner(f, 0, ax, 0, az);
    set_corner(f, 1, bx, 0, bz);
    set_corner(f, 2, bx, h, bz);
    set_corner(f, 3, ax, h, az);
    f.color = color;
    f.tower = -1;
    f.fade = true;
    return f;
}

Ps2Face flat(float x0, float z0, float x1, float z1, float y, ImU32 color, int tower) {
    Ps2Face f{};
    set_corner(f, 0, x0, y, z0);
    set_corner(f, 1, x1, y, z0);
    set_corner(f, 2, x1, y, z1);
    set_corner(f, 3, x0, y, z1);
    f.color = color;
    f.tower = tower;
    return f;
}

struct Vec3 {
    float x, y, z;
};

// Turned about x by beta, then y by alpha, then z by c.
Vec3 turn(Vec3 v, float alpha, float beta, float c) {
    // Each turn works on the result of the one before, so their order is part of the motion.
    // Rotation keeps lengths, so a turned unit normal needs no rescaling.
    const float y1 = v.y * std::cos(beta) - v.z * std::sin(beta);
    const float z1 = v.z * std::cos(beta) + v.y * std::sin(beta);
    const float x2 = v.x * std::cos(alpha) + z1 * std::sin(alpha);
    const float z2 = z1 * std::cos(alpha) - v.x * std::sin(alpha);
    const float x3 = x2 * std::cos(c) - y1 * std::sin(c);
    const float y3 = y1 * std::cos(c) + x2 * std::sin(c);
    return {x3, y3, z2};
}

// Appends the faces of one cube from index n on and returns the new count. Faces turned away are
// kept with an alpha of their own, so the far walls show through the near ones.
int add_cube(const Ps2Camera& cam, Vec3 centre, float s, float alpha, float beta, float c,
             int front_alpha, int back_alpha, Ps2Face* out, int n) {
    // Each row goes round the edge of one face and must match the same row of kNormals. Row 5 is
    // {1, 5, 7, 3}: these indices have bit 0 set, so x is +s and the normal is (1, 0, 0).
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    static const Vec3 kNormals[6] = {{0, 0, -1}, {0, 0, 1},  {0, -1, 0},
                                     {0, 1, 0},  {-1, 0, 0}, {1, 0, 0}};
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: i = 5 has bits 0 and 2 set and gives (s, -s, s).
        const Vec3 v{(i & 1) ? s : -s, (i & 2) ? s : -s, (i & 4) ? s : -s};
        const Vec3 t = turn(v, alpha, beta, c);
        corners[i] = {t.x + centre.x, t.y + centre.y, t.z + centre.z};
    }
    const Vec3 to_cam{cam.x - centre.x, cam.height + kEye - centre.y, cam.z - centre.z};
    for (int f = 0; f < 6 && n < kPs2MaxFaces; ++f) {
        const Vec3 nrm = turn(kNormals[f], alpha, beta, c);
        // The light comes from (-0.31, 0.93, 0.17); ps2_tower_shadows slides shadows by the same
        // slopes, so change them together. A face turned straight up gets l = 0.93 and red 61 + 62
        // * 0.93 = 118, while faces turned from the light keep the base colour.
        const float l = std::max(0.0f, 0.93f * nrm.y - 0.31f * nrm.x + 0.17f * nrm.z);
        const bool facing = nrm.x * to_cam.x + nrm.y * to_cam.y + nrm.z * to_cam.z > 0;
        Ps2Face& face = out[n++];
        face = Ps2Face{};
        for (int k = 0; k < 4; ++k) {
            const Vec3& p = corners[kFaces[f][k]];
            set_corner(face, k, p.x, p.y, p.z);
        }
        face.color = rgb(61 + 62 * l, 71 + 62 * l, 97 + 71 * l, facing ? front_alpha : back_alpha);
        face.tower = -1;
        finish_face(cam, face);
    }
    return n;
}

float cross(ImVec2 o, ImVec2 a, ImVec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Fills a projected quad, wound the way the anti-aliased fill expects.
void fill_quad(ImDrawList* list, ImVec2 q[4], ImU32 color) {
    // Swapping the second and fourth points reverses the winding and keeps the outline. The swap
    // happens in the caller's array.
    if (cross(q[0], q[1], q[2]) < 0) std::swap(q[1], q[3]);
    list->AddQuadFilled(q[0], q[1], q[2], q[3], color);
}

void fill_world_quad(ImDrawList* list, const Ps2Camera& cam, ImVec2 pos, ImVec2 size,
                     const float c[4][3], ImU32 color) {
    ImVec2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = ps2_project(cam, pos, size, c[i][0], c[i][1], c[i][2]);
    fill_quad(list, q, color);
}

// Sides fade up from the floor colour: every vertex the fill added is recoloured along the
// screen axis from the bottom edge's midpoint to the top edge's.
void fade_side(ImDrawList* list, int first_vertex, ImVec2 bottom, ImVec2 top, ImU32 color) {
    const ImVec2 axis(top.x - bottom.x, top.y - bottom.y);
    const float len2 = axis.x * axis.x + axis.y * axis.y;
    // An edge-on side has almost no length on screen. Dividing by that would blow up, so the side
    // keeps its flat colour.
    if (len2 <= 0.001f) return;
    const float cr = static_cast<float>((color >> IM_COL32_R_SHIFT) & 0xFF);
    const float cg = static_cast<float>((color >> IM_COL32_G_SHIFT) & 0xFF);
    const float cb = static_cast<float>((color >> IM_COL32_B_SHIFT) & 0xFF);
    for (int i = first_vertex; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& v = list->VtxBuffer[i];
        // 0 at the bottom edge and 1 at the top. The anti-aliased fringe lies slightly outside the
        // quad, hence the clamp.
        float u = clamp01(((v.pos.x - bottom.x) * axis.x + (v.pos.y - bottom.y) * axis.y) / len2);
        u = u * u * (3 - 2 * u);
        const ImU32 a = (v.col >> IM_COL32_A_SHIFT) & 0xFF;
        // 22, 22, 24 equals the background fill 0x16, 0x16, 0x18 in the draw call, so sides melt
        // into the floor; keep the two the same. The vertex alpha is carried over because the
        // outer fringe vertices are transparent.
        v.col =
            rgb(22 + (cr - 22) * u, 22 + (cg - 22) * u, 24 + (cb - 24) * u, static_cast<int>(a));
    }
}

ImVec2 mid(ImVec2 a, ImVec2 b) { return ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2); }

void draw_face(ImDrawList* list, const Ps2Camera& cam, ImVec2 pos, ImVec2 size, const Ps2Face& f) {
    ImVec2 q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = ps2_project(cam, pos, size, f.corner[i][0], f.corner[i][1], f.corner[i][2]);
    // Taken before the fill, since fill_quad may swap q[1] and q[3] and the midpoints would then
    // mix bottom and top.
    const ImVec2 bottom = mid(q[0], q[1]), top = mid(q[2], q[3]);
    const int first = list->VtxBuffer.Size;
    fill_quad(list, q, f.color);
    if (f.fade) fade_side(list, first, bottom, top, f.color);
    if (f.tower < 0) return;

    const Ps2Tower& t = field().towers[f.tower];
    const float x0 = t.x - t.width / 2, z0 = t.z - t.depth / 2;
    for (int k = 0; k < kPs2WindowCells; ++k) {
        // The hash inputs depend on the tower and k alone, so the cells keep their places from
        // frame to frame. Offsets 1 to 4 are used here; ps2_build_faces takes offset 5 for the
        // brightness.
        const uint32_t n = t.seed + 173u * static_cast<uint32_t>(k);
        // A cell starts between 0.04 and 0.92 of the top and spans at most 0.05, so it ends by
        // 0.97 and stays inside the edge.
        const float x = x0 + (0.04f + 0.88f * ps2_hash01(n + 1)) * t.width;
        const float z = z0 + (0.04f + 0.88f * ps2_hash01(n + 2)) * t.depth;
        const float w = (0.018f + 0.032f * ps2_hash01(n + 3)) * t.width;
        const float d = (0.018f + 0.032f * ps2_hash01(n + 4)) * t.depth;
        const Ps2Face cell = flat(x, z, x + w, z + d, t.height, 0, -1);
        fill_world_quad(
            list, cam, pos, size, cell.corner,
            (k & 1) ? IM_COL32(0xEB, 0xED, 0xF4, 0x12) : IM_COL32(0x09, 0x0C, 0x14, 0x16));
    }
    // Shadows follow the window cells so that they darken those as well.
    Ps2Rect shadows[kPs2MaxShadows];
    const int count = ps2_tower_shadows(f.tower, shadows);
    for (int i = 0; i < count; ++i) {
        const Ps2Rect& r = shadows[i];
        const Ps2Face s = flat(r.x0, r.z0, r.x1, r.z1, t.height, 0, -1);
        fill_world_quad(list, cam, pos, size, s.corner, IM_COL32(0x08, 0x0C, 0x19, 0x5C));
    }
}

} // namespace

// Relies on unsigned multiplication wrapping. Each step can be reversed, so different inputs give
// different results, and 0 stays 0.
uint32_t ps2_lowbias(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7FEB352Du;
    n ^= n >> 15;
    n *= 0x846CA68Bu;
    n ^= n >> 16;
    return n;
}

float ps2_hash01(uint32_t n) { return static_cast<float>(ps2_lowbias(n) & 0xFFFF) / 65535.0f; }

const Ps2Tower* ps2_towers() { return field().towers; }

int ps2_tower_cell(int tower) {
    return tower >= 0 && tower < kPs2Towers ? field().cells[tower] : -1;
}

Ps2Camera ps2_camera(float time) {
    Ps2Camera c{};
    float p = 0;
    // A clock that is not finite gives the same camera as time 0, which also keeps NaN out of the
    // depths that get sorted.
    if (std::isfinite(time)) {
        c.time = time;
        c.sway = 0.035f * std::sin(0.045f * time) + 0.025f;
        p = clamp01(time / 6.0f);
    } else {
        c.time = 0;
        c.sway = 0.025f;
    }
    // Sinks from 31 to 30 over six seconds with eased ends, then stays there: at 3 s p is 0.5 and
    // the height 30.5.
    c.height = 31.0f - p * p * (3 - 2 * p);
    c.dist = std::sqrt(c.height * c.height + kCamBack * kCamBack);
    c.kz = kCamBack / c.dist;
    c.ky = c.height / c.dist;
    c.cos_a = std::cos(c.sway);
    c.sin_a = std::sin(c.sway);
    c.x = kCamBack * c.sin_a;
    c.z = kCamBack * c.cos_a;
    return c;
}

// Depth is measured along the line of sight: the camera's own position gives 0, and the point at
// eye level over the origin gives cam.dist. ps2_project repeats the formula, so change both or the
// sort order no longer fits the picture.
float ps2_depth(const Ps2Camera& cam, float x, float y, float z) {
    const float q = cam.cos_a * z + cam.sin_a * x;
    return cam.dist - cam.kz * q - cam.ky * (y - kEye);
}

ImVec2 ps2_project(const Ps2Camera& cam, ImVec2 pos, ImVec2 size, float x, float y, float z) {
    const float q = cam.cos_a * z + cam.sin_a * x;
    const float r = cam.cos_a * x - cam.sin_a * z;
    const float e = y - kEye;
    const float depth = cam.dist - cam.kz * q - cam.ky * e;
    // Holding depth at 2 or more prevents a division by zero and a flipped image for points near
    // or behind the camera. The scale follows the height alone: 1000 pixels at depth 20 give 46
    // pixels per unit.
    const float f = 0.92f * size.y / std::max(depth, 2.0f);
    const float cx = pos.x + size.x / 2, cy = pos.y + size.y / 2;
    return ImVec2(cx + r * f, cy - (cam.kz * e - cam.ky * q) * f);
}

int ps2_tower_shadows(int tower, Ps2Rect out[kPs2MaxShadows]) {
    if (tower < 0 || tower >= kPs2Towers) return 0;
    const Ps2Tower* all = field().towers;
    const Ps2Tower& me = all[tower];
    const float x0 = me.x - me.width / 2, x1 = me.x + me.width / 2;
    const float z0 = me.z - me.depth / 2, z1 = me.z + me.depth / 2;
    int n = 0;
    for (int i = 0; i < kPs2Towers && n < kPs2MaxShadows; ++i) {
        const Ps2Tower& t = all[i];
        if (i == tower || t.height <= me.height) continue;
        const float dh = t.height - me.height;
        // The taller top slides along the light by the height difference: 2 units higher shifts it
        // by 0.62 in x and -0.34 in z. It is then cut to this tower's top.
        const float sx = t.x + 0.31f * dh, sz = t.z - 0.17f * dh;
        const Ps2Rect r{std::max(x0, sx - t.width / 2), std::max(z0, sz - t.depth / 2),
                        std::min(x1, sx + t.width / 2), std::min(z1, sz + t.depth / 2)};
        // Without an overlap the cut rectangle has its edges crossed; one that merely touches has
        // no area and is dropped too.
        if (r.x0 < r.x1 && r.z0 < r.z1) out[n++] = r;
    }
    return n;
}

// out needs room for kPs2MaxFaces. A tower gives at most two sides and a top, the cubes 4 * 2 * 6
// = 48 faces, so the count stays within 90 * 3 + 48 = 318.
int ps2_build_faces(const Ps2Camera& cam, Ps2Face* out) {
    int n = 0;
    auto push = [&](Ps2Face f) {
        if (n >= kPs2MaxFaces) return;
        finish_face(cam, f);
        out[n++] = f;
    };
    const Ps2Tower* towers = field().towers;
    for (int i = 0; i < kPs2Towers; ++i) {
        const Ps2Tower& t = towers[i];
        const float d = std::sqrt(t.x * t.x + t.z * t.z);
        // A hashed factor from 0.66 to 1.05, dimmed by distance from the centre: full up to 7
        // units, 0.62 of it from 16 on.
        const float w =
            (0.66f + 0.39f * ps2_hash01(t.seed + 5)) * (1 - 0.38f * clamp01((d - 7) / 9));
        const float b = std::max(0.0f, 1 - d / 14);
        const ImU32 top = rgb(174 * w, 180 * w, 195 * w);
        const ImU32 lit = rgb(69 * w, 74 * w, 87 * w + 15 * b);
        const ImU32 dark = rgb(48 * w, 53 * w, 65 * w + 14 * b);
        const float x0 = t.x - t.width / 2, x1 = t.x + t.width / 2;
        const float z0 = t.z - t.depth / 2, z1 = t.z + t.depth / 2;
        // A tower wholly to the left of the camera shows its right side, and one whose x range
        // holds the camera shows neither. The sides facing -x and +z are the lit ones, in line
        // with the light in add_cube.
        if (x1 < cam.x)
            push(side(x1, z0, x1, z1, t.height, dark));
        else if (x0 > cam.x)
            push(side(x0, z0, x0, z1, t.height, lit));
        if (cam.z > z1)
            push(side(x0, z1, x1, z1, t.height, lit));
        else if (z0 > cam.z)
            push(side(x0, z0, x1, z0, t.height, dark));
        push(flat(x0, z0, x1, z1, t.height, top, i));
    }

    static const Vec3 kObjects[4] = {
        {-8.5f, 11.0f, -4.7f}, {7.6f, 11.3f, -4.0f}, {-7.8f, 11.4f, 6.3f}, {-1.0f, 12.1f, -0.3f}};
    const float t = cam.time;
    for (int j = 0; j < 4; ++j) {
        const float fj = static_cast<float>(j);
        const Vec3 c{kObjects[j].x, kObjects[j].y + 0.25f * std::sin(1.6f * fj + 0.5f * t),
                     kObjects[j].z};
        const float g = 1.4f * fj;
        const float spin = 0.3f * g + 0.11f * t;
        n = add_cube(cam, c, 1.37f, 0.29f * t + g, 0.2f * t + g, spin, 63, 31, out, n);
        n = add_cube(cam, c, 0.86f, 0.21f * t + g, -0.17f * t + g, spin, 104, 56, out, n);
    }
    // Painting has no depth buffer, so far faces must come first for near ones to cover them.
    std::sort(out, out + n, [](const Ps2Face& a, const Ps2Face& b) { return a.depth > b.depth; });
    return n;
}

void draw_ps2_startup_background(ImDrawList* list, ImVec2 pos, ImVec2 size, float time) {
    if (!list || size.x <= 0 || size.y <= 0) return;
    const Ps2Camera cam = ps2_camera(time);
    const float t = cam.time;
    const float W = size.x, H = size.y;
    const ImVec2 end(pos.x + W, pos.y + H);
    // The clip is also cut to the one already in force, and must stay paired with the PopClipRect
    // at the end.
    list->PushClipRect(pos, end, true);
    list->AddRectFilled(pos, end, IM_COL32(0x16, 0x16, 0x18, 0xFF));

    const ImVec2 glow = ps2_project(cam, pos, size, 0, 4.0f, 0);
    // Eight faint discs, from 0.376 H down to 0.152 H, add up to a glow that is strongest in the
    // middle.
    for (int n = 8; n >= 1; --n)
        list->AddCircleFilled(glow, (0.12f + 0.032f * static_cast<float>(n)) * H,
                              IM_COL32(0x1D, 0x2D, 0x66, 0x05), 32);

    Ps2Face faces[kPs2MaxFaces];
    const int count = ps2_build_faces(cam, faces);
    for (int i = 0; i < count; ++i) draw_face(list, cam, pos, size, faces[i]);

    for (int k = 0; k < 7; ++k) {
        const float fk = static_cast<float>(k);
        // 0.897 is about a seventh of a full turn, so the lights start evenly spread; their
        // differing speeds then pull them out of step.
        const float th = (0.4f + 0.033f * fk) * t + 0.897f * fk;
        const float rho = 4 + 0.38f * fk;
        const ImVec2 p = ps2_project(cam, pos, size, rho * std::cos(th),
                                     10.3f + 1.5f * std::sin(1.3f * th), rho * std::sin(th));
        const bool warm = k == 1 || k == 5;
        // Painted after the faces, so no tower hides a light. The radii are in pixels and do not
        // grow with the window.
        list->AddCircleFilled(
            p, 7.0f, warm ? IM_COL32(0xBC, 0x50, 0x42, 0x0A) : IM_COL32(0x7B, 0x9D, 0xE6, 0x0C),
            12);
        list->AddCircleFilled(
            p, 3.2f, warm ? IM_COL32(0xDC, 0x6C, 0x57, 0x23) : IM_COL32(0xA1, 0xBE, 0xF4, 0x2D),
            10);
        list->AddCircleFilled(p, 1.3f, IM_COL32(0xE1, 0xE4, 0xF2, 0x82), 8);
    }

    const ImU32 dark = IM_COL32(0, 0, 0, 155), clear = IM_COL32(0, 0, 0, 0);
    const float vx = 0.18f * W, vy = 0.16f * H;
    // The colours go clockwise from the upper left corner. Where two bands overlap in a corner,
    // their darkening adds up.
    list->AddRectFilledMultiColor(pos, ImVec2(pos.x + vx, end.y), dark, clear, clear, dark);
    list->AddRectFilledMultiColor(ImVec2(end.x - vx, pos.y), end, clear, dark, dark, clear);
    list->AddRectFilledMultiColor(pos, ImVec2(end.x, pos.y + vy), dark, dark, clear, clear);
    list->AddRectFilledMultiColor(ImVec2(pos.x, end.y - vy), end, clear, clear, dark, dark);
    list->PopClipRect();
}
