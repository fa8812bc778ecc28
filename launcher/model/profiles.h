// LauncherSystemProfile: the read-only description of each console the launcher serves (pad
// buttons, players, saves, panels, file patterns, art). The records are constant for the life
// of the process; lookups answer null when nothing matches and never fail otherwise.
#pragma once
#include <cstdint>

struct LauncherModel;
struct VortiqLauncherCDiscVerify;

struct LauncherPadButton {
    const char* label;
    int32_t id;
};

struct LauncherPadMode {
    int32_t id;
    const char* label;
    int32_t button_count; // replaces the profile's button count for a player in this mode
};

// The saved pad profiles a console's controller page offers for a player's gamepad.
enum class PadProfileKind : int32_t { none, snes, n64, playstation };

// The binding tables a console's controller page draws.
enum class BindingTables : int32_t {
    plain,
    playstation,
    // The PlayStation tables when the profile binds pads; else the key table with its note, and
    // none for a gamepad player.
    playstation_when_pads_bind,
};

// How a console's player picks a gamepad from the source list.
enum class PadPicking : int32_t {
    by_device,   // the known and connected pads, each once
    by_slot,     // straight from the polled pads, labelled by slot; a pad stays with its slot
    by_instance, // straight from the polled pads; the first two players never share one
    remembered,  // straight from the polled pads, chosen by the remembered slot or the pad's id
};

struct LauncherSystemProfile {
    const char* id;
    const char* media_noun;
    const LauncherPadButton* buttons;
    int32_t button_count;
    const char* pad_art;
    const char* pad_art_analog;
    const char* pad_art_digital;
    int32_t max_players;
    int32_t key_slots;
    const LauncherPadMode* pad_modes;
    int32_t pad_mode_count;
    int32_t map_all;
    int32_t n64_paks;
    int32_t tabs;
    int32_t save_kind; // 0 none, 1 battery save, 2 card images, 3 host cards
    int32_t card_slots;
    bool (*card_blocks_fn)(LauncherModel* model, int slot);
    int32_t ws_cells_flag;
    int32_t hide_linear_filter;
    int32_t media_kind; // a MediaKind code
    bool (*verify_fn)(LauncherModel* model, VortiqLauncherCDiscVerify* out);
    int32_t verdict_details;
    uint32_t hotkey_mask;
    const char* const* dashboard_panels; // null-terminated
    const char* const* settings_panels;
    const char* const* controller_panels;
    const char* const* screen_kinds;
    int32_t screen_kind_count;
    const char* const* file_patterns;
    int32_t file_pattern_count;
    const char* file_type_label;
    const char* const* renderer_labels; // two labels or null
    int32_t hide_sample_rate;
    const char* brand_art;
    const char* wordmark_art;
    int32_t start_from;
    const char* label; // the console's display label
    // The binding table's designed grid: button indexes listed column by column, cols x rows of
    // them; null or a size other than the active button count leaves the table to the width.
    const int32_t* button_order;
    int32_t button_cols;
    int32_t button_rows;
    // What the screens ask of a console.
    PadProfileKind pad_profiles;
    BindingTables binding_tables;
    PadPicking pad_picking;
    bool cover_download;        // the game panel fetches and shows a cover for the disc
    bool physical_pad_sync;     // the polled pads become the players' sources every frame
    bool drawn_brand_mark;      // the brand is the drawn three-column mark, not a picture
    bool hides_boot_skip;       // the dashboard offers no "Skip launcher on boot"
    bool select_held_shortcuts; // single-button pad shortcuts fire with Select held
    bool two_pad_slots;         // a key's row binds two pad buttons
    bool face_legend;           // the host-controller section draws the face-button legend
    bool disc_facts_panel;      // the game panel is a drawn disc and the disc's facts
    bool retail_bios_required;  // no bundled BIOS: the player must bring the retail one
    bool bundled_bios_rows;     // the system panel offers the bundled BIOS and the rebuild rows
    bool guest_memory_cards;    // netplay guests bring their own memory card; the BIOS note
    bool shaders_under_assets;  // the shader presets folder lives under the assets
    bool tabbed_settings;       // the settings page is the console's own tabs, not the columns
    bool own_display_layout;    // the display settings are the console's own short layout
    bool features_only_mods;    // mods are switched features alone: no packages, no install
};

extern const LauncherSystemProfile kSystemProfileSaturn, kSystemProfile_smsgg, kSystemProfile3do,
    kSystemProfileCdi, kSystemProfile_vb, kSystemProfileDreamcastBios, kSystemProfileDreamcast,
    kSystemProfile3ds, kSystemProfileWii, kSystemProfileGameCube, kSystemProfileNds,
    kSystemProfileGbc, kSystemProfileGb, kSystemProfileGenesis, kSystemProfileNes,
    kSystemProfileN64, kSystemProfileGba, kSystemProfileVita, kSystemProfilePsp, kSystemProfilePs2,
    kSystemProfilePsx, kSystemProfileSnes;

// All 22 records, in declaration order.
int launcher_profile_count();
const LauncherSystemProfile* launcher_profile_at(int index);

// The profile a host's platform label names (ASCII case ignored), or null.
const LauncherSystemProfile* launcher_profile_for_label(const char* platform_label);

// Non-zero when both texts are equal ignoring the case of A-Z; other bytes compare exactly.
int lps_streq_ci(const char* a, const char* b);
