// The media area: pick requests (ui_pick and its wrappers), the in-window file browser, the
// game file, BIOS, system media, DLC and disc-slot requests, the game panel and the artwork
// gallery.
//
// Every path the player chooses arrives once through a PickRequest's completion, as UTF-8 text
// valid during the call, or null on cancel; a request served by a desktop dialog or the
// in-window browser completes in a later frame, so no screen waits for a result. These screens
// make no SDL, file or platform call: what they need of the system comes through MediaServices,
// which the shell fills at window start and tests replace. Interface thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "launcher/shell/textures.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/common/pick_rules.h"

struct LauncherModel;

enum : int { kPickOpen = 0, kPickSave = 1, kPickFolder = 2 };
enum class PathKind { missing, file, folder, other };

struct PickRequest {
    int mode = kPickOpen;
    std::string title;
    std::vector<std::string> patterns;
    std::string filter_label;
    std::string start_path;
    bool in_wizard = false;
    std::function<void(const char* path)> on_done;
};

// A folder's entries as the browser shows them. ready is false while the service still reads
// the folder; denied when it may not be read (it lists as empty); failed when it cannot be
// opened for another reason.
struct FolderListing {
    std::vector<PickerEntry> entries;
    bool ready = false, denied = false, failed = false;
};

struct MediaServices {
    // Desktop dialogs: whether one can run, and starting one. begin answers 1 when the dialog
    // runs (its answer comes later through ui_pick_desktop_answer), 0 when another desktop
    // request is still pending, anything else when no dialog can be shown.
    int (*desktop_available)();
    int (*desktop_begin)(int mode, const char* title, const std::vector<std::string>& patterns,
                         const char* label, const char* start);
    // Files and the process.
    PathKind (*path_kind)(const std::string& path);
    bool (*env)(const char* name, std::string* value);
    std::string (*current_dir)();
    // The listing of folder for a mode and patterns; the service keeps it and reads the folder
    // again only when these or the folder's modification time change. Never null.
    const FolderListing* (*listing)(const std::string& folder, int mode,
                                    const std::vector<std::string>& patterns);
    // The artwork gallery: the folder that holds one folder per serial when the host names
    // none, the ordered pictures of a serial, and their textures.
    std::string (*artwork_root)();
    std::vector<std::string> (*artwork_scan)(const std::string& folder, const std::string& serial);
    LauncherTexture (*texture_load)(const char* path);
    void (*texture_free)(LauncherTexture* texture);
    // The box art the frame loop loaded (a zero texture when none), the clipboard, and the
    // interface clock in seconds.
    LauncherTexture (*boxart)();
    void (*set_clipboard)(const char* text);
};
// Installs the services (copied); null installs the inert set: no desktop dialog, nothing
// exists, empty listings, no pictures.
void media_set_services(const MediaServices* services);
const MediaServices& media_services();

// Pick requests.
extern bool g_native_picker_failed; // a desktop dialog could not run; never cleared
// Runs the request through a desktop dialog when one can run, else the in-window browser.
void ui_pick(LauncherModel* model, PickRequest request);
void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_label, std::function<void(const char*)> on_done);
void ui_pick_save_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                       const char* filter_label, std::function<void(const char*)> on_done);
void ui_pick_folder(LauncherModel* model, const char* title,
                    std::function<void(const char*)> on_done);
// The shell's answer to the pending desktop request, on the interface thread: 1 with a path,
// 0 cancelled or refused, anything else the dialog failed (the browser then takes the request).
void ui_pick_desktop_answer(LauncherModel* model, int result, const char* path);
bool ui_pick_desktop_pending();
// Drops the pending desktop request and the browser's request without calling them; the
// window calls it when it closes.
void ui_pick_teardown();

// The in-window file browser.
constexpr size_t kPickerPathSize = 4096; // folder and file-name fields, terminator included
struct BuiltinPickerState {
    bool open = false;
    bool in_wizard = false;
    bool focus_name_field = false;
    int mode = kPickOpen;
    char title[96] = "Select file";
    char folder[kPickerPathSize] = {};
    char selected[kPickerPathSize] = {};
    char message[256] = {};
    bool overwrite_armed = false;
    std::vector<std::string> patterns;
    std::string filter_text;
    std::function<void(const char*)> on_done;
};
extern BuiltinPickerState g_picker;

void open_builtin_picker(LauncherModel* model, PickRequest request);
void draw_builtin_rom_picker_contents(const LauncherTheme& theme, bool close_popup);
bool builtin_picker_matches(const char* path);
void builtin_picker_finish(const char* path);
// The browser's decisions, which the draw code calls and tests call alone.
// Where the browser starts for a request (a folder; *selected receives a prefilled file).
std::string builtin_picker_start(const LauncherModel* model, const PickRequest& request,
                                 std::string* selected);
// The action button pressed: finishes the browser (true, *path the chosen path) or leaves a
// message in g_picker and returns false.
bool builtin_picker_action(std::string* path);
// Sets a field from a path; false (and "The chosen path is too long." in the message) when it
// does not fit.
bool builtin_picker_set(char* field, const std::string& path);
const char* builtin_picker_action_label();

// The game file, disc slot, BIOS, system media and DLC requests.
PickRequest rom_pick_request(const LauncherModel* model, const char* title,
                             const char* const* patterns, int count, const char* label,
                             bool in_wizard);
void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns,
                        int count, const char* label, bool in_wizard);
void request_disc_slot_picker(LauncherModel* model, int slot, const char* title,
                              const char* const* patterns, int count, const char* label,
                              bool in_wizard);
PickRequest bios_pick_request(const LauncherModel* model, const char* title, bool in_wizard);
void request_bios_picker(LauncherModel* model, const char* title, bool in_wizard);
PickRequest system_media_request(const LauncherModel* model, bool folder);
void request_system_media(LauncherModel* model, bool folder);
PickRequest dlc_pick_request(const LauncherModel* model);
void request_dlc_picker(LauncherModel* model);

// The game panel (dashboard, left column) and its pictures.
extern bool g_game_fill_h;     // set by the dashboard: the panel fills its column
extern float g_game_visible_h; // set by the dashboard: the height of its body window
void panel_game_draw(LauncherModel* model, const LauncherTheme* theme);
void draw_game_panel(LauncherModel* model, const LauncherTheme& theme, bool fill);
void hero_boxart_centered(LauncherTexture texture, float max_h, float avail_w);
void image_fit(LauncherTexture texture, float max_w, float max_h);
void image_fit_centered(LauncherTexture texture, float max_w, float max_h, float avail_w);
// The height the rows under the picture need, and the picture's height (0: no picture).
struct GamePanelMetrics {
    float width;            // the panel's content width
    float padding_y;        // the window padding height
    float item_spacing_y;   // the style's vertical item spacing
    float line_height;      // a text line with spacing
    float status_error_h;   // status_error wrapped at the width, 0 when empty
    float rom_note_h;       // the verdict note wrapped at the width, 0 when empty
    float dlc_status_h;     // the DLC status wrapped at the width, 0 when empty
    bool desktop_available; // launcher_native_file_picker_available
};
float game_panel_reserve(const LauncherModel* model, const GamePanelMetrics& metrics);
float game_panel_picture_height(float visible_h, float padding_y, float reserve);
// "Browse For ROM", with the disc number and " / SBI" as they apply.
std::string game_panel_browse_label(const LauncherModel* model);

// The artwork gallery of disc profiles; release frees its textures while the GL context lives.
void draw_artwork_gallery(LauncherModel* model, float max_h, float avail_w);
void artwork_gallery_release();
