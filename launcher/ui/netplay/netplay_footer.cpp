// The browse view's footer: Host Lobby and Refresh (a menu when the band is narrow).
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
constexpr const char* kRefreshTip = "Reload server lobbies and rescan LAN/Direct IP";
}

void draw_netplay_footer(LauncherModel* m, const LauncherTheme& theme, float x0, float row_y,
                         float w) {
    if (!np_table(m)) return;
    ThemeScope scope;
    scope.buttons(theme);
    if (w < 708) {
        ImGui::SetCursorScreenPos(ImVec2(x0, row_y));
        if (ImGui::Button(launcher_i18n_text("Actions##np_footer"), ImVec2(160, 46)))
            ImGui::OpenPopup("##netplay_footer_menu");
        if (ImGui::BeginPopup("##netplay_footer_menu")) {
            if (ImGui::Selectable(launcher_i18n_text("Host Lobby"))) np_open_host_modal(m);
            if (ImGui::Selectable(launcher_i18n_text("Refresh"))) np_refresh_list(m);
            np_tooltip(kRefreshTip);
            ImGui::EndPopup();
        }
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(x0, row_y));
    if (neon_cta("##np_host", launcher_i18n_text("Host Lobby"), ImVec2(190, 46), true, false))
        np_open_host_modal(m);
    // x0 + 200 is the Network Settings button's place.
    ImGui::SetCursorScreenPos(ImVec2(x0 + 380, row_y));
    if (ImGui::Button(launcher_i18n_text("Refresh"), ImVec2(120, 46))) np_refresh_list(m);
    np_tooltip(kRefreshTip);
}
