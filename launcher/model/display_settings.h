// launcher_model_* display, video, audio and system settings rows: cycles, toggles, setters
// and their labels over the model's settings copy, bounded by what the host offers. A row the
// host does not offer does nothing. Labels are never null; a label built from a number lives
// in a buffer of its operation, valid until that operation is called again. Interface thread
// only: the buffers and the label probe are shared.
#pragma once
#include <cstdint>

struct LauncherModel;

// Window, output and audio basics.
void launcher_model_cycle_scale(LauncherModel* m);
void launcher_model_set_scale(LauncherModel* m, int scale);
const char* launcher_model_scale_label(const LauncherModel* m);
int launcher_model_cycle_fullscreen(LauncherModel* m);
void launcher_model_set_fullscreen(LauncherModel* m, int mode);
int launcher_model_toggle_fullscreen(LauncherModel* m);
const char* launcher_model_fullscreen_label(const LauncherModel* m);
int launcher_model_cycle_window_size(LauncherModel* m);
const char* launcher_model_window_size_label(const LauncherModel* m);
int launcher_model_cycle_freq(LauncherModel* m);
const char* launcher_model_freq_label(const LauncherModel* m);
void launcher_model_volume_delta(LauncherModel* m, int delta);
void launcher_model_toggle_spu_hq(LauncherModel* m);
void launcher_model_toggle_skip_fmv(LauncherModel* m);
void launcher_model_toggle_frame_interp(LauncherModel* m);
int launcher_model_toggle_turbo_loads(LauncherModel* m);
void launcher_model_cycle_language(LauncherModel* m);
const char* launcher_model_language_label(const LauncherModel* m);
void launcher_model_cycle_deadzone_pct(LauncherModel* m);
const char* launcher_model_deadzone_pct_label(const LauncherModel* m);

// Filters.
void launcher_model_toggle_filter(LauncherModel* m);
void launcher_model_cycle_scaling_filter(LauncherModel* m);
const char* launcher_model_scaling_filter_label(const LauncherModel* m);
void launcher_model_toggle_affine_filter(LauncherModel* m);
void launcher_model_toggle_frame_blend(LauncherModel* m);
int launcher_model_toggle_texture_filter(LauncherModel* m);
const char* launcher_model_texture_filter_label(const LauncherModel* m);
int launcher_model_normalize_texture_filter(const LauncherModel* m, unsigned value);
void launcher_model_cycle_fmv_filter(LauncherModel* m);
const char* launcher_model_fmv_filter_label(const LauncherModel* m);
void launcher_model_set_run_ahead(LauncherModel* m, int frames);

// Aspect, view modes, layouts and widescreen cells.
void launcher_model_toggle_widescreen(LauncherModel* m);
void launcher_model_toggle_adaptive_view(LauncherModel* m);
void launcher_model_cycle_view_mode(LauncherModel* m);
const char* launcher_model_view_mode_label(const LauncherModel* m);
int launcher_model_aspect_offered(const LauncherModel* m, int kind);
void launcher_model_cycle_aspect(LauncherModel* m);
const char* launcher_model_aspect_label(const LauncherModel* m);
void launcher_model_cycle_display_layout(LauncherModel* m);
const char* launcher_model_display_layout_label(const LauncherModel* m);
int launcher_model_ws_cells_delta(LauncherModel* m, int delta);
const char* launcher_model_ws_cells_label(const LauncherModel* m);

// Renderer, quality and resolution.
int launcher_model_renderer_offered(const LauncherModel* m);
int launcher_model_renderer_count(const LauncherModel* m);
const char* launcher_model_renderer_label_at(const LauncherModel* m, int index);
const char* launcher_model_renderer_label(const LauncherModel* m);
const char* launcher_model_renderer_note(const LauncherModel* m); // null when none
const char* launcher_model_renderer_id(const LauncherModel* m);
void launcher_model_set_renderer(LauncherModel* m, int index);
void launcher_model_set_renderer_id(LauncherModel* m, const char* id);
void launcher_model_toggle_renderer(LauncherModel* m);
int launcher_model_render_pipeline_offered(const LauncherModel* m);
int launcher_model_render_pipeline_children_enabled(const LauncherModel* m);
void launcher_model_toggle_automatic_quality(LauncherModel* m);
void launcher_model_cycle_supersampling(LauncherModel* m);
const char* launcher_model_supersampling_label(const LauncherModel* m);
int launcher_model_cycle_aa(LauncherModel* m);
const char* launcher_model_aa_label(const LauncherModel* m);
int launcher_model_internal_resolution_offered(const LauncherModel* m);
int launcher_model_internal_resolution_count(const LauncherModel* m);
const char* launcher_model_internal_resolution_label_at(const LauncherModel* m, int index);
int launcher_model_internal_resolution_index(const LauncherModel* m);
const char* launcher_model_internal_resolution_label(const LauncherModel* m);
void launcher_model_set_internal_resolution(LauncherModel* m, int index);
const char* launcher_model_internal_resolution_note(const LauncherModel* m); // null when none

// Shader, screen kinds, scanlines, interpolation, sync and rewind.
void launcher_model_set_shader_path(LauncherModel* m, const char* path);
void launcher_model_clear_shader_path(LauncherModel* m);
int launcher_model_screen_kind_count(const LauncherModel* m);
const char* launcher_model_screen_kind_name(const LauncherModel* m, int index);
const char* launcher_model_screen_kind_label(const LauncherModel* m);
int launcher_model_cycle_screen_kind(LauncherModel* m);
void launcher_model_set_screen_kind(LauncherModel* m, int kind);
void launcher_model_toggle_scanlines(LauncherModel* m);
void launcher_model_set_scanline_strength_pct(LauncherModel* m, int pct);
int launcher_model_scanline_strength_pct(const LauncherModel* m);
void launcher_model_cycle_interp_fps(LauncherModel* m);
const char* launcher_model_interp_fps_label(const LauncherModel* m);
void launcher_model_cycle_vsync(LauncherModel* m);
void launcher_model_set_vsync(LauncherModel* m, unsigned mode);
void launcher_model_toggle_vsync(LauncherModel* m);
const char* launcher_model_vsync_label(const LauncherModel* m);
// The name of the first enabled mod feature that forces vsync off, or null.
const char* launcher_model_vsync_forced_off_by(const LauncherModel* m);
void launcher_model_toggle_rewind_enabled(LauncherModel* m);
void launcher_model_cycle_rewind_depth(LauncherModel* m);
const char* launcher_model_rewind_depth_label(const LauncherModel* m);
void launcher_model_cycle_rewind_interval(LauncherModel* m);
const char* launcher_model_rewind_interval_label(const LauncherModel* m);

// Visits each label of a cycle, worked out on a scratch copy so the model never changes, until
// a label comes round again or 64 were visited (each cut to 63 bytes). Returns the number
// visited; 0 when an argument is null. Cycles that answer a value are passed through a
// lambda.
using LauncherCycleFn = void (*)(LauncherModel* m);
using LauncherLabelFn = const char* (*)(const LauncherModel* m);
using LauncherLabelVisitor = void (*)(const char* label, void* user);
int launcher_model_each_cycle_label(const LauncherModel* m, LauncherCycleFn cycle,
                                    LauncherLabelFn label, LauncherLabelVisitor visit, void* user);
