// The controller configuration page (view 2) for the selected player: its device, pak, mouse,
// motion and camera sections, the bindings, the light gun and the host's shortcuts, each a
// bordered section as tall as its content.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/api/mod_provider.h"
#include "launcher/input/bindings.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/input/host_controls.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"

namespace {
// A section: a bordered child as tall as its content, drawn only while visible.
template <typename Draw>
void section(const char* id, Draw draw) {
    if (ImGui::BeginChild(id, ImVec2(0, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY))
        draw();
    // ImGui requires EndChild after every BeginChild, also when that returned false and draw was
    // skipped.
    ImGui::EndChild();
}

const char* tr(const char* text) { return launcher_i18n_text(text); }

const char* const kMouseRows[3] = {"Left click", "Right click", "Middle click"};

// The PSP's face buttons, drawn where the host names them in its note.
void draw_face_legend() {
    const ImVec2 o = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float x = o.x, y = o.y;
    // Colours are packed as alpha, blue, green, red from the high byte down in ImGui's default
    // layout, so 0xFFD2E66E is opaque with red 6E, green E6 and blue D2.
    dl->AddTriangle(ImVec2(x + 10, y + 3), ImVec2(x + 1, y + 20), ImVec2(x + 19, y + 20),
                    0xFFD2E66E, 2);
    dl->AddCircle(ImVec2(x + 48, y + 12), 9, 0xFFAA96FF, 20, 2);
    dl->AddLine(ImVec2(x + 77, y + 4), ImVec2(x + 93, y + 20), 0xFFFFBE8C, 2);
    dl->AddLine(ImVec2(x + 93, y + 4), ImVec2(x + 77, y + 20), 0xFFFFBE8C, 2);
    dl->AddRect(ImVec2(x + 113, y + 4), ImVec2(x + 129, y + 20), 0xFFEBA0DC, 0, 0, 2);
    // Shapes added to the draw list take no space in the layout. This reserves 140 by 28 pixels,
    // enough for the square that ends at x + 129, so that the next item does not overlap them.
    ImGui::Dummy(ImVec2(140, 28));
}

void draw_host_controller_section(LauncherModel* m, const LauncherSystemProfile* profile,
                                  InputPads pads) {
    ImGui::TextUnformatted(tr("Gameplay controller"));
    ImGui::SetNextItemWidth(320);
    if (ImGui::BeginCombo("##host_controller_source", host_source_label())) {
        draw_host_sources(m, pads);
        ImGui::EndCombo();
    }
    if (host_input().kind == 4 && !host_selected_pad_live(pads)) // a named controller
        ImGui::TextWrapped("%s", tr("Selected controller is disconnected. Another controller will "
                                    "not replace it."));
    ImGui::TextWrapped("%s",
                       tr("Choose None, Keyboard, or a connected controller by name. Only the "
                          "selected device controls gameplay."));
    const VortiqLauncherCHostControls* table = launcher_host_controls();
    if (table && table->note) ImGui::TextWrapped("%s", table->note);
    if (profile && profile->face_legend) draw_face_legend();
}

void draw_source_section(LauncherModel* m, const LauncherTheme& th, int p, bool pad_profiles,
                         InputPads pads) {
    char header[96];
    std::snprintf(header, sizeof header, "%s %d", tr("CONTROLLER - PLAYER"), p + 1);
    ImGui::TextColored(vez_vec4(th.accent2), "%s", header);
    ImGui::Spacing();
    row_label("Input source", th);
    ImGui::SetNextItemWidth(200);
    if (ImGui::BeginCombo("##csrc", tr(launcher_model_player_src_label(m, p)))) {
        draw_source_selectables(m, p, pads);
        ImGui::EndCombo();
    }
    if (pad_profiles) {
        // Tells the profile buttons whether this player has a gamepad: the source must be one and
        // a GUID must be stored.
        const bool pad = m->settings.source[p] == 2 && m->settings.gamepad_guid[p][0];
        ImGui::SameLine();
        draw_pad_profile_buttons(m, p, pad);
    }
    row_label("Deadzone", th);
    int dz = m->settings.deadzone[p];
    // The range follows the stored value: at 60 the slider goes up to 100, and once the value is
    // 50 or less the next draw ends it at 50. A high stored value therefore stays within reach and
    // is not cut on opening the page.
    const int top = deadzone_slider_max(dz);
    ImGui::SetNextItemWidth(240);
    if (ImGui::SliderInt("##dz", &dz, 0, top, "%d%%", ImGuiSliderFlags_AlwaysClamp))
        launcher_model_set_deadzone(m, p, std::clamp(dz, 0, top));
}

void draw_pak_section(LauncherModel* m, const LauncherTheme& th, int p,
                      const ScreenPictures& pictures) {
    eyebrow_tracked(tr("CONTROLLER PAK"));
    // Keeps the widget IDs of one player's pak separate from another's, as the same code draws
    // each of them.
    ImGui::PushID(p);
    pak_kind_picker(m, p, ImGui::GetContentRegionAvail().x);
    // Only pak kind 1 has the transfer part below the picker.
    if (launcher_model_n64_pak_kind(m, p) == 1) {
        ImGui::Dummy(ImVec2(0, 8));
        pak_body_transfer(m, th, p, pictures);
    }
    ImGui::PopID();
}

void draw_mouse_section(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(tr("MOUSE"));
    row_label("Sensitivity", th);
    float sens = m->settings.mouse_sensitivity;
    ImGui::SetNextItemWidth(200);
    if (ImGui::SliderFloat("##msens", &sens, 0.01f, 0.5f, "%.2f"))
        launcher_model_set_mouse_sensitivity(m, sens);
    // Local copies for the checkboxes. The model calls flip their setting and take no value, so
    // the copies must be read afresh on each draw to stay in step with it.
    bool invert_x = m->settings.mouse_invert_x != 0, invert_y = m->settings.mouse_invert_y != 0;
    if (ImGui::Checkbox(tr("Invert X"), &invert_x)) launcher_model_toggle_mouse_invert_x(m);
    if (ImGui::Checkbox(tr("Invert Y"), &invert_y)) launcher_model_toggle_mouse_invert_y(m);
    // Without a profile or a button list the count is 0, so each row shows None and offers nothing
    // else.
    const int buttons = m->profile && m->profile->buttons ? m->profile->button_count : 0;
    for (int i = 0; i < 3; ++i) {
        ImGui::PushID(i);
        row_label(kMouseRows[i], th);
        const int32_t bound = m->settings.mouse_bind[i];
        // A stored index outside the profile's list is treated as None. This test also guards the
        // lookup of buttons[bound] just below: with 10 buttons, 10 and above are out of range.
        const bool none = bound < 0 || bound >= buttons;
        ImGui::SetNextItemWidth(200);
        if (ImGui::BeginCombo("##mbtn", none ? tr("None") : tr(m->profile->buttons[bound].label))) {
            if (ImGui::Selectable(tr("None"), bound < 0)) launcher_model_set_mouse_bind(m, i, -1);
            for (int j = 0; j < buttons; ++j) {
                ImGui::PushID(j);
                if (ImGui::Selectable(tr(m->profile->buttons[j].label), bound == j))
                    launcher_model_set_mouse_bind(m, i, j);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::PopID();
    }
}

// As with the mouse checkboxes, the calls flip the model's flag, so each one runs only when its
// box has changed.
void draw_zapper_section(LauncherModel* m, const LauncherTheme& th) {
    ImGui::TextColored(vez_vec4(th.accent), "%s", tr("ZAPPER (LIGHT GUN)"));
    ImGui::Spacing();
    ImGui::TextColored(vez_vec4(th.text_muted), "%s",
                       tr("The mouse is the Zapper: move to aim, left-click to fire."));
    ImGui::Dummy(ImVec2(0, 4));
    bool mouse = m->zapper_mouse_on != 0, crosshair = m->zapper_crosshair_on != 0;
    if (ImGui::Checkbox(tr("Mouse acts as the Zapper"), &mouse))
        launcher_model_toggle_zapper_mouse(m);
    if (ImGui::Checkbox(tr("Show crosshair (hides the OS cursor)"), &crosshair))
        launcher_model_toggle_zapper_crosshair(m);
}

// Either the PlayStation tables or the general one is drawn, as config_page_plan chose.
void draw_bindings_section(LauncherModel* m, const LauncherTheme& th, const ConfigPagePlan& plan) {
    if (plan.ps2_note)
        ImGui::TextWrapped("%s", tr("Escape opens settings. While rebinding, Escape cancels and "
                                    "Backspace clears the binding."));
    if (plan.psx_tables)
        draw_psx_binding_tables(m, th);
    else
        draw_binding_table(m, th);
}
} // namespace

// Turns the page's conditions into section bits without drawing anything. The bits only say what
// is shown; the order on the page is set by draw_controller_config_view.
ConfigPagePlan config_page_plan(const ConfigPageInput& in) {
    ConfigPagePlan plan{};
    // A host that controls its own source gets that one section and nothing else, not even
    // bindings or shortcuts.
    if (in.host_controller) {
        plan.sections = kCfgHostController;
        return plan;
    }
    // Without a profile the page falls back to the plain table.
    const BindingTables tables = in.profile ? in.profile->binding_tables : BindingTables::plain;
    const bool ps2 = tables == BindingTables::playstation_when_pads_bind;
    plan.sections = kCfgSource;
    plan.pad_profiles = in.profile && in.profile->pad_profiles != PadProfileKind::none;
    if (in.pak) plan.sections |= kCfgPak;
    // The mouse section goes with source 1 only; a player on a gamepad, source 2, does not see it
    // even where the host offers a mouse.
    if (in.mouse_offered && in.source == 1) plan.sections |= kCfgMouse;
    if (in.gyro_offered && in.player == 0) plan.sections |= kCfgMotion;
    if (in.camera_feature && in.player == 0) plan.sections |= kCfgCamera;
    // Returning here drops the light gun and the shortcuts along with the bindings. A
    // playstation_when_pads_bind profile that does not bind pads ends here with source 2, but with
    // source 1 it goes on and shows its keys in the plain table.
    if (in.bindings_hidden || (ps2 && !in.pad_binds && in.source == 2)) return plan;
    plan.sections |= kCfgBinds;
    plan.ps2_note = ps2;
    plan.psx_tables = tables == BindingTables::playstation || (ps2 && in.pad_binds);
    if (in.zapper) plan.sections |= kCfgZapper;
    if (in.shortcuts) plan.sections |= kCfgShortcuts;
    return plan;
}

// 50 still gives a limit of 50, while 51 gives 100.
int deadzone_slider_max(int value) { return value > 50 ? 100 : 50; }

// True as soon as one enabled feature has camera bindings. A missing provider, or one lacking
// either of the two callbacks, counts as having none.
bool camera_feature_enabled(const VortiqLauncherCModProvider* provider) {
    if (!provider || !provider->feature_count || !provider->feature_get) return false;
    const int count = provider->feature_count(provider->user_data);
    for (int i = 0; i < count; ++i) {
        // Cleared for each feature, so that a field the callback leaves unset does not keep the
        // value of the one before.
        VortiqLauncherCModFeature f{};
        if (provider->feature_get(provider->user_data, i, &f) && f.enabled && f.has_camera_bindings)
            return true;
    }
    return false;
}

// Gathers the page's conditions, has config_page_plan choose the sections, then draws them from
// top to bottom in a fixed order. Each section is a separate child window, and the changes made in
// it go through the model or the binding calls.
void draw_controller_config_view(LauncherModel* m, const LauncherTheme& theme,
                                 const ScreenFrame& frame) {
    if (!m) return;
    // The clamp keeps p a valid index for the per-player arrays used throughout the page.
    const int p = std::clamp(static_cast<int>(m->config_player), 0, kMaxPlayers - 1);
    const LauncherSystemProfile* profile = m->profile;
    ConfigPageInput in{};
    in.host_controller = launcher_host_controls_own_source();
    in.pak = p < launcher_model_pak_ports(m);
    in.mouse_offered = m->host.mouse_offered != 0;
    in.gyro_offered = m->host.gyro_offered != 0;
    // The test of the provider comes last because it may call back once for each feature on every
    // draw; for other players, or without stored camera bindings, it is not made.
    in.camera_feature =
        p == 0 && launcher_binds_camera_stored(m) && camera_feature_enabled(m->host.mod_provider);
    in.bindings_hidden = m->host.controller_bindings_hidden != 0;
    in.zapper = m->host.zapper_offered != 0;
    in.shortcuts = m->host.host_shortcut_count > 0 && m->host.host_shortcut_labels;
    in.player = p;
    in.source = m->settings.source[p];
    in.profile = profile;
    in.pad_binds = m->profile && m->profile->map_all;
    const ConfigPagePlan plan = config_page_plan(in);

    // Runs only for a pad that has a GUID but no display name yet, and before the sections are
    // drawn. Once the name is filled in, the call is skipped.
    if (profile && profile->pad_profiles == PadProfileKind::playstation && in.source == 2 &&
        m->settings.gamepad_guid[p][0] && !m->texts.pad_display_name[p][0])
        launcher_binds_hydrate_psx_pad_names(m);
    const uint32_t s = plan.sections;
    if (s & kCfgHostController)
        section("host_controller", [&] { draw_host_controller_section(m, profile, frame.pads); });
    if (s & kCfgSource)
        section("cfg_src",
                [&] { draw_source_section(m, theme, p, plan.pad_profiles, frame.pads); });
    if (s & kCfgPak) section("cfg_pak", [&] { draw_pak_section(m, theme, p, frame.pictures); });
    if (s & kCfgMouse) section("cfg_mouse", [&] { draw_mouse_section(m, theme); });
    if (s & kCfgMotion) section("cfg_motion", [&] { draw_motion_section(m, theme, frame.pads); });
    if (s & kCfgCamera) section("cfg_camera", [&] { draw_camera_section(m, theme); });
    if (s & kCfgBinds) section("cfg_binds", [&] { draw_bindings_section(m, theme, plan); });
    if (s & kCfgZapper) section("cfg_zapper", [&] { draw_zapper_section(m, theme); });
    if (s & kCfgShortcuts)
        section("cfg_assist_binds", [&] { draw_host_shortcuts_section(m, theme, frame.pads); });
}

// Without a theme nothing is drawn; a null model is caught by the view itself.
void panel_controller_config_draw(LauncherModel* m, const LauncherTheme* theme,
                                  const ScreenFrame& frame) {
    if (theme) draw_controller_config_view(m, *theme, frame);
}
