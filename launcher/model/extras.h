// launcher_model_* features a host switches on for particular games: custom content packs
// imported through the host's importer (with an optional review of questions first), music
// choices, the mod provider's settings presets, integer scaling, an HD texture pack, the solar
// sensor, the light-gun switches and the game password record. Failures end in
// content_message or mod_message, preferring the host's own last-error text.
#pragma once
#include <cstdint>

struct LauncherModel;
struct VortiqLauncherCCustomContentType;
struct LauncherContentEntry;
struct LauncherContentOption;
struct LauncherMusicChoice;
struct VortiqLauncherCModPreset;

// Custom content.
int launcher_model_custom_content_available(const LauncherModel* m);
int launcher_model_custom_content_busy(const LauncherModel* m);
int launcher_model_custom_content_review_available(const LauncherModel* m);
void launcher_model_custom_content_poll(LauncherModel* m);
int launcher_model_custom_content_import(LauncherModel* m, const char* type_id, const char* path,
                                         const char* text);
int launcher_model_custom_content_review_submit(LauncherModel* m);
int launcher_model_custom_content_review_cancel(LauncherModel* m);
int launcher_model_custom_content_open_folder(LauncherModel* m, const char* text);
// Asks the host to delete an installed entry; on failure content_message holds the host's last
// error, else "Could not remove this pack.". Refused while an import runs.
int launcher_model_custom_content_remove(LauncherModel* m, const char* entry_id);
bool launcher_model_custom_content_type_get(const LauncherModel* m, int index,
                                            VortiqLauncherCCustomContentType* out);
int launcher_model_custom_content_entry_get(const LauncherModel* m, int index,
                                            LauncherContentEntry* out);
bool launcher_model_custom_content_option_get(const LauncherModel* m, const char* key, int index,
                                              LauncherContentOption* out);
// The "Import custom content" dialog: request opens it for a picked source with a proposed
// name (false, nothing opened, without custom content, for a null or empty type or source, or
// one that does not fit);
// confirm starts the import under the dialog's name and closes it when the import started
// (non-zero); cancel closes it. A name is usable when it holds a character other than blanks.
bool launcher_model_custom_import_request(LauncherModel* m, const char* type_id, const char* source,
                                          const char* name);
int launcher_model_custom_import_confirm(LauncherModel* m);
void launcher_model_custom_import_cancel(LauncherModel* m);
bool launcher_model_custom_import_name_ok(const char* name);
bool launcher_model_music_choice_get(const LauncherModel* m, int index, LauncherMusicChoice* out);
// The host's managed soundtrack: offered when its table has the count, the getter, the
// current-choice getter and the setter. count is 0 and current "" when not offered; set does
// nothing then.
bool launcher_model_music_managed(const LauncherModel* m);
int launcher_model_music_count(const LauncherModel* m);
const char* launcher_model_music_current(const LauncherModel* m);
void launcher_model_music_set(LauncherModel* m, const char* id);

// Settings presets of the mod provider.
int launcher_model_preset_count(const LauncherModel* m);
bool launcher_model_preset_get(const LauncherModel* m, int index, VortiqLauncherCModPreset* out);
int launcher_model_apply_preset(LauncherModel* m, const char* id);
// The Mods view's status line (mod_message): text cut at a whole character; null clears it.
void launcher_model_set_mod_status(LauncherModel* m, const char* text);

// Display extras, the solar sensor and the light gun.
void launcher_model_toggle_integer_scale(LauncherModel* m);
void launcher_model_toggle_hdpack(LauncherModel* m);
void launcher_model_set_hdpack_dir(LauncherModel* m, const char* path);
void launcher_model_set_solar_zip(LauncherModel* m, const char* text);
void launcher_model_set_solar_country(LauncherModel* m, const char* text);
void launcher_model_set_solar_source(LauncherModel* m, int source);
void launcher_model_set_solar_manual_step(LauncherModel* m, int step);
void launcher_model_set_solar_full_sun(LauncherModel* m, int value);
void launcher_model_toggle_zapper_mouse(LauncherModel* m);
void launcher_model_toggle_zapper_crosshair(LauncherModel* m);

// The game password: password_text is rebuilt from the host's file; a commit writes it back.
void launcher_model_password_reload(LauncherModel* m);
void launcher_model_password_commit(LauncherModel* m, const char* text);
