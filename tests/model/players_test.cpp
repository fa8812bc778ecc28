// Players, input sources and physical devices: counts and tabs, source cycles per console,
// the device matching over synthetic gamepad lists, relay texts and peripheral rows.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "launcher/api/netplay.h"
#include "launcher/api/peripheral.h"
#include "model_fixture.h"

namespace {

using model_test::TempDirTest;

// The struct starts zeroed and each copy stops one byte before the end of its field, so longer
// texts are cut and still end in a terminator.
LauncherGamepad pad(uint32_t id, const char* name, const char* guid, const char* identity) {
    LauncherGamepad g{};
    g.instance_id = id;
    std::strncpy(g.name, name, sizeof g.name - 1);
    std::strncpy(g.guid, guid, sizeof g.guid - 1);
    std::strncpy(g.identity, identity, sizeof g.identity - 1);
    return g;
}

// Two identities of 64 characters, the full length the settings keep for a pad, differing in every
// character so that no partial match can pass for a whole one.
const std::string kIdA(64, 'a');
const std::string kIdB(64, 'b');

// A test fills config first, since build() hands it to the model, and afterwards reads or changes
// state through s(). The model lives on the heap and is released in TearDown, so a test that
// builds twice has to release the first model itself.
class Players : public TempDirTest {
protected:
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    void build(const char* label, int players) {
        config.platform_label = label;
        config.players = players;
        launcher_model_init(m.get(), &settings, &config, nullptr);
    }
    // The model is released before the base class tears down, while the fixture's config and
    // settings still exist.
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
    // The model's own settings, not the fixture's settings member, which only serves as input to
    // build().
    VortiqLauncherCSettings& s() { return m->settings; }
};

TEST_F(Players, VisibleCountsAndTabsFollowTheHost) {
    build("NINTENDO DS", 1);
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), 1);
    EXPECT_EQ(launcher_model_player_tabs(m.get()), 0); // one player: no tabs
    EXPECT_EQ(launcher_model_controller_port(m.get(), 0), 0);
    EXPECT_EQ(launcher_model_controller_port(m.get(), 1), -1);
    // A missing model counts as one player instead of failing.
    EXPECT_EQ(launcher_model_visible_player_count(nullptr), 1);
}

// The mask 0x0A is binary 1010, so bits 1 and 3 give two tabs: tab 0 is port 1 and tab 1 is port
// 3. Tab numbers outside 0 to 1, negative ones included, give -1.
TEST_F(Players, PortMaskMapsTabsToItsSetBits) {
    config.controller_port_mask = 0x0A; // ports 1 and 3
    build("SUPER NINTENDO", 4);
    EXPECT_EQ(launcher_model_player_tabs(m.get()), 2);
    EXPECT_EQ(launcher_model_controller_port(m.get(), 0), 1);
    EXPECT_EQ(launcher_model_controller_port(m.get(), 1), 3);
    EXPECT_EQ(launcher_model_controller_port(m.get(), 2), -1);
    EXPECT_EQ(launcher_model_controller_port(m.get(), -1), -1);
    // A tab past the end is pulled back to the last one, here 1.
    launcher_model_set_player_tab(m.get(), 9);
    EXPECT_EQ(launcher_model_player_tab(m.get()), 1);
}

// The host offers four players, but only two seats show while the multitap is off.
TEST_F(Players, PsxShowsTwoPlayersUntilTheMultitapIsOn) {
    build("PLAYSTATION", 4);
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), 2);
    ASSERT_EQ(launcher_model_multitap_available(m.get()), 1);
    launcher_model_toggle_multitap(m.get());
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), 4);
    // Player index 3 is visible only with the multitap on. Turning it off has to move the
    // configured player back to 1, the last of the two remaining seats, or the page would edit a
    // hidden player.
    m->config_player = 3;
    launcher_model_toggle_multitap(m.get());
    EXPECT_EQ(m->config_player, 1);
}

// Each case starts from source 0 and takes six steps, enough to pass the wrap back to 0.
// PlayStation adds 3 when the mouse is offered and 4 when the GunCon is; with the GunCon alone the
// cycle jumps from 2 to 4. The SNES case offers both and still cycles through 0, 1 and 2.
TEST_F(Players, SourceCyclesDependOnTheConsole) {
    struct Case {
        const char* label;
        int32_t mouse, guncon;
        int expected[6];
    };
    const Case cases[] = {
        {"SUPER NINTENDO", 1, 1, {1, 2, 0, 1, 2, 0}}, {"PLAYSTATION", 0, 0, {1, 2, 0, 1, 2, 0}},
        {"PLAYSTATION", 1, 0, {1, 2, 3, 0, 1, 2}},    {"PLAYSTATION", 1, 1, {1, 2, 3, 4, 0, 1}},
        {"PLAYSTATION", 0, 1, {1, 2, 4, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        // Each case builds into the same model object, so the previous build is released first. On
        // the first pass nothing has been built yet, so release also has to accept a freshly
        // created model.
        launcher_model_release(m.get());
        config = {};
        config.mouse_source_offered = c.mouse;
        config.guncon_source_offered = c.guncon;
        settings = {};
        build(c.label, 2);
        // The expected rows assume a start from 0, whatever source the build chose for the second
        // player.
        s().source[1] = 0;
        for (int step = 0; step < 6; ++step) {
            launcher_model_cycle_player_src(m.get(), 1);
            EXPECT_EQ(s().source[1], c.expected[step]) << c.label << " step " << step;
        }
    }
}

TEST_F(Players, SourceLabels) {
    config.mouse_offered = 1;
    build("SUPER NINTENDO", 2);
    s().source[0] = 1;
    // The mouse setting changes the label of the first player alone: the second one, with the same
    // source 1, still reads plain "Keyboard".
    s().mouse_source = 1;
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 0), "Keyboard + Mouse");
    s().source[1] = 1;
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 1), "Keyboard");
    // Source 3 has no label on this console, so it reads as "None".
    s().source[1] = 3;
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 1), "None");
    // Without a name the GUID stands in as the label; the next call shows that a given name takes
    // precedence.
    launcher_model_set_source(m.get(), 1, 2, 4, nullptr, "0300abcd");
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 1), "0300abcd"); // display "Gamepad"
    launcher_model_set_source(m.get(), 1, 2, 4, "Pro Pad", "0300abcd");
    EXPECT_STREQ(launcher_model_player_src_label(m.get(), 1), "Pro Pad");
}

// Both players ask for device 0. The later request wins, and the first player loses both source
// and slot, so one pad can't drive two seats.
TEST_F(Players, SnesGivesOnePadToOnePlayer) {
    build("SUPER NINTENDO", 2);
    launcher_model_set_source(m.get(), 0, 2, 0, "Pad", "g0");
    launcher_model_set_source(m.get(), 1, 2, 0, "Pad", "g0");
    EXPECT_EQ(s().source[0], 0);
    EXPECT_EQ(s().device_slot[0], 0);
    EXPECT_EQ(s().source[1], 2);
    // Slots are stored plus one, so device 0 becomes 1 and 0 stays free to mean no device.
    EXPECT_EQ(s().device_slot[1], 1);
}

// The slot is the instance id plus one, 7 giving 8. A pad with an identity is remembered by it;
// one without gets the word "manual", which must also replace the identity left by the earlier
// choice.
TEST_F(Players, PhysicalSourceRemembersTheIdentityOrManual) {
    build("NINTENDO DS", 1);
    LauncherGamepad with_id = pad(7, "Pad", "g1", kIdA.c_str());
    launcher_model_set_physical_source(m.get(), 0, &with_id);
    EXPECT_EQ(s().device_slot[0], 8);
    EXPECT_EQ(std::string(s().pad_identity[0]), kIdA);
    LauncherGamepad without = pad(9, "Pad", "g1", "");
    launcher_model_set_physical_source(m.get(), 0, &without);
    EXPECT_STREQ(s().pad_identity[0], "manual");
}

// Only the source is set beforehand, with no remembered device, so the one connected pad is taken
// and its identity, name and slot are written back to the settings.
TEST_F(Players, SinglePadIsMatchedAndKeepsItsIdentity) {
    build("NINTENDO DS", 1);
    s().source[0] = 2;
    LauncherGamepad one[] = {pad(5, "Pad X", "g1", kIdA.c_str())};
    launcher_model_sync_physical_sources(m.get(), one, 1);
    EXPECT_EQ(m->pad_instance[0], 5u);
    EXPECT_EQ(s().device_slot[0], 6);
    EXPECT_EQ(std::string(s().pad_identity[0]), kIdA);
    EXPECT_STREQ(s().pad_name[0], "Pad X");
    EXPECT_STREQ(m->texts.pad_display_name[0], "Pad X");

    // Unplugged: the memory stays, the stored name shows; plugged back: matched again.
    launcher_model_sync_physical_sources(m.get(), one, 0);
    // An instance of 0 means no live pad. Slot 6 stays in the settings, so a sync while unplugged
    // doesn't erase the player's choice.
    EXPECT_EQ(m->pad_instance[0], 0u);
    EXPECT_EQ(s().device_slot[0], 6);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Pad X");
    // The same pad returns with instance 11 instead of 5. The remembered slot no longer fits, so
    // it has to be found by what else was stored, and the slot then moves on to 12.
    LauncherGamepad back[] = {pad(11, "Pad X", "g1", kIdA.c_str())};
    launcher_model_sync_physical_sources(m.get(), back, 1);
    EXPECT_EQ(m->pad_instance[0], 11u);
    EXPECT_EQ(s().device_slot[0], 12);
}

// Here a player is tied to the instance behind the slot, slot less one. Player 0 finds instance 5,
// while player 1 wants 8 and must not be given the unclaimed pad 3. With an empty list both
// players read as disconnected.
TEST_F(Players, SaturnPlayersFollowTheirChosenPadOrSayItIsGone) {
    build("SEGA SATURN", 2);
    s().source[0] = s().source[1] = 2;
    s().device_slot[0] = 6; // pad instance 5
    s().device_slot[1] = 9; // pad instance 8
    LauncherGamepad pads[] = {pad(5, "Left pad", "g1", ""), pad(3, "Other", "g2", "")};
    struct Case {
        int count;
        uint32_t live0, live1;
        const char *label0, *label1;
    };
    const Case cases[] = {{2, 5, 0, "Left pad", "Gamepad disconnected"},
                          {0, 0, 0, "Gamepad disconnected", "Gamepad disconnected"}};
    for (const Case& c : cases) {
        launcher_model_sync_saturn_pads(m.get(), pads, c.count);
        EXPECT_EQ(m->pad_instance[0], c.live0);
        EXPECT_EQ(m->pad_instance[1], c.live1);
        EXPECT_STREQ(m->texts.pad_display_name[0], c.label0);
        EXPECT_STREQ(m->texts.pad_display_name[1], c.label1);
    }
}

// The Saturn sync must leave another console's live pad and label alone, even with a null list and
// a count of 0, which would clear them on a Saturn.
TEST_F(Players, OtherConsolesKeepTheirPadsFromTheSaturnRule) {
    build("NINTENDO DS", 1);
    s().source[0] = 2;
    m->pad_instance[0] = 4;
    std::strcpy(m->texts.pad_display_name[0], "Mine");
    launcher_model_sync_saturn_pads(m.get(), nullptr, 0);
    EXPECT_EQ(m->pad_instance[0], 4u);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Mine");
}

// An empty test callback: the cases below depend on whether the pointer is set, not on what it
// does.
void mic_test(void*, int32_t, int32_t, VortiqLauncherCMicTestStatus*) {}

// The test counts as hidden when there is one and either the view is not 0 or the card's port
// differs from the tab's. With no test the answer is false even in another view.
TEST_F(Players, FixedControllerTestStopsWheneverItsCardIsHidden) {
    VortiqLauncherCFixedController fc{};
    fc.port = 0;
    fc.title = "Microphone";
    fc.test = mic_test;
    config.fixed_controller = &fc;
    build("NINTENDO DS", 1);
    struct Case {
        int view;
        int port;
        bool with_test;
        bool hidden;
    };
    const Case cases[] = {
        {0, 0, true, false},  // the dashboard with its card: the card runs the test
        {1, 0, true, true},   // settings
        {4, 0, true, true},   // mods
        {0, 1, true, true},   // another port than the player tab's
        {1, 0, false, false}, // no test to stop
    };
    for (const Case& c : cases) {
        m->view = c.view;
        fc.port = c.port;
        // The card is changed in place for each case and the model's host entry is pointed at it
        // directly, so one build serves all the cases.
        m->host.fixed_controller = &fc;
        fc.test = c.with_test ? mic_test : nullptr;
        EXPECT_EQ(launcher_model_fixed_test_hidden(m.get()), c.hidden) << c.view << c.port;
    }
}

// A pad with no name, GUID or identity can still be used: it is matched as the single pad, stored
// as "manual" and shown under the generic label "Gamepad".
TEST_F(Players, PadWithoutIdentityBecomesManual) {
    build("NINTENDO DS", 1);
    s().source[0] = 2;
    LauncherGamepad one[] = {pad(3, "", "", "")};
    launcher_model_sync_physical_sources(m.get(), one, 1);
    EXPECT_EQ(m->pad_instance[0], 3u);
    EXPECT_STREQ(s().pad_identity[0], "manual");
    EXPECT_STREQ(m->texts.pad_display_name[0], "Gamepad");
    // A manual pad that is gone is not replaced by another.
    LauncherGamepad other[] = {pad(4, "Other", "", "")};
    launcher_model_sync_physical_sources(m.get(), other, 1);
    EXPECT_EQ(m->pad_instance[0], 0u);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Gamepad (choose device)");
}

// The remembered identities are crossed on purpose: player 0 holds the one of pad 2 and player 1
// that of pad 1. Matching by list order or by the shared GUID alone would give 1 and 2 instead of
// 2 and 1. The labels carry a number because the names are equal.
TEST_F(Players, TwoIdenticalPadsAreToldApartByIdentity) {
    build("SUPER NINTENDO", 2);
    LauncherGamepad two[] = {pad(1, "Twin", "g", kIdA.c_str()), pad(2, "Twin", "g", kIdB.c_str())};
    s().source[0] = s().source[1] = 2;
    std::strcpy(s().gamepad_guid[0], "g");
    std::strcpy(s().gamepad_guid[1], "g");
    std::strcpy(s().pad_identity[0], kIdB.c_str());
    std::strcpy(s().pad_identity[1], kIdA.c_str());
    launcher_model_sync_physical_sources(m.get(), two, 2);
    EXPECT_EQ(m->pad_instance[0], 2u);
    EXPECT_EQ(m->pad_instance[1], 1u);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Twin (2)");
    EXPECT_STREQ(m->texts.pad_display_name[1], "Twin (1)");
}

// Both pads fit both players equally well and nothing tells them apart, so neither is assigned; a
// guess could swap the players' controllers.
TEST_F(Players, IdenticalPlayersWithoutIdentitiesStayUnmatched) {
    build("SUPER NINTENDO", 2);
    LauncherGamepad two[] = {pad(1, "Twin", "g", ""), pad(2, "Twin", "g", "")};
    s().source[0] = s().source[1] = 2;
    std::strcpy(s().gamepad_guid[0], "g");
    std::strcpy(s().gamepad_guid[1], "g");
    launcher_model_sync_physical_sources(m.get(), two, 2);
    EXPECT_EQ(m->pad_instance[0], 0u);
    EXPECT_EQ(m->pad_instance[1], 0u);
}

// Slot 5 stands for instance 4, and both players ask for it. The lower player index gets the pad
// and the other is left with none, so a pad is not shared.
TEST_F(Players, EarlierPlayerKeepsAContestedPad) {
    build("SUPER NINTENDO", 2);
    LauncherGamepad one[] = {pad(4, "Pad", "g", kIdA.c_str())};
    s().source[0] = s().source[1] = 2;
    s().device_slot[0] = s().device_slot[1] = 5;
    launcher_model_sync_physical_sources(m.get(), one, 1);
    EXPECT_EQ(m->pad_instance[0], 4u);
    EXPECT_EQ(m->pad_instance[1], 0u);
}

TEST_F(Players, SyncRefusesMoreThanEightPads) {
    build("NINTENDO DS", 1);
    s().source[0] = 2;
    // A marker value: finding 42 afterwards shows that the oversized list was refused as a whole,
    // not cut to its first eight pads or treated as empty.
    m->pad_instance[0] = 42;
    LauncherGamepad many[9] = {};
    launcher_model_sync_physical_sources(m.get(), many, 9);
    EXPECT_EQ(m->pad_instance[0], 42u);
}

// The texts fill their fields with no terminator, so the sync has to limit its reads to the field
// sizes. What it stores must be terminated again: 63 characters of name and 64 of identity.
TEST_F(Players, UnterminatedPadTextsAreCutToTheirFields) {
    build("NINTENDO DS", 1);
    s().source[0] = 2;
    LauncherGamepad g{};
    g.instance_id = 1;
    std::memset(g.name, 'N', sizeof g.name);
    std::memset(g.guid, 'G', sizeof g.guid);
    std::memset(g.identity, 'f', sizeof g.identity);
    launcher_model_sync_physical_sources(m.get(), &g, 1);
    EXPECT_EQ(std::strlen(s().pad_name[0]), 63u);
    EXPECT_EQ(std::strlen(s().pad_identity[0]), 64u);
}

// Built with one player, yet choosing the mouse for the first seat moves the pad to the second
// instead of dropping it, and two seats then show.
TEST_F(Players, MouseSeatsSwapAndPadModesFollow) {
    config.mouse_source_offered = 1;
    build("PLAYSTATION", 1);
    launcher_model_set_primary_source(m.get(), 2, 3, "Pad", "g");
    ASSERT_EQ(launcher_model_mouse_pair_available(m.get()), 1);
    launcher_model_set_primary_source(m.get(), 3, 0, nullptr, nullptr);
    EXPECT_EQ(s().source[0], 3);
    EXPECT_EQ(s().source[1], 2); // the pad moved to seat 2
    EXPECT_STREQ(s().gamepad_guid[1], "g");
    EXPECT_EQ(launcher_model_visible_player_count(m.get()), 2);
    // The port is counted from 1 and the pad seat from 0: the mouse in source[0] is port 1, and
    // the pad in source[1] is seat 1.
    EXPECT_EQ(launcher_model_mouse_pair_port(m.get()), 1);
    EXPECT_EQ(launcher_model_mouse_pair_pad_seat(m.get()), 1);
    // Port 2 puts the mouse into source[1] and the pad back into source[0], swapping the pair
    // without losing either.
    launcher_model_set_mouse_pair_port(m.get(), 2);
    EXPECT_EQ(s().source[0], 2);
    EXPECT_EQ(s().source[1], 3);
    // While seat 2 holds the mouse a mouse request does nothing; another clears seat 2.
    launcher_model_set_primary_source(m.get(), 3, 0, nullptr, nullptr);
    EXPECT_EQ(s().source[1], 3);
    launcher_model_set_primary_source(m.get(), 1, 0, nullptr, nullptr);
    EXPECT_EQ(s().source[0], 1);
    EXPECT_EQ(s().source[1], 0);
}

// Keyboard and pad follow different rules: choosing the keyboard sets mode 2 and holds it there,
// while choosing a gamepad here gives mode 1.
TEST_F(Players, PadModeRules) {
    config.pad_modes_offered = 1;
    config.pad_mode_choice = 1;
    build("SUPER NINTENDO", 2);
    launcher_model_set_source(m.get(), 0, 1, 0, nullptr, nullptr);
    EXPECT_EQ(s().pad_mode[0], 2);
    launcher_model_set_pad_mode(m.get(), 0, 1); // keyboard takes only mode 2
    EXPECT_EQ(s().pad_mode[0], 2);
    launcher_model_set_source(m.get(), 0, 2, 0, "Pad", "");
    EXPECT_EQ(s().pad_mode[0], 1);
    // An unknown mode ends up as 2 rather than leaving the earlier 1 in place.
    launcher_model_set_pad_mode(m.get(), 0, 7);
    EXPECT_EQ(s().pad_mode[0], 2);
    launcher_model_set_pad_mode(m.get(), 0, 3); // no NeGcon here
    EXPECT_EQ(s().pad_mode[0], 2);
}

// Values outside a range are pulled to its nearest end: 2.0 becomes 0.5 and 0.0 becomes 0.01 for
// the mouse, and 0.1 becomes 0.25 for the gyro.
TEST_F(Players, ValueClamps) {
    config.gyro_offered = 1;
    config.virtual_stylus_offered = 1;
    build("NINTENDO DS", 1);
    launcher_model_set_mouse_sensitivity(m.get(), 2.0f);
    EXPECT_FLOAT_EQ(s().mouse_sensitivity, 0.5f);
    launcher_model_set_mouse_sensitivity(m.get(), 0.0f);
    EXPECT_FLOAT_EQ(s().mouse_sensitivity, 0.01f);
    launcher_model_set_gyro_sensitivity(m.get(), 0.1f);
    EXPECT_FLOAT_EQ(s().gyro_sensitivity, 0.25f);
    // Both arguments are out of range: index 12 lands on entry 7 and the change of 150 stops at
    // 100, so nothing is written past the array.
    launcher_model_deadzone_delta(m.get(), 12, 150);
    EXPECT_EQ(s().deadzone[7], 100);
    // Negative binds collapse to -1, so there is a single value for no binding.
    launcher_model_set_mouse_bind(m.get(), 1, -5);
    EXPECT_EQ(s().mouse_bind[1], -1);
    // Zero means not chosen yet and reads as on when the host offers the stylus. The first toggle
    // therefore stores -1, an explicit off, and the next stores 1; storing 0 for off would turn it
    // back on.
    s().virtual_stylus = 0;
    EXPECT_EQ(launcher_model_virtual_stylus_enabled(m.get()), 1);
    launcher_model_toggle_virtual_stylus(m.get());
    EXPECT_EQ(s().virtual_stylus, -1);
    launcher_model_toggle_virtual_stylus(m.get());
    EXPECT_EQ(s().virtual_stylus, 1);
}

// The first request only raises the pending flag, and the setting changes on confirmation. Turning
// it off again takes one request with no confirmation.
TEST_F(Players, SkipLauncherNeedsAConfirmationToTurnOn) {
    build("NINTENDO DS", 1);
    launcher_model_request_skip_toggle(m.get());
    EXPECT_EQ(s().skip_launcher, 0);
    EXPECT_EQ(m->skip_confirm_pending, 1);
    launcher_model_skip_confirm(m.get());
    EXPECT_EQ(s().skip_launcher, 1);
    launcher_model_request_skip_toggle(m.get());
    EXPECT_EQ(s().skip_launcher, 0);
}

// The name field stores only what the host's rule takes: a refused name leaves the stored one.
TEST_F(Players, PlayerNameIsStoredOnlyWhenTheHostTakesIt) {
    // The lambda captures nothing, so it converts to the plain function pointer the config holds.
    // It accepts the empty name, as its length of 0 passes the limit.
    config.player_name_check = [](const char* name) -> int32_t {
        return std::strlen(name) <= 10 && !std::strchr(name, '#');
    };
    config.player_name_rule = "Names are 1-10 characters.";
    build("NINTENDO DS", 1);
    struct Case {
        const char* typed;
        int stored;
        const char* after;
    };
    const Case cases[] = {
        {"Kim", 1, "Kim"}, {"Kim_Runner#12", 0, "Kim"},
        {"", 1, ""}, // the empty name asks for the default
        {"Zed", 1, "Zed"}, {"Zed_Runner_Eleven", 0, "Zed"},
    };
    // The cases share one model and depend on their order: a refused name must leave the one
    // stored by the row before it.
    for (const Case& c : cases) {
        EXPECT_EQ(launcher_model_set_player_name(m.get(), c.typed), c.stored) << c.typed;
        EXPECT_STREQ(s().player_name, c.after) << c.typed;
    }
    EXPECT_STREQ(launcher_model_player_name_rule(m.get()), "Names are 1-10 characters.");
    // Longer than the record holds: refused whole, never stored cut.
    config.player_name_check = nullptr;
    config.player_name_rule = nullptr;
    launcher_model_release(m.get());
    build("NINTENDO DS", 1);
    // As many characters as the field has bytes, which leaves no room for the terminator, so this
    // is the shortest name that can't fit. With no host check set, length is what refuses it.
    const std::string long_name(sizeof s().player_name, 'a');
    EXPECT_EQ(launcher_model_set_player_name(m.get(), long_name.c_str()), 0);
    EXPECT_EQ(launcher_model_set_player_name(m.get(), "any name at all"), 1);
    EXPECT_STREQ(launcher_model_player_name_rule(m.get()), "This player name cannot be used.");
}

// A LAN room answers 12, above the cap, and an online room 1, too few for a match, so both answers
// need correcting.
int32_t room_size(void*, int32_t lan) { return lan ? 12 : 1; }

// The host's 12 is limited to 8. The unusable 1 gives way to 4, the player count passed to
// build(), and a missing model gives 2.
TEST_F(Players, RoomSizeAsksTheNetplayTable) {
    VortiqLauncherCNetplayCallbacks np{};
    np.room_max_players = room_size;
    config.netplay_enabled = 1;
    config.netplay_callbacks = &np;
    build("SUPER NINTENDO", 4);
    EXPECT_EQ(launcher_model_netplay_room_max_players(m.get(), true), 8);
    EXPECT_EQ(launcher_model_netplay_room_max_players(m.get(), false), 4); // 1 is no answer
    EXPECT_EQ(launcher_model_netplay_room_max_players(nullptr, true), 2);
}

// Null, empty and unknown codes return null, so a caller has to check before showing the text. The
// flag selects between two wordings for relay_unavailable.
TEST(RelayErrors, CodesMapToTexts) {
    EXPECT_EQ(launcher_model_relay_error_text(nullptr, false), nullptr);
    EXPECT_EQ(launcher_model_relay_error_text("", false), nullptr);
    EXPECT_EQ(launcher_model_relay_error_text("other", true), nullptr);
    EXPECT_STREQ(launcher_model_relay_error_text("host_relay_spectators", false),
                 "A match carried by the host can't include spectators. Remove them and press "
                 "Play again.");
    std::string with = launcher_model_relay_error_text("relay_unavailable", true);
    std::string without = launcher_model_relay_error_text("relay_unavailable", false);
    EXPECT_NE(with.find("no connection to you yet"), std::string::npos);
    EXPECT_NE(without.find("port forwarding/UPnP"), std::string::npos);
    EXPECT_NE(launcher_model_relay_error_text("ice_not_connected", false), nullptr);
    EXPECT_NE(launcher_model_relay_error_text("host_relay_unproven", false), nullptr);
}

// Reaches the callback through peripheral_arg. The test sets ok and message to choose the host's
// answer, and calls shows whether the host was asked at all.
struct ApplyLog {
    int calls = 0;
    bool ok = true;
    const char* message = "";
};

int32_t apply(void* arg, int32_t, const VortiqLauncherCPeripheralConfig*, char* message,
              size_t size) {
    auto* log = static_cast<ApplyLog*>(arg);
    ++log->calls;
    // snprintf keeps to the given size and terminates the text, and the "%s" format keeps the
    // message from being read as a format string.
    std::snprintf(message, size, "%s", log->message);
    return log->ok ? 1 : 0;
}

// The model checks the choice first and asks the host only if it passes, so calls must stay 0
// through the first two attempts. The outcome is written into the host's own row, which is why
// rows is read directly.
TEST_F(Players, PeripheralRowsCheckThenAskTheHost) {
    const VortiqLauncherCPeripheralKind kinds[] = {{"Empty", 0}, {"Drive", 1}};
    VortiqLauncherCPeripheral rows[1] = {};
    rows[0].kinds = kinds;
    rows[0].kind_count = 2;
    ApplyLog log;
    config.peripheral_list = rows;
    config.peripheral_count = 1;
    config.peripheral_apply_fn = apply;
    config.peripheral_arg = &log;
    build("SUPER NINTENDO", 1);

    VortiqLauncherCPeripheralConfig choice{};
    choice.kind = 1; // needs an image, none given
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_STREQ(rows[0].message, "Select a valid device and image first.");
    EXPECT_EQ(log.calls, 0);
    // The whole field is filled, so a check that looks for the end of the path must stop at the
    // field size and refuse the choice.
    std::memset(choice.image_path, 'x', sizeof choice.image_path); // no terminator
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_EQ(log.calls, 0);

    std::strcpy(choice.image_path, "disk.img");
    // A refusal without a message gets the generic text; once the host supplies its own, that text
    // is shown instead.
    log.ok = false;
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_STREQ(rows[0].message, "The device could not be attached.");
    log.message = "Drive busy";
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 0);
    EXPECT_STREQ(rows[0].message, "Drive busy");
    log.ok = true;
    log.message = "";
    // Only the accepted attempt marks the row ready and stores the choice in it.
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 0, &choice), 1);
    EXPECT_EQ(rows[0].ready, 1);
    EXPECT_STREQ(rows[0].config.image_path, "disk.img");
    // There is one row, so index 1 is just past the end and is refused even though the choice
    // itself is valid.
    EXPECT_EQ(launcher_model_set_peripheral(m.get(), 1, &choice), 0);
}

} // namespace
