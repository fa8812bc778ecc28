// The lobby view's footer: Leave Lobby, the room's settings and mods, and PLAY for the host (or
// the guest's game choice, or the wait for the host).
#include <imgui.h>

#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Lays out one row of fixed-size buttons from a room snapshot taken at the start of the call. The
// host flag in it picks the labels, the tooltips and the right-hand slot: a gated PLAY for the
// host, a game picker for a guest who cannot launch yet, a waiting text otherwise. Settings and
// mods just raise flags in the shared netplay state, which the modals read.
void draw_lobby_footer(LauncherModel* m, const LauncherTheme& theme, float x0, float row_y,
                       float w) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    LobbySnapshot snap;
    np_lobby_snapshot(m, np, &snap);
    const bool host = snap.local_is_host;
    ThemeScope scope;
    scope.buttons(theme);
    {
        // The red colours are bound to this inner block, so the buttons after it go back to the
        // normal theme.
        ThemeScope red;
        red.color(ImGuiCol_Button, ImGui::GetColorU32(ImVec4(0.72f, 0.20f, 0.24f, 1)))
            .color(ImGuiCol_ButtonHovered, ImGui::GetColorU32(ImVec4(0.84f, 0.28f, 0.32f, 1)))
            .color(ImGuiCol_ButtonActive, ImGui::GetColorU32(ImVec4(0.58f, 0.14f, 0.18f, 1)))
            .color(ImGuiCol_Text, IM_COL32(255, 255, 255, 255));
        ImGui::SetCursorScreenPos(ImVec2(x0, row_y));
        if (plain_button(launcher_i18n_text("Leave Lobby"), ImVec2(150, 46))) {
            np_leave_lobby(m);
            // The snapshot describes a room that was just left, so nothing more is drawn from it;
            // the theme scopes are locals and end with the return.
            return;
        }
    }
    ImGui::SetCursorScreenPos(ImVec2(x0 + 160, row_y));
    if (plain_button(launcher_i18n_text(host ? "Settings" : "Room Info"), ImVec2(130, 46))) {
        // The sync mark is cleared together with the open request, so a mark from an earlier
        // opening does not carry over.
        s.lobby_settings_synced = 0;
        s.lobby_settings_open = 1;
    }
    np_tooltip(host ? "Room address, match settings, and the mod plan"
                    : "Room address and the settings the host chose");
    if (m->host.mod_provider) {
        ImGui::SetCursorScreenPos(ImVec2(x0 + 300, row_y));
        if (plain_button(launcher_i18n_text(host ? "Mods" : "View Mods"), ImVec2(130, 46)))
            s.lobby_mods_open = 1;
        np_tooltip(host ? "Pick the mods everyone in this lobby will run"
                        : "See the mods the host has enabled for this lobby");
    }
    // Right-aligns the 210 wide slot: with x0 at 20 and w at 1000 it spans 810 to 1020.
    const float right = x0 + w - 210;
    ImGui::SetCursorScreenPos(ImVec2(right, row_y));
    if (host) {
        const NpLobbyPlay gate = np_lobby_play_gate(snap);
        // The gate is tested again beside the button's result, so a press on the greyed button
        // cannot start a match.
        if (neon_cta("##lobby_play", launcher_i18n_text("PLAY"), ImVec2(210, 46), gate.enabled,
                     true) &&
            gate.enabled)
            np_lobby_start(m, np);
        if (gate.why) np_tooltip(gate.why);
    } else if (snap.cant_launch) {
        const char* noun = launcher_model_media_noun(m);
        char label[64];
        std::snprintf(label, sizeof label, "Select %s…", noun);
        if (neon_cta("##lobby_select_rom", label, ImVec2(210, 46), true, true))
            lobby_pick_game_rom(m);
        np_tooltip("The match cannot start until you select your copy of the game.");
    } else {
        // Centres the text on the 46 pixel buttons: a 16 pixel line starts 15 below the row's top.
        ImGui::SetCursorScreenPos(ImVec2(right, row_y + (46 - ImGui::GetTextLineHeight()) / 2));
        np_label(theme.text_muted, "Waiting for the host to start…");
    }
}
