// The display card: every display option the host offers for the console, one row each, in
// the full layout (hosts with any of the picture-quality options) or the short one.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/settings/settings.h"

// Draws the display card anew each frame from the model. panel_video_draw opens the child window,
// draw_display_controls picks a layout from the profile and host flags, and that layout calls the
// row functions from top to bottom. A row reads its value from m->settings, submits an ImGui
// widget and passes a change back to the model, so what the user sees follows the stored setting
// and not widget state kept here. Order matters inside a row: the label and width come before the
// widget, and a tooltip comes straight after it, because the hover test asks about the last item
// submitted.
const SettingsChoice kFullscreenChoices[3] = {{0, "Off"}, {1, "Borderless"}, {2, "Exclusive"}};
const SettingsChoice kScaleChoices[6] = {{1, "1x"}, {2, "2x"}, {3, "3x"},
                                         {4, "4x"}, {5, "5x"}, {6, "6x"}};
// The tables carry no length of their own. Callers pass the entry count by hand (5 here, 6 for
// scale, 3 for fullscreen), so a new entry stays out of the combo until the count at the call
// changes too.
const SettingsChoice kRunAheadChoices[5] = {
    {0, "Off"}, {1, "1 frame"}, {2, "2 frames"}, {3, "3 frames"}, {4, "4 frames"}};
// The order is for display and the stored values do not follow it: Off is 2 and On is 1. VRR must
// stay last, because row_vsync_combo hides it by passing a count of 3 instead of 4.
const SettingsChoice kVsyncChoices[4] = {{2, "Off"}, {1, "On"}, {3, "Adaptive"}, {4, "VRR"}};

namespace {
const char* tr(const char* s) { return launcher_i18n_text(s); }

// Call this right after the widget it describes; another item in between would take over the hover
// test. The text is shown as given, so callers wanting a translation pass tr(...). Rows that may
// be disabled add AllowWhenDisabled, since ImGui otherwise reports a disabled item as not hovered.
void tooltip(const char* text, ImGuiHoveredFlags extra = 0) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal | extra)) ImGui::SetTooltip("%s", text);
}

void muted_wrapped(const LauncherTheme& th, const char* text) {
    ThemeScope s;
    s.text(th.text_muted);
    ImGui::TextWrapped("%s", text);
}

// Answers true only in the frame of the click. The ticked state lives in a local copy that is
// thrown away, so the caller must change the stored setting itself or the box shows the old state
// again next frame.
bool checkbox_row(const char* label, const char* id, int value, const LauncherTheme& th) {
    row_label_right(label, th, ImGui::GetFrameHeight());
    bool on = value != 0;
    return ImGui::Checkbox(id, &on);
}

// A cycle row: a button as wide as the widest value, showing the current one.
template <typename Cycle>
bool cycle_row(LauncherModel* m, const char* label, const char* scope, const LauncherTheme& th,
               LauncherCycleFn step, LauncherLabelFn value_of, Cycle cycle) {
    // Measured from the step and label functions, not just the current label, so the button keeps
    // its width while the user cycles through shorter and longer values.
    const float w = settings_cycle_w(m, label, th, step, value_of);
    row_label_right(label, th, w);
    // The button's text is its value, so two rows can both read "Off". A scope puts the row's own
    // name on the ID stack to tell such buttons apart; null leaves the stack alone.
    if (scope) ImGui::PushID(scope);
    const bool pressed = plain_button(tr(value_of(m)), ImVec2(w, 30));
    if (pressed) cycle(m);
    if (scope) ImGui::PopID();
    return pressed;
}

// Covers the usual row, where the function used for measuring is also the one a press runs.
bool cycle_row(LauncherModel* m, const char* label, const char* scope, const LauncherTheme& th,
               LauncherCycleFn step, LauncherLabelFn value_of) {
    return cycle_row(m, label, scope, th, step, value_of, step);
}

// A combo over a choice table, fitted to its labels; answers the chosen value or -1.
int choice_combo(const char* label, const char* id, const SettingsChoice* table, int count,
                 int current, const char* preview, const LauncherTheme& th) {
    float widest = 0;
    for (int i = 0; i < count; ++i) settings_measure_label(table[i].label, &widest);
    const float w = settings_fit_w(label, th, widest, true);
    row_label_right(label, th, w);
    ImGui::SetNextItemWidth(w);
    // -1 can mean "nothing picked this frame" because the values in these tables start at 0.
    // Callers must test for it before storing the result.
    int chosen = -1;
    // The preview is null when settings_choice_label finds no entry for the stored value; the
    // closed combo then shows no text. EndCombo may be called only when BeginCombo answered true,
    // hence its place inside the block.
    if (ImGui::BeginCombo(id, preview ? tr(preview) : "")) {
        for (int i = 0; i < count; ++i)
            if (ImGui::Selectable(tr(table[i].label), table[i].value == current))
                chosen = table[i].value;
        ImGui::EndCombo();
    }
    return chosen;
}

// These four wrappers give cycle_row plain functions that a LauncherCycleFn can point to.
void step_window_size(LauncherModel* m) { launcher_model_cycle_window_size(m); }
void step_texture_filter(LauncherModel* m) { launcher_model_toggle_texture_filter(m); }
void step_aa(LauncherModel* m) { launcher_model_cycle_aa(m); }
void step_screen_kind(LauncherModel* m) { launcher_model_cycle_screen_kind(m); }

// Labels count only with a positive count, but a non-zero mode is enough alone: labels with count
// 0 and mode 0 give false, while no labels and mode 2 give true. draw_aspect_row and
// display_card_fills share this test so that the card's sizing agrees with the row being drawn.
bool offers_aspect(const LauncherModel* m) {
    return (m->host.aspect_labels && m->host.aspect_count > 0) || m->host.aspect_mode != 0;
}

// One of these options is enough to choose the full layout. Options that the short layout can draw
// too, such as VSync, shaders or run-ahead, are left out on purpose of the test: offering only
// those keeps the short card.
bool full_layout_offered(const LauncherModel* m) {
    const VortiqLauncherCConfig& h = m->host;
    return h.window_size_offered || launcher_model_renderer_offered(m) || h.resolution_offered ||
           h.automatic_quality_offered || h.antialiasing_offered || h.texture_filter_offered ||
           h.screen_kind_offered || h.scanlines_offered || h.fmv_filter_offered ||
           h.frame_interpolation_offered || h.skip_fmv_offered || h.rewind_offered;
}

// Either the host or the profile can hide the row. The profile may be null, which hides nothing.
bool linear_filter_shown(const LauncherModel* m) {
    return !m->host.linear_filter_hidden && !(m->profile && m->profile->hide_linear_filter);
}

void row_screen_layout(LauncherModel* m, const LauncherTheme& th) {
    if (m->host.display_layout_count > 0)
        cycle_row(m, "Screen layout", "screen_layout", th, launcher_model_cycle_display_layout,
                  launcher_model_display_layout_label);
}

// Draws at most one filter row, in fixed priority: scaling filter, then texture filter, then the
// linear checkbox. A host offering both scaling and texture filters therefore shows only the
// scaling one. The short layout passes false, and a host with a texture filter gets the full
// layout anyway, unless its profile has its own.
void row_filter(LauncherModel* m, const LauncherTheme& th, bool with_texture_filter) {
    if (m->host.scaling_filter_offered) {
        cycle_row(m, "Scaling filter", nullptr, th, launcher_model_cycle_scaling_filter,
                  launcher_model_scaling_filter_label);
    } else if (with_texture_filter && m->host.texture_filter_offered) {
        cycle_row(m, "Texture filtering", nullptr, th, step_texture_filter,
                  launcher_model_texture_filter_label);
    } else if (linear_filter_shown(m)) {
        if (checkbox_row("Linear filtering", "##filter", m->settings.linear_filtering, th))
            launcher_model_toggle_filter(m);
    }
}

void row_integer_scale(LauncherModel* m, const LauncherTheme& th) {
    // The offered test must stand first: && then skips the call that draws the checkbox, not just
    // the toggle.
    if (m->host.integer_scale_offered &&
        checkbox_row("Integer scaling", "##intscale", m->settings.integer_scale, th))
        launcher_model_toggle_integer_scale(m);
}

void row_affine(LauncherModel* m, const LauncherTheme& th) {
    if (m->host.affine_filter_offered &&
        checkbox_row("Affine background smoothing", "##affine_filter", m->settings.affine_filter,
                     th))
        launcher_model_toggle_affine_filter(m);
}

void row_frame_blend(LauncherModel* m, const LauncherTheme& th) {
    // Leaving here also skips the tooltip below, which would otherwise attach itself to whatever
    // row was drawn before.
    if (!m->host.frame_blend_offered) return;
    if (checkbox_row("Frame blending", "##frame_blend", m->settings.frame_blend, th))
        launcher_model_toggle_frame_blend(m);
    tooltip(
        "Average each frame with the previous one.\nSteadies alternate-frame flicker "
        "transparency\n(thrusters, explosions) as a CRT would; costs a\nlittle motion "
        "ghosting.");
}

using LabelAt = const char* (*)(const LauncherModel* m, int index);
using ChooseAt = void (*)(LauncherModel* m, int index);

// A combo over a model list, fitted to its widest label; empty labels are skipped.
void list_combo(LauncherModel* m, const char* label, const char* id, int count, LabelAt label_at,
                int current, const char* preview, ChooseAt choose, const LauncherTheme& th) {
    float widest = 0;
    for (int i = 0; i < count; ++i) settings_measure_label(label_at(m, i), &widest);
    const float w = settings_fit_w(label, th, widest, true);
    row_label_right(label, th, w);
    ImGui::SetNextItemWidth(w);
    // A closed combo ends the work here, so the entries are submitted only while the list is open.
    if (!ImGui::BeginCombo(id, tr(preview))) return;
    for (int i = 0; i < count; ++i) {
        const char* text = label_at(m, i);
        if (!text || !*text) continue;
        // The index keeps entries with equal text apart in ImGui's ID stack. It is also what
        // choose receives, and skipped entries still count: with labels "A", "" and "C", picking
        // "C" passes 2, not 1.
        ImGui::PushID(i);
        if (ImGui::Selectable(tr(text), i == current)) choose(m, i);
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

void row_renderer(LauncherModel* m, const LauncherTheme& th) {
    // Read before the combo, so preview and tooltip share one label. The note is asked for after
    // the combo has had its chance to change the renderer.
    const char* current = launcher_model_renderer_label(m);
    list_combo(m, "Renderer", "##renderer", launcher_model_renderer_count(m),
               launcher_model_renderer_label_at, m->settings.renderer, current,
               launcher_model_set_renderer, th);
    tooltip(tr(current));
    const char* note = launcher_model_renderer_note(m);
    if (note && *note) muted_wrapped(th, note);
}

void row_internal_resolution(LauncherModel* m, const LauncherTheme& th) {
    list_combo(
        m, "Internal resolution", "##internal_resolution",
        launcher_model_internal_resolution_count(m), launcher_model_internal_resolution_label_at,
        launcher_model_internal_resolution_index(m), launcher_model_internal_resolution_label(m),
        launcher_model_set_internal_resolution, th);
    tooltip(
        tr("Renders the game at this height, not an upscale.\nCost grows with the square of "
           "the scale.\nMatch display uses your monitor's full resolution.\nApplies when "
           "the game starts.\nAuto renders at your monitor's resolution and steps "
           "down\nwhen the game would miss frames, then back up.\nNetplay: your view only; "
           "other players are unaffected."));
    const char* note = launcher_model_internal_resolution_note(m);
    if (note && *note) muted_wrapped(th, note);
}

void row_fmv_filter(LauncherModel* m, const LauncherTheme& th) {
    // With antialiasing offered but off, a disabled "Nearest" button stands in for the live row
    // and the stored FMV filter is left untouched. If the host does not offer antialiasing, its
    // stored value is ignored and the row stays live.
    if (m->host.antialiasing_offered && m->settings.antialiasing == 0) {
        // The same measurement as the live row uses, so the button does not change size when
        // antialiasing is switched.
        const float w = settings_cycle_w(m, "FMV filtering", th, launcher_model_cycle_fmv_filter,
                                         launcher_model_fmv_filter_label);
        row_label_right("FMV filtering", th, w);
        ImGui::PushID("fmv_filter");
        ImGui::BeginDisabled();
        plain_button(tr("Nearest"), ImVec2(w, 30));
        ImGui::EndDisabled();
        ImGui::PopID();
        // Ending the disabled block and popping the ID submit no item, so this still asks about
        // the button. The flag is needed because the button is disabled.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", "Antialiasing is off, so video is presented with hard pixels.");
        return;
    }
    cycle_row(m, "FMV filtering", "fmv_filter", th, launcher_model_cycle_fmv_filter,
              launcher_model_fmv_filter_label);
}

void row_scanlines(LauncherModel* m, const LauncherTheme& th) {
    row_label("Scanlines", th);
    bool on = m->settings.scanlines != 0;
    if (ImGui::Checkbox("##scanlines", &on)) launcher_model_toggle_scanlines(m);
    tooltip(
        "Darkens the gaps between display lines for a CRT look.\nApplied at the console's "
        "own scanline pitch; cleanest when the\nwindow is at least twice the console's "
        "line count tall.");
    // Tests the stored setting after the toggle call rather than the local copy, so the slider
    // follows what the model holds.
    if (!m->settings.scanlines) return;
    row_label("Scanline strength", th);
    ImGui::PushID("scanline_strength");
    ImGui::SetNextItemWidth(150);
    int pct = launcher_model_scanline_strength_pct(m);
    if (ImGui::SliderInt("##scanline_strength", &pct, 1, 100, "%d%%"))
        launcher_model_set_scanline_strength_pct(m, pct);
    ImGui::PopID();
}

void row_vsync_combo(LauncherModel* m, const LauncherTheme& th) {
    // Without VRR the last table entry is cut off. A stored value of 4 then highlights no entry,
    // while the preview still comes from the model's own label.
    const int count = m->host.vrr_offered ? 4 : 3;
    const int chosen = choice_combo("VSync", "##vsync_mode", kVsyncChoices, count,
                                    m->settings.vsync, launcher_model_vsync_label(m), th);
    // The sign test has to come before the cast: -1 turned into unsigned would be a huge mode
    // number.
    if (chosen >= 0) launcher_model_set_vsync(m, static_cast<unsigned>(chosen));
    tooltip(
        "VRR: software-paced presentation for variable-refresh displays.\nOn: the swap waits "
        "for the panel — no tearing.\nOff: swap immediately — lowest display latency, may "
        "tear.\nAdaptive: vsync while the game keeps up, immediate when it drops below the "
        "refresh rate.\n\nThe runtime still paces frames to the console's own rate either "
        "way, so Off does not run the game fast.");
}

void row_rewind(LauncherModel* m, const LauncherTheme& th) {
    if (checkbox_row("Rewind", "##rewind_enabled", m->settings.rewind_enabled, th))
        launcher_model_toggle_rewind_enabled(m);
    tooltip(
        "Preview earlier moments and continue from one (F8, or Select+R3).\nTurning rewind "
        "off clears the stored history.");
    // Read after the checkbox above has been handled. Both cycle rows stay visible when rewind is
    // off, but greyed out, and their tooltips ask for AllowWhenDisabled so they can still be read.
    ImGui::BeginDisabled(!m->settings.rewind_enabled);
    cycle_row(m, "Rewind buffer", nullptr, th, launcher_model_cycle_rewind_depth,
              launcher_model_rewind_depth_label);
    tooltip(
        "How many local rewind snapshots to keep (50 / 100 / 150 / 200).\nKeeping more "
        "history uses more memory.\nTakes effect on the next launch.",
        ImGuiHoveredFlags_AllowWhenDisabled);
    cycle_row(m, "Rewind interval", nullptr, th, launcher_model_cycle_rewind_interval,
              launcher_model_rewind_interval_label);
    tooltip(
        "Frames between rewind snapshots (1 / 4 / 8 / 12 / 15 / 30).\nSmaller intervals give "
        "finer control when choosing a moment.\nTakes effect on the next launch.",
        ImGuiHoveredFlags_AllowWhenDisabled);
    ImGui::EndDisabled();
}

// Accepts both slash styles, even mixed: "packs\\snes/hd" gives "hd", and a path without a
// separator comes back whole. The result points into the argument, so it lives only as long as
// that string; the argument must not be null.
const char* last_component(const char* path) {
    const char* tail = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') tail = p + 1;
    return tail;
}

void row_hd_textures(LauncherModel* m, const LauncherTheme& th) {
    bool on = m->settings.hdpack != 0;
    if (ImGui::Checkbox(tr("HD textures"), &on)) launcher_model_toggle_hdpack(m);
    ImGui::SameLine(0, 14);
    const char* dir = m->settings.hdpack_dir;
    char shown[192];
    // Asked for after SameLine, so the available width is what the checkbox left over on this
    // line.
    elide_left(dir[0] ? last_component(dir) : tr("(none selected)"),
               ImGui::GetContentRegionAvail().x, shown, sizeof shown);
    {
        ThemeScope s;
        s.text(th.text_muted);
        ImGui::TextUnformatted(shown);
    }
    // The row shows just the last folder name, so hovering gives the full path. An empty setting
    // has no path to show and gets no tooltip.
    if (dir[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", dir);
}

// Handed to the folder picker as its callback. A null path leaves the stored folder as it was.
void store_hdpack_dir(LauncherModel* m, const char* path) {
    if (path) launcher_model_set_hdpack_dir(m, path);
}

void row_hd_texture_pack(LauncherModel* m, const LauncherTheme& th) {
    bool on = m->settings.hdpack != 0;
    if (ImGui::Checkbox(tr("HD texture pack"), &on)) launcher_model_toggle_hdpack(m);
    ImGui::SameLine(0, 14);
    // Taken before the path text is drawn, because the text moves the cursor. With the cursor at
    // 150 and 350 free, the line ends at 500 and the 78 wide button starts at 422, whatever the
    // length of the path.
    const float line_end = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    const char* dir = m->settings.hdpack_dir;
    char shown[192];
    // Leaves room for the button and a gap: 350 free and a spacing of 8 give 350 - 78 - 8 = 264.
    // The floor of 50 keeps the width from reaching zero or below in a narrow card.
    elide_left(dir[0] ? dir : tr("(not set)"),
               std::max(50.0f, ImGui::GetContentRegionAvail().x - 78 - th.spacing_sm), shown,
               sizeof shown);
    {
        ThemeScope s;
        s.text(th.text_muted);
        ImGui::TextUnformatted(shown);
    }
    ImGui::SameLine(line_end - 78);
    const SettingsServices& svc = settings_services();
    // The picker is an optional service. Disabling the button keeps a press from reaching the call
    // below when there is none.
    ImGui::BeginDisabled(!svc.pick_folder);
    if (plain_button(tr("Browse"), ImVec2(78, 30)))
        svc.pick_folder(m, "Select HD pack folder (contains hires.txt)", store_hdpack_dir);
    ImGui::EndDisabled();
}

void full_layout(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCConfig& h = m->host;
    if (h.window_size_offered)
        cycle_row(m, "Window size", nullptr, th, step_window_size,
                  launcher_model_window_size_label);
    else
        row_window_scale(m, th);
    row_integer_scale(m, th);
    if (launcher_model_renderer_offered(m)) row_renderer(m, th);
    draw_render_pipeline_controls(m, th);
    if (h.automatic_quality_offered) {
        if (checkbox_row("Automatic quality", "##automatic_quality", m->settings.automatic_quality,
                         th))
            launcher_model_toggle_automatic_quality(m);
        muted_wrapped(th, tr("When enabled, resolution and SSAA are targets. The game may lower "
                             "them to keep up. Gameplay Graphics settings show the current "
                             "quality."));
    }
    // The model's internal resolution list takes precedence; supersampling is drawn only where
    // that list is not offered, so the two never appear together.
    if (launcher_model_internal_resolution_offered(m)) {
        row_internal_resolution(m, th);
    } else if (h.resolution_offered) {
        cycle_row(m, "Supersampling", "supersampling", th, launcher_model_cycle_supersampling,
                  launcher_model_supersampling_label);
        tooltip(
            "Internal-resolution SSAA.\nOffline: full software/GL supersampling.\nNetplay "
            "(OpenGL): present quality via GPU FBO;\nCPU VRAM authority stays at 1x for "
            "snaps/digests.");
    }
    row_fullscreen(m, th);
    row_screen_layout(m, th);
    draw_aspect_row(m, th);
    row_filter(m, th, true);
    row_frame_blend(m, th);
    if (h.antialiasing_offered)
        cycle_row(m, "Antialiasing", "antialiasing", th, step_aa, launcher_model_aa_label);
    if (h.fmv_filter_offered) row_fmv_filter(m, th);
    row_affine(m, th);
    draw_shader_row(m, th);
    if (h.screen_kind_offered)
        cycle_row(m, "Screen model", nullptr, th, step_screen_kind,
                  launcher_model_screen_kind_label);
    if (h.scanlines_offered) row_scanlines(m, th);
    // Renderer 0 hides interpolation, but only where the host lets the user choose a renderer.
    // Without that choice settings.renderer is not consulted and the row is shown.
    if (h.frame_interpolation_offered && (!h.renderer_offered || m->settings.renderer != 0)) {
        if (checkbox_row("Frame interpolation", "##fi", m->settings.frame_interpolation, th))
            launcher_model_toggle_frame_interp(m);
        if (m->settings.frame_interpolation)
            cycle_row(m, "Presentation target", nullptr, th, launcher_model_cycle_interp_fps,
                      launcher_model_interp_fps_label);
    }
    // draw_vsync_overridden_row draws as well as answers: true means its locked row already took
    // the place of the combo. It must come after the offered test, or the locked row would show on
    // hosts without VSync.
    if (h.vsync_offered && !draw_vsync_overridden_row(m, th)) row_vsync_combo(m, th);
    if (h.skip_fmv_offered && checkbox_row("Skip FMVs", "##skipfmv", m->settings.skip_fmv, th))
        launcher_model_toggle_skip_fmv(m);
    if (h.rewind_offered) row_rewind(m, th);
    if (h.run_ahead_offered) row_run_ahead(m, th);
    if (h.hdpack_offered) row_hd_textures(m, th);
}

void short_layout(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCConfig& h = m->host;
    row_window_scale(m, th);
    draw_render_pipeline_controls(m, th);
    row_fullscreen(m, th);
    row_screen_layout(m, th);
    draw_aspect_row(m, th);
    row_integer_scale(m, th);
    row_filter(m, th, false);
    row_affine(m, th);
    row_frame_blend(m, th);
    if (h.run_ahead_offered) row_run_ahead(m, th);
    if (h.vsync_offered && !draw_vsync_overridden_row(m, th)) {
        // The checkbox folds the modes into two: only 2 is off, so 1 (On), 3 (Adaptive) and 4
        // (VRR) all appear ticked.
        if (checkbox_row("VSync", "##vsync", m->settings.vsync != 2, th))
            launcher_model_toggle_vsync(m);
        tooltip(
            "On: the swap waits for the panel — no tearing.\nOff: swap immediately — lowest "
            "display latency, may tear.\n\nThe runtime still paces frames to the console's "
            "own rate either way, so Off does not run the game fast.");
    }
    draw_shader_row(m, th);
    if (h.hdpack_offered) row_hd_texture_pack(m, th);
}
} // namespace

// Answers the untranslated label of the first match, or null for a value outside the table;
// choice_combo accepts that null as its preview.
const char* settings_choice_label(const SettingsChoice* table, int count, int value) {
    for (int i = 0; i < count; ++i)
        if (table[i].value == value) return table[i].label;
    return nullptr;
}

// The profile's own layout wins over the host's options. A null model falls through to the short
// layout.
DisplayLayout display_layout(const LauncherModel* m) {
    if (m && m->profile && m->profile->own_display_layout) return DisplayLayout::ps2;
    return m && full_layout_offered(m) ? DisplayLayout::full : DisplayLayout::short_layout;
}

// True only for a short card in two columns with none of these optional rows. The tests mirror the
// conditions under which the rows are drawn. A filling card has no scrolling, so a new optional
// row in short_layout needs its own test here, or it could end up out of reach below the edge.
bool display_card_fills(const LauncherModel* m, bool two_columns) {
    if (!m || !two_columns) return false;
    const VortiqLauncherCConfig& h = m->host;
    return !full_layout_offered(m) && !offers_aspect(m) && h.display_layout_count <= 0 &&
           !h.integer_scale_offered && !h.hdpack_offered && !h.scaling_filter_offered &&
           !h.affine_filter_offered && !h.frame_blend_offered && !h.run_ahead_offered &&
           !h.vsync_offered && !h.shader_offered;
}

void row_fullscreen(LauncherModel* m, const LauncherTheme& th) {
    const int chosen = choice_combo("Fullscreen", "##fullscreen", kFullscreenChoices, 3,
                                    m->settings.fullscreen, launcher_model_fullscreen_label(m), th);
    if (chosen >= 0) launcher_model_set_fullscreen(m, chosen);
}

void row_window_scale(LauncherModel* m, const LauncherTheme& th) {
    const int scale = m->settings.window_scale;
    // Outside windowed mode the row stays visible but greyed out; the tooltip below explains why.
    ImGui::BeginDisabled(m->settings.fullscreen != 0);
    // Values below 2, including 0 and negatives, read as "1x". Values above 6 have no entry and
    // give an empty preview.
    const char* preview = scale < 2 ? "1x" : settings_choice_label(kScaleChoices, 6, scale);
    const int chosen =
        choice_combo("Window scale", "##window_scale", kScaleChoices, 6, scale, preview, th);
    // Runs every frame, not just after a pick. A stored 0 with no pick is handed back as max(1, 0)
    // = 1, while a stored 3 goes back as 3.
    launcher_model_set_scale(m, chosen >= 0 ? chosen : std::max(1, scale));
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal | ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", tr("Window scale applies to windowed mode only."));
    ImGui::EndDisabled();
}

void row_run_ahead(LauncherModel* m, const LauncherTheme& th) {
    const int frames = m->settings.run_ahead;
    const int chosen = choice_combo("Run-ahead", "##run_ahead", kRunAheadChoices, 5, frames,
                                    settings_choice_label(kRunAheadChoices, 5, frames), th);
    // Also called every frame, but with the stored depth unchanged when nothing was picked, even
    // for a depth outside the table.
    launcher_model_set_run_ahead(m, chosen >= 0 ? chosen : frames);
    tooltip(
        "Emulate ahead and show a frame from the future, so\nthe game's own input lag is "
        "hidden. Each frame of depth\ncosts one extra emulated frame -- start at 1.\n\nLocal "
        "only: the runtime turns it off during netplay,\nwhere a peer's input cannot be "
        "predicted.");
}

void draw_aspect_row(LauncherModel* m, const LauncherTheme& th) {
    if (!offers_aspect(m)) return;
    const char* title = m->host.aspect_row_label && *m->host.aspect_row_label
                            ? m->host.aspect_row_label
                            : "Aspect ratio";
    float w =
        settings_cycle_w(m, title, th, launcher_model_cycle_aspect, launcher_model_aspect_label);
    const bool experimental = m->host.aspect_experimental != 0;
    // The 8 matches the gap given to SameLine below. A 120 wide button and a 90 wide tag reserve
    // 120 + 90 + 8 = 218, so both fit to the right of the label.
    const float extra = experimental ? ImGui::CalcTextSize("EXPERIMENTAL").x + 8 : 0;
    row_label_right(title, th, w + extra);
    ImGui::PushID("aspect_ratio");
    if (plain_button(launcher_model_aspect_label(m), ImVec2(w, 30))) launcher_model_cycle_aspect(m);
    ImGui::PopID();
    // Has to come before the tag is drawn, or hovering the tag instead of the button would show
    // it.
    if (m->host.aspect_tooltip && *m->host.aspect_tooltip) tooltip(m->host.aspect_tooltip);
    if (experimental) {
        ImGui::SameLine(0, 8);
        ThemeScope s;
        s.text(th.warn);
        // Lowers the text to the button's text line; plain text would otherwise sit higher than
        // the label inside the framed button.
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("EXPERIMENTAL");
    }
}

// Answers whether it drew the row, so callers know to leave out their own VSync control. It only
// displays "Off": the stored vsync setting is not changed, so the user's choice is still there
// once nothing forces it off.
bool draw_vsync_overridden_row(LauncherModel* m, const LauncherTheme& th) {
    const char* by = launcher_model_vsync_forced_off_by(m);
    if (!by) return false;
    const float w = settings_fit_w("VSync", th, ImGui::CalcTextSize(tr("Off")).x, true);
    row_label_right("VSync", th, w);
    ImGui::SetNextItemWidth(w);
    ImGui::BeginDisabled();
    // The disabled combo cannot be opened by a click, yet the pairing with EndCombo must hold
    // should BeginCombo ever answer true.
    if (ImGui::BeginCombo("##vsync_overridden", tr("Off"))) ImGui::EndCombo();
    ImGui::EndDisabled();
    ThemeScope s;
    s.text(th.text_muted);
    ImGui::TextWrapped("%s %s", tr("Off while this mod is on:"), by);
    return true;
}

void draw_render_pipeline_controls(LauncherModel* m, const LauncherTheme& th) {
    if (!launcher_model_render_pipeline_offered(m)) return;
    // These rows write the settings directly, without a model call for the toggle. Any non-zero
    // value becomes 0 and 0 becomes 1.
    VortiqLauncherCSettings& s = m->settings;
    if (checkbox_row("Render thread", "##render_thread", s.render_thread, th))
        s.render_thread = s.render_thread ? 0 : 1;
    tooltip(
        "Draws on a separate thread so the game keeps running while a frame renders.\nTurn "
        "off if you see stutter or glitches. Applies at next launch.");
    // Evaluated after the render thread box, so a click there is already in the settings when the
    // dependent rows are drawn.
    ImGui::BeginDisabled(!launcher_model_render_pipeline_children_enabled(m));
    if (checkbox_row("Present thread", "##present_thread", s.present_thread, th))
        s.present_thread = s.present_thread ? 0 : 1;
    tooltip(
        "Shows finished frames from another thread so waiting for the display never stalls "
        "drawing.\nNeeds Render thread. Applies at next launch.",
        ImGuiHoveredFlags_AllowWhenDisabled);
    if (!m->host.smooth_motion_hidden) {
        if (checkbox_row("Smooth motion", "##frame_generation", s.frame_generation, th))
            s.frame_generation = s.frame_generation ? 0 : 1;
        tooltip(
            "Adds extra in-between frames up to your display's refresh rate, made from the "
            "camera.\nAdds up to one frame of delay. Needs Render thread. Applies at next "
            "launch.",
            ImGuiHoveredFlags_AllowWhenDisabled);
    }
    // Stands outside the smooth motion test, so the disabled block is closed even when that row is
    // hidden.
    ImGui::EndDisabled();
}

void draw_display_controls(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    eyebrow_tracked(tr("DISPLAY"));
    // The compact PlayStation card's mod rows belong to the mod interface, which draws them
    // before calling in here.
    switch (display_layout(m)) {
    case DisplayLayout::ps2: row_fullscreen(m, th); return;
    case DisplayLayout::short_layout: short_layout(m, th); return;
    case DisplayLayout::full: full_layout(m, th); return;
    }
}

void panel_video_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    // Settles the height. A filling card takes the remaining space and needs no scrolling;
    // otherwise AutoResizeY makes the child as tall as its rows and leaves scrolling to what
    // contains it.
    const bool fills = display_card_fills(m, settings_two_columns());
    const ImGuiChildFlags child =
        ImGuiChildFlags_Borders | (fills ? 0 : ImGuiChildFlags_AutoResizeY);
    const ImGuiWindowFlags window =
        fills ? ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse : 0;
    if (ImGui::BeginChild("disp", ImVec2(0, 0), child, window)) draw_display_controls(m, *theme);
    // ImGui requires EndChild even when BeginChild answers false, which it does when the child is
    // clipped or collapsed, so this must stay outside the if.
    ImGui::EndChild();
}
