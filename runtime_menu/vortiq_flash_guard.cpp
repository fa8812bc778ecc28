// Flash guard: measures each frame's average colour on a sparse grid, pulls a frame that
// jumps too far toward the last shown one, and counts light-dark reversals.
#include "runtime_menu/vortiq_flash_guard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime_menu/frame_rows.h"
#include "runtime_menu/pixel_spans.h"

namespace {

// An accepted frame is sampled once and compared twice. track_flashes sets it against the averages
// of the last input to find reversals, while vortiq_flash_guard_apply sets it against the averages
// of the last output to decide whether to pull it back. The first frame after create, a reset or a
// new size only seeds both sets of averages and the stored frame. A reversal opens a window of
// this many frames, and while it is open the pulling may go on without a break.
constexpr int32_t kFlashWindow = 44;

struct Averages {
    int32_t b, g, r;
};

// Both factors of the count round up, because the grid starts at column 0 and row 0: 320 by 240
// gives 80 * 120 = 9600 points, and 1 by 1 still gives 1. Width and height must be positive, or
// the divisor is 0.
Averages averages_of(const uint64_t sums[3], int32_t width, int32_t height) {
    uint64_t count =
        (static_cast<uint64_t>(width) + 3) / 4 * ((static_cast<uint64_t>(height) + 1) / 2);
    return {static_cast<int32_t>(sums[0] / count), static_cast<int32_t>(sums[1] / count),
            static_cast<int32_t>(sums[2] / count)};
}

// Every fourth column of every second row.
Averages sample(uint32_t* pixels, int32_t width, int32_t height, int32_t pitch) {
    uint64_t sums[3] = {0, 0, 0};
    span_sample_rows(frame_row(pixels, pitch, 0), pitch, static_cast<size_t>(width),
                     static_cast<size_t>(height), sums);
    return averages_of(sums, width, height);
}

int32_t absolute(int32_t v) { return v < 0 ? -v : v; }

int32_t largest3(int32_t a, int32_t b, int32_t c) {
    int32_t m = a > b ? a : b;
    return m > c ? m : c;
}

void window_down(VortiqFlashGuard* g) {
    if (g->window > 0) g->window--;
}

// The size of a change is that of the channel that moved most, its direction the sign of the three
// changes added. With a limit of 12, greys of 40, 80, 40, 80 go up, down, up: the first step only
// sets the direction, the second counts a flash and opens the window, the third renews the window
// without counting.
void track_flashes(VortiqFlashGuard* g, Averages in) {
    int32_t db = in.b - g->in_b, dg = in.g - g->in_g, dr = in.r - g->in_r;
    int32_t change = largest3(absolute(db), absolute(dg), absolute(dr));
    int32_t sum = db + dg + dr;
    if (change > g->largest_change) g->largest_change = change;
    // A small or balanced change leaves last_direction alone, so the next large change is still
    // compared with the last large one.
    if (sum == 0 || change < g->limit) {
        window_down(g);
    } else {
        int32_t direction = sum > 0 ? 1 : -1;
        if (g->last_direction != 0 && g->last_direction != direction) {
            // Counting only while the window is shut makes a continuing flicker one flash.
            if (g->window == 0) g->flashes++;
            g->window = kFlashWindow;
        } else {
            window_down(g);
        }
        g->last_direction = direction;
    }
    // Kept from the input even if the frame is pulled back afterwards, so limiting cannot hide the
    // next reversal.
    g->in_b = in.b;
    g->in_g = in.g;
    g->in_r = in.r;
}

// Pulls the frame toward the stored output and returns the averages of what it wrote, sampled
// on the way rather than in a second pass.
Averages limit_frame(VortiqFlashGuard* g, uint32_t* pixels, int32_t width, int32_t height,
                     int32_t pitch, int32_t f) {
    uint64_t sums[3] = {0, 0, 0};
    span_pull_rows(frame_row(pixels, pitch, 0), pitch, g->previous, static_cast<size_t>(width),
                   static_cast<size_t>(height), f, sums);
    return averages_of(sums, width, height);
}

} // namespace

extern "C" {

VortiqFlashGuard* vortiq_flash_guard_create(void) {
    auto* g = static_cast<VortiqFlashGuard*>(std::calloc(1, sizeof(VortiqFlashGuard)));
    if (g) g->limit = 12;
    return g;
}

void vortiq_flash_guard_destroy(VortiqFlashGuard* guard) {
    if (!guard) return;
    std::free(guard->previous);
    std::free(guard);
}

void vortiq_flash_guard_set_limit(VortiqFlashGuard* guard, int32_t limit) {
    if (guard) guard->limit = limit < 0 ? 0 : (limit > 255 ? 255 : limit);
}

int32_t vortiq_flash_guard_get_limit(const VortiqFlashGuard* guard) {
    return guard ? guard->limit : 0;
}

// The averages need no clearing, as the next frame overwrites them while has_previous is 0.
// Buffer, limit and statistics are kept.
void vortiq_flash_guard_reset(VortiqFlashGuard* guard) {
    if (!guard) return;
    guard->has_previous = 0;
    guard->limited_in_a_row = 0;
    guard->last_direction = 0;
    guard->window = 0;
}

int vortiq_flash_guard_apply(VortiqFlashGuard* guard, uint32_t* pixels, int32_t width,
                             int32_t height, int32_t pitch) {
    if (!frame_args_ok(guard, pixels, width, height, pitch) || guard->limit == 0) return 0;
    VortiqFlashGuard* g = guard;
    if (!g->previous || g->width != width || g->height != height) {
        if (!frame_buffer_fit(&g->previous, &g->capacity, width, height)) return 0;
        g->width = width;
        g->height = height;
        vortiq_flash_guard_reset(g);
    }
    g->frames++;
    Averages in = sample(pixels, width, height, pitch);
    if (!g->has_previous) {
        g->in_b = g->out_b = in.b;
        g->in_g = g->out_g = in.g;
        g->in_r = g->out_r = in.r;
        frame_store(g->previous, pixels, width, height, pitch);
        g->has_previous = 1;
        g->limited_in_a_row = 0;
        return 0;
    }
    track_flashes(g, in);
    int32_t t =
        largest3(absolute(in.b - g->out_b), absolute(in.g - g->out_g), absolute(in.r - g->out_r));
    // With the window shut, at most two frames in a row are pulled and the next one passes
    // unchanged, so a lasting scene change gets through.
    if (t > g->limit && (g->limited_in_a_row < 2 || g->window > 0)) {
        // The allowed share of the jump in 256ths: a limit of 12 and a jump of 48 give 64, a
        // quarter. The test above makes t larger than the limit, so it is not 0.
        int32_t f = g->limit * 256 / t;
        f = f < 1 ? 1 : (f > 255 ? 255 : f);
        Averages out = limit_frame(g, pixels, width, height, pitch, f);
        g->out_b = out.b;
        g->out_g = out.g;
        g->out_r = out.r;
        g->limited_in_a_row++;
        g->limited_frames++;
        return 1;
    }
    g->limited_in_a_row = 0;
    frame_store(g->previous, pixels, width, height, pitch);
    g->out_b = in.b;
    g->out_g = in.g;
    g->out_r = in.r;
    return 0;
}

void vortiq_flash_guard_get_stats(const VortiqFlashGuard* guard, VortiqFlashGuardStats* stats) {
    if (!stats) return;
    std::memset(stats, 0, sizeof *stats);
    if (!guard) return;
    stats->frames = guard->frames;
    stats->limited_frames = guard->limited_frames;
    stats->flashes = guard->flashes;
    stats->largest_change = guard->largest_change;
    stats->window_open = guard->window > 0 ? 1 : 0;
}

} // extern "C"
