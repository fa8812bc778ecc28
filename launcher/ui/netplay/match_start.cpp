// Match settings and match start: the input delay and prediction picked from the peers'
// latency, the host's settings read back, and the launch of a negotiated match.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "platform/text_copy.h"

// Picks the input delay and prediction for a match, exchanges them with the host's netplay table,
// and turns a negotiated match into a launch request. Starting a lobby settles rollback first,
// then the delay from the slowest peer's latency, then the prediction from that delay, because
// each step uses the one before. The host's answer then leads to a launch attempt that commits the
// mods, copies the match into the settings and requests the launch. A failed commit is held in the
// shared netplay state under a key built from its inputs, so that repeated calls don't redo the
// work. The last two functions serve direct connections.
int np_auto_input_delay(int rtt_ms, bool rollback) {
    const long long r = std::max(rtt_ms, 0);
    if (rollback) {
        if (r < 50) return 4;
        if (r < 80) return 5;
        if (r < 120) return 7;
        if (r < 160) return 8;
        if (r < 200) return 9;
        return 10;
    }
    // Zero also stands for no remote member or no measured latency, since np_lobby_max_peer_rtt_ms
    // returns 0 then. The formula below would give 3 for it, so 4 is returned directly.
    if (r == 0) return 4;
    // Rounds the round trip up to whole frames at 60 per second and adds 3. For 100 ms, (6000 +
    // 999) / 1000 is 6, so the delay is 9. The limit of 20 is reached from 267 ms on, so cutting
    // the input at 60000 changes no result.
    const long long frames = (std::min<long long>(r, 60000) * 60 + 999) / 1000 + 3;
    return static_cast<int>(std::min<long long>(frames, 20));
}

// Four frames more than the delay, with the delay taken as at least 2, so the result lies between
// 6 and 16. A delay of 7 gives 11, and from 12 on the result stays at 16.
int np_auto_prediction(int delay) { return std::min(std::max(delay, 2) + 4, 16); }

// The slowest remote member decides, because one delay has to suit all the peers. Returns 0 when
// the table can't list members or there is nobody but the local player.
int np_lobby_max_peer_rtt_ms(const VortiqLauncherCNetplayCallbacks* np) {
    if (!np || !np->member_count || !np->member_get) return 0;
    int best = 0;
    const int32_t n = np->member_count(np->user_data);
    for (int32_t i = 0; i < n; ++i) {
        VortiqLauncherCNetplayMember mem{};
        // Members that can't be read are skipped like the local one, so a failed read neither
        // raises the maximum nor ends the scan.
        if (!np->member_get(np->user_data, i, &mem) || mem.local) continue;
        best = std::max(best, static_cast<int>(mem.rtt_ms));
    }
    return best;
}

// The clamped value is stored even when there is no host table, and the host is given that stored
// value rather than the caller's number, so both sides agree.
void np_set_input_delay(LauncherModel* m, int frames) {
    if (!m) return;
    m->netplay.manual_input_delay = std::clamp(frames, 2, 20);
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np && np->set_input_delay)
        np->set_input_delay(np->user_data, m->netplay.manual_input_delay);
}

void np_set_input_prediction(LauncherModel* m, int frames) {
    if (!m) return;
    m->netplay.manual_input_prediction = std::clamp(frames, 2, 16);
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (np && np->set_input_prediction)
        np->set_input_prediction(np->user_data, m->netplay.manual_input_prediction);
}

// Copies the host's values into the model. With editable set this happens once, until
// lobby_settings_synced is cleared, so that later calls don't overwrite what the player is
// changing. Without it every call reads again and the model follows the host.
void np_sync_match_settings(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                            bool editable) {
    if (!m || !np) return;
    NetplayState& s = np_state();
    if (editable && s.lobby_settings_synced) return;
    void* u = np->user_data;
    // The host's numbers are clamped to the ranges the setters above use, so the model never takes
    // a value here that the player couldn't have set. A missing member leaves the model's value as
    // it was.
    if (np->input_delay)
        m->netplay.manual_input_delay = std::clamp<int32_t>(np->input_delay(u), 2, 20);
    if (np->input_prediction)
        m->netplay.manual_input_prediction = std::clamp<int32_t>(np->input_prediction(u), 2, 16);
    if (np->rollback_enabled) m->netplay.rollback = np->rollback_enabled(u) != 0;
    if (!s.room_is_lan) {
        if (np->online_hint_a) np->online_hint_a(u);
        if (np->online_hint_b) np->online_hint_b(u);
    }
    if (editable) s.lobby_settings_synced = 1;
}

// Returns true once the host has accepted the start, even if the launch attempt at the end is then
// refused. Values chosen here are written back to the model, so the settings panel can show what
// was sent.
bool np_lobby_start(LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np) {
    if (!m || !np) return false;
    void* u = np->user_data;
    np_launch_retry();
    if (np->set_rollback_enabled) np->set_rollback_enabled(u, m->netplay.rollback ? 1 : 0);
    // Reads rollback back after setting it, since the host has the last word. The delay and
    // prediction below must follow the mode the host really uses.
    if (np->rollback_enabled) m->netplay.rollback = np->rollback_enabled(u) != 0;
    const int rtt = np_lobby_max_peer_rtt_ms(np);
    // A manual delay is left alone. Otherwise a slowest peer at 100 ms gives 7 with rollback and 9
    // without it.
    if (!m->netplay.manual_input_delay_on && np->set_input_delay) {
        m->netplay.manual_input_delay = np_auto_input_delay(rtt, m->netplay.rollback != 0);
        np->set_input_delay(u, m->netplay.manual_input_delay);
    }
    // Must come after the delay, which it builds on: an automatic delay of 7 leads to a prediction
    // of 11. Without rollback no prediction is sent.
    if (m->netplay.rollback && !m->netplay.manual_input_prediction_on && np->set_input_prediction) {
        m->netplay.manual_input_prediction = np_auto_prediction(m->netplay.manual_input_delay);
        np->set_input_prediction(u, m->netplay.manual_input_prediction);
    }
    // A host that can't count missing mods is told that the mods are ready, so the lack of that
    // member doesn't block the start.
    if (np->set_mods_ready)
        np->set_mods_ready(u, !np->mods_missing_count || np->mods_missing_count(u) == 0);
    if (!np->start_match || np->start_match(u, &m->settings) != 0) {
        np_set_status(
            "Could not start lobby (need at least two players, or server rejected "
            "start).");
        return false;
    }
    // Cleared before the launch attempt, because np_try_launch may set a refusal message that has
    // to stay visible.
    np_set_status("");
    if (np->match_ready && np->match_ready(u) != 0)
        np_try_launch(m);
    else
        np_set_status("Starting match…");
    return true;
}

// Drops the hold left by a failed commit, so the next np_try_launch commits again even though
// nothing in its key has changed.
void np_launch_retry() { np_state().launch_held = false; }

// Builds the key that np_try_launch compares to see whether a failed commit is worth repeating. It
// is meant for equality tests only. The parts are joined in list order, so a reordered list also
// counts as a change.
std::string np_launch_reason(const LauncherModel* m, const VortiqLauncherCNetplayCallbacks* np,
                             const VortiqLauncherCNetplayMatch& match) {
    // Takes the match as raw bytes with an explicit length, so zero bytes inside it don't end the
    // string.
    std::string r(reinterpret_cast<const char*>(&match), sizeof match);
    if (!m) return r;
    r += launcher_model_rom_path(m);
    r += '\n';
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    const int n = mod_provider_feature_count(p);
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f;
        if (!mod_provider_feature_get(p, i, &f)) continue;
        // The enabled flag is part of the text, as in "pack/feature+;" against "pack/feature-;",
        // so switching a feature on or off releases the hold.
        r += std::string(f.package_id) + "/" + f.id + (f.enabled ? "+;" : "-;");
    }
    if (np && np->mod_plan_count && np->mod_plan_get) {
        const int32_t plans = np->mod_plan_count(np->user_data);
        for (int32_t i = 0; i < plans; ++i) {
            VortiqLauncherCNetplayModPlanEntry e{};
            if (!np->mod_plan_get(np->user_data, i, &e)) continue;
            // Both fields are fixed arrays filled by the host. Ending them here keeps the string
            // building below within their bounds.
            e.package_id[sizeof e.package_id - 1] = e.version[sizeof e.version - 1] = '\0';
            r += std::string(e.package_id) + "@" + e.version + (e.installed ? "+;" : "-;");
        }
    }
    return r + lobby_missing_signature(lobby_local_missing_files(m, np));
}

// Does nothing until the host has an enabled match. A refusal for the missing game file consumes
// the match, while a failed mod commit returns without consuming it and sets the hold, so a later
// call can try again.
void np_try_launch(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np || !np->match_take) return;
    NetplayState& s = np_state();
    VortiqLauncherCNetplayMatch match{};
    if (!np->match_take(np->user_data, &match) || match.enabled == 0) return;
    // A failed commit hashes the game again only when something it depends on changed (the
    // game file, the mods, their files, the host's start record), after a frame without a
    // launch attempt, or on an explicit retry; not every frame.
    if (s.launch_held && s.frame > s.launch_frame + 1) s.launch_held = false;
    // Recorded after the gap test above, which needs the previous value. If the last attempt was
    // in frame 100, a call in frame 101 keeps the hold, but one in frame 102 releases it.
    s.launch_frame = s.frame;
    // The key is built only while a hold is set, so the usual path doesn't pay for it.
    if (s.launch_held && np_launch_reason(m, np, match) != s.launch_reason) s.launch_held = false;
    if (s.launch_held) return;
    if (!launcher_model_can_launch(m)) {
        const char* noun = launcher_model_media_noun(m);
        std::fprintf(stderr, "netplay: launch refused: no verified %s selected\n", noun);
        np_set_status_text("Cannot start: select your %s first.", noun);
        if (np->match_consume) np->match_consume(np->user_data);
        return;
    }
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    if (p && p->match_commit && !p->match_commit(p->user_data, launcher_model_rom_path(m))) {
        mod_note_error(p, m->jobs.mod_message, sizeof m->jobs.mod_message);
        // Falls back to the general sentence when the provider has no error text of its own.
        const bool plain = !p->last_error || !*np_text(p->last_error(p->user_data));
        np_set_status_text("Cannot start: %s",
                           plain ? "this lobby's mods could not be applied on this machine."
                                 : m->jobs.mod_message);
        s.launch_held = true;
        // Taken after the failed commit, so anything the commit itself changed is already in the
        // key and doesn't release the hold on the next call.
        s.launch_reason = np_launch_reason(m, np, match);
        return;
    }
    // The settings carry the match as a plain byte block. If the two sizes drift apart, the build
    // stops here instead of the copy running over or leaving a tail unset.
    static_assert(sizeof match == sizeof m->settings.netplay_launch);
    std::memcpy(m->settings.netplay_launch, &match, sizeof match);
    if (s.services.script_active && s.services.script_active())
        std::fprintf(stderr, "[dbg] netplay-launch delay=%d slot=%d enabled=%d\n",
                     static_cast<int>(match.input_delay), static_cast<int>(match.local_slot),
                     static_cast<int>(match.enabled));
    // The match is consumed only after its copy is in the settings, which is where the launch
    // request finds it.
    if (np->match_consume) np->match_consume(np->user_data);
    launcher_model_launch_request(m);
}

void np_split_lan_address(const char* text, std::string* address, std::string* port) {
    address->clear();
    *port = "7777";
    if (!text || !*text) return;
    // The last colon divides the text, so "myhost:8000" gives "myhost" and "8000". Without a colon
    // the whole text is the address and the port stays at the default set above.
    const char* colon = std::strrchr(text, ':');
    if (!colon) {
        *address = text;
        return;
    }
    address->assign(text, colon);
    *port = colon + 1;
}

const char* np_public_address(LauncherModel* m) {
    NetplayState& s = np_state();
    if (!s.public_ip_fetched) {
        // Set before the host is asked, so a failure is remembered too: the text becomes
        // "Unavailable" and later calls return it without asking again.
        s.public_ip_fetched = 1;
        const VortiqLauncherCNetplayCallbacks* np = np_table(m);
        char text[64] = {};
        if (np && np->public_address && np->public_address(np->user_data, text, sizeof text)) {
            text[sizeof text - 1] = '\0';
            plat_text_copy(s.public_ip, text);
        }
        if (!s.public_ip[0]) plat_text_copy(s.public_ip, "Unavailable");
    }
    // Points into the shared netplay state, so the caller must not free it.
    return s.public_ip;
}
