// The "Report Message" modal: a reason and a note sent with the reported line's id.
#include <imgui.h>

#include <cfloat>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Collects a reason and an optional note about one chat line and leaves the sending to
// np_send_report. The values live in NetplayState, so they last from frame to frame, and
// report_open keeps the modal up. It draws only when ui_modal_ask agrees, and closing it calls
// ui_modal_done under the same title.
void draw_netplay_report_modal(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    NetplayState& s = np_state();
    const char* title = "Report Message";
    if (!s.report_open) return ui_modal_done(title);
    if (!ui_modal_ask(title)) return;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    // Equal minimum and maximum widths pin the window at 520, while the automatic resize stays
    // free to choose the height.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(520, FLT_MAX));
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    np_label(theme.text_muted, "Reporting a message from");
    ImGui::SameLine(0, 5);
    char shown[128];
    np_ink(theme.text, np_display(s.report_name, shown, sizeof shown));
    ImGui::Spacing();
    // The value indexes kNpReasons just below, so one outside the table falls back to the first
    // reason.
    if (s.report_reason < 0 || s.report_reason >= kNpReasonCount) s.report_reason = 0;
    np_label(theme.text_muted, "Reason");
    ImGui::SetNextItemWidth(260);
    if (ImGui::BeginCombo("##report_reason",
                          launcher_i18n_text(kNpReasons[s.report_reason].label))) {
        for (int i = 0; i < kNpReasonCount; ++i)
            if (ImGui::Selectable(launcher_i18n_text(kNpReasons[i].label), s.report_reason == i))
                s.report_reason = i;
        ImGui::EndCombo();
    }
    ImGui::Spacing();
    np_label(theme.text_muted, "Anything to add (optional)");
    ImGui::SetNextItemWidth(460);
    ImGui::InputTextWithHint("##report_note", launcher_i18n_text("What happened, in a sentence"),
                             s.report_note, sizeof s.report_note);
    ImGui::Spacing();
    np_wrapped(theme.text_muted,
               launcher_i18n_text("The server already has the message and records its own copy, "
                                  "along with a little of the conversation around it. Nothing is "
                                  "sent from here except the reason and your note."),
               460);
    if (s.report_error[0]) {
        ImGui::Spacing();
        np_wrapped(theme.warn, s.report_error, 0);
    }
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) s.report_open = 0;
    ImGui::SameLine();
    // A disabled button never answers true, so np_send_report runs only while np_report_enabled
    // holds.
    ImGui::BeginDisabled(!np_report_enabled(m));
    if (plain_button(launcher_i18n_text("Send Report"), ImVec2(150, 0))) np_send_report(m);
    ImGui::EndDisabled();
    // Covers Cancel as well as a send that cleared the flag. If the send leaves it set, the modal
    // stays, and a text in report_error appears above the buttons from the next frame on.
    if (!s.report_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}
