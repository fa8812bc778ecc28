// The controller page's motion section: player 1's gyro sensitivity and a live meter of what
// the aim receives from the pad's sensor.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

// The result is an index into pads, or -1 when nothing matches. The remembered value is an
// instance id plus one, so 4 stands for instance_id 3, and zero or less means no instance is
// remembered. Without one, a non-empty guid alone decides; with one, either the instance or the
// guid is enough, and the first pad in list order that meets either test wins.
int gyro_pad_index(const LauncherGamepad* pads, int count, int32_t remembered, const char* guid) {
    if (!pads || count <= 0) return -1;
    const bool by_guid = guid && guid[0];
    for (int i = 0; i < count; ++i) {
        const bool same_guid = by_guid && std::strcmp(pads[i].guid, guid) == 0;
        if (remembered <= 0) {
            if (same_guid) return i;
        } else if (pads[i].instance_id == static_cast<uint32_t>(remembered - 1) ||
                   (same_guid && pads[i].guid[0])) {
            return i;
        }
    }
    return -1;
}

// The negative factor turns the direction round: a reading of 2 at sensitivity 1.5 gives -384
// before the clamp, which the meter draws left of its centre.
float gyro_output(float reading, float sensitivity) {
    return std::clamp(reading * -128.0f * sensitivity, -kGyroOutputMax, kGyroOutputMax);
}

void draw_motion_section(LauncherModel* m, const LauncherTheme& th, InputPads pads) {
    eyebrow_tracked(launcher_i18n_text("MOTION"));
    row_label("Gyro sensitivity", th);
    float sens = m->settings.gyro_sensitivity;
    ImGui::SetNextItemWidth(200);
    if (ImGui::SliderFloat("##gyrosens", &sens, 0.25f, 4.0f, "%.2fx"))
        launcher_model_set_gyro_sensitivity(m, sens);

    // A source other than 2 skips the lookup, which leaves pad null and the caption at "No gyro
    // controller detected".
    const int found = m->settings.source[0] == 2
                          ? gyro_pad_index(pads.pads, pads.count, m->settings.device_slot[0],
                                           m->settings.gamepad_guid[0])
                          : -1;
    const LauncherGamepad* pad = found >= 0 ? &pads.pads[found] : nullptr;
    const bool gyro = pad && pad->has_gyro;
    // Without a gyro both values are zero, so the marker rests at the centre and is drawn in the
    // warning colour.
    const float reading = gyro ? pad->gyro_z : 0.0f;
    const float out = gyro ? gyro_output(reading, m->settings.gyro_sensitivity) : 0.0f;
    const char* caption = gyro  ? pad->name
                          : pad ? launcher_i18n_text("Selected controller has no gyro sensor")
                                : launcher_i18n_text("No gyro controller detected");
    ImGui::Spacing();
    ImGui::TextUnformatted(caption);

    const float w = std::min(ImGui::GetContentRegionAvail().x, 360.0f), h = 26;
    // The origin is taken before the invisible button, because that item reserves the meter's
    // space and moves the cursor on. ImGui does not accept a zero-sized one, hence the minimum
    // width of 1.
    const ImVec2 o = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##gyro_meter", ImVec2(std::max(w, 1.0f), h));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(o, ImVec2(o.x + w, o.y + h), vez_u32(th.control), th.rounding_control);
    dl->AddRect(o, ImVec2(o.x + w, o.y + h), vez_u32(th.border), th.rounding_control, 0, 1);
    const float centre = o.x + w / 2;
    for (int k = -2; k <= 2; ++k) {
        // On a 360 px bar the ticks stand 72 px apart, and the outer ones mark 80% of full output.
        const float x = centre + static_cast<float>(k) * w * 0.2f;
        dl->AddLine(ImVec2(x, o.y + 7), ImVec2(x, o.y + 19),
                    vez_u32(k == 0 ? th.text_muted : th.border), k == 0 ? 2.0f : 1.0f);
    }
    // Since out is clamped, the marker stays within the bar: half of full output on 360 px moves
    // it 90 px.
    const float x = centre + w * (out / kGyroOutputMax) * 0.5f;
    if (out != 0)
        dl->AddRectFilled(ImVec2(std::min(centre, x), o.y + 9),
                          ImVec2(std::max(centre, x), o.y + 17), vez_u32(th.accent), 3);
    dl->AddLine(ImVec2(x, o.y + 3), ImVec2(x, o.y + 23), vez_u32(gyro ? th.good : th.warn), 3);

    // A translation must keep both float conversions in this order. The 1536 is plain text, so
    // changing kGyroOutputMax does not change it.
    ImGui::Text(launcher_i18n_text("Output %+.0f / 1536   Sensor %+.2f rad/s"), out, reading);
    ThemeScope muted;
    muted.text(th.text_muted);
    ImGui::TextWrapped("%s", launcher_i18n_text("A compatible controller motion sensor is used "
                                                "automatically. Mouse drag remains available as a "
                                                "fallback."));
}
