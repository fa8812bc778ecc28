// The start-up scene behind the ps2 family's windows: a night view from high above a field of
// 90 dark towers with lit tops, window cells and cast shadows, tumbling glass cubes, circling
// lights, a blue glow and a vignette. The field is fixed (hashes, no random source) and built
// once per process; everything else follows the time. The geometry decisions are plain
// functions so tests can read them; the draw call only paints what they decide.
#pragma once
#include <imgui.h>

#include <cstdint>

constexpr int kPs2Cells = 120;
constexpr int kPs2Towers = 90;
constexpr int kPs2MaxFaces = 320;
constexpr int kPs2MaxShadows = 4;
constexpr int kPs2WindowCells = 24;

struct Ps2Tower {
    float x, z;         // centre
    float width, depth; // along x and z
    float height;
    uint32_t seed;
};

struct Ps2Camera {
    float sway;   // A, radians
    float time;   // t, 0 when the clock was not finite
    float height; // D, above the eye level 2.6
    float dist;   // L
    float kz, ky;
    float x, z; // camera position on the ground plane
    float cos_a, sin_a;
};

struct Ps2Face {
    float corner[4][3]; // world x, y, z; sides: 0 and 1 at the floor, 2 and 3 at the top
    ImU32 color;
    float depth; // mean camera depth of the corners
    int tower;   // the tower of a top, -1 for every other face
    bool fade;   // a side that fades up from the floor colour
};

struct Ps2Rect {
    float x0, z0, x1, z1;
};

// lowbias32, and h(n) = (lowbias32(n) & 0xFFFF) / 65535.
uint32_t ps2_lowbias(uint32_t n);
float ps2_hash01(uint32_t n);

// The 90 towers, in tower order (cells by their sort key, ties by index).
const Ps2Tower* ps2_towers();
// The cell index (0..119) of tower i.
int ps2_tower_cell(int tower);

Ps2Camera ps2_camera(float time);
// Camera depth of a world point, and its screen point in the rectangle pos..pos+size.
float ps2_depth(const Ps2Camera& cam, float x, float y, float z);
ImVec2 ps2_project(const Ps2Camera& cam, ImVec2 pos, ImVec2 size, float x, float y, float z);

// Tower sides and tops, then the cube faces, at most kPs2MaxFaces, sorted farthest first.
int ps2_build_faces(const Ps2Camera& cam, Ps2Face* out);
// The shadows that taller towers cast on the top of `tower`, in tower order, at most four.
int ps2_tower_shadows(int tower, Ps2Rect out[kPs2MaxShadows]);

// Paints the scene into list, clipped to pos..pos+size; nothing for a null list or an empty
// rectangle.
void draw_ps2_startup_background(ImDrawList* list, ImVec2 pos, ImVec2 size, float time);
