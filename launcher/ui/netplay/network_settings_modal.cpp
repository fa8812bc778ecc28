// The "Network Settings" modal: the lobby server address, saved to the settings file.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Draws the lobby address form while network_settings_open is set, and returns early otherwise.
// The field edits m->netplay.server in place, so typing changes the model before Save is pressed.
// Cancel, Save and Enter hand over to the np_* calls, and the open flag is read again at the end
// so the modal can close in the same frame.
void draw_netplay_network_settings_modal(LauncherModel* m, const LauncherTheme& theme) {
    NetplayState& s = np_state();
    if (!m || !s.network_settings_open) return;
    if (!np_begin_modal("Network Settings", 520)) return;
    np_label(theme.text_muted, "Lobby server URL");
    ImGui::SetNextItemWidth(440);
    const bool enter =
        ImGui::InputText("##lobby_server_url", m->netplay.server, sizeof m->netplay.server,
                         ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) np_cancel_network_settings(m);
    ImGui::SameLine();
    ImGui::BeginDisabled(!m->netplay.server[0]);
    const bool save = plain_button(launcher_i18n_text("Save"), ImVec2(120, 0));
    ImGui::EndDisabled();
    if (save || enter) np_confirm_network_settings(m, s.services.settings_folder);
    np_end_modal(s.network_settings_open != 0);
}
