// The seat rows' decisions: the drag payload, who may drag a row, what a drop asks of the
// table, and the status, kick and memory-card cells.
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/model/saves.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"

namespace {
constexpr const char* kHostCannotSpectate =
    "This room cannot run the match with the host in the spectator table.";

// The callback is optional, and a table without it counts as a refusal, the same as an answer of
// 0.
bool host_may_spectate(const VortiqLauncherCNetplayCallbacks* np) {
    return np->host_may_spectate && np->host_may_spectate(np->user_data) != 0;
}

// The format must match the arguments chosen by name: with a name it takes %s, %s, %d (name,
// prefix, number), and with a null name only %s, %d. A format of the wrong shape would make
// snprintf read the wrong arguments. Text that is too long is cut to fit kNetplayStatusSize,
// terminator included.
void status(const char* format, const char* name, const char* prefix, int number) {
    char line[kNetplayStatusSize];
    if (name)
        std::snprintf(line, sizeof line, format, name, prefix, number);
    else
        std::snprintf(line, sizeof line, format, prefix, number);
    np_set_status(line);
}

// The host's direct move, which asks nobody. from and to are seat numbers across both tables,
// while row serves only the message and is shown counted from 1, so row 0 of the "P" table reads
// P1. The caller must have checked that np->move_member is set. Success leaves the status line as
// it was.
void move_member(const VortiqLauncherCNetplayCallbacks* np, int32_t from, int32_t to,
                 const char* name, const LobbySeatView& target, int row) {
    if (np->move_member(np->user_data, from, to) != 0)
        status("Could not move %s to %s%d.", name, target.prefix, row + 1);
}

// The local player's own request for a seat: an empty one is asked for with move_to_seat, a taken
// one with request_swap. g is the seat number across both tables that matches row in target.
void seat_request(const VortiqLauncherCNetplayCallbacks* np, const LobbySeatView& target, int row,
                  int32_t g) {
    void* u = np->user_data;
    if (!target.taken[row]) {
        // A missing callback and a nonzero answer end in the same message, and the short circuit
        // keeps the null pointer from being called.
        if (!np->move_to_seat || np->move_to_seat(u, g) != 0)
            status("Could not move to %s%d (seat refused by the host).", nullptr, target.prefix,
                   row + 1);
        return;
    }
    if (!np->request_swap) return status("%s%d is taken.", nullptr, target.prefix, row + 1);
    // Zero only means that the question went out, so nothing is reported as swapped here.
    if (np->request_swap(u, g) != 0)
        np_set_status_text("Could not ask %s to swap seats.", target.members[row].name);
}
} // namespace

// The size must match exactly, so a payload of another shape is refused. The bytes are copied
// instead of read through a cast pointer because data carries no alignment promise. On false,
// *seat keeps its old value.
bool np_seat_payload(const void* data, int size, int32_t* seat) {
    if (!data || size != static_cast<int>(sizeof(int32_t)) || !seat) return false;
    std::memcpy(seat, data, sizeof(int32_t));
    return true;
}

// Somebody else's row can be dragged only by the host, and only with move_member present. The
// local row needs any one of the three ways to move. This decides whether a drag may start;
// np_seat_drop decides again when it ends, because seats can change in between.
bool np_seat_draggable(const VortiqLauncherCNetplayCallbacks* np,
                       const VortiqLauncherCNetplayMember& member, bool taken, bool local_is_host) {
    if (!np || !taken) return false;
    const bool host_moves = local_is_host && np->move_member;
    if (!member.local) return host_moves;
    return host_moves || np->move_to_seat || np->request_swap;
}

// Turns a drop into at most one request to the table or one status message. target and row index
// the views, while source_seat is a seat number across both tables. The views are only read: a
// move shows up once a later snapshot reads the members again.
void np_seat_drop(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                  const LobbySeatView* views, int view_count, int target, int row,
                  int32_t source_seat, bool local_is_host) {
    if (!m || !np || !views || target < 0 || target >= view_count) return;
    const LobbySeatView& to = views[target];
    if (row < 0 || row >= to.count) return;
    const LobbySeatView* from = nullptr;
    int from_row = -1;
    for (int i = 0; i < view_count && !from; ++i) {
        // The subtraction is done in 64 bits, so that no payload value can overflow it. With
        // first_seat 100 and a count of 4, seat 102 gives row 2, while seat 99 gives -1 and is
        // passed over.
        const long long r = static_cast<long long>(source_seat) - views[i].first_seat;
        if (r >= 0 && r < views[i].count) {
            from = &views[i];
            from_row = static_cast<int>(r);
        }
    }
    // The source seat may be in no table any more, for instance when the room shrank during the
    // drag.
    if (!from) return;
    const VortiqLauncherCNetplayMember& p = from->members[from_row];
    const int32_t g = to.first_seat + row;
    // For another player's row the host moves that player directly. A drop by anyone else, or back
    // onto the same seat, ends here without a message.
    if (!p.local) {
        if (local_is_host && source_seat != g && np->move_member)
            move_member(np, source_seat, g, p.name, to, row);
        return;
    }
    if (source_seat == g) return;
    // This covers the host moving into, out of or within the spectator table. A host moving
    // between two player seats skips the block and goes through seat_request like everyone else.
    if (local_is_host && (from->spectator || to.spectator)) {
        if (host_may_spectate(np) && np->move_member)
            return move_member(np, source_seat, g, p.name, to, row);
        // Only going into the spectator table is refused. A host who already sits there and may
        // not spectate still reaches seat_request below, so the way back to a player seat stays
        // open.
        if (to.spectator && !host_may_spectate(np)) return np_set_status(kHostCannotSpectate);
        return seat_request(np, to, row, g);
    }
    // A swap would put the host into this spectator's seat, so the rule that binds the host's own
    // drop is applied here before the host is asked.
    if (!local_is_host && from->spectator && to.taken[row] && to.members[row].host &&
        !host_may_spectate(np))
        return np_set_status(kHostCannotSpectate);
    seat_request(np, to, row, g);
}

// Two separate chains run: the first picks the label and ink, the second the tooltip. In the first
// the order is the priority, so a host reads "Host" whatever else is set, and a spectator is never
// shown as needing mods or files.
NpSeatStatus np_seat_status(const LauncherModel* m, const VortiqLauncherCNetplayMember& mem,
                            bool taken, bool spectator_table) {
    if (!taken) return {"Waiting", NpInk::muted, ""};
    NpSeatStatus s{};
    // The missing counts matter only once mod_status_known is set. Missing mods hide missing
    // files: a member with 2 missing mods and 3 missing files reads "Needs mods".
    const bool needs_mods = mem.mod_status_known && mem.missing_mods > 0;
    const bool needs_files = !needs_mods && mem.mod_status_known && mem.missing_files > 0;
    if (mem.host)
        s = {"Host", NpInk::good, ""};
    else if (spectator_table)
        s = {"Watching", NpInk::muted, ""};
    else if (needs_mods)
        s = {"Needs mods", NpInk::warn, ""};
    else if (needs_files)
        s = {"Needs files", NpInk::warn, ""};
    else if (mem.ready)
        s = {"Connected", NpInk::good, ""};
    else
        s = {"Not ready", NpInk::warn, ""};
    // The BIOS tooltip is what remains for a host in a player seat, a ready member with nothing
    // missing, and a member who needs mods, since needs_mods fails both plain branches.
    const bool plain = !mem.host && !spectator_table;
    if (plain && !mem.ready && !needs_mods && !needs_files)
        s.tooltip = "Has not selected their copy of the game yet.";
    else if (plain && needs_files)
        s.tooltip = "Has to select: " + lobby_files_labels(m, mem.needed_files);
    else if (spectator_table)
        s.tooltip = "Runs the match in sync. Its controllers do not reach the game.";
    else if (mem.bios_known)
        s.tooltip = std::string("BIOS: ") + (mem.uses_openbios ? "OpenBIOS" : "SCPH-1001") +
                    (mem.has_bios_dump ? "" : " (no SCPH dump)");
    return s;
}

// The first test that fails names the reason, so the order decides what the user reads: an empty
// seat is called open even for a guest, who would otherwise be told that only the host can kick.
bool np_seat_kick_offered(const VortiqLauncherCNetplayCallbacks* np,
                          const VortiqLauncherCNetplayMember& mem, bool taken, bool spectator_table,
                          bool local_is_host, const char** why) {
    const char* reason = nullptr;
    if (!taken)
        reason = spectator_table ? "Open seat" : "Open slot";
    else if (!local_is_host)
        reason = "Only the host can kick";
    else if (mem.host)
        reason = "Cannot kick the host";
    else if (!np || !np->kick)
        reason = "Kick unavailable";
    else if (mem.local)
        reason = "Cannot kick the host"; // the local player is the host here
    // why is optional, and it receives null exactly when the kick is offered.
    if (why) *why = reason;
    return reason == nullptr;
}

// Works out the card cell's state, whether it can be clicked and its tooltip. np_card_toggle_click
// calls it again, so the drawn cell and the click follow one rule.
NpCardToggle np_card_toggle(const VortiqLauncherCNetplayCallbacks* np,
                            const VortiqLauncherCNetplayMember& mem, bool local_is_host) {
    NpCardToggle t{};
    // Without a table or the callback, guest cards count as allowed.
    const bool allowed =
        !np || !np->guest_memory_cards_allowed || np->guest_memory_cards_allowed(np->user_data);
    const bool local = mem.local != 0, capable = mem.can_bring_card != 0;
    const bool has = mem.has_slot1_card != 0, offered = mem.offers_card != 0;
    if (capable && has) {
        t.card_in = allowed && offered;
        // The card's owner can always click. The host can click only where it changes something:
        // to turn off an offered card, or to allow cards again. A card that is allowed but not
        // offered is therefore the owner's choice alone.
        t.clickable = local || (local_is_host && (!allowed || offered));
    } else {
        // With no card to bring, the only useful click is the host lifting the ban.
        t.clickable = local_is_host && !allowed;
    }
    t.has_something = (capable && has) || (!allowed && capable);
    char text[400];
    const char* older = "%s's launcher cannot bring a memory card (older build).";
    if (t.card_in) {
        std::snprintf(text, sizeof text,
                      "P2's memory card is in: %s brings their slot-1 card and it becomes\nslot 2 "
                      "for everyone this match. The host's slot-2 card is not used.%s",
                      mem.name, t.clickable ? "\nClick to turn it off." : "");
    } else if (allowed) {
        if (capable && has && local)
            std::snprintf(text, sizeof text, "%s",
                          "Bring your memory card: your slot-1 card becomes slot 2 for everyone\n"
                          "this match, for games that need each player's own card.\nClick to "
                          "turn it on.");
        else if (capable && has)
            std::snprintf(text, sizeof text,
                          "%s has a memory card but has not offered it. Only %s can turn\nthat on.",
                          mem.name, mem.name);
        else if (capable && local)
            std::snprintf(text, sizeof text, "%s",
                          "No memory card enabled in your slot 1. Enable one on the\ndashboard to "
                          "bring it to the match.");
        else if (capable)
            std::snprintf(text, sizeof text, "%s has no slot-1 memory card to bring.", mem.name);
        else
            std::snprintf(text, sizeof text, older, mem.name);
    } else if (capable) {
        std::snprintf(text, sizeof text,
                      "Guest memory cards are turned off by the host — the match uses the\nhost's "
                      "slot choices only.%s",
                      local_is_host ? "\nClick to allow P2's card." : "");
    } else {
        std::snprintf(text, sizeof text, older, mem.name);
    }
    t.tooltip = text;
    return t;
}

// Slot 1 is index 0 here. A disabled slot gives 0, and a file that has been inspected gives its
// validity. An enabled slot with no path, or with a file not inspected yet, counts as having a
// card.
int np_local_has_card(const LauncherModel* m) {
    if (!m || !m->settings.memcard_enabled[0]) return 0;
    if (m->settings.memcard_path[0][0] && launcher_model_memcard_inspected(m, 0))
        return m->cards.valid[0] ? 1 : 0;
    return 1;
}

void np_card_toggle_click(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                          const VortiqLauncherCNetplayMember& mem, bool local_is_host) {
    if (!np) return;
    const NpCardToggle t = np_card_toggle(np, mem, local_is_host);
    if (!t.clickable) return;
    // The local test comes first, so a host clicking their own row changes their offer and not the
    // room's permission.
    if (mem.local) {
        if (np->set_guest_memory_card)
            np->set_guest_memory_card(np->user_data, np_local_has_card(m), mem.offers_card ? 0 : 1);
    } else if (local_is_host && np->set_guest_memory_cards_allowed) {
        // With cards allowed and one offered, card_in is true and 0 is sent, which forbids them.
        // After that card_in is false, so the next click sends 1.
        np->set_guest_memory_cards_allowed(np->user_data, t.card_in ? 0 : 1);
    }
}

// Seats count from 0, so seat 1 is the one shown as P2, the only player whose card can become slot
// 2.
bool np_card_toggle_shown(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                          bool spectator_table, int32_t seat, bool taken) {
    const bool cards = m && m->profile && m->profile->guest_memory_cards;
    return cards && np && np->set_guest_memory_card && !spectator_table && seat == 1 && taken;
}
