// The netplay screens' own state: what they keep between frames beyond the model's netplay
// fields (player name, lobby name, advertised address and port, selected row, the match
// settings D and P with their manual flags and the rollback flag, the lobby chat's draft and
// last-shown number, max players). One record per process, reached through np_state(), as a
// back end keeps its data; the lobby room and the shell's netplay footers read and write it
// too. Texts are always terminated; sizes are the limits the screens enforce. Interface thread
// only. np_reset_state() (tests) puts every field back to its start value.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/api/netplay.h"

constexpr int kNetplayStatusSize = 160;
constexpr int kNetplayMaxAddresses = 8;
constexpr int kNetplayBlockListSize = 10496;

enum : int32_t { kBrowseLan = 1, kBrowseOnline = 2 };

// One chat panel's fields: its input text, the sequence number of the last line shown and
// whether the input takes the keyboard focus on the next frame.
struct NetplayChat {
    char input[256];
    int32_t seen;
    uint8_t refocus;
};

struct ImGuiInputTextCallbackData;

// What the shell lends the screens; every member may be null (texts are then drawn as they
// are, flags as their letters, and the waiting timers never expire).
struct NetplayServices {
    double (*now_seconds)(); // a monotonic clock
    bool (*script_active)(); // an automation script runs: the match launch logs its line
    // Emoji in interface text: display form for drawing, plain UTF-8 back (out: 1,024 bytes),
    // the text-field callback that keeps display form while typing.
    void (*emoji_display)(const char* text, char* out, size_t size);
    void (*emoji_restore)(const char* display, char* out);
    int (*emoji_input_callback)(ImGuiInputTextCallbackData* data);
    // The colour-emoji renderer's name (null or "none": none) and the flag sheet's flags.
    const char* (*emoji_backend)();
    bool (*flag_drawn)(char first, char second);
    // The folder below which "saves/netplay" lives; null: the working folder.
    const char* settings_folder;
};

struct NetplayState {
    char status[kNetplayStatusSize]; // the status line of every netplay screen
    int32_t browse_mode;             // kBrowseLan or kBrowseOnline
    // Player Name modal
    uint8_t name_open, name_asked;
    char name_error[128];
    char name_edit[64];
    // Host Lobby modal
    uint8_t host_open, host_as_lan;
    char host_error[128];
    char host_password[64];
    char host_create_status[160];
    char preferred_ip[64];
    VortiqLauncherCNetplayAddress addresses[kNetplayMaxAddresses];
    int32_t address_count;
    // The room this player created or joined
    uint8_t room_is_lan;
    char room_lan_address[96];
    int32_t room_size_cache; // 0 or less while no size is stored
    char public_ip[64];
    uint8_t public_ip_fetched;
    // Prompts and modals the shell draws or opens
    uint8_t password_prompt_open, join_direct_open;
    char join_password[64]; // wiped once the join is done or put off; never logged
    uint8_t network_settings_open, lobby_settings_open, lobby_mods_open;
    char server_before[256]; // the lobby server address as Network Settings found it
    uint8_t automatch_open, match_found_opened;
    uint8_t lobby_settings_synced; // false: the host's match settings are read again
    // Report Message modal and the moderation list
    uint8_t report_open;
    char report_message_id[40];
    char report_name[64];
    int32_t report_reason;
    char report_note[512];
    char report_error[160];
    uint8_t moderation_open;
    int32_t lobby_side_tab;  // 0 cartridges, 1 chat
    NetplayChat server_chat; // the lobby chat's text and number are the model's
    uint8_t lobby_chat_refocus;
    // Timers of the sign-in waits (seconds of now_seconds, 0 when not waiting)
    double quiet_signin_since, signin_waiting_since;
    uint8_t network_settings_loaded;
    // Block-list push and error codes
    bool was_connected;
    std::string last_blocks;
    std::string last_error_code; // the code already acted on, for tables without clear_error
    // Match launch: a failed mod commit waits for a new reason to try again
    bool launch_held;
    uint64_t frame, launch_frame;
    std::string launch_reason; // what the failed commit depended on
    NetplayServices services;
};

NetplayState& np_state();
void np_reset_state();
// Once per frame by every netplay view, before the table is pumped: the frame number the
// launch hold compares.
void np_frame_begin();
void np_set_status(const char* text);
// Zeroes a password buffer whole, in a way the compiler keeps.
void np_wipe_secret(char* buffer, size_t size);
// "format" with one text argument into the status line; the argument is never a format.
void np_set_status_text(const char* format, const char* arg);
