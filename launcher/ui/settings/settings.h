// The settings area: the settings view (view 1) with its one- or two-column arrangement or the
// PlayStation tab bar, the display card ("video"), the audio card ("audio") and the shader
// preset row. Screens read the model and change it only through launcher_model_*; what they
// need of the system (the panel registry, pickers, the shader folder) comes through
// SettingsServices, which the shell fills at window start and tests replace. A missing service
// hides or disables what needs it.
//
// draw_* / panel_* / row_* draw into the current Dear ImGui window; the *_plan, *_position,
// *_word and shader_* functions are the decisions they draw by, plain and side-effect free,
// so unit tables call them. Interface thread only.
#pragma once
#include <string>
#include <vector>

#include "launcher/api/content.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/screen_frame.h"

struct LauncherModel;
struct VortiqLauncherCHostControls;
struct VortiqLauncherCModFeature;
struct VortiqLauncherCModOption;

// One registry row as the settings view needs it.
struct SettingsPanel {
    const char* id;
    int column; // 0 left, 1 right, 2 full width
    void (*draw)(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
};

// A picker's completion: path is null when the player cancelled.
using SettingsPathDone = void (*)(LauncherModel* m, const char* path);

struct SettingsServices {
    // The registry row of id when it is in the null-terminated list ids and available.
    bool (*find_panel)(const char* const* ids, const char* id, LauncherModel* m,
                       SettingsPanel* out);
    void (*pick_file)(LauncherModel* m, const char* title, const char* const* patterns,
                      int pattern_count, const char* filter_label, SettingsPathDone done);
    void (*pick_folder)(LauncherModel* m, const char* title, SettingsPathDone done);
    bool (*browser_open)(); // the in-window file browser is showing
    // The PlayStation pages and option rows of the mod interface.
    void (*psx_page)(LauncherModel* m, const LauncherTheme& theme, int page);
    bool (*psx_has_pgxp_page)(const LauncherModel* m);
    void (*mod_option)(LauncherModel* m, const VortiqLauncherCModFeature* feature,
                       const VortiqLauncherCModOption* option);
    // The shader presets folder: where a path of the assets folder lies, the regular files
    // under a folder (relative, "/"-separated; false when the folder does not exist), whether
    // two paths name one file, a path relative to the working folder, and creating and
    // opening the folder.
    std::string (*asset)(const char* relative);
    bool (*list_files)(const std::string& root, std::vector<std::string>* relative_paths);
    bool (*same_file)(const std::string& a, const std::string& b);
    bool (*relative_to_cwd)(const std::string& path, std::string* out);
    void (*open_folder)(const std::string& path);
    // The host's input-controls table, null when the host set none.
    const VortiqLauncherCHostControls* (*host_controls)();
    // Picks a file or folder for a custom content type and asks the import dialog for it.
    void (*content_pick)(LauncherModel* m, const VortiqLauncherCCustomContentType& type);
};
// Replaces the services (null restores the empty record, which offers nothing).
void settings_set_services(const SettingsServices* services);
const SettingsServices& settings_services();

// Whether the settings view stands in two columns: draw_settings decides it each
// non-PlayStation frame, and the video and audio cards it draws size by it.
bool settings_two_columns();

// --- The settings view -------------------------------------------------------------------
void draw_settings(LauncherModel* model, const LauncherTheme& theme, const ScreenFrame& frame);

constexpr float kSettingsLeanCardHeight = 240.0f;
// Two columns when half the room less half a gap fits the widest display row
// ("Affine background smoothing" + 150 + 3 gaps, need_width); the column width.
struct SettingsColumns {
    bool two;
    float width;
};
SettingsColumns settings_columns(float avail, float gap, float need_width);
// The cards that size themselves to their content instead of the lean 240-pixel card.
bool display_card_rich(const LauncherModel* m);
bool audio_card_rich(const LauncherModel* m);

// --- Audio --------------------------------------------------------------------------------
void panel_audio_draw(LauncherModel* model, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_audio_controls(LauncherModel* model, const LauncherTheme& theme);
bool draw_audio_buffer_slider(const char* id, int* ms);
// The slider position (0..32) and word for a buffer of ms milliseconds, and back.
int audio_buffer_position(int ms);
const char* audio_buffer_word(int ms);
constexpr int audio_buffer_ms(int position) { return position * 5 + 20; }
// The provider's "target_ms" text as milliseconds: a whole decimal number clamped to 20..180;
// anything else reads as 70, the recommended buffer.
int audio_buffer_ms_of(const char* text);
// Which rows the audio card shows; "Enable sound" needs the host's table with its sound option.
struct AudioRows {
    bool enable_sound, sample_rate, output_device, spu_hq, msu1, msu1_help, msu1_packs, msu1_path,
        msu1_path_same_line, language, buffer;
    bool soundtrack; // the host's managed soundtrack chooser, under the MSU-1 checkbox
};
AudioRows audio_rows(const LauncherModel* m, const VortiqLauncherCHostControls* controls);
// The MSU-1 pack combo's preview: the label of the last listed pack whose value is chosen,
// else "Custom...".
const char* msu1_pack_preview(const LauncherModel* m);
// The managed soundtrack chooser's preview: the label of the chosen listed choice, else
// "Installed pack music" when none is chosen, else "Previously selected soundtrack (not
// installed)".
std::string soundtrack_preview(const LauncherModel* m);
// The import buttons under the chooser: 1 "Import music pack...", 2 "Import music folder...",
// one per host content type that the music table names, in the host's type order.
struct SoundtrackImport {
    int kind;
    VortiqLauncherCCustomContentType type;
};
std::vector<SoundtrackImport> soundtrack_imports(const LauncherModel* m);

// --- Display ------------------------------------------------------------------------------
struct SettingsChoice {
    int value;
    const char* label;
};
extern const SettingsChoice kFullscreenChoices[3];
extern const SettingsChoice kScaleChoices[6];
extern const SettingsChoice kRunAheadChoices[5];
extern const SettingsChoice kVsyncChoices[4]; // the last (VRR) only when the host offers it

void panel_video_draw(LauncherModel* model, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_display_controls(LauncherModel* model, const LauncherTheme& theme);
void row_fullscreen(LauncherModel* model, const LauncherTheme& theme);
void row_window_scale(LauncherModel* model, const LauncherTheme& theme);
void row_run_ahead(LauncherModel* model, const LauncherTheme& theme);
void draw_aspect_row(LauncherModel* model, const LauncherTheme& theme);
bool draw_vsync_overridden_row(LauncherModel* model, const LauncherTheme& theme);
void draw_render_pipeline_controls(LauncherModel* model, const LauncherTheme& theme);

enum class DisplayLayout { ps2, short_layout, full };
DisplayLayout display_layout(const LauncherModel* m);
// The lean display card fills its container only in two columns without any of these rows.
bool display_card_fills(const LauncherModel* m, bool two_columns);
// The label of a choice table entry, or null when no entry has the value.
const char* settings_choice_label(const SettingsChoice* table, int count, int value);

// --- Shader presets -----------------------------------------------------------------------
struct ShaderPresetEntry {
    std::string name; // display name
    std::string path; // full path, "/"-separated
};

// "crt/royale-fast.glslp" -> "Crt Royale Fast".
std::string shader_preset_name(const std::string& relative);
// A ".glsl" or ".glslp" file (any case) with no component beginning with "." or "_".
bool shader_preset_listed(const std::string& relative);
// The presets under root from its relative file paths, sorted byte-wise by display name.
std::vector<ShaderPresetEntry> shader_presets_from(const std::string& root,
                                                   const std::vector<std::string>& relative);
// SNES and NES hosts store a preset relative to the assets folder.
bool shader_store_under_assets(const LauncherModel* m);
// The path a chosen preset is stored as: "assets/shaders/<relative>" on those hosts, else the
// preset's path relative to the working folder; the preset's own path when neither works.
std::string shader_stored_path(const LauncherModel* m, const ShaderPresetEntry& preset);
void refresh_shader_presets();
// The presets the last refresh listed.
const std::vector<ShaderPresetEntry>& shader_presets();
bool shader_path_matches(const std::string& preset_path, const char* current);
void draw_shader_row(LauncherModel* model, const LauncherTheme& theme);
