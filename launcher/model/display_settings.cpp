// The settings rows of the display, video, audio and system pages: each a small step over one
// field of the model's settings copy, bounded by the host's offers and the console profile.
// Stored values that are out of range become the cycle's first entry at their first step.
#include "launcher/model/display_settings.h"

#include <cstdio>
#include <cstring>

#include "launcher/api/mod_provider.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "platform/text_copy.h"

namespace {

// Zero stands for the display's own refresh rate in the label. The cycle uses only the first
// interp_fps_count entries, so the ascending order decides which rates a host with a shorter count
// can reach: a count of 4 gives 0, 90, 120 and 144.
constexpr int32_t kInterpFpsTable[] = {0, 90, 120, 144, 165, 240, 360};
constexpr int32_t kRewindIntervals[] = {1, 4, 8, 12, 15, 30};
constexpr int32_t kRewindDepths[] = {50, 100, 150, 200};
constexpr const char* kFullscreenLabels[] = {"Off", "Borderless", "Exclusive"};
constexpr const char* kAspectLabels[] = {"4:3 (Native)", "16:9 (Widescreen)", "21:9 (Ultrawide)"};
constexpr const char* kScreenKinds[] = {"Raw", "CRT", "Composite", "Trinitron"};

// Takes 64 bits so that callers can add a step to a stored 32-bit value before clamping without
// overflow. Callers that pass count - 1 as hi must have a count above 0, since an empty list would
// give -1.
int32_t clamp(int64_t v, int32_t lo, int32_t hi) {
    return static_cast<int32_t>(v < lo ? lo : (v > hi ? hi : v));
}

// Any nonzero value counts as on and becomes 0, so a flag is exactly 0 or 1 after its first flip.
void flip(int32_t& v) { v = v ? 0 : 1; }

// Position of v in a table, or -1.
template <size_t N>
int index_of(const int32_t (&table)[N], int32_t v) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == v) return static_cast<int>(i);
    return -1;
}

// The entry after v in a cycle table, or the fallback when v is not in it.
template <size_t N>
int32_t next_in(const int32_t (&table)[N], int32_t v, int32_t fallback) {
    // The fallback is the caller's choice and need not be the first entry. Several callers pass
    // the entry that follows the one their label shows for an unlisted value, so the first step
    // moves on from what the user sees.
    int i = index_of(table, v);
    return i < 0 ? fallback : table[(static_cast<size_t>(i) + 1) % N];
}

// One step of a list index: past the end wraps, a negative index goes to the second entry.
int32_t list_step(int32_t current, int32_t count) {
    // A negative index is shown as the first entry by label_in, so the step goes on to the second.
    // The modulo keeps a one-entry list at 0. The count must be above 0.
    if (current < 0) return 1 % count;
    // An index past the end is shown as the last entry, so it is treated as such and wraps: with 3
    // entries, 7 becomes 2 and then 0.
    if (current > count - 1) current = count - 1;
    return (current + 1) % count;
}

const char* text_or_empty(const char* s) { return s ? s : ""; }

// Clamps for display only; the stored index stays as it is. The caller must have checked that
// labels is not null and count is above 0. A null entry reads as "".
const char* label_in(const char* const* labels, int32_t count, int32_t index) {
    return text_or_empty(labels[clamp(index, 0, count - 1)]);
}

// The host's own aspect list takes precedence over the aspect_mode bits wherever both are
// consulted.
bool has_aspect_labels(const LauncherModel* m) {
    return m->host.aspect_labels && m->host.aspect_count > 0;
}

// The stored flag counts only while the host offers the adaptive view, so a setting kept from
// another host has no effect here.
bool adaptive_on(const LauncherModel* m) {
    return m->host.adaptive_view_offered && m->settings.adaptive_view;
}

bool has_layouts(const LauncherModel* m) {
    return m->host.display_layout_labels && m->host.display_layout_count > 0;
}

bool has_renderer_labels(const LauncherModel* m) {
    return m->host.renderer_labels && m->host.renderer_count > 0;
}

// Labels and values are parallel arrays read at the same index, so the list is usable only when
// both are present.
bool internal_resolution_list(const LauncherModel* m) {
    const VortiqLauncherCConfig& h = m->host;
    return h.resolution_offered && h.internal_resolution_labels && h.internal_resolution_values &&
           h.internal_resolution_count > 0;
}

bool profile_screen_kinds(const LauncherModel* m) {
    return m->profile && m->profile->screen_kinds && m->profile->screen_kind_count > 0;
}

// Writes the index and the matching id together, so that the two fields name the same renderer.
// Code that changes the renderer of a host with ids should go through here.
void set_renderer_index(LauncherModel* m, int32_t index) {
    VortiqLauncherCSettings& s = m->settings;
    s.renderer = index;
    const char* id = (m->host.renderer_ids && index >= 0 && index < m->host.renderer_count)
                         ? m->host.renderer_ids[index]
                         : nullptr;
    plat_text_copy(s.renderer_id, sizeof s.renderer_id, id);
}

// The setting stores the host's id, not a list position, and the ids need not run from 0. A count
// of 0 or less also gives -1.
int texture_filter_position(const LauncherModel* m, int32_t value) {
    for (int i = 0; i < m->host.texture_filter_count; ++i)
        if (m->host.texture_filter_ids[i] == value) return i;
    return -1;
}

// The buffer's size is deduced from the array, so the text is cut to fit. Callers pass a static
// buffer, which keeps the returned pointer valid after they return but lets the next call of the
// same label function overwrite the text.
template <size_t N>
const char* format_int(char (&buffer)[N], const char* format, int32_t v) {
    std::snprintf(buffer, N, format, v);
    return buffer;
}

} // namespace

// Window, output and audio basics.

void launcher_model_cycle_scale(LauncherModel* m) {
    // The window scale can change only while windowed; any fullscreen mode leaves it alone.
    if (!m || m->settings.fullscreen != 0) return;
    int32_t& s = m->settings.window_scale;
    // Steps 1 to 6 and back to 1. Values below 1 or above 6 also land on 1.
    s = (s < 1 || s > 5) ? 1 : s + 1;
}

void launcher_model_set_scale(LauncherModel* m, int scale) {
    if (m && m->settings.fullscreen == 0) m->settings.window_scale = clamp(scale, 1, 6);
}

const char* launcher_model_scale_label(const LauncherModel* m) {
    static char buffer[16];
    int32_t s = m ? m->settings.window_scale : 1;
    return format_int(buffer, "%dx", s < 1 ? 1 : s);
}

int launcher_model_cycle_fullscreen(LauncherModel* m) {
    if (!m) return 0;
    int32_t& f = m->settings.fullscreen;
    // A negative mode is labelled "Off", so it steps to Borderless as 0 does. Exclusive and
    // anything above it return to Off.
    f = f < 0 ? 1 : (f >= 2 ? 0 : f + 1);
    return f;
}

void launcher_model_set_fullscreen(LauncherModel* m, int mode) {
    if (m) m->settings.fullscreen = clamp(mode, 0, 2);
}

int launcher_model_toggle_fullscreen(LauncherModel* m) {
    if (!m) return 0;
    // Both fullscreen modes go to Off, and the way back is Borderless, so toggling twice from
    // Exclusive ends in Borderless.
    m->settings.fullscreen = m->settings.fullscreen == 0 ? 1 : 0;
    return m->settings.fullscreen;
}

const char* launcher_model_fullscreen_label(const LauncherModel* m) {
    return kFullscreenLabels[m ? clamp(m->settings.fullscreen, 0, 2) : 0];
}

int launcher_model_cycle_window_size(LauncherModel* m) {
    if (!m) return 0;
    constexpr int32_t sizes[] = {960, 1280, 1600, 1920};
    // An unlisted width goes to 1280, the entry after the 960 that the label assumes for a missing
    // or non-positive width.
    m->settings.window_size = next_in(sizes, m->settings.window_size, 1280);
    return m->settings.window_size;
}

const char* launcher_model_window_size_label(const LauncherModel* m) {
    static char buffer[32];
    int32_t w = m ? m->settings.window_size : 960;
    if (w <= 0) w = 960;
    int32_t mode = m ? m->settings.view_mode : 0;
    // The height is derived from the width and the view mode, in 64 bits so that the
    // multiplication cannot overflow, and rounded down. A width of 1280 gives 960 at 4:3, 720 at
    // 16:9 and 548 at 21:9. Negative modes count as 4:3.
    int64_t h =
        mode == 1 ? int64_t{w} * 9 / 16 : (mode >= 2 ? int64_t{w} * 9 / 21 : int64_t{w} * 3 / 4);
    std::snprintf(buffer, sizeof buffer, "%d × %lld", w, static_cast<long long>(h));
    return buffer;
}

int launcher_model_cycle_freq(LauncherModel* m) {
    if (!m) return 0;
    constexpr int32_t rates[] = {32000, 44100, 48000, 32040};
    // An unlisted rate restarts at 32000. The table is in cycle order, not sorted: 48000 is
    // followed by 32040, then 32000.
    m->settings.audio_freq = next_in(rates, m->settings.audio_freq, 32000);
    return m->settings.audio_freq;
}

const char* launcher_model_freq_label(const LauncherModel* m) {
    static char buffer[16];
    return format_int(buffer, "%d Hz", m ? m->settings.audio_freq : 0);
}

void launcher_model_volume_delta(LauncherModel* m, int delta) {
    // The sum is made in 64 bits and then limited: 95 plus 10 is stored as 100, and a huge delta
    // cannot wrap round.
    if (m) m->settings.volume = clamp(int64_t{m->settings.volume} + delta, 0, 100);
}

void launcher_model_toggle_spu_hq(LauncherModel* m) {
    if (m) flip(m->settings.spu_hq);
}

void launcher_model_toggle_skip_fmv(LauncherModel* m) {
    if (m) flip(m->settings.skip_fmv);
}

void launcher_model_toggle_frame_interp(LauncherModel* m) {
    if (m) flip(m->settings.frame_interpolation);
}

int launcher_model_toggle_turbo_loads(LauncherModel* m) {
    if (!m) return 0;
    flip(m->settings.turbo_loads);
    return m->settings.turbo_loads;
}

void launcher_model_cycle_language(LauncherModel* m) {
    if (!m || m->host.language_count <= 0) return;
    int32_t n = m->host.language_count;
    // The second modulo brings negative stored values into range: with 3 languages, -5 becomes -4,
    // then -1, then 2. The 64-bit sum keeps the largest stored value from overflowing.
    m->settings.language = static_cast<int32_t>(((int64_t{m->settings.language} + 1) % n + n) % n);
}

const char* launcher_model_language_label(const LauncherModel* m) {
    if (!m || m->host.language_count <= 0 || !m->host.language_labels) return "";
    return label_in(m->host.language_labels, m->host.language_count, m->settings.language);
}

void launcher_model_cycle_deadzone_pct(LauncherModel* m) {
    if (!m) return;
    // Rounds down to a multiple of 5 before stepping, so 12 becomes 10 and then 15, and the cycle
    // returns to round numbers. From 50 the result is 55, which wraps to 0.
    int32_t d = clamp(m->settings.deadzone[0], 0, 50) / 5 * 5 + 5;
    if (d > 50) d = 0;
    // Both entries get the value derived from the first, so a differing second entry is lost at
    // the first step.
    m->settings.deadzone[0] = m->settings.deadzone[1] = d;
}

const char* launcher_model_deadzone_pct_label(const LauncherModel* m) {
    static char buffer[8];
    return format_int(buffer, "%d%%", m ? clamp(m->settings.deadzone[0], 0, 50) : 0);
}

// Filters.

void launcher_model_toggle_filter(LauncherModel* m) {
    if (!m) return;
    flip(m->settings.linear_filtering);
    // Linear and sharp fractional exclude each other, so turning linear on clears the other.
    // Without this the label would go on showing "Sharp fractional", which it tests first.
    if (m->settings.linear_filtering && m->host.scaling_filter_offered)
        m->settings.scaling_filter = 0;
}

void launcher_model_cycle_scaling_filter(LauncherModel* m) {
    if (!m || !m->host.scaling_filter_offered) return;
    VortiqLauncherCSettings& s = m->settings;
    // The scaling filter is tested first, as in the label, so if both flags are set the step
    // starts from the name on screen. Each branch leaves at most one of the two flags set.
    if (s.scaling_filter) { // Sharp fractional -> Nearest
        s.scaling_filter = 0;
        s.linear_filtering = 0;
    } else if (s.linear_filtering) { // Linear -> Sharp fractional
        s.scaling_filter = 1;
        s.linear_filtering = 0;
    } else { // Nearest -> Linear
        s.linear_filtering = 1;
    }
}

const char* launcher_model_scaling_filter_label(const LauncherModel* m) {
    if (m && m->settings.scaling_filter) return "Sharp fractional";
    if (m && m->settings.linear_filtering) return "Linear";
    return "Nearest";
}

void launcher_model_toggle_affine_filter(LauncherModel* m) {
    if (m && m->host.affine_filter_offered) flip(m->settings.affine_filter);
}

void launcher_model_toggle_frame_blend(LauncherModel* m) {
    if (m && m->host.frame_blend_offered) flip(m->settings.frame_blend);
}

int launcher_model_toggle_texture_filter(LauncherModel* m) {
    if (!m) return 0;
    int32_t& f = m->settings.texture_filter;
    int32_t n = m->host.texture_filter_count;
    if (n > 0) {
        // Moves by list position and stores the id found there: with ids 0, 2 and 3, a stored 2 at
        // position 1 becomes 3, then 0. An id the host does not list becomes the first one.
        int i = texture_filter_position(m, f);
        f = m->host.texture_filter_ids[i < 0 ? 0 : (i + 1) % n];
    } else {
        f = f == 0 ? 1 : 0;
    }
    return f;
}

const char* launcher_model_texture_filter_label(const LauncherModel* m) {
    if (!m) return "Nearest";
    if (m->host.texture_filter_count > 0) {
        int i = texture_filter_position(m, m->settings.texture_filter);
        return text_or_empty(m->host.texture_filter_labels[i < 0 ? 0 : i]);
    }
    return m->settings.texture_filter ? "Bilinear" : "Nearest";
}

int launcher_model_normalize_texture_filter(const LauncherModel* m, unsigned value) {
    // Returns a value the host can use and leaves the model unchanged. Without a host list the
    // setting is a plain flag, so any nonzero value becomes 1.
    if (!m || m->host.texture_filter_count <= 0) return value ? 1 : 0;
    int32_t v = static_cast<int32_t>(value);
    // An unlisted value becomes the host's first id, not the nearest one.
    return texture_filter_position(m, v) >= 0 ? v : m->host.texture_filter_ids[0];
}

void launcher_model_cycle_fmv_filter(LauncherModel* m) {
    if (!m || !m->host.fmv_filter_offered) return;
    int32_t& f = m->settings.fmv_filter;
    // Runs from 1 to 4 and back. Zero and other unlisted values are labelled "Bicubic" like 4, so
    // they too step to 1, "Nearest".
    f = (f < 1 || f > 3) ? 1 : f + 1;
}

const char* launcher_model_fmv_filter_label(const LauncherModel* m) {
    switch (m ? m->settings.fmv_filter : 0) {
    case 1: return "Nearest";
    case 2: return "Bilinear";
    case 3: return "Sharp";
    default: return "Bicubic";
    }
}

void launcher_model_set_run_ahead(LauncherModel* m, int frames) {
    if (m && m->host.run_ahead_offered) m->settings.run_ahead = clamp(frames, 0, 4);
}

// Aspect, view modes, layouts and widescreen cells.

void launcher_model_toggle_widescreen(LauncherModel* m) {
    if (m && m->host.widescreen_offered) flip(m->settings.widescreen);
}

void launcher_model_toggle_adaptive_view(LauncherModel* m) {
    if (m && m->host.adaptive_view_offered) flip(m->settings.adaptive_view);
}

void launcher_model_cycle_view_mode(LauncherModel* m) {
    if (!m) return;
    const VortiqLauncherCConfig& h = m->host;
    VortiqLauncherCSettings& s = m->settings;
    // Two schemes share this cycle. With host labels or aspect bits the position lives in
    // view_mode, with adaptive as a last stop after the ratios: three labels give 0, 1, 2,
    // adaptive, 0. Otherwise the position lives in the widescreen and adaptive flags.
    if (has_aspect_labels(m) || h.aspect_mode != 0) {
        // Adaptive ends the round, so leaving it resets view_mode to 0. Because the offer is
        // checked too, a stored flag the host does not offer cannot hold the cycle up.
        if (adaptive_on(m)) {
            s.adaptive_view = 0;
            s.view_mode = 0;
            return;
        }
        // Stays -1 when no ratio is left after the current one, which sends the cycle on to
        // adaptive or back to 0.
        int32_t next = -1;
        if (has_aspect_labels(m)) {
            if (s.view_mode + 1 < h.aspect_count) next = s.view_mode < 0 ? 0 : s.view_mode + 1;
        } else {
            // Skips ratios the host does not offer: when only 21:9 is available, mode 0 passes
            // over 1 and lands on 2. A negative mode starts at 0, which is offered to any non-null
            // model.
            for (int32_t k = s.view_mode < 0 ? 0 : s.view_mode + 1; k <= 2 && next < 0; ++k)
                if (launcher_model_aspect_offered(m, k)) next = k;
        }
        if (next >= 0)
            s.view_mode = next;
        else if (h.adaptive_view_offered)
            s.adaptive_view = 1;
        else
            s.view_mode = 0;
        return;
    }
    // Tests the stored flag alone, unlike the branch above, so a flag left set without the host's
    // offer is cleared by one step.
    if (s.adaptive_view) { // Adaptive -> Native
        s.adaptive_view = 0;
        s.widescreen = 0;
    } else if (s.widescreen) { // 16:9 fixed -> Adaptive or Native
        s.widescreen = 0;
        if (h.adaptive_view_offered) s.adaptive_view = 1;
    } else if (h.widescreen_offered) { // Native -> 16:9 fixed
        // The full round is Native, 16:9 fixed, Adaptive, Native. Without widescreen the last
        // branch makes it Native and Adaptive only, and without adaptive it is Native and 16:9.
        s.widescreen = 1;
    } else if (h.adaptive_view_offered) {
        s.adaptive_view = 1;
    }
}

const char* launcher_model_view_mode_label(const LauncherModel* m) {
    if (!m) return "Native";
    // Adaptive is tested first because view_mode keeps its last ratio while adaptive is on.
    if (adaptive_on(m)) return "Adaptive";
    if (has_aspect_labels(m))
        return label_in(m->host.aspect_labels, m->host.aspect_count, m->settings.view_mode);
    if (m->host.aspect_mode != 0) return kAspectLabels[clamp(m->settings.view_mode, 0, 2)];
    return m->settings.widescreen ? "16:9 fixed" : "Native";
}

int launcher_model_aspect_offered(const LauncherModel* m, int kind) {
    if (!m) return 0;
    if (kind == 0) return 1;
    // Bit 2 of aspect_mode offers 16:9 and bit 4 offers 21:9, so a value of 6 offers both. Kind 0,
    // the native ratio, needs no bit.
    if (kind == 1) return (m->host.aspect_mode & 2) ? 1 : 0;
    if (kind == 2) return (m->host.aspect_mode & 4) ? 1 : 0;
    return 0;
}

void launcher_model_cycle_aspect(LauncherModel* m) {
    if (!m) return;
    VortiqLauncherCSettings& s = m->settings;
    // In fullscreen with adaptive on, the fixed ratio stays put. This cycle does not switch
    // adaptive on or off; launcher_model_cycle_view_mode does that.
    if (adaptive_on(m) && s.fullscreen) return;
    if (has_aspect_labels(m)) {
        s.view_mode = list_step(s.view_mode, m->host.aspect_count);
        return;
    }
    if (m->host.aspect_mode == 0) return;
    bool wide = launcher_model_aspect_offered(m, 1), ultra = launcher_model_aspect_offered(m, 2);
    if (s.view_mode <= 0)
        s.view_mode = wide ? 1 : (ultra ? 2 : 0);
    else if (s.view_mode == 1)
        s.view_mode = ultra ? 2 : 0;
    else
        s.view_mode = 0;
}

const char* launcher_model_aspect_label(const LauncherModel* m) {
    if (!m) return kAspectLabels[0];
    if (has_aspect_labels(m))
        return label_in(m->host.aspect_labels, m->host.aspect_count, m->settings.view_mode);
    return kAspectLabels[clamp(m->settings.view_mode, 0, 2)];
}

void launcher_model_cycle_display_layout(LauncherModel* m) {
    if (!m || !has_layouts(m)) return;
    m->settings.display_layout =
        list_step(m->settings.display_layout, m->host.display_layout_count);
}

const char* launcher_model_display_layout_label(const LauncherModel* m) {
    if (!m || !has_layouts(m)) return "Default";
    return label_in(m->host.display_layout_labels, m->host.display_layout_count,
                    m->settings.display_layout);
}

int launcher_model_ws_cells_delta(LauncherModel* m, int delta) {
    if (!m || !m->profile || !m->profile->ws_cells_flag) return 0;
    // Zero means unset and acts as 8, the number the label shows, so a first step of +1 stores 9.
    // The clamp starts at 1, so stepping down does not return to the unset state.
    int32_t cells = m->settings.ws_cells == 0 ? 8 : m->settings.ws_cells;
    m->settings.ws_cells = clamp(int64_t{cells} + delta, 1, 16);
    return m->settings.ws_cells;
}

const char* launcher_model_ws_cells_label(const LauncherModel* m) {
    static char buffer[16];
    int32_t cells = m ? m->settings.ws_cells : 0;
    return format_int(buffer, "%d cells", cells == 0 ? 8 : clamp(cells, 1, 16));
}

// Renderer, quality and resolution.

int launcher_model_renderer_offered(const LauncherModel* m) {
    if (!m || !m->host.renderer_offered) return 0;
    // A host that gives ids must list at least one. Without ids the offer flag is enough, because
    // the count and labels fall back to a pair of renderers.
    return m->host.renderer_ids ? (m->host.renderer_count > 0) : 1;
}

int launcher_model_renderer_count(const LauncherModel* m) {
    if (!m) return 2;
    // Ids decide the count even when there are none of them; host labels alone come next, and the
    // built-in pair is last. The label lookup follows the same order.
    if (m->host.renderer_ids) return m->host.renderer_count < 0 ? 0 : m->host.renderer_count;
    return has_renderer_labels(m) ? m->host.renderer_count : 2;
}

const char* launcher_model_renderer_label_at(const LauncherModel* m, int i) {
    if (!m) return i == 0 ? "Software" : "OpenGL";
    const VortiqLauncherCConfig& h = m->host;
    if (h.renderer_ids) {
        if (i < 0 || i >= h.renderer_count) return "";
        // A null or empty label falls back to the renderer's id, so an entry with an id still has
        // a name.
        if (h.renderer_labels && h.renderer_labels[i] && h.renderer_labels[i][0])
            return h.renderer_labels[i];
        return text_or_empty(h.renderer_ids[i]);
    }
    if (has_renderer_labels(m))
        return (i < 0 || i >= h.renderer_count) ? "" : text_or_empty(h.renderer_labels[i]);
    // The profile names exactly two renderers here, so any index other than 0 reads as the second.
    if (m->profile && m->profile->renderer_labels)
        return text_or_empty(m->profile->renderer_labels[i == 0 ? 0 : 1]);
    return i == 0 ? "Software" : "OpenGL";
}

const char* launcher_model_renderer_label(const LauncherModel* m) {
    if (!m) return launcher_model_renderer_label_at(m, 0);
    int32_t r = m->settings.renderer;
    // Only the labels-only list clamps the stored index. With ids, an index out of range reads as
    // "" instead of borrowing another renderer's name.
    if (!m->host.renderer_ids && has_renderer_labels(m))
        r = clamp(r, 0, m->host.renderer_count - 1);
    return launcher_model_renderer_label_at(m, r);
}

const char* launcher_model_renderer_note(const LauncherModel* m) {
    // Null, not "", means there is no note, so callers must test the pointer before using it as
    // text.
    return m ? m->host.renderer_note : nullptr;
}

const char* launcher_model_renderer_id(const LauncherModel* m) {
    return m ? m->settings.renderer_id : "";
}

void launcher_model_set_renderer(LauncherModel* m, int r) {
    if (!m || !m->host.renderer_offered) return;
    const VortiqLauncherCConfig& h = m->host;
    if (h.renderer_ids && h.renderer_count > 0) {
        set_renderer_index(m, r < 0 ? 0 : clamp(r, 0, h.renderer_count - 1));
        return;
    }
    int32_t last = has_renderer_labels(m) ? h.renderer_count - 1 : 1;
    m->settings.renderer = r < 0 ? 0 : clamp(r, 0, last);
    // Without host ids the stored id is emptied, so that an id from an earlier choice does not
    // contradict the new index.
    m->settings.renderer_id[0] = '\0';
}

void launcher_model_set_renderer_id(LauncherModel* m, const char* id) {
    if (!m || !m->host.renderer_offered || !m->host.renderer_ids || !id || !*id) return;
    for (int i = 0; i < m->host.renderer_count; ++i) {
        // Null entries are skipped because strcmp needs real strings. An id that matches nothing
        // leaves the current renderer as it is.
        if (m->host.renderer_ids[i] && std::strcmp(m->host.renderer_ids[i], id) == 0) {
            set_renderer_index(m, i);
            return;
        }
    }
}

void launcher_model_toggle_renderer(LauncherModel* m) {
    if (!m) return;
    const VortiqLauncherCConfig& h = m->host;
    VortiqLauncherCSettings& s = m->settings;
    int32_t n = h.renderer_count;
    if (h.renderer_ids && n > 0) {
        // Wraps in 64 bits and brings negative indexes into range: with 3 renderers, 2 becomes 0
        // and -1 also becomes 0.
        set_renderer_index(m, static_cast<int32_t>(((int64_t{s.renderer} + 1) % n + n) % n));
    } else if (!h.renderer_ids && has_renderer_labels(m)) {
        s.renderer = static_cast<int32_t>(((int64_t{s.renderer} + 1) % n + n) % n);
    } else if (!h.renderer_ids) {
        s.renderer = s.renderer ? 0 : 1;
    }
}

int launcher_model_render_pipeline_offered(const LauncherModel* m) {
    // The pipeline options belong to renderer index 1 alone, so choosing another renderer
    // withdraws them while their stored values stay.
    return m && m->host.render_pipeline_offered && m->settings.renderer == 1;
}

int launcher_model_render_pipeline_children_enabled(const LauncherModel* m) {
    return launcher_model_render_pipeline_offered(m) && m->settings.render_thread != 0;
}

void launcher_model_toggle_automatic_quality(LauncherModel* m) {
    if (m && m->host.automatic_quality_offered) flip(m->settings.automatic_quality);
}

void launcher_model_cycle_supersampling(LauncherModel* m) {
    if (!m) return;
    int32_t& s = m->settings.supersampling;
    // Zero and below are labelled "1x", so they step to 2 as 1 does. From 4 or more the cycle
    // returns to 1.
    s = s <= 0 ? 2 : (s >= 4 ? 1 : s + 1);
}

const char* launcher_model_supersampling_label(const LauncherModel* m) {
    static char buffer[24];
    int32_t s = m ? m->settings.supersampling : 1;
    return s > 1 ? format_int(buffer, "%dx", s > 4 ? 4 : s) : "1x";
}

int launcher_model_cycle_aa(LauncherModel* m) {
    if (!m) return 0;
    constexpr int32_t samples[] = {0, 2, 4, 8};
    m->settings.antialiasing = next_in(samples, m->settings.antialiasing, 0);
    return m->settings.antialiasing;
}

const char* launcher_model_aa_label(const LauncherModel* m) {
    switch (m ? m->settings.antialiasing : 0) {
    case 0: return "Off";
    case 2: return "2x";
    case 4: return "4x";
    case 8: return "8x";
    // A sample count outside the cycle, such as 3, reads "On"; its first step then goes to Off.
    default: return "On";
    }
}

int launcher_model_internal_resolution_offered(const LauncherModel* m) {
    return m && internal_resolution_list(m);
}

int launcher_model_internal_resolution_count(const LauncherModel* m) {
    // Gives 0 for a null model or an incomplete list, which lets the functions below use this
    // count as their only check before touching the arrays.
    return launcher_model_internal_resolution_offered(m) ? m->host.internal_resolution_count : 0;
}

const char* launcher_model_internal_resolution_label_at(const LauncherModel* m, int i) {
    if (i < 0 || i >= launcher_model_internal_resolution_count(m)) return "";
    return text_or_empty(m->host.internal_resolution_labels[i]);
}

int launcher_model_internal_resolution_index(const LauncherModel* m) {
    int n = launcher_model_internal_resolution_count(m);
    // The setting holds a resolution value, not a position, so the choice survives a change in the
    // list's order. With duplicate values the first one is reported, and -1 makes the label "".
    for (int i = 0; i < n; ++i)
        if (m->host.internal_resolution_values[i] == m->settings.internal_resolution) return i;
    return -1;
}

const char* launcher_model_internal_resolution_label(const LauncherModel* m) {
    return launcher_model_internal_resolution_label_at(m,
                                                       launcher_model_internal_resolution_index(m));
}

void launcher_model_set_internal_resolution(LauncherModel* m, int i) {
    if (i >= 0 && i < launcher_model_internal_resolution_count(m))
        m->settings.internal_resolution = m->host.internal_resolution_values[i];
}

const char* launcher_model_internal_resolution_note(const LauncherModel* m) {
    return launcher_model_internal_resolution_offered(m) ? m->host.internal_resolution_note
                                                         : nullptr;
}

// Shader, screen kinds, scanlines, interpolation, sync and rewind.

void launcher_model_set_shader_path(LauncherModel* m, const char* path) {
    if (!m || !m->host.shader_offered) return;
    VortiqLauncherCSettings& s = m->settings;
    // A preset path that does not fit is refused, never cut into another file's name.
    if (!lm_path_fits(m, path, sizeof s.shader)) return;
    plat_text_copy(s.shader, sizeof s.shader, path);
    // An empty path ends here: the preset is cleared, but the output method and renderer keep
    // their values.
    if (!s.shader[0]) return;
    // Choosing a preset also selects output method 2 and renderer 1. Clearing the preset later
    // does not undo either of them.
    s.output_method = 2;
    s.renderer = 1;
    const VortiqLauncherCConfig& h = m->host;
    // The id must follow the renderer index set above. If the host has no second id the stored one
    // is emptied, so the former renderer's id does not remain.
    bool second = h.renderer_ids && h.renderer_count > 1 && h.renderer_ids[1];
    plat_text_copy(s.renderer_id, sizeof s.renderer_id, second ? h.renderer_ids[1] : "");
}

void launcher_model_clear_shader_path(LauncherModel* m) {
    if (m && m->host.shader_offered) m->settings.shader[0] = '\0';
}

int launcher_model_screen_kind_count(const LauncherModel* m) {
    // At least 1 in every case, which list_step and the clamp in the setter rely on. The 4 must
    // match the length of kScreenKinds.
    return (m && profile_screen_kinds(m)) ? m->profile->screen_kind_count : 4;
}

const char* launcher_model_screen_kind_name(const LauncherModel* m, int i) {
    if (m && profile_screen_kinds(m))
        return label_in(m->profile->screen_kinds, m->profile->screen_kind_count, i);
    return kScreenKinds[clamp(i, 0, 3)];
}

const char* launcher_model_screen_kind_label(const LauncherModel* m) {
    return launcher_model_screen_kind_name(m, m ? m->settings.screen_kind : 0);
}

int launcher_model_cycle_screen_kind(LauncherModel* m) {
    if (!m) return 0;
    m->settings.screen_kind =
        list_step(m->settings.screen_kind, launcher_model_screen_kind_count(m));
    return m->settings.screen_kind;
}

void launcher_model_set_screen_kind(LauncherModel* m, int kind) {
    if (m && m->host.screen_kind_offered)
        m->settings.screen_kind = clamp(kind, 0, launcher_model_screen_kind_count(m) - 1);
}

void launcher_model_toggle_scanlines(LauncherModel* m) {
    if (!m || !m->host.scanlines_offered) return;
    flip(m->settings.scanlines);
    // Turning scanlines on with a strength of 0 would show nothing, so it starts at 50. A strength
    // already chosen is kept through off and on.
    if (m->settings.scanlines && m->settings.scanline_strength_pct == 0)
        m->settings.scanline_strength_pct = 50;
}

void launcher_model_set_scanline_strength_pct(LauncherModel* m, int pct) {
    if (m && m->host.scanlines_offered) m->settings.scanline_strength_pct = clamp(pct, 1, 100);
}

int launcher_model_scanline_strength_pct(const LauncherModel* m) {
    int32_t p = m ? m->settings.scanline_strength_pct : 0;
    // Reads an unset or out-of-range strength as 50 without storing it, the same default that the
    // toggle uses.
    return (p >= 1 && p <= 100) ? p : 50;
}

void launcher_model_cycle_interp_fps(LauncherModel* m) {
    if (!m || m->host_facts.interp_fps_count < 2) return;
    // The limit of 7 is the length of kInterpFpsTable and must change with it, or the index could
    // run past the table.
    int32_t n = m->host_facts.interp_fps_count > 7 ? 7 : m->host_facts.interp_fps_count;
    // A rate outside the offered part counts as position 0: with 3 rates offered, a stored 240
    // steps to 90.
    int k = 0;
    for (int i = 0; i < n; ++i)
        if (kInterpFpsTable[i] == m->settings.interp_fps) k = i;
    m->settings.interp_fps = kInterpFpsTable[(k + 1) % n];
}

const char* launcher_model_interp_fps_label(const LauncherModel* m) {
    static char buffer[24];
    int32_t fps = m ? m->settings.interp_fps : 0;
    return fps == 0 ? "Display refresh" : format_int(buffer, "%d fps", fps);
}

void launcher_model_cycle_vsync(LauncherModel* m) {
    if (!m || !m->host.vsync_offered) return;
    int32_t last = m->host.vrr_offered ? 4 : 3;
    int32_t& v = m->settings.vsync;
    // The order is On, Off, Adaptive, then VRR if offered, and back to On. Values outside the
    // offered range go to Off: a stored 4 without VRR becomes 2.
    v = (v < 1 || v > last) ? 2 : (v == last ? 1 : v + 1);
}

void launcher_model_set_vsync(LauncherModel* m, unsigned mode) {
    if (!m || !m->host.vsync_offered) return;
    // An invalid mode is refused rather than clamped, so the current choice stays.
    if ((mode >= 1 && mode <= 3) || (mode == 4 && m->host.vrr_offered))
        m->settings.vsync = static_cast<int32_t>(mode);
}

void launcher_model_toggle_vsync(LauncherModel* m) {
    // Adaptive and VRR both go to Off, and the next toggle gives On, so the former mode is not
    // restored.
    if (m && m->host.vsync_offered) m->settings.vsync = m->settings.vsync == 2 ? 1 : 2;
}

const char* launcher_model_vsync_label(const LauncherModel* m) {
    switch (m ? m->settings.vsync : 1) {
    case 2: return "Off";
    case 3: return "Adaptive";
    case 4: return "VRR";
    default: return "On";
    }
}

// Returns the name of the first enabled mod feature that forces vsync off, or null when there is
// none or the provider lacks a callback. The text stays valid until the next call that finds one.
const char* launcher_model_vsync_forced_off_by(const LauncherModel* m) {
    static char buffer[128];
    const VortiqLauncherCModProvider* p = m ? m->host.mod_provider : nullptr;
    if (!p || !p->feature_count || !p->feature_get) return nullptr;
    int count = p->feature_count(p->user_data);
    for (int i = 0; i < count; ++i) {
        VortiqLauncherCModFeature f;
        // Cleared on each pass, so fields the provider leaves unfilled read as 0 and nothing
        // carries over from the feature before.
        std::memset(&f, 0, sizeof f);
        if (!p->feature_get(p->user_data, i, &f)) continue;
        // The provider fills these arrays, so both are terminated here before they are read as
        // strings.
        f.id[sizeof f.id - 1] = '\0';
        f.name[sizeof f.name - 1] = '\0';
        if (!f.enabled || !f.forces_vsync_off) continue;
        // The feature record ends with the loop pass, so the text is copied into the static
        // buffer. A feature without a name is shown by its id.
        plat_text_copy(buffer, sizeof buffer, f.name[0] ? f.name : f.id);
        return buffer;
    }
    return nullptr;
}

void launcher_model_toggle_rewind_enabled(LauncherModel* m) {
    if (m && m->host.rewind_offered) flip(m->settings.rewind_enabled);
}

void launcher_model_cycle_rewind_depth(LauncherModel* m) {
    // An unlisted depth is labelled 50, so its first step goes to 100, the entry after it.
    if (m && m->host.rewind_offered)
        m->settings.rewind_depth = next_in(kRewindDepths, m->settings.rewind_depth, 100);
}

const char* launcher_model_rewind_depth_label(const LauncherModel* m) {
    static char buffer[16];
    int32_t d = m ? m->settings.rewind_depth : 50;
    return format_int(buffer, "%d", index_of(kRewindDepths, d) < 0 ? 50 : d);
}

void launcher_model_cycle_rewind_interval(LauncherModel* m) {
    // An unlisted interval is labelled 15, so its first step goes to 30, the entry after it.
    if (m && m->host.rewind_offered)
        m->settings.rewind_interval = next_in(kRewindIntervals, m->settings.rewind_interval, 30);
}

const char* launcher_model_rewind_interval_label(const LauncherModel* m) {
    static char buffer[16];
    int32_t i = m ? m->settings.rewind_interval : 15;
    return format_int(buffer, "%d", index_of(kRewindIntervals, i) < 0 ? 15 : i);
}

// Lists the labels of a cycle by running it on a copy of the model, starting with the current one,
// and returns how many were visited. The copy and the slots are shared by all calls, so the
// visitor must not call this function again, and two threads must not run it at once.
int launcher_model_each_cycle_label(const LauncherModel* m, LauncherCycleFn cycle,
                                    LauncherLabelFn label, LauncherLabelVisitor visit, void* user) {
    if (!m || !cycle || !label || !visit) return 0;
    // Process-wide scratch: the model is too large for the stack and must not be allocated.
    static LauncherModel probe;
    static char slots[64][64];
    probe = *m;
    int visited = 0;
    // Label functions may return a static buffer that their next call overwrites, so each text is
    // copied before the cycle moves on.
    plat_text_copy(slots[0], sizeof slots[0], label(&probe));
    for (;;) {
        visit(slots[visited], user);
        ++visited;
        // Bounds the slots array and ends the walk for a cycle whose labels do not repeat within
        // 64 steps.
        if (visited == 64) break;
        cycle(&probe);
        char next[64];
        plat_text_copy(next, sizeof next, label(&probe));
        bool seen = false;
        // Compares with all earlier labels, not just the first, because an unlisted start is not
        // reached again. A window width of 1000 gives 1000, 1280, 1600, 1920 and 960, and stops
        // when 1280 returns, after 5 visits.
        for (int i = 0; i < visited && !seen; ++i) seen = std::strcmp(slots[i], next) == 0;
        if (seen) break;
        std::memcpy(slots[visited], next, sizeof next);
    }
    return visited;
}
