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
