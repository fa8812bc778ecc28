// The views the interface frame composes itself: the controller configuration page from its
// registry panel, the Mods view from the Mods screens' sections, assist tools and credits.
#include <imgui.h>

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/shell/screens.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mods.h"

namespace {
// A wrap position of 0 breaks lines at the right edge of the content area. The text is drawn
// unformatted, so percent signs in host text stay literal, and the colour ends with the scope.
void wrapped(const char* text, const VezColor& colour) {
    ThemeScope scope;
    scope.text(colour);
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}
} // namespace

// Without a profile the lookup gets a null id list. If no panel is found, or it has no draw
// function, the page stays empty.
void draw_controller_view(LauncherModel* m, const LauncherTheme& th, int,
                          const ScreenFrame& frame) {
    const char* const* ids = m->profile ? m->profile->controller_panels : nullptr;
    const LauncherPanel* p = find_composed(ids, "controller_config", m);
    if (p && p->draw) p->draw(m, &th, frame);
}

// The ROM patch section goes above the mod list, and its spacing is added only when the host
// offers one.
void draw_mods_view(LauncherModel* m, const LauncherTheme& th, int, const ScreenFrame&) {
    if (m->host.rom_patch_offered) {
        draw_rom_patch(m, th);
        ImGui::Dummy(ImVec2(0, 8));
    }
    draw_mods_view_body(m, th);
}

void draw_assist_view(LauncherModel* m, const LauncherTheme& th, int, const ScreenFrame& frame) {
    // Zero width takes the space available and the height grows with the contents. EndChild must
    // run whatever BeginChild returns, so there is no early exit between them.
    ImGui::BeginChild("assist_tools_page", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    eyebrow_tracked(launcher_i18n_text("ASSIST TOOLS / CHEATS"));
    // The setting is an integer and the checkbox needs a bool, so a copy is edited and written
    // back as exactly 0 or 1, only on a change.
    bool on = m->settings.assist_tools_enabled != 0;
    if (ImGui::Checkbox(launcher_i18n_text("Enable Assist Tools / Cheats"), &on))
        m->settings.assist_tools_enabled = on ? 1 : 0;
    ImGui::Dummy(ImVec2(0, 6));
    const char* about = m->host.assist_mode_text;
    wrapped(about && about[0] ? about
                              : "This optional host mode enables game-specific convenience "
                                "features. The game window should disclose when it is active.",
            th.text_muted);
    const VortiqLauncherCConfig& h = m->host;
    // The slider needs a host scale below 2 and a range with more than one value: 2 to 8 shows it,
    // 4 to 4 hides it.
    if (h.fast_forward_scale < 2 && h.fast_forward_max > h.fast_forward_min) {
        ImGui::Dummy(ImVec2(0, 8));
        {
            // The inner block ends the accent colour before the muted explanation is drawn.
            ThemeScope scope;
            scope.text(th.accent2);
            ImGui::TextUnformatted(launcher_i18n_text("FAST-FORWARD SPEED"));
        }
        wrapped(launcher_i18n_text("Target emulation speed while Fast-forward is held or latched."),
                th.text_muted);
        // Edits a copy, so merely drawing the page never rewrites the stored speed, even one
        // outside the host's present range.
        int speed = m->settings.fast_forward_speed;
        ImGui::SetNextItemWidth(360);
        if (ImGui::SliderInt("##assist_fast_forward_speed", &speed, h.fast_forward_min,
                             h.fast_forward_max, "%dx"))
            m->settings.fast_forward_speed = speed;
    }
    // In assist mode the host's shortcuts are the assist controls.
    if (host_shortcuts_offered(m)) {
        ImGui::Dummy(ImVec2(0, 8));
        draw_assist_binding_editor(m, th, "assist_binds", frame.pads);
    }
    ImGui::EndChild();
}

void draw_credits_view(LauncherModel* m, const LauncherTheme& th, int, const ScreenFrame&) {
    ImGui::BeginChild("credits_page", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    eyebrow_tracked(launcher_i18n_text("CREDITS"));
    const char* text = m->host.credits_text;
    // The host's credits are shown as supplied; only the fallback for a null or empty text goes
    // through the translation lookup.
    wrapped(text && text[0] ? text
                            : launcher_i18n_text("Credits have not been supplied for this title."),
            th.text);
    ImGui::EndChild();
}
