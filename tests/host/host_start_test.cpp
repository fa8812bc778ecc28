// Start-up steps: DS defaults, the copy between mods.ini state and the settings record, the
// console alias table, the settings folder and the initial game file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/paths.h"

#include "host/host_start.h"
#include "platform/env.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"

namespace {

// Filling one record with 0x5a first exposes whatever write_ds_defaults leaves untouched: memcmp
// looks at the whole record, padding included, so an unwritten byte would keep the filler and
// differ.
TEST(HostStart, DefaultsCopyEqualsFreshDefaults) {
    VortiqLauncherCSettings a, b;
    std::memset(&a, 0x5a, sizeof a);
    write_ds_defaults(&a);
    write_ds_defaults(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(a.renderer, 1);
    EXPECT_EQ(a.source[0], 2);
    EXPECT_EQ(a.key_bindings[0][11], 42);
    EXPECT_EQ(a.pad_bindings[0][0], 12);
    EXPECT_EQ(a.host_shortcut_keys[0], 43);
    EXPECT_EQ(a.host_shortcut_pads[1], 1);
    EXPECT_EQ(a.display_layout, 1);
}

// Each pair is the mods.ini number and the window's number. Only 2 and 3 trade places, so the same
// swap serves both directions: a stored 2 shows as 3 and comes back as 2.
TEST(HostStart, LayoutNumberingSwapsPictureInPictureCorners) {
    const int32_t cases[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}, {5, 5}};
    for (auto& c : cases) {
        ModState m;
        m.display_layout = c[0];
        VortiqLauncherCSettings s;
        write_ds_defaults(&s);
        mod_state_to_settings(m, &s);
        EXPECT_EQ(s.display_layout, c[1]);
        settings_to_mod_state(s, &m);
        EXPECT_EQ(m.display_layout, c[0]);
    }
}

// The window holds a list index, mods.ini a name. Index 0 is "auto"; 1 and the out-of-range values
// 5 and -1 give "compute", so a bad index cannot produce an unknown name.
TEST(HostStart, RendererIndexComesBackAsAnId) {
    const struct {
        int32_t index;
        const char* id;
    } cases[] = {{0, "auto"}, {1, "compute"}, {5, "compute"}, {-1, "compute"}};
    for (auto& c : cases) {
        VortiqLauncherCSettings s;
        write_ds_defaults(&s);
        s.renderer = c.index;
        ModState m;
        settings_to_mod_state(s, &m);
        EXPECT_EQ(m.renderer_type, c.id) << c.index;
    }
    // The other direction: the name "auto" becomes index 0, replacing the default of 1.
    ModState m;
    m.renderer_type = "auto";
    VortiqLauncherCSettings s;
    write_ds_defaults(&s);
    mod_state_to_settings(m, &s);
    EXPECT_EQ(s.renderer, 0);
}

TEST(HostStart, TextsAreCutToTheirFields) {
    ModState m;
    m.player_gamepad_guid = std::string(60, 'g');
    m.bios_path = std::string(700, 'b');
    m.player_name = std::string(80, 'n');
    VortiqLauncherCSettings s;
    write_ds_defaults(&s);
    mod_state_to_settings(m, &s);
    // The field has 40 bytes, so 39 characters of the 60 fit before the terminator. The 512-byte
    // BIOS path and 64-byte player name below lose their last byte in the same way.
    EXPECT_EQ(std::string(s.gamepad_guid[0]), std::string(39, 'g'));
    EXPECT_EQ(std::strlen(s.bios_path), 511u);
    EXPECT_EQ(std::strlen(s.player_name), 63u);
    // An unterminated field coming back is read to its end, never beyond.
    std::memset(s.gamepad_guid[0], 'x', sizeof s.gamepad_guid[0]);
    settings_to_mod_state(s, &m);
    EXPECT_EQ(m.player_gamepad_guid, std::string(40, 'x'));
}

// Sets distinctive values, checks some of them in the window's record, then copies back into a
// fresh ModState, so a field missed in either direction falls back to its default and shows up in
// the final text.
TEST(HostStart, CopiesTheKeptValuesBothWays) {
    ModState m;
    m.window_scale = 5;
    m.keyboard_bindings[0] = 7;
    m.gamepad_bindings[11] = 100;
    m.fullscreen = 2;
    m.linear_filter = true;
    m.supersampling = 3;
    m.antialiasing = 4;
    // A negative value has to survive the round trip as well.
    m.virtual_stylus = -1;
    m.virtual_stylus_key_bind = 9;
    m.virtual_stylus_tap_key_bind = 10;
    m.virtual_stylus_pad_hold_bind = 111;
    m.virtual_stylus_pad_tap_bind = 3;
    m.volume = 55;
    m.player_src = 1;
    m.player_gamepad_guid = "abc";
    m.skip_launcher = 1;
    VortiqLauncherCSettings s;
    write_ds_defaults(&s);
    mod_state_to_settings(m, &s);
    EXPECT_EQ(s.window_scale, 5);
    EXPECT_EQ(s.key_bindings[0][0], 7);
    EXPECT_EQ(s.pad_bindings[0][11], 100);
    EXPECT_EQ(s.linear_filtering, 1);
    // The stylus hold button travels in the first host shortcut slot, not among the ordinary pad
    // bindings.
    EXPECT_EQ(s.host_shortcut_pads[0], 111);
    EXPECT_EQ(s.source[0], 1);
    EXPECT_EQ(s.skip_launcher, 1);
    ModState back;
    settings_to_mod_state(s, &back);
    // These three are taken over from the original because other tests cover their conversion; the
    // comparison is then about the remaining fields.
    back.display_layout = m.display_layout;
    back.bios_path = m.bios_path;
    back.player_name = m.player_name;
    // Comparing the formatted text covers what would be written to mods.ini without listing the
    // fields here.
    EXPECT_EQ(format_mod_state(back), format_mod_state(m));
}

// The window's settings_persist entry: what the window holds reaches mods.ini at once, the
// player name only when the rule takes it.
TEST(HostStart, PersistedSettingsReachModsIni) {
    TempDir dir;
    ModState state;
    state.settings_path = dir / "mods.ini";
    VortiqLauncherCSettings s;
    write_ds_defaults(&s);
    s.volume = 35;
    s.skip_launcher = 1;
    std::strcpy(s.player_name, "Kim");
    std::strcpy(s.bios_path, "/bios");
    nds_persist_settings(&state, &s);
    // A second state loaded from the same path proves that the values reached the file, not just
    // the state in memory.
    ModState read;
    read.settings_path = state.settings_path;
    load_mod_state(read);
    EXPECT_EQ(read.volume, 35);
    EXPECT_EQ(read.skip_launcher, 1);
    EXPECT_EQ(read.player_name, "Kim");
    EXPECT_EQ(read.bios_path, "/bios");
    // 14 characters in 15 bytes, the last one being a two-byte UTF-8 letter. The name is refused,
    // and the "Kim" accepted earlier is cleared instead of being kept.
    std::strcpy(s.player_name, "Kim_Runner#12\xC3\xA9");
    EXPECT_FALSE(take_window_settings(s, &state));
    EXPECT_EQ(state.player_name, "");
    EXPECT_EQ(nds_player_name_check("Kim"), 1);
    // A leading space is enough to refuse a name, and a null pointer counts as an invalid name.
    EXPECT_EQ(nds_player_name_check(" Kim"), 0);
    EXPECT_EQ(nds_player_name_check(nullptr), 0);
    nds_persist_settings(nullptr, &s); // no state: nothing happens
}

// Different spellings can lead to one console: "nds" and "NintendoDS" give the same row. An
// unknown id such as "atari" gets no label or console id, but still the noun "ROM".
TEST(HostStart, ConsoleAliasTable) {
    struct Case {
        const char* id;
        const char* label;
        const char* console;
        const char* noun;
        int32_t max_players;
    };
    const Case cases[] = {
        {"nds", "NINTENDO DS", "nds", "ROM", 1},
        {"NintendoDS", "NINTENDO DS", "nds", "ROM", 1},
        {"gg", "GAME GEAR", nullptr, "ROM", 1},
        {"smsgg", "MASTER SYSTEM", nullptr, "ROM", 1},
        {"sms", "MASTER SYSTEM", nullptr, "ROM", 1},
        {"Sega Saturn", "SEGA SATURN", "saturn", "Disc", 2},
        {"snes", "SUPER NINTENDO", nullptr, "ROM", 0},
        {"gamecube", "NINTENDO GAMECUBE", "gamecube", "disc image", 0},
        {"atari", nullptr, nullptr, "ROM", 0},
    };
    for (const Case& c : cases) {
        // Zeroed first, so fields that the table leaves alone read as null or 0. EXPECT_STREQ
        // accepts a null pointer only against another null pointer.
        VortiqLauncherCConfig config{};
        fill_console_fields(&config, c.id);
        EXPECT_STREQ(config.platform_label, c.label) << c.id;
        EXPECT_STREQ(config.console_id, c.console) << c.id;
        EXPECT_STREQ(config.media_noun, c.noun) << c.id;
        EXPECT_EQ(config.max_players, c.max_players) << c.id;
    }
    VortiqLauncherCConfig ds{};
    fill_console_fields(&ds, "nds");
    EXPECT_EQ(ds.uses_bios, 1);
    EXPECT_EQ(ds.host_owns_bindings, 1);
    EXPECT_EQ(ds.virtual_stylus_offered, 1);
    EXPECT_EQ(ds.host_shortcut_count, 2);
    EXPECT_STREQ(ds.host_shortcut_labels[1], "Virtual Stylus Tap");
    // The same key number that the DS defaults put in the first host shortcut, so the offered
    // default and the fresh setting agree.
    EXPECT_EQ(ds.host_shortcut_key_defaults[0], 43);
    EXPECT_EQ(ds.host_shortcut_pad_defaults[0], 109);
    EXPECT_EQ(ds.pad_modes_offered, 0);
}

TEST(HostStart, SettingsFolderFollowsTheUserConfigFolder) {
    TempDir dir;
    PlatEnvSaved saved = plat_env_save("APPDATA");
    plat_env_set("APPDATA", dir.path().string().c_str());
    EXPECT_EQ(settings_file_path(), dir.path() / "VantarisVortiq" / "mods.ini");
    plat_env_restore(saved);
}

// Takes away the usual places for user settings and expects a single prefixed file directly in the
// temporary folder.
TEST(HostStart, SettingsFileFallsBackToTheTemporaryFolder) {
    TempDir dir;
    const char* names[] = {"APPDATA", "XDG_CONFIG_HOME", "HOME", "TMPDIR", "TMP", "TEMP"};
    std::vector<PlatEnvSaved> saved;
    for (const char* n : names) saved.push_back(plat_env_save(n));
    plat_env_set("APPDATA", nullptr);
    plat_env_set("XDG_CONFIG_HOME", nullptr);
    plat_env_set("HOME", (dir / "no-such-home").string().c_str());
    // Which of these names the temporary folder depends on the platform, so the three are pointed
    // at the same place.
    for (const char* t : {"TMPDIR", "TMP", "TEMP"}) plat_env_set(t, dir.path().string().c_str());
    std::string config;
    // Where the platform still finds a settings folder by other means, the fallback is not reached
    // and there is nothing to check.
    if (!plat_user_config_dir(&config)) {
        EXPECT_EQ(settings_file_path(), dir / "VantarisVortiq-mods.ini");
        // The mods folder is looked for beside the settings file, so it moves to the temporary
        // folder too.
        EXPECT_EQ(settings_file_path().parent_path() / "mods", dir / "mods");
    }
    for (const PlatEnvSaved& s : saved) plat_env_restore(s);
}

// The steps build on each other, as files are only added. Together they show the order of choice:
// a saved path that is a regular file, then Vantaris.nds, then another dump in the folder, and
// last the default name even if nothing is there.
TEST(HostStart, InitialGameFileChoice) {
    TempDir dir;
    const auto pick = [&](const std::string& saved) {
        return initial_game_path(dir.path(), saved);
    };
    EXPECT_EQ(pick(""), dir / "Vantaris.nds"); // nothing there: still the default name
    write_file(dir / "other.Nds", "x");        // mixed case does not count
    write_file(dir / "readme.txt", "x");
    EXPECT_EQ(pick(""), dir / "Vantaris.nds");
    // The extension in capitals is accepted, unlike the mixed-case one above.
    write_file(dir / "dump.SRL", "x");
    EXPECT_EQ(pick(""), dir / "dump.SRL");
    EXPECT_EQ(pick((dir / "gone.nds").string()), dir / "dump.SRL"); // a saved path that vanished
    write_file(dir / "saved" / "mine.bin", "x");
    // A saved path may lie outside the launcher folder and have another extension; being an
    // existing file is enough.
    EXPECT_EQ(pick((dir / "saved" / "mine.bin").string()), dir / "saved" / "mine.bin");
    write_file(dir / "Vantaris.nds", "x");
    EXPECT_EQ(pick(""), dir / "Vantaris.nds");
    EXPECT_EQ(pick("\xff\xfe.nds"), dir / "Vantaris.nds"); // not UTF-8: names no file
    // The name has the right extension, but a folder cannot be a game, so the choice falls back to
    // Vantaris.nds.
    std::filesystem::create_directories(dir / "folder.nds");
    EXPECT_EQ(pick((dir / "folder.nds").string()), dir / "Vantaris.nds"); // not a regular file
}

// A launcher started through PATH gets only its bare name as argv[0]; the folder must still be
// the one the running program lies in, wherever the working folder is.
TEST(HostStart, LauncherFolderIsTheRunningProgramsNotTheTypedName) {
    std::string self;
    ASSERT_TRUE(plat_self_path(&self));
    const std::filesystem::path expected =
        std::filesystem::weakly_canonical(plat_path(self)).parent_path();
    TempDir dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // Moves away from the program, so a folder worked out from the typed name and the working
    // folder would come out as the temporary one.
    std::filesystem::current_path(dir.path());
    for (const char* typed : {"vantaris_launcher", "x/../vantaris_launcher", ""})
        EXPECT_EQ(launcher_dir_of_program(typed), expected) << typed;
    EXPECT_EQ(launcher_dir_of_program(nullptr), expected);
    // The working folder belongs to the whole process, so later tests would otherwise inherit it.
    std::filesystem::current_path(previous);
}

} // namespace
