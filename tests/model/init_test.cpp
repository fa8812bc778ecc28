// Building the model: defaults without a host, the DS host, the profile choice, the player count
// and the start-up normalisation of the settings copy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "launcher/api/netplay.h"
#include "model_fixture.h"

namespace {

using model_test::DsHost;
using model_test::TempDirTest;

std::unique_ptr<LauncherModel> make_model() { return std::make_unique<LauncherModel>(); }

// The temporary folders matter even for tests without a game file, because init looks for sidecars
// in the current folder and the program folder.
class ModelInit : public TempDirTest {};

// Settings, configuration and path may all be null at once. Init must still leave a complete
// model, with a title, a profile, two players and -1 wherever an index has nothing to point at.
TEST_F(ModelInit, NullConfigurationGivesUnknownGameOnSuperNintendo) {
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, nullptr, nullptr);
    EXPECT_STREQ(m->host.title, "Unknown Game");
    EXPECT_STREQ(m->host.region, "");
    EXPECT_EQ(m->host.platform_label, nullptr);
    EXPECT_STREQ(m->host.media_noun, "ROM");
    EXPECT_EQ(m->profile, &kSystemProfileSnes);
    EXPECT_EQ(m->player_count, 2);
    EXPECT_EQ(m->host_facts.chord_index, -1);
    EXPECT_EQ(m->game.present, 0);
    EXPECT_STREQ(m->game.name, "(none)");
    EXPECT_STREQ(m->game.size_text, "--");
    EXPECT_EQ(m->view, 0);
    EXPECT_EQ(m->has_defaults, 0);
    EXPECT_EQ(m->discs.selected, -1);
    EXPECT_EQ(m->bios.ok, 1); // no BIOS needed
    launcher_model_release(m.get());
}

TEST_F(ModelInit, DsHostGetsOnePlayerDsProfileAndKeepsItsRenderer) {
    DsHost ds(std::string(40, 'a'));
    // Two fields are spoiled in a copy, so ds.defaults remains the clean reference for the byte
    // comparison below.
    VortiqLauncherCSettings s = ds.defaults;
    s.display_layout = 9; // beyond the six layouts
    s.netplay_launch[0] = 7;
    auto m = make_model();
    launcher_model_init(m.get(), &s, &ds.config, "");
    EXPECT_EQ(m->profile, &kSystemProfileNds);
    EXPECT_STREQ(m->profile->id, "nds");
    EXPECT_EQ(m->player_count, 1);
    EXPECT_EQ(m->settings.renderer, 1);
    // Six layouts have indexes 0 to 5, so the stored 9 is lowered to 5 and not reset to 0.
    EXPECT_EQ(m->settings.display_layout, 5);
    EXPECT_EQ(m->has_defaults, 1);
    // The kept defaults match ds.defaults byte for byte. They are neither the altered s passed to
    // init nor the normalised settings, so restoring defaults later does not bring back stored
    // values.
    EXPECT_EQ(std::memcmp(&m->defaults, &ds.defaults, sizeof ds.defaults), 0);
    // A stored launch request is cleared at start-up, so a value left from an earlier run does not
    // carry over.
    EXPECT_EQ(m->settings.netplay_launch[0], 0);
    // Netplay screen defaults without a netplay table.
    EXPECT_EQ(m->host_facts.netplay_on, 0);
    EXPECT_STREQ(m->netplay.host_port, "7777");
    EXPECT_STREQ(m->netplay.host_address, "Detecting...");
    EXPECT_STREQ(m->netplay.join_address, "127.0.0.1");
    EXPECT_STREQ(m->netplay.join_port, "7777");
    EXPECT_EQ(m->netplay.lobby_selected, -1);
    // Manual delay and prediction have starting values although their switches are off, so the
    // screen has a number to show as soon as a switch is turned on.
    EXPECT_EQ(m->netplay.manual_input_delay, 6);
    EXPECT_EQ(m->netplay.manual_input_delay_on, 0);
    EXPECT_EQ(m->netplay.manual_input_prediction, 10);
    EXPECT_EQ(m->netplay.manual_input_prediction_on, 0);
    EXPECT_EQ(m->netplay.rollback, 1);
    EXPECT_EQ(m->netplay.room_size, 2);
    EXPECT_STREQ(m->netplay.lobby_title, "");
    // The console is read by the window, never kept.
    EXPECT_EQ(m->host.console_id, nullptr);
    // Twelve key names, no "(unbound)" key text.
    const char* keys[] = {"Up", "Down", "Left", "Right", "X",     "Z",
                          "S",  "A",    "D",    "C",     "Enter", "RShift"};
    // The order of the names is the row order of the binding table. Pad rows have no default
    // binding here and show the unbound text for the same twelve rows.
    for (int r = 0; r < 12; ++r) {
        EXPECT_STREQ(m->texts.key_text[0][r], keys[r]);
        EXPECT_STREQ(m->texts.pad_text[0][r], "(unbound)");
    }
    // Row 12 lies just past the twelve buttons of this profile and must get no text.
    EXPECT_STREQ(m->texts.key_text[0][12], "");
    EXPECT_EQ(m->bios.ok, 1);
    launcher_model_release(m.get());
}

// Each row's function edits a configuration that holds nothing but a title, so a row states just
// what it adds.
struct ProfileCase {
    const char* name;
    std::function<void(VortiqLauncherCConfig&)> set;
    const LauncherSystemProfile* profile;
};

// The label is tried first, without regard to case. If it is absent or unknown, the offered
// features decide: a BIOS or a renderer choice leads to the PlayStation profile, and with neither
// the result is Super Nintendo.
TEST_F(ModelInit, ProfileFollowsLabelThenCapabilities) {
    const ProfileCase cases[] = {
        {"lower-case DS label", [](VortiqLauncherCConfig& c) { c.platform_label = "nintendo ds"; },
         &kSystemProfileNds},
        {"title only", [](VortiqLauncherCConfig&) {}, &kSystemProfileSnes},
        {"unknown label with BIOS",
         [](VortiqLauncherCConfig& c) {
             c.platform_label = "ATARI";
             c.uses_bios = 1;
         },
         &kSystemProfilePsx},
        {"unknown label, nothing offered",
         [](VortiqLauncherCConfig& c) { c.platform_label = "ATARI"; }, &kSystemProfileSnes},
        {"renderer offered", [](VortiqLauncherCConfig& c) { c.renderer_offered = 1; },
         &kSystemProfilePsx},
        {"genesis label", [](VortiqLauncherCConfig& c) { c.platform_label = "Sega 32X"; },
         &kSystemProfileGenesis},
    };
    for (const ProfileCase& k : cases) {
        VortiqLauncherCConfig c{};
        c.title = "T";
        k.set(c);
        auto m = make_model();
        launcher_model_init(m.get(), nullptr, &c, nullptr);
        EXPECT_EQ(m->profile, k.profile) << k.name;
        launcher_model_release(m.get());
    }
}

// Fields left at zero must mean "use the default" and not "none": the absent noun becomes "ROM"
// and a maximum of 0 becomes two players.
TEST_F(ModelInit, TitleOnlyRecordGivesRomNounAndTwoPlayers) {
    VortiqLauncherCConfig c{};
    c.title = "Only a title";
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    EXPECT_STREQ(m->host.media_noun, "ROM");
    EXPECT_EQ(m->player_count, 2);
    EXPECT_EQ(m->profile, &kSystemProfileSnes);
}

// The two inputs differ in rank: max_players is limited by the profile, while a non-zero players
// value replaces the outcome.
struct PlayersCase {
    const char* label;
    int32_t max_players;
    int32_t players;
    int expected;
};

// The steps run in a fixed order. A maximum of 0 becomes 2, the result is clamped to 1 to 8, then
// lowered to what the profile allows. With DS and 4 this gives 1. A players value of 3 then
// replaces it and gives 3, above the profile's limit, and 20 is capped at 8.
TEST_F(ModelInit, PlayerCountFromHostAndProfile) {
    const PlayersCase cases[] = {
        {"SUPER NINTENDO", 0, 0, 2},  // 0 means two
        {"SUPER NINTENDO", 12, 0, 8}, // clamped to eight
        {"SUPER NINTENDO", -1, 0, 1}, // clamped to one
        {"NINTENDO DS", 4, 0, 1},     // lowered to the DS profile's one player
        {"NINTENDO DS", 4, 3, 3},     // players replaces the count
        {"GAME BOY", 0, 20, 8},       // capped at eight
    };
    for (const PlayersCase& k : cases) {
        VortiqLauncherCConfig c{};
        c.title = "T";
        c.platform_label = k.label;
        c.max_players = k.max_players;
        c.players = k.players;
        auto m = make_model();
        launcher_model_init(m.get(), nullptr, &c, nullptr);
        EXPECT_EQ(m->player_count, k.expected)
            << k.label << " " << k.max_players << " " << k.players;
    }
}

// One row per start-up rule: what the host offers, the stored settings, what comes out.
struct NormCase {
    const char* name;
    // Host and stored both run before init, on records already filled with neutral values. The
    // check is a function because rows look at different fields, and some rules change several at
    // once.
    std::function<void(VortiqLauncherCConfig&)> host;
    std::function<void(VortiqLauncherCSettings&)> stored;
    std::function<bool(const LauncherModel&)> holds;
};

TEST_F(ModelInit, NormalisesSettingsAtStartUp) {
    // These arrays are static so that the lambdas below can name them without capturing.
    static const char* aspect_labels[] = {"a", "b", "c"};
    static const int32_t tex_ids[] = {5, 7};
    static const char* tex_labels[] = {"Five", "Seven"};
    // Used by rows whose rule must hold when the host offers nothing extra.
    auto none = [](VortiqLauncherCConfig&) {};
    const NormCase cases[] = {
        {"rewind depth and interval", none,
         [](VortiqLauncherCSettings& s) {
             // 120 is closer to 150, which the next row shows to be valid, yet it becomes 50. An
             // unlisted depth therefore falls back to a default and is not rounded to its nearest
             // neighbour.
             s.rewind_depth = 120;
             s.rewind_interval = 3;
         },
         [](const LauncherModel& m) {
             return m.settings.rewind_depth == 50 && m.settings.rewind_interval == 15;
         }},
        {"valid rewind kept", none,
         [](VortiqLauncherCSettings& s) {
             s.rewind_depth = 150;
             s.rewind_interval = 8;
         },
         [](const LauncherModel& m) {
             return m.settings.rewind_depth == 150 && m.settings.rewind_interval == 8;
         }},
        {"fast-forward zero takes the minimum",
         [](VortiqLauncherCConfig& c) {
             // Zero is treated as unset and gets the host's minimum, here 3. Without a host
             // minimum the same zero gives 2, as a later row shows.
             c.fast_forward_min = 3;
             c.fast_forward_max = 9;
         },
         [](VortiqLauncherCSettings& s) { s.fast_forward_speed = 0; },
         [](const LauncherModel& m) { return m.settings.fast_forward_speed == 3; }},
        {"fast-forward above the maximum",
         [](VortiqLauncherCConfig& c) {
             // 40 lies above the range of 2 to 9 and is lowered to 9.
             c.fast_forward_min = 2;
             c.fast_forward_max = 9;
         },
         [](VortiqLauncherCSettings& s) { s.fast_forward_speed = 40; },
         [](const LauncherModel& m) { return m.settings.fast_forward_speed == 9; }},
        {"fast-forward minimum defaults to two", none,
         [](VortiqLauncherCSettings& s) { s.fast_forward_speed = 0; },
         [](const LauncherModel& m) { return m.settings.fast_forward_speed == 2; }},
        {"aspect bits 0 and 1 with view mode 2",
         [](VortiqLauncherCConfig& c) { c.aspect_mode = 3; },
         [](VortiqLauncherCSettings& s) { s.view_mode = 2; },
         [](const LauncherModel& m) { return m.settings.view_mode == 1; }},
        {"aspect bit 0 only", [](VortiqLauncherCConfig& c) { c.aspect_mode = 1; },
         [](VortiqLauncherCSettings& s) { s.view_mode = 2; },
         [](const LauncherModel& m) { return m.settings.view_mode == 0; }},
        {"aspect labels clamp",
         [](VortiqLauncherCConfig& c) {
             // Three labels allow the indexes 0 to 2, so 9 becomes 2. The two rows before this one
             // derive the limit from aspect_mode instead: bits 0 and 1 allow up to 1, and bit 0
             // alone allows 0.
             c.aspect_labels = aspect_labels;
             c.aspect_count = 3;
         },
         [](VortiqLauncherCSettings& s) { s.view_mode = 9; },
         [](const LauncherModel& m) { return m.settings.view_mode == 2; }},
        {"refresh 144 keeps 120",
         [](VortiqLauncherCConfig& c) {
             // 120 does not exceed the 144 Hz display, so it is kept.
             c.frame_interpolation_offered = 1;
             c.display_refresh_hz = 144;
         },
         [](VortiqLauncherCSettings& s) { s.interp_fps = 120; },
         [](const LauncherModel& m) { return m.settings.interp_fps == 120; }},
        {"refresh 144 drops 165",
         [](VortiqLauncherCConfig& c) {
             // 165 is above 144 and goes to 0, not down to the next lower rate. When the host
             // gives no refresh rate, the following rows show that 240 is still allowed and 360 is
             // not.
             c.frame_interpolation_offered = 1;
             c.display_refresh_hz = 144;
         },
         [](VortiqLauncherCSettings& s) { s.interp_fps = 165; },
         [](const LauncherModel& m) { return m.settings.interp_fps == 0; }},
        {"unknown refresh allows 240",
         [](VortiqLauncherCConfig& c) { c.frame_interpolation_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.interp_fps = 240; },
         [](const LauncherModel& m) { return m.settings.interp_fps == 240; }},
        {"unknown refresh drops 360",
         [](VortiqLauncherCConfig& c) { c.frame_interpolation_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.interp_fps = 360; },
         [](const LauncherModel& m) { return m.settings.interp_fps == 0; }},
        {"vsync 4 without VRR", [](VortiqLauncherCConfig& c) { c.vsync_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.vsync = 4; },
         [](const LauncherModel& m) { return m.settings.vsync == 1; }},
        {"vsync 4 with VRR",
         [](VortiqLauncherCConfig& c) {
             // Mode 4 depends on a second offer besides vsync itself. Without vrr_offered, the row
             // above falls back to 1.
             c.vsync_offered = 1;
             c.vrr_offered = 1;
         },
         [](VortiqLauncherCSettings& s) { s.vsync = 4; },
         [](const LauncherModel& m) { return m.settings.vsync == 4; }},
        {"mouse sensitivity zero resets player 1",
         [](VortiqLauncherCConfig& c) { c.mouse_offered = 1; },
         [](VortiqLauncherCSettings& s) {
             // Zero does not just get raised to a minimum. It resets player 1's whole mouse group,
             // so even the stored source 2 turns into 1, along with both invert switches and the
             // three button bindings.
             s.mouse_sensitivity = 0;
             s.source[0] = 2;
         },
         [](const LauncherModel& m) {
             const VortiqLauncherCSettings& s = m.settings;
             // Comparing floats with == works here because the expected 0.06f is a constant that
             // has been stored, not the result of a calculation.
             return s.source[0] == 1 && s.mouse_source == 1 && s.mouse_sensitivity == 0.06f &&
                    s.mouse_invert_x == 0 && s.mouse_invert_y == 1 && s.mouse_bind[0] == 0 &&
                    s.mouse_bind[1] == 2 && s.mouse_bind[2] == -1;
         }},
        {"mouse sensitivity clamped", [](VortiqLauncherCConfig& c) { c.mouse_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.mouse_sensitivity = 0.9f; },
         [](const LauncherModel& m) { return m.settings.mouse_sensitivity == 0.5f; }},
        {"gyro zero becomes one", [](VortiqLauncherCConfig& c) { c.gyro_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.gyro_sensitivity = 0; },
         [](const LauncherModel& m) { return m.settings.gyro_sensitivity == 1.0f; }},
        {"keyboard player without pad-mode list",
         [](VortiqLauncherCConfig& c) {
             // The host offers pad modes with a choice but supplies no list. Player 1 is on the
             // keyboard, so a stored 1 becomes 2, while player 2's stored 0 is raised to 1.
             c.pad_modes_offered = 1;
             c.pad_mode_choice = 1;
         },
         [](VortiqLauncherCSettings& s) {
             s.source[0] = 1;
             s.pad_mode[0] = 1;
             s.pad_mode[1] = 0;
         },
         [](const LauncherModel& m) {
             return m.settings.pad_mode[0] == 2 && m.settings.pad_mode[1] == 1;
         }},
        {"NeGcon mode kept on PlayStation",
         [](VortiqLauncherCConfig& c) {
             c.platform_label = "PLAYSTATION";
             c.pad_modes_offered = 1;
             c.pad_mode_choice = 1;
             // Mode 3 needs this offer. With it player 1 keeps 3, while 7 is no known mode and
             // becomes 1.
             c.negcon_mode_offered = 1;
         },
         [](VortiqLauncherCSettings& s) {
             s.pad_mode[0] = 3;
             s.pad_mode[1] = 7;
         },
         [](const LauncherModel& m) {
             return m.settings.pad_mode[0] == 3 && m.settings.pad_mode[1] == 1;
         }},
        {"pad mode default without choice",
         [](VortiqLauncherCConfig& c) {
             c.pad_modes_offered = 1;
             // Without pad_mode_choice the player cannot pick a mode, so the host default
             // overrides stored values. The default itself is limited first: 9 becomes 2, and that
             // also replaces the 1 stored in slot 4.
             c.pad_mode_default = 9;
         },
         [](VortiqLauncherCSettings& s) { s.pad_mode[4] = 1; },
         [](const LauncherModel& m) {
             return m.settings.pad_mode[0] == 2 && m.settings.pad_mode[4] == 2;
         }},
        {"record replay off without the offer", none,
         [](VortiqLauncherCSettings& s) { s.record_replay = 1; },
         [](const LauncherModel& m) { return m.settings.record_replay == 0; }},
        {"record replay kept with the offer",
         [](VortiqLauncherCConfig& c) { c.record_replay_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.record_replay = 5; },
         [](const LauncherModel& m) { return m.settings.record_replay == 1; }},
        {"ROM patch dropped without the offer", none,
         [](VortiqLauncherCSettings& s) {
             // Without the offer the switch, the path and the digest are cleared together.
             // Clearing the switch alone would leave an old patch ready to return.
             s.rom_patch_enabled = 1;
             std::strcpy(s.rom_patch_path, "p.ips");
             std::strcpy(s.rom_patch_digest, "x");
         },
         [](const LauncherModel& m) {
             return m.settings.rom_patch_enabled == 0 && !m.settings.rom_patch_path[0] &&
                    !m.settings.rom_patch_digest[0];
         }},
        {"ROM patch switch needs a path", [](VortiqLauncherCConfig& c) { c.rom_patch_offered = 1; },
         [](VortiqLauncherCSettings& s) { s.rom_patch_enabled = 1; },
         [](const LauncherModel& m) { return m.settings.rom_patch_enabled == 0; }},
        {"scaling filter off with linear filtering",
         [](VortiqLauncherCConfig& c) { c.scaling_filter_offered = 1; },
         [](VortiqLauncherCSettings& s) {
             // The two filters exclude each other. Linear filtering is first reduced from 5 to 1,
             // and because it is on, the scaling filter is turned off.
             s.linear_filtering = 5;
             s.scaling_filter = 1;
         },
         [](const LauncherModel& m) {
             return m.settings.linear_filtering == 1 && m.settings.scaling_filter == 0;
         }},
        {"texture filter not in the host list",
         [](VortiqLauncherCConfig& c) {
             // The stored value is one of the host's ids and not a position in its list. 6 is not
             // among 5 and 7, so the first id, 5, is used and not index 0.
             c.texture_filter_offered = 1;
             c.texture_filter_labels = tex_labels;
             c.texture_filter_ids = tex_ids;
             c.texture_filter_count = 2;
         },
         [](VortiqLauncherCSettings& s) { s.texture_filter = 6; },
         [](const LauncherModel& m) { return m.settings.texture_filter == 5; }},
        {"memory card switches", none,
         [](VortiqLauncherCSettings& s) {
             // The switches are limited to 0 and 1: a negative value counts as off and a value
             // above 1 as on.
             s.memcard_enabled[0] = -3;
             s.memcard_enabled[1] = 4;
         },
         [](const LauncherModel& m) {
             return m.settings.memcard_enabled[0] == 0 && m.settings.memcard_enabled[1] == 1;
         }},
        {"adaptive view needs the offer", none,
         [](VortiqLauncherCSettings& s) { s.adaptive_view = 1; },
         [](const LauncherModel& m) { return m.settings.adaptive_view == 0; }},
        {"deadzone rounded and copied", [](VortiqLauncherCConfig& c) { c.deadzone_normalize = 1; },
         [](VortiqLauncherCSettings& s) {
             // Slot 0 is normalised from 73 to 50 and then copied to slot 1, so the 3 stored there
             // is lost.
             s.deadzone[0] = 73;
             s.deadzone[1] = 3;
         },
         [](const LauncherModel& m) {
             return m.settings.deadzone[0] == 50 && m.settings.deadzone[1] == 50;
         }},
        {"widescreen cells on Genesis",
         [](VortiqLauncherCConfig& c) { c.platform_label = "GENESIS"; },
         [](VortiqLauncherCSettings& s) { s.ws_cells = 0; },
         [](const LauncherModel& m) { return m.settings.ws_cells == 8; }},
        {"screen kind clamped to the GBA list",
         [](VortiqLauncherCConfig& c) {
             // The label selects the profile, and the profile's list of screens sets the limit. A
             // stored 9 ends at 4, the last entry.
             c.platform_label = "GAME BOY ADVANCE";
             c.screen_kind_offered = 1;
         },
         [](VortiqLauncherCSettings& s) { s.screen_kind = 9; },
         [](const LauncherModel& m) { return m.settings.screen_kind == 4; }},
        {"shortcut mode", none, [](VortiqLauncherCSettings& s) { s.shortcut_mode = 7; },
         [](const LauncherModel& m) { return m.settings.shortcut_mode == 1; }},
        {"layout without labels", none, [](VortiqLauncherCSettings& s) { s.display_layout = 3; },
         [](const LauncherModel& m) { return m.settings.display_layout == 0; }},
        {"renderer falls to the OpenGL label",
         [](VortiqLauncherCConfig& c) {
             // The array is static because the configuration keeps a pointer to it, and init reads
             // that pointer after this function has returned.
             static const char* l[] = {"Soft", "OpenGL 3"};
             c.renderer_offered = 1;
             c.renderer_labels = l;
             // Two labels allow the indexes 0 and 1, so a stored 5 is invalid. The fallback looks
             // for the OpenGL label, here at index 1, and does not simply take the first entry.
             c.renderer_count = 2;
         },
         [](VortiqLauncherCSettings& s) { s.renderer = 5; },
         [](const LauncherModel& m) { return m.settings.renderer == 1; }},
        {"msu1 pack terminated", none,
         [](VortiqLauncherCSettings& s) { std::memset(s.msu1_pack, 'x', sizeof s.msu1_pack); },
         [](const LauncherModel& m) { return std::strlen(m.settings.msu1_pack) == 63; }},
    };
    for (const NormCase& k : cases) {
        VortiqLauncherCConfig c{};
        c.title = "T";
        // The label is set before the row's host function runs, so rows for PlayStation, Genesis
        // or Game Boy Advance can replace it.
        c.platform_label = "SUPER NINTENDO";
        k.host(c);
        VortiqLauncherCSettings s{};
        // These values pass normalisation unchanged, so what a row reports comes from its own
        // edit. A zero mouse sensitivity, for instance, would set off the reset of the mouse group
        // in each row that offers a mouse.
        s.rewind_depth = 50;
        s.rewind_interval = 15;
        s.mouse_sensitivity = 0.1f;
        s.gyro_sensitivity = 1.0f;
        // The stored edits come last so that they win over the neutral values. The final row fills
        // msu1_pack to its last byte without a terminator, and init must end the string at 63
        // characters before anything reads it as text.
        k.stored(s);
        auto m = make_model();
        launcher_model_init(m.get(), &s, &c, nullptr);
        EXPECT_TRUE(k.holds(*m)) << k.name;
        launcher_model_release(m.get());
    }
}

// Code 0 means unbound and takes the host's default, so key 0 becomes 43, while the player's own
// 77 is kept. Pad codes follow the same rule, and the zeroed pad 0 becomes 109.
TEST_F(ModelInit, ShortcutDefaultsFillUnboundCodesOnly) {
    DsHost ds(std::string(40, 'a'));
    VortiqLauncherCSettings s{};
    s.host_shortcut_keys[0] = 0;
    s.host_shortcut_keys[1] = 77;
    auto m = make_model();
    launcher_model_init(m.get(), &s, &ds.config, nullptr);
    EXPECT_EQ(m->settings.host_shortcut_keys[0], 43);
    EXPECT_EQ(m->settings.host_shortcut_keys[1], 77);
    EXPECT_EQ(m->settings.host_shortcut_pads[0], 109);
    EXPECT_EQ(m->host_facts.shortcut_key_defaults[0], 43);

    ds.config.host_shortcut_pad_defaults =
        nullptr; // only one array: the stored codes are the defaults
    // The host's key and pad defaults count just as a pair. With one array gone nothing is filled
    // in, so key 0 stays 0, and the stored 77 now serves as the default for shortcut 1.
    auto n = make_model();
    launcher_model_init(n.get(), &s, &ds.config, nullptr);
    EXPECT_EQ(n->settings.host_shortcut_keys[0], 0);
    EXPECT_EQ(n->host_facts.shortcut_key_defaults[1], 77);
}

// Counts are brought into range while the host record is copied, so later loops can rely on them:
// 20 shortcuts become 16 and 9 pak ports become 4. The chord shortcut is numbered from 1 by the
// host and from 0 in the model, hence 2 becomes index 1.
TEST_F(ModelInit, HostCopyRules) {
    VortiqLauncherCConfig c{};
    c.title = "T";
    c.host_shortcut_count = 20;
    // A count without its label array describes nothing readable, so it is copied as 0.
    c.language_count = 3;
    c.chord_shortcut_number = 2;
    c.pak_port_count = 9;
    static const char* labels[] = {"x"};
    c.aspect_labels = labels;
    c.aspect_count = -3;
    // A reader without a release function would leave nobody to free its buffer, so the model
    // drops it.
    c.rom_read_fn = [](void*, const char*, uint8_t**, size_t*, char*, size_t) { return 0; };
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    EXPECT_EQ(m->host.host_shortcut_count, 16);
    EXPECT_EQ(m->host.language_count, 0);
    EXPECT_EQ(m->host_facts.chord_index, 1);
    EXPECT_EQ(m->host.pak_port_count, 4);
    EXPECT_EQ(m->host.rom_read_fn, nullptr); // taken only as a pair
    EXPECT_EQ(m->host.aspect_count, 0);      // a negative count is an empty list
}

TEST_F(ModelInit, ConfigDirKeepsItsFolder) {
    VortiqLauncherCConfig c{};
    c.title = "T";
    // The setting names a file, and everything up to the last slash is kept, with the slash, so a
    // file name can be appended directly.
    c.config_dir = "/some/where/launcher.ini";
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    EXPECT_STREQ(launcher_model_user_dir(m.get()), "/some/where/");

    // A bare file name has no folder part, and the current folder is used in its place.
    c.config_dir = "launcher.ini";
    auto n = make_model();
    launcher_model_init(n.get(), nullptr, &c, nullptr);
    std::string dir = launcher_model_user_dir(n.get());
    // Calling back() on an empty string is undefined, so the test must stop here if no folder was
    // returned.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // The trailing slash is removed first, because std::filesystem treats a path with a final
    // separator as different from the same path without it.
    EXPECT_EQ(std::filesystem::path(dir.substr(0, dir.size() - 1)),
              std::filesystem::current_path());
}

// A netplay table that records what start-up asks of it.
struct FakeNetplay {
    VortiqLauncherCNetplayCallbacks table{};
    // Counts the calls to default_rollback, and room_size_seen holds the size passed to the latest
    // one.
    int set_room_size_calls = 0;
    int32_t room_size_seen = 0;
    int32_t rollback_answer = 0;
    int in_room_answer = 0;

    // The table carries a pointer to this object, which the callbacks cast back to reach their
    // answers. A copied or moved FakeNetplay would still point at the old object, so tests use it
    // in place and keep it alive as long as the model.
    FakeNetplay() {
        table.user_data = this;
        table.default_player_name = [](void*) -> const char* { return "Ayla"; };
        table.server_url = [](void*) -> const char* { return "wss://lobby.example"; };
        // 12 is deliberately more than the eight players the model allows, so the limit can be
        // seen in the result.
        table.room_max_players = [](void*, int32_t) -> int32_t { return 12; };
        table.default_rollback = [](void* u, int32_t size) -> int32_t {
            auto* self = static_cast<FakeNetplay*>(u);
            ++self->set_room_size_calls;
            self->room_size_seen = size;
            return self->rollback_answer;
        };
        table.in_room = [](void* u) -> int32_t {
            return static_cast<FakeNetplay*>(u)->in_room_answer;
        };
        // A delay of 1 is below the smallest accepted value of 2, and the rollback answer of 5 is
        // not a plain 0 or 1. Neither number may reach the netplay screen unchanged.
        table.input_delay = [](void*) -> int32_t { return 1; };
        table.rollback_enabled = [](void*) -> int32_t { return 5; };
    }
};

// The switch netplay_enabled stays 0 here. Name, server and default rollback are still asked for,
// so the screen is already filled in, but no view is opened.
TEST_F(ModelInit, NetplayTableIsAskedEvenWithNetplayOff) {
    FakeNetplay np;
    VortiqLauncherCConfig c{};
    c.title = "T";
    c.platform_label = "SUPER NINTENDO";
    c.max_players = 4;
    c.netplay_callbacks = &np.table;
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    EXPECT_EQ(m->host_facts.netplay_on, 0);
    EXPECT_STREQ(m->settings.netplay_name, "Ayla");
    EXPECT_STREQ(m->netplay.name, "Ayla");
    // The lobby title is derived from the player's name, so the name has to be fetched first.
    EXPECT_STREQ(m->netplay.lobby_title, "Ayla's Lobby");
    EXPECT_STREQ(m->netplay.server, "wss://lobby.example");
    EXPECT_EQ(np.set_room_size_calls, 1);
    // The size comes from max_players. Had room_max_players been asked, its answer of 12 would
    // have been limited to 8.
    EXPECT_EQ(np.room_size_seen, 4); // room size not asked while netplay is off
    EXPECT_EQ(m->netplay.rollback, 0);
    EXPECT_EQ(m->view, 0);
}

TEST_F(ModelInit, NetplayStartOpensTheLobbyView) {
    FakeNetplay np;
    // The model starts while the player is already in a room, so the room's delay and rollback
    // state are read too.
    np.in_room_answer = 1;
    np.rollback_answer = -1;
    static int entered = 0;
    entered = 0;
    VortiqLauncherCConfig c{};
    c.title = "T";
    c.netplay_enabled = 1;
    c.netplay_start_view = 1;
    c.netplay_callbacks = &np.table;
    c.netplay_room_text = "Room 5";
    // Entering adds 1 and leaving adds 100, so a total of 1 proves one call to enter and none to
    // leave.
    c.netplay_view_fn = [](int32_t on) { entered += on ? 1 : 100; };
    auto m = make_model();
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    EXPECT_EQ(m->host_facts.netplay_on, 1);
    EXPECT_EQ(m->netplay.room_size, 8);
    // The callback sees 8 and not 12, so the room size must be limited before the default rollback
    // is asked for.
    EXPECT_EQ(np.room_size_seen, 8);
    EXPECT_EQ(m->view, 3);
    // Opening the lobby view at start-up also requests the room list, as the player has not
    // pressed anything that would fetch it.
    EXPECT_EQ(m->netplay.room_list_requested, 1);
    EXPECT_EQ(entered, 1);
    EXPECT_STREQ(m->netplay.room_text, "Room 5");
    EXPECT_EQ(m->netplay.room_text_shown, 1);
    // The table gave -1 and 5 for rollback, and what is stored is a plain 1.
    EXPECT_EQ(m->netplay.rollback, 1);
    EXPECT_EQ(m->netplay.manual_input_delay, 6); // an answer below 2 gives 6
}

TEST_F(ModelInit, ReleaseWithoutReviewLeavesCommitUsable) {
    DsHost ds(std::string(40, 'a'));
    auto m = make_model();
    launcher_model_init(m.get(), &ds.defaults, &ds.config, nullptr);
    // The value is changed after init, so commit must return the model's current settings and not
    // the ones it was built from.
    m->settings.volume = 42;
    launcher_model_release(m.get());
    // Releasing twice must do no harm, and the settings must outlast both calls: a caller may
    // release the model first and collect the result afterwards.
    launcher_model_release(m.get());
    VortiqLauncherCSettings out{};
    launcher_model_commit(m.get(), &out);
    EXPECT_EQ(out.volume, 42);
}

} // namespace
