// mods.ini: the default file, the reader's ranges, legacy keys and migrations, and the writer.
#include <gtest/gtest.h>

#include "host/host_settings.h"
#include "tests/support/temp_dir.h"

#ifndef VTR_HOST_TEST_DATA
#error "VTR_HOST_TEST_DATA names tests/data/host"
#endif

namespace {

// A state read from the given file text.
ModState loaded(const std::string& text) {
    TempDir dir;
    // The state starts from its defaults, so a key the reader refuses shows up in the result as
    // its default value.
    ModState s;
    s.settings_path = dir / "mods.ini";
    write_file(s.settings_path, text);
    load_mod_state(s);
    return s;
}

// The target folder doesn't exist yet, so saving has to create it. The whole file is compared,
// which makes the order of keys and each default part of the check: a new setting needs a new
// golden file.
TEST(ModsIni, DefaultStateWritesTheGoldenFile) {
    TempDir dir;
    ModState s;
    s.settings_path = dir / "sub" / "mods.ini";
    ASSERT_TRUE(save_mod_state(s)) << s.last_error;
    EXPECT_EQ(read_file(s.settings_path),
              read_file(std::filesystem::path(VTR_HOST_TEST_DATA) / "mods_default.ini"));
    EXPECT_TRUE(s.last_error.empty());
}

TEST(ModsIni, MissingFileKeepsDefaults) {
    TempDir dir;
    ModState s;
    s.settings_path = dir / "absent.ini";
    s.zenko_controls = false;
    load_mod_state(s);
    EXPECT_EQ(s.renderer_type, "compute");
    EXPECT_EQ(s.mouse_sensitivity, 13);
    EXPECT_FALSE(s.mouse_aim); // mirrors zenko_controls even without a file
    // A missing file is the normal first start and not a failure. The flag would make later saves
    // refuse, so it must stay off here.
    EXPECT_FALSE(s.settings_unreadable);
}

// The values differ from the defaults where a default could hide a lost key. A key that was
// written but not read back would return as its default and change the text.
TEST(ModsIni, RoundTripKeepsEveryValue) {
    TempDir dir;
    ModState s;
    s.settings_path = dir / "mods.ini";
    s.virtual_stylus = -1;
    s.widescreen_mode = "fixed-21-9";
    s.internal_resolution = 12;
    s.display_layout = 5;
    s.player_gamepad_guid = "03000000de280000ff11000001000000";
    // Backslashes, blanks and parentheses have to come back unchanged, with no escaping on either
    // side.
    s.rom_path = "C:\\Games\\Vantaris (USA).nds";
    s.player_name = "Zed";
    s.binding_values["jump"] = "Mouse 4";
    s.keyboard_bindings[3] = 0;
    s.skip_launcher = 1;
    ASSERT_TRUE(save_mod_state(s));
    ModState back;
    back.settings_path = s.settings_path;
    load_mod_state(back);
    // Comparing the formatted texts covers each setting the writer puts out, including those not
    // set above. It can't reveal a field the writer leaves out, so skip_launcher is also compared
    // directly.
    EXPECT_EQ(format_mod_state(back), format_mod_state(s));
    EXPECT_EQ(back.skip_launcher, 1);
}

// The member pointer lets one table check any of the integer settings, each row naming the field
// its file text is about.
struct Case {
    const char* file;
    int32_t ModState::*field;
    int32_t expected;
};

TEST(ModsIni, ReaderRangeChecks) {
    // A refused value leaves the default, so the expected number is then the default: volume=101
    // gives 100 and window_scale=7 gives 3. Values are not clamped to the nearest limit. Most rows
    // start with version 13 to keep the migrations out of the result. Pad codes have a gap, so 105
    // is taken but 99 falls back to 109.
    const Case cases[] = {
        {"settings_version=13\nvolume=\n", &ModState::volume, 0},      // empty reads as 0
        {"settings_version=13\nvolume= 40\n", &ModState::volume, 40},  // leading blank skipped
        {"settings_version=13\nvolume =40\n", &ModState::volume, 100}, // key "volume " unknown
        {"settings_version=13\nvolume=101\n", &ModState::volume, 100},
        {"settings_version=13\nvolume=40x\n", &ModState::volume, 100},
        {"settings_version=13\nvirtual_stylus=\n", &ModState::virtual_stylus, 0}, // needs a digit
        {"settings_version=13\nvirtual_stylus=-1\n", &ModState::virtual_stylus, -1},
        {"settings_version=13\nvirtual_stylus=2\n", &ModState::virtual_stylus, 0},
        {"settings_version=13\nvirtual_stylus_key_bind=511\n", &ModState::virtual_stylus_key_bind,
         511},
        {"settings_version=13\nvirtual_stylus_key_bind=512\n", &ModState::virtual_stylus_key_bind,
         43},
        {"settings_version=13\nvirtual_stylus_key_bind=\n", &ModState::virtual_stylus_key_bind, 43},
        {"settings_version=13\nvirtual_stylus_pad_hold_bind=105\n",
         &ModState::virtual_stylus_pad_hold_bind, 105},
        {"settings_version=13\nvirtual_stylus_pad_hold_bind=99\n",
         &ModState::virtual_stylus_pad_hold_bind, 109},
        {"settings_version=13\nhd_antialiasing=04\n", &ModState::hd_antialiasing,
         8},                                                                    // exact texts only
        {"settings_version=13\nantialiasing=04\n", &ModState::antialiasing, 4}, // read as a number
        {"settings_version=13\nantialiasing=3\n", &ModState::antialiasing, 0},
        {"settings_version=13\ntexture_upscale=3\n", &ModState::texture_upscale, 2},
        {"settings_version=13\nwindow_scale=7\n", &ModState::window_scale, 3},
        {"settings_version=13\ndisplay_layout=5\n", &ModState::display_layout, 5},
        {"settings_version=13\nfullscreen=3\n", &ModState::fullscreen, 0},
        {"settings_version=13\nsupersampling=4\n", &ModState::supersampling, 4},
        {"settings_version=13\nplayer_src=3\n", &ModState::player_src, 2},
        {"settings_version=13\npad_aim_sensitivity=9\n", &ModState::pad_aim_sensitivity, 100},
        {"settings_version=13\nmouse_sensitivity=400\n", &ModState::mouse_sensitivity, 400},
        {"settings_version=13\ninternal_resolution=13\n", &ModState::internal_resolution, 4},
        {"settings_version=13\nvolume=99999999999999999999999\n", &ModState::volume, 100},
        {"settings_version=13\r\nvolume=55\r\n", &ModState::volume, 55}, // CRLF file
        {"volume=1\nvolume=2\n", &ModState::volume, 2},                  // later lines win
        // "Skip launcher on boot": files of older versions have no line and read 0.
        {"settings_version=13\nplayer_name=Kim\n", &ModState::skip_launcher, 0},
        {"settings_version=13\nskip_launcher=1\n", &ModState::skip_launcher, 1},
        {"settings_version=13\nskip_launcher=true\n", &ModState::skip_launcher, 1},
        {"skip_launcher=1\nskip_launcher=false\n", &ModState::skip_launcher, 0},
        {"settings_version=13\nskip_launcher=\n", &ModState::skip_launcher, 0},
        {"settings_version=13\nskip_launcher=2\n", &ModState::skip_launcher, 0},
        {"settings_version=13\nskip_launcher=yes please\n", &ModState::skip_launcher, 0},
        {"settings_version=13\r\nskip_launcher=1\r\n", &ModState::skip_launcher, 1},
    };
    for (const Case& c : cases) {
        ModState s = loaded(c.file);
        EXPECT_EQ(s.*c.field, c.expected) << c.file;
    }
}

TEST(ModsIni, TextAndBooleanKeys) {
    // A line is split at its first equals sign, so the ROM path keeps the second one. The blank
    // before Ann is kept as part of the text, unlike the blank before a number, which is skipped.
    ModState s = loaded(
        "settings_version=13\nadaptive_widescreen=0\nwidescreen_mode=fixed-9-9\nhd_rendering=yes\n"
        "frame_interpolation=maybe\nlinear_filter=1\nmouse_invert_y=TRUE\ndiagnostics=0\n"
        "renderer_type=vulkan\nplayer_name= Ann\nrom_path=a=b.nds\nmove-back=Mouse "
        "Middle\nunknown=1\n");
    EXPECT_FALSE(s.adaptive_widescreen);
    EXPECT_EQ(s.widescreen_mode, "adaptive"); // unknown id ignored
    EXPECT_FALSE(s.hd_rendering);             // only "true" is true
    EXPECT_FALSE(s.frame_interpolation);
    // The digit 1 counts as true as well, whereas yes and the upper-case TRUE in this text do not.
    EXPECT_TRUE(s.linear_filter);
    EXPECT_FALSE(s.mouse_invert_y);
    EXPECT_FALSE(s.diagnostics);
    // An unknown renderer is ignored on reading and leaves the default, while the writer turns an
    // unknown one into auto.
    EXPECT_EQ(s.renderer_type, "compute");
    EXPECT_EQ(s.player_name, ""); // a leading blank fails the name rule
    EXPECT_EQ(s.rom_path, "a=b.nds");
    EXPECT_EQ(s.binding_values.at("move-back"), "Mouse Middle");
}

TEST(ModsIni, IgnoresLegacyKeys) {
    ModState s = loaded(
        "settings_version=13\nwireless_online_play=false\nautomatic_quality=1\n"
        "player_name_override=Bob\n");
    ModState d;
    // Both states get the same path, so that the old keys are the only possible source of a
    // difference. In particular, player_name_override must not end up as the player's name.
    d.settings_path = s.settings_path;
    EXPECT_EQ(format_mod_state(s), format_mod_state(d));
}

// A list is taken whole or not at all: three entries are too few for the twelve slots, and a
// single 600 among eleven good codes discards the rest too. The pad list has its own range with a
// gap, in which 105 and 26 are accepted and 99 is not.
TEST(ModsIni, BindingListsAreAllOrNothing) {
    ModState d;
    ModState three = loaded("keyboard_bindings=1,2,3\n");
    EXPECT_EQ(nds_format_bindings(three.keyboard_bindings),
              nds_format_bindings(d.keyboard_bindings));
    ModState big = loaded("keyboard_bindings=1,2,3,4,5,6,7,8,9,10,11,600\n");
    EXPECT_EQ(nds_format_bindings(big.keyboard_bindings), nds_format_bindings(d.keyboard_bindings));
    ModState pad = loaded("gamepad_bindings=105,0,1,2,3,4,5,6,7,8,9,26\n");
    EXPECT_EQ(nds_format_bindings(pad.gamepad_bindings), "105,0,1,2,3,4,5,6,7,8,9,26");
    ModState pad99 = loaded("gamepad_bindings=99,0,1,2,3,4,5,6,7,8,9,26\n");
    EXPECT_EQ(nds_format_bindings(pad99.gamepad_bindings), nds_format_bindings(d.gamepad_bindings));

    // Besides wrong counts, the parser refuses empty entries, a comma at either end, a blank after
    // a comma, a lone minus and a number too large to hold.
    const char* refused[] = {"",
                             "1,2,3,4,5,6,7,8,9,10,11,12,",
                             ",1,2,3,4,5,6,7,8,9,10,11",
                             "1,,2,3,4,5,6,7,8,9,10,11",
                             "1,2,3,4,5,6,7,8,9,10,11, 12",
                             "1,2,3,4,5,6,7,8,9,10,11,-",
                             "1,2,3,4,5,6,7,8,9,10,11,99999999999999999999"};
    for (const char* text : refused) {
        // The array is filled with a marker to show that a failed parse doesn't write to it. Some
        // of the texts go wrong only at the twelfth entry, so the codes can't be stored while they
        // are being read.
        int32_t codes[12] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(nds_parse_bindings(text, false, codes)) << text;
        EXPECT_EQ(codes[0], 7);
    }
    int32_t codes[12] = {};
    EXPECT_FALSE(
        nds_parse_bindings("-1,2,3,4,5,6,7,8,9,10,11,12", false, codes)); // below the range
}

// All four settings are checked for each file, so a migration that touches one it shouldn't is
// noticed as well.
struct MigrationCase {
    const char* file;
    int32_t mouse_sensitivity;
    int32_t stylus_sensitivity;
    bool hd_rendering;
    const char* renderer;
};

TEST(ModsIni, VersionMigrations) {
    // A file without a version line counts as version 0. There, a resolution of 1 turns HD
    // rendering off unless the file has its own hd_rendering line. The old defaults are replaced
    // step by step, and each value is left alone from a certain version on: a mouse sensitivity of
    // 20 becomes 13 at version 10 but stays at 11, a stylus sensitivity of 100 becomes 20 at
    // version 1 but stays at 2, and auto is kept from version 8.
    const MigrationCase cases[] = {
        {"internal_resolution=1\n", 13, 20, false, "compute"},
        {"internal_resolution=3\n", 13, 20, true, "compute"},
        {"internal_resolution=1\nhd_rendering=true\n", 13, 20, true, "compute"},
        {"settings_version=1\ninternal_resolution=1\n", 13, 20, true, "compute"}, // only version 0
        {"settings_version=1\nmouse_sensitivity=100\n", 13, 20, true,
         "compute"}, // 100, 30, then 13
        {"settings_version=1\nvirtual_stylus_sensitivity=100\n", 13, 20, true, "compute"},
        {"settings_version=2\nvirtual_stylus_sensitivity=100\n", 13, 100, true, "compute"},
        {"settings_version=7\nrenderer_type=auto\n", 13, 20, true, "compute"},
        {"settings_version=8\nrenderer_type=auto\n", 13, 20, true, "auto"},
        {"settings_version=9\nmouse_sensitivity=20\n", 13, 20, true, "compute"},
        {"settings_version=10\nmouse_sensitivity=30\n", 30, 20, true, "compute"},
        {"settings_version=10\nmouse_sensitivity=20\n", 13, 20, true, "compute"},
        {"settings_version=11\nmouse_sensitivity=20\n", 20, 20, true, "compute"},
        {"settings_version=-3\nmouse_sensitivity=20\n", 13, 20, true,
         "compute"}, // negative ignored: 0
    };
    for (const MigrationCase& c : cases) {
        ModState s = loaded(c.file);
        EXPECT_EQ(s.mouse_sensitivity, c.mouse_sensitivity) << c.file;
        EXPECT_EQ(s.virtual_stylus_sensitivity, c.stylus_sensitivity) << c.file;
        EXPECT_EQ(s.hd_rendering, c.hd_rendering) << c.file;
        EXPECT_EQ(s.renderer_type, c.renderer) << c.file;
    }
    // The mouse_aim line is overruled by zenko_controls, even in a file of the current version.
    ModState aim = loaded("settings_version=13\nmouse_aim=true\nzenko_controls=false\n");
    EXPECT_FALSE(aim.mouse_aim);
}

TEST(ModsIni, WriterNormalisesUnknownChoices) {
    ModState s;
    s.widescreen_mode = "fixed-9-9";
    s.renderer_type = "vulkan";
    std::string text = format_mod_state(s);
    // The line breaks on both sides make the search match a whole line and not the tail of another
    // key. The writer's fallback for the renderer is auto, which is not the default of a new
    // state.
    EXPECT_NE(text.find("\nwidescreen_mode=adaptive\n"), std::string::npos);
    EXPECT_NE(text.find("\nrenderer_type=auto\n"), std::string::npos);
}

TEST(ModsIni, DropsTextValuesWithLineBreaks) {
    ModState s;
    // Written as it is, this path would add a volume line of its own to the file, and the next
    // load could take it for a setting. The key is left out altogether rather than cut at the
    // break, and a lone carriage return is enough for that.
    s.rom_path = "game.nds\nvolume=0";
    s.binding_values["jump"] = "Space\r";
    std::string text = format_mod_state(s);
    EXPECT_EQ(text.find("rom_path="), std::string::npos);
    EXPECT_EQ(text.find("\njump="), std::string::npos);
    EXPECT_EQ(text.find("volume=0"), std::string::npos);
    EXPECT_NE(text.find("\nvolume=100\n"), std::string::npos);
}

// A failed read leaves the defaults in memory. If saving went ahead, they would replace the
// player's settings, so the flag set by the load makes the save refuse and report an error.
TEST(ModsIni, KeepsAnUnreadableFile) {
    TempDir dir;
    ModState s;
    s.settings_path = dir / "mods.ini";
    std::filesystem::create_directories(s.settings_path); // exists, cannot be read as a file
    load_mod_state(s);
    EXPECT_TRUE(s.settings_unreadable);
    EXPECT_FALSE(save_mod_state(s));
    EXPECT_FALSE(s.last_error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(s.settings_path));
}

TEST(ModsIni, ReportsAFolderThatCannotBeCreated) {
    TempDir dir;
    // A regular file stands where a folder is needed, so creating the folders below it fails on
    // any platform.
    write_file(dir / "blocker", "x");
    ModState s;
    s.settings_path = dir / "blocker" / "VantarisVortiq" / "mods.ini";
    EXPECT_FALSE(save_mod_state(s));
    // Searching backwards from position 0 only tests the start of the text. What follows the colon
    // is left open, and the message is printed if the check fails.
    EXPECT_EQ(s.last_error.rfind("Could not create launcher settings directory: ", 0), 0u)
        << s.last_error;
}

TEST(ModsIni, FailedWriteLeavesNoTemporaryFile) {
    TempDir dir;
    ModState s;
    s.settings_path = dir / "mods.ini";
    // Nothing is loaded in this test, so the unreadable flag is off and the save gets as far as
    // the writing step, where it fails with a different message.
    std::filesystem::create_directories(dir / "mods.ini" /
                                        "inner"); // a non-empty folder cannot be replaced
    EXPECT_FALSE(save_mod_state(s));
    EXPECT_EQ(s.last_error, "Could not write launcher mod settings.");
    int entries = 0;
    // The folder is searched for anything besides mods.ini, so the check doesn't depend on how a
    // temporary file is named. Each such entry adds one to the count.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += e.path().filename() != "mods.ini";
    EXPECT_EQ(entries, 0);
}

} // namespace
