// The Memory Card Manager's three prompts: Save Card confirmation, delete from the draft, and
// unsaved changes before a guarded step.
#include <imgui.h>

#include <algorithm>

#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/card_manager.h"

namespace card_manager_ui {

namespace {

// Opens the prompt once when its condition first holds and closes it when it no longer does;
// true while the popup is shown. The in-window browser closes the manager's popups when it
// opens, so a prompt still wanted after it is opened again.
bool begin_prompt(const char* name, bool show, bool* shown, float width) {
    if (show && (!*shown || !ImGui::IsPopupOpen(name))) {
        ImGui::OpenPopup(name);
        *shown = true;
    }
    if (width > 0) ImGui::SetNextWindowSize(ImVec2(width, 0), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal(name, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        if (!show) *shown = false;
        return false;
    }
    if (!show) {
        *shown = false;
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return false;
    }
    return true;
}

// Ends a prompt whose condition a button just cleared.
void end_prompt(bool show, bool* shown) {
    if (!show) {
        *shown = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

float prompt_width(float most) { return std::min(ImGui::GetIO().DisplaySize.x - 32, most); }

void save_prompt() {
    SavePrompt& p = state().save_prompt;
    if (!begin_prompt("Save Card confirmation", p.show, &p.shown, prompt_width(600))) return;
    const cardview::View& v = state().cards[size_t(p.slot & 1)];
    ImGui::Text("Save Memory Card %d?", p.slot + 1);
    ImGui::TextWrapped("%s", cardview::utf8_display(p.target.empty() ? v.path : p.target).c_str());
    ImGui::TextWrapped(
        "Write this complete card draft after validation and verified backups? Existing Save "
        "As targets are never overwritten.");
    if (plain_button("Cancel")) save_prompt_cancel();
    ImGui::SameLine();
    if (plain_button("Save")) save_prompt_save();
    end_prompt(p.show, &p.shown);
}

void delete_prompt() {
    DeletePrompt& p = state().delete_prompt;
    if (!begin_prompt("Delete save from draft", p.show, &p.shown, 0)) return;
    ImGui::Text("Delete from Memory Card %d draft?", p.slot + 1);
    ImGui::TextWrapped("%s\n%s", p.title.c_str(), p.file_name.c_str());
    ImGui::TextWrapped("The disk file stays unchanged until Save Card.");
    if (plain_button("Cancel")) delete_prompt_cancel();
    ImGui::SameLine();
    if (plain_button("Delete")) delete_prompt_delete();
    end_prompt(p.show, &p.shown);
}

void unsaved_prompt() {
    Guard& g = state().guard;
    const bool show = g.kind != kGuardNone;
    if (!begin_prompt("Unsaved card changes", show, &g.prompt_shown, prompt_width(650))) return;
    const int n = g.slot & 1;
    ImGui::Text("Memory Card %d has unsaved changes.", n + 1);
    ImGui::TextWrapped("%s", cardview::utf8_display(state().cards[size_t(n)].path).c_str());
    ImGui::TextWrapped("Save the draft before closing or opening another card?");
    if (plain_button("Keep Editing")) keep_editing();
    ImGui::SameLine();
    if (plain_button("Discard Changes")) discard_changes();
    ImGui::SameLine();
    ImGui::BeginDisabled(!save_and_continue_enabled());
    if (plain_button("Save and Continue")) save_and_continue();
    ImGui::EndDisabled();
    if (plain_button("Save As and Continue")) save_as_and_continue();
    end_prompt(state().guard.kind != kGuardNone, &state().guard.prompt_shown);
}

} // namespace

void dialogs() {
    save_prompt();
    delete_prompt();
    unsaved_prompt();
}

} // namespace card_manager_ui
