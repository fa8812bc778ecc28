/* VortiqLauncherCConfig: the host configuration record, and the host-interface records and
   callback types it carries. The host zero-fills it, sets what it supports and keeps it, and
   everything it points at, alive until vortiq_launcher_run_window returns; the library only
   borrows it. A zero or null field switches its feature off. Callback results are int, non-zero
   meaning success, unless a type says otherwise; buffer sizes are passed as size_t (64-bit).
   Texts are NUL-terminated UTF-8; records the host fills are cut to fit and terminated. */
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "launcher/api/settings.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Tables owned by other headers (mod provider, netplay) and records of switched-off features;
   this record holds only pointers to them. */
struct VortiqLauncherCModProvider;
struct VortiqLauncherCNetplayCallbacks;
struct VortiqLauncherCDisc;
struct VortiqLauncherCFixedController;
struct VortiqLauncherCPeripheral;
struct VortiqLauncherCPeripheralConfig;
struct VortiqLauncherCCustomContent;
struct LauncherMemcardInfo;
struct LauncherTpakInfo;
struct VortiqLauncherCBiosVerify; /* launcher/api/bios.h */
struct VortiqLauncherCDiscVerify; /* launcher/api/media.h */
struct VortiqLauncherCRomDigest;  /* launcher/api/media.h */

/* Progress of a preparation job: job is the handle the job callback was given. */
typedef void (*VortiqLauncherCProgressFn)(void* job, float fraction, const char* text);

typedef int (*VortiqLauncherCBiosVerifyFn)(const char* bios_path,
                                           struct VortiqLauncherCBiosVerify* out);
typedef int (*VortiqLauncherCBiosStatusFn)(void* user, const char* bios_path, const char* game_path,
                                           struct VortiqLauncherCBiosVerify* out);
typedef int (*VortiqLauncherCDiscVerifyFn)(const char* game_path,
                                           struct VortiqLauncherCDiscVerify* out);
typedef int (*VortiqLauncherCMemcardInfoFn)(const char* card_path, struct LauncherMemcardInfo* out);
typedef int (*VortiqLauncherCTpakCheckFn)(const char* rom_path, const char* save_path,
                                          struct LauncherTpakInfo* out);
typedef int (*VortiqLauncherCDiscPrepareFn)(const char* in_path, char* out_path, size_t out_size,
                                            char* message, size_t message_size);
/* disc_prepare_progress_fn, rebuild_fn, pgo_fn and fmv_timing_fn. */
typedef int (*VortiqLauncherCJobFn)(const char* in_path, char* out_path, size_t out_size,
                                    char* message, size_t message_size,
                                    VortiqLauncherCProgressFn progress, void* job);
typedef int (*VortiqLauncherCBiosPrepareFn)(const char* bios_path, char* message,
                                            size_t message_size, VortiqLauncherCProgressFn progress,
                                            void* job);
typedef int (*VortiqLauncherCToolchainFn)(int32_t mode, const char* archive_path, char* message,
                                          size_t message_size, VortiqLauncherCProgressFn progress,
                                          void* job);
typedef int (*VortiqLauncherCToolchainCheckFn)(void);
typedef int (*VortiqLauncherCToolchainUpdateCheckFn)(char* current, size_t current_size,
                                                     char* offered, size_t offered_size);
typedef const char* (*VortiqLauncherCHostNoticeFn)(void);
/* Stores the setup choices in the host's settings: 0 written, 1 failed (the library ignores it). */
typedef int (*VortiqLauncherCPersistSetupFn)(void* user, const char* game_path,
                                             const char* bios_path);
typedef int (*VortiqLauncherCPersistSetupDiscsFn)(void* user, const char* const* disc_paths,
                                                  int32_t count, const char* bios_path);
typedef int (*VortiqLauncherCSbiFn)(const char* image_path, const char* sbi_path, char* out_path,
                                    size_t out_size, char* message, size_t message_size);
typedef void (*VortiqLauncherCNetplayViewFn)(int32_t entering);
typedef int (*VortiqLauncherCRomKnownFn)(void* user, const uint8_t* data, size_t size, char* text,
                                         size_t text_size);
typedef const char* (*VortiqLauncherCNativeSavePathFn)(void* user, const char* game_path);
typedef int (*VortiqLauncherCRomReadFn)(void* user, const char* path, uint8_t** data, size_t* size,
                                        char* message, size_t message_size);
typedef void (*VortiqLauncherCRomReleaseFn)(void* user, uint8_t* data);
typedef int (*VortiqLauncherCRomAcceptFn)(const char* path);
typedef int (*VortiqLauncherCDlcJobFn)(void* user, const char* dlc_path, char* message,
                                       size_t message_size);
typedef int (*VortiqLauncherCSystemFilesJobFn)(const char* game_path);
typedef int (*VortiqLauncherCPeripheralApplyFn)(
    void* arg, int32_t row, const struct VortiqLauncherCPeripheralConfig* config, char* message,
    size_t message_size);

typedef struct VortiqLauncherCConfig {
    /* Identity and game file */
    const char* title;
    const char* region;
    uint32_t rom_crc32;
    int32_t has_rom_crc32;
    const uint8_t (*rom_sha256_list)[32];
    uint64_t rom_sha256_count;
    const char* const* rom_sha1_list;
    uint64_t rom_sha1_count;
    int32_t widescreen_offered;
    int32_t max_players;
    int32_t msu1_offered;
    const char* msu1_text;
    const char* msu1_patch_path;
    const char* native_save_path;
    const char* platform_label;
    const char* console_id;
    const char* config_dir;
    const char* binds_path;

    /* Players, pads and display capabilities */
    int32_t pad_modes_offered;
    int32_t pad_mode_choice;
    int32_t pad_mode_default;
    int32_t peripherals_panel;
    int32_t aspect_mode;
    int32_t window_size_offered;
    int32_t renderer_offered;
    int32_t resolution_offered;
    int32_t antialiasing_offered;
    int32_t texture_filter_offered;
    int32_t screen_kind_offered;
    int32_t frame_interpolation_offered;
    int32_t spu_hq_offered;
    int32_t skip_fmv_offered;
    int32_t uses_bios;
    int32_t deadzone_normalize;
    const char* media_noun;
    const char* const* language_labels;
    int32_t language_count;
    VortiqLauncherCDiscVerifyFn disc_verify_fn;
    VortiqLauncherCMemcardInfoFn memcard_info;
    const char* boxart_asset;
    const char* const* aspect_labels;
    int32_t aspect_count;
    int32_t aspect_experimental;
    const char* const* audio_device_labels;
    int32_t audio_device_count;
    const char* const* renderer_labels;
    int32_t renderer_count;
    const char* const* renderer_ids;
    const char* renderer_note;
    int32_t pak_port_count;
    VortiqLauncherCTpakCheckFn tpak_check_fn;
    int32_t controller_bindings_hidden;
    int32_t mouse_offered;
    int32_t integer_scale_offered;
    int32_t hdpack_offered;

    /* Password, light gun, solar sensor, netplay */
    const char* password_text_path;
    const char* password_label;
    const char* password_record_path;
    const char* password_caption;
    int32_t password_file_size;
    int32_t password_record_offset;
    int32_t zapper_offered;
    int32_t solar_offered;
    int32_t adaptive_view_offered;
    int32_t netplay_enabled;
    const struct VortiqLauncherCNetplayCallbacks* netplay_callbacks;
    int32_t netplay_start_view;
    const char* netplay_room_text;
    int32_t setup_always;

    /* Host callbacks, setup, background jobs and the remaining capabilities */
    VortiqLauncherCBiosVerifyFn bios_verify;
    VortiqLauncherCDiscPrepareFn disc_prepare_fn;
    const char* setup_step_button;
    const char* setup_step_text;
    const char* rom_sidecar_name;
    VortiqLauncherCPersistSetupFn persist_setup;
    void* persist_user;
    const struct VortiqLauncherCModProvider* mod_provider;
    int32_t gyro_offered;
    int32_t scaling_filter_offered;
    int32_t affine_filter_offered;
    const char* const* display_layout_labels;
    int32_t display_layout_count;
    int32_t setup_generate_offered;
    const char* setup_step_title;
    const char* disc_prepare_text;
    const char* sources_ready_text;
    VortiqLauncherCJobFn disc_prepare_progress_fn;
    VortiqLauncherCJobFn rebuild_fn;
    int32_t rebuild_after_sources;
    int32_t restart_after_build;
    const char* building_text;
    const char* build_done_text;
    VortiqLauncherCJobFn pgo_fn;
    const char* pgo_running_text;
    const char* fmv_done_text;
    VortiqLauncherCJobFn fmv_timing_fn;
    const char* fmv_timing_running_text;
    const char* fmv_timing_done_text;
    int32_t setup_media_offered;
    int32_t toolchain_offered;
    VortiqLauncherCToolchainCheckFn toolchain_check_fn;
    VortiqLauncherCToolchainFn toolchain_fn;
    int32_t rewind_offered;
    int32_t vsync_offered;
    int32_t first_run_setup;
    VortiqLauncherCToolchainUpdateCheckFn toolchain_update_check_fn;
    VortiqLauncherCHostNoticeFn host_notice_fn;
    const char* aspect_row_label;
    const char* aspect_tooltip;
    const VortiqLauncherCSettings* settings_defaults;
    int32_t assist_tools_mode;
    const char* assist_mode_text;
    const char* credits_text;
    int32_t host_owns_bindings;
    const char* const* host_shortcut_labels;
    int32_t host_shortcut_count;
    int32_t identity_offered;
    const char* console_mac_text;
    int32_t shader_offered;
    int32_t fmv_filter_offered;
    const int32_t* host_shortcut_key_defaults;
    const int32_t* host_shortcut_pad_defaults;
    int32_t fast_forward_min;
    int32_t fast_forward_max;
    int32_t rom_patch_offered;
    const char* rom_patch_note;
    const char* rom_patch_cache_dir;
    const char* rom_patch_expected_sha1;
    const struct VortiqLauncherCDisc* disc_list;
    int32_t disc_count;
    const char* icon; /* window icon: path of a picture, null for none */
    VortiqLauncherCPersistSetupDiscsFn persist_setup_discs;
    int32_t virtual_stylus_offered;
    VortiqLauncherCSbiFn sbi_offered;
    int32_t frame_blend_offered;
    int32_t run_ahead_offered;
    int32_t game_running;
    int32_t open_launcher_hotkey;
    int32_t scanlines_offered;
    const void* netplay_room_list;
    int32_t netplay_room_count;
    const char* const* system_media_patterns;
    int32_t system_media_pattern_count;
    const char* system_media_label;
    const char* bios_file_label;
    const char* const* bios_picker_patterns;
    int32_t bios_picker_pattern_count;
    const char* bios_picker_label;
    VortiqLauncherCBiosStatusFn bios_status_fn;
    void* bios_status_user;
    int32_t host_only_persist;
    const char* const* internal_resolution_labels;
    const int32_t* internal_resolution_values;
    int32_t internal_resolution_count;
    const char* internal_resolution_note;
    int32_t render_pipeline_offered;
    VortiqLauncherCNetplayViewFn netplay_view_fn;
    VortiqLauncherCBiosPrepareFn bios_prepare_fn;
    const char* bios_prepare_title;
    const char* bios_prepare_note;
    const char* bios_prepare_button;
    const char* bios_prepare_running_text;
    const char* bios_prepare_done_text;
    int32_t chord_shortcut_number;
    const char* const* texture_filter_labels;
    const int32_t* texture_filter_ids;
    int32_t texture_filter_count;
    const struct VortiqLauncherCRomDigest* rom_digest_list;
    int32_t rom_digest_count;
    const char* rom_hint_text;
    VortiqLauncherCRomKnownFn rom_known_fn;
    void* rom_known_user;
    int32_t fast_forward_scale;
    int32_t rom_path_fixed;
    const char* artwork_dir;
    int32_t quick_mods_offered;
    int32_t linear_filter_hidden;
    const void* memcard_manager_service;
    int32_t vrr_offered;
    int32_t smooth_motion_hidden;
    int32_t memcard_slot_count;
    VortiqLauncherCNativeSavePathFn native_save_path_fn;
    void* native_save_user;
    VortiqLauncherCRomReadFn rom_read_fn;
    VortiqLauncherCRomReleaseFn rom_release_fn;
    void* rom_read_user;
    int32_t mouse_source_offered;
    int32_t guncon_source_offered;
    int32_t negcon_mode_offered;
    int32_t automatic_quality_offered;
    int32_t record_replay_offered;
    const char* record_replay_tooltip;
    const char* cover_id;
    int32_t shortcut_keys_locked;
    int32_t screenshot_hotkey;
    VortiqLauncherCRomAcceptFn rom_accept_fn;
    int32_t mouse_binding_offered;
    int32_t display_refresh_hz;
    int32_t tpak_offered;
    uint8_t controller_port_mask;
    const struct VortiqLauncherCFixedController* fixed_controller;
    uint32_t shortcut_key_lock_mask;
    const void* pak_service;
    uint64_t native_save_size;
    const void* host_card_service;
    VortiqLauncherCDlcJobFn dlc_job_fn;
    void* dlc_job_user;
    const char* dlc_path;
    const char* dlc_status;
    const char* const* dlc_patterns;
    int32_t dlc_pattern_count;
    const char* dlc_label;
    const char* system_files_label;
    const char* system_files_status;
    const char* system_files_note;
    VortiqLauncherCSystemFilesJobFn system_files_job_fn;
    int32_t system_folder_import;
    void* system_import_arg;
    const void* console_keys_fn;
    int32_t system_image_flag;
    const char* peripheral_title;
    struct VortiqLauncherCPeripheral* peripheral_list; /* launcher/api/peripheral.h */
    int32_t peripheral_count;
    VortiqLauncherCPeripheralApplyFn peripheral_apply_fn;
    void* peripheral_arg;
    const void* msu1_packs;
    int32_t msu1_pack_count;
    int32_t msu1_packs_only;
    const struct VortiqLauncherCCustomContent* custom_content_types; /* launcher/api/content.h */
    const void* music_service;
    int32_t players;
    const char* const* extra_action_labels;
    int32_t extra_action_count;
    /* The host shortcut editor's hint line, and non-zero to have the controller page draw that
       whole editor in place of its own shortcut table. */
    const char* host_shortcut_hint;
    int32_t host_shortcut_full_editor;
    /* Non-null: something the game needs is missing (its runtime); Play stays disabled and its
       tooltip says this. */
    const char* play_blocked_text;
    /* Non-null: the player-name field stores only a name this answers non-zero for (or the
       empty name) and shows player_name_rule under a refused one. */
    int32_t (*player_name_check)(const char* name);
    const char* player_name_rule;
    /* Non-null: called with persist_user and the settings as they stand when the player
       leaves the settings page, the controller page or the Mods view, so a launcher that
       does not close cleanly keeps them. */
    void (*settings_persist)(void* user, const VortiqLauncherCSettings* settings);
    /* The game panel's system files: the host's key-backup path buffer and its size in bytes
       (the "Console keys (optional)" row; null or a size below 2: not offered), and a message
       under the import buttons. */
    char* system_keys_path;
    uint64_t system_keys_path_size;
    const char* system_media_message;
    /* The host's own game-file patterns for the game panel's pickers, used over the profile's
       when the count is above 0, with their filter label. */
    const char* const* rom_patterns;
    int32_t rom_pattern_count;
    const char* rom_filter_label;
} VortiqLauncherCConfig;

#ifdef __cplusplus
} /* extern "C" */
static_assert(offsetof(VortiqLauncherCConfig, rom_sha256_list) == 24,
              "pointers and counts in declaration order, naturally aligned");
static_assert(offsetof(VortiqLauncherCConfig, system_keys_path) >
                      offsetof(VortiqLauncherCConfig, host_shortcut_full_editor) &&
                  offsetof(VortiqLauncherCConfig, rom_filter_label) + sizeof(const char*) ==
                      sizeof(VortiqLauncherCConfig),
              "members added at the end keep every earlier offset");
#endif
