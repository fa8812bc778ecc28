// The netplay footers' decisions: the lobby's PLAY gate and the browse view's automatch button.
#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"

// Works out whether the lobby's PLAY button may be used, and what the automatch button shows and
// does. The lobby gate reports the first condition that fails, so the player's own missing game or
// files are named before the wait for others. np_automatch_button polls the host for a fresh
// description of the button, and np_automatch_press reads the host's state again when it is
// pressed. In both, state 1 means queued.
NpLobbyPlay np_lobby_play_gate(const LobbySnapshot& s) {
    if (s.member_count < 2) return {false, "Waiting for another player to join"};
    if (s.cant_launch) return {false, "Select your copy of the game first"};
    if (s.local_missing > 0) return {false, "Select the files this lobby's mods need first"};
    if (s.needs_mods > 0)
        return {false,
                "Waiting for every player to be ready (their copy of the game, or this lobby's "
                "mods)"};
    if (s.needs_files > 0)
        return {false, "Waiting for every player to select the files this lobby's mods need"};
    return {true, nullptr};
}

NpAutomatchButton np_automatch_button(const LauncherModel* m) {
    NpAutomatchButton b{};
    // Stands for "no state known". It matches none of the states tested below, so the button reads
    // as idle.
    b.state = -2;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np) {
        void* u = np->user_data;
        b.supported = np->automatch_available != nullptr;
        // The null check comes first, so a host without the callback counts as not offering
        // automatch.
        b.offered = b.supported && np->automatch_available(u) != 0;
        b.state = np->automatch_state ? np->automatch_state(u) : -2;
        b.waiting = np->automatch_waiting_count ? np->automatch_waiting_count(u) : 0;
        b.seconds = np->automatch_queue_seconds ? np->automatch_queue_seconds(u) : 0;
    }
    // In states 2 and 3 a match offer is open, and the button stays disabled until that is
    // settled.
    const bool offer_waits = b.state == 2 || b.state == 3;
    b.enabled = b.offered && !offer_waits;
    char label[64];
    if (b.state == 1) {
        // A negative time is shown as zero; 125 seconds read "2:05".
        const int32_t secs = b.seconds < 0 ? 0 : b.seconds;
        std::snprintf(label, sizeof label, "⚡ %s %d:%02d", "Queued", static_cast<int>(secs / 60),
                      static_cast<int>(secs % 60));
    } else {
        std::snprintf(label, sizeof label, "⚡ %s", "Automatch");
    }
    b.label = label;
    // The order matters: the first true condition gives the text, so the two "click to leave"
    // texts are reached just when the player is queued and no offer is open.
    b.tooltip = !b.supported    ? "This build has no automatch support yet"
                : !b.offered    ? "This lobby server does not offer automatch"
                : offer_waits   ? "Answer the match offer to continue"
                : b.state != 1  ? "Queue for a match against anyone else waiting"
                : b.waiting < 1 ? "Nobody else is waiting yet - click to leave"
                                : "Others are waiting in this queue - click to leave";
    return b;
}

// Leaves the queue if the player is in one. Otherwise it opens the picker when there is more than
// one queue, and queues directly when there is no choice to make.
void np_automatch_press(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    void* u = np->user_data;
    if (np->automatch_state && np->automatch_state(u) == 1) {
        if (np->automatch_leave) np->automatch_leave(u);
        return;
    }
    if (np->automatch_queue_count && np->automatch_queue_count(u) > 1) {
        // Just sets the flag; draw_netplay_automatch_modal opens the picker when it next runs.
        np_state().automatch_open = 1;
        return;
    }
    np_automatch_queue(m, "");
}
