// The "Player Name" modal: the name other players see, with sign-in and sign-out.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// The sign-in part; answers the field's label.
const char* draw_signin_part(LauncherModel* m, const LauncherTheme& theme,
                             const VortiqLauncherCNetplayCallbacks* np) {
    NetplayState& s = np_state();
    // Without a sign-in service, or with one that says it is unavailable, nothing is drawn here
    // and the modal is a plain name field.
    if (!np || !np->signin_state || !np->signin_available ||
        np->signin_available(np->user_data) == 0)
        return "Player name";
    const int32_t state = np->signin_state(np->user_data);
    const char* label = "Player name";
    if (state == kSigninDone) {
        // Both callbacks are optional and a missing one counts as empty text: no name shows
        // "Signed in" instead, and no handle drops the "@" part.
        const char* name = np->account_name ? np_text(np->account_name(np->user_data)) : "";
        const char* handle = np->account_handle ? np_text(np->account_handle(np->user_data)) : "";
        char shown[128];
        np_label(theme.text_muted, "Signed in as");
        ImGui::SameLine(0, 6);
        np_ink(theme.good,
               *name ? np_display(name, shown, sizeof shown) : launcher_i18n_text("Signed in"));
        if (*handle) {
            ImGui::SameLine(0, 6);
            const std::string at = std::string("@") + handle;
            np_ink(theme.text_muted, at.c_str());
        }
        if (plain_button(launcher_i18n_text("Sign out"), ImVec2(120, 0))) {
            if (np->sign_out) np->sign_out(np->user_data);
            s.name_error[0] = '\0';
        }
        label = "Display name (other players see this)";
    } else if (state == kSigninWaiting) {
        np_label(theme.accent2, "Waiting for Discord…");
        np_wrapped(theme.text_muted,
                   launcher_i18n_text("Finish signing in on the page that opened in your "
                                      "browser, then come back here."),
                   360);
    } else {
        np_wrapped(theme.text_muted,
                   launcher_i18n_text("Sign in with Discord so your name is yours across "
                                      "sessions. Online play requires sign-in; LAN does not."),
                   360);
        if (plain_button(launcher_i18n_text("Sign in with Discord"), ImVec2(200, 0)))
            np_modal_signin(m);
        // The reason is asked for only in the failed state, and stands below the button that
        // starts another try.
        if (state == kSigninFailed && np->signin_error)
            np_wrapped(theme.warn, np_text(np->signin_error(np->user_data)), 360);
    }
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    return label;
}
} // namespace

// Draws the modal while name_open is set and ui_modal_ask agrees. When the flag is clear,
// ui_modal_done is called under the same title, so a modal closed from elsewhere is reported as
// done too.
void draw_netplay_player_modal(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    NetplayState& s = np_state();
    const char* title = "Player Name";
    if (!s.name_open) return ui_modal_done(title);
    if (!ui_modal_ask(title)) return;
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    // The pivot of 0.5, 0.5 puts the window's middle, not its corner, on the centre. The position
    // is applied only when the modal appears.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const char* label = draw_signin_part(m, theme, np_table(m));
    np_label(theme.text_muted, label);
    ImGui::SetNextItemWidth(320);
    bool enter = ImGui::InputText("##player_name", s.name_edit, sizeof s.name_edit,
                                  ImGuiInputTextFlags_EnterReturnsTrue);
    // IsItemEdited asks about the item drawn last, so nothing may be drawn between the input field
    // and this test. An edit drops the old error at once.
    if (ImGui::IsItemEdited())
        s.name_error[0] = '\0';
    else if (s.name_error[0])
        np_wrapped(theme.warn, s.name_error, 320);
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) np_cancel_player_name(m);
    ImGui::SameLine();
    ImGui::BeginDisabled(!s.name_edit[0]);
    // The button stands left of the ||: the other way round, pressing Enter would skip the call
    // and the button would not be drawn in that frame.
    enter = plain_button(launcher_i18n_text("Save"), ImVec2(120, 0)) || enter;
    ImGui::EndDisabled();
    // Enter in the field does not pass through the disabled button, so an empty name has to be
    // refused here as well.
    if (enter && s.name_edit[0]) np_save_player_name(m);
    // Reached when Cancel or a save cleared the flag in this frame. CloseCurrentPopup acts on the
    // popup being drawn, so it must come before EndPopup. A save that leaves the flag set keeps
    // the modal up.
    if (!s.name_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}
