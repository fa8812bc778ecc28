// The "Import custom content" dialog: the player names the picked pack or folder and confirms
// before the host's importer starts.
#include <imgui.h>

#include "launcher/model/extras.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

using media_draw::tr;

// Meant to run on each frame. import_open in the model decides whether the dialog shows, and the
// ImGui popup is made to follow it in both directions.
void draw_custom_import_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !launcher_model_custom_content_available(m)) return;
    const char* id = "Import custom content";
    if (m->content.import_open && !ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    // Zero height lets ImGui fit the window to its content, while the width stays at 520.
    ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Always);
    // ImGui clears this local copy when the title bar's close button is pressed, so closing that
    // way goes through the model's cancel call as the Cancel button does.
    bool open = m->content.import_open != 0;
    // EndPopup must not be called when this returns false, hence the separate cancel and early
    // return.
    if (!ImGui::BeginPopupModal(id, &open)) {
        if (!open) launcher_model_custom_import_cancel(m);
        return;
    }
    // Drawing goes on after a cancel here, since a begun popup has to reach EndPopup.
    if (!open) launcher_model_custom_import_cancel(m);
    ImGui::TextUnformatted(tr("Content name"));
    ImGui::SetNextItemWidth(-1);
    // Focus goes to the next item, so this has to precede the input; asking on later frames too
    // would keep pulling focus away from the buttons.
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##content_name", m->content.import_name, sizeof m->content.import_name);
    ImGui::Spacing();
    media_draw::text(th.text_muted, m->content.import_source, true);
    ImGui::Spacing();
    media_draw::text(th.text, tr("This content will be checked before anything is installed."),
                     true);
    ImGui::Spacing();
    const bool can = !launcher_model_custom_content_busy(m) &&
                     launcher_model_custom_import_name_ok(m->content.import_name);
    ImGui::BeginDisabled(!can);
    // The host's importer asks its review questions itself (status 4) once the job starts.
    if (plain_button(tr("Import"), ImVec2(120, 34)) && launcher_model_custom_import_confirm(m))
        launcher_model_set_view(m, View::custom_content);
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (plain_button(tr("Cancel"), ImVec2(120, 34))) launcher_model_custom_import_cancel(m);
    if (m->content.message[0]) media_draw::text(th.warn, m->content.message, true);
    // Checked after both buttons, so a press that cleared import_open closes the popup in the same
    // frame.
    if (!m->content.import_open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}
