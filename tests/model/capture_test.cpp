// Binding capture: arming each mode, storing codes where they belong, the map-all order and
// the resets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model_fixture.h"

namespace {

using model_test::TempDirTest;

// The config, its arrays and the settings are members, so they live until the fixture is
// destroyed, which comes after TearDown has released the model.
class Capture : public TempDirTest {
protected:
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    VortiqLauncherCSettings defaults{};
    const char* shortcut_labels[3] = {"Stylus", "Stylus tap", "Menu"};
    int32_t key_defaults[3] = {43, 44, 45};
    int32_t pad_defaults[3] = {109, 1, 2};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    // A test sets its own config fields before this call, because init runs at the end of it. The
    // six fields written here replace whatever the test put in them.
    void build(const char* label) {
        config.platform_label = label;
        config.host_shortcut_labels = shortcut_labels;
        config.host_shortcut_count = 3;
        config.host_shortcut_key_defaults = key_defaults;
        config.host_shortcut_pad_defaults = pad_defaults;
        config.settings_defaults = &defaults;
        launcher_model_init(m.get(), &settings, &config, nullptr);
    }
    // The model is released while the base fixture is still set up; the unique_ptr frees its
    // memory later.
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

// Rows run from 0 to 11 on this profile, so 12 is the first row that the label lookup and the
// capture have to refuse.
TEST_F(Capture, RowsEndAfterTheProfilesButtons) {
    build("NINTENDO DS");
    EXPECT_EQ(launcher_model_active_button_count(m.get(), 0), 12);
    EXPECT_STREQ(launcher_model_button_label(m.get(), 12), "?");
    EXPECT_STREQ(launcher_model_button_label(m.get(), -1), "?");
    launcher_model_begin_capture(m.get(), 12);
    EXPECT_EQ(m->capture.armed, 0);
    // Arms row 3 with the alternate flag set, which leaves a known slot for the refused call
    // below.
    launcher_model_begin_capture_slot(m.get(), 3, 1);
    EXPECT_EQ(m->capture.armed, 1);
    EXPECT_EQ(m->capture.alternate, 1);
    EXPECT_EQ(m->capture.pad, 0);
    launcher_model_begin_pad_capture(m.get(), 40); // out of range, but switches to the pad
    EXPECT_EQ(m->capture.pad, 1);
    // Still row 3: the refused row 40 was not stored, although the capture had already changed
    // device.
    EXPECT_EQ(m->capture.slot, 3);
}

// The count is 12 profile buttons + 2 extras = 14, so extra i sits in row 12 + i. A null label
// still takes up a row and reads as "?".
TEST_F(Capture, ExtraRowsFollowTheButtonsWhenTheHostOwnsBindings) {
    const char* extras[] = {"Screenshot", nullptr};
    config.host_owns_bindings = 1;
    config.extra_action_labels = extras;
    config.extra_action_count = 2;
    build("NINTENDO DS");
    EXPECT_EQ(launcher_model_active_button_count(m.get(), 0), 14);
    EXPECT_STREQ(launcher_model_button_label(m.get(), 12), "Screenshot");
    EXPECT_STREQ(launcher_model_button_label(m.get(), 13), "?");
}

TEST_F(Capture, KeysAndPadsGoToTheConfiguredPlayer) {
    build("SUPER NINTENDO");
    // The player is an index from 0, so 1 sends the codes to key_bindings[1] and pad_bindings[1].
    m->config_player = 1;
    launcher_model_begin_capture(m.get(), 2);
    launcher_model_set_captured_pad(m.get(), 9); // waiting for a key: ignored
    launcher_model_set_captured_key(m.get(), 515);
    EXPECT_EQ(m->settings.key_bindings[1][2], 515);
    EXPECT_EQ(m->settings.pad_bindings[1][2], 0);
    EXPECT_EQ(m->capture.armed, 1); // the event loop ends it
    launcher_model_begin_pad_capture(m.get(), 2);
    launcher_model_set_captured_pad(m.get(), 4);
    EXPECT_EQ(m->settings.pad_bindings[1][2], 4);
    // Cancelling disarms the capture, so code 5 is dropped and row 2 keeps 4.
    launcher_model_cancel_capture(m.get());
    launcher_model_set_captured_pad(m.get(), 5);
    EXPECT_EQ(m->settings.pad_bindings[1][2], 4);
}

TEST_F(Capture, PadOnlyShortcutRefusesKeysAndStoresUnboundAsMinusOne) {
    // Bit i of the mask makes shortcut i pad-only: 1u << 1 locks index 1, while index 0 still
    // takes a key further down.
    config.shortcut_key_lock_mask = 1u << 1;
    build("NINTENDO DS");
    launcher_model_begin_assist_capture(m.get(), 1, false);
    EXPECT_EQ(m->capture.armed, 0);
    launcher_model_begin_assist_capture(m.get(), 1, true);
    ASSERT_EQ(m->capture.armed, 1);
    EXPECT_EQ(m->capture.assist, 1);
    // Code 0 stands for no button, and the shortcut pads keep that as -1.
    launcher_model_set_captured_pad(m.get(), 0);
    EXPECT_EQ(m->settings.host_shortcut_pads[1], -1);
    launcher_model_cancel_capture(m.get());
    launcher_model_begin_assist_capture(m.get(), 0, false);
    launcher_model_set_captured_key(m.get(), 77);
    EXPECT_EQ(m->settings.host_shortcut_keys[0], 77);
    launcher_model_begin_assist_capture(m.get(), 3, true); // beyond the host's count
    // The slot is still 0 from the key capture above, so index 3 was refused: three shortcuts give
    // the indexes 0 to 2.
    EXPECT_EQ(m->capture.slot, 0);
}

TEST_F(Capture, LockedShortcutKeysRefuseEveryKeyCapture) {
    // This flag works without the mask: shortcut 0 refuses a key although no bit is set for it.
    config.shortcut_keys_locked = 1;
    build("NINTENDO DS");
    launcher_model_begin_assist_capture(m.get(), 0, false);
    EXPECT_EQ(m->capture.armed, 0);
}

TEST_F(Capture, ChordShortcutCapturesAMask) {
    // The number counts from 1, so 2 makes index 1 the chord. A plain shortcut gets button + 1, as
    // 3 gives 4, even for a null model. The chord gets a code built from a bit: 1008 = 1000 + (1
    // << 3). Button 32 gives 0.
    config.chord_shortcut_number = 2;
    build("NINTENDO DS");
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m.get(), 1, 3), 1008);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m.get(), 0, 3), 4);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(m.get(), 1, 32), 0);
    EXPECT_EQ(launcher_model_assist_pad_button_capture_binding(nullptr, 0, 0), 1);
}

TEST_F(Capture, MapAllVisitsTheFixedOrderAndEndsAfterItsLastStep) {
    build("PLAYSTATION");
    // With this source and a GUID for player 0 the walk maps the pad, which the checks of pad and
    // map_all_pad rely on.
    m->settings.source[0] = 2;
    std::strcpy(m->settings.gamepad_guid[0], "g");
    launcher_model_begin_map_all(m.get());
    ASSERT_EQ(m->capture.map_all_active, 1);
    std::vector<int> rows = {m->capture.slot};
    EXPECT_EQ(m->capture.pad, 1);
    // Begin has already armed step 0, so 23 advances collect the other rows of the 24.
    for (int step = 1; step < 24; ++step) {
        launcher_model_map_all_advance(m.get());
        ASSERT_EQ(m->capture.map_all_active, 1);
        EXPECT_EQ(m->capture.map_all_pad, 1);
        rows.push_back(m->capture.slot);
    }
    // Each row from 0 to 23 appears once, but not in numeric order, so a walk that simply counted
    // up would fail here.
    const std::vector<int> expected = {0,  1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4,
                                       20, 21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};
    EXPECT_EQ(rows, expected);
    // The 24th advance has no step left. It also clears the device and the step, so nothing of the
    // walk carries over into the next capture.
    launcher_model_map_all_advance(m.get());
    EXPECT_EQ(m->capture.map_all_active, 0);
    EXPECT_EQ(m->capture.armed, 0);
    EXPECT_EQ(m->capture.pad, 0);
    EXPECT_EQ(m->capture.map_all_step, 0);
}

TEST_F(Capture, MapAllIsOnlyForTheConsolesThatOfferIt) {
    build("SUPER NINTENDO");
    launcher_model_begin_map_all(m.get());
    EXPECT_EQ(m->capture.map_all_active, 0);
}

// At most one kind of capture is pending at a time. A hotkey capture disarms the row, a camera
// capture ends the hotkey one, and a row capture ends the camera one. A second hotkey request is
// ignored while the first waits, so the index stays 20.
TEST_F(Capture, HotkeyAndCameraCapturesExcludeRowCaptures) {
    build("NINTENDO DS");
    launcher_model_begin_capture(m.get(), 0);
    launcher_model_begin_hk_capture(m.get(), 20);
    EXPECT_EQ(m->capture.armed, 0);
    EXPECT_EQ(m->capture.hotkey, 1);
    EXPECT_EQ(m->capture.hotkey_index, 20);
    launcher_model_begin_hk_capture(m.get(), 21);
    EXPECT_EQ(m->capture.hotkey_index, 20);
    launcher_model_begin_camera_capture(m.get(), 11);
    EXPECT_EQ(m->capture.hotkey, 0);
    EXPECT_EQ(m->capture.camera, 1);
    launcher_model_begin_capture(m.get(), 1);
    EXPECT_EQ(m->capture.camera, 0);
}

TEST_F(Capture, PlayerResetNeedsHostOwnedBindingsAndDefaults) {
    defaults.key_bindings[0][0] = 82;
    defaults.pad_bindings[0][0] = 12;
    settings.key_bindings[0][0] = 4;
    build("NINTENDO DS");
    launcher_model_reset_player_bindings(m.get(), 0);
    EXPECT_EQ(m->settings.key_bindings[0][0], 4);

    // The model is released before build initialises it again with the changed config. The first
    // reset left key 4 alone because the host did not own the bindings.
    launcher_model_release(m.get());
    config.host_owns_bindings = 1;
    build("NINTENDO DS");
    launcher_model_reset_player_bindings(m.get(), 0);
    EXPECT_EQ(m->settings.key_bindings[0][0], 82);
    EXPECT_EQ(m->settings.pad_bindings[0][0], 12);
}

TEST_F(Capture, ShortcutResetLeavesPadOnlyKeys) {
    config.shortcut_key_lock_mask = 1u << 2;
    build("NINTENDO DS");
    for (int i = 0; i < 3; ++i) {
        m->settings.host_shortcut_keys[i] = 90 + i;
        m->settings.host_shortcut_pads[i] = 50 + i;
    }
    // Keys 0 and 1 return to 43 and 44. Key 2 is locked and keeps 90 + 2 = 92, but its pad still
    // goes from 52 back to the default 2.
    launcher_model_reset_assist_bindings(m.get());
    EXPECT_EQ(m->settings.host_shortcut_keys[0], 43);
    EXPECT_EQ(m->settings.host_shortcut_keys[1], 44);
    EXPECT_EQ(m->settings.host_shortcut_keys[2], 92);
    EXPECT_EQ(m->settings.host_shortcut_pads[2], 2);
}

} // namespace
