// The device row's pad profile buttons on the SNES, N64 and PlayStation: save, rename and
// forget the saved mapping of the player's gamepad, with the rename dialog of each console.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/input/pad_profiles.h"
#include "launcher/input/snes_pads.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
const char* tr(const char* text) { return launcher_i18n_text(text); }

// One console's rename dialog: its buffer and open flag live for the whole run.
struct RenameDialog {
    // Kept untranslated here and passed through tr when drawn; the translated title is also the
    // popup's ImGui id.
    const char* title;
    const char* prompt;
    const char* input_id;
    // Takes the one-based player number, unlike open_rename, which indexes the model from zero.
    void (*rename)(LauncherModel*, int, const char*);
    char buffer[64] = "";
    // Set by open_rename and cleared by draw_rename. It carries the request from the button to the
    // place where the popup is opened and drawn.
    bool open = false;
};
RenameDialog s_snes_rename{"Rename Controller",
                           "Display name for this controller:", "##snes_rename_pad",
                           launcher_binds_rename_snes_gamepad};
RenameDialog s_n64_rename{"Rename Gamepad", "Display name for this gamepad:", "##n64_rename_pad",
                          launcher_binds_rename_n64_gamepad};
RenameDialog s_rename{"Rename Gamepad", "Display name for this gamepad:", "##rename_pad",
                      launcher_binds_rename_psx_gamepad};
// Compared with ImGui::GetTime(), in seconds. One value serves whichever player is shown, and zero
// means that no message is due.
double s_n64_saved_until = 0;

void open_rename(RenameDialog& d, const LauncherModel* m, int p) {
    // The field starts with the current name, cut to 63 characters if it is longer.
    std::snprintf(d.buffer, sizeof d.buffer, "%s", m->texts.pad_display_name[p]);
    d.open = true;
}

void draw_rename(RenameDialog& d, LauncherModel* m, int n) {
    const char* title = tr(d.title);
    // Opening happens here and not at the button, so that OpenPopup and BeginPopupModal run under
    // the same id stack. The IsPopupOpen test keeps it from being reopened on each frame.
    if (d.open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    const ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // EndPopup may be called only after this returned true, so the early return must skip it.
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(tr(d.prompt));
    ImGui::SetNextItemWidth(320);
    const bool enter = ImGui::InputText(d.input_id, d.buffer, sizeof d.buffer,
                                        ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::Spacing();
    bool close = plain_button(tr("Cancel"), ImVec2(120, 0));
    ImGui::SameLine();
    const bool named = d.buffer[0] != 0;
    ImGui::BeginDisabled(!named);
    const bool ok = plain_button(tr("OK"), ImVec2(120, 0));
    ImGui::EndDisabled();
    // Enter in the text field bypasses the disabled OK button, so the empty name is ruled out
    // again here.
    if ((enter || ok) && named) {
        d.rename(m, n, d.buffer);
        close = true;
    }
    if (close || !d.open) {
        // The flag must drop together with the popup; left set, it would make the next frame open
        // the dialog again.
        d.open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// "Delete" sits 130 px before the right edge when that is right of the cursor.
bool delete_button(const char* label) {
    ImGui::SameLine();
    // With the cursor at 200 and 400 px available, the button starts at 470 and ends at 600. With
    // 100 px available the result is 170, left of the cursor, so the button simply follows the
    // previous one.
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 130;
    if (right > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(right);
    return plain_button(tr(label), ImVec2(130, 0));
}

void tooltip(const char* text) {
    // This tests the item submitted last, so the call must come right after its button. The flag
    // lets the explanation appear while the button is greyed out.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", tr(text));
}
} // namespace

void draw_pad_profile_buttons(LauncherModel* m, int p, bool enabled) {
    // A missing console profile counts as none, and the return comes before PushID so that the id
    // stack stays balanced.
    const PadProfileKind kind = m->profile ? m->profile->pad_profiles : PadProfileKind::none;
    if (kind == PadProfileKind::none) return;
    const int n = p + 1;
    ImGui::PushID("pad_profile");
    if (kind == PadProfileKind::snes) {
        ImGui::BeginDisabled(!enabled);
        if (plain_button(tr("Save Profile"))) launcher_binds_save_snes_gamepad(m, n);
        tooltip(
            "Store this controller's mapping, name and deadzone so it comes back next time it "
            "is selected");
        ImGui::SameLine();
        if (plain_button(tr("Rename"))) open_rename(s_snes_rename, m, p);
        if (delete_button("Delete Profile")) launcher_binds_delete_snes_gamepad(m, n);
        tooltip("Forget this controller's saved profile. The mapping in use is not changed.");
        // The disabled block ends before the dialog is drawn, so a rename already open can still
        // be finished or cancelled when enabled turns false. The other consoles keep the same
        // order.
        ImGui::EndDisabled();
        draw_rename(s_snes_rename, m, n);
    } else if (kind == PadProfileKind::n64) {
        ImGui::BeginDisabled(!enabled);
        if (plain_button(tr("Save Profile"))) {
            launcher_binds_save_n64_gamepad(m, n);
            // The message stays for 2.5 seconds, and another save starts that time afresh.
            s_n64_saved_until = ImGui::GetTime() + 2.5;
        }
        ImGui::SameLine();
        if (plain_button(tr("Rename Gamepad"))) open_rename(s_n64_rename, m, p);
        if (delete_button("Delete Gamepad")) launcher_binds_delete_n64_gamepad(m, n);
        tooltip("Forget this controller's saved mapping, name and deadzone.");
        ImGui::EndDisabled();
        // No theme is passed to this function, so the accent colour comes from the active one, and
        // without one the message is left out.
        if (ImGui::GetTime() < s_n64_saved_until && active_theme())
            ImGui::TextColored(vez_vec4(active_theme()->accent2), "%s", tr("Input Profile Saved!"));
        draw_rename(s_n64_rename, m, n);
    } else if (kind == PadProfileKind::playstation) {
        // There is no save button in this branch; for the PlayStation, gamepad_table in
        // psx_binding_tables.cpp draws it.
        ImGui::BeginDisabled(!enabled);
        if (plain_button(tr("Rename Gamepad"))) open_rename(s_rename, m, p);
        if (delete_button("Delete Gamepad")) launcher_binds_delete_psx_gamepad(m, n);
        ImGui::EndDisabled();
        draw_rename(s_rename, m, n);
    }
    ImGui::PopID();
}
