// The lobby room (view 7): the per-frame calls that keep the room alive, the seat and
// spectator tables, the PlayStation notes, seat swaps, the side column with the chat (and the
// cartridge list), and the "Lobby Settings", "Swap seats?" and "Game ROM needed" modals.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>

#include "launcher/api/cartridge.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// How long a refusal lasts: after "Keep my seat", requests arriving within this many seconds are
// answered with 0 and the modal is not shown.
constexpr float kSwapDeclineSeconds = 30;
// Starts with a newline so that, appended to any of the BIOS texts, it lands on its own line in
// the same wrapped block.
constexpr const char* kSaveNote =
    "\nNote: Save states are not cross compatible with SCPH1001 and OpenBIOS sessions";

// Seconds from the services' clock. swap_decline_until is set and tested with this same function,
// so the two values can be compared directly. Yields 0 when no clock callback is installed.
double now() {
    const NetplayServices& sv = np_state().services;
    return sv.now_seconds ? sv.now_seconds() : 0;
}

// A model without a profile counts as having no guest memory cards.
bool guest_cards(const LauncherModel* m) { return m->profile && m->profile->guest_memory_cards; }

// The host holds the library as an untyped pointer, so the cast is valid only if that pointer
// really refers to this struct. A null result means there is no library, and draw_lobby tests for
// it.
const VortiqLauncherCCartridgeLibrary* cartridges(const LauncherModel* m) {
    return static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
}

// True for the built-in picker as well as for a desktop dialog that has not answered yet. The ROM
// modal uses it so as not to ask for the screen while a file is being chosen.
bool picker_open() { return builtin_picker().open || ui_pick_desktop_pending(); }

// Draws rows first to last, both inclusive. view has to be an element of views, not a copy,
// because the row code finds its table by comparing addresses. The whole array is passed along so
// that a drop can move a member between tables. The six columns set up here match the indices 0 to
// 5 that draw_lobby_seat_row fills.
void draw_seat_table(LauncherModel* m, const LauncherTheme& th,
                     const VortiqLauncherCNetplayCallbacks* np, const char* id,
                     const LobbySeatView& view, int first, int last, const LobbySeatView* views,
                     int view_count, bool host) {
    const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH;
    // ImGui wants EndTable only after a BeginTable that returned true, hence the plain return.
    if (!ImGui::BeginTable(id, 6, flags)) return;
    ImGui::TableSetupColumn("##move", ImGuiTableColumnFlags_WidthFixed, 32);
    ImGui::TableSetupColumn(launcher_i18n_text("Slot"), ImGuiTableColumnFlags_WidthFixed, 40);
    ImGui::TableSetupColumn(launcher_i18n_text(view.spectator ? "Spectator" : "Player"),
                            ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn(launcher_i18n_text("Status"), ImGuiTableColumnFlags_WidthFixed, 100);
    ImGui::TableSetupColumn(launcher_i18n_text("Latency"), ImGuiTableColumnFlags_WidthFixed, 72);
    ImGui::TableSetupColumn(launcher_i18n_text("Kick"), ImGuiTableColumnFlags_WidthFixed, 56);
    ImGui::TableHeadersRow();
    // The range is also cut at view.count. For Console B in a three-seat room first and last are
    // both 2, giving one row; in a two-seat room last is 1, so only the header appears.
    for (int r = first; r <= last && r < view.count; ++r)
        draw_lobby_seat_row(m, th, np, view, r, views, view_count, host,
                            ImGui::GetTextLineHeight());
    ImGui::EndTable();
}

// Sums up which BIOS the session uses from the taken player seats. Spectators are not looked at,
// so with the host at the spectator table no host is found and no note is drawn.
void draw_bios_note(const LobbySnapshot& s, const LauncherTheme& th) {
    const VortiqLauncherCNetplayMember* host = nullptr;
    // Starts true and is cleared by the first taken seat whose BIOS is unknown or which has no
    // dump; empty seats have no say.
    bool all = true;
    for (int i = 0; i < s.room_size; ++i) {
        if (!s.seat_taken[i]) continue;
        const VortiqLauncherCNetplayMember& mem = s.seats[i];
        if (mem.host) host = &mem;
        all = all && mem.bios_known && mem.has_bios_dump;
    }
    if (!host) return;
    std::string text;
    const VezColor* c = &th.good;
    // The host's choice comes first: if it is OpenBIOS or not known yet, the other players' dumps
    // do not matter. Otherwise a single player without a dump, say one of three, turns the note
    // into the warning.
    if (!host->bios_known || host->uses_openbios) {
        text = "Host has selected OpenBIOS for this session.";
    } else if (all) {
        text = "All users agree on proprietary BIOS SCPH1001.bin for this session.";
    } else {
        text = "1 or more users lacks proprietary BIOS, using OpenBIOS for this session instead.";
        c = &th.warn;
    }
    np_wrapped(*c, (text + kSaveNote).c_str(), 0);
}

// Draws everything in the seat column from top to bottom: the heading, the player tables, card and
// BIOS notes, the spectator table, swap messages and the drag hint. Optional callbacks are tested
// before use, so a table that lacks one just loses that part.
void draw_seats(LauncherModel* m, const LauncherTheme& th,
                const VortiqLauncherCNetplayCallbacks* np, const LobbySnapshot& s) {
    void* u = np->user_data;
    NetplayState& st = np_state();
    LobbySeatView views[2];
    // views[0] holds the players. views[1] may be read only when n is 2, which is why the
    // spectator table and the longer drag hint both test for that.
    const int n = np_lobby_views(s, views);
    np_label(th.accent2, "PLAYERS");
    ImGui::SameLine();
    char seated[48];
    std::snprintf(seated, sizeof seated, "  %d / %d seated", static_cast<int>(s.seated),
                  static_cast<int>(s.room_size));
    np_ink(th.text_muted, seated);
    if (st.status[0]) np_wrapped(th.warn, st.status, 0);
    ImGui::Spacing();
    if (s.dev_uded) {
        np_label(th.accent, "DEV-Uded lobby");
        ImGui::SameLine();
        np_label(th.text_muted, " — two linked consoles, 2 players each");
        np_label(th.text, "Console A — Players 1 & 2");
        draw_seat_table(m, th, np, "lobby_players_a", views[0], 0, 1, views, n, s.local_is_host);
        ImGui::Spacing();
        np_label(th.text, "Console B — Players 3 & 4");
        // Seats are numbered through both consoles, so this table shows rows 2 and 3 of the same
        // player view. The min stops it at four seats even in a larger room.
        draw_seat_table(m, th, np, "lobby_players_b", views[0], 2, std::min(s.room_size, 4) - 1,
                        views, n, s.local_is_host);
        // The test order keeps to seats the room has: below three seats Console B has none, with
        // three only seat 2 counts, and with four both seats 2 and 3 must be empty for the note to
        // show.
        if (s.room_size < 3 || (!s.seat_taken[2] && (s.room_size == 3 || !s.seat_taken[3])))
            np_label(th.text_muted,
                     "Console B is empty — the match will start as a standard 2-player race.");
    } else {
        np_label(th.text_muted, "Players");
        draw_seat_table(m, th, np, "lobby_players", views[0], 0, s.room_size - 1, views, n,
                        s.local_is_host);
    }
    // Index 1 is P2, the one player seat whose card is announced here.
    if (s.room_size >= 2 && guest_cards(m) && np->set_guest_memory_card && s.seat_taken[1]) {
        const VortiqLauncherCNetplayMember& p2 = s.seats[1];
        // Without the permission callback the card counts as allowed; with it, any nonzero answer
        // does.
        const bool allowed =
            !np->guest_memory_cards_allowed || np->guest_memory_cards_allowed(u) != 0;
        // All four must hold: P2 is able to bring a card, has one in slot 1, offers it, and the
        // room permits it.
        if (p2.can_bring_card && p2.has_slot1_card && p2.offers_card && allowed) {
            char line[200];
            std::snprintf(line, sizeof line,
                          "P2 (%s) brings their memory card — it is slot 2 for everyone this "
                          "match.",
                          p2.name);
            np_ink(th.text_muted, line);
        }
    }
    if (n == 2) {
        ImGui::Spacing();
        np_label(th.text_muted, "Spectators");
        draw_seat_table(m, th, np, "lobby_spectators", views[1], 0, views[1].count - 1, views, n,
                        s.local_is_host);
        // Looks for the host among the spectators and words the note for the host or for everybody
        // else. One note is enough, so the loop ends at the first match.
        for (int i = 0; i < s.spectator_count; ++i) {
            if (!s.spectator_taken[i] || !s.spectators[i].host) continue;
            np_wrapped(th.text_muted,
                       s.local_is_host ? "You are hosting from the spectator table: you keep "
                                         "save states and the host controls; your controller "
                                         "is not in the game."
                                       : "The host is spectating and still runs the match.",
                       0);
            break;
        }
    }
    if (guest_cards(m) && s.room_size >= 1) draw_bios_note(s, th);
    if (np->swap_status) {
        // Status of the local player's own request: 1 is still waiting, -1 was refused and stays
        // on screen until OK is pressed, and 2 is cleared at once without a message.
        const int32_t own = np->swap_status(u);
        if (own == 1) {
            np_label(th.text_muted, "Waiting for the other player to accept the seat swap…");
        } else if (own == -1) {
            np_label(th.warn, "That player kept their seat.");
            ImGui::SameLine();
            // ImGui does not display what follows ##; that part only serves to give the button its
            // own id.
            if (ImGui::SmallButton(launcher_i18n_text("OK##swapres")) && np->clear_swap_status)
                np->clear_swap_status(u);
        } else if (own == 2 && np->clear_swap_status) {
            np->clear_swap_status(u);
        }
    }
    const double t = now();
    if (t < np_lobby_room().swap_decline_until) {
        char line[80];
        // The cast drops the fraction and the +1 rounds up again: 29.4 s left shows 30 and 0.4 s
        // shows 1, so the countdown does not read 0 while requests are still being declined.
        std::snprintf(line, sizeof line, "Declining seat requests for another %d s.",
                      static_cast<int>(np_lobby_room().swap_decline_until - t) + 1);
        np_ink(th.text_muted, line);
    }
    // Only the host sees the hint, and only if at least one of the two callbacks for managing
    // members exists.
    if (s.local_is_host && (np->move_member || np->kick)) {
        ImGui::Spacing();
        np_label(th.text_muted, n == 2 ? "Drag a row to move a player; drag between the tables "
                                         "to move somebody in or out of play."
                                       : "Drag a row to move a player to another seat.");
    }
}

// The two side tabs in the dashboard tab rows' manner; the chat tab marks unread lines.
void draw_side_tabs(const LauncherTheme& th, bool unread) {
    NetplayState& st = np_state();
    const char* labels[2] = {launcher_i18n_text("Cartridges"), launcher_i18n_text("Chat")};
    const float avail = ImGui::GetContentRegionAvail().x;
    float widest = 0;
    // Beyond the text, 18 leaves room for the chat bubble, a 6 pixel gap plus 12 of width, and 16
    // is padding. Both labels are measured this way so the tabs can share one width.
    for (const char* l : labels) widest = std::max(widest, ImGui::CalcTextSize(l).x + 18 + 16);
    // If the longer label does not fit into half the row, as a long translation may not, the tabs
    // go under each other at full width. Side by side, 380 available gives two tabs of 186 with a
    // gap of 8, which fills the row exactly.
    const bool stacked = widest > avail / 2;
    const float w = stacked ? avail : avail / 2 - 4, h = 32;
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && !stacked) ImGui::SameLine(0, 8);
        // Both buttons use the id "##side_tab", so the index has to be pushed to keep them apart.
        ImGui::PushID(i);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Stored before the selection is read on the next line, so a clicked tab is already
        // painted as selected in this pass.
        if (ImGui::InvisibleButton("##side_tab", ImVec2(w, h))) st.lobby_side_tab = i;
        const bool on = st.lobby_side_tab == i, hovered = ImGui::IsItemHovered();
        const ImVec2 end(at.x + w, at.y + h);
        list->AddRectFilled(at, end, vez_u32(on || hovered ? th.panel_hovered : th.panel), 6);
        if (on) {
            list->AddRect(at, end, vez_u32(th.accent), 6);
            list->AddRectFilled(ImVec2(at.x + 6, end.y - 3), ImVec2(end.x - 6, end.y),
                                vez_u32(th.accent));
        }
        const ImU32 ink = vez_u32(on ? th.text : th.text_muted);
        const ImVec2 ts = ImGui::CalcTextSize(labels[i]);
        // The chat label is centred together with its bubble, which moves the text 9 pixels to the
        // left.
        const float x = at.x + (w - ts.x - (i == 1 ? 18 : 0)) / 2;
        list->AddText(ImVec2(x, at.y + (h - ts.y) / 2), ink, labels[i]);
        if (i == 1) {
            const ImU32 bubble = unread ? IM_COL32(64, 144, 255, 255) : ink;
            const ImVec2 b(x + ts.x + 6, at.y + h / 2 - 6);
            // The bubble is a 12 by 9 rounded box, with a small triangle as its tail that starts
            // one pixel inside the box so no gap shows.
            list->AddRectFilled(b, ImVec2(b.x + 12, b.y + 9), bubble, 3);
            list->AddTriangleFilled(ImVec2(b.x + 2, b.y + 8), ImVec2(b.x + 6, b.y + 8),
                                    ImVec2(b.x + 2, b.y + 12), bubble);
        }
        ImGui::PopID();
    }
    ImGui::Dummy(ImVec2(0, th.spacing_xs));
}

// Without a cartridge tab the column is just the chat. With one, the tabs are drawn first, so a
// click on them decides which body follows in the same frame.
void draw_side(LauncherModel* m, const LauncherTheme& th, const VortiqLauncherCNetplayCallbacks* np,
               bool cart_tab) {
    if (!cart_tab) return draw_lobby_chat(m, th, np, false);
    const bool unread = np_lobby_chat_unread(np, &m->netplay.lobby_chat_seen);
    draw_side_tabs(th, unread);
    if (np_state().lobby_side_tab == 1)
        draw_lobby_chat(m, th, np, true);
    else
        draw_cartridge_library(m, true);
}

// lobby_settings_open is the single switch for this modal. Whichever way it closes, the flag is
// cleared and ui_modal_done is called for the same title, either here or through the early return
// on the next frame.
void draw_settings_modal(LauncherModel* m, const LauncherTheme& th,
                         const VortiqLauncherCNetplayCallbacks* np, bool host) {
    NetplayState& st = np_state();
    const char* title = "Lobby Settings";
    if (!st.lobby_settings_open) return ui_modal_done(title);
    if (!ui_modal_ask(title)) return;
    ImGui::SetNextWindowSize(ImVec2(520, 0));
    bool open = true;
    // On a click on the title bar's close button ImGui shuts the popup itself and returns false
    // with open cleared. EndPopup must not follow a false return, so only the flag is dropped
    // here.
    if (!ImGui::BeginPopupModal(title, &open)) {
        if (!open) st.lobby_settings_open = 0;
        return;
    }
    draw_lobby_room_panel(m, th, np);
    ImGui::Dummy(ImVec2(0, 14));
    draw_lobby_match_settings(m, th, np, host);
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Close"), ImVec2(120, 0))) st.lobby_settings_open = 0;
    if (!open) st.lobby_settings_open = 0;
    // Tests the flag and not the button, so every way of clearing it during this pass takes the
    // same closing path.
    if (!st.lobby_settings_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}

// Polls for a pending request each frame instead of keeping a copy. The request itself decides
// whether the modal is up, so it also disappears when the request goes away without an answer.
void draw_swap_modal(const LauncherTheme& th, const VortiqLauncherCNetplayCallbacks* np,
                     const LobbySnapshot& s) {
    if (!np->swap_request_get) return;
    void* u = np->user_data;
    char name[64] = {};
    int32_t seat = -1;
    const char* title = "Swap seats?";
    LobbyRoomState& r = np_lobby_room();
    if (!np->swap_request_get(u, name, sizeof name, &seat)) {
        ui_modal_done(title);
        // CloseCurrentPopup acts on the popup being drawn, so an open one has to be begun once
        // more just to close it. The IsPopupOpen test skips this when nothing is up.
        if (ImGui::IsPopupOpen(title) && ImGui::BeginPopupModal(title)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    // Keeps the %s below within the buffer even if the callback filled all 64 bytes.
    name[sizeof name - 1] = '\0';
    // Has to come before the modal is asked for: during the decline period the request is refused
    // on the spot and the player sees no popup.
    if (now() < r.swap_decline_until) {
        if (np->answer_swap) np->answer_swap(u, 0);
        return;
    }
    if (!ui_modal_ask(title)) return;
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    char line[200];
    std::snprintf(line, sizeof line, "%s wants to swap seats with you.",
                  name[0] ? name : "Another player");
    ImGui::TextUnformatted(line);
    // seat keeps its starting value of -1 if the callback does not set it, and the line about the
    // other seat is then left out.
    if (seat >= 0) {
        // Seat numbers run on from players to spectators. With spectator_base 4, seat 1 reads P2
        // and seat 5 reads S2. A base below 1 means that every seat is named as a player seat.
        if (s.spectator_base < 1 || seat < s.spectator_base)
            std::snprintf(line, sizeof line, "They are in P%d; you would move there.", seat + 1);
        else
            std::snprintf(line, sizeof line,
                          "They are watching from S%d; you would move there and they would take "
                          "your seat.",
                          seat - s.spectator_base + 1);
        np_ink(th.text_muted, line);
    }
    ImGui::Spacing();
    bool done = false;
    if (plain_button(launcher_i18n_text("Swap"), ImVec2(120, 0))) {
        if (np->answer_swap) np->answer_swap(u, 1);
        done = true;
    }
    ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Keep my seat"), ImVec2(140, 0))) {
        if (np->answer_swap) np->answer_swap(u, 0);
        // Only a refusal by hand starts the period; neither accepting nor the automatic refusals
        // above extend it.
        r.swap_decline_until = now() + kSwapDeclineSeconds;
        done = true;
    }
    if (done) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}

// Prompts for a game file for as long as the snapshot says the local player can't launch. "Later"
// hides the prompt through rom_dismissed without changing that state.
void draw_rom_modal(LauncherModel* m, const LauncherTheme& th, const LobbySnapshot& s) {
    LobbyRoomState& r = np_lobby_room();
    const char* title = "Game ROM needed";
    if (!s.cant_launch) {
        // Once launching is possible the dismissal is forgotten, so the prompt comes back if the
        // game becomes unusable again.
        r.rom_dismissed = false;
        ui_modal_done(title);
        if (ImGui::IsPopupOpen(title) && ImGui::BeginPopupModal(title)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    if (r.rom_dismissed && !ImGui::IsPopupOpen(title)) return ui_modal_done(title);
    // The second argument turns false after "Later" and while a file picker is up, so the modal
    // does not compete with the picker its own button opens.
    if (!ui_modal_ask(title, !r.rom_dismissed && !picker_open())) return;
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const char* game = m->host.title && *m->host.title ? m->host.title : "this game";
    const char* noun = launcher_model_media_noun(m);
    char line[400];
    std::snprintf(line, sizeof line,
                  "Every player runs the match from their own copy of %s. Select your %s so the "
                  "match can start.",
                  game, noun);
    np_wrapped(th.text, line, 520);
    // A chosen file with both path and name, while launching is still impossible, is reported by
    // name so the player can see which one was turned down.
    if (m->game.path[0] && m->game.name[0]) {
        ImGui::Spacing();
        std::snprintf(line, sizeof line, "%s is not a recognized copy of %s.", m->game.name, game);
        np_wrapped(th.warn, line, 520);
    }
    ImGui::Spacing();
    std::snprintf(line, sizeof line, "Select %s…", noun);
    if (plain_button(line, ImVec2(180, 0))) lobby_pick_game_rom(m);
    ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Later"), ImVec2(120, 0))) {
        r.rom_dismissed = true;
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}
} // namespace

// Takes the dialog title's noun and the file patterns from the model, so the filter follows the
// current game. A null model is ignored.
void lobby_pick_game_rom(LauncherModel* m) {
    if (!m) return;
    char title[96];
    std::snprintf(title, sizeof title, "Select %s", launcher_model_media_noun(m));
    const LauncherFilePatterns own = launcher_model_game_file_patterns(m);
    request_rom_picker(m, title, own.patterns, own.count, own.label, false);
}

// Runs once per frame, and the order matters: network work and the local card and ready reports
// come first, then the launch check, then the snapshot. Everything drawn below uses that one
// snapshot, so the tables and modals agree with each other.
void draw_lobby(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    void* u = np->user_data;
    NetplayState& st = np_state();
    np_display_combo(m);
    np_pump(m);
    np_ingest_last_error(m, np);
    if (guest_cards(m) && np->set_guest_memory_card)
        np->set_guest_memory_card(u, np_local_has_card(m), -1);
    const VortiqLauncherCCartridgeLibrary* lib = cartridges(m);
    if (np->set_local_ready) {
        bool ready = launcher_model_can_launch(m) != 0;
        // The cartridge library can only take readiness away: it is asked when the model can
        // already launch, and a library without a ready callback does not object.
        if (ready && lib && lib->ready) ready = lib->ready(lib->user_data) != 0;
        np->set_local_ready(u, ready ? 1 : 0);
    }
    if (np->match_ready && np->match_ready(u) != 0) np_try_launch(m);
    // A callback table without in_room falls back on the LAN flag. Outside a room only the leaving
    // text is drawn, and the snapshot and modals are skipped.
    const bool in_room = np->in_room ? np->in_room(u) != 0 : st.room_is_lan != 0;
    if (!in_room) {
        np_label(th.text_muted, "Leaving lobby…");
        return;
    }
    LobbySnapshot s;
    np_lobby_snapshot(m, np, &s);
    // In tpak_mode the library shares the side column with the chat as a tab; otherwise it is
    // drawn above the seats.
    const bool cart_tab = lib && lib->tpak_mode;
    const float w = ImGui::GetContentRegionAvail().x;
    // At 920 the seats get 520, the gap 20 and the side column 380, which is the full width. Below
    // that the two areas are stacked.
    const bool wide = w >= 920;
    if (wide)
        ImGui::BeginChild("lobby_seats", ImVec2(w - 400, 0));
    else
        ImGui::BeginChild("lobby_seats", ImVec2(w, 0), ImGuiChildFlags_AutoResizeY);
    if (lib && !cart_tab) draw_cartridge_library(m, false);
    draw_seats(m, th, np, s);
    ImGui::EndChild();
    if (wide) {
        ImGui::SameLine(0, 20);
        ImGui::BeginChild("lobby_side", ImVec2(380, 0));
    } else {
        ImGui::Dummy(ImVec2(0, 12));
        // Stacked, the column needs a height of its own: 520 when it holds the tabs and the
        // cartridge list, 320 for the chat alone.
        ImGui::BeginChild("lobby_side", ImVec2(w, cart_tab ? 520.0f : 320.0f));
    }
    draw_side(m, th, np, cart_tab);
    ImGui::EndChild();

    // Called every frame after both children have ended, even when nothing is to be shown, because
    // these functions also close their popups and give up their titles. Inside a child the popup
    // ids would belong to that child's window.
    draw_settings_modal(m, th, np, s.local_is_host);
    draw_swap_modal(th, np, s);
    draw_rom_modal(m, th, s);
    draw_lobby_mods_modal(m, th, np, s.local_is_host);
    // The mod files popup waits until the mods modal is closed and the local game can launch, so
    // it does not stack on top of the mods modal or the ROM prompt.
    if (st.lobby_mods_open) return;
    if (!s.cant_launch) draw_lobby_mod_files_popup(m, th, np, s.local_is_host);
}
