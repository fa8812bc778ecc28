// Lobby error codes turned into messages, once each, and the block list sent to the lobby
// server.
#include <cstring>
#include <vector>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "platform/text_copy.h"

namespace {
// Turns the host's last error code into something the player can act on, and keeps the server's
// block list in step with the local one. A code is read from the table, copied, matched against
// special cases and then this table of texts, and finally cleared or remembered so that it isn't
// handled again. Most codes end in the status line, while a rejected name opens the modal where it
// can be changed. Both jobs keep what they last handled in the shared netplay state.
struct CodeText {
    const char* code;
    const char* text;
};
// The codes whose message is a fixed text in the status line.
const CodeText kStatusCodes[] = {
    {"password_invalid",
     "That password can't be used. Use a shorter one without control "
     "characters."},
    {"need_players", "Need two players before starting."},
    {"missing_endpoints", "Peer connection info missing — have guests rejoin, then retry Play."},
    {"host_slot_fixed", "Host stays in seat 1. Rearrange guests among the other seats."},
    {"not_host", "Only the host can start the match."},
    {"not_all_ready",
     "Lobby server is outdated (ready gate). Retry Play, or redeploy "
     "vortiq-net-server main."},
    {"connect_timeout_ice",
     "Online connection timed out. Allow the game through your "
     "firewall, then rejoin and retry."},
    {"connect_timeout_lan",
     "LAN connection timed out. Check the address, firewall, and that "
     "both players are still in the lobby."},
    {"peer_disconnected", "The other player stopped responding. Rejoin to retry."},
    {"transport_unavailable",
     "Online transport could not start. This build must include "
     "ICE/NAT traversal."},
    {"netplay_start_failed", "Netplay could not start. Check the log and retry."},
    {"disc_mismatch",
     "Disc dump does not match the host (TOC / tracks). Mount the same "
     "supported .cue dump."},
    {"version_mismatch", "Game version does not match the lobby."},
    {"game_mismatch", "This lobby is for a different game."},
    {"peer_needs_mods",
     "Cannot start yet: a player is missing mods this lobby uses. Open Mods "
     "to see who, or turn the mod off."},
    {"peer_not_ready", "Cannot start yet: a player has not selected their copy of the game."},
    {"local_not_ready", "Cannot start yet: select your copy of the game first."},
    {"peer_needs_files",
     "Cannot start yet: a player has not selected the files this lobby's "
     "mods need (a ROM of another game)."},
    {"need_mods",
     "This lobby needs mods you do not have. Open Mods to see which, install "
     "them, then join again."},
    {"mod_offer_too_large",
     "Too many mods installed to announce to the lobby. Remove some and "
     "try again."},
};

// The order matters: name errors open a modal, then the relay texts are tried, then the fixed
// table, then the cooldown. A code that nothing matches is still shown, as "Lobby error: " and the
// code.
void act_on(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np, const char* code) {
    NetplayState& s = np_state();
    if (std::strcmp(code, "name_rejected") == 0) {
        plat_text_copy(s.name_error, "That name can't be used. Please pick another one.");
        // Both stored copies are emptied, so np_connect_and_list, which skips an empty name,
        // doesn't send the rejected one again.
        m->settings.netplay_name[0] = m->netplay.name[0] = '\0';
        s.name_edit[0] = '\0';
        s.name_open = 1;
        s.name_asked = 1;
        return;
    }
    if (std::strcmp(code, "lobby_name_rejected") == 0) {
        plat_text_copy(s.host_error, "That lobby name can't be used. Please rename the lobby.");
        s.host_open = 1;
        return;
    }
    const bool forced = np->forced_relay && np->forced_relay(np->user_data) != 0;
    // A null result means that the code isn't a relay error, and the search goes on below.
    if (const char* relay = launcher_model_relay_error_text(code, forced)) {
        np_set_status(relay);
        return;
    }
    for (const CodeText& c : kStatusCodes) {
        if (std::strcmp(code, c.code) == 0) {
            np_set_status(c.text);
            return;
        }
    }
    if (std::strcmp(code, "cooldown") == 0) {
        const char* why =
            np->matchmaking_message ? np_text(np->matchmaking_message(np->user_data)) : "";
        // The host's own message is preferred, and the fixed text stands in when it is missing or
        // empty.
        np_set_status_text("Matchmaking: %s", *why ? why : "Cooldown For Declining");
        return;
    }
    np_set_status_text("Lobby error: %s", code);
}
} // namespace

void np_ingest_last_error(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np) {
    if (!m || !np || !np->last_error_code) return;
    NetplayState& s = np_state();
    const char* code = np_text(np->last_error_code(np->user_data));
    if (!*code) {
        // Once the host reports no error, the remembered code is dropped, so the same error is
        // shown again if it comes back later.
        s.last_error_code.clear();
        return;
    }
    // A table that cannot forget its error reports the same code every frame: act on it once.
    if (!np->clear_error && s.last_error_code == code) return;
    const std::string copy = code; // the host's text may change with the calls below
    act_on(m, np, copy.c_str());
    // A table that can clear its error needs no memory here. Otherwise the code is stored, and the
    // test above skips it while it keeps being reported.
    if (np->clear_error)
        np->clear_error(np->user_data);
    else
        s.last_error_code = copy;
}

// Sends the list once per connection and again whenever its text changes, so repeated calls cost
// the server nothing.
void np_push_blocks(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !np->set_block_list) return;
    NetplayState& s = np_state();
    // Sized to the whole list: a cut list would let the matchmaker pair a blocked player.
    std::vector<char> list(vortiq_moderation_blocked_list(nullptr, 0) + 1u, '\0');
    // The first call, with no buffer, only returns the length. The extra byte leaves room for the
    // terminating zero.
    vortiq_moderation_blocked_list(list.data(), list.size());
    if (!np->connected || np->connected(np->user_data) == 0) {
        // Forgetting the connection makes the next one send the list again even if it hasn't
        // changed, since the comparison below needs both conditions.
        s.was_connected = false;
        return;
    }
    if (s.was_connected && s.last_blocks == list.data()) return;
    s.was_connected = true;
    s.last_blocks = list.data();
    np->set_block_list(np->user_data, list.data());
}
