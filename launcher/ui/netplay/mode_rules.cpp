// The entry into netplay: the online card's state, the effective name, the name modal's Save
// and Cancel, and the connect step.
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"

// Decides how a player gets from the mode page into a lobby list. The host table and the sign-in
// state determine what the online card offers. A choice there sets the browse mode and the view,
// and np_connect_and_list then sends the name, connects and asks for the lobbies. The player's
// name is either the signed-in account's or the one in the settings, and the name modal edits it
// through the shared netplay state. Clearing room_list_requested marks the list as not yet asked
// for, and the connect step sets it again.
const char* const kNpNotAvailable = "Online play is not available in this build.";

namespace {
constexpr const char* kFindPlayers =
    "Find players on the lobby server. Sign in with Discord so your name is yours across "
    "sessions.";
constexpr const char* kSigninUnavailable =
    "Online play requires Discord sign-in. Sign-in is currently unavailable.";
// The limit is passed only when more than this has elapsed: a wait that began at 12.0 is still
// quiet at 17.0 and no longer at 17.1.
constexpr double kQuietCheckSeconds = 5;

int32_t signin_state(const VortiqLauncherCNetplayCallbacks* np) {
    return np && np->signin_state ? np->signin_state(np->user_data) : kSigninNone;
}

// A finished sign-in with an empty account name doesn't count, so np_effective_name falls back to
// the settings.
bool signed_in_with_name(const VortiqLauncherCNetplayCallbacks* np) {
    return np && np->signin_state && np->account_name &&
           np->signin_state(np->user_data) == kSigninDone &&
           *np_text(np->account_name(np->user_data));
}

// The name is kept in two places, the settings and the netplay model. Both are written together so
// that they stay equal.
void set_player_name(LauncherModel* m, const char* name) {
    plat_text_copy(m->settings.netplay_name, name);
    plat_text_copy(m->netplay.name, name);
}

std::string lobby_of(const char* name) { return std::string(name ? name : "") + "'s Lobby"; }
} // namespace

// Returns null when netplay is off even if the host filled in a table, so one null test covers
// both cases for the callers.
const VortiqLauncherCNetplayCallbacks* np_table(const LauncherModel* m) {
    return m && m->host_facts.netplay_on ? m->host.netplay_callbacks : nullptr;
}

// Turns a null host string into an empty one, so callers can test the first character directly.
const char* np_text(const char* host_text) { return host_text ? host_text : ""; }

// The frame step runs even without a table, since the shared state needs it either way.
void np_pump(const LauncherModel* m) {
    np_frame_begin();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np && np->pump) np->pump(np->user_data);
}

// The result points into the host's account text or the settings, so copy it before a call that
// may change either.
const char* np_effective_name(const LauncherModel* m) {
    if (!m) return "";
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (signed_in_with_name(np)) return np->account_name(np->user_data);
    return m->settings.netplay_name;
}

void np_open_name_modal(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    plat_text_copy(s.name_edit, np_effective_name(m));
    s.name_error[0] = '\0';
    s.name_open = 1;
}

// Not a pure query: it starts and resets the timer for the quiet sign-in check in the shared
// state, so it has to be called regularly while the page is shown.
NpOnlineCard np_online_card(const LauncherModel* m, double now) {
    NetplayState& s = np_state();
    NpOnlineCard c{kNpNotAvailable, false, false, 0, false, false};
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return c;
    const bool can_connect = np->connect != nullptr;
    if (!np->signin_state) {
        // Without sign-in support but with a connect function, the card explains why sign-in is
        // missing. With neither, the default text stays.
        if (can_connect) c = {kSigninUnavailable, true, false, 0, false, false};
        return c;
    }
    c.available =
        np->signin_start && np->signin_available && np->signin_available(np->user_data) != 0;
    c.state = np->signin_state(np->user_data);
    if (c.available && c.state == kSigninWaiting) {
        // Zero means that no wait is running. With no clock the time is 0 as well, so a tiny value
        // is stored instead to mark the wait as begun.
        if (s.quiet_signin_since == 0) s.quiet_signin_since = now > 0 ? now : 1e-9;
        c.checking = true;
        c.still_checking = now - s.quiet_signin_since > kQuietCheckSeconds;
        if (!can_connect) return c;
        // The card stays disabled for the first seconds of the check, and opens after that so that
        // a slow check doesn't lock the player out.
        c.enabled = c.still_checking;
        c.description = c.still_checking ? kFindPlayers : "Checking your saved sign-in…";
        return c;
    }
    // Leaving the waiting state clears the timer, so the next wait gets its full quiet time.
    s.quiet_signin_since = 0;
    if (can_connect) {
        c.enabled = true;
        c.description = c.available ? kFindPlayers : kSigninUnavailable;
    }
    return c;
}

void np_choose_lan(LauncherModel* m) {
    if (!m) return;
    m->netplay.room_list_requested = 0;
    np_state().browse_mode = kBrowseLan;
    np_set_status("");
    launcher_model_set_view(m, View::netplay);
}

void np_signed_in(LauncherModel* m) {
    if (!m) return;
    np_state().browse_mode = kBrowseOnline;
    m->netplay.room_list_requested = 0;
    np_set_status("Connecting to lobby server…");
    launcher_model_set_view(m, View::netplay);
}

// Only a finished sign-in goes straight to the lobby list. Every other state leads to the sign-in
// page.
void np_choose_online(LauncherModel* m, int32_t state) {
    if (!m) return;
    if (state == kSigninDone)
        np_signed_in(m);
    else
        launcher_model_set_view(m, View::sign_in);
}

void np_modal_signin(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    NetplayState& s = np_state();
    if (!np || !np->signin_start) return;
    // Zero means the sign-in has started. A failure is shown in the name modal's error line, with
    // a fixed text if the host gives no reason.
    if (np->signin_start(np->user_data) != 0) {
        const char* why = np->signin_error ? np_text(np->signin_error(np->user_data)) : "";
        plat_text_copy(s.name_error, *why ? why : "Could not start the sign-in.");
    } else {
        s.name_error[0] = '\0';
    }
}

// False means that the modal stays open, either with an error set or, for an empty edit, without a
// message. Nothing is stored or sent before the checks have passed.
bool np_save_player_name(LauncherModel* m) {
    NetplayState& s = np_state();
    if (!m || !s.name_edit[0]) return false;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    const char* rejected = "That name can't be used. Please pick another one.";
    if (np && np->check_name && np->check_name(np->user_data, s.name_edit) != 0) {
        plat_text_copy(s.name_error, rejected);
        return false;
    }
    const bool signed_in = np && np->signin_state && np->signin_available &&
                           np->signin_available(np->user_data) != 0 &&
                           signin_state(np) == kSigninDone;
    if (signed_in) {
        // The account's name is the host's; the edit only sets the display name.
        if (np->check_account_name && np->check_account_name(np->user_data, s.name_edit) != 0) {
            plat_text_copy(s.name_error, rejected);
            return false;
        }
        if (np->set_player_name) np->set_player_name(np->user_data, s.name_edit);
    } else {
        // Built before the new name overwrites the old one, or the comparison below would test
        // against the wrong default title.
        const std::string old_lobby = lobby_of(m->settings.netplay_name);
        // The title follows the name while it is empty or still the default. Going from "P1" to
        // "P2" turns "P1's Lobby" into "P2's Lobby", but a title the player wrote is kept.
        const bool follows = !m->netplay.lobby_title[0] || old_lobby == m->netplay.lobby_title;
        set_player_name(m, s.name_edit);
        if (follows) plat_text_copy(m->netplay.lobby_title, lobby_of(np_effective_name(m)).c_str());
        if (np && np->set_player_name) np->set_player_name(np->user_data, m->settings.netplay_name);
    }
    s.name_open = 0;
    s.name_error[0] = '\0';
    return true;
}

// With a name already known, the edit goes back to it and the player stays in the view. Without
// one, netplay can't go on, so name_asked is cleared and the dashboard is shown.
void np_cancel_player_name(LauncherModel* m) {
    if (!m) return;
    NetplayState& s = np_state();
    const char* name = np_effective_name(m);
    s.name_error[0] = '\0';
    s.name_open = 0;
    if (*name) {
        plat_text_copy(s.name_edit, name);
        return;
    }
    s.name_edit[0] = '\0';
    s.name_asked = 0;
    launcher_model_set_view(m, View::dashboard);
}

void np_connect_and_list(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    void* u = np->user_data;
    // The name is sent before connecting, so the host already has it when the connection is made.
    if (np->set_player_name && m->settings.netplay_name[0])
        np->set_player_name(u, m->settings.netplay_name);
    const bool connected = np->connected && np->connected(u) != 0;
    const bool connecting = np->connecting && np->connecting(u) != 0;
    // The connecting test prevents a second connect while one is under way.
    if (!connected && !connecting && np->connect) np->connect(u);
    if (np->refresh_lobbies) np->refresh_lobbies(u);
    m->netplay.room_list_requested = 1;
    // Uses the state read before the connect call, so the message also appears when this call was
    // the one that began connecting.
    if (!connected) np_set_status("Connecting to lobby server…");
}
