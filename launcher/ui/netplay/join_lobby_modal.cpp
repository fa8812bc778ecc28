// The "Join Lobby" prompt of a locked lobby: its password, masked, goes to the host's table.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Asks for a locked lobby's password while password_prompt_open is set and leaves the attempt to
// np_join_with_password, which clears the flag on success and otherwise keeps the prompt up.
void draw_netplay_join_lobby_modal(LauncherModel* m, const LauncherTheme& theme) {
    NetplayState& s = np_state();
    if (!m || !s.password_prompt_open) return;
    if (!np_begin_modal("Join Lobby", 0)) return;
    ImGui::SetNextItemWidth(320);
    ImGui::InputText(launcher_i18n_text("Password"), s.join_password, sizeof s.join_password,
                     kNpSecretField);
    const ImGuiID password_field = ImGui::GetItemID();
    if (s.status[0]) np_wrapped(theme.warn, s.status, 320);
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) np_close_password_prompt();
    ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Join"), ImVec2(120, 0))) np_join_with_password(m);
    // Either button may have cleared the flag in this frame, so it is read afresh before the modal
    // ends.
    if (!s.password_prompt_open) np_forget_secret_field(password_field);
    np_end_modal(s.password_prompt_open != 0);
}
