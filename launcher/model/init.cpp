// Building the model: taking the host's configuration, bringing every setting into the range
// the interface can show, choosing the console profile and the initial game file, and the
// start-up decisions of the netplay and setup flows. Also the two end operations.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <filesystem>
#include <string>
#include <system_error>

#include "launcher/api/netplay.h"
#include "launcher/model/bios_setup_internal.h"
#include "launcher/model/game_file.h"
#include "launcher/model/helpers.h"
#include "launcher/model/jobs_internal.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "platform/codepage.h"
#include "platform/utf.h"

namespace {

// Ascending, because rate_class tells how many leading entries the display can show.
constexpr int32_t kInterpRates[] = {90, 120, 144, 165, 240, 360};
// One text for each of the first 12 binding rows; binding_texts marks later rows as unbound.
constexpr const char* kP1Defaults[] = {"Up", "Down", "Left", "Right", "X",     "Z",
                                       "S",  "A",    "D",    "C",     "Enter", "RShift"};

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

bool has_text(const char* s) { return s && *s; }

bool is_sep(char c) { return c == '/' || c == '\\'; }

void as_flag(int32_t& f) { f = f ? 1 : 0; }

// Returns one more than the number of usable entries in kInterpRates: 60 Hz gives 1 and allows
// none, 144 Hz gives 4 and allows 90, 120 and 144. An unknown rate is treated like 240 Hz.
int32_t rate_class(int32_t hz) {
    if (hz <= 0) return 6;
    if (hz < 90) return 1;
    if (hz < 120) return 2;
    if (hz < 144) return 3;
    if (hz < 165) return 4;
    if (hz < 240) return 5;
    if (hz < 360) return 6;
    return 7;
}

// The folder part of the host's configuration path, ending in a separator.
void take_user_dir(LauncherModel* m, const char* config_dir) {
    // "/home/u/launcher.ini" gives "/home/u/". A name without a separator gives the current
    // folder. A folder above 511 bytes, or a current folder that cannot be read, leaves the text
    // empty rather than cut.
    m->user_dir[0] = '\0';
    if (!has_text(config_dir)) return;
    const char* last = nullptr;
    for (const char* p = config_dir; *p; ++p)
        if (is_sep(*p)) last = p;
    if (last) {
        size_t n = static_cast<size_t>(last - config_dir) + 1;
        if (n > 511) return;
        std::memcpy(m->user_dir, config_dir, n);
        m->user_dir[n] = '\0';
        return;
    }
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return;
    std::string folder = plat_path_utf8(cwd);
    // The root folder already ends in a separator, so one is added just where it is lacking.
    if (folder.empty() || !is_sep(folder.back())) folder += '/';
    if (folder.size() > 511) return;
    safe_copy(m->user_dir, sizeof m->user_dir, folder.c_str());
}

// Copies the host's record and then repairs the copy, so later code can rely on counts matching
// their lists. The copy is shallow: strings, lists and callbacks still belong to the host.
void take_host(LauncherModel* m, const VortiqLauncherCConfig* c) {
    m->host = *c;
    m->host_facts.has_host = 1;
    VortiqLauncherCConfig& h = m->host;

    // Hosts may pass any non-zero value for a flag; after this loop it is 0 or 1.
    for (int32_t* f : {&h.has_rom_crc32,
                       &h.widescreen_offered,
                       &h.msu1_offered,
                       &h.pad_modes_offered,
                       &h.pad_mode_choice,
                       &h.peripherals_panel,
                       &h.window_size_offered,
                       &h.renderer_offered,
                       &h.resolution_offered,
                       &h.antialiasing_offered,
                       &h.texture_filter_offered,
                       &h.screen_kind_offered,
                       &h.frame_interpolation_offered,
                       &h.spu_hq_offered,
                       &h.skip_fmv_offered,
                       &h.uses_bios,
                       &h.deadzone_normalize,
                       &h.aspect_experimental,
                       &h.controller_bindings_hidden,
                       &h.mouse_offered,
                       &h.integer_scale_offered,
                       &h.hdpack_offered,
                       &h.zapper_offered,
                       &h.solar_offered,
                       &h.adaptive_view_offered,
                       &h.netplay_enabled,
                       &h.netplay_start_view,
                       &h.setup_always,
                       &h.gyro_offered,
                       &h.scaling_filter_offered,
                       &h.affine_filter_offered,
                       &h.setup_generate_offered,
                       &h.rebuild_after_sources,
                       &h.restart_after_build,
                       &h.setup_media_offered,
                       &h.toolchain_offered,
                       &h.rewind_offered,
                       &h.vsync_offered,
                       &h.first_run_setup,
                       &h.assist_tools_mode,
                       &h.host_owns_bindings,
                       &h.identity_offered,
                       &h.shader_offered,
                       &h.fmv_filter_offered,
                       &h.rom_patch_offered,
                       &h.virtual_stylus_offered,
                       &h.frame_blend_offered,
                       &h.run_ahead_offered,
                       &h.game_running,
                       &h.open_launcher_hotkey,
                       &h.scanlines_offered,
                       &h.host_only_persist,
                       &h.render_pipeline_offered,
                       &h.rom_path_fixed,
                       &h.quick_mods_offered,
                       &h.linear_filter_hidden,
                       &h.vrr_offered,
                       &h.smooth_motion_hidden,
                       &h.mouse_source_offered,
                       &h.guncon_source_offered,
                       &h.negcon_mode_offered,
                       &h.automatic_quality_offered,
                       &h.record_replay_offered,
                       &h.shortcut_keys_locked,
                       &h.screenshot_hotkey,
                       &h.mouse_binding_offered,
                       &h.tpak_offered,
                       &h.system_folder_import,
                       &h.system_image_flag,
                       &h.msu1_packs_only})
        as_flag(*f);

    // Replaces null texts, so readers can use these three without a test.
    if (!h.title) h.title = "Unknown Game";
    if (!h.region) h.region = "";
    if (!h.media_noun) h.media_noun = "ROM";
    // Read by the window itself, not kept by the model.
    h.console_id = nullptr;
    h.binds_path = nullptr;
    h.icon = nullptr;

    h.pad_mode_default = clamp(h.pad_mode_default, 0, 2);
    h.pak_port_count = clamp(h.pak_port_count, 0, 4);
    // 0 means the host gave no limit and becomes 2; a negative value is raised to 1 by the clamp.
    if (h.max_players == 0) h.max_players = 2;
    h.max_players = clamp(h.max_players, 1, kMaxPlayers);
    // Limited from above only: 0 or less means no fixed count, and players_and_room then works one
    // out.
    if (h.players > kMaxPlayers) h.players = kMaxPlayers;
    h.host_shortcut_count = clamp(h.host_shortcut_count, 0, VORTIQ_LAUNCHER_HOST_SHORTCUTS);
    // The host counts shortcuts from 1, the model from 0. With 4 shortcuts, number 3 gives index
    // 2, while 0 and 5 give -1. The shortcut count must be clamped before this test.
    int32_t a = h.chord_shortcut_number;
    m->host_facts.chord_index = (a > 0 && a <= h.host_shortcut_count) ? a - 1 : -1;
    // Labels and ids are used as a pair. If either is missing, the list is dropped and
    // normalise_for_profile treats the filter as an on/off setting.
    if (!h.texture_filter_labels || !h.texture_filter_ids || h.texture_filter_count <= 0) {
        h.texture_filter_labels = nullptr;
        h.texture_filter_ids = nullptr;
        h.texture_filter_count = 0;
    }
    // A negative count from the host means an empty list to every reader.
    for (int32_t* n : {&h.language_count, &h.aspect_count, &h.audio_device_count, &h.renderer_count,
                       &h.display_layout_count, &h.system_media_pattern_count,
                       &h.bios_picker_pattern_count, &h.internal_resolution_count,
                       &h.dlc_pattern_count, &h.memcard_slot_count, &h.extra_action_count})
        if (*n < 0) *n = 0;
    // From here on, a missing list is given a count of 0, so a loop over the count does not touch
    // a null pointer.
    if (!h.language_labels) h.language_count = 0;
    if (!h.system_media_patterns) h.system_media_pattern_count = 0;
    if (!h.rom_patterns || h.rom_pattern_count < 0) h.rom_pattern_count = 0;
    // Fewer than 2 bytes cannot hold one character and the terminator, so the buffer counts as
    // absent.
    if (!h.system_keys_path || h.system_keys_path_size < 2) {
        h.system_keys_path = nullptr;
        h.system_keys_path_size = 0;
    }
    if (!h.bios_picker_patterns) h.bios_picker_pattern_count = 0;
    if (!h.rom_digest_list || h.rom_digest_count < 0) h.rom_digest_count = 0;
    if (!h.rom_sha1_list) h.rom_sha1_count = 0;
    if (!h.rom_sha256_list) h.rom_sha256_count = 0;
    if (!h.msu1_packs || h.msu1_pack_count < 0) h.msu1_pack_count = 0;
    if (!h.peripheral_list || h.peripheral_count < 0) h.peripheral_count = 0;
    // Reading and releasing go together: with one of them missing, both are dropped along with
    // their user pointer.
    if (!h.rom_read_fn || !h.rom_release_fn) {
        h.rom_read_fn = nullptr;
        h.rom_release_fn = nullptr;
        h.rom_read_user = nullptr;
    }
    // Netplay needs both the host's flag and its callbacks; code that tests netplay_on may then
    // use the callback table, though its single entries can still be null.
    m->host_facts.netplay_on = h.netplay_enabled && h.netplay_callbacks;
    h.netplay_room_count = h.netplay_room_list ? clamp(h.netplay_room_count, 0, 16) : 0;
    // Without first-run setup and without a system-files label there is no setup flow, so its
    // callbacks, texts and flags are removed together. Later code that tests for a callback or
    // flag then finds nothing to offer.
    if (!h.first_run_setup && !h.system_files_label) {
        h.disc_prepare_fn = nullptr;
        h.disc_prepare_progress_fn = nullptr;
        h.bios_prepare_fn = nullptr;
        h.bios_prepare_title = h.bios_prepare_note = h.bios_prepare_button = nullptr;
        h.bios_prepare_running_text = h.bios_prepare_done_text = nullptr;
        h.setup_generate_offered = 0;
        h.rebuild_fn = nullptr;
        h.setup_step_button = h.setup_step_text = h.setup_step_title = nullptr;
        h.disc_prepare_text = h.sources_ready_text = nullptr;
        h.building_text = h.build_done_text = nullptr;
        h.rebuild_after_sources = h.restart_after_build = h.setup_media_offered = 0;
        h.toolchain_offered = 0;
        h.toolchain_check_fn = nullptr;
        h.toolchain_fn = nullptr;
        h.toolchain_update_check_fn = nullptr;
    }
    // The minimum is settled before the maximum: a host giving 0 and 1 ends with 2 and 2. This
    // keeps the range from being empty when the player's speed is clamped to it.
    if (h.fast_forward_min <= 0) h.fast_forward_min = 2;
    if (h.fast_forward_max < h.fast_forward_min) h.fast_forward_max = h.fast_forward_min;
    if (h.fast_forward_scale < 1 || h.fast_forward_scale > 1000) h.fast_forward_scale = 1;
    m->host_facts.interp_fps_count = rate_class(h.display_refresh_hz);
    take_user_dir(m, c->config_dir);

    // Discs: the leading records with a path, at most eight.
    m->discs.list = nullptr;
    m->discs.count = 0;
    // Counting stops at the first record without a path, so a gap hides the records behind it. The
    // model points into the host's array and makes no copy.
    if (h.disc_list && h.disc_count > 0) {
        int n = 0;
        while (n < h.disc_count && n < kLauncherMaxDiscs && has_text(h.disc_list[n].path)) ++n;
        if (n > 0) {
            m->discs.list = h.disc_list;
            m->discs.count = n;
        }
    }

    launcher_model_custom_content_poll(m);
}

// Steps 1 to 12: every setting into its range.
void normalise_settings(LauncherModel* m) {
    // Runs after take_host, since many limits below come from the repaired configuration. Without
    // a host those fields are zero, so the features count as not offered.
    VortiqLauncherCSettings& s = m->settings;
    const VortiqLauncherCConfig& h = m->host;
    // The index must lie below the room count; with no rooms it becomes 0.
    if (s.netplay_view < 0 || s.netplay_view >= h.netplay_room_count) s.netplay_view = 0;
    s.msu1_pack[sizeof s.msu1_pack - 1] = '\0';
    // disc_number counts from 1, the selection from 0. With 3 discs, number 5 selects index 2 and
    // number 0 selects index 0; without discs the selection is -1.
    m->discs.selected = m->discs.count > 0 ? clamp(s.disc_number - 1, 0, m->discs.count - 1) : -1;
    lm_normalise_rewind(&s);
    // A patch stays on only while it has a path. When patches are not offered, the path is cleared
    // as well, so a stored one cannot take effect.
    if (h.rom_patch_offered) {
        s.rom_patch_enabled = (s.rom_patch_enabled && s.rom_patch_path[0]) ? 1 : 0;
    } else {
        s.rom_patch_enabled = 0;
        s.rom_patch_path[0] = '\0';
    }
    // These three are cleared on each start, whether or not patches are offered, so results of an
    // earlier session are not carried over.
    s.rom_patch_source[0] = '\0';
    s.rom_patch_digest[0] = '\0';
    s.rom_patch_crc32[0] = '\0';
    s.shortcut_mode = s.shortcut_mode ? 1 : 0;
    if (s.fast_forward_speed <= 0 || s.fast_forward_speed < h.fast_forward_min)
        s.fast_forward_speed = h.fast_forward_min;
    if (s.fast_forward_speed > h.fast_forward_max) s.fast_forward_speed = h.fast_forward_max;

    // With both default tables present, a stored 0 means unset and takes the host's default.
    // Otherwise the player's stored shortcuts become the remembered defaults.
    if (h.host_shortcut_key_defaults && h.host_shortcut_pad_defaults) {
        for (int i = 0; i < h.host_shortcut_count; ++i) {
            m->host_facts.shortcut_key_defaults[i] = h.host_shortcut_key_defaults[i];
            m->host_facts.shortcut_pad_defaults[i] = h.host_shortcut_pad_defaults[i];
            if (s.host_shortcut_keys[i] == 0)
                s.host_shortcut_keys[i] = h.host_shortcut_key_defaults[i];
            if (s.host_shortcut_pads[i] == 0)
                s.host_shortcut_pads[i] = h.host_shortcut_pad_defaults[i];
        }
    } else {
        std::memcpy(m->host_facts.shortcut_key_defaults, s.host_shortcut_keys,
                    sizeof s.host_shortcut_keys);
        std::memcpy(m->host_facts.shortcut_pad_defaults, s.host_shortcut_pads,
                    sizeof s.host_shortcut_pads);
    }

    if (h.scaling_filter_offered) {
        s.linear_filtering = s.linear_filtering ? 1 : 0;
        // The two filters exclude each other and linear filtering wins: both set gives 1 and 0.
        s.scaling_filter = s.linear_filtering ? 0 : (s.scaling_filter ? 1 : 0);
    }
    if (h.frame_blend_offered) s.frame_blend = s.frame_blend ? 1 : 0;
    if (h.run_ahead_offered) s.run_ahead = clamp(s.run_ahead, 0, 4);
    // A stored request survives only when recording is offered, no game is running and the value
    // is positive.
    s.record_replay = (h.record_replay_offered && !h.game_running && s.record_replay > 0) ? 1 : 0;
    // Launch data belongs to one netplay start, so what came in with the settings is wiped.
    std::memset(s.netplay_launch, 0, sizeof s.netplay_launch);
}

// Steps 13 and 14: the netplay screen's start values.
void netplay_defaults(LauncherModel* m) {
    VortiqLauncherCSettings& s = m->settings;
    const VortiqLauncherCNetplayCallbacks* np = m->host.netplay_callbacks;
    // The host's suggested name is used when the settings hold none; a stored name is not
    // replaced.
    if (!s.netplay_name[0] && np && np->default_player_name) {
        const char* name = np->default_player_name(np->user_data);
        safe_copy(s.netplay_name, sizeof s.netplay_name, name);
    }
    // Settings arrive as a raw copy from the host, so the terminator is set before the name is
    // read as text.
    s.netplay_name[sizeof s.netplay_name - 1] = '\0';
    safe_copy(m->netplay.name, sizeof m->netplay.name, s.netplay_name);
    if (np && np->server_url)
        safe_copy(m->netplay.server, sizeof m->netplay.server, np->server_url(np->user_data));
    // The title is built from the name, as in "Ann's Lobby"; without a name it stays empty.
    if (s.netplay_name[0]) {
        std::string title = std::string(s.netplay_name) + "'s Lobby";
        safe_copy(m->netplay.lobby_title, sizeof m->netplay.lobby_title, title.c_str());
    }
    safe_copy(m->netplay.host_port, sizeof m->netplay.host_port, "7777");
    safe_copy(m->netplay.host_address, sizeof m->netplay.host_address, "Detecting...");
    safe_copy(m->netplay.join_address, sizeof m->netplay.join_address, "127.0.0.1");
    safe_copy(m->netplay.join_port, sizeof m->netplay.join_port, "7777");
    m->netplay.lobby_selected = -1;
    // Start values only: players_and_room may replace the rollback choice, and netplay_start may
    // replace both it and the input delay.
    m->netplay.manual_input_delay = 6;
    m->netplay.manual_input_delay_on = 0;
    m->netplay.manual_input_prediction = 10;
    m->netplay.manual_input_prediction_on = 0;
    m->netplay.rollback = 1;
}

// The platform label decides first. Without a match, any of five feature flags points to
// kSystemProfilePsx, and kSystemProfileSnes is the fallback.
const LauncherSystemProfile* choose_profile(const LauncherModel* m) {
    if (!m->host_facts.has_host) return &kSystemProfileSnes;
    if (const LauncherSystemProfile* p = launcher_profile_for_label(m->host.platform_label))
        return p;
    const VortiqLauncherCConfig& h = m->host;
    if (h.pad_modes_offered || h.window_size_offered || h.renderer_offered || h.uses_bios ||
        h.resolution_offered)
        return &kSystemProfilePsx;
    return &kSystemProfileSnes;
}

// Steps 16 to 18.
void players_and_room(LauncherModel* m) {
    // Needs the profile chosen, because its button count and player limit enter into the results.
    const VortiqLauncherCConfig& h = m->host;
    const LauncherSystemProfile* p = m->profile;
    m->host_facts.extra_action_labels = nullptr;
    m->host_facts.extra_action_count = 0;
    // Extra actions share 24 binding rows with the profile's buttons. With 12 buttons and 15 extra
    // actions, 12 are kept; a profile with 24 buttons has no room and gets none.
    if (m->host_facts.has_host && h.host_owns_bindings && h.extra_action_labels &&
        h.extra_action_count >= 1 && p != &kSystemProfilePsx && p != &kSystemProfileGenesis &&
        p->button_count != 24) {
        m->host_facts.extra_action_labels = h.extra_action_labels;
        m->host_facts.extra_action_count = h.extra_action_count;
        if (m->host_facts.extra_action_count > 24 - p->button_count)
            m->host_facts.extra_action_count = 24 - p->button_count;
    }
    m->host_facts.start_from_offered = (m->host_facts.extra_action_labels && p->start_from) ? 1 : 0;

    // A positive count from the host wins over the profile's limit. Otherwise the host's maximum
    // is lowered to that limit: a maximum of 4 with a profile for 2 gives 2 players.
    if (!m->host_facts.has_host) {
        m->player_count = 2;
    } else if (h.players > 0) {
        m->player_count = h.players;
    } else {
        m->player_count = h.max_players;
        if (p->max_players >= 1 && p->max_players < m->player_count)
            m->player_count = p->max_players;
    }

    // A room holds at least two, even for a game with one player.
    m->netplay.room_size =
        m->player_count <= 1 ? 2 : (m->player_count > kMaxPlayers ? kMaxPlayers : m->player_count);
    const VortiqLauncherCNetplayCallbacks* np = h.netplay_callbacks;
    if (m->host_facts.netplay_on && np->room_max_players) {
        // An answer of 0 or 1 keeps the size worked out above; a larger one replaces it, up to 8.
        int32_t most = np->room_max_players(np->user_data, 0);
        if (most > 1) m->netplay.room_size = most > 8 ? 8 : most;
    }
    // Asked after the room size is final, because the size is passed along. A negative answer
    // means no opinion and keeps the start value.
    if (np && np->default_rollback) {
        int32_t r = np->default_rollback(np->user_data, m->netplay.room_size);
        if (r >= 0) m->netplay.rollback = r != 0;
    }
}

bool in_pad_mode_list(const LauncherSystemProfile* p, int32_t mode) {
    for (int i = 0; i < p->pad_mode_count; ++i)
        if (p->pad_modes[i].id == mode) return true;
    return false;
}

// Steps 19 to 35.
void normalise_for_profile(LauncherModel* m) {
    VortiqLauncherCSettings& s = m->settings;
    const VortiqLauncherCConfig& h = m->host;
    const LauncherSystemProfile* p = m->profile;

    // Three cases: with a choice, each player's mode is checked; with a fixed mode, all players
    // get the host's default; with no pad modes offered, the stored values stay untouched.
    if (h.pad_modes_offered && h.pad_mode_choice) {
        for (int i = 0; i < kMaxPlayers; ++i) {
            int32_t& mode = s.pad_mode[i];
            // Mode 3 is accepted here before the list test, so it survives even when the profile's
            // list lacks it.
            if (mode == 3 && h.negcon_mode_offered && launcher_model_is_playstation(m)) continue;
            if (p->pad_modes && p->pad_mode_count >= 1) {
                if (!in_pad_mode_list(p, mode)) mode = p->pad_modes[0].id;
            } else {
                // Without a list in the profile, modes 0 and 3 become 1. A player whose source is
                // 1 then gets mode 2 whatever was stored.
                if (mode == 0 || mode == 3) mode = 1;
                if (s.source[i] == 1) mode = 2;
            }
        }
    } else if (h.pad_modes_offered) {
        for (int32_t& mode : s.pad_mode) mode = h.pad_mode_default;
    }
    for (int port = 0, n = launcher_model_pak_ports(m); port < n; ++port) lm_inspect_tpak(m, port);

    // Labels supplied by the host make view_mode an index into them; the bit mask below is used
    // only without labels.
    if (h.aspect_labels && h.aspect_count > 0) {
        s.view_mode = clamp(s.view_mode, 0, h.aspect_count - 1);
    } else if (h.aspect_mode != 0) {
        int32_t v = s.view_mode;
        if (v < 1) {
            s.view_mode = 0;
        } else {
            // Bit 1 of aspect_mode allows view 1 and bit 2 allows view 2; larger stored views are
            // treated as 2. With aspect_mode 2, a stored 2 finds its bit clear and falls back to
            // 1. With aspect_mode 4, a stored 1 falls back to 0.
            int32_t mm = v > 2 ? 2 : v;
            if (h.aspect_mode & (1 << mm))
                s.view_mode = mm;
            else if ((h.aspect_mode & 2) && v != 1)
                s.view_mode = 1;
            else
                s.view_mode = 0;
        }
    }
    // The count is tested first because a clamp with an upper bound of -1 would turn a stored 0
    // into -1.
    if (h.display_layout_labels)
        s.display_layout =
            h.display_layout_count < 1 ? 0 : clamp(s.display_layout, 0, h.display_layout_count - 1);
    else
        s.display_layout = 0;
    // Four sizes are accepted; another value becomes 960 rather than the nearest one.
    if (h.window_size_offered && s.window_size != 960 && s.window_size != 1280 &&
        s.window_size != 1600 && s.window_size != 1920)
        s.window_size = 960;
    if (h.resolution_offered) s.supersampling = clamp(s.supersampling, 1, 4);
    launcher_model_apply_internal_resolution_settings(m);
    if (h.screen_kind_offered) {
        // The number of kinds comes from the profile's list, or is 4 when it has none.
        int32_t n = (p->screen_kinds && p->screen_kind_count >= 1) ? p->screen_kind_count : 4;
        s.screen_kind = clamp(s.screen_kind, 0, n - 1);
    }
    // The setting stores an id, not a position, so it is searched for in the host's list. An
    // unknown id becomes the first one listed.
    if (h.texture_filter_offered) {
        if (h.texture_filter_count > 0) {
            bool known = false;
            for (int i = 0; i < h.texture_filter_count; ++i)
                if (h.texture_filter_ids[i] == s.texture_filter) known = true;
            if (!known) s.texture_filter = h.texture_filter_ids[0];
        } else {
            s.texture_filter = s.texture_filter ? 1 : 0;
        }
    }
    // A value outside 1 to 4, including the 0 of empty settings, becomes 4.
    if (h.fmv_filter_offered && (s.fmv_filter < 1 || s.fmv_filter > 4)) s.fmv_filter = 4;
    launcher_model_apply_renderer_settings(m);
    if (h.frame_interpolation_offered) {
        bool allowed = false;
        // The -1 undoes the offset of rate_class. On a 144 Hz display a stored 165 is not found
        // and becomes 0, which is accepted at any rate.
        for (int i = 0; i < m->host_facts.interp_fps_count - 1 && i < 6; ++i)
            if (s.interp_fps == kInterpRates[i]) allowed = true;
        if (m->host_facts.interp_fps_count <= 0 || (s.interp_fps != 0 && !allowed))
            s.interp_fps = 0;
    }
    // Value 4 exists only with variable refresh offered; a stored 4 without it returns to 1.
    if (h.vsync_offered && (s.vsync < 1 || s.vsync > (h.vrr_offered ? 4 : 3))) s.vsync = 1;
    if (h.language_count > 0) s.language = clamp(s.language, 0, h.language_count - 1);
    // Rounds down to steps of 5 between 0 and 50: 23 becomes 20 and 80 becomes 50. Both entries
    // take the value worked out from the first.
    if (h.deadzone_normalize) {
        int32_t steps = s.deadzone[0] / 5;
        steps = clamp(steps, 0, 10);
        s.deadzone[0] = s.deadzone[1] = steps * 5;
    }
    if (h.mouse_offered) {
        // Written as a negated comparison so that NaN is caught too. A sensitivity that is not
        // positive marks the mouse settings as unset, so the whole group gets its start values,
        // not just this number.
        if (!(s.mouse_sensitivity > 0.0f)) {
            s.source[0] = 1;
            s.mouse_source = 1;
            s.mouse_sensitivity = 0.06f;
            s.mouse_invert_x = 0;
            s.mouse_invert_y = 1;
            s.mouse_bind[0] = 0;
            s.mouse_bind[1] = 2;
            s.mouse_bind[2] = -1;
        } else if (s.mouse_sensitivity < 0.01f) {
            s.mouse_sensitivity = 0.01f;
        } else if (s.mouse_sensitivity > 0.5f) {
            s.mouse_sensitivity = 0.5f;
        }
    }
    // As with the mouse, zero, a negative value and NaN mean unset and give 1.0; other values are
    // held between 0.25 and 4.0.
    if (h.gyro_offered) {
        if (!(s.gyro_sensitivity > 0.0f))
            s.gyro_sensitivity = 1.0f;
        else if (s.gyro_sensitivity < 0.25f)
            s.gyro_sensitivity = 0.25f;
        else if (s.gyro_sensitivity > 4.0f)
            s.gyro_sensitivity = 4.0f;
    }
    // 0 means unset and becomes 8, while a negative value is clamped to 1.
    if (p->ws_cells_flag) s.ws_cells = s.ws_cells == 0 ? 8 : clamp(s.ws_cells, 1, 16);
}

// The game file the launcher opens with: the given one when it opens, else a remembered one.
void choose_initial_game(LauncherModel* m, const char* game_path) {
    // A fixed path is passed on without being tested for readability. Otherwise an empty or
    // unreadable path sends the search to the sidecars, and if none helps, the given path is kept
    // as it was.
    std::string p = game_path ? game_path : "";
    if (!(m->host_facts.has_host && m->host.rom_path_fixed)) {
        const char* sidecar = (m->host_facts.has_host && has_text(m->host.rom_sidecar_name))
                                  ? m->host.rom_sidecar_name
                                  : "rom.cfg";
        if (p.empty() || !lm_file_readable(p.c_str())) {
            char found[1024];
            bool hit = lm_try_cached_rom_name(sidecar, found, sizeof found);
            // The order is the host's own sidecar, then "rom.cfg", then "disc.cfg". The name
            // comparison avoids trying the same sidecar twice when the host's name is one of the
            // standard ones.
            if (!hit && !lm_same_cache_name(sidecar, "rom.cfg"))
                hit = lm_try_cached_rom_name("rom.cfg", found, sizeof found);
            if (!hit && !lm_same_cache_name(sidecar, "disc.cfg"))
                hit = lm_try_cached_rom_name("disc.cfg", found, sizeof found);
            if (hit) p = found;
        }
    }
    launcher_model_set_rom(m, p.c_str());
    m->game.choice_fixed = m->host_facts.has_host && m->host.rom_path_fixed;
}

// Step 38: opening on the Netplay view, with the lobby state the host reports.
void netplay_start(LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = m->host.netplay_callbacks;
    // Needs the host's wish to start there as well as working netplay; otherwise the view chosen
    // by launcher_model_init stays.
    if (!m->host.netplay_start_view || !m->host_facts.netplay_on || !np) return;
    bool in_lobby = lm_in_room(m);
    // Outside a lobby, chat left from an earlier one is cleared before the view opens.
    if (lm_pak_takes_part_in_netplay(m) && np->in_room && !in_lobby) lm_clear_lobby_chat(m);
    // The flag is set before the host is told, so entering the view is reported once.
    if (!m->netplay.view_entered) {
        m->netplay.view_entered = 1;
        if (m->host.netplay_view_fn) m->host.netplay_view_fn(1);
    }
    m->view = code_of(View::netplay);
    m->netplay.room_list_requested = 1;
    if (in_lobby) {
        safe_copy(m->netplay.room_text, sizeof m->netplay.room_text, m->host.netplay_room_text);
        m->netplay.room_text_shown = m->netplay.room_text[0] != '\0';
        if (np->rollback_enabled) m->netplay.rollback = np->rollback_enabled(np->user_data) != 0;
        if (np->input_delay) {
            int32_t delay = np->input_delay(np->user_data);
            // A delay below 2 from the host is replaced by 6, the same start value as in
            // netplay_defaults.
            m->netplay.manual_input_delay = delay < 2 ? 6 : delay;
        }
    } else {
        m->netplay.room_text[0] = '\0';
        m->netplay.room_text_shown = 0;
    }
}

// Step 40: the binding texts before the binding stores fill them.
void binding_texts(LauncherModel* m) {
    // The row count is limited to the size of the text arrays. Only the first player's texts are
    // filled here; the others keep the empty text from the initial memset.
    int rows = m->profile->button_count + m->host_facts.extra_action_count;
    if (rows > kLauncherBindingRows) rows = kLauncherBindingRows;
    for (int r = 0; r < rows; ++r) {
        safe_copy(m->texts.key_text[0][r], sizeof m->texts.key_text[0][r],
                  r < 12 ? kP1Defaults[r] : "(unbound)");
        safe_copy(m->texts.key_text_alt[0][r], sizeof m->texts.key_text_alt[0][r], "(unbound)");
        safe_copy(m->texts.pad_text[0][r], sizeof m->texts.pad_text[0][r], "(unbound)");
        safe_copy(m->texts.pad_text_alt[0][r], sizeof m->texts.pad_text_alt[0][r], "(unbound)");
    }
}

} // namespace

// Both values must match one of the listed steps exactly. A depth of 120 becomes 50, not the
// nearest 100, and an interval of 5 becomes 15.
void lm_normalise_rewind(VortiqLauncherCSettings* s) {
    int32_t d = s->rewind_depth;
    if (d != 50 && d != 100 && d != 150 && d != 200) s->rewind_depth = 50;
    int32_t i = s->rewind_interval;
    if (i != 1 && i != 4 && i != 8 && i != 12 && i != 15) s->rewind_interval = 15;
}

// Keeps a value the host lists and otherwise takes the first one. Without a list the stored value
// stays, so calling this again changes nothing further.
void launcher_model_apply_internal_resolution_settings(LauncherModel* m) {
    if (!m) return;
    const VortiqLauncherCConfig& h = m->host;
    if (!h.resolution_offered || !h.internal_resolution_values || h.internal_resolution_count <= 0)
        return;
    for (int i = 0; i < h.internal_resolution_count; ++i)
        if (h.internal_resolution_values[i] == m->settings.internal_resolution) return;
    m->settings.internal_resolution = h.internal_resolution_values[0];
}

void launcher_model_apply_renderer_settings(LauncherModel* m) {
    if (!m || !m->host.renderer_offered) return;
    const VortiqLauncherCConfig& h = m->host;
    VortiqLauncherCSettings& s = m->settings;
    // When the host gives ids, the stored id is the real choice and the index is worked out from
    // it. With ids a, c, b and a stored "b", the index becomes 2 even if it was 1 before the host
    // reordered its list.
    if (h.renderer_ids) {
        if (h.renderer_count <= 0) {
            s.renderer = 0;
            s.renderer_id[0] = '\0';
            return;
        }
        for (int i = 0; s.renderer_id[0] && i < h.renderer_count; ++i) {
            if (h.renderer_ids[i] && std::strcmp(h.renderer_ids[i], s.renderer_id) == 0) {
                s.renderer = i;
                safe_copy(s.renderer_id, sizeof s.renderer_id, h.renderer_ids[i]);
                return;
            }
        }
        // Reached for an empty or unknown id: index and id are reset together so that they keep
        // naming the same entry.
        s.renderer = 0;
        safe_copy(s.renderer_id, sizeof s.renderer_id, h.renderer_ids[0]);
    } else if (h.renderer_labels && h.renderer_count > 0) {
        // With labels alone, an index in range is trusted as it stands. Otherwise the first label
        // containing "OpenGL" is taken, or entry 0 if there is none.
        if (s.renderer >= 0 && s.renderer < h.renderer_count) return;
        s.renderer = 0;
        for (int i = 0; i < h.renderer_count; ++i) {
            if (h.renderer_labels[i] && std::strstr(h.renderer_labels[i], "OpenGL")) {
                s.renderer = i;
                break;
            }
        }
    } else {
        // With neither ids nor labels the setting is a plain choice between 0 and 1.
        s.renderer = s.renderer ? 1 : 0;
    }
}

// Without the UTF-8 code page from the manifest, narrow path calls garble non-ASCII names.
static void warn_code_page_once() {
    // The flag is shared by the whole process, so building several models prints the warning at
    // most once.
    static std::once_flag once;
    std::call_once(once, [] {
        unsigned cp = plat_ansi_code_page();
        if (cp != 65001)
            std::fprintf(stderr,
                         "[launcher] process code page is %u, not UTF-8; paths with non-ASCII "
                         "characters may not open\n",
                         cp);
    });
}

// The order matters: the host is taken first, then the settings are checked against it, then the
// profile is chosen, and after that come the steps that depend on the profile. The game file,
// cards and setup follow once the settings are in range.
void launcher_model_init(LauncherModel* m, const VortiqLauncherCSettings* settings,
                         const VortiqLauncherCConfig* config, const char* game_path) {
    if (!m) return;
    // Wipes the whole model, so nothing from an earlier use survives and later steps set just what
    // differs from zero.
    std::memset(m, 0, sizeof *m);
    warn_code_page_once();
    // 0 is a valid index, so "none" has to be written as -1 after the wipe.
    m->host_facts.chord_index = -1;
    m->host_facts.start_selected = -1;
    if (config) {
        take_host(m, config);
    } else {
        // Without a host the same texts are supplied as take_host uses for null ones; has_host
        // stays 0 and steers the later choices.
        m->host.title = "Unknown Game";
        m->host.region = "";
        m->host.media_noun = "ROM";
        m->discs.selected = -1;
    }
    // Without settings the zeroed record goes through the same checks and comes out with start
    // values where those checks apply.
    if (settings) m->settings = *settings;
    normalise_settings(m);
    netplay_defaults(m);
    if (m->host_facts.has_host && m->host.settings_defaults) {
        // The host's defaults are copied as given; the range checks above apply to the current
        // settings alone.
        m->defaults = *m->host.settings_defaults;
        m->has_defaults = 1;
    }
    VortiqLauncherCSettings& s = m->settings;
    s.adaptive_view = (m->host.adaptive_view_offered && s.adaptive_view) ? 1 : 0;
    // On entry a negative value means off, and 0 counts as on, so zeroed settings start with the
    // cards enabled. Afterwards the values are 1 and 0, which the host-card functions test with >
    // 0; this must therefore come before the inspections below.
    for (int32_t& on : s.memcard_enabled) on = on >= 0 ? 1 : 0;

    // The next two calls read m->profile without testing it, so it has to be set first.
    m->profile = choose_profile(m);
    players_and_room(m);
    normalise_for_profile(m);

    choose_initial_game(m, game_path);

    launcher_model_password_reload(m);
    lm_inspect_memcards(m);
    // The card inspections need the profile and the checked settings; for a slot without a path
    // they may also prepare and select a default card.
    lm_inspect_host_card(m, 0);
    lm_inspect_host_card(m, 1);
    m->view = code_of(View::dashboard);
    // A host check that ran on the start-up game may already have asked to end.
    set_exit_action(m, m->exit_request ? ExitAction::quit : ExitAction::keep_running);
    m->config_player = 0;
    m->bios.setup_open = 0;
    m->bios.setup_step = 1;
    m->bios.builtin_usable = 1;
    m->jobs.prep_progress = -1.0f;
    lm_dlc_at_start(m);

    // take_host removes these callbacks only when there is no setup flow at all; here they also go
    // when just the toolchain is not offered, before the setup start runs.
    if (!m->host.toolchain_offered) {
        m->host.toolchain_update_check_fn = nullptr;
        m->host.toolchain_check_fn = nullptr;
        m->host.toolchain_fn = nullptr;
    }
    launcher_model_refresh_bios_status(m);
    // Runs after the dashboard was set as the view, because it may replace that with the netplay
    // view.
    netplay_start(m);
    lm_setup_at_start(m);
    binding_texts(m);
}

// Hands back the settings as they now stand. The game file is remembered even when out is null, so
// a host that ignores the settings still gets its cartridge sidecar handled.
void launcher_model_commit(LauncherModel* m, VortiqLauncherCSettings* out) {
    if (!m) return;
    if (out) *out = m->settings;
    lm_persist_cart_rom(m);
}
