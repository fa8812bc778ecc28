// The media area: pick requests (ui_pick and its wrappers), the in-window file browser, the
// game file, BIOS, system media, DLC and disc-slot requests, the game panel and the artwork
// gallery, and the saves, paks, peripherals, disc, patch, system, solar, custom content and
// cartridge library screens with the decisions they draw by.
//
// Every path the player chooses arrives once through a PickRequest's completion, as UTF-8 text
// valid during the call, or null on cancel; a request served by a desktop dialog or the
// in-window browser completes in a later frame, so no screen waits for a result. These screens
// make no SDL, file or platform call: what they need of the system comes through MediaServices,
// which the shell fills at window start and tests replace. Interface thread only.
#pragma once
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "launcher/api/peripheral.h"
#include "launcher/ui/common/tab_rows.h"
#include "launcher/ui/common/screen_frame.h"
#include "launcher/ui/common/texture.h"
#include "launcher/theme/theme.h"
#include "launcher/services/pick_rules.h"

struct LauncherModel;
struct VortiqLauncherCCustomContentType;
struct VortiqLauncherCHostSystemRow;

struct PickRequest {
    int mode = kPickOpen;
    std::string title;
    std::vector<std::string> patterns;
    std::string filter_label;
    std::string start_path;
    bool in_wizard = false;
    std::function<void(const char* path)> on_done;
    std::string default_ext; // save mode: added to a name typed without an extension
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
    // The cover download: whether its tool exists; starting a job (1 started); the job's state
    // (0 idle, 1 running, else the finished job's outcome); its end, answered once; and the
    // saved cover shown as the box art.
    int (*cover_tool_available)();
    int (*cover_job_start)(const char* url_template, const char* const* serials, int count,
                           const char* destination);
    int (*cover_job_poll)();
    int (*cover_job_take_finished)();
    void (*cover_show)(const LauncherModel* model);
    // What the game panel says when no desktop dialog can run, in the running system's words;
    // null for the generic line.
    const char* desktop_missing_text;
};
// Installs the services (copied); null installs the inert set: no desktop dialog, nothing
// exists, empty listings, no pictures.
void media_set_services(const MediaServices* services);
const MediaServices& media_services();

// Pick requests.
// Runs the request through a desktop dialog when one can run, else the in-window browser.
void ui_pick(LauncherModel* model, PickRequest request);
void ui_pick_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                  const char* filter_label, std::function<void(const char*)> on_done);
// default_ext: added by the in-window browser to a name typed without one, before its
// overwrite check.
void ui_pick_save_file(LauncherModel* model, const char* title, std::vector<std::string> patterns,
                       const char* filter_label, std::function<void(const char*)> on_done,
                       const char* default_ext = nullptr);
void ui_pick_folder(LauncherModel* model, const char* title,
                    std::function<void(const char*)> on_done);
// The shell's answer to the pending desktop request, on the interface thread: 1 with a path,
// 0 cancelled or refused, anything else the dialog failed (the browser then takes the request).
void ui_pick_desktop_answer(LauncherModel* model, int result, const char* path);
bool ui_pick_desktop_pending();
// Whether the last desktop dialog could not run (the game panel then says so); the set is for
// tests.
bool ui_pick_desktop_failed();
void ui_pick_set_desktop_failed(bool failed);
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
    std::string armed_path; // the path overwrite_armed warned about
    std::string default_ext;
    std::vector<std::string> patterns;
    std::string filter_text;
    std::function<void(const char*)> on_done;
};
// The browser's one state record, made with the media area and reset by ui_pick_teardown.
BuiltinPickerState& builtin_picker();

void open_builtin_picker(LauncherModel* model, PickRequest request);
void draw_builtin_rom_picker_contents(const LauncherTheme& theme, bool close_popup);
bool builtin_picker_matches(const char* path);
void builtin_picker_finish(const char* path);
// The browser's decisions, which the draw code calls and tests call alone.
// Where the browser starts for a request (a folder; *selected receives a prefilled file).
std::string builtin_picker_start(const LauncherModel* model, const PickRequest& request,
                                 std::string* selected);
// The action button pressed: finishes the browser (true, *path the chosen path) or leaves a
// message in builtin_picker() and returns false.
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

// Where the dashboard puts a panel: fill, the panel fills the height it is given (the game
// column; the save panel's memory-card tiles); visible_h, the height of the dashboard's body
// window (0 outside it).
struct PanelBox {
    bool fill = false;
    float visible_h = 0;
};

// The game panel (dashboard, left column) and its pictures. The registry's entry draws it
// with the default box.
void panel_game_draw(LauncherModel* model, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_game_panel(LauncherModel* model, const LauncherTheme& theme, PanelBox box,
                     const ScreenPictures& pictures);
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
// The pictures the gallery holds for the loaded disc's serial.
int artwork_gallery_image_count();

// The PlayStation cover button at the picture area's top-right corner (picture: its top-left,
// w its width) and the status strip above the gallery's last item. have_art: a box art or
// gallery picture exists, so no download is offered.
struct CoverButton {
    bool shown, enabled;
    const char* tooltip; // untranslated
};
CoverButton cover_button(const LauncherModel* model, bool have_art, int tool, int job_state);
// The serials a download asks for: the loaded disc's, then the first disc's when another disc
// of the set is selected and the host can read it. Their count.
int cover_serials(const LauncherModel* model, char out[2][16]);
void draw_cover_button(LauncherModel* model, const LauncherTheme& theme, ImVec2 picture, float w,
                       bool have_art);
void artwork_gallery_release();

// --- Saves, paks, peripherals, discs, patch, system, solar, custom content, cartridges -----
// Host texts are drawn as text, never as format strings; a null host text draws nothing.

// Controller paks: the kind combo, the Transfer Pak cards and the dashboard panel "tpak".
struct TpakGrid {
    int columns;
    float card_width;
};
// Cards of at least 300 wide across avail, gap between them; at most cards columns.
TpakGrid tpak_grid(float avail, float gap, int cards);
// The kinds the combo lists: None always, kind k when bit k - 1 of options is set.
std::vector<int> pak_kind_rows(int options);
const char* pak_kind_label(int kind); // untranslated
// A cartridge path is set and (the files are not checked, or the cartridge is readable).
bool tpak_cartridge_usable(const LauncherModel* m, int port);
// The cartridge fields the host filled, each text read no further than its field's last byte;
// a picture kind outside 0..4 reads as 0.
struct TpakCartridgeText {
    std::string title, header, id;
    int picture;
};
TpakCartridgeText tpak_cartridge_text(const struct LauncherTpakCartridge& cartridge);
// "header  ·  ID id", or the header alone without an ID; "" without a header.
std::string tpak_header_line(const TpakCartridgeText& cartridge);
// The cartridge's title from the host's check ("" when none).
std::string tpak_title(const LauncherModel* m, int port);
// The port's cartridge as the host described it (empty texts, picture 0 without a check).
TpakCartridgeText tpak_cartridge(const LauncherModel* m, int port);
// The cartridge line without a library: the title, else the path's file name, else "".
std::string tpak_cartridge_line(const LauncherModel* m, int port);
// A port's cartridge against the host's cartridge library. absent only when the library
// answered for every slot and none names the title; unknown while that cannot be told (no
// title yet, a slot that does not answer): the cartridge is then kept.
enum class TpakMatch { none, recognised, absent, unknown };
struct TpakLibraryAnswer {
    TpakMatch match;
    int slot; // the recognised slot, else -1
};
TpakLibraryAnswer tpak_library_match(const LauncherModel* m, int port);
void pak_kind_picker(LauncherModel* m, int port, float width);
bool avail_tpak(const LauncherModel* m);
void panel_tpak_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_pak_card(LauncherModel* m, const LauncherTheme& theme, int port, float width,
                   const ScreenPictures& pictures);
void pak_body_transfer(LauncherModel* m, const LauncherTheme& theme, int port,
                       const ScreenPictures& pictures);

// Peripherals card.
enum class PeripheralChoice { apply, apply_kept_image, pick_image };
// What choosing a kind does: needs no image (apply with the path emptied), needs one and the
// configuration has a path (apply), or needs one without a path (ask for an image first).
PeripheralChoice peripheral_choice(bool needs_image, const char* current_path);
// Whether the row's status line shows.
bool peripheral_status_shown(bool host_prepares_discs, int kind, const char* status);
// The pick completion: false (and the row's message) for a path too long for the record.
bool peripheral_take_path(VortiqLauncherCPeripheral* row, VortiqLauncherCPeripheralConfig* config,
                          const char* path);
void request_peripheral_image(LauncherModel* m, int row, VortiqLauncherCPeripheralConfig config);
void draw_peripherals(LauncherModel* m, const LauncherTheme& theme);

// Save panel and memory-card slots. The registry's entry draws the panel with the default box.
struct MemcardGrid {
    float tile_width;
    int columns;
};
MemcardGrid memcard_grid(float avail, float gap, int tiles);
int memcard_used_count(uint16_t mask); // bits 0..14 only
// The used blocks of a card slot, "3 / 15" in the slot's row or "3/15" on its tab. A chosen card
// that nobody could inspect reads "not inspected" in the row and gives no count on the tab, so
// an unread card never passes for an empty one.
std::string memcard_used_text(const LauncherModel* m, int slot, bool tab);
float memcard_block_side(float avail); // (avail - 56) / 15, at most 18
// The part of path after its last '/' or '\', or "Memory Card <slot + 1>" when the path is
// empty or ends in a separator; at most max_chars characters.
std::string memcard_card_name(const char* path, int slot, size_t max_chars);
// A card tab row as vui_tab_rows takes it: PlayStation cards mark each tab with its enabled
// dot; host cards mark theirs only when the host has a switch, else draw no mark.
struct CardTabRow {
    int count;
    std::string labels[2];
    bool flags[2];
    VuiTabIcon icons[2];
    bool with_flags, with_icons; // null flags (all rings) / null icons (all dots) otherwise
};
CardTabRow memcard_tab_row(const LauncherModel* m);
CardTabRow host_card_tab_row(const LauncherModel* m);
// A host card slot as the host names it: its title ("Card <slot + 1>" without a name), the text
// while no card is set ("No card"), the pickers' patterns (null and empty ones skipped) and
// filter label.
struct HostCardSlotText {
    std::string title, empty_text;
    std::vector<std::string> patterns;
    std::string filter_label;
};
HostCardSlotText host_card_slot_text(const LauncherModel* m, int slot);
bool avail_save(const LauncherModel* m);
void panel_save_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_save_panel(LauncherModel* m, const LauncherTheme& theme, PanelBox box,
                     const ScreenPictures& pictures);
void draw_memcard_slot(LauncherModel* m, const LauncherTheme& theme, int slot,
                       const ScreenPictures& pictures);
void memcard_browse_new(LauncherModel* m, const LauncherTheme& theme, int slot, float width);
void draw_host_card_slot(LauncherModel* m, const LauncherTheme& theme, int slot);
void memcard_block_strip(const LauncherTheme& theme, uint16_t mask);

// Battery save row and game password.
// The battery-save flag: the host supplies a native save path or a save path callback.
bool save_row_offered(const LauncherModel* m);
// The save file's shown name: its display text, at most 127 bytes of whole UTF-8 characters.
std::string save_shown_name(const char* path);
// name cut to its longest prefix + "…" that fits room (by width); name itself when it fits or
// when room is 0 or less; "…" alone when no prefix fits. Whole UTF-8 characters only.
std::string save_name_fit(const std::string& name, float room, float (*width)(const char*, void*),
                          void* user);
void draw_save_row(LauncherModel* m, const LauncherTheme& theme);

// Disc selector and verdict.
// The disc note's span on screen (top, bottom) when a verdict block drawn with reveal asked
// to scroll it into view since the last call; answered once.
bool disc_note_take_reveal(float* top, float* bottom);
enum class VerdictIcon { none, ok, warn, bad };
enum class VerdictTone { muted, good, warn, refusal };
struct VerdictHeadline {
    const char* text; // untranslated
    VerdictIcon icon;
    VerdictTone tone;
};
VerdictHeadline verdict_headline(bool chosen, int verdict);
// The verdict icon's picture among the frame's pictures.
const LauncherTexture& verdict_picture(VerdictIcon icon, const ScreenPictures& pictures);
// What stands for the headline's icon: its picture when loaded; else the check (verified), the
// cross (any other verdict of a chosen disc) or, with nothing chosen, an empty square.
enum class VerdictArt { picture, check, cross, empty };
VerdictArt verdict_art(bool chosen, VerdictIcon icon, bool picture_loaded);
// The width of a verdict picture drawn icon_h high, its aspect kept; 0 when it is not loaded.
float verdict_picture_width(const LauncherTexture& pic, float icon_h);
struct VerdictRow {
    const char* key; // untranslated
    std::string value;
    bool show_mark, ok, refusal; // refusal: the cross in the refusal colour
    bool wrapped;
};
std::vector<VerdictRow> verdict_rows(const LauncherModel* m);
void draw_disc_selector(LauncherModel* m, const LauncherTheme& theme, float width, bool boxed);
void draw_verdict_block(LauncherModel* m, const LauncherTheme& theme, float width,
                        bool with_selector, bool reveal, const ScreenPictures& pictures);

// ROM patch card (top of the Mods view).
void draw_rom_patch(LauncherModel* m, const LauncherTheme& theme);

// System panel and BIOS rows.
bool avail_system(const LauncherModel* m);
// The generic BIOS row's value and whether it is muted.
struct BiosValue {
    std::string text;
    bool muted;
};
BiosValue system_bios_value(const LauncherModel* m);
void panel_system_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_system_controls(LauncherModel* m, const LauncherTheme& theme);
void draw_named_system_file(LauncherModel* m, const LauncherTheme& theme);
// The folder rows of the host's input-controls table (at most 16), in place of the BIOS rows.
void draw_host_system(LauncherModel* m);
// A row is drawn with a label and a buffer of 2..65,537 bytes; a chosen path is taken only when
// it fits the buffer with its terminator.
bool host_system_row_drawn(const VortiqLauncherCHostSystemRow& row);
bool host_system_path_fits(const char* path, size_t size);
// The "Choose folder" request of a row: titled with its label, starting at its text; the chosen
// folder goes into the row's buffer when it fits, and the host is told.
PickRequest host_system_folder_request(LauncherModel* m, int row);

// Solar sensor panel.
bool avail_solar(const LauncherModel* m);
int solar_full_sun_shown(int stored); // 900 for 0 or less
void panel_solar_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);

// Custom content page.
// A type's comma-separated patterns, each trimmed of blanks and tabs, empty ones dropped.
std::vector<std::string> content_patterns(const char* text);
// The pending import's label from a chosen path: folder types its last component, file types
// the name without its extension; "Custom content" when that is empty.
std::string content_import_label(const char* path, bool folder);
// Music types are the two the host's table names for music packs and folders; their picks are
// titled "Import music pack" / "Import music folder".
bool content_type_is_music(const struct VortiqLauncherCCustomContent* table, const char* type_id);
const char* content_pick_title(const struct VortiqLauncherCCustomContent* table,
                               const VortiqLauncherCCustomContentType& type);
// An entry's error line: the error text, then " (?)" when details wait in its tooltip.
std::string content_entry_error_line(const struct LauncherContentEntry& entry);
// "Remove <name>?", the "Remove content" modal's question.
std::string content_remove_question(const char* name);
// Asks the page's "Remove content" modal about an entry (what "Remove..." does).
void content_remove_ask(const char* entry_id, const char* name);
void content_pick(LauncherModel* m, const VortiqLauncherCCustomContentType& type);
// The "Import custom content" modal: open while the model's custom_import_open is set; its
// Import starts the import under the name field's text and shows the Custom Content page.
void draw_custom_import_modal(LauncherModel* m, const LauncherTheme& th);
void draw_custom_content(LauncherModel* m, const LauncherTheme& theme);

// Cartridge library (the netplay room's "Cartridges" section).
void draw_cartridge_library(LauncherModel* m, bool always_open);
