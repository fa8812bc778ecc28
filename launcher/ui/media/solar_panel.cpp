// The settings page's "solar" panel for cartridges with a light sensor: live sunlight at the
// player's postal code and country, or a fixed level, and the irradiance of a full gauge. The
// model trims and clamps every value it is given.
#include <imgui.h>

#include <algorithm>
#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

using media_draw::tr;

// One edit field's state for the program; both may be open at once.
struct SolarEdit {
    // While this is false, zip holds leftover text; pressing Edit refills it from the model before
    // the field appears.
    bool zip_editing = false;
    char zip[16] = {};
    bool cc_editing = false;
    char cc[8] = {};
};
// A function-local static keeps half-typed text between frames, since the panel itself is redrawn
// from nothing on each one.
SolarEdit& edit() {
    static SolarEdit s;
    return s;
}

void row(const char* label, const LauncherTheme& th) {
    ThemeScope muted;
    muted.text(th.text_muted);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(tr(label));
    ImGui::SameLine();
}

// ImGui tells widgets apart by their label, and two of these rows can stand in one window. The
// country row therefore adds "##cc" to its button labels: that part is not displayed, but keeps
// its Edit, Save and Cancel distinct from the postal code's.
struct EditIds {
    const char* field;
    const char* edit;
    const char* save;
    const char* cancel;
};

// A text value with Edit, or its field with Save and Cancel; true when the buffer is stored.
bool text_row(const char* value, const char* empty, bool* editing, char* buf, size_t size,
              float min_w, const EditIds& ids, const LauncherTheme& th) {
    // Edit copies the stored value into the buffer and flips the flag, so the field itself first
    // shows on the next frame.
    if (!*editing) {
        if (value[0])
            ImGui::TextUnformatted(value);
        else
            media_draw::text(th.text_muted, empty);
        media_draw::same_line_right(78);
        if (plain_button(ids.edit, ImVec2(78, 28))) {
            std::snprintf(buf, size, "%s", value);
            *editing = true;
        }
        return false;
    }
    // 156 is the two 78-wide buttons, with one gap before each. With 400 available and a gap of 8
    // the field gets 400 - 156 - 16 = 228; in a narrow window min_w wins.
    float w = std::max(min_w, ImGui::GetContentRegionAvail().x - 156 - 2 * th.spacing_sm);
    ImGui::SetNextItemWidth(w);
    bool store = ImGui::InputText(ids.field, buf, size, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine(0, th.spacing_sm);
    // The button call must stay left of the ||. The other way round, pressing Enter would skip the
    // call and Save would not be drawn in that frame.
    store = plain_button(ids.save, ImVec2(78, 28)) || store;
    ImGui::SameLine(0, th.spacing_sm);
    // Cancel leaves the typed text in the buffer, which is harmless because the next Edit
    // overwrites it.
    if (plain_button(ids.cancel, ImVec2(78, 28))) *editing = false;
    if (store) *editing = false;
    return store;
}

} // namespace

bool avail_solar(const LauncherModel* m) { return m && m->host.solar_offered; }

// Zero or less counts as unset and shows as 900, so 0 gives 900 while 650 stays 650.
int solar_full_sun_shown(int stored) { return stored <= 0 ? 900 : stored; }

void panel_solar_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    const LauncherTheme& th = *theme;
    VortiqLauncherCSettings& s = m->settings;
    if (ImGui::BeginChild("solar", ImVec2(0, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        eyebrow_tracked(tr("SOLAR SENSOR"));
        row("Light source", th);
        media_draw::same_line_right(192 + th.spacing_sm);
        // Read once before the buttons, so a click on Live or Fixed changes the model now and the
        // rows below on the next frame.
        const bool fixed = s.solar_source == 1;
        if (plain_button(fixed ? "Live" : "Live \xE2\x9C\x93", ImVec2(96, 28)))
            launcher_model_set_solar_source(m, 0);
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("Read the current sunlight where you are.");
        ImGui::SameLine(0, th.spacing_sm);
        if (plain_button(fixed ? "Fixed \xE2\x9C\x93" : "Fixed", ImVec2(96, 28)))
            launcher_model_set_solar_source(m, 1);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Hold a chosen level. Makes no network request.");
        ImGui::Dummy(ImVec2(0, 4));
        if (fixed) {
            row("Level", th);
            media_draw::same_line_right(200);
            // The slider works on a copy, and the model's setter is called just when the slider
            // reports a change.
            int step = s.solar_manual_step;
            ImGui::SetNextItemWidth(200);
            if (ImGui::SliderInt("##solarlevel", &step, 0, 8, "%d / 8"))
                launcher_model_set_solar_manual_step(m, step);
        } else {
            SolarEdit& e = edit();
            row("Postal code", th);
            if (text_row(s.solar_zip, "(not set \xE2\x80\x94 sensor stays dark)", &e.zip_editing,
                         e.zip, sizeof e.zip, 80,
                         {"##solarzip", tr("Edit"), tr("Save"), tr("Cancel")}, th))
                launcher_model_set_solar_zip(m, e.zip);
            ImGui::Dummy(ImVec2(0, 4));
            row("Country", th);
            if (text_row(s.solar_country, "us", &e.cc_editing, e.cc, sizeof e.cc, 60,
                         {"##solarcc", "Edit##cc", "Save##cc", "Cancel##cc"}, th))
                launcher_model_set_solar_country(m, e.cc);
            ImGui::Dummy(ImVec2(0, 4));
            row("Full sun", th);
            media_draw::same_line_right(200);
            // The default is for display: it reaches the model only once the player moves the
            // slider.
            int full = solar_full_sun_shown(s.solar_full_sun);
            ImGui::SetNextItemWidth(200);
            if (ImGui::SliderInt("##solarfullsun", &full, 300, 1200, "%d W/m\xC2\xB2"))
                launcher_model_set_solar_full_sun(m, full);
            if (ImGui::IsItemHovered())
                ImGui::SetTooltip(
                    "Irradiance that reads as a full gauge. Lower it in winter or at "
                    "high latitude.");
        }
    }
    // ImGui wants EndChild after BeginChild even when that returned false, so it stands outside
    // the if.
    ImGui::EndChild();
}
