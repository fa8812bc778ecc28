// launcher_model_* game storage: memory-card images, host memory-card slots, controller and
// transfer paks, the audio device and the game's battery save. Which of these a host sees
// follows from its profile's save kind and its configuration; without them every query
// answers "none". Refusals land in the slot's status, the port's message or save_status.
#pragma once
#include <cstdint>

struct LauncherModel;

// Memory-card images (save kind 2); with host cards (save kind 3) these go to the host.
void launcher_model_set_memcard_path(LauncherModel* m, int slot, const char* path);
void launcher_model_new_memcard(LauncherModel* m, int slot, const char* path);
uint16_t launcher_model_memcard_blocks_used(const LauncherModel* m, int slot);
// Whether the slot's used-block mask comes from reading its card; a slot that was never read
// shows as not inspected.
int launcher_model_memcard_inspected(const LauncherModel* m, int slot);
int launcher_model_memcard_slot_count(const LauncherModel* m, int n);
void launcher_model_toggle_memcard(LauncherModel* m, int slot);
int launcher_model_card_tabs(const LauncherModel* m);
int launcher_model_card_tab(const LauncherModel* m);
void launcher_model_set_card_tab(LauncherModel* m, int tab);

// Host memory-card slots. Mode 0 select, 1 create, 2 import; 1 on success.
int launcher_model_host_card_slot_count(const LauncherModel* m);
int launcher_model_select_card_path(LauncherModel* m, int slot, const char* path, int mode);
int launcher_model_import_card_path(LauncherModel* m, int slot, const char* path);
int launcher_model_host_card_has_switch(const LauncherModel* m);
int launcher_model_host_card_enabled(const LauncherModel* m, int slot);
void launcher_model_toggle_host_card(LauncherModel* m, int slot);
void launcher_model_refresh_host_cards(LauncherModel* m);
// The first slot that holds Play back, or -1.
int launcher_model_host_card_blocking_slot(const LauncherModel* m);

// Controller paks and transfer paks (kinds 0 none, 1 Transfer Pak, 2 Rumble Pak).
int launcher_model_pak_ports(const LauncherModel* m);
// Process-wide, set by the host before the window opens; kinds: four entries or null.
int vortiq_launcher_set_n64_pak_options(int32_t enabled, int32_t* kinds);
int launcher_model_n64_pak_options(const LauncherModel* m);
int launcher_model_tpak_enabled(const LauncherModel* m, int port);
int launcher_model_n64_pak_kind(const LauncherModel* m, int port);
void launcher_model_set_n64_pak_kind(LauncherModel* m, int port, int kind);
void launcher_model_toggle_tpak(LauncherModel* m, int port);
void launcher_model_set_tpak_rom(LauncherModel* m, int port, const char* path);
void launcher_model_set_tpak_save(LauncherModel* m, int port, const char* path);
void launcher_model_clear_tpak(LauncherModel* m, int port);
void launcher_model_refresh_tpak_files(LauncherModel* m);
int launcher_model_tpak_file_readable(const char* path);
// The first port that holds Play back, or -1.
int launcher_model_tpak_blocking_port(const LauncherModel* m);

// Audio output device and the battery save.
void launcher_model_set_audio_device(LauncherModel* m, const char* name);
const char* launcher_model_audio_device_label(const LauncherModel* m);
// The file's size in bytes, or -1 when it cannot be measured.
int64_t launcher_native_save_size(const char* path);
const char* launcher_model_native_save_path(const LauncherModel* m);
void launcher_model_import_sram(LauncherModel* m, const char* source);
void launcher_model_clear_sram(LauncherModel* m);
