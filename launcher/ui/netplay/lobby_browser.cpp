// The browse view (view 3): the lobby list of the current mode, the players online and the
// server chat in online mode. Joining is np_join_selected; hosting is the Host Lobby modal.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "launcher/ui/netplay/vortiq_moderation.h"

namespace {
// Draws the browse screen afresh on each call from the host's netplay table, asking for rows by
// index and keeping no copy of the list; what lasts between frames is the shared netplay state
// (browse mode, status line, chat input) and the selected index in the model. draw_netplay settles
// sign-in, player name, connection and a possible match launch first, then lays out the panels.
// The lobby table and the online panel fetch fixed-size records and terminate their texts before
// drawing them. A join starts from a row or its button, which stores the index and then calls
// np_join_selected.
constexpr float kRowH = 32;

// Text centred vertically in a row of height h.
void cell_text(const VezColor& colour, const char* text, float h) {
    // Half of the leftover height goes above the text: in a 32 pixel row a 16 pixel line moves
    // down by 8.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (h - ImGui::GetTextLineHeight()) / 2);
    np_ink(colour, text);
}

// Works from the count and the per-index getter of this frame, so the selection is a plain index
// into the host's current list and not a lobby id.
void draw_lobby_table(LauncherModel* m, const LauncherTheme& theme,
                      const VortiqLauncherCNetplayCallbacks* np) {
    // Without the count member the list counts as empty and the hint row below is drawn instead.
    const int32_t count = np->lobby_count ? np->lobby_count(np->user_data) : 0;
    // Pushed outside the BeginTable test and popped after it, so the style stack stays balanced
    // when ImGui skips the table.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(14, 3));
    const ImGuiTableFlags flags =
        ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_SizingStretchProp;
    if (ImGui::BeginTable("netplay_lobby_table", 5, flags)) {
        ImGui::TableSetupColumn(launcher_i18n_text("Lobby"), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn(launcher_i18n_text("Players"), ImGuiTableColumnFlags_WidthFixed,
                                64);
        ImGui::TableSetupColumn(launcher_i18n_text("Spectators"), ImGuiTableColumnFlags_WidthFixed,
                                82);
        ImGui::TableSetupColumn(launcher_i18n_text("Latency"), ImGuiTableColumnFlags_WidthFixed,
                                64);
        ImGui::TableSetupColumn(launcher_i18n_text("Join"), ImGuiTableColumnFlags_WidthFixed, 80);
        ImGui::TableHeadersRow();
        if (count <= 0) {
            ImGui::TableNextRow(0, kRowH);
            ImGui::TableSetColumnIndex(0);
            cell_text(theme.text, launcher_i18n_text("No lobbies yet - host one."), kRowH);
        }
        // Asked once per frame, since the answer does not depend on the row; it greys out the Join
        // buttons further down.
        const bool disc_ok = launcher_model_netplay_disc_ok(m) != 0;
        for (int32_t i = 0; i < count; ++i) {
            VortiqLauncherCNetplayLobby lobby{};
            // A row the host cannot fill is left out, but i keeps counting, so the rows after it
            // still select the right host index.
            if (!np->lobby_get || !np->lobby_get(np->user_data, i, &lobby)) continue;
            // The host fills fixed-size arrays, so the last byte is forced to zero before the
            // texts are read as C strings.
            lobby.id[sizeof lobby.id - 1] = lobby.name[sizeof lobby.name - 1] = '\0';
            lobby.country[sizeof lobby.country - 1] = '\0';
            // Rows reuse the same widget labels, and the index on the ID stack keeps their clicks
            // apart.
            ImGui::PushID(i);
            ImGui::TableNextRow(0, kRowH);
            ImGui::TableSetColumnIndex(0);
            // Kept because the selectable moves the cursor; the flag and title are then placed
            // from the row's own top.
            const float y = ImGui::GetCursorPosY();
            // The selectable covers the full row width, and AllowOverlap lets the Join button
            // drawn later on top of it take its own clicks. AllowDoubleClick makes it report the
            // second press too, which the join test below relies on.
            if (ImGui::Selectable("##lobby_row", m->netplay.lobby_selected == i,
                                  ImGuiSelectableFlags_SpanAllColumns |
                                      ImGuiSelectableFlags_AllowDoubleClick |
                                      ImGuiSelectableFlags_AllowOverlap,
                                  ImVec2(0, kRowH))) {
                // The first click selects and clears the old status line; the second press of a
                // double click passes here again and then joins.
                m->netplay.lobby_selected = i;
                np_set_status("");
                if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) np_join_selected(m);
            }
            ImGui::SameLine();
            ImGui::SetCursorPosY(y + (kRowH - ImGui::GetTextLineHeight()) / 2);
            np_draw_country_flag(theme, lobby.country);
            char shown[256];
            // The title is a temporary string that lives until the end of this statement, so its
            // pointer is used up within the same call.
            np_ink(theme.text, np_display(np_lobby_title(lobby).c_str(), shown, sizeof shown));
            ImGui::TableSetColumnIndex(1);
            cell_text(theme.text, np_lobby_players(lobby).c_str(), kRowH);
            ImGui::TableSetColumnIndex(2);
            const std::string spect = np_lobby_spectators(lobby);
            // "No" is compared in its untranslated form and translated just for display; other
            // values are shown as np_lobby_spectators built them.
            cell_text(spect == "No" ? theme.text_muted : theme.text,
                      spect == "No" ? launcher_i18n_text("No") : spect.c_str(), kRowH);
            ImGui::TableSetColumnIndex(3);
            // Negative or estimated latencies are muted so that they do not read like measured
            // ones.
            cell_text(
                lobby.latency_ms < 0 || lobby.latency_estimated ? theme.text_muted : theme.text,
                np_lobby_latency(lobby).c_str(), kRowH);
            ImGui::TableSetColumnIndex(4);
            const float cell_x = ImGui::GetCursorPosX();
            const float cell_w = ImGui::GetContentRegionAvail().x;
            // Centres the 64 by 24 button: in an 80 pixel cell it moves 8 to the right, in the 32
            // pixel row 4 down. The clamp keeps it from starting left of a cell narrower than the
            // button.
            ImGui::SetCursorPos(ImVec2(cell_x + std::max(0.0f, (cell_w - 64) / 2),
                                       ImGui::GetCursorPosY() + (kRowH - 24) / 2));
            // The vertical padding is derived from the fixed button height, so a 16 pixel line
            // gets 4 above and below; a line taller than 24 gets none.
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                                ImVec2(ImGui::GetStyle().FramePadding.x,
                                       std::max(0.0f, (24 - ImGui::GetTextLineHeight()) / 2)));
            ImGui::BeginDisabled(!disc_ok);
            if (plain_button(launcher_i18n_text("Join"), ImVec2(64, 24))) {
                // np_join_selected takes no index, so the selection has to be stored before the
                // call.
                m->netplay.lobby_selected = i;
                np_set_status("");
                np_join_selected(m);
            }
            ImGui::EndDisabled();
            ImGui::PopStyleVar();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// Both online-player members are called here without a test, so the caller must have made sure of
// them; draw_netplay comes here when np_online_panel_laid_out said yes.
void draw_players_online(LauncherModel* m, const LauncherTheme& theme,
                         const VortiqLauncherCNetplayCallbacks* np) {
    // This is the host's own count, shown as it is; blocked players are left out of the rows below
    // but not out of this number.
    const int32_t n = np->online_player_count(np->user_data);
    np_label(theme.accent2, "PLAYERS ONLINE");
    ImGui::SameLine();
    np_ink(theme.text_muted, std::to_string(n).c_str());
    np_tooltip("Players on the lobby server for this game.");
    ImGui::Spacing();
    // Returns before the style push, so nothing has to be popped.
    if (n < 1) return np_label(theme.text_muted, "Nobody else is online for this game.");
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(8, 3));
    if (ImGui::BeginTable("netplay_online_table", 2,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn(launcher_i18n_text("Player"), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn(launcher_i18n_text("Where"), ImGuiTableColumnFlags_WidthFixed, 72);
        for (int32_t i = 0; i < n; ++i) {
            VortiqLauncherCNetplayOnlinePlayer p{};
            if (!np->online_player_get(np->user_data, i, &p)) continue;
            p.name[sizeof p.name - 1] = p.id[sizeof p.id - 1] = '\0';
            p.country[sizeof p.country - 1] = p.where[sizeof p.where - 1] = '\0';
            // The block list is not applied to the local player, whose own row stays visible.
            if (!p.is_local && vortiq_moderation_is_blocked(p.id)) continue;
            ImGui::PushID(i);
            ImGui::TableNextRow(0, 26);
            ImGui::TableSetColumnIndex(0);
            np_draw_country_flag(theme, p.country);
            char shown[128];
            const char* name =
                p.name[0] ? np_display(p.name, shown, sizeof shown) : launcher_i18n_text("Player");
            // The local row gets the "(you)" mark in place of the player menu and the ignored
            // mark, which are meant for others.
            if (p.is_local) {
                np_ink(theme.accent2, name);
                ImGui::SameLine(0, 4);
                np_label(theme.text_muted, "(you)");
            } else {
                np_ink(theme.text, name);
                np_player_menu(m, theme, p.id, p.name, nullptr);
                if (vortiq_moderation_is_ignored(p.id)) {
                    ImGui::SameLine(0, 4);
                    np_label(theme.text_muted, "(ignored)");
                }
            }
            ImGui::TableSetColumnIndex(1);
            if (p.in_lobby) {
                np_label(p.hosting ? theme.good : theme.text, p.hosting ? "Hosting" : "In lobby");
                // The place text comes from the host, so it is passed as an argument to "%s" and a
                // percent sign in it stays plain text. The hover test refers to the label drawn
                // just before.
                if (p.where[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", p.where);
            } else {
                np_label(theme.text_muted, "Browsing");
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

// True in online mode with all three chat members present and a live connection. draw_netplay
// hands those members to the chat panel without testing them again, so the tests must stay here.
bool server_chat_shown(const VortiqLauncherCNetplayCallbacks* np) {
    return np_state().browse_mode == kBrowseOnline && np->server_chat_send &&
           np->server_chat_count && np->server_chat_get && np->connected &&
           np->connected(np->user_data) != 0;
}
} // namespace

void draw_netplay(LauncherModel* m, const LauncherTheme& theme) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    NetplayState& s = np_state();
    // Online browsing needs a finished sign-in, and a table without signin_state counts as not
    // signed in. The view is switched before anything is drawn or pumped.
    if (s.browse_mode == kBrowseOnline &&
        (!np->signin_state || np->signin_state(np->user_data) != kSigninDone))
        return launcher_model_set_view(m, View::sign_in);
    np_display_combo(m);
    np_load_network_settings(m, s.services.settings_folder);
    // name_asked is set with the first prompt, so a player who closes it without a name is not
    // asked again on the next frame.
    if (!*np_effective_name(m) && !s.name_open && !s.name_asked) {
        s.name_asked = 1;
        np_open_name_modal(m);
    }
    np_browse_request_list(m);
    // The pump runs before the last error and match_ready are read, so a change it brings is acted
    // on in this same frame.
    np_pump(m);
    np_ingest_last_error(m, np);
    if (np->match_ready && np->match_ready(np->user_data) != 0) np_try_launch(m);
    np_browse_connection_status(m);

    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const bool panel = np_online_panel_laid_out(m, avail.x);
    const bool chat = server_chat_shown(np);
    const float spacing_y = ImGui::GetStyle().ItemSpacing.y;
    const float gap = std::max(10.0f, 2 * spacing_y);
    // With chat, the list gives up the chat's 230 pixels, the gap and 2 spare: 700 available with
    // a gap of 16 leaves 452. At 430 or less it takes a fixed 200, and without chat 0 stands for
    // the remaining height.
    const float list_h = chat && avail.y > 430 ? avail.y - 230 - gap - 2 : (chat ? 200 : 0);
    // The 320 are the online panel's 300 plus the 20 of spacing used by SameLine below.
    const float list_w = panel ? avail.x - 320 : 0;

    begin_container("netplay_lobbies", ImVec2(list_w, list_h), 0, 0);
    np_label(theme.accent2, "LOBBIES");
    if (s.status[0]) np_wrapped(theme.warn, s.status, 0);
    ImGui::Spacing();
    // Blocks and browse mode are passed on before draw_lobby_table asks for the count, so the list
    // is read under the current settings.
    np_push_blocks(m);
    if (np->set_browse_mode)
        np->set_browse_mode(np->user_data, s.browse_mode == kBrowseOnline ? 2 : 1);
    draw_lobby_table(m, theme, np);
    ImGui::EndChild();

    if (panel) {
        ImGui::SameLine(0, 20);
        begin_container("netplay_online", ImVec2(300, list_h), 0, 0);
        draw_players_online(m, theme, np);
        ImGui::EndChild();
    }
    if (chat) {
        // ImGui adds its item spacing before and after the dummy, so that much is taken off the
        // gap: with a spacing of 4 the gap is 10 and the dummy 2 high.
        ImGui::Dummy(ImVec2(0, std::max(0.0f, gap - 2 * spacing_y)));
        begin_container("netplay_server_chat", ImVec2(0, 230), 0, 0);
        const ChatPanelIo io{np->user_data, np->server_chat_send, np->server_chat_count,
                             np->server_chat_get};
        const ChatPanelTexts texts{
            "server_chat", "SERVER CHAT",
            "Everyone online for this game sees this — no history, only what is said while you "
            "are here.",
            "Message everyone playing this game…", "Server chat is not available right now."};
        // Input text, seen number and refocus flag live in the netplay state because the panel is
        // rebuilt each frame.
        draw_chat_panel(m, theme, io, texts, s.server_chat.input, sizeof s.server_chat.input,
                        &s.server_chat.seen, &s.server_chat.refocus);
        ImGui::EndChild();
    }
}
