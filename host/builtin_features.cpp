// The built-in catalog: six constant feature rows, the options of three of them with their
// choice tables, and the checks a value must pass before it reaches ModState.
#include "host/builtin_features.h"

#include <cstdint>
#include <cstring>

#include "host/host_util.h"
#include "platform/text_copy.h"

namespace {

// Answers the launcher's questions about its own features from constant tables plus the current
// ModState, and writes accepted changes back to that state. A caller turns a pair of ids into a
// Builtin with builtin_match, or a list position with builtin_listed, and passes that number to
// the getters and setters. The number is also the index into kFeatures, so the rows there must
// stay in the order of the Builtin enum. Options are addressed by index when read but by id when
// set or when their choices are asked for, so the index arithmetic in builtin_option_get and the
// id tests elsewhere have to describe the same options.
struct FeatureRow {
    const char* id;
    const char* alt_id; // a second accepted feature id, or null
    const char* package_id;
    const char* alt_package_id;
    const char* package_name;
    const char* name;
    const char* category;
    const char* on_status;
    const char* off_status;
    const char* author;
    const char* description;
    const char* source_name;
    const char* source_url;
    int32_t option_count;
};

// The credited projects' pages are placeholders until the release names their addresses.
const FeatureRow kFeatures[] = {
    {"widescreen", "adaptive-widescreen", "vtr-widescreen", "vtr-adaptive-widescreen", "Widescreen",
     "Widescreen", "Display enhancements", nullptr, "Disabled", "ndsvortiq",
     "Expands the upper gameplay screen and anchors its HUD while keeping the lower touchscreen "
     "native and clickable.",
     "", "", 1},
    {"zenko-controls", nullptr, "vtr-zenko-controls", nullptr, "Zenko Controls", "Zenko Controls",
     "Controls", "Enabled - click top screen to capture", "Disabled",
     "ndsvortiq, default bindings by the Zenko Controls project",
     "Maps keyboard and mouse actions to the game's touchscreen helpers and DS buttons, using "
     "the default bindings of the Zenko Controls project.",
     "Zenko Controls project", "", 52},
    {"hd-rendering", nullptr, "vtr-hd-rendering", nullptr, "HD Rendering", "HD Rendering",
     "Display enhancements", "Enabled", "Disabled", "ndsvortiq",
     "Renders the 3D engine at higher internal resolution. The 2D layers stay at the DS "
     "resolution.",
     "HD renderer project", "", 2},
    {"diagnostics", nullptr, "vtr-diagnostics", nullptr, "Diagnostics", "Diagnostics", "Testing",
     "Enabled", "Disabled", "ndsvortiq",
     "Writes performance, coverage, and dispatch-miss diagnostics that can be attached to bug "
     "reports.",
     "", "", 0},
    {"frame-interpolation", nullptr, "vtr-frame-interpolation", nullptr, "Frame Interpolation",
     "Frame Interpolation (experimental)", "Display enhancements", "Enabled", "Disabled",
     "ndsvortiq",
     "Presentation-only smoothing for 120 Hz and faster displays. Blends between finished DS "
     "frames on the way to the screen; game logic, timing, and multiplayer are unaffected. May "
     "ghost fast motion. NOT available in split-screen (separate window) mode with the OpenGL "
     "renderer, and has no effect on 60 Hz displays. Use stacked layout (or the Software "
     "renderer) to enable it.",
     "", "", 0},
    {"online-play", nullptr, "vtr-online-play", nullptr, "Online play", "Online play",
     "Connectivity", "Enabled", "Offline", "ndsvortiq",
     "Enable Nintendo Wi-Fi Connection services. Restart the game to apply.", "", "", 0},
};

// Catalog order, which is separate from enum order in principle; builtin_listed reads it by
// position. Features left out here can still be found through builtin_match.
constexpr Builtin kVisible[kBuiltinListedCount] = {kBuiltinWidescreen, kBuiltinZenkoControls,
                                                   kBuiltinHdRendering, kBuiltinDiagnostics};

// The value is the text that is compared and stored, while the label is only shown. They can
// differ, as with "Return", which is shown as "Enter".
struct Choice {
    const char* value;
    const char* label;
};

// Gaps in this table are refusals: 5 lies within the 1 to 12 range that set_hd_option reads, but
// has no row and so is turned down.
const Choice kInternalResolutionChoices[] = {
    {"1", "1x (native)"},
    {"2", "2x"},
    {"3", "3x"},
    {"4", "4x"},
    {"6", "6x (experimental)"},
    {"8", "8x (experimental)"},
    {"12", "12x (4K widescreen, experimental)"},
};

// set_hd_option spells out the same four numbers instead of searching this table, so a new row
// here also needs a change there.
const Choice kAntialiasingChoices[] = {
    {"0", "Off"},
    {"2", "2 samples"},
    {"4", "4 samples"},
    {"8", "8 samples"},
};

// Values are hundredths of the multiplier, so "13" means 0.13x. These are suggestions for the
// list: set_zenko_option takes whole numbers from 10 to 400, including ones with no row here, such
// as 110.
const Choice kSensitivityChoices[] = {
    {"13", "0.13x"},  {"20", "0.20x"},  {"25", "0.25x"},  {"30", "0.30x"},
    {"50", "0.50x"},  {"75", "0.75x"},  {"100", "1.00x"}, {"125", "1.25x"},
    {"150", "1.50x"}, {"200", "2.00x"}, {"300", "3.00x"}, {"400", "4.00x"},
};

// Keyboard and mouse rows accept just these names, and pad rows just those of kPadChoices. "None"
// is in both tables, so either kind of binding can be cleared.
const Choice kBindingChoices[] = {
    {"None", "Unbound"},
    {"W", "W"},
    {"A", "A"},
    {"S", "S"},
    {"D", "D"},
    {"Q", "Q"},
    {"E", "E"},
    {"F", "F"},
    {"C", "C"},
    {"V", "V"},
    {"1", "1"},
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"Tab", "Tab"},
    {"Space", "Space"},
    {"Left Ctrl", "Left Ctrl"},
    {"Right Ctrl", "Right Ctrl"},
    {"Left Shift", "Left Shift"},
    {"Right Shift", "Right Shift"},
    {"Mouse Left", "Mouse Left"},
    {"Mouse Right", "Mouse Right"},
    {"Mouse Middle", "Mouse Middle"},
    {"Mouse 4", "Mouse 4"},
    {"Mouse 5", "Mouse 5"},
    {"Return", "Enter"},
    {"Backspace", "Backspace"},
};

const Choice kPadChoices[] = {
    {"None", "Unbound"},
    {"Pad A", "A"},
    {"Pad B", "B"},
    {"Pad X", "X"},
    {"Pad Y", "Y"},
    {"Pad LB", "Left bumper"},
    {"Pad RB", "Right bumper"},
    {"Pad LT", "Left trigger"},
    {"Pad RT", "Right trigger"},
    {"Pad L3", "Left stick click"},
    {"Pad R3", "Right stick click"},
    {"Pad Up", "D-pad up"},
    {"Pad Down", "D-pad down"},
    {"Pad Left", "D-pad left"},
    {"Pad Right", "D-pad right"},
    {"Pad Start", "Start"},
    {"Pad Back", "Back / Select"},
};

// Takes the size from the array type, so an option's choice_count follows its table when rows are
// added or removed.
template <size_t N>
constexpr int count(const Choice (&)[N]) {
    return static_cast<int>(N);
}

// Exact, case-sensitive comparison: "tab" does not match "Tab".
template <size_t N>
bool in_table(const Choice (&table)[N], const std::string& value) {
    for (const Choice& c : table)
        if (value == c.value) return true;
    return false;
}

// The index is checked before the record is touched, so a false answer leaves out as it was.
template <size_t N>
bool table_choice(const Choice (&table)[N], int index, VortiqLauncherCModChoice* out) {
    if (index < 0 || index >= static_cast<int>(N)) return false;
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->value, table[index].value);
    plat_text_copy(out->label, table[index].label);
    return true;
}

const char* kKeyBindingHelp = "Keyboard or mouse input for this Zenko Controls action.";
const char* kPadBindingHelp = "Gamepad button for this Zenko Controls action.";

// One fixed option row; value is filled from ModState by the caller.
struct OptionRow {
    const char* id;
    const char* label;
    const char* group;
    int32_t kind;
    const char* default_value;
    int32_t choice_count;
    const char* description;
};

// The choice count is 0 here because the modes live in kWidescreenChoices; builtin_option_get puts
// that table's size into the record after fill_option has copied this row.
const OptionRow kWidescreenMode = {
    "widescreen-mode",
    "Mode",
    "Aspect ratio",
    VORTIQ_MOD_OPTION_CHOICE,
    "adaptive",
    0,
    "Dynamic follows the window. Fixed ratios keep the upper screen at a specific aspect ratio."};

// Row order matters: builtin_option_get pairs index 0 with internal_resolution and index 1 with
// hd_antialiasing.
const OptionRow kHdOptions[] = {
    {"internal-resolution", "Internal resolution", "Resolution", VORTIQ_MOD_OPTION_CHOICE, "4",
     count(kInternalResolutionChoices),
     "Sample density of the 3D engine. Costs GPU time and VRAM; 2D layers are unaffected. Above "
     "4x is experimental. 12x supports a 4K widescreen view; lower this if play slows down."},
    {"antialiasing", "Anti-aliasing (SSAA)", "", VORTIQ_MOD_OPTION_CHOICE, "8",
     count(kAntialiasingChoices),
     "Smooths 3D edges using the higher-resolution image. Use 4x internal resolution for best "
     "results; HUD text stays sharp. Restart the game to apply."},
};

// Zenko Controls options 0 to 4; the binding rows and the restore switch follow them.
const OptionRow kZenkoHead[] = {
    {"aim-sensitivity", "Aim sensitivity", "Mouse aim", VORTIQ_MOD_OPTION_CHOICE, "13",
     count(kSensitivityChoices), "Multiplier for relative camera motion."},
    {"invert-y", "Invert Y axis", "Mouse aim", VORTIQ_MOD_OPTION_BOOL, "false", 0,
     "Reverse vertical relative mouse motion."},
    {"cross-window-mouse-capture", "Mouse aim on both windows", "Mouse aim", VORTIQ_MOD_OPTION_BOOL,
     "false", 0,
     "Allow Zenko Controls mouse aim capture to stay active when either DS screen window is "
     "focused."},
    {"virtual-stylus-sensitivity", "Virtual stylus sensitivity", "Touchscreen helpers",
     VORTIQ_MOD_OPTION_CHOICE, "20", count(kSensitivityChoices),
     "Multiplier for mouse motion while holding virtual stylus."},
    {"pad-aim-sensitivity", "Pad aim sensitivity", "Gamepad", VORTIQ_MOD_OPTION_CHOICE, "100",
     count(kSensitivityChoices), "Multiplier for right-stick camera aim on a gamepad."},
};

// A switch that works like a button. It has no field in ModState, so it reads back as "false" even
// straight after a restore.
const OptionRow kRestorePadDefaults = {
    "restore-gamepad-defaults",
    "Restore gamepad defaults",
    "Gamepad",
    VORTIQ_MOD_OPTION_BOOL,
    "false",
    0,
    "Reset all Zenko Controls gamepad bindings and gamepad aim sensitivity to their shipped "
    "defaults."};

constexpr int kZenkoHeadCount = 5;
// Rows in each of the two binding tables, keyboard and mouse first, then pad. builtin_option_get
// uses this number to split the index and to pick a row, so both tables need to hold this many.
constexpr int kBindingRows = 23;
static_assert(sizeof kZenkoHead / sizeof kZenkoHead[0] == kZenkoHeadCount);
// 5 head rows + 2 * 23 binding rows + 1 restore switch = 52, the option_count written in the Zenko
// Controls row of kFeatures. That literal and this one have to change together.
static_assert(kZenkoHeadCount + 2 * kBindingRows + 1 == 52);

// Zeroes the record first, so fields not set below read as zero. The current value comes
// separately from the row, which holds only constants and the default.
void fill_option(const OptionRow& row, const std::string& value, VortiqLauncherCModOption* out) {
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->id, row.id);
    plat_text_copy(out->label, row.label);
    plat_text_copy(out->description, row.description);
    plat_text_copy(out->group, row.group);
    plat_text_copy(out->value, value);
    plat_text_copy(out->default_value, row.default_value);
    out->kind = row.kind;
    out->choice_count = row.choice_count;
}

// Produces the two exact words that read_bool accepts, so a value read from an option can be set
// again unchanged.
const char* bool_text(bool b) { return b ? "true" : "false"; }

// An id with no stored binding gives an empty text, not the default. find is used because the
// state is const and a lookup must not add an entry.
std::string binding_value(const ModState& state, const char* id) {
    auto it = state.binding_values.find(id);
    return it == state.binding_values.end() ? std::string() : it->second;
}

// The result points into the table passed in, so it is valid only as long as that table is; null
// means no row has this id.
const BindingOption* find_binding(const std::vector<BindingOption>& table, const std::string& id) {
    for (const BindingOption& row : table)
        if (id == row.id) return &row;
    return nullptr;
}

// Whole decimal number (leading blanks and a sign allowed) within [lo, hi].
bool read_number(const std::string& text, int64_t lo, int64_t hi, int32_t* out) {
    int64_t n = 0;
    // The range is tested on the 64-bit number, before narrowing, so a large input cannot wrap
    // into the allowed range. A refusal leaves out unwritten, which lets callers pass a ModState
    // field directly.
    if (!parse_decimal(text, &n) || n < lo || n > hi) return false;
    *out = static_cast<int32_t>(n);
    return true;
}

// Only the lower-case words count; "1" or "True" is refused and out keeps its old value.
bool read_bool(const std::string& text, bool* out) {
    if (text != "true" && text != "false") return false;
    *out = text == "true";
    return true;
}

bool set_widescreen_option(ModState& s, const std::string& id, const std::string& value) {
    if (id != "widescreen-mode" || !find_widescreen_choice(value)) return false;
    s.widescreen_mode = value;
    return true;
}

// Keeps two settings consistent: after an accepted change here, antialiasing is not left on at 1x
// resolution. From 1x with antialiasing off, setting antialiasing to "4" raises the resolution to
// 2; setting the resolution back to "1" then turns antialiasing off again.
bool set_hd_option(ModState& s, const std::string& id, const std::string& value) {
    int32_t n = 0;
    if (id == "antialiasing") {
        // The range alone would let 3 or 5 through, so the four allowed sample counts are tested
        // as well.
        if (!read_number(value, 0, 8, &n) || !(n == 0 || n == 2 || n == 4 || n == 8)) return false;
        s.hd_antialiasing = n;
        // Supersampled edges need more than one sample per pixel to draw from.
        if (n != 0 && s.internal_resolution <= 1) s.internal_resolution = 2;
        return true;
    }
    if (id == "internal-resolution") {
        // The number is turned back into plain text before the search, so an input such as "+4"
        // still finds the row "4".
        if (!read_number(value, 1, 12, &n) ||
            !in_table(kInternalResolutionChoices, std::to_string(n)))
            return false;
        s.internal_resolution = n;
        // The other half of the rule above: one sample per pixel leaves nothing to smooth edges
        // with. Other resolutions keep the antialiasing choice.
        if (n == 1) s.hd_antialiasing = 0;
        return true;
    }
    return false;
}

// Tries the ids in turn: sensitivities, switches, pad bindings, then keyboard and mouse bindings.
// False covers both an unknown id and a refused value. Nothing checks whether an input is already
// bound, so two actions may share one.
bool set_zenko_option(ModState& s, const std::string& id, const std::string& value) {
    // Picks the field to write, so the three sensitivities share one range check; null means the
    // id is not a sensitivity.
    int32_t* sensitivity = id == "aim-sensitivity"              ? &s.mouse_sensitivity
                           : id == "virtual-stylus-sensitivity" ? &s.virtual_stylus_sensitivity
                           : id == "pad-aim-sensitivity"        ? &s.pad_aim_sensitivity
                                                                : nullptr;
    if (sensitivity) return read_number(value, 10, 400, sensitivity);
    if (id == "invert-y") return read_bool(value, &s.mouse_invert_y);
    if (id == "cross-window-mouse-capture") return read_bool(value, &s.cross_window_mouse_capture);
    if (id == "restore-gamepad-defaults") {
        bool restore = false;
        if (!read_bool(value, &restore)) return false;
        // "false" is a valid value that changes nothing, so it is still answered with true.
        if (restore) {
            // Has to agree with the default "100" of pad-aim-sensitivity in kZenkoHead. The loop
            // below overwrites the pad bindings, cleared ones included, and leaves keyboard and
            // mouse bindings alone.
            s.pad_aim_sensitivity = 100;
            for (const BindingOption& row : kPadBindingOptions)
                s.binding_values[row.id] = row.default_value;
        }
        return true;
    }
    // Once the id is a pad binding the answer is settled here: a keyboard name such as "W" is
    // refused and not tried against the other table.
    if (find_binding(kPadBindingOptions, id)) {
        if (!in_table(kPadChoices, value)) return false;
        s.binding_values[id] = value;
        return true;
    }
    if (find_binding(kBindingOptions, id) && in_table(kBindingChoices, value)) {
        s.binding_values[id] = value;
        return true;
    }
    return false;
}

} // namespace

// The position is used as an index without a check, so it must be from 0 to kBuiltinListedCount -
// 1.
Builtin builtin_listed(int position) { return kVisible[position]; }

// Main and alternative ids may be mixed within a row: "vtr-widescreen" with "adaptive-widescreen"
// gives 0, while "vtr-widescreen" with "hd-rendering" gives -1. The row number returned serves as
// the Builtin value.
int builtin_match(const char* package_id, const char* feature_id) {
    if (!package_id || !feature_id) return -1;
    for (int n = 0; n < static_cast<int>(sizeof kFeatures / sizeof kFeatures[0]); ++n) {
        const FeatureRow& row = kFeatures[n];
        bool package = std::strcmp(package_id, row.package_id) == 0 ||
                       (row.alt_package_id && std::strcmp(package_id, row.alt_package_id) == 0);
        bool feature = std::strcmp(feature_id, row.id) == 0 ||
                       (row.alt_id && std::strcmp(feature_id, row.alt_id) == 0);
        if (package && feature) return n;
    }
    return -1;
}

static bool builtin_enabled(const ModState& s, Builtin b) {
    switch (b) {
    case kBuiltinWidescreen: return s.adaptive_widescreen;
    case kBuiltinZenkoControls: return s.zenko_controls;
    case kBuiltinHdRendering: return s.hd_rendering;
    case kBuiltinDiagnostics: return s.diagnostics;
    case kBuiltinFrameInterpolation: return s.frame_interpolation;
    case kBuiltinOnlinePlay: return s.online_play;
    }
    // Reached only by a number outside the enum; a new enum value needs its own case or it will
    // read as disabled.
    return false;
}

// b indexes kFeatures unchecked, so a -1 from builtin_match must be dealt with before calling
// this.
void builtin_feature_get(const ModState& s, Builtin b, VortiqLauncherCModFeature* out) {
    const FeatureRow& row = kFeatures[b];
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->id, row.id);
    plat_text_copy(out->package_id, row.package_id);
    plat_text_copy(out->version, "0.1.0");
    plat_text_copy(out->package_name, row.package_name);
    plat_text_copy(out->name, row.name);
    plat_text_copy(out->author, row.author);
    plat_text_copy(out->description, row.description);
    plat_text_copy(out->source_name, row.source_name);
    plat_text_copy(out->source_url, row.source_url);
    plat_text_copy(out->category, row.category);
    out->enabled = builtin_enabled(s, b) ? 1 : 0;
    out->option_count = row.option_count;
    out->has_camera_bindings = b == kBuiltinZenkoControls ? 1 : 0;
    const char* status = out->enabled ? row.on_status : row.off_status;
    // The enabled Widescreen row has a null on_status, so this step must come before the copy
    // below. It shows the label of the current mode, or that of the first choice when the stored
    // mode is not a known one.
    if (b == kBuiltinWidescreen && out->enabled) {
        const WidescreenChoice* mode = find_widescreen_choice(s.widescreen_mode);
        status = (mode ? mode : &kWidescreenChoices[0])->label;
    }
    plat_text_copy(out->status, status);
}

// For Zenko Controls the index runs through the head rows (0 to 4), keyboard and mouse bindings (5
// to 27), pad bindings (28 to 50) and the restore switch (51). An index past a feature's last
// option gives false with out untouched.
bool builtin_option_get(const ModState& s, int b, int index, VortiqLauncherCModOption* out) {
    if (index < 0) return false;
    if (b == kBuiltinWidescreen && index == 0) {
        // An unknown stored mode is reported as the first choice, so the value shown has a
        // matching row in the list. The state itself is not corrected here.
        fill_option(kWidescreenMode,
                    find_widescreen_choice(s.widescreen_mode)
                        ? s.widescreen_mode
                        : std::string(kWidescreenChoices[0].id),
                    out);
        out->choice_count = static_cast<int32_t>(kWidescreenChoices.size());
        return true;
    }
    if (b == kBuiltinHdRendering && index < 2) {
        int32_t value = index == 0 ? s.internal_resolution : s.hd_antialiasing;
        fill_option(kHdOptions[index], std::to_string(value), out);
        return true;
    }
    if (b != kBuiltinZenkoControls) return false;
    if (index < kZenkoHeadCount) {
        std::string value = index == 0   ? std::to_string(s.mouse_sensitivity)
                            : index == 1 ? bool_text(s.mouse_invert_y)
                            : index == 2 ? bool_text(s.cross_window_mouse_capture)
                            : index == 3 ? std::to_string(s.virtual_stylus_sensitivity)
                                         : std::to_string(s.pad_aim_sensitivity);
        fill_option(kZenkoHead[index], value, out);
        return true;
    }
    // From here the index counts from the first binding row. Option 30 becomes 25, which is at
    // least 23 and so a pad row, and 25 % 23 picks row 2 of the pad table.
    index -= kZenkoHeadCount;
    if (index < 2 * kBindingRows) {
        bool pad = index >= kBindingRows;
        const BindingOption& b_row =
            (pad ? kPadBindingOptions : kBindingOptions)[index % kBindingRows];
        // A temporary row that borrows the binding's texts, so that bindings go through
        // fill_option like the fixed options.
        OptionRow row = {b_row.id,
                         b_row.label,
                         b_row.group,
                         VORTIQ_MOD_OPTION_CHOICE,
                         b_row.default_value,
                         pad ? count(kPadChoices) : count(kBindingChoices),
                         pad ? kPadBindingHelp : kKeyBindingHelp};
        fill_option(row, binding_value(s, b_row.id), out);
        return true;
    }
    if (index == 2 * kBindingRows) {
        fill_option(kRestorePadDefaults, "false", out);
        return true;
    }
    return false;
}

// Finds the table by option id, then the row by index. The tables used must be the ones that
// builtin_option_get counted, or the choice_count it reports would not fit the rows found here.
// Switches such as "invert-y" have no choices and give false.
bool builtin_choice_get(int b, const std::string& id, int index, VortiqLauncherCModChoice* out) {
    if (index < 0) return false;
    if (b == kBuiltinWidescreen && id == "widescreen-mode") {
        if (index >= static_cast<int>(kWidescreenChoices.size())) return false;
        std::memset(out, 0, sizeof *out);
        plat_text_copy(out->value, kWidescreenChoices[index].id);
        plat_text_copy(out->label, kWidescreenChoices[index].label);
        return true;
    }
    if (b == kBuiltinHdRendering) {
        if (id == "internal-resolution")
            return table_choice(kInternalResolutionChoices, index, out);
        if (id == "antialiasing") return table_choice(kAntialiasingChoices, index, out);
        return false;
    }
    if (b != kBuiltinZenkoControls) return false;
    if (id == "aim-sensitivity" || id == "virtual-stylus-sensitivity" ||
        id == "pad-aim-sensitivity")
        return table_choice(kSensitivityChoices, index, out);
    if (find_binding(kPadBindingOptions, id)) return table_choice(kPadChoices, index, out);
    if (find_binding(kBindingOptions, id)) return table_choice(kBindingChoices, index, out);
    return false;
}

bool builtin_enable(ModState& s, int b, bool on) {
    switch (b) {
    case kBuiltinWidescreen:
        s.adaptive_widescreen = on;
        // Switching on replaces an unknown mode with "adaptive", so the feature does not start
        // with a mode that has no row. Switching off leaves the mode for next time.
        if (on && !find_widescreen_choice(s.widescreen_mode)) s.widescreen_mode = "adaptive";
        return true;
    case kBuiltinZenkoControls:
        s.zenko_controls = on;
        // mouse_aim follows this feature in both directions, so a separate earlier value of it is
        // overwritten.
        s.mouse_aim = on;
        return true;
    case kBuiltinHdRendering: s.hd_rendering = on; return true;
    case kBuiltinDiagnostics: s.diagnostics = on; return true;
    case kBuiltinFrameInterpolation: s.frame_interpolation = on; return true;
    default: return false;
    }
}

// Features without options fall to the default. Setting an option does not look at whether its
// feature is enabled.
bool builtin_set_option(ModState& s, int b, const std::string& id, const std::string& value) {
    switch (b) {
    case kBuiltinWidescreen: return set_widescreen_option(s, id, value);
    case kBuiltinHdRendering: return set_hd_option(s, id, value);
    case kBuiltinZenkoControls: return set_zenko_option(s, id, value);
    default: return false;
    }
}
