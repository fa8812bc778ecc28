// np_lobby_* / lobby_*: the lobby room's decisions as plain functions over the model, the
// netplay state and the host's netplay table: the per-frame room snapshot, the chat's unread
// state, seat drops and the seat rows' labels, the mods' missing files and their labels, the
// "Mod files needed" open rule, automatch joins, leaving a room and the automation script's
// netplay verbs. Every function tests the netplay-offered flag, the table and each member it
// needs first; a missing member is never called. Host and peer texts are data, never formats,
// and host-filled records are terminated after every fill. Failures end in one status line.
// The lobby room's own state between frames is np_lobby_room(). Interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "launcher/api/netplay.h"

struct LauncherModel;

constexpr int kLobbySeats = 8;
constexpr int kLobbySpectatorRows = 4;

struct LobbySnapshot {
    VortiqLauncherCNetplayMember seats[kLobbySeats];
    uint8_t seat_taken[kLobbySeats];
    VortiqLauncherCNetplayMember spectators[kLobbySpectatorRows];
    uint8_t spectator_taken[kLobbySpectatorRows];
    int32_t room_size;       // 2..8
    int32_t spectator_count; // 0..4
    int32_t spectator_base;
    int32_t seated;
    int32_t member_count; // players and spectators, as member_count answered
    int32_t needs_mods;
    char needs_mods_names[160];
    int32_t needs_files;
    char needs_files_list[256];
    int32_t local_missing;
    char local_missing_labels[160];
    bool cant_launch, local_is_host, dev_uded;
};

// One table of seats as the seat rows see it.
struct LobbySeatView {
    const VortiqLauncherCNetplayMember* members;
    const uint8_t* taken;
    int32_t count;
    int32_t first_seat; // global seat index of row 0
    bool spectator;
    const char* prefix; // "P" or "S"
};

// What the lobby room keeps between frames; np_lobby_room_reset() (tests, a new run) clears it.
struct LobbyRoomState {
    double swap_decline_until;  // interface clock seconds; 0 at start
    bool rom_dismissed;         // "Game ROM needed" was put off with "Later"
    std::string files_seen;     // signature of the last missing-files list
    bool files_open;            // "Mod files needed" should be open
    int32_t chat_previous_last; // newest chat sequence number of the previous frame
};
LobbyRoomState& np_lobby_room();
void np_lobby_room_reset();

// Snapshot of the room for this frame (zeroed first); m or np null leaves it zeroed.
void np_lobby_snapshot(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                       LobbySnapshot* out);
// The player table, then the spectator table when the room has spectator rows; the count.
int np_lobby_views(const LobbySnapshot& s, LobbySeatView views[2]);
// The chat tab's unread mark for this frame; advances the previous-frame number and resets
// *last_shown when a new conversation began (or when there are no lines).
bool np_lobby_chat_unread(const VortiqLauncherCNetplayCallbacks* np, int32_t* last_shown);

// Seat rows.
// The drag payload: exactly one 32-bit seat index, anything else is refused.
bool np_seat_payload(const void* data, int size, int32_t* seat);
bool np_seat_draggable(const VortiqLauncherCNetplayCallbacks* np,
                       const VortiqLauncherCNetplayMember& member, bool taken, bool local_is_host);
// A row dropped on row `row` of views[target] with the dragged row's global seat; the calls
// and the status line as the drop rules say.
void np_seat_drop(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                  const LobbySeatView* views, int view_count, int target, int row,
                  int32_t source_seat, bool local_is_host);
enum class NpInk { text, muted, good, warn };
struct NpSeatStatus {
    const char* label;
    NpInk ink;
    std::string tooltip; // empty: none
};
NpSeatStatus np_seat_status(const LauncherModel* m, const VortiqLauncherCNetplayMember& member,
                            bool taken, bool spectator_table);
// The kick cell: true when the button is offered; otherwise *why is its tooltip.
bool np_seat_kick_offered(const VortiqLauncherCNetplayCallbacks* np,
                          const VortiqLauncherCNetplayMember& member, bool taken,
                          bool spectator_table, bool local_is_host, const char** why);
struct NpCardToggle {
    bool card_in, clickable;
    bool has_something; // a card to bring, or (guest cards off) a capable launcher
    std::string tooltip;
};
NpCardToggle np_card_toggle(const VortiqLauncherCNetplayCallbacks* np,
                            const VortiqLauncherCNetplayMember& member, bool local_is_host);
// Whether the P2 memory-card toggle is drawn on a row: the PlayStation profile, the table's
// set_guest_memory_card, the player table's seat 2, and somebody in it.
bool np_card_toggle_shown(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                          bool spectator_table, int32_t seat, bool taken);
// The local player's slot-1 card can be brought (enabled and, once inspected, usable).
int np_local_has_card(const LauncherModel* m);
// A click on the toggle of member's row.
void np_card_toggle_click(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                          const VortiqLauncherCNetplayMember& member, bool local_is_host);

// Mods of the room.
struct LobbyMissingFile {
    std::string package_id, feature_id, mod_title;
    VortiqLauncherCModResource resource;
};
std::vector<LobbyMissingFile> lobby_local_missing_files(const LauncherModel* m,
                                                        const VortiqLauncherCNetplayCallbacks* np);
std::string lobby_files_labels(const LauncherModel* m, const char* list);
// "package/feature/slot;" for every entry.
std::string lobby_missing_signature(const std::vector<LobbyMissingFile>& files);
// The popup's open rule: a new, longer list opens it; the same, a same-sized or a shorter one
// leaves it as it is; no list closes it.
void lobby_files_open_decision(const std::string& signature, std::string* seen, bool* open);

// Automatch: joins a queue (empty id: the default one); refusals in the status line.
void np_automatch_queue(LauncherModel* m, const char* queue_id);
// The footer's "Leave Lobby" and the script's "leave": forget the room and go back to browse.
void np_leave_lobby(LauncherModel* m);

// The netplay footers.
// The lobby footer's PLAY for the host: enabled, or the tooltip that says why not.
struct NpLobbyPlay {
    bool enabled;
    const char* why; // null when enabled
};
NpLobbyPlay np_lobby_play_gate(const LobbySnapshot& s);
// The browse footer's automatch button for this frame.
struct NpAutomatchButton {
    bool supported, offered, enabled;
    int32_t state; // 0 idle, 1 queued, 2 and 3 an offer waits; -2 without the state member
    int32_t waiting, seconds;
    std::string label;   // "⚡ Automatch" or "⚡ Queued m:ss", before the emoji display form
    const char* tooltip; // also while disabled
};
NpAutomatchButton np_automatch_button(const LauncherModel* m);
// Pressing it: leave the queue, pick one of several, or queue for the default one.
void np_automatch_press(LauncherModel* m);

// What the shell asks of the lobby each frame.
// In a room (in_room, or without it the LAN-room flag): the lobby view; out of one while it is
// shown: back to the browse view with the room's modals closed.
void np_track_lobby(LauncherModel* m);
// The header's "Mods: ..." line over the enabled, listed features; empty without a provider.
std::string np_lobby_mods_summary(const VortiqLauncherCModProvider* p);
// A file dropped on the window: true when it went to the cartridge library as the lobby's
// battery save (the lobby view, in a room, a library without its own cartridge picker and not
// busy, a ".sav" or ".srm" name).
bool np_lobby_drop_save(LauncherModel* m, const char* path);
// The script's netplay verbs: 1 done, 0 not yet, -1 failed.
int np_debug_lan_command(LauncherModel* m, const char* command);
// A whole decimal number within lo..hi covering all of text; false otherwise.
bool np_parse_whole(const char* text, long lo, long hi, long* out);
