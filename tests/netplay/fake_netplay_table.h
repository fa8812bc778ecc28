// A netplay table for tests: every member records its name and answers from the fields below,
// so a test sets the host's answers and reads back what the screens called. A small in-memory
// lobby server: create_room adds the local room to the lobby list and seats the local player;
// join_room seats the player in a listed room. Members can be removed one by one (the matrix
// of host configurations); a removed member is null in the table and must never be reached.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/api/netplay.h"

namespace netplay_test {

constexpr int kMembers = 125;

struct FakeNetplay {
    VortiqLauncherCNetplayCallbacks table{};
    std::vector<std::string> calls;

    // Answers
    std::string server = "lobby.example:9000";
    int32_t connected = 0, connecting = 0;
    bool connect_succeeds = true; // connect makes connected 1
    std::string default_name = "Guest";
    std::vector<VortiqLauncherCNetplayLobby> lobbies;
    std::vector<VortiqLauncherCNetplayMember> members;
    std::vector<VortiqLauncherCNetplayAddress> addresses;
    std::string local_ip = "192.168.1.20", public_ip = "203.0.113.7";
    int32_t create_result = 0, join_result = 0, start_result = 0;
    int32_t in_room = 0, local_is_host = 0, room_size = 2;
    int32_t match_ready = 0;
    // Above 0: that many pumps after a room is created a match waits (the other player joined
    // and the host started), with the slot and delay of match.
    int32_t match_delay_pumps = 0;
    int32_t pumps_to_match = -1;
    VortiqLauncherCNetplayMatch match{};
    std::string error_code;
    int32_t input_delay = 6, input_prediction = 10, rollback = 1, multitap = 0;
    int32_t room_kinds = 0, room_kind = 0, spectators_allowed = 0;
    int32_t mods_missing = 0;
    std::vector<VortiqLauncherCNetplayChatLine> chat, server_chat;
    int32_t chat_result = 0;
    std::vector<VortiqLauncherCNetplayOnlinePlayer> online;
    int32_t name_rejected = 0;
    int32_t signin_available = 1, signin_state = 0, signin_start_result = 0;
    std::string account = "Ace", handle = "ace", signin_error = "";
    int32_t report_result = 0;
    std::string block_list;
    int32_t block_pushes = 0;
    int32_t browse_mode = 0;
    std::vector<VortiqLauncherCNetplayQueue> queues;
    int32_t automatch_state = 0, automatch_available = 1, automatch_seconds = 0;
    int32_t automatch_waiting = 0;
    // Non-empty: join_room answers -2 unless it is given this password (kept by the fake only
    // to compare; the launcher's side never stores one).
    std::string room_password;
    std::string matchmaking;
    int32_t room_max = 4, default_rollback_answer = -1;
    int32_t forced_relay = 0;
    std::string relay = "Relay: eu-west";
    std::vector<std::pair<int32_t, std::string>> connection_types;
    int32_t connection_type = 0;
    // What the calls carried
    std::string created_name, created_endpoint, created_password, joined_id, joined_endpoint;
    std::string last_chat, report_reason, report_note, server_url_set, player_name_set;
    int32_t created_lan = -1, created_players = 0;
    bool joined_with_password = false;

    FakeNetplay();
    // Nulls member i (1..125) of the table.
    void remove_member(int i);
    // The number of calls of a member.
    int count(const std::string& name) const;
    void add_lobby(const char* id, const char* name, int players, int max_players, int latency);
    void add_member(const char* name, int seat, int rtt, bool local);
};

// The member names in table order; names[0] is user_data.
const char* member_name(int i);

} // namespace netplay_test
