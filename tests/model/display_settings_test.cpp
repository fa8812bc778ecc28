// The settings rows of the display, audio and system pages as one table: each row sets up the
// host's offer and a start value, runs one operation, and checks the new value, its label and
// that nothing else in the model changed.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "model_fixture.h"

namespace {

using S = VortiqLauncherCSettings;
using Offer = void (*)(LauncherModel*);
using Step = void (*)(LauncherModel*);
using Also = void (*)(S&);

// The host lists are at namespace scope because the offers in the table are plain function
// pointers: their lambdas cannot capture locals, and the model keeps pointers to these arrays
// while a row runs.
const char* const kLanguages[] = {"English", "Français"};
// Six layouts, so the last valid index is 5: a start of 5 wraps to 0, and 9 lies past the list.
const char* const kLayouts[] = {"A", "B", "C", "D", "E", "F"};
const char* const kThreeRenderers[] = {"Software", "Vulkan", "OpenGL"};
// Runs parallel to the ids below: entry i of one belongs to entry i of the other.
const char* const kFilterLabels[] = {"One", "Four", "Seven"};
// The ids have gaps so that an id cannot be mistaken for an index or simply counted up: the step
// from 4 has to give 7, not 5. The setting stores the id.
const int32_t kFilterIds[] = {1, 4, 7};

// One operation with its starting point and its full expected effect. A new setting needs one more
// row in the table and no new test code, as long as the operation takes just the model or can be
// wrapped in a lambda that does.
struct Row {
    const char* name;
    // Null means that the host offers nothing. Several rows use that to show that an operation
    // without its offer leaves the value alone, as with run-ahead, which stays 0 when 2 is asked
    // for.
    Offer offer; // host offers and other fields, before the snapshot
    // A pointer to member, so the same row can set the field in the model and correct it in the
    // snapshot.
    int32_t S::*field;
    // Many starts are values that no list contains, because a settings file can hold anything. The
    // way back differs by setting: window size 1000 goes to 1280, rewind depth 120 to 100, rewind
    // interval 3 to 30, and an unlisted texture filter to the first id.
    int32_t start;
    // Lambdas wrap the operations that need an argument, such as a volume change of 10, which
    // takes 95 to 100 and not to 105.
    Step step; // null: the label alone is checked
    // Equal to start where the step is null or has to be refused.
    int32_t after;
    // Null where the row has no label to check; label_after is then null as well and is not read.
    LauncherLabelFn label;
    // Text can be derived from more than the field itself. The window label works out the height
    // from the width and the view mode: 1280 gives 960 at 4:3, 720 at 16:9, and 548 at 21:9, since
    // 1280 × 9 / 21 = 548.57 loses its fraction.
    const char* label_after;
    // Applied to the snapshot, not to the model, so it states what the step should have done.
    // Going from linear to sharp, for example, clears linear_filtering as the main field and sets
    // scaling_filter to 1 here.
    Also also = nullptr; // further fields the step changes
};

// clang-format off
const Row kRows[] = {
    {"scale 6 wraps to 1", nullptr, &S::window_scale, 6, launcher_model_cycle_scale, 1, launcher_model_scale_label, "1x"},
    {"scale 0 becomes 1", nullptr, &S::window_scale, 0, launcher_model_cycle_scale, 1, launcher_model_scale_label, "1x"},
    {"scale 3 to 4", nullptr, &S::window_scale, 3, launcher_model_cycle_scale, 4, launcher_model_scale_label, "4x"},
    {"scale held in fullscreen", [](LauncherModel* m) { m->settings.fullscreen = 1; }, &S::window_scale, 3, launcher_model_cycle_scale, 3, launcher_model_scale_label, "3x"},
    {"fullscreen negative", nullptr, &S::fullscreen, -1, [](LauncherModel* m) { launcher_model_cycle_fullscreen(m); }, 1, launcher_model_fullscreen_label, "Borderless"},
    {"fullscreen 2 wraps", nullptr, &S::fullscreen, 2, [](LauncherModel* m) { launcher_model_cycle_fullscreen(m); }, 0, launcher_model_fullscreen_label, "Off"},
    {"fullscreen toggle", nullptr, &S::fullscreen, 2, [](LauncherModel* m) { launcher_model_toggle_fullscreen(m); }, 0, launcher_model_fullscreen_label, "Off"},
    {"window 960 to 1280", nullptr, &S::window_size, 960, [](LauncherModel* m) { launcher_model_cycle_window_size(m); }, 1280, launcher_model_window_size_label, "1280 × 960"},
    {"window 1920 wraps", nullptr, &S::window_size, 1920, [](LauncherModel* m) { launcher_model_cycle_window_size(m); }, 960, launcher_model_window_size_label, "960 × 720"},
    {"window other becomes 1280", nullptr, &S::window_size, 1000, [](LauncherModel* m) { launcher_model_cycle_window_size(m); }, 1280, launcher_model_window_size_label, "1280 × 960"},
    {"window 16:9 height", [](LauncherModel* m) { m->settings.view_mode = 1; }, &S::window_size, 1280, nullptr, 1280, launcher_model_window_size_label, "1280 × 720"},
    {"window 21:9 height", [](LauncherModel* m) { m->settings.view_mode = 2; }, &S::window_size, 1280, nullptr, 1280, launcher_model_window_size_label, "1280 × 548"},
    {"rate from the DS default", nullptr, &S::audio_freq, 32768, [](LauncherModel* m) { launcher_model_cycle_freq(m); }, 32000, launcher_model_freq_label, "32000 Hz"},
    {"rate 32000 to 44100", nullptr, &S::audio_freq, 32000, [](LauncherModel* m) { launcher_model_cycle_freq(m); }, 44100, launcher_model_freq_label, "44100 Hz"},
    {"rate 32040 wraps", nullptr, &S::audio_freq, 32040, [](LauncherModel* m) { launcher_model_cycle_freq(m); }, 32000, launcher_model_freq_label, "32000 Hz"},
    {"volume up stops at 100", nullptr, &S::volume, 95, [](LauncherModel* m) { launcher_model_volume_delta(m, 10); }, 100, nullptr, nullptr},
    {"volume down stops at 0", nullptr, &S::volume, 5, [](LauncherModel* m) { launcher_model_volume_delta(m, -10); }, 0, nullptr, nullptr},
    {"high-quality audio", nullptr, &S::spu_hq, 0, launcher_model_toggle_spu_hq, 1, nullptr, nullptr},
    {"skip FMV", nullptr, &S::skip_fmv, 1, launcher_model_toggle_skip_fmv, 0, nullptr, nullptr},
    {"frame interpolation", nullptr, &S::frame_interpolation, 0, launcher_model_toggle_frame_interp, 1, nullptr, nullptr},
    {"fast loads", nullptr, &S::turbo_loads, 0, [](LauncherModel* m) { launcher_model_toggle_turbo_loads(m); }, 1, nullptr, nullptr},
    {"language wraps", [](LauncherModel* m) { m->host.language_labels = kLanguages; m->host.language_count = 2; }, &S::language, 1, launcher_model_cycle_language, 0, launcher_model_language_label, "English"},
    {"language past the list reads the last", [](LauncherModel* m) { m->host.language_labels = kLanguages; m->host.language_count = 2; }, &S::language, 7, nullptr, 7, launcher_model_language_label, "Français"},
    {"no languages", nullptr, &S::language, 1, launcher_model_cycle_language, 1, launcher_model_language_label, ""},
    {"filter on clears sharp", [](LauncherModel* m) { m->host.scaling_filter_offered = 1; m->settings.scaling_filter = 1; }, &S::linear_filtering, 0, launcher_model_toggle_filter, 1, launcher_model_scaling_filter_label, "Linear", [](S& s) { s.scaling_filter = 0; }},
    {"nearest to linear", [](LauncherModel* m) { m->host.scaling_filter_offered = 1; }, &S::linear_filtering, 0, launcher_model_cycle_scaling_filter, 1, launcher_model_scaling_filter_label, "Linear"},
    {"linear to sharp", [](LauncherModel* m) { m->host.scaling_filter_offered = 1; }, &S::linear_filtering, 1, launcher_model_cycle_scaling_filter, 0, launcher_model_scaling_filter_label, "Sharp fractional", [](S& s) { s.scaling_filter = 1; }},
    {"sharp to nearest", [](LauncherModel* m) { m->host.scaling_filter_offered = 1; m->settings.scaling_filter = 1; }, &S::linear_filtering, 0, launcher_model_cycle_scaling_filter, 0, launcher_model_scaling_filter_label, "Nearest", [](S& s) { s.scaling_filter = 0; }},
    {"scaling cycle not offered", nullptr, &S::linear_filtering, 0, launcher_model_cycle_scaling_filter, 0, launcher_model_scaling_filter_label, "Nearest"},
    {"affine not offered", nullptr, &S::affine_filter, 0, launcher_model_toggle_affine_filter, 0, nullptr, nullptr},
    {"affine offered", [](LauncherModel* m) { m->host.affine_filter_offered = 1; }, &S::affine_filter, 0, launcher_model_toggle_affine_filter, 1, nullptr, nullptr},
    {"frame blend offered", [](LauncherModel* m) { m->host.frame_blend_offered = 1; }, &S::frame_blend, 1, launcher_model_toggle_frame_blend, 0, nullptr, nullptr},
    {"texture filter steps the list", [](LauncherModel* m) { m->host.texture_filter_labels = kFilterLabels; m->host.texture_filter_ids = kFilterIds; m->host.texture_filter_count = 3; }, &S::texture_filter, 4, [](LauncherModel* m) { launcher_model_toggle_texture_filter(m); }, 7, launcher_model_texture_filter_label, "Seven"},
    {"unlisted texture filter becomes the first", [](LauncherModel* m) { m->host.texture_filter_labels = kFilterLabels; m->host.texture_filter_ids = kFilterIds; m->host.texture_filter_count = 3; }, &S::texture_filter, 3, [](LauncherModel* m) { launcher_model_toggle_texture_filter(m); }, 1, launcher_model_texture_filter_label, "One"},
    {"unlisted texture filter reads the first label", [](LauncherModel* m) { m->host.texture_filter_labels = kFilterLabels; m->host.texture_filter_ids = kFilterIds; m->host.texture_filter_count = 3; }, &S::texture_filter, 3, nullptr, 3, launcher_model_texture_filter_label, "One"},
    {"texture filter without a list", nullptr, &S::texture_filter, 0, [](LauncherModel* m) { launcher_model_toggle_texture_filter(m); }, 1, launcher_model_texture_filter_label, "Bilinear"},
    {"FMV filter 4 wraps", [](LauncherModel* m) { m->host.fmv_filter_offered = 1; }, &S::fmv_filter, 4, launcher_model_cycle_fmv_filter, 1, launcher_model_fmv_filter_label, "Nearest"},
    {"FMV filter other becomes 1", [](LauncherModel* m) { m->host.fmv_filter_offered = 1; }, &S::fmv_filter, 9, launcher_model_cycle_fmv_filter, 1, launcher_model_fmv_filter_label, "Nearest"},
    {"FMV filter 3 to bicubic", [](LauncherModel* m) { m->host.fmv_filter_offered = 1; }, &S::fmv_filter, 3, launcher_model_cycle_fmv_filter, 4, launcher_model_fmv_filter_label, "Bicubic"},
    {"run-ahead clamped", [](LauncherModel* m) { m->host.run_ahead_offered = 1; }, &S::run_ahead, 0, [](LauncherModel* m) { launcher_model_set_run_ahead(m, 9); }, 4, nullptr, nullptr},
    {"run-ahead not offered", nullptr, &S::run_ahead, 0, [](LauncherModel* m) { launcher_model_set_run_ahead(m, 2); }, 0, nullptr, nullptr},
    {"view mode without offers stays native", nullptr, &S::widescreen, 0, launcher_model_cycle_view_mode, 0, launcher_model_view_mode_label, "Native"},
    {"view mode native to 16:9 fixed", [](LauncherModel* m) { m->host.widescreen_offered = 1; }, &S::widescreen, 0, launcher_model_cycle_view_mode, 1, launcher_model_view_mode_label, "16:9 fixed"},
    {"view mode 16:9 fixed to native", [](LauncherModel* m) { m->host.widescreen_offered = 1; }, &S::widescreen, 1, launcher_model_cycle_view_mode, 0, launcher_model_view_mode_label, "Native"},
    {"view mode 16:9 fixed to adaptive", [](LauncherModel* m) { m->host.widescreen_offered = 1; m->host.adaptive_view_offered = 1; }, &S::widescreen, 1, launcher_model_cycle_view_mode, 0, launcher_model_view_mode_label, "Adaptive", [](S& s) { s.adaptive_view = 1; }},
    {"view mode past the last aspect turns adaptive on", [](LauncherModel* m) { m->host.aspect_mode = 7; m->host.adaptive_view_offered = 1; }, &S::view_mode, 2, launcher_model_cycle_view_mode, 2, launcher_model_view_mode_label, "Adaptive", [](S& s) { s.adaptive_view = 1; }},
    {"view mode skips an aspect not offered", [](LauncherModel* m) { m->host.aspect_mode = 5; }, &S::view_mode, 0, launcher_model_cycle_view_mode, 2, launcher_model_view_mode_label, "21:9 (Ultrawide)"},
    {"aspect 16:9 only goes back to 4:3", [](LauncherModel* m) { m->host.aspect_mode = 3; }, &S::view_mode, 1, launcher_model_cycle_aspect, 0, launcher_model_aspect_label, "4:3 (Native)"},
    {"aspect 4:3 to 16:9", [](LauncherModel* m) { m->host.aspect_mode = 3; }, &S::view_mode, 0, launcher_model_cycle_aspect, 1, launcher_model_aspect_label, "16:9 (Widescreen)"},
    {"aspect held while adaptive in fullscreen", [](LauncherModel* m) { m->host.aspect_mode = 3; m->host.adaptive_view_offered = 1; m->settings.adaptive_view = 1; m->settings.fullscreen = 1; }, &S::view_mode, 0, launcher_model_cycle_aspect, 0, nullptr, nullptr},
    {"layout 5 wraps", [](LauncherModel* m) { m->host.display_layout_labels = kLayouts; m->host.display_layout_count = 6; }, &S::display_layout, 5, launcher_model_cycle_display_layout, 0, launcher_model_display_layout_label, "A"},
    {"layout negative to the second", [](LauncherModel* m) { m->host.display_layout_labels = kLayouts; m->host.display_layout_count = 6; }, &S::display_layout, -1, launcher_model_cycle_display_layout, 1, launcher_model_display_layout_label, "B"},
    {"layout past the list", [](LauncherModel* m) { m->host.display_layout_labels = kLayouts; m->host.display_layout_count = 6; }, &S::display_layout, 9, launcher_model_cycle_display_layout, 0, launcher_model_display_layout_label, "A"},
    {"layout without labels", nullptr, &S::display_layout, 2, launcher_model_cycle_display_layout, 2, launcher_model_display_layout_label, "Default"},
    {"cells from the default 8", [](LauncherModel* m) { m->profile = &kSystemProfileGenesis; }, &S::ws_cells, 0, [](LauncherModel* m) { launcher_model_ws_cells_delta(m, 1); }, 9, launcher_model_ws_cells_label, "9 cells"},
    {"cells stop at 16", [](LauncherModel* m) { m->profile = &kSystemProfileGenesis; }, &S::ws_cells, 16, [](LauncherModel* m) { launcher_model_ws_cells_delta(m, 1); }, 16, launcher_model_ws_cells_label, "16 cells"},
    {"cells without the profile flag", nullptr, &S::ws_cells, 4, [](LauncherModel* m) { launcher_model_ws_cells_delta(m, 1); }, 4, launcher_model_ws_cells_label, "4 cells"},
    {"renderer 5 without lists", [](LauncherModel* m) { m->host.renderer_offered = 1; m->settings.renderer_id[0] = 'x'; }, &S::renderer, 0, [](LauncherModel* m) { launcher_model_set_renderer(m, 5); }, 1, launcher_model_renderer_label, "OpenGL", [](S& s) { s.renderer_id[0] = '\0'; }},
    {"renderer toggle over three labels", [](LauncherModel* m) { m->host.renderer_labels = kThreeRenderers; m->host.renderer_count = 3; }, &S::renderer, 2, launcher_model_toggle_renderer, 0, launcher_model_renderer_label, "Software"},
    {"renderer label clamped into the list", [](LauncherModel* m) { m->host.renderer_labels = kThreeRenderers; m->host.renderer_count = 3; }, &S::renderer, 8, nullptr, 8, launcher_model_renderer_label, "OpenGL"},
    {"supersampling unset to 2", nullptr, &S::supersampling, 0, launcher_model_cycle_supersampling, 2, launcher_model_supersampling_label, "2x"},
    {"supersampling 4 wraps", nullptr, &S::supersampling, 4, launcher_model_cycle_supersampling, 1, launcher_model_supersampling_label, "1x"},
    {"supersampling above 4 reads 4x", nullptr, &S::supersampling, 9, nullptr, 9, launcher_model_supersampling_label, "4x"},
    {"antialiasing 0 to 2", nullptr, &S::antialiasing, 0, [](LauncherModel* m) { launcher_model_cycle_aa(m); }, 2, launcher_model_aa_label, "2x"},
    {"antialiasing 8 wraps", nullptr, &S::antialiasing, 8, [](LauncherModel* m) { launcher_model_cycle_aa(m); }, 0, launcher_model_aa_label, "Off"},
    {"antialiasing other", nullptr, &S::antialiasing, 3, nullptr, 3, launcher_model_aa_label, "On"},
    {"screen kind wraps", nullptr, &S::screen_kind, 3, [](LauncherModel* m) { launcher_model_cycle_screen_kind(m); }, 0, launcher_model_screen_kind_label, "Raw"},
    {"screen kind negative", nullptr, &S::screen_kind, -1, [](LauncherModel* m) { launcher_model_cycle_screen_kind(m); }, 1, launcher_model_screen_kind_label, "CRT"},
    {"scanlines on give strength 50", [](LauncherModel* m) { m->host.scanlines_offered = 1; }, &S::scanlines, 0, launcher_model_toggle_scanlines, 1, nullptr, nullptr, [](S& s) { s.scanline_strength_pct = 50; }},
    {"interpolation 0 to 90", [](LauncherModel* m) { m->host_facts.interp_fps_count = 3; }, &S::interp_fps, 0, launcher_model_cycle_interp_fps, 90, launcher_model_interp_fps_label, "90 fps"},
    {"interpolation 120 wraps", [](LauncherModel* m) { m->host_facts.interp_fps_count = 3; }, &S::interp_fps, 120, launcher_model_cycle_interp_fps, 0, launcher_model_interp_fps_label, "Display refresh"},
    {"interpolation unlisted 240 to 90", [](LauncherModel* m) { m->host_facts.interp_fps_count = 3; }, &S::interp_fps, 240, launcher_model_cycle_interp_fps, 90, launcher_model_interp_fps_label, "90 fps"},
    {"interpolation with one rate", [](LauncherModel* m) { m->host_facts.interp_fps_count = 1; }, &S::interp_fps, 0, launcher_model_cycle_interp_fps, 0, launcher_model_interp_fps_label, "Display refresh"},
    {"vsync 3 wraps without VRR", [](LauncherModel* m) { m->host.vsync_offered = 1; }, &S::vsync, 3, launcher_model_cycle_vsync, 1, launcher_model_vsync_label, "On"},
    {"vsync 3 to VRR", [](LauncherModel* m) { m->host.vsync_offered = 1; m->host.vrr_offered = 1; }, &S::vsync, 3, launcher_model_cycle_vsync, 4, launcher_model_vsync_label, "VRR"},
    {"vsync other becomes off", [](LauncherModel* m) { m->host.vsync_offered = 1; }, &S::vsync, 7, launcher_model_cycle_vsync, 2, launcher_model_vsync_label, "Off"},
    {"vsync 4 refused without VRR", [](LauncherModel* m) { m->host.vsync_offered = 1; }, &S::vsync, 1, [](LauncherModel* m) { launcher_model_set_vsync(m, 4); }, 1, launcher_model_vsync_label, "On"},
    {"vsync toggle", [](LauncherModel* m) { m->host.vsync_offered = 1; }, &S::vsync, 3, launcher_model_toggle_vsync, 2, launcher_model_vsync_label, "Off"},
    {"rewind depth wraps", [](LauncherModel* m) { m->host.rewind_offered = 1; }, &S::rewind_depth, 200, launcher_model_cycle_rewind_depth, 50, launcher_model_rewind_depth_label, "50"},
    {"rewind depth other becomes 100", [](LauncherModel* m) { m->host.rewind_offered = 1; }, &S::rewind_depth, 120, launcher_model_cycle_rewind_depth, 100, launcher_model_rewind_depth_label, "100"},
    {"rewind depth unlisted reads 50", nullptr, &S::rewind_depth, 120, nullptr, 120, launcher_model_rewind_depth_label, "50"},
    {"rewind interval wraps", [](LauncherModel* m) { m->host.rewind_offered = 1; }, &S::rewind_interval, 30, launcher_model_cycle_rewind_interval, 1, launcher_model_rewind_interval_label, "1"},
    {"rewind interval other becomes 30", [](LauncherModel* m) { m->host.rewind_offered = 1; }, &S::rewind_interval, 3, launcher_model_cycle_rewind_interval, 30, launcher_model_rewind_interval_label, "30"},
    {"rewind not offered", nullptr, &S::rewind_enabled, 0, launcher_model_toggle_rewind_enabled, 0, nullptr, nullptr},
};
// clang-format on

TEST(DisplaySettings, EachRowChangesItsFieldAndNothingElse) {
    auto m = std::make_unique<LauncherModel>();
    // Holds the expected model. It starts as a copy taken just before the step and then receives
    // the expected changes alone.
    auto before = std::make_unique<LauncherModel>();
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // The same object serves all rows, so init has to clear what the row before left. The row
        // where the scaling cycle is not offered comes after rows that offered it, and it would
        // fail if that flag survived.
        launcher_model_init(m.get(), nullptr, nullptr, nullptr);
        if (row.offer) row.offer(m.get());
        // Written after the offer, so the start value holds even if the offer touches the same
        // field. The snapshot is taken after this line; otherwise the setup itself would count as
        // a change.
        m->settings.*row.field = row.start;
        *before = *m;
        if (row.step) row.step(m.get());
        // Checked on its own first, because a mismatch here prints both values, while the
        // comparison of whole models below can only say that something differs.
        EXPECT_EQ(m->settings.*row.field, row.after);
        if (row.label) {
            // The label is read before the models are compared, so a label function that wrote to
            // the model would be caught as well.
            EXPECT_STREQ(row.label(m.get()), row.label_after);
        }
        // From here the snapshot is brought to the expected state: first the main field, then the
        // further ones. A field the step changed without being named in the row stays different.
        before->settings.*row.field = row.after;
        if (row.also) row.also(before->settings);
        // Compares the bytes of the whole model, so a new field is covered without being listed
        // here. Pointers are compared by address, not by the text behind them.
        EXPECT_EQ(std::memcmp(before.get(), m.get(), sizeof *m), 0) << "another field changed";
        // Ends this row's model before the next pass initialises the same object again.
        launcher_model_release(m.get());
    }
}

TEST(DisplaySettings, DeadZoneStepsBothPlayersByFive) {
    struct Case {
        int32_t start, after;
    };
    // A step goes up to the next multiple of five, so 7 gives 10 and 48 gives 50. From 50 or above
    // it wraps to 0, and a negative start gives the first step, 5.
    const Case cases[] = {{7, 10}, {48, 50}, {50, 0}, {100, 0}, {-4, 5}};
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    for (const Case& k : cases) {
        m->settings.deadzone[0] = k.start;
        // 33 tells copying from stepping: stepped by itself it would give 35, but the second
        // player has to receive the first player's new value.
        m->settings.deadzone[1] = 33;
        launcher_model_cycle_deadzone_pct(m.get());
        EXPECT_EQ(m->settings.deadzone[0], k.after) << k.start;
        EXPECT_EQ(m->settings.deadzone[1], k.after) << k.start;
    }
    // The label limits what it shows to the top of the range: a stored 100 reads as 50%.
    m->settings.deadzone[0] = 100;
    EXPECT_STREQ(launcher_model_deadzone_pct_label(m.get()), "50%");
}

TEST(DisplaySettings, LabelsOfANullModelAreTheFirstOrDefaultText) {
    struct Case {
        LauncherLabelFn label;
        const char* text;
    };
    // The fallback is not the first entry of every cycle: the FMV filter reads "Bicubic", although
    // its cycle starts at "Nearest". The renderer id and the language give an empty string instead
    // of null, so the result can be printed directly.
    const Case cases[] = {
        {launcher_model_fullscreen_label, "Off"},
        {launcher_model_view_mode_label, "Native"},
        {launcher_model_aspect_label, "4:3 (Native)"},
        {launcher_model_display_layout_label, "Default"},
        {launcher_model_fmv_filter_label, "Bicubic"},
        {launcher_model_vsync_label, "On"},
        {launcher_model_aa_label, "Off"},
        {launcher_model_scaling_filter_label, "Nearest"},
        {launcher_model_texture_filter_label, "Nearest"},
        {launcher_model_language_label, ""},
        {launcher_model_renderer_id, ""},
        {launcher_model_screen_kind_label, "Raw"},
    };
    for (const Case& k : cases) EXPECT_STREQ(k.label(nullptr), k.text);
    EXPECT_EQ(launcher_model_scanline_strength_pct(nullptr), 50);
    // Without a host list the filter is a choice of 0 or 1, so 9 becomes 1.
    EXPECT_EQ(launcher_model_normalize_texture_filter(nullptr, 9), 1);
    // Null, not an empty string, is the answer for "nothing forces it off", so a caller has to
    // test for it before using the name.
    EXPECT_EQ(launcher_model_vsync_forced_off_by(nullptr), nullptr);
}

// The enumeration really steps the model through its cycle and collects labels on the way, so it
// depends on the step function coming back to where it began. That is also why the setting has to
// be compared afterwards.
TEST(DisplaySettings, EnumeratingACycleVisitsEachLabelOnceAndChangesNothing) {
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    // The start decides which label comes first: from 0 the steps are 2, 4, 8 and back to 0, which
    // gives four labels.
    m->settings.antialiasing = 0;
    std::vector<std::string> seen;
    // The lambda captures nothing, so it can be passed as a plain function pointer; the vector
    // travels through the user argument instead. Each label is copied into a string, so later
    // calls cannot change what was seen.
    auto collect = [](const char* label, void* user) {
        static_cast<std::vector<std::string>*>(user)->push_back(label);
    };
    int n = launcher_model_each_cycle_label(
        m.get(), [](LauncherModel* p) { launcher_model_cycle_aa(p); }, launcher_model_aa_label,
        collect, &seen);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(seen, (std::vector<std::string>{"Off", "2x", "4x", "8x"}));
    EXPECT_EQ(m->settings.antialiasing, 0);
    // Without a step function there is no cycle to walk, and the count is 0.
    EXPECT_EQ(
        launcher_model_each_cycle_label(m.get(), nullptr, launcher_model_aa_label, collect, &seen),
        0);
    launcher_model_release(m.get());
}

TEST(DisplaySettings, RendererIdsChooseByIdAndTheShaderPicksTheSecond) {
    // Entry i of the ids belongs to entry i of the labels. The first label is left empty to reach
    // the fallback to the id.
    const char* ids[] = {"soft", "gl"};
    const char* labels[] = {"", "OpenGL 3.3"};
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    m->host.renderer_offered = 1;
    m->host.shader_offered = 1;
    m->host.renderer_ids = ids;
    m->host.renderer_labels = labels;
    m->host.renderer_count = 2;
    EXPECT_EQ(launcher_model_renderer_offered(m.get()), 1);
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 0), "soft"); // empty label: the id
    // Two renderers have the indexes 0 and 1, so 2 is just past the end and gives an empty string
    // rather than the nearest entry.
    EXPECT_STREQ(launcher_model_renderer_label_at(m.get(), 2), "");
    // A choice by id stores both the index and the id, and the two have to stay in step: the
    // checks below look at both after a toggle and after a shader is picked.
    launcher_model_set_renderer_id(m.get(), "gl");
    EXPECT_EQ(m->settings.renderer, 1);
    EXPECT_STREQ(m->settings.renderer_id, "gl");
    launcher_model_set_renderer_id(m.get(), "vulkan"); // unknown: unchanged
    EXPECT_EQ(m->settings.renderer, 1);
    // From index 1, the last of two, the toggle wraps to 0 and takes the id "soft" along. This
    // also prepares the next step, since the shader's move back to index 1 would not show if the
    // renderer were still there.
    launcher_model_toggle_renderer(m.get());
    EXPECT_STREQ(m->settings.renderer_id, "soft");
    // Choosing a shader changes more than its path: the output method becomes 2 and the renderer
    // moves to the second entry, index and id together.
    launcher_model_set_shader_path(m.get(), "crt.glslp");
    EXPECT_STREQ(m->settings.shader, "crt.glslp");
    EXPECT_EQ(m->settings.output_method, 2);
    EXPECT_EQ(m->settings.renderer, 1);
    EXPECT_STREQ(m->settings.renderer_id, "gl");
    // Empties the path; the checks go no further than that.
    launcher_model_clear_shader_path(m.get());
    EXPECT_STREQ(m->settings.shader, "");
    launcher_model_release(m.get());
}

TEST(DisplaySettings, InternalResolutionFromTheHostsList) {
    const char* labels[] = {"Native", "2x", nullptr};
    // Entry i is the value stored for label i. Values are one higher than their indexes, so mixing
    // up the two shows at once.
    const int32_t values[] = {1, 2, 3};
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    // Without an offer the index is -1, which cannot be confused with the first entry, 0.
    EXPECT_EQ(launcher_model_internal_resolution_offered(m.get()), 0);
    EXPECT_EQ(launcher_model_internal_resolution_index(m.get()), -1);
    m->host.resolution_offered = 1;
    m->host.internal_resolution_labels = labels;
    m->host.internal_resolution_values = values;
    m->host.internal_resolution_count = 3;
    m->host.internal_resolution_note = "Higher costs more.";
    // The setting holds a value, not an index: 2 is found at index 1, whose label is "2x".
    m->settings.internal_resolution = 2;
    EXPECT_EQ(launcher_model_internal_resolution_index(m.get()), 1);
    EXPECT_STREQ(launcher_model_internal_resolution_label(m.get()), "2x");
    // The setter takes an index, so 2 stores values[2] = 3. The label of that entry is null and
    // has to be read as an empty string.
    launcher_model_set_internal_resolution(m.get(), 2);
    EXPECT_EQ(m->settings.internal_resolution, 3);
    EXPECT_STREQ(launcher_model_internal_resolution_label(m.get()), ""); // null entry
    // Index 3 is one past the three entries, so the stored value stays 3 instead of being read
    // from beyond the array.
    launcher_model_set_internal_resolution(m.get(), 3);                  // out of range
    EXPECT_EQ(m->settings.internal_resolution, 3);
    EXPECT_STREQ(launcher_model_internal_resolution_note(m.get()), "Higher costs more.");
    launcher_model_release(m.get());
}

// Shared with the callbacks below, which ignore their context pointer. The test fills it before
// the provider is attached.
VortiqLauncherCModFeature g_features[3];
// Counts the entry that cannot be fetched too, so the model has to ask for all three.
int feature_count(void*) { return 3; }
// Returns 1 after filling out, or 0 with out untouched, in which case the caller must not use what
// is in it.
int feature_get(void*, int i, VortiqLauncherCModFeature* out) {
    if (i == 0) return 0; // a fetch that fails is skipped
    *out = g_features[i];
    return 1;
}

// The search goes through the features in order. Index 0 cannot be fetched, index 1 would force
// vsync off but is not enabled, and index 2 meets both conditions, so it is the one named.
TEST(DisplaySettings, VsyncForcedOffNamesTheFirstEnabledFeature) {
    // Clears the shared array first, which also leaves the name of feature 2 empty for the
    // fallback to its id.
    std::memset(g_features, 0, sizeof g_features);
    g_features[1].forces_vsync_off = 1; // not enabled
    safe_copy(g_features[1].name, sizeof g_features[1].name, "Disabled one");
    g_features[2].enabled = 1;
    g_features[2].forces_vsync_off = 1;
    safe_copy(g_features[2].id, sizeof g_features[2].id, "uncapped-fps");
    // Lives on the stack of the test and is attached by address, so it has to stay in place until
    // the model is released at the end.
    VortiqLauncherCModProvider provider{};
    provider.feature_count = feature_count;
    provider.feature_get = feature_get;
    auto m = std::make_unique<LauncherModel>();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    // Asked before a provider is attached: no provider gives null, just as a null model does.
    EXPECT_EQ(launcher_model_vsync_forced_off_by(m.get()), nullptr);
    m->host.mod_provider = &provider;
    EXPECT_STREQ(launcher_model_vsync_forced_off_by(m.get()), "uncapped-fps"); // no name: the id
    launcher_model_release(m.get());
}

} // namespace
