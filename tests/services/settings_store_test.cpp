// The config.ini settings store: the table's rows, the guards that decide which apply, tolerant
// loading and saves that write only what changed.
#include "launcher/services/settings_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Checks how the settings record and config.ini are turned into each other. The config says what
// the host offers and so which rows count; a test adjusts it, writes a file text and loads it into
// the record, or changes the record, saves it and reads the file back. Saving compares the record
// with a snapshot, which therefore has to be copied before the change. The record is not reset
// between loads in one test, so a refused line shows as the earlier value still standing.
class SettingsStore : public testing::Test {
protected:
    TempDir dir{"settings"};
    // Members are initialised in the order they are declared, so this has to stay below dir.
    std::string file = (dir / "config.ini").string();
    // The braces zero the fields, so each offer flag starts off and each pointer starts null until
    // a test sets it.
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    // The config stores pointers to these arrays, so they are members and live as long as it does.
    const int32_t resolutions[3] = {1, 2, 4};
    const char* const resolution_labels[3] = {"1x", "2x", "4x"};
    const char* const view_labels[2] = {"Standard", "Wide"};

    void SetUp() override {
        config.platform_label = "SUPER NINTENDO";
        // This field receives the full path of the file, not a folder. It points into the string,
        // so file must not be changed after this.
        config.config_dir = file.c_str();
        settings.window_scale = 2;
        settings.volume = 50;
        settings.audio_freq = 48000;
        settings.vsync = 1;
    }
    // Turns the fixture into the other supported host, with two shortcuts and two view modes. The
    // lower-case label also relies on the host check ignoring case.
    void wii() {
        config.platform_label = "nintendo wii";
        config.host_shortcut_count = 2;
        config.aspect_labels = view_labels;
        config.aspect_count = 2;
    }
    // Replaces the whole file but keeps the record, so values from an earlier load stay unless the
    // new text changes them.
    void load(const std::string& text) {
        write_file(file, text);
        launcher_settings_load(&settings, &config);
    }
};

TEST_F(SettingsStore, TableHoldsEveryRowInOrder) {
    size_t count = 0;
    const LauncherSettingRow* rows = launcher_settings_rows(&count);
    ASSERT_EQ(count, 450u);
    EXPECT_STREQ(rows[0].section, "BindingsP1");
    EXPECT_STREQ(rows[0].key, "Key0");
    // Eight players with 24 keys and 24 pad buttons each make 8 * 48 = 384 rows, so 383 is the
    // last binding and the next section starts at 384.
    EXPECT_STREQ(rows[383].section, "BindingsP8");
    EXPECT_STREQ(rows[383].key, "Pad23");
    EXPECT_STREQ(rows[384].section, "HostShortcuts");
    EXPECT_STREQ(rows[449].key, "NameP8");
    for (size_t i = 0; i < count; ++i) {
        // field is a byte offset into the settings record, so offset plus size must not pass its
        // end.
        EXPECT_LE(rows[i].field + rows[i].size, sizeof(VortiqLauncherCSettings)) << rows[i].key;
        // Two rows with the same section and key would compete for one line of the file, so each
        // pair is compared once.
        for (size_t j = i + 1; j < count; ++j)
            EXPECT_FALSE(std::strcmp(rows[i].section, rows[j].section) == 0 &&
                         std::strcmp(rows[i].key, rows[j].key) == 0)
                << rows[i].section << " " << rows[i].key;
    }
}

TEST_F(SettingsStore, SupportedHostsOnly) {
    EXPECT_EQ(launcher_settings_supported(&config), 1);
    config.platform_label = "Super Nintendo";
    EXPECT_EQ(launcher_settings_supported(&config), 1);
    config.platform_label = "NINTENDO DS";
    EXPECT_EQ(launcher_settings_supported(&config), 0);
    EXPECT_EQ(launcher_settings_supported(nullptr), 0);
    load("[Sound]\nVolume = 90\n");
    EXPECT_EQ(settings.volume, 50); // the DS host never reads the file
}

// A file text and the window scale expected after loading it over the preset 2.
struct LoadCase {
    const char* name;
    const char* text;
    int32_t window_scale;
};

// An expected 2 means the line was ignored, because SetUp stored 2 beforehand; another number
// means it was applied. The refused 0 and 9 lie outside the range.
const LoadCase kWindowScale[] = {
    {"LowerCaseAndBlanks", "[graphics]\n  windowscale   =   5  \n", 5},
    {"AboveRangeIgnored", "[Graphics]\nWindowScale=9\n", 2},
    {"BelowRangeIgnored", "[Graphics]\nWindowScale=0\n", 2},
    {"SemicolonCommentCut", "[Graphics]\nWindowScale = 3 ; big\n", 3},
    {"HashCommentCut", "[Graphics]\nWindowScale = 3# big\n", 3},
    {"TrailingLetterIgnored", "[Graphics]\nWindowScale = 3x\n", 2},
    {"OverflowIgnored", "[Graphics]\nWindowScale = 99999999999999999999\n", 2},
    {"SignAllowed", "[Graphics]\nWindowScale = +4\n", 4},
    {"CrlfAccepted", "[Graphics]\r\nWindowScale = 6\r\n", 6},
    {"WrongSectionIgnored", "[Sound]\nWindowScale = 6\n", 2},
    {"HeaderWithoutBracketEndsSection", "[Graphics\nWindowScale = 6\n", 2},
    {"LaterLinesWin", "[Graphics]\nWindowScale = 6\nWindowScale = 7\n", 7},
    {"CommentLinesSkipped", "[Graphics]\n# WindowScale = 6\n; WindowScale = 7\n", 2},
};

// Joins the fixture to the table, so each row runs as a test of its own with a new folder and a
// fresh record.
class SettingsLoad : public SettingsStore, public testing::WithParamInterface<LoadCase> {};

TEST_P(SettingsLoad, WindowScale) {
    load(GetParam().text);
    EXPECT_EQ(settings.window_scale, GetParam().window_scale);
}

// The row's name becomes part of the test's name, so it must be unique and hold no blanks or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLoad, testing::ValuesIn(kWindowScale),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, LineOfThreeThousandCharactersIsSkippedAndTheNextRead) {
    // The value is followed only by blanks, so it would be valid if the line were read whole.
    // Fullscreen on the next line shows that the reader finds its place again after skipping 3015
    // characters.
    std::string text =
        "[Graphics]\nWindowScale = 3" + std::string(3000, ' ') + "\nFullscreen = 1\n";
    load(text);
    EXPECT_EQ(settings.window_scale, 2);
    EXPECT_EQ(settings.fullscreen, 1);
    // The longest line the reader's buffer holds still counts.
    std::string fits = "WindowScale = 5";
    // Pads the 15 characters to 2046, not counting the line break.
    fits += std::string(2046 - fits.size(), ' ');
    load("[Graphics]\n" + fits + "\n");
    EXPECT_EQ(settings.window_scale, 5);
}

TEST_F(SettingsStore, NamedValues) {
    config.vsync_offered = 1;
    config.aspect_mode = 1;
    load(
        "[Graphics]\nVSync = adaptive\nOutputMethod = opengl\nDisplayAspect = SquarePixels\n"
        "IgnoreAspectRatio = TRUE\n[Sound]\nEnableAudio = false\n");
    EXPECT_EQ(settings.vsync, 3);
    EXPECT_EQ(settings.output_method, 2);
    EXPECT_EQ(settings.view_mode, 1);
    EXPECT_EQ(settings.ignore_aspect_ratio, 1);
    EXPECT_EQ(settings.enable_audio, 0);
    // None of these three words is known for its key, so the values from the first load must
    // remain.
    load("[Graphics]\nVSync = sometimes\nOutputMethod = Vulkan\nDisplayAspect = 16:9\n");
    EXPECT_EQ(settings.vsync, 3);
    EXPECT_EQ(settings.output_method, 2);
    EXPECT_EQ(settings.view_mode, 1);
    // "false" is stored as 2, not 0.
    load("[Graphics]\nVSync = false\n");
    EXPECT_EQ(settings.vsync, 2);
}

TEST_F(SettingsStore, TextKeepsCommentCharactersAndMustFit) {
    config.shader_offered = 1;
    // In a number row " ; sharp" would be cut off as a comment; in a text row it belongs to the
    // value.
    load("[Graphics]\nShader = shaders/crt.glsl ; sharp\n");
    EXPECT_STREQ(settings.shader, "shaders/crt.glsl ; sharp");
    // 512 characters do not fit the field. The line is refused as a whole rather than shortened,
    // so the old text stays.
    load("[Graphics]\nShader = " + std::string(512, 's') + "\n");
    EXPECT_STREQ(settings.shader, "shaders/crt.glsl ; sharp");
    // Withdrawing the offer switches the row off, and even a valid value is then ignored.
    config.shader_offered = 0;
    load("[Graphics]\nShader = other\n");
    EXPECT_STREQ(settings.shader, "shaders/crt.glsl ; sharp");
}

TEST_F(SettingsStore, GuardsDecideWhichRowsApply) {
    load(
        "[HostShortcuts]\nKey0 = 10\n[BindingsP1]\nKey0 = 4\n[Controller]\nSourceP3 = 2\n"
        "[Rewind]\nDepth = 100\n");
    EXPECT_EQ(settings.host_shortcut_keys[0], 0); // not for the SUPER NINTENDO host
    EXPECT_EQ(settings.key_bindings[0][0], 0);    // the host does not own the arrays
    EXPECT_EQ(settings.source[2], 0);             // players 3 to 8 are the Wii's
    EXPECT_EQ(settings.rewind_depth, 0);          // rewind not offered
    // The Wii host opens the shortcut rows and players 3 to 8; the two flags below open the
    // bindings and the rewind rows. The rows refused above now apply.
    wii();
    config.host_owns_bindings = 1;
    config.rewind_offered = 1;
    // 2147483647 is the largest 32-bit signed value and must pass unchanged for a shortcut pad.
    // For key bindings 517 is accepted here, while 518 is refused further down.
    load(
        "[HostShortcuts]\nKey0 = 10\nPad1 = 2147483647\n[BindingsP8]\nKey23 = 517\nPad0 = 111\n"
        "[Controller]\nSourceP3 = 2\nIdentityP1 = abc\n[Rewind]\nDepth = 100\n");
    EXPECT_EQ(settings.host_shortcut_keys[0], 10);
    EXPECT_EQ(settings.host_shortcut_pads[1], 2147483647);
    EXPECT_EQ(settings.key_bindings[7][23], 517);
    EXPECT_EQ(settings.pad_bindings[7][0], 111);
    EXPECT_EQ(settings.source[2], 2);
    EXPECT_STREQ(settings.pad_identity[0], "abc");
    EXPECT_EQ(settings.rewind_depth, 100);
    load("[BindingsP1]\nKey1 = 518\n");
    EXPECT_EQ(settings.key_bindings[0][1], 0);
}

TEST_F(SettingsStore, ViewModeAndInternalResolutionRanges) {
    wii();
    load("[Graphics]\nViewMode = 1\n");
    EXPECT_EQ(settings.view_mode, 1);
    load("[Graphics]\nViewMode = 2\n");
    EXPECT_EQ(settings.view_mode, 1); // two view modes: 0 and 1
    config.resolution_offered = 1;
    config.internal_resolution_count = 3;
    config.internal_resolution_values = resolutions;
    load("[Graphics]\nInternalResolution = 3\n");
    EXPECT_EQ(settings.internal_resolution, 0); // without the label list the row is off
    config.internal_resolution_labels = resolution_labels;
    // 3 lies between the allowed 2 and 4, so this shows that the list itself is checked and not
    // just its lowest and highest value.
    load("[Graphics]\nInternalResolution = 3\n");
    EXPECT_EQ(settings.internal_resolution, 0); // not an allowed value
    load("[Graphics]\nInternalResolution = 4\n");
    EXPECT_EQ(settings.internal_resolution, 4);
}

TEST_F(SettingsStore, MissingFileLeavesTheRecord) {
    // No file has been written yet in this test. Comparing the raw bytes shows that loading does
    // not fill in defaults either.
    const VortiqLauncherCSettings before = settings;
    launcher_settings_load(&settings, &config);
    EXPECT_EQ(std::memcmp(&before, &settings, sizeof settings), 0);
}

TEST_F(SettingsStore, ChangingOnlyTheVolumeWritesExactlyThatKey) {
    // The comment, the blank line and the unknown key Custom are there to show that a save leaves
    // foreign lines as they were.
    const std::string original =
        "# my settings\n[Graphics]\nWindowScale = 2\n\n[Sound]\nVolume = 50\nCustom = yes\n";
    load(original);
    const VortiqLauncherCSettings snapshot = settings;
    settings.volume = 80;
    launcher_settings_save(&settings, &snapshot, &config);
    EXPECT_EQ(read_file(file),
              "# my settings\n[Graphics]\nWindowScale = 2\n\n[Sound]\nVolume = 80\nCustom = yes\n");
    // Nothing changed: nothing written.
    write_file(file, original);
    // With the same record on both sides no row differs, so the file must stay as it is.
    launcher_settings_save(&snapshot, &snapshot, &config);
    EXPECT_EQ(read_file(file), original);
}

TEST_F(SettingsStore, SourceChangeWritesSourceAndGamepadSwitch) {
    const VortiqLauncherCSettings snapshot = settings;
    // One changed field writes two keys in two sections: source 2 for player 1 also switches
    // EnableGamepad1 on. There is no file yet, so the save has to create it.
    settings.source[0] = 2;
    launcher_settings_save(&settings, &snapshot, &config);
    EXPECT_EQ(read_file(file),
              "[Controller]\nSourceP1 = 2\n\n[GamepadMap]\nEnableGamepad1 = true\n");
}

TEST_F(SettingsStore, SaveWritesNamesAndRefusesBadValues) {
    config.vsync_offered = 1;
    config.aspect_mode = 1;
    config.shader_offered = 1;
    const VortiqLauncherCSettings snapshot = settings;
    settings.vsync = 3;
    settings.view_mode = 1;
    settings.output_method = 1;
    settings.window_scale = 9;            // out of range: not written
    // Written out, the line break would split the value and leave "b" as a line of its own in the
    // file.
    std::strcpy(settings.shader, "a\nb"); // a line break: not written
    // Fills the array to its last byte, so no terminating zero is left and a plain string read
    // would run past the field.
    std::memset(settings.renderer_id, 'r', sizeof settings.renderer_id); // unterminated
    launcher_settings_save(&settings, &snapshot, &config);
    // Three of the six changes reach the file, and their order is not the order of the assignments
    // above. View mode 1 is written as 8:7, though loading also accepts SquarePixels for it.
    EXPECT_EQ(read_file(file),
              "[Graphics]\nOutputMethod = SDL-Software\nDisplayAspect = 8:7\n"
              "VSync = adaptive\n");
}

TEST_F(SettingsStore, RoundTripKeepsEveryAppliedValue) {
    wii();
    // Rows that are not offered take no part in loading, so each group changed below must be
    // switched on first.
    config.host_owns_bindings = 1;
    config.shader_offered = config.frame_blend_offered = config.vsync_offered = 1;
    config.renderer_offered = config.msu1_offered = config.run_ahead_offered = 1;
    config.rewind_offered = 1;
    const VortiqLauncherCSettings snapshot = settings;
    VortiqLauncherCSettings changed = settings;
    for (int p = 0; p < 8; ++p)
        for (int i = 0; i < 24; ++i) {
            // Gives each slot its own value from 1 to 192, inside the accepted key range and never
            // the old 0: player index 7, key 23 gives 191 + 1 = 192. A mixed-up slot would
            // therefore show.
            changed.key_bindings[p][i] = (p * 24 + i) % 517 + 1;
            changed.pad_bindings[p][i] = 100 + i;
        }
    changed.host_shortcut_keys[1] = 65;
    changed.view_mode = 1;
    changed.vsync = 2;
    changed.fullscreen = 2;
    changed.audio_freq = 44100;
    changed.rewind_enabled = 1;
    changed.rewind_depth = 600;
    changed.run_ahead = 4;
    changed.source[7] = 1;
    changed.deadzone[5] = 33;
    // The "#" here and the ";" in the pad name must come back as text, not start a comment.
    std::strcpy(changed.shader, "shaders/a # b.glsl");
    std::strcpy(changed.gamepad_guid[3], "0300abcd");
    std::strcpy(changed.pad_name[6], "Pad ; Six");
    std::strcpy(changed.renderer_id, "vulkan");
    launcher_settings_save(&changed, &snapshot, &config);
    // Loading starts from the old values, so a row lost on the way out or back in keeps its old
    // value and the comparison fails.
    VortiqLauncherCSettings loaded = snapshot;
    launcher_settings_load(&loaded, &config);
    EXPECT_EQ(std::memcmp(&loaded, &changed, sizeof loaded), 0);
}

} // namespace
