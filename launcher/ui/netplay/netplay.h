// draw_netplay* / np_*: the netplay lobby screens, one file per screen: the mode page (view 8),
// the sign-in page (view 9), the lobby browser (view 3) with its lobby list, players online and
// server chat, the Player Name, Network Settings, Host Lobby, Join Lobby, Join Direct, moderation
// list and Report Message modals, the footers of the browse and lobby views, the ROOM and MATCH
// SETTINGS panels of the lobby's settings modal, the chat panel and the player menu. They reach
// the host only through its netplay table (launcher/api/netplay.h) and draw its unavailable
// state when the table or a member is missing; the DS host has none, so the mode page says
// online play is not available and the other views return at once. Their decisions are the
// plain functions of netplay_rules.h; their state is np_state() (netplay_state.h). No SDL, file
// or platform call here: services come through NetplayServices. Texts from the host or a peer
// are drawn unformatted. Interface thread only.
#pragma once
#include <cstddef>

#include "launcher/api/netplay.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"

struct LauncherModel;

// Views, once per frame while shown.
void draw_netplay_mode_page(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_signin_page(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay(LauncherModel* m, const LauncherTheme& theme);
// Modals, every frame (each draws only while open).
void draw_netplay_player_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_host_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_report_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_network_settings_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_join_lobby_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_join_direct_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_netplay_moderation_modal(LauncherModel* m, const LauncherTheme& theme);
// The lobby's settings modal content (opened and framed by the lobby room).
void draw_lobby_room_panel(LauncherModel* m, const LauncherTheme& theme,
                           const VortiqLauncherCNetplayCallbacks* np);
void draw_lobby_match_settings(LauncherModel* m, const LauncherTheme& theme,
                               const VortiqLauncherCNetplayCallbacks* np, bool editable);
// Chat: one panel for both chats; the lobby chat with its not-available text.
struct ChatPanelIo {
    void* user_data;
    int32_t (*send)(void* user, const char* text);
    int32_t (*count)(void* user);
    int32_t (*get)(void* user, int32_t index, VortiqLauncherCNetplayChatLine* out);
};
struct ChatPanelTexts {
    const char* id;
    const char* title; // null or empty: none
    const char* hint;
    const char* placeholder;
    const char* failure;
};
void draw_chat_panel(LauncherModel* m, const LauncherTheme& theme, const ChatPanelIo& io,
                     const ChatPanelTexts& texts, char* input, size_t input_size, int32_t* seen,
                     uint8_t* refocus);
void draw_lobby_chat(LauncherModel* m, const LauncherTheme& theme,
                     const VortiqLauncherCNetplayCallbacks* np, bool in_tab);
// The right-click menu of the last drawn item for a player (message id may be null).
void np_player_menu(LauncherModel* m, const LauncherTheme& theme, const char* player_id,
                    const char* name, const char* message_id);
// The footer bands at row_y from x0 over width w: the browse view's (Host Lobby, Network
// Settings, Refresh, Join Direct or Automatch) and the lobby view's (Leave Lobby, the room's
// settings and mods, PLAY).
void draw_netplay_footer(LauncherModel* m, const LauncherTheme& theme, float x0, float row_y,
                         float w);
void draw_lobby_footer(LauncherModel* m, const LauncherTheme& theme, float x0, float row_y,
                       float w);
// Small widgets of every netplay list.
bool np_mode_card(const LauncherTheme& theme, const char* id, const char* title,
                  const char* description, float width, bool online);
void np_draw_country_flag(const LauncherTheme& theme, const char* code);
void np_copyable_readonly_input(const char* id, const char* text, size_t capacity,
                                const LauncherTheme& theme);
// A peer's or host's text in its emoji display form (out[size]); as it is without the service.
const char* np_display(const char* text, char* out, size_t size);
// The lobby room (view 7) with its seat rows and modals, the lobby's mods, and automatch; their
// decisions are lobby.h.
struct LobbySeatView;
void draw_lobby(LauncherModel* m, const LauncherTheme& theme);
void lobby_pick_game_rom(LauncherModel* m);
void draw_lobby_seat_row(LauncherModel* m, const LauncherTheme& theme,
                         const VortiqLauncherCNetplayCallbacks* np, const LobbySeatView& view,
                         int row, const LobbySeatView* views, int view_count, bool local_is_host,
                         float line_height);
void draw_lobby_mods_modal(LauncherModel* m, const LauncherTheme& theme,
                           const VortiqLauncherCNetplayCallbacks* np, bool local_is_host);
void draw_lobby_mod_files_popup(LauncherModel* m, const LauncherTheme& theme,
                                const VortiqLauncherCNetplayCallbacks* np, bool local_is_host);
void draw_netplay_automatch_modal(LauncherModel* m, const LauncherTheme& theme);
