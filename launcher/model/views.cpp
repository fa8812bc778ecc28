// The current view with its netplay side effects, the launch gate that turns one press of Play
// into exactly one start, the test that allows Play, and Restore defaults.
#include <cstring>

#include "launcher/api/cartridge.h"
#include "launcher/api/netplay.h"
#include "launcher/api/peripheral.h"
#include "launcher/model/game_file.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

namespace {

// Guards the steps between browsing the launcher and running the game. launcher_model_set_view
// tells the host about entering and leaving netplay and hands over settings before it stores the
// new view. A start moves through launch_state: launcher_model_launch_request begins it,
// launcher_model_launch_due advances it on successive calls, and launcher_model_launch_finish
// settles it. launcher_model_can_launch only answers whether Play is possible; the request does
// not consult it, so the caller has to.
const char* const kViewNames[static_cast<int>(View::count)] = {
    "Dashboard", "Settings", "Controller",   "Netplay", "Mods",          "Assist Tools",
    "Credits",   "Lobby",    "Netplay mode", "Sign in", "Custom Content"};
// The position is the index launcher_hotkey_name looks up, so 14 is "Rewind". Adding or removing a
// name also means changing the limit of 20 there.
const char* const kHotkeyNames[] = {"Fullscreen",
                                    "Reset",
                                    "Pause",
                                    "Pause (dimmed)",
                                    "Fast-forward",
                                    "Window bigger",
                                    "Window smaller",
                                    "Volume up",
                                    "Volume down",
                                    "FPS readout",
                                    "Toggle renderer",
                                    "Solar level up",
                                    "Solar level down",
                                    "Resume live solar",
                                    "Rewind",
                                    "Save states menu",
                                    "Open launcher",
                                    "Fast-forward toggle",
                                    "Quick save",
                                    "Quick load",
                                    "Screenshot"};
// Looked up by position in launcher_button_name, whose limit of 11 must match the last index here.
const char* const kButtonNames[] = {"Up", "Down", "Left", "Right", "A",     "B",
                                    "X",  "Y",    "L",    "R",     "Start", "Select"};

bool is_settings_page(View v) {
    return v == View::settings || v == View::controller || v == View::mods;
}

} // namespace

void lm_clear_lobby_chat(LauncherModel* m) {
    m->netplay.lobby_chat_draft[0] = '\0';
    m->netplay.lobby_chat_seen = 0;
}

// The host supplies an untyped pointer, so it must really be this library type. A null pointer
// stays null, and callers test for that.
const VortiqLauncherCCartridgeLibrary* lm_cartridge_library(const LauncherModel* m) {
    return static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
}

// Without callbacks, or without an in_room function among them, the answer is "not in a room".
int lm_in_room(const LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = m->host.netplay_callbacks;
    return np && np->in_room && np->in_room(np->user_data) != 0;
}

void launcher_model_set_view(LauncherModel* m, int32_t view) {
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4,294,967,295 and is
    // refused.
    if (static_cast<uint32_t>(view) >= static_cast<uint32_t>(View::count)) return;
    launcher_model_set_view(m, static_cast<View>(view));
}

void launcher_model_set_view(LauncherModel* m, View view) {
    if (!m || static_cast<uint32_t>(view) >= static_cast<uint32_t>(View::count)) return;
    if (view == View::custom_content && !launcher_model_custom_content_available(m)) return;

    const VortiqLauncherCNetplayCallbacks* np = m->host.netplay_callbacks;
    // Outside a room the draft and the seen count belong to no lobby, so they are reset on any
    // view change, not just when leaving the lobby.
    if (lm_pak_takes_part_in_netplay(m) && np && np->in_room && !np->in_room(np->user_data))
        lm_clear_lobby_chat(m);

    // view_entered makes the host hear of netplay once per visit. Moving on to settings keeps the
    // visit open; only the dashboard ends it. The flag is set before the callback, so a nested
    // view change does not announce it twice.
    if (view_is_netplay(view) && m->host_facts.netplay_on && !m->netplay.view_entered) {
        m->netplay.view_entered = 1;
        if (m->host.netplay_view_fn) m->host.netplay_view_fn(1);
    }
    if (view == View::dashboard && m->netplay.view_entered) {
        m->netplay.view_entered = 0;
        if (m->host.netplay_view_fn) m->host.netplay_view_fn(0);
    }
    // Read before m->view is overwritten, since the steps below depend on which page is being
    // left.
    const View was = view_of(m);
    if (was == View::netplay && view != View::netplay) m->netplay.room_list_requested = 0;
    // Leaving a page of settings hands them to the host at once, not only when the window closes.
    if (is_settings_page(was) && view != was && m->host.settings_persist)
        m->host.settings_persist(m->host.persist_user, &m->settings);
    m->view = code_of(view);
}

// Writes the view directly, without the callbacks and the settings hand-over of
// launcher_model_set_view. The player is clamped, so -3 opens the first one.
void launcher_model_open_config(LauncherModel* m, int player) {
    if (!m) return;
    m->view = code_of(View::controller);
    m->config_player = player < 0 ? 0 : (player >= kMaxPlayers ? kMaxPlayers - 1 : player);
}

void launcher_model_launch_request(LauncherModel* m) {
    // Only an idle launcher accepts the request, so a second press while a start is under way
    // changes nothing.
    if (m && launch_state_of(m) == LaunchState::idle)
        m->launch_state = code_of(LaunchState::requested);
}

int launcher_model_launch_announced(const LauncherModel* m) {
    return m && launch_state_of(m) != LaunchState::idle;
}

// Meant to be polled once per frame. After a request the first call returns 0, the second returns
// 1, and later ones return 0 because the state is then started.
int launcher_model_launch_due(LauncherModel* m) {
    if (!m) return 0;
    if (launch_state_of(m) == LaunchState::requested) {
        m->launch_state = code_of(LaunchState::armed); // this frame draws the announcement
        return 0;
    }
    // With another exit action pending the state stays armed, and the start happens only if that
    // action goes back to keep_running.
    if (launch_state_of(m) == LaunchState::armed && exit_action_of(m) == ExitAction::keep_running) {
        m->launch_state = code_of(LaunchState::started);
        return 1;
    }
    return 0;
}

// A failed start returns to idle, which is what allows Play to be pressed again.
void launcher_model_launch_finish(LauncherModel* m, bool ok) {
    if (m) m->launch_state = code_of(ok ? LaunchState::started : LaunchState::idle);
}

int launcher_model_can_launch(const LauncherModel* m) {
    if (!m) return 0;
    if (m->host.play_blocked_text && m->host.play_blocked_text[0]) return 0;
    if (m->host.custom_content_types && launcher_model_custom_content_busy(m)) return 0;
    // A size text of "--" counts as no game, even if one is marked present.
    if (!m->game.present || std::strcmp(m->game.size_text, "--") == 0) return 0;
    // An enabled patch without a chosen file blocks Play instead of being ignored.
    if (m->host.rom_patch_offered && m->settings.rom_patch_enabled &&
        !m->settings.rom_patch_path[0])
        return 0;
    // Disc consoles are judged by the disc verification alone; the digest check applies to the
    // others, and only if the host expects one.
    if (launcher_model_disc_console(m)) {
        int32_t verdict = m->discs.verification.verdict;
        if (verdict == 0 || verdict == 3) return 0;
    } else if (lm_host_expects_digest(m) && m->game.verdict != kRomVerified) {
        return 0;
    }
    if (m->host.uses_bios && !m->bios.ok) return 0;
    if (m->jobs.prep_running) return 0;
    const VortiqLauncherCCartridgeLibrary* pak = lm_cartridge_library(m);
    // In a room the library's own readiness replaces the check of the local ports. A library
    // without a ready function does not block.
    if (pak && m->host.netplay_callbacks && lm_in_room(m)) {
        if (pak->ready && !pak->ready(pak->user_data)) return 0;
    } else if (launcher_model_tpak_blocking_port(m) != -1) {
        return 0;
    }
    if (launcher_model_host_card_blocking_slot(m) != -1) return 0;
    // A single peripheral that is not ready blocks Play; a null list counts as nothing to wait
    // for.
    for (int i = 0; m->host.peripheral_list && i < m->host.peripheral_count; ++i)
        if (!m->host.peripheral_list[i].ready) return 0;
    return 1;
}

int launcher_model_can_restore_defaults(const LauncherModel* m) { return m && m->has_defaults; }

// Only raises the pending flag. launcher_model_restore_defaults does the work and does not look at
// the flag, so asking for confirmation is up to the caller.
void launcher_model_request_restore_defaults(LauncherModel* m) {
    if (m && m->has_defaults) m->restore_defaults_pending = 1;
}

void launcher_model_cancel_restore_defaults(LauncherModel* m) {
    if (m) m->restore_defaults_pending = 0;
}

void launcher_model_restore_defaults(LauncherModel* m) {
    if (!m || !m->has_defaults) return;
    // The assignment below replaces the whole settings struct, so the recording switch is saved
    // first and put back.
    int32_t record_replay = m->settings.record_replay;
    m->settings = m->defaults;
    m->settings.record_replay = record_replay;
    lm_normalise_rewind(&m->settings);
    // The defaults are not assumed to be in range: run_ahead is held to 0..4, so 7 becomes 4.
    if (m->settings.run_ahead < 0) m->settings.run_ahead = 0;
    if (m->settings.run_ahead > 4) m->settings.run_ahead = 4;
    if (m->profile && m->profile->save_kind == 3 && lm_host_cards_switchable(m))
        for (int32_t& on : m->settings.memcard_enabled) on = on >= 0 ? 1 : 0;
    lm_inspect_host_card(m, 0);
    lm_inspect_host_card(m, 1);
    m->restore_defaults_pending = 0;
}

const char* launcher_model_user_dir(const LauncherModel* m) { return m ? m->user_dir : ""; }

const char* launcher_view_name(unsigned index) {
    return index < static_cast<unsigned>(View::count) ? kViewNames[index] : "?";
}

const char* launcher_hotkey_name(unsigned index) { return index <= 20 ? kHotkeyNames[index] : "?"; }

const char* launcher_button_name(unsigned index) { return index <= 11 ? kButtonNames[index] : "?"; }
