// The identity panel: the name other players see online and the console's MAC address.
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"

void panel_identity_draw(LauncherModel* m, const LauncherTheme* theme) {
    if (!m || !theme) return;
    ImGui::BeginChild("identity", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    eyebrow_tracked(launcher_i18n_text("ONLINE"));
    ImGui::TextUnformatted(launcher_i18n_text("Player name"));
    ImGui::SetNextItemWidth(-1);
    // The text field edits the settings copy's own buffer, which keeps it terminated.
    ImGui::InputTextWithHint("##identity_name", launcher_i18n_text("console default"),
                             m->settings.player_name, sizeof m->settings.player_name);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_i18n_text("The name other players see online (the console "
                                                   "nickname). Leave empty for the default."));
    const char* mac = m->host.console_mac_text;
    if (mac && mac[0]) {
        ImGui::Dummy(ImVec2(0, 4));
        ThemeScope scope;
        scope.text(theme->text_muted);
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(mac);
        ImGui::PopTextWrapPos();
    }
    ImGui::EndChild();
}
