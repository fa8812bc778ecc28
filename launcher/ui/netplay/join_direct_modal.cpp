// The "Join Direct" modal: a LAN or Direct IP room by its address and port.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Draws the direct-join form while join_direct_open is set, editing the model's address and port
// and the shared join_password in place. Cancel and a successful np_join_direct both clear the
// flag through np_close_join_direct, while a failed join leaves the form up with its reason in
// status. The flag is therefore read again after the buttons.
void draw_netplay_join_direct_modal(LauncherModel* m, const LauncherTheme& theme) {
    NetplayState& s = np_state();
    if (!m || !s.join_direct_open) return;
    if (!np_begin_modal("Join Direct", 0)) return;
    np_wrapped(theme.text,
               launcher_i18n_text(
                   "Join a LAN/Direct IP lobby by IP (or pick a LAN row from the lobby list after "
                   "Refresh — hosts announce via UDP broadcast). The host must create with "
                   "LAN/Direct IP Only checked and keep the waiting room open. Use their LAN IP on "
                   "the same network, or their Public IP with UDP port-forwarded to the host PC. "
                   "Online (Brask) lobbies: join from the server list instead."),
               520);
    ImGui::Spacing();
    ImGui::SetNextItemWidth(280);
    ImGui::InputText(launcher_i18n_text("Host IP"), m->netplay.join_address,
                     sizeof m->netplay.join_address);
    ImGui::SetNextItemWidth(160);
    ImGui::InputText(launcher_i18n_text("Port"), m->netplay.join_port, sizeof m->netplay.join_port,
                     ImGuiInputTextFlags_CharsDecimal);
    ImGui::SetNextItemWidth(280);
    ImGui::InputText(launcher_i18n_text("Password (optional)"), s.join_password,
                     sizeof s.join_password, kNpSecretField);
    // Must be taken before the buttons, which would become the last item.
    const ImGuiID password_field = ImGui::GetItemID();
    ImGui::Spacing();
    if (s.status[0]) np_wrapped(theme.warn, s.status, 520);
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) np_close_join_direct();
    ImGui::SameLine();
    // The button stays disabled until the host has no inner blanks and the port is 1..65535;
    // np_join_direct tests both again.
    ImGui::BeginDisabled(!np_join_direct_enabled(m));
    if (plain_button(launcher_i18n_text("Join Direct"), ImVec2(140, 0))) np_join_direct(m);
    ImGui::EndDisabled();
    // One test after both buttons covers Cancel and a completed join.
    if (!s.join_direct_open) np_forget_secret_field(password_field);
    np_end_modal(s.join_direct_open != 0);
}
