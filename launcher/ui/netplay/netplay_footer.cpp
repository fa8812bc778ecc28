// The browse view's footer: Host Lobby, Network Settings and Refresh, then Join Direct (LAN
// mode) or Automatch (online); a menu of the same when the band is narrow.
#include <imgui.h>

#include <cstdio>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// One text for the menu item and the wide button, so both explain Refresh alike.
constexpr const char* kRefreshTip = "Reload server lobbies and rescan LAN/Direct IP";

// Runs the label through np_display into an 80-byte local buffer; the returned std::string is a
// copy, so a caller may keep using it after that buffer is gone.
std::string automatch_label(const NpAutomatchButton& b) {
    char shown[80];
    return np_display(b.label.c_str(), shown, sizeof shown);
}
} // namespace

void draw_netplay_footer(LauncherModel* m, const LauncherTheme& theme, float x0, float row_y,
                         float w) {
    // With no netplay table the footer draws nothing, and the calls below may count on one being
    // there.
    if (!np_table(m)) return;
    NetplayState& s = np_state();
    const NpAutomatchButton am = np_automatch_button(m);
    const bool lan = s.browse_mode == kBrowseLan;
    ThemeScope scope;
    scope.buttons(theme);
    // The wide row's left group ends at x0 + 380 + 120 = x0 + 500 and the right button starts at
    // x0 + w - 190. At w = 708 that start is x0 + 518, leaving an 18-pixel gap; a change to a
    // button width must move this limit too.
    if (w < 708) {
        ImGui::SetCursorScreenPos(ImVec2(x0, row_y));
        if (plain_button(launcher_i18n_text("Actions##np_footer"), ImVec2(160, 46)))
            ImGui::OpenPopup("##netplay_footer_menu");
        if (ImGui::BeginPopup("##netplay_footer_menu")) {
            ImGui::BeginChild("##np_footer_scroll", ImVec2(220, 168), ImGuiChildFlags_None,
                              ImGuiWindowFlags_AlwaysVerticalScrollbar);
            if (ImGui::Selectable(launcher_i18n_text("Host Lobby"))) np_open_host_modal(m);
            if (ImGui::Selectable(launcher_i18n_text("Network Settings")))
                np_open_network_settings(m);
            if (ImGui::Selectable(launcher_i18n_text("Refresh"))) np_refresh_list(m);
            np_tooltip(kRefreshTip);
            if (lan) {
                // Sets only the flag; the prompt itself is not drawn here.
                if (ImGui::Selectable(launcher_i18n_text("Join Direct"))) s.join_direct_open = 1;
            } else {
                ImGui::BeginDisabled(!am.enabled);
                if (ImGui::Selectable(automatch_label(am).c_str())) np_automatch_press(m);
                ImGui::EndDisabled();
                // np_tooltip looks at the last item drawn, so it must directly follow the
                // Selectable it explains, and it answers for a disabled one too.
                np_tooltip(am.tooltip);
            }
            ImGui::EndChild();
            ImGui::EndPopup();
        }
        // The narrow form ends here, so the waiting count below appears in the wide form alone.
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(x0, row_y));
    if (neon_cta("##np_host", launcher_i18n_text("Host Lobby"), ImVec2(190, 46), true, false))
        np_open_host_modal(m);
    ImGui::SetCursorScreenPos(ImVec2(x0 + 200, row_y));
    if (plain_button(launcher_i18n_text("Network Settings"), ImVec2(170, 46)))
        np_open_network_settings(m);
    ImGui::SetCursorScreenPos(ImVec2(x0 + 380, row_y));
    if (plain_button(launcher_i18n_text("Refresh"), ImVec2(120, 46))) np_refresh_list(m);
    np_tooltip(kRefreshTip);
    // Anchored to the right edge by the button's width: with w = 900 it starts at x0 + 710.
    ImGui::SetCursorScreenPos(ImVec2(x0 + w - 190, row_y));
    if (lan) {
        if (plain_button(launcher_i18n_text("Join Direct"), ImVec2(190, 46)))
            s.join_direct_open = 1;
        return;
    }
    if (neon_cta("##np_automatch", automatch_label(am).c_str(), ImVec2(190, 46), am.enabled, false))
        np_automatch_press(m);
    np_tooltip(am.tooltip);
    if (am.state == 1) {
        char waiting[32];
        std::snprintf(waiting, sizeof waiting, "%d waiting", static_cast<int>(am.waiting));
        const float tw = ImGui::CalcTextSize(waiting).x;
        // Centres the count under the 190-pixel button: a text 70 wide is moved in by (190 - 70) /
        // 2 = 60. The offset of 48 puts it 2 pixels below the 46-pixel button.
        ImGui::SetCursorScreenPos(ImVec2(x0 + w - 190 + (190 - tw) / 2, row_y + 48));
        np_ink(theme.text_muted, waiting);
    }
}
