// The PSX, SNES, N64 and GBA layouts of the gamepad-mapping engine and their wrapper families.
#include "launcher/input/pad_layouts.h"

#include <cctype>
#include <string>

namespace {

// The position in this table is the input number the engine's callers pass, and the text is the
// key in the file. kPsxPadDefaults must keep the same order: index 4 pairs "triangle" with "y",
// index 16 "ls_up" with "lefty-". The 24 names fill kVuiPadMaxInputs, so a further one would be
// ignored by the engine.
constexpr const char* kPsxPadKeyName[] = {
    "up",    "down",    "left",    "right",    "triangle", "circle",  "cross",   "square",
    "l1",    "l2",      "r1",      "r2",       "l3",       "r3",      "start",   "select",
    "ls_up", "ls_down", "ls_left", "ls_right", "rs_up",    "rs_down", "rs_left", "rs_right"};
// SDL's names for gamepad buttons and axes, with a sign for the axis direction. SDL's y axes grow
// downwards, so up is "-". SDL names the face buttons by place, which puts cross on "a" and circle
// on "b".
constexpr const char* kPsxPadDefaults[] = {"dpup",
                                           "dpdown",
                                           "dpleft",
                                           "dpright",
                                           "y",
                                           "b",
                                           "a",
                                           "x",
                                           "leftshoulder",
                                           "lefttrigger",
                                           "rightshoulder",
                                           "righttrigger",
                                           "leftstick",
                                           "rightstick",
                                           "start",
                                           "back",
                                           "lefty-",
                                           "lefty+",
                                           "leftx-",
                                           "leftx+",
                                           "righty-",
                                           "righty+",
                                           "rightx-",
                                           "rightx+"};
// Prefixes of the eight stick inputs. A file with no line starting with either is rewritten at
// load, which adds the missing inputs with their defaults. The null ends the engine's loop and
// must stay last.
constexpr const char* kPsxLegacyProbe[] = {"ls_", "rs_", nullptr};
// [controller] is not one of the engine's sections, so its lines are kept as foreign text on each
// rewrite. The deadzone here is therefore not the percentage kept for each pad.
constexpr const char* kPsxSeed =
    "; PSXVortiq input mapping. PSX buttons are active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>].\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n"
    "[controller]\n"
    "enabled = true\n"
    "device = 0\n"
    "deadzone = 3277\n"
    "\n";

// vui_snes_pad_binds_index_from_ui holds indexes into this table, so a change of order here must
// be made there and in kSnesPadDefaults as well.
constexpr const char* kSnesPadKeyName[] = {"up", "down", "left", "right", "select", "start",
                                           "a",  "b",    "x",    "y",     "l",      "r"};
// The face buttons are matched by place and not by letter: SNES a, on the right, takes SDL's "b",
// and SNES b, at the bottom, takes SDL's "a". x and y are crossed in the same way.
constexpr const char* kSnesPadDefaults[] = {
    "dpup", "dpdown", "dpleft", "dpright", "back",         "start",
    "b",    "a",      "y",      "x",       "leftshoulder", "rightshoulder"};
// These comment lines stand above the first header, so preserved_text counts them as foreign and
// keeps them on later writes.
constexpr const char* kSnesSeed =
    "; snesvortiq input mapping. A SNES button is active when any listed\n"
    "; source is pressed. Per-device overrides live in [mapping.<guid>],\n"
    "; keyed by SDL joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "\n";

// Unlike the other tables this one starts with buttons. The D-pad is at 4 to 7, the C buttons at
// 10 to 13 and the stick at 14 to 17, which is why the layout below sets its first direction to 4.
constexpr const char* kN64PadKeyName[] = {
    "a",         "b",          "z",        "start",      "dpad_up",    "dpad_down",
    "dpad_left", "dpad_right", "l",        "r",          "c_up",       "c_down",
    "c_left",    "c_right",    "stick_up", "stick_down", "stick_left", "stick_right"};
// "lefttrigger+" has the form vui_pad_binds_set writes for an axis, sign included. The C buttons
// sit on the right stick and the N64 stick on the left one.
constexpr const char* kN64PadDefaults[] = {
    "a",       "b",       "lefttrigger+", "start",         "dpup",    "dpdown",
    "dpleft",  "dpright", "leftshoulder", "rightshoulder", "righty-", "righty+",
    "rightx-", "rightx+", "lefty-",       "lefty+",        "leftx-",  "leftx+"};
// Each line is a comment, so the engine reads nothing from this text. It appears only in a file
// without foreign lines.
constexpr const char* kN64Seed =
    "; n64tide input mapping. An N64 input is active when its listed source is\n"
    "; pressed. Per-device overrides live in [mapping.<guid>], keyed by SDL\n"
    "; joystick GUID so each controller keeps its own layout.\n"
    "; [gamepads] lists previously used pads (guid = display name).\n"
    "; Keyboard binds are NOT here — they stay in the runners' own input.cfg.\n"
    "\n";

// Ten inputs and then a second set in the same order, so the alternative of input i is i + 10: "a"
// is 4 and "a_alt" is 14. An input added to the first half needs its partner in the second, or the
// pairing shifts.
constexpr const char* kGbaPadKeyName[] = {
    "up",    "down",  "left",   "right",  "a",         "b",         "l",
    "r",     "start", "select", "up_alt", "down_alt",  "left_alt",  "right_alt",
    "a_alt", "b_alt", "l_alt",  "r_alt",  "start_alt", "select_alt"};
// The alternatives start unbound and are written as "none". The empty entries must stay, because
// the engine reads one default for each of the 20 names.
constexpr const char* kGbaPadDefaults[] = {"dpup",
                                           "dpdown",
                                           "dpleft",
                                           "dpright",
                                           "a",
                                           "b",
                                           "leftshoulder",
                                           "rightshoulder",
                                           "start",
                                           "back",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           "",
                                           ""};

} // namespace

// The values follow the field order of VuiPadBindsLayout: 24 inputs, 4 directions, 10 percent
// deadzone, a name column of 9, and the first direction at 0. "name_custom" has 11 characters and
// simply runs past the column, since the width only pads and does not cut. The engine knows a
// layout by its address, so a copy of this object would get a store of its own.
const VuiPadBindsLayout kPsxPadLayout = {kPsxPadKeyName, kPsxPadDefaults, 24, 4, 10, 9,
                                         kPsxSeed,       kPsxLegacyProbe, 0};
// A width of 0 lets the engine choose: the longest name, "select", has 6 characters, so the column
// is 11. With no prefix list, a readable file is rewritten at load only when a direction was
// healed.
const VuiPadBindsLayout kSnesPadLayout = {kSnesPadKeyName, kSnesPadDefaults, 12, 4, 10, 0,
                                          kSnesSeed,       nullptr,          0};
// 4 directions from index 4 make the healing step check dpad_up to dpad_right only, so C buttons
// and stick directions may repeat a source. The count of 18 must change together with both tables.
const VuiPadBindsLayout kN64PadLayout = {kN64PadKeyName, kN64PadDefaults, 18, 4, 15, 0,
                                         kN64Seed,       nullptr,         4};
// Without a seed, a new file begins directly with the engine's own sections. Only the first four
// directions are healed; the alternatives from index 10 on may repeat them.
const VuiPadBindsLayout kVuiGbaPadLayout = {kGbaPadKeyName, kGbaPadDefaults, 20, 4, 20, 0,
                                            nullptr,        nullptr,         0};

// Each family member passes its layout to the generic operation of the same name.
#define VUI_PAD_FAMILY(prefix, label, layout)                                                    \
    void prefix##_init(const char* path) { vui_pad_binds_init(&layout, path); }                  \
    void label(const char* path, const char* guid, int input, char* out, size_t capacity) {      \
        vui_pad_binds_label(&layout, path, guid, input, out, capacity);                          \
    }                                                                                            \
    void prefix##_set(const char* path, const char* guid, int input, int kind, int index,        \
                      int direction) {                                                           \
        vui_pad_binds_set(&layout, path, guid, input, kind, index, direction);                   \
    }                                                                                            \
    void prefix##_reset(const char* path, const char* guid) {                                    \
        vui_pad_binds_reset(&layout, path, guid);                                                \
    }                                                                                            \
    void prefix##_remember(const char* path, const char* guid, const char* device_name,          \
                           int deadzone) {                                                       \
        vui_pad_binds_remember(&layout, path, guid, device_name, deadzone);                      \
    }                                                                                            \
    void prefix##_save_profile(const char* path, const char* guid, const char* name, int custom, \
                               int deadzone) {                                                   \
        vui_pad_binds_save_profile(&layout, path, guid, name, custom, deadzone);                 \
    }                                                                                            \
    void prefix##_rename(const char* path, const char* guid, const char* name) {                 \
        vui_pad_binds_rename(&layout, path, guid, name);                                         \
    }                                                                                            \
    void prefix##_delete(const char* path, const char* guid) {                                   \
        vui_pad_binds_delete(&layout, path, guid);                                               \
    }                                                                                            \
    int prefix##_known_count(const char* path) {                                                 \
        return vui_pad_binds_known_count(&layout, path);                                         \
    }                                                                                            \
    int prefix##_known_at(const char* path, int position, char* guid, size_t guid_capacity,      \
                          char* name, size_t name_capacity) {                                    \
        return vui_pad_binds_known_at(&layout, path, position, guid, guid_capacity, name,        \
                                      name_capacity);                                            \
    }                                                                                            \
    void prefix##_name(const char* path, const char* guid, char* out, size_t capacity) {         \
        vui_pad_binds_name(&layout, path, guid, out, capacity);                                  \
    }                                                                                            \
    int prefix##_name_is_custom(const char* path, const char* guid) {                            \
        return vui_pad_binds_name_is_custom(&layout, path, guid);                                \
    }                                                                                            \
    int prefix##_deadzone(const char* path, const char* guid) {                                  \
        return vui_pad_binds_deadzone(&layout, path, guid);                                      \
    }

// The label function has its own argument because the N64 family calls it _source where the others
// say _label; its signature and behaviour are the same. Each expansion binds one layout, so
// callers pass only the path and what follows it. An operation added to the macro appears in all
// three families at once.
VUI_PAD_FAMILY(vui_psx_pad_binds, vui_psx_pad_binds_label, kPsxPadLayout)
VUI_PAD_FAMILY(vui_snes_pad_binds, vui_snes_pad_binds_label, kSnesPadLayout)
VUI_PAD_FAMILY(vui_n64_pad_binds, vui_n64_pad_binds_source, kN64PadLayout)
#undef VUI_PAD_FAMILY

const char* vui_snes_pad_binds_legacy_token(const char* token) {
    // Turns an older button name into the one the mapping file uses, ignoring case: "LB" gives
    // "leftshoulder". Null means there is no translation, which covers null, empty and unknown
    // text alike. The result is a string constant, so the caller must not free it.
    if (!token || !*token) return nullptr;
    std::string t = token;
    // The longest old name has 9 characters, so this limit turns away no entry of the table.
    if (t.size() > 23) return nullptr;
    // The cast is needed because tolower is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Pair {
        const char* old_name;
        const char* name;
    };
    // Names that did not change, such as "a" or "start", are listed too, since a token missing
    // here gives null. That also holds for new names with no entry of their own: "dpup" gives null
    // while "dpadup" gives "dpup".
    static constexpr Pair kLegacyToken[] = {{"dpadup", "dpup"},
                                            {"dpaddown", "dpdown"},
                                            {"dpadleft", "dpleft"},
                                            {"dpadright", "dpright"},
                                            {"a", "a"},
                                            {"b", "b"},
                                            {"x", "x"},
                                            {"y", "y"},
                                            {"back", "back"},
                                            {"start", "start"},
                                            {"guide", "guide"},
                                            {"l1", "leftshoulder"},
                                            {"lb", "leftshoulder"},
                                            {"r1", "rightshoulder"},
                                            {"rb", "rightshoulder"},
                                            {"l2", "lefttrigger"},
                                            {"r2", "righttrigger"},
                                            {"l3", "leftstick"},
                                            {"r3", "rightstick"}};
    for (const Pair& p : kLegacyToken)
        if (t == p.old_name) return p.name;
    return nullptr;
}

// The screen lists the directions, then a, b, x, y, l, r, start and select, while the store has
// select and start at 4 and 5. Position 4 therefore gives 6, which is "a", and position 11 gives
// 4, "select". Outside 0 to 11 the result is -1, which the engine's range checks refuse.
int vui_snes_pad_binds_index_from_ui(int position) {
    static constexpr int kUiToStore[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 5, 4};
    return position >= 0 && position < 12 ? kUiToStore[position] : -1;
}

// The mapping file lies in the same folder as the given binds file: "n64/input.cfg" gives
// "n64/input.ini". A null path or one without a folder gives "input.ini" alone.
void vui_n64_pad_binds_path(const char* binds_path, char* out, size_t capacity) {
    vui_pad_binds_sibling_path(binds_path, "input.ini", out, capacity);
}
