// The input area: the hotkeys panel ("hotkeys"), the input card ("input"), the controller
// configuration page ("controller_config", view 2) with its binding table, Auto Map All, the
// keyboard profile strip and the host shortcuts, the assist controls editor, and player 1's
// source while a host's input-controls table owns it. Screens read the model and change it
// only through launcher_model_* and the binding facade launcher_binds_*; labels of codes come
// from the input names (key_names.h); a file choice goes through the media area's pick
// request; the host's own table is reached only through host_input and the set callback.
//
// panel_* / draw_* draw into the current Dear ImGui window; hotkeys_*, binding_*, automap_*
// and kb_profile_* (but kb_profile_read) are the decisions they draw by, plain and side-effect
// free, so unit tables call them; so are host_pad_*, assist_* (but the draw_ ones) and
// fast_forward_*. Interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/api/gamepad.h"
#include "launcher/api/host_controls.h"
#include "launcher/ui/common/screen_frame.h"
#include "launcher/ui/common/tab_rows.h"
#include "launcher/ui/common/texture.h"
#include "launcher/theme/theme.h"
#include "launcher/ui/home/home.h"

struct LauncherModel;
struct LauncherSystemProfile;

// --- Controller panel ("controller") -------------------------------------------------------
void panel_controller_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
// The player tabs when there are any; returns the controller port to show.
int draw_player_strip(LauncherModel* m, const LauncherTheme& theme);
void draw_player_card(LauncherModel* m, const LauncherTheme& theme, int player, float width,
                      const ScreenFrame& frame);
void draw_player_panel(LauncherModel* m, const LauncherTheme& theme, int player, float width,
                       const ScreenFrame& frame);
// A status dot at the cursor, then the next item on the same line.
void draw_dot(bool on, const VezColor& on_colour, const VezColor& off_colour);
struct PadModeOpt {
    int32_t id; // 1 Analog, 2 D-Pad, 3 NeGcon, or a profile's own
    const char* label;
};
constexpr int kPadModeOptionsMax = 8;
// The profile's pad modes (at most 8), NeGcon after them while there is room and it is
// available; without a list Analog, D-Pad and the available NeGcon.
int pad_mode_options(const LauncherModel* m, PadModeOpt* out);
// The strip's step: R1 next, L1 previous, none while something else holds the input.
int player_strip_step(bool blocked, bool next, bool previous);
// Whether the player's panel shares the row with the card beside it.
bool controller_panel_halved(float available, float medium, bool beside_other);
// The status under a player's Configure button.
struct PlayerStatusInput {
    int player;
    bool host_source; // player 1's source is the host's
    bool host_live;   // the host's selected pad is connected
    int source;       // the player's source kind
    bool remembered;  // the player has a remembered gamepad instance
    const char* profile;
    bool pad_live; // a gamepad is attached
};
// no_controller: a gamepad source with no gamepad attached.
enum class PlayerStatus { connected, not_assigned, disconnected, no_controller };
PlayerStatus player_status(const PlayerStatusInput& in);
// The picture a card or panel shows: 0 the pad, 1 the digital pad, 2 the analog pad.
int player_pad_picture(bool analog_art, bool mode_list, int source, int pad_mode);
// The host's controller that occupies a port, in place of the player's panel.
void draw_fixed_controller(const struct VortiqLauncherCFixedController& fc,
                           const LauncherTheme& theme, float width, const ScreenPictures& pictures);
// One call of the host's microphone test (0 poll, 1 start, 2 stop) into *status, its texts
// terminated whatever the host wrote.
void fixed_mic_test(const struct VortiqLauncherCFixedController& fc, int32_t op, int32_t choice,
                    struct VortiqLauncherCMicTestStatus* status);
// The stored device choice within the list, 0 for an empty one.
int32_t fixed_choice_clamped(int32_t value, int32_t count);

// --- Input source lists ------------------------------------------------------------------
// The items of an input source combo for a 0-based player, offering the frame's pads.
void draw_source_selectables(LauncherModel* m, int player, InputPads pads);

// One gamepad entry of a source list.
struct SourceDevice {
    char guid[40];
    char name[64];
    uint32_t instance;
    bool connected;
};
constexpr int kSourceDevicesMax = 32;
// Collects entries up to the cap, dropping later ones and any GUID already listed.
struct SourceDeviceList {
    SourceDevice items[kSourceDevicesMax];
    int count = 0;
    bool has(const char* guid) const;
    // False when the entry was not listed (no GUID, already listed, or the list is full).
    bool add(const char* guid, const char* name, uint32_t instance, bool connected);
};
// The list of consoles that are offered pads by GUID: every connected pad with a GUID, the
// k-th pad of one GUID named "name (k)" from k = 2, "Controller" for an empty or "Gamepad" name.
void source_devices_by_guid(const LauncherGamepad* pads, int count, SourceDeviceList* out);
// A pad's label on a device-slot console: its name ("Gamepad" when empty), followed by " (k)"
// when more than one connected pad has that name, k counting them from 1 in polling order.
std::string source_slot_label(const LauncherGamepad* pads, int count, int index);
// The display name of a list entry: "Controller" for an empty or "Gamepad" name.
const char* source_display_name(const char* name);

// Player 1's source while the host's input-controls table owns it (get and set callbacks).
// The kinds of the host's record: 0 and 2 are older ones.
constexpr int32_t kHostInputKeyboard = 1, kHostInputNone = 3, kHostInputController = 4;
// The host's current choice: kinds 0 and 2 are offered back as the keyboard and taken when the
// host accepts; all zero without the table.
VortiqLauncherCHostInput host_input();
// "Selected controller" (or the record's name), "None" or "Keyboard"; a static buffer that the
// next call overwrites.
const char* host_source_label();
// Kind 4: whether a polled pad has the record's device path and GUID; kind 3 false; else true.
bool host_selected_pad_live(InputPads pads);
// A polled pad the host can be offered: a device path of 1..1,024 bytes, a 32-digit GUID.
bool host_pad_offered(const LauncherGamepad& pad);
// Whether the pad is the record's (same non-empty device path, same GUID).
bool host_pad_matches(const VortiqLauncherCHostInput& in, const LauncherGamepad& pad);
// The combo items of the host-owned choice: None, Keyboard and the pads it can be offered.
void draw_host_sources(LauncherModel* m, InputPads pads);

// --- Host shortcuts and assist controls ---------------------------------------------------
// The host's shortcut table, drawn under the table id; the controller page's section, which
// holds the fast-forward speed of a host that counts it in steps.
void draw_assist_binding_editor(LauncherModel* m, const LauncherTheme& theme, const char* id,
                                InputPads pads);
void draw_host_shortcuts_section(LauncherModel* m, const LauncherTheme& theme, InputPads pads);
// On the PlayStation, with a single-button shortcut: that Select must be held.
void draw_assist_pad_chord_hint(const LauncherModel* m, const LauncherTheme& theme);
// The chord hint under a table with a Controller column, else the note why it is hidden.
void draw_assist_after_table(const LauncherModel* m, const LauncherTheme& theme, bool pad_column);
// The shortcut table's head: Action, then Keyboard and Controller as shown, at fixed widths or
// stretched by weight; false when the table is not drawn (no EndTable then).
bool begin_shortcut_table(const char* id, bool keys, bool pads, bool fixed);
// Row i of that table: its id scope (the caller pops it) and the shortcut's label.
void shortcut_row(const LauncherModel* m, int i);
// A shortcut's key or pad button (id "key" or "pad", width as Dear ImGui reads it): a click
// starts that capture.
void shortcut_cell(LauncherModel* m, int i, bool pad, const std::string& text, float width);
// The capture prompt while a shortcut capture runs.
void draw_assist_listening(const LauncherModel* m, const LauncherTheme& theme);
// The host gives at least one shortcut and their labels.
bool host_shortcuts_offered(const LauncherModel* m);
// The Controller column: on every console but the PlayStation; there only while player 1's
// gamepad is among the polled pads (by live instance or remembered GUID).
bool assist_pad_column_available(const LauncherModel* m, InputPads pads);
// The note that replaces the column: it names player 1's source kind.
const char* assist_hidden_pad_note(const LauncherModel* m);
// A shortcut capture of that kind runs for shortcut index.
bool assist_capturing(const LauncherModel* m, int index, bool pad);
// A single button or axis (1..999), which fires with Select held on the PlayStation.
bool assist_single_button_code(int32_t code);
// The pad cell: the code's label, as "select + %s" for a single button on the PlayStation.
std::string assist_pad_text(const LauncherModel* m, int32_t code);

// Fast-forward targets are kept in the host's steps: scale steps make 1.0x.
struct FastForwardRange {
    float low, high; // the slider's speeds: min / scale .. max / scale
};
FastForwardRange fast_forward_range(int32_t scale, int32_t min, int32_t max);
// The target for an entered speed: clamped to the range, the nearest whole step; current when
// the speed is not finite.
int32_t fast_forward_target(float speed, int32_t scale, int32_t min, int32_t max, int32_t current);

// --- Hotkeys panel -----------------------------------------------------------------------
void panel_hotkeys_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
// Bit i for each hotkey 0..20 the active console and host enable.
uint32_t hotkeys_enabled_mask(const LauncherModel* m);
// Columns of the hotkey table for an available width: width / 280, clamped to 1..3.
int hotkeys_columns(float available_width);
// The first other enabled hotkey whose chord equals index's, or -1 (empty and "(unbound)"
// chords conflict with nothing).
int hotkey_conflict(const LauncherModel* m, uint32_t enabled, int index);

// --- Input card --------------------------------------------------------------------------
bool avail_input(const LauncherModel* m);
void panel_input_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
void draw_input_controls(LauncherModel* m, const LauncherTheme& theme);

// --- Controller configuration page -------------------------------------------------------
void panel_controller_config_draw(LauncherModel* m, const LauncherTheme* theme,
                                  const ScreenFrame& frame);
void draw_controller_config_view(LauncherModel* m, const LauncherTheme& theme,
                                 const ScreenFrame& frame);

// What decides which sections the page draws for its player.
struct ConfigPageInput {
    bool host_controller; // the host's input-controls table has its get and set callbacks
    bool pak;             // the player's port has a controller pak
    bool mouse_offered;   // the host supports a mouse
    bool gyro_offered;    // the host supports gyro aiming
    bool camera_feature;  // an enabled mod feature carries camera bindings
    bool bindings_hidden; // the host hides the binding editors
    bool zapper;          // the light gun is on
    bool shortcuts;       // the host gives at least one shortcut and their labels
    int player;           // 0-based
    int source;           // the player's source kind
    const LauncherSystemProfile* profile; // may be null
    bool pad_binds;                       // the profile binds pads as well as keys
};
enum ConfigSection : uint32_t {
    kCfgHostController = 1u << 0,
    kCfgSource = 1u << 1,
    kCfgPak = 1u << 2,
    kCfgMouse = 1u << 3,
    kCfgMotion = 1u << 4,
    kCfgCamera = 1u << 5,
    kCfgBinds = 1u << 6,
    kCfgZapper = 1u << 7,
    kCfgShortcuts = 1u << 8,
};
struct ConfigPagePlan {
    uint32_t sections; // ConfigSection bits, drawn in the order of their values
    bool psx_tables;   // the bindings section holds the PlayStation tables
    bool ps2_note;     // the PlayStation 2's Escape note opens the bindings section
    bool pad_profiles; // the device row offers the console's pad profile buttons
};
ConfigPagePlan config_page_plan(const ConfigPageInput& in);
// The deadzone slider's top: 50, or 100 once the stored value is above 50.
int deadzone_slider_max(int value);
// The first feature the provider returns that is enabled and carries camera bindings; false
// without the provider's feature slots.
bool camera_feature_enabled(const struct VortiqLauncherCModProvider* provider);

// The motion meter's pad for player 1: by remembered instance (instance + 1, 0 none) or GUID;
// -1 when none of the polled pads is it.
int gyro_pad_index(const LauncherGamepad* pads, int count, int32_t remembered, const char* guid);
constexpr float kGyroOutputMax = 1536;
// A reading in rad/s as the aim output the game sees, clamped to +-1536.
float gyro_output(float reading, float sensitivity);
// Player 1's motion section: sensitivity slider and the live meter.
void draw_motion_section(LauncherModel* m, const LauncherTheme& theme, InputPads pads);
// The 3D camera bindings of the mod that carries them.
void draw_camera_section(LauncherModel* m, const LauncherTheme& theme);
// The SNES, N64 and PlayStation pad profile buttons of the device row and their dialogs.
void draw_pad_profile_buttons(LauncherModel* m, int player, bool enabled);

// --- PlayStation binding tables ----------------------------------------------------------
// The bindings section on the PlayStation: the gamepad table for a gamepad with a GUID, else
// the two-slot keyboard table.
void draw_psx_binding_tables(LauncherModel* m, const LauncherTheme& theme);
constexpr int kPsxBindButtons = 24;
// The button of row r, column c of both 8 x 3 tables.
int psx_bind_cell(int row, int column);
// How often a bound key label occurs over the 48 key labels (none for "" and "(unbound)").
int psx_key_uses(const char (*keys)[32], const char (*alternates)[32], const char* label);
// The actions other than the cell (button, slot) that hold its label in any slot, by index,
// once each, joined by ", " in a text of at most 159 characters (a name that would not fit
// ends it).
std::string psx_also_bound(const char (*keys)[32], const char (*alternates)[32],
                           const char* const* names, int button, int slot);
// A pad capture begun by a click waits for the release of what the click still holds.
bool psx_release_wait(bool capturing, bool pad_known, bool at_rest);

// --- Binding table and Auto Map ----------------------------------------------------------
// The bindings section of the page for the selected player.
void draw_binding_table(LauncherModel* m, const LauncherTheme& theme);

// A profile's optional arrangement of the binding buttons: order lists the button indexes
// column by column.
struct BindingOrder {
    const int32_t* order = nullptr;
    int cols = 0, rows = 0;
};
// What the table's shape depends on.
struct BindingTableInput {
    bool host_owned;     // the model holds the codes
    int key_slots;       // the profile's slots per action (0 reads as 1)
    bool pad_flag;       // the profile binds pads as well as keys
    bool gamepad_source; // the player's source is a gamepad
    bool two_pad_slots;  // the profile binds two pad buttons to a key's row
    int buttons;         // bindable buttons B
    BindingOrder layout;
    float widest_label;    // the widest button label's text width
    float available_width; // of the section
};
struct BindingTablePlan {
    bool keyboard_header; // "KEYBOARD BINDINGS" rather than "INPUT BINDINGS"
    bool pads;            // pad bindings are shown
    int key_slots;        // K
    int pad_slots;        // 1, or 2 on the Game Boy Advance
    float label_width;    // L
    float button_width;   // V
    float column_width;   // U
    int columns;          // table columns
    bool ordered;         // the profile's layout is used
    int count;            // N, the cells and the Auto Map steps
};
BindingTablePlan binding_table_plan(const BindingTableInput& in);
// The profile's designed grid (none without a profile or an order).
BindingOrder binding_order_of(const struct LauncherSystemProfile* profile);
// The button shown in cell k (the order is read column by column), and the button of Auto
// Map step x (the order as listed).
int binding_cell_button(const BindingTablePlan& plan, const BindingOrder& layout, int k);
int automap_button(const BindingTablePlan& plan, const BindingOrder& layout, int x);

// One frame of Auto Map All for the shown player.
struct AutomapFrame {
    int step;         // s_automap_i: bindings started so far, -1 idle
    int player;       // the player it runs for, -1 none
    int shown_player; // the page's player
    bool escape;      // Escape was pressed this frame
    bool capturing;   // a capture is active
    bool pads;        // pad bindings are shown
    bool pad_known;   // the player has a remembered gamepad
    bool pad_at_rest; // that gamepad holds nothing
    int count;        // N
};
enum class AutomapAct { none, stop, wait, begin_key, begin_pad };
struct AutomapStep {
    AutomapAct act;
    int step; // the counter afterwards
    int cell; // the step whose capture begins (m(x) picks the button)
};
AutomapStep automap_step(const AutomapFrame& f);

// --- Keyboard profile rows ---------------------------------------------------------------
// The strip, its timed notes and the "Load from file" button for a 0-based player; the
// profile operations get player + 1.
void draw_kb_profile_row(LauncherModel* m, const LauncherTheme& theme, int player);
void draw_kb_profile_notes(const LauncherTheme& theme);
void draw_kb_load_file_button(LauncherModel* m, int player);
// Reads the profile list, the in-use name and the selection for the player.
void kb_profile_read(LauncherModel* m, int player);
// A result code as the strip's note (3 seconds, warn unless code is 0); the list is re-read.
void kb_profile_note(int code, const char* action, const char* name);
// The name field of the save and rename dialogs; out (33 bytes) gets the name without its
// outer blanks. True when that name may be used.
bool kb_profile_name_box(const LauncherTheme& theme, const char* id, char* out, const char* exists,
                         bool allow_existing);

// The note of a profile result code: "%s: %s" (action, name) for 0, else its message.
std::string kb_profile_note_text(int code, const char* action, const char* name);
// The name box's verdict from the name check (0 usable, 1 not a name, 2 "Default"), an empty
// name, and a clash with a listed name other than the one excluded.
enum class KbNameVerdict { empty, reserved, invalid, exists_ok, exists_refused, ok };
KbNameVerdict kb_profile_name_verdict(int check, bool empty, bool conflict, bool allow_existing);
// Names compared ignoring the case of A-Z.
bool kb_profile_same_name(const char* a, const char* b);
// The selection after a refresh: for the player read last, a listed name equal to the old
// selection in its listed spelling; otherwise the name in use, or "Default".
void kb_profile_selection(const char (*names)[33], int count, const char* selected,
                          bool same_player, const char* in_use, char* out, size_t size);
