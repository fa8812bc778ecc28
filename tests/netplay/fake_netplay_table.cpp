/*
 * Stands in for a netplay service by filling a C callback table with functions that work on one
 * in-memory object. Each callback first goes through F, which turns the user pointer back into the
 * fake and logs the member's name, then answers from a field, changes one, or returns a fixed
 * value. Tests set the fields beforehand, run launcher code over the table, and afterwards read
 * the fields and the log. A few callbacks carry state between calls: creating a room can arm a
 * countdown that pumping runs down until a match is ready. Single members can also be nulled by
 * index to imitate a service that lacks them.
 */
#include "tests/netplay/fake_netplay_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace netplay_test {
namespace {
// Position is meaning here: entry i names the pointer in slot i of the callback struct, so the
// order has to follow the struct's declaration, reserved slots included. Leaving out a reserved
// name would shift all later ones, and remove_member would clear a different callback than
// member_name reports. The spelling must also match the string the callback passes to F, or
// counting by name finds nothing.
const char* const kNames[kMembers + 1] = {"user_data",
                                          "server_url",
                                          "set_server_url",
                                          "connect",
                                          "connected",
                                          "pump",
                                          "set_player_name",
                                          "default_player_name",
                                          "refresh_lobbies",
                                          "lobby_count",
                                          "lobby_get",
                                          "local_address",
                                          "public_address",
                                          "create_room",
                                          "join_room",
                                          "leave_room",
                                          "in_room",
                                          "local_is_host",
                                          "member_count",
                                          "member_get",
                                          "move_member",
                                          "reserved1",
                                          "reserved2",
                                          "set_mods_ready",
                                          "start_match",
                                          "match_ready",
                                          "match_consume",
                                          "match_take",
                                          "local_address_get",
                                          "kick",
                                          "last_error_code",
                                          "clear_error",
                                          "input_delay",
                                          "set_input_delay",
                                          "online_hint_a",
                                          "reserved3",
                                          "room_size",
                                          "online_hint_b",
                                          "reserved4",
                                          "rollback_enabled",
                                          "set_rollback_enabled",
                                          "input_prediction",
                                          "set_input_prediction",
                                          "multitap_analog",
                                          "set_multitap_analog",
                                          "connecting",
                                          "reserved5",
                                          "reserved6",
                                          "reserved7",
                                          "reserved8",
                                          "download_cancel",
                                          "download_percent",
                                          "download_error",
                                          "room_kinds_supported",
                                          "room_kind",
                                          "set_room_kind",
                                          "lobby_mods_changed",
                                          "mod_plan_count",
                                          "mod_plan_get",
                                          "mods_missing_count",
                                          "download_all",
                                          "downloads_supported",
                                          "download_one",
                                          "download_entry_percent",
                                          "move_to_seat",
                                          "request_swap",
                                          "swap_request_get",
                                          "answer_swap",
                                          "swap_status",
                                          "clear_swap_status",
                                          "spectators_allowed",
                                          "set_spectators_allowed",
                                          "spectators_enabled",
                                          "spectator_count",
                                          "reserved9",
                                          "reserved10",
                                          "spectator_seat_base",
                                          "set_guest_memory_card",
                                          "guest_memory_cards_allowed",
                                          "set_guest_memory_cards_allowed",
                                          "chat_send",
                                          "chat_count",
                                          "chat_get",
                                          "host_may_spectate",
                                          "online_player_count",
                                          "online_player_get",
                                          "server_chat_send",
                                          "server_chat_count",
                                          "server_chat_get",
                                          "check_name",
                                          "signin_available",
                                          "signin_start",
                                          "signin_state",
                                          "account_name",
                                          "account_handle",
                                          "signin_error",
                                          "sign_out",
                                          "check_account_name",
                                          "report_message",
                                          "set_block_list",
                                          "set_browse_mode",
                                          "automatch_available",
                                          "automatch_queue_count",
                                          "automatch_queue_get",
                                          "automatch_join",
                                          "automatch_leave",
                                          "automatch_state",
                                          "automatch_queue_seconds",
                                          "automatch_waiting_count",
                                          "automatch_offer_get",
                                          "automatch_answer",
                                          "matchmaking_message",
                                          "connection_type_count",
                                          "connection_type_get",
                                          "connection_type",
                                          "set_connection_type",
                                          "room_max_players",
                                          "default_rollback",
                                          "accept_launch_record",
                                          "reserved11",
                                          "network_option_a",
                                          "relay_info",
                                          "set_local_ready",
                                          "forced_relay",
                                          "network_option_b",
                                          "connection_type_label"};

// The call is logged before the callback does its work, so calls that go on to fail or are refused
// still count. Returning the fake lets a callback log and read a field in one expression.
FakeNetplay* F(void* u, const char* name) {
    auto* f = static_cast<FakeNetplay*>(u);
    f->calls.emplace_back(name);
    return f;
}

// N is deduced from the destination array, so passing a plain pointer does not compile and the
// size cannot be mismatched. Text that is too long is cut and still terminated: "lobby" into a
// char[4] becomes "lob".
template <size_t N>
void put(char (&dst)[N], const std::string& s) {
    std::snprintf(dst, N, "%s", s.c_str());
}

// Shared by the list getters, which return 1 with the entry copied or 0 with *out left as it was.
// For a list of two, indexes 0 and 1 succeed while 2 and -1 give 0. The out pointer has to be
// valid whenever the index is.
template <class T>
int32_t get_at(const std::vector<T>& v, int32_t i, T* out) {
    if (i < 0 || static_cast<size_t>(i) >= v.size()) return 0;
    *out = v[static_cast<size_t>(i)];
    return 1;
}
} // namespace

// kMembers itself is a valid index, because slot 0 holds user_data and the callbacks run from 1 to
// kMembers. Other values give an empty string rather than null.
const char* member_name(int i) { return i >= 0 && i <= kMembers ? kNames[i] : ""; }

void FakeNetplay::add_lobby(const char* id, const char* name, int players, int max_players,
                            int latency) {
    // Zeroed first, so lobby fields without a parameter here read as 0 or empty.
    VortiqLauncherCNetplayLobby l{};
    put(l.id, id);
    put(l.name, name);
    l.players = players;
    l.max_players = max_players;
    l.latency_ms = latency;
    lobbies.push_back(l);
}

void FakeNetplay::add_member(const char* name, int seat, int rtt, bool local) {
    // The host flag stays 0 for members added this way; create_room sets it afterwards on the
    // member it adds. The seat is taken as given, without a check that it is free.
    VortiqLauncherCNetplayMember m{};
    put(m.name, name);
    m.seat = seat;
    m.rtt_ms = rtt;
    m.local = local ? 1 : 0;
    members.push_back(m);
}

// Compares whole names, so "connect" does not count "connected" or "connecting". The log is not
// trimmed here; a test that wants a fresh count clears calls itself.
int FakeNetplay::count(const std::string& name) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

void FakeNetplay::remove_member(int i) {
    // Index 0 is refused because it is user_data, which the remaining callbacks need to find the
    // fake.
    if (i < 1 || i > kMembers) return;
    // Treats the table as a row of pointers, which holds while each member is a single
    // pointer-sized field. Index 3, for example, is "connect" in kNames and the third callback in
    // the struct. A field of another size would break this mapping for the slots after it.
    reinterpret_cast<void**>(&table)[i] = nullptr;
}

// The lambdas capture nothing, which is what lets them convert to plain C function pointers; their
// state arrives through the user pointer. The reserved slots are not assigned here.
FakeNetplay::FakeNetplay() {
    VortiqLauncherCNetplayCallbacks& t = table;
    // The table points back at this very object. A copied fake would carry a table that still logs
    // to and changes the original, so tests should use the fake in place.
    t.user_data = this;
    // The pointer leads into the fake's own string and holds until that string is changed or the
    // fake is destroyed. The other callbacks that return c_str() work the same way.
    t.server_url = [](void* u) { return F(u, "server_url")->server.c_str(); };
    t.set_server_url = [](void* u, const char* url) {
        // Kept apart from server, so the test sees what the launcher sent while server_url goes on
        // answering the old value.
        F(u, "set_server_url")->server_url_set = url;
    };
    t.connect = [](void* u) {
        FakeNetplay* f = F(u, "connect");
        // A failed connect changes nothing and sets no error code; a test that wants one fills
        // error_code itself.
        if (f->connect_succeeds) f->connected = 1;
    };
    t.connected = [](void* u) { return F(u, "connected")->connected; };
    t.pump = [](void* u) {
        FakeNetplay* f = F(u, "pump");
        // Counts down and fires once. With pumps_to_match at 2, the first pump leaves 1 and the
        // second reaches 0 and readies the match; later pumps stop at the > 0 test. A value of 0
        // therefore means that no match is pending.
        if (f->pumps_to_match > 0 && --f->pumps_to_match == 0) {
            f->match_ready = 1;
            f->match.enabled = 1;
        }
    };
    t.set_player_name = [](void* u, const char* n) {
        // Does not alter default_name, so create_room still seats the host under the default name.
        F(u, "set_player_name")->player_name_set = n;
    };
    t.default_player_name = [](void* u) {
        return F(u, "default_player_name")->default_name.c_str();
    };
    // Recorded only: the lobby list stays as the test built it, and a refresh neither adds nor
    // drops entries.
    t.refresh_lobbies = [](void* u) { F(u, "refresh_lobbies"); };
    t.lobby_count = [](void* u) {
        return static_cast<int32_t>(F(u, "lobby_count")->lobbies.size());
    };
    t.lobby_get = [](void* u, int32_t i, VortiqLauncherCNetplayLobby* out) {
        return get_at(F(u, "lobby_get")->lobbies, i, out);
    };
    t.local_address = [](void* u, char* out, int32_t cap) {
        FakeNetplay* f = F(u, "local_address");
        // Written even when there is no address, so the caller gets an empty string along with the
        // 0 result. An address longer than the buffer is cut to cap - 1 characters.
        std::snprintf(out, static_cast<size_t>(cap), "%s", f->local_ip.c_str());
        return f->local_ip.empty() ? 0 : 1;
    };
    t.public_address = [](void* u, char* out, int32_t cap) {
        FakeNetplay* f = F(u, "public_address");
        std::snprintf(out, static_cast<size_t>(cap), "%s", f->public_ip.c_str());
        return f->public_ip.empty() ? 0 : 1;
    };
    t.create_room = [](void* u, const char* name, const char* endpoint, const char* password,
                       VortiqLauncherCSettings*, int32_t lan, int32_t players) {
        FakeNetplay* f = F(u, "create_room");
        // The arguments are saved before the result is looked at, so a test can inspect what was
        // asked for even when creation is set to fail.
        f->created_name = name;
        f->created_endpoint = endpoint;
        f->created_password = password;
        f->created_lan = lan;
        f->created_players = players;
        // A nonzero result leaves at once, with no lobby, member or room flag changed.
        if (f->create_result != 0) return f->create_result;
        // The lobby id is built from the endpoint, so the endpoint "host1" gives "lan:host1". The
        // new lobby shows one player, the host, and a latency of 0.
        std::string id = std::string("lan:") + endpoint;
        f->add_lobby(id.c_str(), name, 1, players, 0);
        f->in_room = 1;
        f->local_is_host = 1;
        f->room_size = players;
        // The creator takes seat 0 as the local member. back() on the next line has to follow
        // directly, since it marks the member just added as host.
        f->add_member(f->default_name.c_str(), 0, 0, true);
        f->members.back().host = 1;
        // Arms the countdown that pump runs down. With match_delay_pumps at 0 the room simply
        // waits, and a match becomes ready only if the test sets it.
        if (f->match_delay_pumps > 0) f->pumps_to_match = f->match_delay_pumps;
        return 0;
    };
    t.join_room = [](void* u, const char* id, const char* password, const char* endpoint) {
        FakeNetplay* f = F(u, "join_room");
        f->joined_id = id;
        f->joined_endpoint = endpoint;
        // Both a null and an empty password count as joining without one.
        f->joined_with_password = password && *password;
        // The password is checked before join_result, so a wrong one gives -2 even when the join
        // is set to succeed. A null password is compared as empty text. With room_password empty
        // the check is skipped and whatever was typed is accepted.
        if (!f->room_password.empty() && f->room_password != (password ? password : "")) return -2;
        // Joining sets the flag but adds no member and leaves room_size alone; a test that needs a
        // filled room adds the members itself.
        if (f->join_result == 0) f->in_room = 1;
        return f->join_result;
    };
    // Clears the flag alone. Members, lobbies and local_is_host keep their values, so a test that
    // creates a second room in the same fake finds the first room's entries still listed.
    t.leave_room = [](void* u) { F(u, "leave_room")->in_room = 0; };
    t.in_room = [](void* u) { return F(u, "in_room")->in_room; };
    t.local_is_host = [](void* u) { return F(u, "local_is_host")->local_is_host; };
    t.member_count = [](void* u) {
        return static_cast<int32_t>(F(u, "member_count")->members.size());
    };
    t.member_get = [](void* u, int32_t i, VortiqLauncherCNetplayMember* out) {
        return get_at(F(u, "member_get")->members, i, out);
    };
    // The comma expression logs the call and then yields the fixed 0. Callbacks written this way
    // ignore their other arguments and change no state.
    t.move_member = [](void* u, int32_t, int32_t) { return F(u, "move_member"), 0; };
    t.set_mods_ready = [](void* u, int32_t) { F(u, "set_mods_ready"); };
    t.start_match = [](void* u, VortiqLauncherCSettings*) {
        // Returns the configured result without readying a match; match_ready changes through
        // pump, through match_consume or by the test.
        return F(u, "start_match")->start_result;
    };
    t.match_ready = [](void* u) { return F(u, "match_ready")->match_ready; };
    t.match_consume = [](void* u) { F(u, "match_consume")->match_ready = 0; };
    t.match_take = [](void* u, VortiqLauncherCNetplayMatch* out) {
        FakeNetplay* f = F(u, "match_take");
        // Taking a match copies it and leaves match_ready set, so repeated takes succeed until
        // match_consume clears the flag. Before a match is ready, *out is left untouched.
        if (!f->match_ready) return 0;
        *out = f->match;
        return 1;
    };
    t.local_address_get = [](void* u, int32_t i, VortiqLauncherCNetplayAddress* out) {
        // Reads its own address list, which is separate from local_ip, so a test has to fill both
        // if the two should agree.
        return get_at(F(u, "local_address_get")->addresses, i, out);
    };
    t.kick = [](void* u, int32_t) { F(u, "kick"); };
    t.last_error_code = [](void* u) { return F(u, "last_error_code")->error_code.c_str(); };
    // Empties the string that last_error_code points into, so text needed later has to be copied
    // before the error is cleared.
    t.clear_error = [](void* u) { F(u, "clear_error")->error_code.clear(); };
    t.input_delay = [](void* u) { return F(u, "input_delay")->input_delay; };
    // Stored as given, without clamping, so the getter returns exactly what was set, even if it is
    // out of range.
    t.set_input_delay = [](void* u, int32_t v) { F(u, "set_input_delay")->input_delay = v; };
    t.online_hint_a = [](void* u) { return F(u, "online_hint_a"), 0; };
    t.room_size = [](void* u) { return F(u, "room_size")->room_size; };
    t.online_hint_b = [](void* u) { return F(u, "online_hint_b"), 0; };
    t.rollback_enabled = [](void* u) { return F(u, "rollback_enabled")->rollback; };
    t.set_rollback_enabled = [](void* u, int32_t v) { F(u, "set_rollback_enabled")->rollback = v; };
    t.input_prediction = [](void* u) { return F(u, "input_prediction")->input_prediction; };
    t.set_input_prediction = [](void* u, int32_t v) {
        F(u, "set_input_prediction")->input_prediction = v;
    };
    t.multitap_analog = [](void* u) { return F(u, "multitap_analog")->multitap; };
    t.set_multitap_analog = [](void* u, int32_t v) { F(u, "set_multitap_analog")->multitap = v; };
    t.connecting = [](void* u) { return F(u, "connecting")->connecting; };
    t.download_cancel = [](void* u) { F(u, "download_cancel"); };
    t.download_percent = [](void* u) { return F(u, "download_percent"), -1; };
    // Returns 0 without writing to the buffer, so its contents mean nothing to the caller after
    // this call.
    t.download_error = [](void* u, char*, int32_t) { return F(u, "download_error"), 0; };
    t.room_kinds_supported = [](void* u) { return F(u, "room_kinds_supported")->room_kinds; };
    t.room_kind = [](void* u) { return F(u, "room_kind")->room_kind; };
    t.set_room_kind = [](void* u, int32_t k) { F(u, "set_room_kind")->room_kind = k; };
    t.lobby_mods_changed = [](void* u) { F(u, "lobby_mods_changed"); };
    t.mod_plan_count = [](void* u) { return F(u, "mod_plan_count"), 0; };
    t.mod_plan_get = [](void* u, int32_t, VortiqLauncherCNetplayModPlanEntry*) {
        return F(u, "mod_plan_get"), 0;
    };
    // Comes from a field, while mod_plan_count is fixed at 0, so a test can report missing mods
    // without any plan entries to list.
    t.mods_missing_count = [](void* u) { return F(u, "mods_missing_count")->mods_missing; };
    t.download_all = [](void* u) { return F(u, "download_all"), 0; };
    t.downloads_supported = [](void* u) { return F(u, "downloads_supported"), 0; };
    t.download_one = [](void* u, int32_t) { return F(u, "download_one"), 0; };
    t.download_entry_percent = [](void* u, int32_t) { return F(u, "download_entry_percent"), -1; };
    t.move_to_seat = [](void* u, int32_t seat) {
        FakeNetplay* f = F(u, "move_to_seat");
        // An open seat takes the local player, as a server that agrees seats them there.
        for (const VortiqLauncherCNetplayMember& m : f->members)
            if (m.seat == seat) return 1;
        for (VortiqLauncherCNetplayMember& m : f->members)
            if (m.local) m.seat = seat;
        return 0;
    };
    t.request_swap = [](void* u, int32_t) { return F(u, "request_swap"), 0; };
    // Reports no request and leaves both output arguments unwritten.
    t.swap_request_get = [](void* u, char*, int32_t, int32_t*) {
        return F(u, "swap_request_get"), 0;
    };
    t.answer_swap = [](void* u, int32_t) { F(u, "answer_swap"); };
    t.swap_status = [](void* u) { return F(u, "swap_status"), 0; };
    t.clear_swap_status = [](void* u) { F(u, "clear_swap_status"); };
    t.spectators_allowed = [](void* u) { return F(u, "spectators_allowed")->spectators_allowed; };
    t.set_spectators_allowed = [](void* u, int32_t v) {
        // This value is read back by spectators_allowed alone; spectators_enabled and
        // spectator_count stay at 0 whatever is set here.
        F(u, "set_spectators_allowed")->spectators_allowed = v;
    };
    t.spectators_enabled = [](void* u) { return F(u, "spectators_enabled"), 0; };
    t.spectator_count = [](void* u) { return F(u, "spectator_count"), 0; };
    t.spectator_seat_base = [](void* u, int32_t) { return F(u, "spectator_seat_base"), 0; };
    t.set_guest_memory_card = [](void* u, int32_t, int32_t) { F(u, "set_guest_memory_card"); };
    t.guest_memory_cards_allowed = [](void* u) { return F(u, "guest_memory_cards_allowed"), 0; };
    t.set_guest_memory_cards_allowed = [](void* u, int32_t) {
        // The new value is dropped, so guest_memory_cards_allowed still answers 0 afterwards.
        F(u, "set_guest_memory_cards_allowed");
    };
    t.chat_send = [](void* u, const char* text) {
        FakeNetplay* f = F(u, "chat_send");
        // Stored whatever chat_result says, so a rejected message can be checked too. The text is
        // not added to chat; a test that expects an echo appends the line itself.
        f->last_chat = text;
        return f->chat_result;
    };
    t.chat_count = [](void* u) { return static_cast<int32_t>(F(u, "chat_count")->chat.size()); };
    t.chat_get = [](void* u, int32_t i, VortiqLauncherCNetplayChatLine* out) {
        return get_at(F(u, "chat_get")->chat, i, out);
    };
    t.host_may_spectate = [](void* u) { return F(u, "host_may_spectate"), 0; };
    t.online_player_count = [](void* u) {
        return static_cast<int32_t>(F(u, "online_player_count")->online.size());
    };
    t.online_player_get = [](void* u, int32_t i, VortiqLauncherCNetplayOnlinePlayer* out) {
        return get_at(F(u, "online_player_get")->online, i, out);
    };
    t.server_chat_send = [](void* u, const char* text) {
        FakeNetplay* f = F(u, "server_chat_send");
        // Shares last_chat and chat_result with the room's chat_send, so the call log is what
        // tells which of the two was used.
        f->last_chat = text;
        return f->chat_result;
    };
    t.server_chat_count = [](void* u) {
        return static_cast<int32_t>(F(u, "server_chat_count")->server_chat.size());
    };
    t.server_chat_get = [](void* u, int32_t i, VortiqLauncherCNetplayChatLine* out) {
        return get_at(F(u, "server_chat_get")->server_chat, i, out);
    };
    // The name itself is not looked at: name_rejected decides for each name, and
    // check_account_name answers from the same field.
    t.check_name = [](void* u, const char*) { return F(u, "check_name")->name_rejected; };
    t.signin_available = [](void* u) { return F(u, "signin_available")->signin_available; };
    t.signin_start = [](void* u) {
        FakeNetplay* f = F(u, "signin_start");
        // A successful start moves the state to 1 and no further; the test writes later states
        // into the field. A failed start leaves the state as it was.
        if (f->signin_start_result == 0) f->signin_state = 1;
        return f->signin_start_result;
    };
    t.signin_state = [](void* u) { return F(u, "signin_state")->signin_state; };
    t.account_name = [](void* u) { return F(u, "account_name")->account.c_str(); };
    t.account_handle = [](void* u) { return F(u, "account_handle")->handle.c_str(); };
    t.signin_error = [](void* u) { return F(u, "signin_error")->signin_error.c_str(); };
    // Resets the state alone, so account_name and account_handle still return their old text after
    // signing out.
    t.sign_out = [](void* u) { F(u, "sign_out")->signin_state = 0; };
    t.check_account_name = [](void* u, const char*) {
        return F(u, "check_account_name")->name_rejected;
    };
    t.report_message = [](void* u, const char* const* ids, int32_t n, const char* reason,
                          const char* note) {
        FakeNetplay* f = F(u, "report_message");
        // Reason and note are kept for inspection even when report_result is a failure. The
        // message ids are ignored, so a test cannot learn from the fake which messages were
        // reported.
        f->report_reason = reason;
        f->report_note = note;
        (void)ids;
        (void)n;
        return f->report_result;
    };
    t.set_block_list = [](void* u, const char* ids) {
        FakeNetplay* f = F(u, "set_block_list");
        f->block_list = ids;
        // Counting the pushes shows a repeated push of the same list, which block_list alone would
        // hide.
        ++f->block_pushes;
    };
    t.set_browse_mode = [](void* u, int32_t mode) { F(u, "set_browse_mode")->browse_mode = mode; };
    t.automatch_available = [](void* u) {
        return F(u, "automatch_available")->automatch_available;
    };
    t.automatch_queue_count = [](void* u) {
        return static_cast<int32_t>(F(u, "automatch_queue_count")->queues.size());
    };
    t.automatch_queue_get = [](void* u, int32_t i, VortiqLauncherCNetplayQueue* out) {
        return get_at(F(u, "automatch_queue_get")->queues, i, out);
    };
    // Joining a queue does not move automatch_state; the test sets the state, seconds and waiting
    // count it wants the launcher to see. Leaving is likewise only logged.
    t.automatch_join = [](void* u, const char*) { return F(u, "automatch_join"), 0; };
    t.automatch_leave = [](void* u) { F(u, "automatch_leave"); };
    t.automatch_state = [](void* u) { return F(u, "automatch_state")->automatch_state; };
    t.automatch_queue_seconds = [](void* u) {
        return F(u, "automatch_queue_seconds")->automatch_seconds;
    };
    t.automatch_waiting_count = [](void* u) {
        return F(u, "automatch_waiting_count")->automatch_waiting;
    };
    t.automatch_offer_get = [](void* u, VortiqLauncherCNetplayMatchOffer*) {
        // No offer is ever reported, and the output struct is left as the caller passed it.
        return F(u, "automatch_offer_get"), 0;
    };
    t.automatch_answer = [](void* u, int32_t) { F(u, "automatch_answer"); };
    t.matchmaking_message = [](void* u) {
        return F(u, "matchmaking_message")->matchmaking.c_str();
    };
    t.connection_type_count = [](void* u) {
        return static_cast<int32_t>(F(u, "connection_type_count")->connection_types.size());
    };
    // The return type is spelled out because the body returns both nullptr and a const char*, from
    // which no single type could be deduced.
    t.connection_type_get = [](void* u, int32_t i, int32_t* id) -> const char* {
        FakeNetplay* f = F(u, "connection_type_get");
        // Past the end the result is null and *id is not written, so the caller has to test the
        // pointer before using the id.
        if (i < 0 || static_cast<size_t>(i) >= f->connection_types.size()) return nullptr;
        *id = f->connection_types[static_cast<size_t>(i)].first;
        // The index is a position in the list, while the id handed back is the pair's first value;
        // set_connection_type takes that id, not the index.
        return f->connection_types[static_cast<size_t>(i)].second.c_str();
    };
    t.connection_type = [](void* u) { return F(u, "connection_type")->connection_type; };
    t.set_connection_type = [](void* u, int32_t id) {
        // Accepted without checking that the id is in connection_types, so the current type can be
        // one the list does not offer.
        F(u, "set_connection_type")->connection_type = id;
    };
    // The argument is ignored, so the same limit is returned whatever value is passed;
    // default_rollback behaves likewise.
    t.room_max_players = [](void* u, int32_t) { return F(u, "room_max_players")->room_max; };
    t.default_rollback = [](void* u, int32_t) {
        return F(u, "default_rollback")->default_rollback_answer;
    };
    t.accept_launch_record = [](void* u, const char*, char*, int32_t) {
        // Answers 1 without reading the record or writing to the buffer.
        return F(u, "accept_launch_record"), 1;
    };
    t.network_option_a = [](void* u, int32_t) { F(u, "network_option_a"); };
    t.relay_info = [](void* u, char* out, int32_t cap) {
        FakeNetplay* f = F(u, "relay_info");
        // Follows the same pattern as the address callbacks: an empty relay still writes an empty
        // string and returns 0.
        std::snprintf(out, static_cast<size_t>(cap), "%s", f->relay.c_str());
        return f->relay.empty() ? 0 : 1;
    };
    // Logged without touching the local member's entry, so member_get shows no change after it.
    t.set_local_ready = [](void* u, int32_t) { F(u, "set_local_ready"); };
    t.forced_relay = [](void* u) { return F(u, "forced_relay")->forced_relay; };
    t.network_option_b = [](void* u, int32_t) { F(u, "network_option_b"); };
    // A string literal, so unlike the c_str() results this pointer stays valid whatever happens to
    // the fake. It does not follow connection_type.
    t.connection_type_label = [](void* u) { return F(u, "connection_type_label"), "Route"; };
}

} // namespace netplay_test
