// np_*: the decisions of the netplay screens as plain functions over the model, the netplay
// state (netplay_state.h) and the host's netplay table, so unit tables call them without a
// window. Every function tests the netplay-offered flag, the table and each member it needs
// before calling it; without them it does nothing and answers 0, false or the empty text.
// Texts from the host or a peer are data, never formats. Failures end in one line of the
// netplay status line (or the modal's own error) and leave the rest as it was. Interface thread
// only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/api/netplay.h"

struct LauncherModel;

// The table when netplay is offered with one, else null.
const VortiqLauncherCNetplayCallbacks* np_table(const LauncherModel* m);
// A host text, or "" for none.
const char* np_text(const char* host_text);
// pump once for the frame (and the frame counter of the netplay state).
void np_pump(const LauncherModel* m);

// Mode, sign-in and player name.
enum : int32_t { kSigninNone = 0, kSigninWaiting = 1, kSigninDone = 2, kSigninFailed = 3 };
const char* np_effective_name(const LauncherModel* m);
void np_open_name_modal(LauncherModel* m);
extern const char* const kNpNotAvailable; // "Online play is not available in this build."
struct NpOnlineCard {
    const char* description;
    bool enabled;
    bool available;      // sign-in is offered
    int32_t state;       // signin_state, 0 without it
    bool checking;       // a saved sign-in is being checked
    bool still_checking; // ... for more than 5 s
};
// The online card for this frame; starts or stops the quiet sign-in timer at now (seconds).
NpOnlineCard np_online_card(const LauncherModel* m, double now);
void np_choose_lan(LauncherModel* m);
// Signed in: the browse view in online mode; otherwise the sign-in page.
void np_choose_online(LauncherModel* m, int32_t state);
// The sign-in page's move on to the browse view once signed in.
void np_signed_in(LauncherModel* m);
// Save in the name modal; true when it closed.
bool np_save_player_name(LauncherModel* m);
void np_cancel_player_name(LauncherModel* m);
// "Sign in with Discord" in the name modal: the error it leaves.
void np_modal_signin(LauncherModel* m);
void np_connect_and_list(LauncherModel* m);

// Lobby browser and the network settings file.
constexpr const char* kNpNetworkSettingsFolder = "saves";
constexpr const char* kNpNetworkSettingsSub = "netplay";
constexpr const char* kNpNetworkSettingsName = "network settings";
// "saves/netplay/network settings" with the platform's separator, below folder (the working
// folder when empty).
std::string np_network_settings_path(const char* folder);
struct NpNetworkSettings {
    std::string lobby_url, preferred_ip, preferred_port; // empty: not in the file
};
NpNetworkSettings np_parse_network_settings(const std::string& text);
std::string np_network_settings_text(const LauncherModel* m);
// Reads the file once per run and tells the table; refreshes the address list.
void np_load_network_settings(LauncherModel* m, const char* folder);
bool np_save_network_settings(const LauncherModel* m, const char* folder);
void np_join_selected(LauncherModel* m);
// The browse view's connection line for this frame.
void np_browse_connection_status(const LauncherModel* m);
// The lobby list's first time in a view: ask for it and select nothing.
void np_browse_request_list(LauncherModel* m);
bool np_online_panel_laid_out(const LauncherModel* m, float available_width);
std::string np_lobby_title(const VortiqLauncherCNetplayLobby& lobby);
std::string np_lobby_players(const VortiqLauncherCNetplayLobby& lobby);
std::string np_lobby_spectators(const VortiqLauncherCNetplayLobby& lobby); // "No" when none
std::string np_lobby_latency(const VortiqLauncherCNetplayLobby& lobby);    // "—" when unknown
// Two letters (case ignored, upper-cased) into out[3]; false when the code is not two letters.
bool np_country_letters(const char* code, char out[3]);

// Host Lobby.
void np_refresh_host_ip(LauncherModel* m);
bool np_port_text_ok(const char* port);
bool np_create_lobby_enabled(const LauncherModel* m);
// Max players kept within 2..8 and the game's largest room for the host's kind of room.
int np_host_max_players(const LauncherModel* m);
// The sizes the combo offers (2..count), and whether it is locked.
int np_host_size_count(const LauncherModel* m);
// Choosing n players: stores it and takes the table's rollback default for n.
void np_host_choose_size(LauncherModel* m, int n);
// Create Lobby; true when the room was created and the modal closed.
bool np_create_lobby(LauncherModel* m, const char* settings_folder);
// The footer's Host Lobby action: refuses for media netplay does not allow (status line),
// asks for a name first, then prepares and opens the modal.
void np_open_host_modal(LauncherModel* m);
// The footer's Refresh action: a new lobby list (LAN rescan, or the lobby server).
void np_refresh_list(LauncherModel* m);

// Network Settings, Join Lobby (the password prompt) and Join Direct.
// The footer's Network Settings action: the form starts from the table's server address.
void np_open_network_settings(LauncherModel* m);
void np_cancel_network_settings(LauncherModel* m);
// Save (or Enter): tells the table, writes the settings file and connects; true when it closed.
bool np_confirm_network_settings(LauncherModel* m, const char* settings_folder);
// Join with the prompt's password; true when joined and the prompt closed.
bool np_join_with_password(LauncherModel* m);
void np_close_password_prompt();
// The Join Direct address: outer blanks trimmed; false when nothing is left or a blank or
// control character remains inside.
bool np_direct_host(const char* text, std::string* host);
bool np_join_direct_enabled(const LauncherModel* m);
bool np_join_direct(LauncherModel* m);
void np_close_join_direct();

// Match settings and match start.
int np_auto_input_delay(int rtt_ms, bool rollback);
int np_auto_prediction(int delay);
int np_lobby_max_peer_rtt_ms(const VortiqLauncherCNetplayCallbacks* np);
bool np_lobby_start(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np);
void np_try_launch(LauncherModel* m);
// A failed mod commit holds the launch; this lets it try once more.
void np_launch_retry();
// What a failed mod commit depended on: the start record, the game file, the provider's
// features, the room's mod plan and the local missing files. A held launch tries again when it
// changes.
std::string np_launch_reason(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                             const VortiqLauncherCNetplayMatch& match);
// Reads the host's settings (guest: every frame; host: once per opening).
void np_sync_match_settings(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                            bool editable);
void np_set_input_delay(LauncherModel* m, int frames);
void np_set_input_prediction(LauncherModel* m, int frames);
// The LAN room's address text split at its last ':' (port "7777" without one).
void np_split_lan_address(const char* text, std::string* address, std::string* port);
// The ROOM panel's public address, asked for once per run.
const char* np_public_address(LauncherModel* m);

// Chat, reports and the player menu.
struct NpReason {
    const char* key;
    const char* label;
};
constexpr int kNpReasonCount = 7;
extern const NpReason kNpReasons[kNpReasonCount];
// The message without its outer blanks; false when nothing is left.
bool np_chat_trim(const char* text, std::string* out);
void np_open_report(LauncherModel* m, const char* message_id, const char* name);
bool np_report_enabled(const LauncherModel* m);
// Send Report; true when it was sent and the modal closed.
bool np_send_report(LauncherModel* m);
// The player menu's choices: the moderation level to set for id.
int np_ignore_toggle_level(int level);
int np_block_toggle_level(int level);

// Errors and the block-list push.
void np_ingest_last_error(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np);
void np_push_blocks(LauncherModel* m);

// The local player's seat in the current room; 0 when none is found.
int np_guess_local_seat(const LauncherModel* m);
