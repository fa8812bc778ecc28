// The "Ignored & Blocked" modal: the moderation list with a Remove button per player.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "launcher/ui/netplay/vortiq_moderation.h"

// Shows the moderation list in a modal and removes a player when the row's button is pressed. The
// list belongs to the moderation module and is read anew each frame by index, so nothing is cached
// here. The open flag lives in the shared netplay state and is cleared by the Close button. A
// removal ends the row loop, because the count and indexes no longer match the list.
void draw_netplay_moderation_modal(LauncherModel* m, const LauncherTheme& theme) {
    NetplayState& s = np_state();
    if (!m || !s.moderation_open) return;
    if (!np_begin_modal("Ignored & Blocked", 520)) return;
    const int count = vortiq_moderation_count();
    if (count < 1) {
        np_label(theme.text_muted, "Nobody is ignored or blocked.");
        np_label(theme.text_muted, "Right-click a player's name to add one.");
    } else {
        np_label(theme.text_muted,
                 "Names are only labels -- the list follows the account, so "
                 "renaming does not escape it.");
        ImGui::Spacing();
        if (ImGui::BeginTable("##mod_list", 3, ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn(launcher_i18n_text("Player"),
                                    ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableSetupColumn(launcher_i18n_text("State"), ImGuiTableColumnFlags_WidthFixed,
                                    90);
            ImGui::TableSetupColumn("##remove", ImGuiTableColumnFlags_WidthFixed, 90);
            for (int i = 0; i < count; ++i) {
                char id[40], name[64];
                int level = 0;
                // An entry that can't be read is skipped without a row, and the others are still
                // shown.
                if (!vortiq_moderation_get(i, id, sizeof id, name, sizeof name, &level)) continue;
                // Every row has a button with the same label. The index on the ID stack lets ImGui
                // tell them apart.
                ImGui::PushID(i);
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                char shown[96];
                np_ink(theme.text, np_display(name[0] ? name : launcher_i18n_text("(unknown)"),
                                              shown, sizeof shown));
                ImGui::TableSetColumnIndex(1);
                // Any level other than blocked is shown as ignored.
                if (level == kModerationBlocked)
                    np_label(theme.warn, "Blocked");
                else
                    np_label(theme.text_muted, "Ignored");
                ImGui::TableSetColumnIndex(2);
                const bool removed = plain_button(launcher_i18n_text("Remove"), ImVec2(84, 0));
                // Popped before the removal is handled, so the break below can't leave the ID
                // stack unbalanced.
                ImGui::PopID();
                if (removed) {
                    // The list changed under the loop: the rest is drawn next frame.
                    vortiq_moderation_set(id, name, 0);
                    break;
                }
            }
            ImGui::EndTable();
        }
    }
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Close"), ImVec2(120, 0))) s.moderation_open = 0;
    // Passes on the flag after the button has been handled, so a press on Close takes effect in
    // this frame.
    np_end_modal(s.moderation_open != 0);
}
