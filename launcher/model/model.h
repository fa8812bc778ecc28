// launcher_model_*: the launcher window's whole state in one plain record and the operations
// the interface calls on it. Every operation takes the model first, runs on the user-interface
// thread, answers 0, false or "" for a null model and changes nothing then. Nothing fails
// loudly: a refusal leaves the state as it was and puts its reason in the model's text for it
// (the verdict report, the job error line, the BIOS status). Texts are UTF-8, cut to their
// arrays and always terminated; paths that do not fit are refused, never cut. The model
// borrows the host's configuration data (texts, lists, tables, callbacks) for its whole life
// and owns only the review buffers, which launcher_model_release frees.
#pragma once
#include <cstddef>
#include <cstdint>

#include "launcher/api/config.h"
#include "launcher/api/content.h"
#include "launcher/api/gamepad.h"
#include "launcher/api/media.h"
#include "launcher/api/settings.h"
#include "launcher/api/start_from.h"
#include "launcher/api/storage.h"
#include "launcher/model/codes.h"
#include "launcher/model/model_binding_texts.h"
#include "launcher/model/model_bios.h"
#include "launcher/model/model_capture.h"
#include "launcher/model/model_cards.h"
#include "launcher/model/model_custom_content.h"
#include "launcher/model/model_discs.h"
#include "launcher/model/model_game_file.h"
#include "launcher/model/model_host_facts.h"
#include "launcher/model/model_jobs.h"
#include "launcher/model/model_netplay_draft.h"
#include "launcher/model/profiles.h"

// Game-file verdicts.
enum : int32_t {
    kRomNone = 0,
    kRomVerified = 1,
    kRomNotVerified = 2,
    kRomWrong = 3,
    kRomUnknown = 4,
    kRomArchive = 5,
    kRomUnreadable = 6,
};

struct LauncherModel {
    // Host configuration: a copy of the host's record with its flags reduced to 0 or 1, its
    // counts clamped and the fields of switched-off features cleared. Null texts that have a
    // default hold the default.
    VortiqLauncherCConfig host;
    LauncherHostFacts host_facts;

    // Configuration folder
    char user_dir[512];

    LauncherCustomContent content;

    // Light-gun switches and the game password
    uint8_t zapper_mouse_on;
    uint8_t zapper_crosshair_on;
    // Set by the binding stores when they attach: writes both switches to their file.
    void (*zapper_writer)(bool mouse, bool crosshair);
    char password_text[128];

    LauncherGameFile game;

    // Profile
    const LauncherSystemProfile* profile;

    LauncherDiscs discs;

    // Settings copy and the host's defaults
    VortiqLauncherCSettings settings;
    VortiqLauncherCSettings defaults;
    uint8_t has_defaults;

    // View and launch
    int32_t view;
    int32_t exit_action; // an ExitAction code
    uint8_t exit_request;
    int32_t config_player;
    int32_t launch_state; // a LaunchState code
    uint8_t restore_defaults_pending;

    LauncherBiosSetup bios;
    LauncherJobs jobs;

    LauncherNetplayDraft netplay;

    // Players
    int32_t player_count;
    uint32_t pad_instance[kMaxPlayers]; // the device matched to each player this frame, 0 none
    LauncherBindingTexts texts;
    int32_t player_tab;
    uint8_t skip_confirm_pending;

    LauncherCardsAndPaks cards;

    LauncherCapture capture;

    // Set by the library entry: the host keeps its settings in the shared settings store.
    uint8_t settings_store;
};

// Lifetime.
void launcher_model_init(LauncherModel* m, const VortiqLauncherCSettings* settings,
                         const VortiqLauncherCConfig* config, const char* game_path);
void launcher_model_release(LauncherModel* m);
void launcher_model_commit(LauncherModel* m, VortiqLauncherCSettings* out);

// Views, launch gate and defaults.
inline View view_of(const LauncherModel* m) {
    return m ? static_cast<View>(m->view) : View::dashboard;
}
inline ExitAction exit_action_of(const LauncherModel* m) {
    return m ? static_cast<ExitAction>(m->exit_action) : ExitAction::keep_running;
}
inline void set_exit_action(LauncherModel* m, ExitAction a) { m->exit_action = code_of(a); }
// The console's games are disc images, verified before Play.
inline bool launcher_model_disc_console(const LauncherModel* m) {
    return m && m->profile && m->profile->media_kind == code_of(MediaKind::disc_image);
}
// The chosen profile's id is exactly `id`; for what is about the console's identity (file
// names, keys, reports). Screens ask the profile's capability fields instead.
bool launcher_model_profile_is(const LauncherModel* m, const char* id);
// The console is the first PlayStation.
bool launcher_model_is_playstation(const LauncherModel* m);
// The word for the console's game file ("Disc", "Cartridge"): the host's, else "ROM".
const char* launcher_model_media_noun(const LauncherModel* m);
// A file picker's patterns and the label of their filter.
struct LauncherFilePatterns {
    const char* const* patterns; // null when there are none
    int count;
    const char* label;
};
// The chosen profile's game file patterns; none without a profile or patterns.
LauncherFilePatterns launcher_model_game_file_patterns(const LauncherModel* m);
inline LaunchState launch_state_of(const LauncherModel* m) {
    return m ? static_cast<LaunchState>(m->launch_state) : LaunchState::idle;
}
void launcher_model_set_view(LauncherModel* m, View view);
// The number form, for scripts and stored values; numbers outside the views change nothing.
void launcher_model_set_view(LauncherModel* m, int32_t view);
void launcher_model_open_config(LauncherModel* m, int player);
void launcher_model_launch_request(LauncherModel* m);
int launcher_model_launch_announced(const LauncherModel* m);
int launcher_model_launch_due(LauncherModel* m);
void launcher_model_launch_finish(LauncherModel* m, bool ok);
int launcher_model_can_launch(const LauncherModel* m);
int launcher_model_can_restore_defaults(const LauncherModel* m);
void launcher_model_request_restore_defaults(LauncherModel* m);
void launcher_model_cancel_restore_defaults(LauncherModel* m);
void launcher_model_restore_defaults(LauncherModel* m);
const char* launcher_model_user_dir(const LauncherModel* m);
const char* launcher_view_name(unsigned index);
const char* launcher_hotkey_name(unsigned index);
const char* launcher_button_name(unsigned index);

// Game file identification.
void launcher_model_set_rom(LauncherModel* m, const char* path);
// Stores a console-keys backup path in the host's key-backup buffer; false (nothing changed)
// without a buffer, for a null path or one that does not fit. "" clears it.
bool launcher_model_set_system_keys_path(LauncherModel* m, const char* path);
const char* launcher_model_rom_path(const LauncherModel* m);
const char* launcher_model_effective_rom_path(const LauncherModel* m);
int launcher_model_rom_verified(const LauncherModel* m);
int launcher_model_rom_has_fingerprint(const LauncherModel* m);
void launcher_model_rom_headline(const LauncherModel* m, char* buffer, size_t size);
size_t launcher_model_rom_report(const LauncherModel* m, char* buffer, size_t size);

// BIOS status, from the host's check.
void launcher_model_refresh_bios_status(LauncherModel* m);

// Players, tabs and controller ports.
int launcher_model_visible_player_count(const LauncherModel* m);
int launcher_model_player_tabs(const LauncherModel* m);
int launcher_model_player_tab(const LauncherModel* m);
void launcher_model_set_player_tab(LauncherModel* m, int tab);
int launcher_model_controller_port(const LauncherModel* m, int tab);
const VortiqLauncherCFixedController* launcher_model_fixed_controller(const LauncherModel* m,
                                                                      int port);
int launcher_model_dashboard_tabbed(const LauncherModel* m);
int launcher_model_netplay_room_max_players(const LauncherModel* m, bool flag);
int launcher_model_multitap_available(const LauncherModel* m);
int launcher_model_multitap_enabled(const LauncherModel* m);
void launcher_model_toggle_multitap(LauncherModel* m);
int launcher_model_multitap_analog_available(const LauncherModel* m);
int launcher_model_multitap_analog_enabled(const LauncherModel* m);
void launcher_model_toggle_multitap_analog(LauncherModel* m);
int launcher_model_virtual_stylus_available(const LauncherModel* m);
int launcher_model_virtual_stylus_enabled(const LauncherModel* m);
void launcher_model_toggle_virtual_stylus(LauncherModel* m);

// Dead zones, mouse, gyro and the skip-launcher confirmation.
int launcher_model_deadzone_delta(LauncherModel* m, int player, int delta);
void launcher_model_set_deadzone(LauncherModel* m, int player, int value);
void launcher_model_set_mouse_sensitivity(LauncherModel* m, float value);
void launcher_model_toggle_mouse_invert_x(LauncherModel* m);
void launcher_model_toggle_mouse_invert_y(LauncherModel* m);
void launcher_model_set_mouse_bind(LauncherModel* m, int index, int32_t code);
void launcher_model_set_gyro_sensitivity(LauncherModel* m, float value);
void launcher_model_request_skip_toggle(LauncherModel* m);
void launcher_model_skip_confirm(LauncherModel* m);
void launcher_model_skip_cancel(LauncherModel* m);
// The player name as typed: stored when empty or when the host's check accepts it (any name
// without a check); 1 stored, 0 refused (the stored name stays as it was).
int launcher_model_set_player_name(LauncherModel* m, const char* name);
// The host's words for a refused player name (never null).
const char* launcher_model_player_name_rule(const LauncherModel* m);

// Input sources (0 none, 1 keyboard, 2 gamepad, 3 PS1 mouse, 4 GunCon) and physical devices.
void launcher_model_set_source(LauncherModel* m, int player, int kind, int pad_index,
                               const char* name, const char* guid);
void launcher_model_set_primary_source(LauncherModel* m, int kind, int pad_index, const char* name,
                                       const char* guid);
void launcher_model_set_physical_source(LauncherModel* m, int player, const LauncherGamepad* pad);
void launcher_model_set_mouse_source(LauncherModel* m, bool on);
void launcher_model_cycle_player_src(LauncherModel* m, int player);
const char* launcher_model_player_src_label(const LauncherModel* m, int player);
int launcher_model_source_is_pointer(int kind);
int launcher_model_mouse_source_available(const LauncherModel* m);
int launcher_model_guncon_source_available(const LauncherModel* m);
int launcher_model_negcon_mode_available(const LauncherModel* m);
void launcher_model_set_pad_mode(LauncherModel* m, int player, int mode);
// Once a frame with the polled devices: keeps each player on its remembered device.
void launcher_model_sync_physical_sources(LauncherModel* m, const LauncherGamepad* pads, int count);
// The Saturn profile's live pads: each gamepad player gets the polled pad its chosen device
// slot names (instance id + 1) and that pad's name, else no pad and "Gamepad disconnected".
// Other profiles: nothing.
void launcher_model_sync_saturn_pads(LauncherModel* m, const LauncherGamepad* pads, int count);
// Whether the frame loop stops the fixed controller's test this frame: the host offers a test
// and its card is not on screen (the dashboard's current player tab is not its port).
bool launcher_model_fixed_test_hidden(const LauncherModel* m);

// The PlayStation mouse and pad sharing the first port, in seats 1 and 2.
int launcher_model_mouse_pair_available(const LauncherModel* m);
int launcher_model_mouse_pair_port(const LauncherModel* m);
int launcher_model_mouse_pair_pad_seat(const LauncherModel* m);
void launcher_model_set_mouse_pair_port(LauncherModel* m, int port);

// Netplay start refusals as player texts (null for an unknown code), and peripheral rows.
const char* launcher_model_relay_error_text(const char* code, bool flag);
int launcher_model_set_peripheral(LauncherModel* m, int row,
                                  const VortiqLauncherCPeripheralConfig* config);

// Binding rows and their capture.
int launcher_model_active_button_count(const LauncherModel* m, int player);
const char* launcher_model_button_label(const LauncherModel* m, int row);
void launcher_model_begin_capture(LauncherModel* m, int row);
void launcher_model_begin_capture_slot(LauncherModel* m, int row, int column);
void launcher_model_begin_pad_capture(LauncherModel* m, int row);
void launcher_model_begin_map_all(LauncherModel* m);
void launcher_model_map_all_advance(LauncherModel* m);
void launcher_model_begin_assist_capture(LauncherModel* m, int index, bool pad);
void launcher_model_set_captured_key(LauncherModel* m, int32_t code);
void launcher_model_set_captured_pad(LauncherModel* m, int32_t code);
int launcher_model_assist_pad_button_capture_binding(const LauncherModel* m, int index, int button);
void launcher_model_cancel_capture(LauncherModel* m);
void launcher_model_begin_hk_capture(LauncherModel* m, int index);
void launcher_model_cancel_hk_capture(LauncherModel* m);
void launcher_model_begin_camera_capture(LauncherModel* m, int index);
void launcher_model_cancel_camera_capture(LauncherModel* m);
void launcher_model_reset_player_bindings(LauncherModel* m, int player);
void launcher_model_reset_assist_bindings(LauncherModel* m);

// Renderer and internal-resolution rules applied at start-up.
void launcher_model_apply_renderer_settings(LauncherModel* m);
void launcher_model_apply_internal_resolution_settings(LauncherModel* m);

// The remaining operations, one header per concern.
#include "launcher/model/bios_setup.h"
#include "launcher/model/discs.h"
#include "launcher/model/display_settings.h"
#include "launcher/model/extras.h"
#include "launcher/model/jobs.h"
#include "launcher/model/rom_patch.h"
#include "launcher/model/saves.h"
#include "launcher/model/start_from.h"
