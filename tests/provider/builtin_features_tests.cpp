// The built-in features through the real provider table: what each change accepts, what it
// refuses (with the runtime's text), and what it writes into ModState.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/builtin_features.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "tests/provider/provider_fixture.h"

namespace {

// The provider calls take the two ids separately, so a pair can also be put together wrongly on
// purpose.
struct Pair {
    const char* package_id;
    const char* feature_id;
};
const Pair kWidescreen = {"vtr-widescreen", "widescreen"};
const Pair kZenko = {"vtr-zenko-controls", "zenko-controls"};
const Pair kHd = {"vtr-hd-rendering", "hd-rendering"};
const Pair kDiagnostics = {"vtr-diagnostics", "diagnostics"};
// A second pair of ids for the widescreen feature: switching it changes the same
// adaptive_widescreen field.
const Pair kOldWidescreen = {"vtr-adaptive-widescreen", "adaptive-widescreen"};
const Pair kFrameInterpolation = {"vtr-frame-interpolation", "frame-interpolation"};
const Pair kOnlinePlay = {"vtr-online-play", "online-play"};
// Both ids exist, but belong to different features. A lookup that checked only one of them would
// switch diagnostics or HD rendering.
const Pair kMixed = {"vtr-hd-rendering", "diagnostics"};

// One row per change: an option value (option set) or a switch (option null, value "on" or
// "off"). A refusal is passed on to the runtime, whose text the player sees.
struct Case {
    // Printed with each failed check, as the rows share one loop and the line number alone would
    // not tell them apart.
    const char* name;
    Pair pair;
    const char* option;
    const char* value;
    // Prepares the state just before the change; null means the row starts from the defaults.
    std::function<void(ModState&)> before;
    // Decides both the expected result, 1 or 0, and whether the error text is checked.
    bool accepted;
    // Also runs for refused changes, where it shows that the old value was kept. Null when the
    // result and the error text are enough.
    std::function<bool(const ModState&)> after;
};

// Each row makes one change through the provider table, as the launcher would, and then looks at
// ModState directly. Refused rows compare with the defaults of a fresh state: aim sensitivity 13,
// resolution 4, antialiasing 8, widescreen mode "adaptive", jump on "Space" and pad-jump on "Pad
// A". Changing one of those defaults means changing these rows too.
TEST_F(ProviderTest, BuiltinChangesAreCheckedBeforeTheyReachModState) {
    // Sensitivities take any whole number from 10 to 400, not just the offered choices: 250
    // passes, 9 and 401 do not. Leading blanks and a plus sign are accepted, so "  +30" gives 30,
    // but "20x" is refused for what follows the number. Resolution and antialiasing accept only
    // listed values, and each can move the other: antialiasing 2 raises resolution 1 to 2, while
    // choosing resolution 1 sets antialiasing to 0.
    const Case cases[] = {
        {"sensitivity at the bottom of its range", kZenko, "aim-sensitivity", "10", nullptr, true,
         [](const ModState& s) { return s.mouse_sensitivity == 10; }},
        {"sensitivity between the offered choices", kZenko, "virtual-stylus-sensitivity", "250",
         nullptr, true, [](const ModState& s) { return s.virtual_stylus_sensitivity == 250; }},
        {"sensitivity at the top of its range", kZenko, "pad-aim-sensitivity", "400", nullptr, true,
         [](const ModState& s) { return s.pad_aim_sensitivity == 400; }},
        {"sensitivity with leading blanks", kZenko, "aim-sensitivity", "  +30", nullptr, true,
         [](const ModState& s) { return s.mouse_sensitivity == 30; }},
        {"sensitivity below its range", kZenko, "aim-sensitivity", "9", nullptr, false,
         [](const ModState& s) { return s.mouse_sensitivity == 13; }},
        {"sensitivity above its range", kZenko, "aim-sensitivity", "401", nullptr, false,
         [](const ModState& s) { return s.mouse_sensitivity == 13; }},
        {"empty sensitivity", kZenko, "aim-sensitivity", "", nullptr, false, nullptr},
        {"sensitivity followed by a letter", kZenko, "aim-sensitivity", "20x", nullptr, false,
         nullptr},
        {"antialiasing raises a native resolution", kHd, "antialiasing", "2",
         [](ModState& s) { s.internal_resolution = 1; }, true,
         [](const ModState& s) { return s.hd_antialiasing == 2 && s.internal_resolution == 2; }},
        {"antialiasing off keeps a native resolution", kHd, "antialiasing", "0",
         [](ModState& s) { s.internal_resolution = 1; }, true,
         [](const ModState& s) { return s.hd_antialiasing == 0 && s.internal_resolution == 1; }},
        {"native resolution turns antialiasing off", kHd, "internal-resolution", "1", nullptr, true,
         [](const ModState& s) { return s.internal_resolution == 1 && s.hd_antialiasing == 0; }},
        {"higher resolution keeps antialiasing", kHd, "internal-resolution", "12", nullptr, true,
         [](const ModState& s) { return s.internal_resolution == 12 && s.hd_antialiasing == 8; }},
        {"resolution 5 is not offered", kHd, "internal-resolution", "5", nullptr, false,
         [](const ModState& s) { return s.internal_resolution == 4; }},
        {"antialiasing 5 is not offered", kHd, "antialiasing", "5", nullptr, false,
         [](const ModState& s) { return s.hd_antialiasing == 8; }},
        {"pad binding takes a pad name", kZenko, "pad-menu", "Pad Start", nullptr, true,
         [](const ModState& s) { return s.binding_values.at("pad-menu") == "Pad Start"; }},
        {"pad binding refuses a key name", kZenko, "pad-jump", "Space", nullptr, false,
         [](const ModState& s) { return s.binding_values.at("pad-jump") == "Pad A"; }},
        {"key binding takes a mouse button", kZenko, "jump", "Mouse 4", nullptr, true,
         [](const ModState& s) { return s.binding_values.at("jump") == "Mouse 4"; }},
        {"key binding refuses a pad name", kZenko, "jump", "Pad A", nullptr, false,
         [](const ModState& s) { return s.binding_values.at("jump") == "Space"; }},
        {"unknown Zenko option", kZenko, "not-an-option", "W", nullptr, false, nullptr},
        {"invert takes exactly true", kZenko, "invert-y", "true", nullptr, true,
         [](const ModState& s) { return s.mouse_invert_y; }},
        {"invert refuses upper case", kZenko, "invert-y", "TRUE", nullptr, false,
         [](const ModState& s) { return !s.mouse_invert_y; }},
        {"restore gamepad defaults", kZenko, "restore-gamepad-defaults", "true",
         [](ModState& s) {
             // Moves pad values away from their defaults, and one keyboard binding as well, which
             // the restore must not touch.
             s.pad_aim_sensitivity = 300;
             s.binding_values["pad-jump"] = "Pad Back";
             s.binding_values["pad-weapon6"] = "Pad L3";
             s.binding_values["jump"] = "Q";
         },
         true,
         [](const ModState& s) {
             // Walks the real table of pad bindings, so a newly added pad row is covered without a
             // change here. A binding absent from the map makes at() throw, which fails the test.
             for (const BindingOption& row : kPadBindingOptions)
                 if (s.binding_values.at(row.id) != row.default_value) return false;
             return s.pad_aim_sensitivity == 100 && s.binding_values.at("jump") == "Q";
         }},
        {"restore false changes nothing", kZenko, "restore-gamepad-defaults", "false",
         [](ModState& s) { s.pad_aim_sensitivity = 300; }, true,
         [](const ModState& s) { return s.pad_aim_sensitivity == 300; }},
        {"widescreen takes a listed mode", kWidescreen, "widescreen-mode", "fixed-21-9", nullptr,
         true, [](const ModState& s) { return s.widescreen_mode == "fixed-21-9"; }},
        {"widescreen refuses an unknown mode", kWidescreen, "widescreen-mode", "fixed-9-9", nullptr,
         false, [](const ModState& s) { return s.widescreen_mode == "adaptive"; }},
        {"one built-in's option under another's pair", kHd, "aim-sensitivity", "20", nullptr, false,
         [](const ModState& s) { return s.mouse_sensitivity == 13; }},
        {"widescreen on with an empty mode falls back to adaptive", kWidescreen, nullptr, "on",
         [](ModState& s) {
             // An empty mode is replaced when the feature is switched on. The next row shows the
             // other direction: switching off leaves even the unlisted mode "odd" in place.
             s.adaptive_widescreen = false;
             s.widescreen_mode = "";
         },
         true,
         [](const ModState& s) {
             return s.adaptive_widescreen && s.widescreen_mode == "adaptive";
         }},
        {"widescreen off keeps an unknown mode", kWidescreen, nullptr, "off",
         [](ModState& s) { s.widescreen_mode = "odd"; }, true,
         [](const ModState& s) { return !s.adaptive_widescreen && s.widescreen_mode == "odd"; }},
        {"the older widescreen ids are accepted", kOldWidescreen, nullptr, "off", nullptr, true,
         [](const ModState& s) { return !s.adaptive_widescreen; }},
        {"zenko off turns mouse aim off", kZenko, nullptr, "off", nullptr, true,
         [](const ModState& s) { return !s.zenko_controls && !s.mouse_aim; }},
        {"zenko on turns mouse aim on", kZenko, nullptr, "on",
         [](ModState& s) {
             // Both are cleared because they are already on by default, and the row would
             // otherwise pass without any change being made.
             s.zenko_controls = false;
             s.mouse_aim = false;
         },
         true, [](const ModState& s) { return s.zenko_controls && s.mouse_aim; }},
        {"hd rendering", kHd, nullptr, "off", nullptr, true,
         [](const ModState& s) { return !s.hd_rendering; }},
        {"diagnostics", kDiagnostics, nullptr, "off", nullptr, true,
         [](const ModState& s) { return !s.diagnostics; }},
        {"the hidden frame interpolation switch", kFrameInterpolation, nullptr, "on", nullptr, true,
         [](const ModState& s) { return s.frame_interpolation; }},
        {"online play goes to the runtime and fails", kOnlinePlay, nullptr, "off", nullptr, false,
         [](const ModState& s) { return s.online_play; }},
        {"a feature id under another built-in's package", kMixed, nullptr, "off", nullptr, false,
         [](const ModState& s) { return s.diagnostics && s.hd_rendering; }},
    };
    for (const Case& c : cases) {
        // Rows must not see each other's changes: the first one leaves the aim sensitivity at 10,
        // while a later refusal expects 13. This has to come before the row's own preparation,
        // which works on the new state.
        reopen();
        if (c.before) c.before(state);
        // A row without an option goes to feature_enable, where "on" becomes true and any other
        // value false; the rest go to option_set with the value as text.
        const bool is_switch = c.option == nullptr;
        int r = is_switch ? table.feature_enable(table.user_data, c.pair.package_id,
                                                 c.pair.feature_id, std::string(c.value) == "on")
                          : table.option_set(table.user_data, c.pair.package_id, c.pair.feature_id,
                                             c.option, c.value);
        EXPECT_EQ(r, c.accepted ? 1 : 0) << c.name;
        if (!c.accepted) {
            // The text depends only on the kind of call, not on the reason: an out-of-range number
            // and an unknown option id give the same message.
            EXPECT_EQ(state.last_error,
                      is_switch ? "Unknown package feature." : "Unknown feature option.")
                << c.name;
        }
        if (c.after) {
            EXPECT_TRUE(c.after(state)) << c.name;
        }
        // Holds for accepted changes too: a change lives in memory only, and writing the settings
        // file is a separate step.
        EXPECT_FALSE(std::filesystem::exists(state.settings_path)) << c.name << ": nothing saved";
    }
}

// The status text and the option value follow different rules. The status names the mode only
// while the feature is on, whereas the option shows the stored mode in either case, so the
// player's choice stays visible when it is off.
TEST_F(ProviderTest, WidescreenStatusNamesTheModeWhileOn) {
    open_mods();
    struct Case {
        bool on;
        const char* mode;
        const char* status;
        const char* value;
    };
    // An empty or unlisted mode is presented as adaptive in both places. With the feature off and
    // "fixed-16-9" stored, the status is "Disabled" and the option still reads "fixed-16-9".
    const Case cases[] = {
        {true, "adaptive", "Fit to screen", "adaptive"},
        {true, "fixed-16-9", "16:9", "fixed-16-9"},
        {true, "", "Fit to screen", "adaptive"},
        {true, "unknown", "Fit to screen", "adaptive"},
        {false, "fixed-16-9", "Disabled", "fixed-16-9"},
    };
    for (const Case& c : cases) {
        // Set directly, because option_set refuses modes that are not listed and the fallback
        // could not be reached through it.
        state.adaptive_widescreen = c.on;
        state.widescreen_mode = c.mode;
        VortiqLauncherCModFeature f;
        // Position 0 is the widescreen feature, an order that the next test fixes.
        ASSERT_TRUE(mod_provider_feature_get(&table, 0, &f));
        EXPECT_STREQ(f.status, c.status) << c.mode;
        VortiqLauncherCModOption o;
        ASSERT_TRUE(mod_provider_option_get(&table, "vtr-widescreen", "widescreen", 0, &o));
        EXPECT_STREQ(o.value, c.value) << c.mode;
    }
}

// Reads each built-in record by position and then uses the ids inside it to fetch its options and
// choices, which proves that the ids handed out are the ones the other calls accept.
TEST_F(ProviderTest, BuiltinFeatureRecordsCarryTheirRows) {
    open_mods();
    struct Case {
        int index;
        const char* package_id;
        const char* name;
        const char* category;
        int options;
        int camera;
        const char* status_on;
    };
    // The order is part of what is tested. The 52 options of Zenko Controls are 5 general ones, 23
    // key bindings, 23 pad bindings and the restore switch, so adding a binding changes this count
    // and the positions in the next test.
    const Case cases[] = {
        {0, "vtr-widescreen", "Widescreen", "Display enhancements", 1, 0, "Fit to screen"},
        {1, "vtr-zenko-controls", "Zenko Controls", "Controls", 52, 1,
         "Enabled - click top screen to capture"},
        {2, "vtr-hd-rendering", "HD Rendering", "Display enhancements", 2, 0, "Enabled"},
        {3, "vtr-diagnostics", "Diagnostics", "Testing", 0, 0, "Enabled"},
    };
    for (const Case& c : cases) {
        VortiqLauncherCModFeature f;
        ASSERT_TRUE(mod_provider_feature_get(&table, c.index, &f));
        EXPECT_STREQ(f.package_id, c.package_id);
        EXPECT_STREQ(f.name, c.name);
        EXPECT_STREQ(f.package_name, c.name);
        EXPECT_STREQ(f.category, c.category);
        EXPECT_STREQ(f.version, "0.1.0");
        // rfind with position 0 can match only at the very start, so this tests a prefix and
        // leaves the rest of the author text open.
        EXPECT_EQ(std::string(f.author).rfind("ndsvortiq", 0), 0u);
        EXPECT_EQ(f.option_count, c.options);
        EXPECT_EQ(f.has_camera_bindings, c.camera);
        EXPECT_EQ(f.enabled, 1);
        EXPECT_STREQ(f.status, c.status_on);
        EXPECT_EQ(f.tier, 0);
        EXPECT_EQ(f.has_diagnostics, 0);
        // Every listed option can be read, and a choice option offers every choice it counts.
        for (int i = 0; i < f.option_count; ++i) {
            VortiqLauncherCModOption o;
            ASSERT_TRUE(mod_provider_option_get(&table, f.package_id, f.id, i, &o)) << f.id << i;
            // An option without choices, such as a true or false switch, skips this loop and is
            // covered by the refusal below.
            for (int k = 0; k < o.choice_count; ++k) {
                VortiqLauncherCModChoice ch;
                EXPECT_TRUE(mod_provider_choice_get(&table, f.package_id, f.id, o.id, k, &ch))
                    << o.id << k;
            }
            // The position equal to the count is the first one past the end, where an off-by-one
            // in the provider would show. For an option with no choices that is position 0.
            VortiqLauncherCModChoice past;
            EXPECT_FALSE(
                mod_provider_choice_get(&table, f.package_id, f.id, o.id, o.choice_count, &past))
                << o.id;
        }
        VortiqLauncherCModOption none;
        // The same boundary for options; diagnostics has none, so its very first position must
        // already be refused.
        EXPECT_FALSE(mod_provider_option_get(&table, f.package_id, f.id, f.option_count, &none));
    }
}

// Spot checks the ends of each run of options instead of all 52, which is enough to notice a run
// that moved or changed its length.
TEST_F(ProviderTest, ZenkoOptionsListBindingsWithTheirPadAndKeyNames) {
    open_mods();
    struct Case {
        int index;
        const char* id;
        const char* label;
        const char* group;
        int kind;
        const char* value;
        int choices;
    };
    // Key bindings run from 5 to 27 and pad bindings from 28 to 50, in the same order, so "menu"
    // and "pad-menu" both come last. Kind 1 goes with a list of choices; kind 0 reads "false" here
    // and has none.
    const Case cases[] = {
        {0, "aim-sensitivity", "Aim sensitivity", "Mouse aim", 1, "13", 12},
        {1, "invert-y", "Invert Y axis", "Mouse aim", 0, "false", 0},
        {4, "pad-aim-sensitivity", "Pad aim sensitivity", "Gamepad", 1, "100", 12},
        {5, "move-forward", "Move forward", "Movement", 1, "W", 29},
        {27, "menu", "Menu", "Movement", 1, "V", 29},
        {28, "pad-move-forward", "Move forward", "Gamepad", 1, "None", 17},
        {50, "pad-menu", "Menu", "Gamepad", 1, "Pad Start", 17},
        {51, "restore-gamepad-defaults", "Restore gamepad defaults", "Gamepad", 0, "false", 0},
    };
    for (const Case& c : cases) {
        VortiqLauncherCModOption o;
        ASSERT_TRUE(
            mod_provider_option_get(&table, "vtr-zenko-controls", "zenko-controls", c.index, &o));
        EXPECT_STREQ(o.id, c.id) << c.index;
        EXPECT_STREQ(o.label, c.label) << c.index;
        EXPECT_STREQ(o.group, c.group) << c.index;
        EXPECT_EQ(o.kind, c.kind) << c.index;
        EXPECT_STREQ(o.value, c.value) << c.index;
        // Nothing has been changed since the state was opened, so the current value and the
        // default must agree.
        EXPECT_STREQ(o.default_value, c.value) << c.index;
        EXPECT_EQ(o.choice_count, c.choices) << c.index;
    }
    struct ChoiceCase {
        const char* option;
        int index;
        const char* value;
        const char* label;
    };
    // Positions 28, 16 and 11 are the last of the 29 key, 17 pad and 12 sensitivity choices. The
    // value is what gets stored and the label what is shown: a sensitivity is stored in
    // hundredths, so 13 reads "0.13x" and 400 reads "4.00x".
    const ChoiceCase choices[] = {
        {"jump", 0, "None", "Unbound"},
        {"jump", 27, "Return", "Enter"},
        {"jump", 28, "Backspace", "Backspace"},
        {"pad-jump", 5, "Pad LB", "Left bumper"},
        {"pad-jump", 16, "Pad Back", "Back / Select"},
        {"aim-sensitivity", 0, "13", "0.13x"},
        {"aim-sensitivity", 11, "400", "4.00x"},
    };
    for (const ChoiceCase& c : choices) {
        VortiqLauncherCModChoice ch;
        ASSERT_TRUE(mod_provider_choice_get(&table, "vtr-zenko-controls", "zenko-controls",
                                            c.option, c.index, &ch));
        EXPECT_STREQ(ch.value, c.value);
        EXPECT_STREQ(ch.label, c.label);
    }
    // The restore switch always reads false, also right after it ran.
    ASSERT_EQ(table.option_set(table.user_data, "vtr-zenko-controls", "zenko-controls",
                               "restore-gamepad-defaults", "true"),
              1);
    VortiqLauncherCModOption restore;
    ASSERT_TRUE(
        mod_provider_option_get(&table, "vtr-zenko-controls", "zenko-controls", 51, &restore));
    EXPECT_STREQ(restore.value, "false");
}

TEST_F(ProviderTest, HdOptionsShowTheStoredNumbers) {
    open_mods();
    // Both numbers differ from the defaults of 4 and 8, so an option that reported its default as
    // the current value would be caught.
    state.internal_resolution = 6;
    state.hd_antialiasing = 2;
    VortiqLauncherCModOption res, aa;
    ASSERT_TRUE(mod_provider_option_get(&table, "vtr-hd-rendering", "hd-rendering", 0, &res));
    ASSERT_TRUE(mod_provider_option_get(&table, "vtr-hd-rendering", "hd-rendering", 1, &aa));
    EXPECT_STREQ(res.value, "6");
    EXPECT_STREQ(res.default_value, "4");
    EXPECT_STREQ(res.group, "Resolution");
    EXPECT_STREQ(aa.value, "2");
    EXPECT_STREQ(aa.label, "Anti-aliasing (SSAA)");
    EXPECT_STREQ(aa.group, "");
    VortiqLauncherCModChoice top;
    // A choice's position is not its value: position 6 holds 12, as the list leaves out numbers
    // such as 5.
    ASSERT_TRUE(mod_provider_choice_get(&table, "vtr-hd-rendering", "hd-rendering",
                                        "internal-resolution", 6, &top));
    EXPECT_STREQ(top.value, "12");
    EXPECT_STREQ(top.label, "12x (4K widescreen, experimental)");
}

} // namespace
