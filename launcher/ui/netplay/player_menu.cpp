// The right-click player menu of every name in the online lists, seats and chats: ignore,
// block, report a line and open the moderation list.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "launcher/ui/netplay/vortiq_moderation.h"

// Attaches a right-click menu to the ImGui item drawn just before the call, in the online browse
// mode only. The account id is looked up in the moderation list to tick the entries, and a click
// writes the toggled level back through vortiq_moderation_set, which saves at once. The popup has
// one fixed name, so callers that draw several players need a separate ImGui ID scope for each.
void np_player_menu(LauncherModel* m, const LauncherTheme& theme, const char* player_id,
                    const char* name, const char* message_id) {
    if (!m || np_state().browse_mode != kBrowseOnline) return;
    if (!ImGui::BeginPopupContextItem("##player_menu", ImGuiPopupFlags_MouseButtonRight)) return;
    char shown[128];
    np_ink(theme.text_muted,
           name && *name ? np_display(name, shown, sizeof shown) : launcher_i18n_text("Player"));
    ImGui::Separator();
    // The moderation list is keyed by account id, so without one there is nothing to store or look
    // up.
    if (!player_id || !*player_id) {
        np_label(theme.text_muted, "Signed-out players cannot be ignored:");
        np_label(theme.text_muted, "there is no account to remember.");
    } else {
        const int level = vortiq_moderation_level(player_id);
        const bool blocked = level == kModerationBlocked;
        // Level 0 leaves this unticked, 1 ticks it, and 2 ticks and disables it, since a block
        // already includes the ignore.
        if (ImGui::MenuItem(launcher_i18n_text("Ignore Player"), nullptr, level != 0, !blocked))
            vortiq_moderation_set(player_id, name, np_ignore_toggle_level(level));
        np_tooltip(blocked ? "Already blocked, which includes this"
                           : "Hide their chat. They can still be in your lobby.");
        if (ImGui::MenuItem(launcher_i18n_text("Block Player"), nullptr, blocked))
            vortiq_moderation_set(player_id, name, np_block_toggle_level(level));
        np_tooltip(
            "Hide their chat, hide them from the lists, and ask the matchmaker not to pair "
            "you.");
        // Reporting needs both the host's callback and a line id; without either, the separator is
        // left out too.
        const VortiqLauncherCNetplayCallbacks* np = np_table(m);
        if (np && np->report_message && message_id && *message_id) {
            ImGui::Separator();
            if (ImGui::MenuItem(launcher_i18n_text("Report Message...")))
                np_open_report(m, message_id, name);
            np_tooltip(
                "Send this line to the server's moderation queue. The server records what "
                "IT relayed, not text from here.");
        }
    }
    ImGui::Separator();
    if (ImGui::MenuItem(launcher_i18n_text("Moderation list..."))) np_state().moderation_open = 1;
    ImGui::EndPopup();
}
