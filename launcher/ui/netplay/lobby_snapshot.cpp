// The lobby room's per-frame snapshot, its seat tables, the chat tab's unread mark, leaving a
// room and the automatch join.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "platform/text_copy.h"

namespace {
// One room state for the whole program, zeroed on first use. The chat mark and np_leave_lobby work
// on this same object.
LobbyRoomState& slot() {
    static LobbyRoomState s{};
    return s;
}

// The member is filled in by a callback, so each text gets a terminator in its last byte before
// strlen or %s reads it.
void terminate(VortiqLauncherCNetplayMember& mem) {
    mem.name[sizeof mem.name - 1] = mem.id[sizeof mem.id - 1] = '\0';
    mem.country[sizeof mem.country - 1] = '\0';
    mem.needed_files[sizeof mem.needed_files - 1] = '\0';
}

// Appends item to list (", " between items) while the whole still fits in size - 1.
void append_item(char* list, size_t size, const char* item) {
    const size_t used = std::strlen(list);
    const size_t sep = used ? 2 : 0;
    const size_t len = std::strlen(item);
    // An item goes in whole or not at all, and a shorter one may still fit later. In a list of
    // size 16, "Anna" and then "Bob" need 4 + 2 + 3 = 9 bytes, which leaves room for the
    // terminator, so the list becomes "Anna, Bob".
    if (used + sep + len >= size) return;
    if (sep) std::memcpy(list + used, ", ", 2);
    std::memcpy(list + used + sep, item, len + 1);
}
} // namespace

LobbyRoomState& np_lobby_room() { return slot(); }
void np_lobby_room_reset() { slot() = LobbyRoomState{}; }

// Rebuilds the whole snapshot from the callbacks. The order matters: the room size and spectator
// base come first because sorting the members into rows depends on them, and the lists come last
// because they read the sorted rows. A null model or table leaves the snapshot empty instead of
// keeping the previous frame's content.
void np_lobby_snapshot(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                       LobbySnapshot* out) {
    if (!out) return;
    *out = LobbySnapshot{};
    LobbySnapshot& s = *out;
    if (!m || !np) return;
    void* u = np->user_data;
    NetplayState& st = np_state();
    s.local_is_host = np->local_is_host && np->local_is_host(u) != 0;
    const int32_t members = np->member_count ? np->member_count(u) : 0;
    s.member_count = members;

    // A size of 2 or more from the table wins and is remembered uncapped. Otherwise the remembered
    // size is used, then the model's maximum, and at the least 2. kLobbySeats caps what is shown,
    // because the seat arrays are indexed up to room_size.
    const int32_t told = np->room_size ? np->room_size(u) : 0;
    if (told >= 2) {
        st.room_size_cache = told;
        s.room_size = std::min(told, kLobbySeats);
    } else {
        int32_t value = st.room_size_cache;
        if (value <= 0) value = launcher_model_netplay_room_max_players(m, st.room_is_lan != 0);
        s.room_size = value >= 2 ? std::min(value, kLobbySeats) : 2;
    }

    if (np->spectators_enabled && np->spectators_enabled(u) != 0) {
        const int32_t n = np->spectator_count ? np->spectator_count(u) : 0;
        s.spectator_count = std::clamp(n, 0, kLobbySpectatorRows);
        s.spectator_base = np->spectator_seat_base ? np->spectator_seat_base(u, 0) : 0;
        // Seat 0 belongs to the player table, so a base of 0 or less cannot separate the two
        // tables, and the spectator rows are dropped.
        if (s.spectator_base <= 0) s.spectator_count = 0;
    }

    for (int32_t i = 0; np->member_get && i < members; ++i) {
        VortiqLauncherCNetplayMember mem{};
        if (!np->member_get(u, i, &mem)) continue;
        terminate(mem);
        // A member without a name is stored but does not count as taking the seat.
        const bool named = mem.name[0] != '\0';
        if (mem.spectator) {
            // With base 100, seat 101 lands in row 1. Members outside the rows are left out, and
            // if two report the same seat, the later one stays.
            const long long row = static_cast<long long>(mem.seat) - s.spectator_base;
            if (s.spectator_count > 0 && row >= 0 && row < s.spectator_count) {
                s.spectators[row] = mem;
                s.spectator_taken[row] = named;
            }
        } else if (mem.seat >= 0 && mem.seat < kLobbySeats) {
            s.seats[mem.seat] = mem;
            s.seat_taken[mem.seat] = named;
        }
    }
    for (int i = 0; i < s.room_size; ++i) s.seated += s.seat_taken[i];

    for (int i = 0; i < s.room_size; ++i) {
        const VortiqLauncherCNetplayMember& mem = s.seats[i];
        if (!s.seat_taken[i] || mem.host) continue;
        // The local player is left out here because local_missing below covers their own files.
        if (mem.mod_status_known && mem.missing_mods == 0 && mem.missing_files > 0 && !mem.local) {
            ++s.needs_files;
            const std::string labels = lobby_files_labels(m, mem.needed_files);
            char item[256];
            std::snprintf(item, sizeof item, "%s (%s)", mem.name, labels.c_str());
            append_item(s.needs_files_list, sizeof s.needs_files_list, item);
        }
        // A member who lacks only files and is not ready lands in both lists. The counters grow
        // even when a name no longer fits, so a count can exceed the names listed.
        if (mem.ready == 0 || (mem.mod_status_known && mem.missing_mods >= 1)) {
            ++s.needs_mods;
            append_item(s.needs_mods_names, sizeof s.needs_mods_names, mem.name);
        }
    }

    const std::vector<LobbyMissingFile> files = lobby_local_missing_files(m, np);
    s.local_missing = static_cast<int32_t>(files.size());
    for (const LobbyMissingFile& f : files)
        append_item(s.local_missing_labels, sizeof s.local_missing_labels, f.resource.label);

    s.cant_launch = launcher_model_can_launch(m) == 0;
    // Rooms of fewer than four seats leave dev_uded false, whatever the callbacks would say.
    if (s.room_size >= 4) {
        if (np->room_kind && np->room_kind(u) == 1)
            s.dev_uded = true;
        else
            s.dev_uded = np->room_kinds_supported && np->room_kinds_supported(u) != 0;
    }
}

// The views point into s, so they are valid only as long as that snapshot lives unchanged. When 1
// is returned, views[1] has not been written, and callers must go by the returned count.
int np_lobby_views(const LobbySnapshot& s, LobbySeatView views[2]) {
    views[0] = {s.seats, s.seat_taken, s.room_size, 0, false, "P"};
    if (s.spectator_count < 1) return 1;
    views[1] = {s.spectators, s.spectator_taken, s.spectator_count, s.spectator_base, true, "S"};
    return 2;
}

// Tells whether another player's line is newer than *last_shown. Moving *last_shown forward is
// left to the caller; here it is only set back to 0.
bool np_lobby_chat_unread(const VortiqLauncherCNetplayCallbacks* np, int32_t* last_shown) {
    if (!np || !np->chat_count || !np->chat_get || !last_shown) return false;
    LobbyRoomState& r = slot();
    const int32_t n = np->chat_count(np->user_data);
    if (n <= 0) {
        *last_shown = 0;
        r.chat_previous_last = 0;
        return false;
    }
    int32_t newest = 0, newest_other = 0;
    bool any_other = false;
    for (int32_t i = 0; i < n; ++i) {
        VortiqLauncherCNetplayChatLine line{};
        if (!np->chat_get(np->user_data, i, &line)) continue;
        line.sender_id[sizeof line.sender_id - 1] = '\0';
        // newest follows every line, own and system ones included, so that a restart of the
        // numbering is noticed even when nobody else has written.
        newest = line.sequence;
        if (line.own || line.system || vortiq_moderation_is_ignored(line.sender_id)) continue;
        newest_other = line.sequence;
        any_other = true;
    }
    if (newest < r.chat_previous_last) *last_shown = 0;
    r.chat_previous_last = newest;
    return any_other && newest_other > *last_shown;
}

void np_leave_lobby(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    slot().rom_dismissed = false;
    s.room_is_lan = 0;
    s.lobby_settings_open = s.lobby_mods_open = 0;
    // Without this, the next room would show the old room's size until its table reports one.
    s.room_size_cache = 0;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np && np->leave_room) np->leave_room(np->user_data);
    launcher_model_set_view(m, View::netplay);
    // Clearing the flag marks the room list as not requested, as np_track_lobby does when a room
    // ends.
    m->netplay.room_list_requested = 0;
}

void np_automatch_queue(LauncherModel* m, const char* queue_id) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !np->automatch_join) return;
    // Zero is success and clears an old message. A null queue_id is sent as an empty string.
    if (np->automatch_join(np->user_data, queue_id ? queue_id : "") == 0) return np_set_status("");
    const char* why =
        np->matchmaking_message ? np_text(np->matchmaking_message(np->user_data)) : "";
    np_set_status(*why ? why : "Could not join the automatch queue.");
}
