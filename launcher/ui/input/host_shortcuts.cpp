// The controller page's host shortcuts section: the host's own actions with one key and, where a
// pad can answer, one pad button or chord each, and the fast-forward speed of a host that
// counts it in steps.
#include <imgui.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include "launcher/input/key_names.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

// Turns limits counted in steps into speeds: a scale of 10 with 10 to 50 gives 1.0 to 5.0. A scale
// of 0 or less counts as 1, which avoids dividing by zero.
FastForwardRange fast_forward_range(int32_t scale, int32_t min, int32_t max) {
    const float s = scale > 0 ? float(scale) : 1.0f;
    return {float(min) / s, float(max) / s};
}

// The inverse of the step count, rounded to the nearest step. With scale 10 and limits 10 to 50,
// 2.34 becomes 23 and 7.0 is first held to 5.0, giving 50. A speed that is not finite keeps the
// current target.
int32_t fast_forward_target(float speed, int32_t scale, int32_t min, int32_t max, int32_t current) {
    if (!std::isfinite(speed)) return current;
    const FastForwardRange r = fast_forward_range(scale, min, max);
    const float v = speed < r.low ? r.low : speed > r.high ? r.high : speed;
    return int32_t(std::lround(float(scale > 0 ? scale : 1) * v));
}

namespace {
// Refers to the item submitted last, so it must be called straight after the widget it explains.
void tip(const char* text) {
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_i18n_text(text));
}

void muted(const LauncherTheme& th, const char* text) {
    ThemeScope look;
    look.text(th.text_muted);
    ImGui::TextUnformatted(launcher_i18n_text(text));
}

// Divides by the scale without a check, relying on the caller to come here only with a scale above
// 1. The setting stays in steps, so 25 at a scale of 10 shows as 2.5x.
void fast_forward(LauncherModel* m) {
    const VortiqLauncherCConfig& h = m->host;
    const int32_t s = h.fast_forward_scale;
    int32_t& target = m->settings.fast_forward_speed;
    ImGui::SeparatorText(launcher_i18n_text("FAST FORWARD"));
    const FastForwardRange r = fast_forward_range(s, h.fast_forward_min, h.fast_forward_max);
    float v = float(target) / float(s);
    ImGui::SetNextItemWidth(220);
    bool changed = ImGui::SliderFloat("##ff_slider", &v, r.low, r.high, "%.1fx");
    tip("Set fast-forward speed in 0.1 steps. Music and sound also speed up. Normal play "
        "remains at the original speed.");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    // Slider and field edit the same v. The compound assignment calls InputFloat even when the
    // slider has changed, so the field does not vanish during a drag.
    changed |= ImGui::InputFloat(launcher_i18n_text("Speed"), &v, 0.1f, 1.0f, "%.1f");
    tip("Enter a target speed from 1.0x to 5.0x. Actual speed depends on your PC.");
    // Stored only after an edit, so merely showing the section does not round or clamp the saved
    // target.
    if (changed) target = fast_forward_target(v, s, h.fast_forward_min, h.fast_forward_max, target);
    for (int k = 2; k <= 5; ++k) {
        if (k > 2) ImGui::SameLine();
        char label[16];
        std::snprintf(label, sizeof label, "%dx", k);
        // Presets are stored directly in steps: 3x at a scale of 10 is 30.
        if (plain_button(label)) target = k * s;
        tip("Select this fast-forward speed preset.");
    }
    const char* modes[2] = {launcher_i18n_text("Hold"), launcher_i18n_text("Toggle")};
    int32_t& mode = m->settings.shortcut_mode;
    // A nonzero mode reads as Toggle, and a selection stores 0 or 1.
    if (ImGui::BeginCombo(launcher_i18n_text("Shortcut mode"), modes[mode ? 1 : 0])) {
        for (int i = 0; i < 2; ++i)
            if (ImGui::Selectable(modes[i], (mode ? 1 : 0) == i)) mode = i;
        ImGui::EndCombo();
    }
    tip("Hold: fast-forward while pressed. Toggle: press once to start and again to stop.");
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(launcher_i18n_text(
        "Target speed: 1.0x to 5.0x in 0.1 steps. Actual speed depends on hardware. "
        "Fast-forward Toggle always switches on/off independently."));
    ImGui::PopTextWrapPos();
}

} // namespace

// Draws nothing unless the model offers host shortcuts. A host that asks for the full editor gets
// that in place of the whole section, fast-forward controls included.
void draw_host_shortcuts_section(LauncherModel* m, const LauncherTheme& th, InputPads polled) {
    if (!host_shortcuts_offered(m)) return;
    const VortiqLauncherCConfig& h = m->host;
    if (h.host_shortcut_full_editor) {
        draw_assist_binding_editor(m, th, "controller_shortcuts", polled);
        return;
    }
    const bool assist = h.assist_tools_mode != 0;
    {
        ThemeScope look;
        look.text(th.accent2);
        ImGui::TextUnformatted(launcher_i18n_text(assist ? "ASSIST SHORTCUTS" : "HOST SHORTCUTS"));
    }
    ImGui::SameLine();
    muted(th, assist ? "(global; requires Assist Tools)" : "(keyboard and controller)");
    if (h.fast_forward_scale > 1) fast_forward(m);
    // One answer serves the table's columns, the cells in each row and the part after the table;
    // they must agree or cells would land in the wrong column.
    const bool pads = assist_pad_column_available(m, polled);
    if (begin_shortcut_table("controller_assist_binds", true, pads, false)) {
        for (int i = 0; i < h.host_shortcut_count; ++i) {
            // The row opens the ID scope that PopID closes at the end of the loop, so the two must
            // stay paired.
            shortcut_row(m, i);
            ImGui::TableNextColumn();
            // While this key is being captured the cell shows a prompt instead of the binding. The
            // width of -FLT_MIN is ImGui's way to fill the column to its right edge.
            shortcut_cell(m, i, false,
                          assist_capturing(m, i, false)
                              ? launcher_i18n_text("[ key... ]")
                              : launcher_key_label(m->settings.host_shortcut_keys[i]),
                          -FLT_MIN);
            if (pads) {
                ImGui::TableNextColumn();
                shortcut_cell(m, i, true,
                              assist_capturing(m, i, true)
                                  ? launcher_i18n_text("[ button... ]")
                                  : assist_pad_text(m, m->settings.host_shortcut_pads[i]),
                              -FLT_MIN);
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    draw_assist_after_table(m, th, pads);
    draw_assist_listening(m, th);
}
