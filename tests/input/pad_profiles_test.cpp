// The SNES pads in config.ini, the PSX and N64 players' pads and profiles in input.ini, and the
// keyboard-profile adapters behind the model's entry points.
#include <SDL3/SDL_scancode.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/api/gamepad.h"
#include "launcher/input/bindings.h"
#include "launcher/input/gb_binds.h"
#include "launcher/input/kb_adapters.h"
#include "launcher/input/keybinds.h"
#include "launcher/input/n64_binds.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/input/pad_layouts.h"
#include "launcher/input/snes_pads.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "platform/env.h"
#include "tests/support/temp_dir.h"

namespace {

// Drives the launcher model's binding functions on several consoles and checks both the model's
// texts and the files written. load() picks the console and reads the stores; then a sync or
// hydrate step gives connected pads to players, apply copies a pad's stored settings into the
// model, and save, rename and delete write back. SNES pads live in config.ini, PSX and N64 pads in
// input.ini, keyboard profiles in a folder per console. The current folder, the profile variable
// and the key bindings outlast a test, so the fixture resets them.
constexpr const char* kGuidA = "030000005e0400008e02000010010000";
constexpr const char* kGuidB = "03000000c82d00000160000000000000";

LauncherGamepad pad(uint32_t id, const char* name, const char* guid) {
    LauncherGamepad p{};
    p.instance_id = id;
    std::strcpy(p.name, name);
    std::strcpy(p.guid, guid);
    return p;
}

// A model on one console with its store files in a fresh folder made current.
class Pads : public testing::Test {
protected:
    TempDir dir{"pads"};
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // Both are empty or left from an earlier test until load() sets them, so config() has meaning
    // after load() alone.
    static inline std::string keys_path, config_path;
    PlatEnvSaved saved_dir = plat_env_save("VORTIQ_UI_KEYBOARD_PROFILES_DIR");

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        for (int p = 1; p <= 8; ++p) vortiqui_keybinds_reset_player(p);
        // Zero is the starting state of every field; this holds as long as the model is plain
        // data.
        std::memset(m.get(), 0, sizeof *m);
        plat_env_set("VORTIQ_UI_KEYBOARD_PROFILES_DIR", (dir / "profiles").string().c_str());
    }
    void TearDown() override {
        // Leaves the folder before dir's destructor runs, since some systems cannot remove the
        // current one.
        std::filesystem::current_path(old_cwd);
        plat_env_restore(saved_dir);
    }
    // The model keeps the profile's address, so the profile has to outlive its use.
    void load(const LauncherSystemProfile& profile, const char* keys_file, int players = 2) {
        m->profile = &profile;
        m->player_count = players;
        keys_path = (dir / keys_file).string();
        config_path = (dir / "config.ini").string();
        launcher_binds_load(m.get(), config_path.c_str(), keys_path.c_str());
    }
    // q counts from 0, while entry points such as launcher_binds_rename_psx_gamepad count players
    // from 1. Source 2 is a gamepad and 1 the keyboard.
    void gamepad(int q, const char* guid = "") {
        m->settings.source[q] = 2;
        std::strcpy(m->settings.gamepad_guid[q], guid);
    }
    std::string config() const { return read_file(config_path); }
};

// SNES

TEST_F(Pads, SnesDefaultsWithoutASettingsFile) {
    load(kSystemProfileSnes, "keybinds.ini");
    // The screen's rows do not follow the file's order: B is row 4 here but the seventh name in
    // the file, and Back is row 11 but the fifth name.
    EXPECT_STREQ(m->texts.pad_text[0][4], "B");
    EXPECT_STREQ(m->texts.pad_text[0][5], "A");
    EXPECT_STREQ(m->texts.pad_text[0][6], "Y");
    EXPECT_STREQ(m->texts.pad_text[0][7], "X");
    EXPECT_STREQ(m->texts.pad_text[0][11], "Back");
    EXPECT_STREQ(m->texts.pad_text[0][0], "D-Pad Up");
    EXPECT_STREQ(m->texts.pad_text[0][8], "L1");
}

TEST_F(Pads, SnesListsReadFromGamepadMap) {
    // Controls without a number belongs to player 1, ControlsP3 to player 3. A short list fills
    // its first places and leaves defaults in the rest, text after # is ignored, and ControlsP2 in
    // another section has no effect.
    write_file(dir / "config.ini",
               "[gamepadmap]\nControlsP3 = Start, Guide, A\n"
               "Controls = B, A # the first two\n[Other]\nControlsP2 = X\n");
    load(kSystemProfileSnes, "keybinds.ini", 3);
    EXPECT_STREQ(m->texts.pad_text[2][0], "Start");
    EXPECT_STREQ(m->texts.pad_text[2][1], "Guide");
    EXPECT_STREQ(m->texts.pad_text[2][2], "A");
    EXPECT_STREQ(m->texts.pad_text[2][3], "D-Pad Right");
    EXPECT_STREQ(m->texts.pad_text[0][0], "B");
    EXPECT_STREQ(m->texts.pad_text[0][1], "A");
    EXPECT_STREQ(m->texts.pad_text[0][2], "D-Pad Left");
    EXPECT_STREQ(m->texts.pad_text[1][0], "D-Pad Up");
}

TEST_F(Pads, SnesCapturedButtonsBecomeNames) {
    load(kSystemProfileSnes, "keybinds.ini");
    // Row 4 is the seventh place of the list, so button 2 puts X there. The fourth argument is 1
    // for a button, 2 for an axis and 0 for unbound.
    launcher_binds_set_pad_button(m.get(), 1, 4, 1, 2, 0);
    EXPECT_NE(config().find("Controls = DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, X, A"),
              std::string::npos);
    EXPECT_STREQ(m->texts.pad_text[0][4], "X");
    launcher_binds_set_pad_button(m.get(), 1, 9, 2, 5, 1);
    EXPECT_STREQ(m->texts.pad_text[0][9], "R2");
    // X now stands twice: one button may serve two inputs.
    EXPECT_NE(config().find("Start, X, A, Y, X, Lb, R2\n"), std::string::npos);
    const std::string before = config();
    launcher_binds_set_pad_button(m.get(), 1, 9, 2, 0, 1); // a stick axis has no name here
    launcher_binds_set_pad_button(m.get(), 1, 9, 1, 15, 0);
    // A trigger has no negative half, so this is refused as well.
    launcher_binds_set_pad_button(m.get(), 1, 9, 2, 4, -1);
    EXPECT_EQ(config(), before);
    launcher_binds_set_pad_button(m.get(), 1, 11, 0, 0, 0);
    // The empty place stays in the list; without it the later names would move up to the wrong
    // inputs.
    EXPECT_NE(config().find("DpadRight, , Start"), std::string::npos);
    EXPECT_STREQ(m->texts.pad_text[0][11], "(unbound)");
    launcher_binds_reset_player(m.get(), 1);
    EXPECT_STREQ(m->texts.pad_text[0][11], "Back");
}

TEST_F(Pads, SnesPadConfigurations) {
    write_file(dir / "config.ini", std::string("[Controller.") + kGuidA +
                                       "]\n; mine\nNameCustom = 1\nName = Blue\nDeadzone = 250\n"
                                       "Controls = A, B\n");
    load(kSystemProfileSnes, "keybinds.ini");
    char out[64];
    EXPECT_EQ(snes_profile_get(kGuidA, "name", out, sizeof out), 1);
    EXPECT_STREQ(out, "Blue");
    EXPECT_EQ(snes_profile_get(kGuidA, "Missing", out, sizeof out), 0);
    EXPECT_EQ(snes_profile_get("", "Name", out, sizeof out), 0);
    gamepad(0, kGuidA);
    EXPECT_EQ(launcher_binds_snes_profile_exists(m.get(), 1), 1);
    // Copies the pad's stored settings to the player. The deadzone of 250 is held to 100, and the
    // list goes to [GamepadMap] just as the pad had it, two names long.
    launcher_binds_apply_snes_pad_profile(m.get(), 1);
    EXPECT_EQ(m->settings.deadzone[0], 100);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Blue");
    EXPECT_STREQ(m->texts.pad_text[0][0], "A");
    EXPECT_NE(config().find("[GamepadMap]\nControls = A, B\n"), std::string::npos);

    gamepad(1, kGuidB);
    // This pad has no section yet, so the default deadzone of 10 applies.
    launcher_binds_apply_snes_pad_profile(m.get(), 2);
    EXPECT_EQ(m->settings.deadzone[1], 10);
    m->settings.deadzone[1] = 35;
    std::strcpy(m->texts.pad_display_name[1], "Pad");
    // Save takes the model's current values, so the deadzone and the name have to be set before
    // it.
    launcher_binds_save_snes_gamepad(m.get(), 2);
    launcher_binds_rename_snes_gamepad(m.get(), 2, "Red");
    launcher_binds_rename_snes_gamepad(m.get(), 2, "two\nlines");
    EXPECT_STREQ(m->texts.pad_display_name[1], "Red");
    std::string text = config();
    EXPECT_NE(text.find(std::string("[Controller.") + kGuidB +
                        "]\nControls = DpadUp, DpadDown, DpadLeft, DpadRight, Back, Start, B, A, "
                        "Y, X, Lb, Rb\nDeadzone = 35\nName = Red\nNameCustom = 1\n"),
              std::string::npos)
        << text;
    launcher_binds_delete_snes_gamepad(m.get(), 2);
    text = config();
    // Delete blanks the values and keeps the section, so a section like this has to count as no
    // profile.
    EXPECT_NE(text.find("Controls = \nDeadzone = \nName = \nNameCustom = 0\n"), std::string::npos);
    EXPECT_EQ(launcher_binds_snes_profile_exists(m.get(), 2), 0);
}

TEST_F(Pads, SnesPadsGoToPlayersEachFrame) {
    load(kSystemProfileSnes, "keybinds.ini");
    gamepad(0);
    gamepad(1);
    LauncherGamepad pads[1] = {pad(7, "Pad One", kGuidA)};
    // With one pad for two players, the first takes it and the second stays without.
    launcher_binds_hydrate_snes_pad_names(m.get(), pads, 1);
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    // The slot is the instance id plus one, so that 0 can mean no pad: 7 becomes 8.
    EXPECT_EQ(m->settings.device_slot[0], 8);
    EXPECT_STREQ(m->settings.gamepad_guid[1], "");
    EXPECT_EQ(m->settings.device_slot[1], 0);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Pad One");

    launcher_binds_hydrate_snes_pad_names(m.get(), nullptr, 0); // unplugged
    EXPECT_EQ(m->settings.device_slot[0], 0);
    EXPECT_EQ(m->pad_instance[0], 0u);
    // The kept GUID is how the pad finds its player again when it returns under a new instance id.
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    LauncherGamepad back[1] = {pad(9, "Pad One", kGuidA)};
    launcher_binds_hydrate_snes_pad_names(m.get(), back, 1);
    EXPECT_EQ(m->settings.device_slot[0], 10);
    EXPECT_EQ(m->pad_instance[0], 9u);
}

// PSX and N64 pads

TEST_F(Pads, PsxPadsForGamepadPlayers) {
    load(kSystemProfilePsx, "keybinds.ini");
    gamepad(0);
    gamepad(1);
    LauncherGamepad two[2] = {pad(1, "First", kGuidA), pad(2, "Second", kGuidB)};
    launcher_binds_sync_psx_pad_sources(m.get(), two, 2);
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    EXPECT_STREQ(m->settings.gamepad_guid[1], kGuidB);
    EXPECT_STREQ(m->texts.pad_display_name[1], "Second");

    gamepad(0);
    gamepad(1);
    // gamepad() has cleared both GUIDs, and the one pad now serves both players, unlike the SNES
    // step, which leaves the second without.
    launcher_binds_sync_psx_pad_sources(m.get(), two, 1);
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    EXPECT_STREQ(m->settings.gamepad_guid[1], kGuidA);

    // Unplugged: the GUID stays, the instance goes, the stored name shows.
    launcher_binds_sync_psx_pad_sources(m.get(), nullptr, 0);
    EXPECT_EQ(m->pad_instance[0], 0u);
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    EXPECT_STREQ(m->texts.pad_display_name[0], "First");

    // A pad called "Gamepad" never names a player; a custom stored name wins.
    LauncherGamepad plain[1] = {pad(3, "Gamepad", kGuidA)};
    launcher_binds_sync_psx_pad_sources(m.get(), plain, 1);
    EXPECT_STREQ(m->texts.pad_display_name[0], "First");
    launcher_binds_rename_psx_gamepad(m.get(), 1, "Mine");
    LauncherGamepad named[1] = {pad(3, "Device", kGuidA)};
    launcher_binds_sync_psx_pad_sources(m.get(), named, 1);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Mine");
    EXPECT_EQ(launcher_binds_psx_name_is_custom(kGuidA), 1);
    EXPECT_EQ(launcher_binds_psx_name_is_custom(""), 0);
}

TEST_F(Pads, PsxRemembersPadsWhenNoneIsConnected) {
    // Written before load(), which reads it. Gamepad does not count as a real name, so the GUID's
    // tail is shown instead.
    write_file(dir / "input.ini", std::string("[gamepads]\n") + kGuidA + " = Gamepad\n");
    load(kSystemProfilePsx, "keybinds.ini");
    gamepad(0);
    launcher_binds_sync_psx_pad_sources(m.get(), nullptr, 0);
    // The player gets the remembered pad although it is not connected; the zero instance below
    // marks it as absent.
    EXPECT_STREQ(m->settings.gamepad_guid[0], kGuidA);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Controller …10010000");
    EXPECT_EQ(m->pad_instance[0], 0u);
    EXPECT_EQ(launcher_binds_psx_known_count(), 1);
}

TEST_F(Pads, Ps2HasNoSyncButProfiles) {
    load(kSystemProfilePs2, "keybinds.ini");
    gamepad(0);
    LauncherGamepad one[1] = {pad(1, "First", kGuidA)};
    launcher_binds_sync_psx_pad_sources(m.get(), one, 1);
    EXPECT_STREQ(m->settings.gamepad_guid[0], "");
    gamepad(0, kGuidA);
    // Apply counts players from 0 here and rename below from 1; both calls mean the first player.
    launcher_binds_apply_psx_pad_profile(m.get(), 0);
    EXPECT_EQ(m->settings.deadzone[0], 10); // a pad input.ini does not know
    launcher_binds_rename_psx_gamepad(m.get(), 1, "Two");
    EXPECT_STREQ(m->texts.pad_display_name[0], "Two");
}

TEST_F(Pads, PsxLaunchSavesEveryPadsProfile) {
    load(kSystemProfilePsx, "keybinds.ini");
    gamepad(0);
    m->settings.deadzone[0] = 42;
    LauncherGamepad one[1] = {pad(5, "First", kGuidA)};
    // The player has no GUID until this step assigns the pad. The 42 already in the model must be
    // saved for that pad, not replaced by the pad's default.
    launcher_binds_prepare_psx_launch(m.get(), one, 1);
    const std::string text = read_file(dir / "input.ini");
    EXPECT_NE(text.find(std::string("[mapping.") + kGuidA + "]\ndeadzone  = 42\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(std::string(kGuidA) + " = First\n"), std::string::npos);
    EXPECT_EQ(m->pad_instance[0], 5u);
}

TEST_F(Pads, DeletingAPadProfileMovesItsPlayersToTheKeyboard) {
    load(kSystemProfilePsx, "keybinds.ini", 4);
    gamepad(0, kGuidA);
    gamepad(2, kGuidA);
    gamepad(1, kGuidB);
    launcher_binds_save_psx_gamepad(m.get(), 1);
    EXPECT_STREQ(m->texts.pad_display_name[0], "Controller …10010000");
    EXPECT_EQ(launcher_binds_psx_known_count(), 1);
    // The call names player 3, but player 1 shares the GUID and loses the pad too. Player 2 is on
    // another GUID and keeps its source.
    launcher_binds_delete_psx_gamepad(m.get(), 3);
    EXPECT_EQ(launcher_binds_psx_known_count(), 0);
    EXPECT_EQ(m->settings.source[0], 1);
    EXPECT_EQ(m->settings.source[2], 1);
    EXPECT_STREQ(m->settings.gamepad_guid[0], "");
    EXPECT_EQ(m->settings.source[1], 2);
}

TEST_F(Pads, N64PadProfiles) {
    load(kSystemProfileN64, "input.cfg");
    gamepad(0, kGuidA);
    m->settings.deadzone[0] = 30;
    std::strcpy(m->texts.pad_display_name[0], "Stick");
    // Name and deadzone are taken from the model; the rename then replaces Stick and marks the
    // name as custom.
    launcher_binds_save_n64_gamepad(m.get(), 1);
    launcher_binds_rename_n64_gamepad(m.get(), 1, "Grey");
    std::string text = read_file(dir / "input.ini");
    EXPECT_NE(text.find(std::string(kGuidA) + " = Grey\n"), std::string::npos);
    EXPECT_NE(text.find("deadzone    = 30\nname_custom = 1\n"), std::string::npos);
    launcher_binds_delete_n64_gamepad(m.get(), 1);
    EXPECT_EQ(read_file(dir / "input.ini").find(kGuidA), std::string::npos);
    EXPECT_EQ(m->settings.source[0], 1);
}

// Keyboard-profile adapters

TEST_F(Pads, DsHostHasNoProfiles) {
    // The host keeps the bindings itself, so the whole profile side answers with nothing: not even
    // Default is listed, and the stamp is 0.
    m->host.host_owns_bindings = 1;
    load(kSystemProfileNds, "keybinds.ini");
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(launcher_binds_kb_profiles_supported(m.get(), p), 0);
    EXPECT_EQ(launcher_binds_kb_profile_save_as(m.get(), 1, "Mine", 0), kKbpFailed);
    EXPECT_STREQ(launcher_binds_kb_profiles_dir(m.get()), "");
    VuiKbpName names[4];
    EXPECT_EQ(launcher_binds_kb_profile_list(m.get(), names, 4), 0);
    EXPECT_EQ(launcher_binds_kb_keys_stamp(m.get(), 1), 0u);
}

TEST_F(Pads, NesProfilesServeFourPlayers) {
    load(kSystemProfileNes, "keybinds.ini");
    // The limit is the adapter's own and not player_count, which is 2 here.
    EXPECT_EQ(launcher_binds_kb_profiles_supported(m.get(), 4), 1);
    EXPECT_EQ(launcher_binds_kb_profiles_supported(m.get(), 5), 0);
    // Player 2's keys go under [player1], which lets player 1 load them further down.
    ASSERT_EQ(launcher_binds_kb_profile_save_as(m.get(), 2, "Second", 0), kKbpDone);
    const std::string text = read_file(dir / "profiles" / "nes" / "Second.ini");
    EXPECT_TRUE(text.starts_with("# nes keyboard profile:"));
    EXPECT_NE(text.find("[player1]\nup        = W\ndown      = S\nleft      = A\nright     = D\n"
                        "a         = K\nb         = L\nstart     = \\\nselect    = Right Shift\n"),
              std::string::npos)
        << text;
    char in_use[40];
    EXPECT_EQ(launcher_binds_kb_profile_in_use(m.get(), 2, in_use, sizeof in_use), 1);
    // Second.ini holds the same keys, but the defaults take precedence.
    EXPECT_STREQ(in_use, "Default");
    ASSERT_EQ(launcher_binds_kb_profile_load(m.get(), 1, "second"), kKbpDone);
    EXPECT_STREQ(m->texts.key_text[0][0], "W");
    EXPECT_EQ(launcher_binds_kb_profile_in_use(m.get(), 1, in_use, sizeof in_use), 1);
    // The answer has the file's spelling, not the one given to the load.
    EXPECT_STREQ(in_use, "Second");
    EXPECT_EQ(launcher_binds_kb_profile_rename(m.get(), "Second", "Two"), kKbpDone);
    EXPECT_EQ(launcher_binds_kb_profile_delete(m.get(), "Two"), kKbpDone);
    const char* first = launcher_binds_kb_profiles_dir(m.get());
    // Both calls give the same pointer, so a later call may change text held from an earlier one.
    EXPECT_EQ(first, launcher_binds_kb_profiles_dir(m.get()));
}

TEST_F(Pads, GameBoyProfilesClearEverySlotFirst) {
    load(kSystemProfileGb, "runtime_prefs.ini", 1);
    // The profile names one key for up and nothing for down. Up's second slot has to be emptied,
    // or an old alternate would still work, and down returns to its default.
    write_file(dir / "profiles" / "gb" / "Arrows.ini", "[player1]\nup = I\n");
    ASSERT_EQ(launcher_binds_kb_profile_load(m.get(), 1, "Arrows"), kKbpDone);
    EXPECT_EQ(vui_gb_binds_get_slot(keys_path.c_str(), 0, 0), SDL_SCANCODE_I);
    EXPECT_EQ(vui_gb_binds_get_slot(keys_path.c_str(), 0, 1), 0);
    EXPECT_EQ(vui_gb_binds_get_slot(keys_path.c_str(), 1, 0), SDL_SCANCODE_DOWN);
    EXPECT_STREQ(m->texts.key_text[0][0], "I");
    EXPECT_EQ(launcher_binds_kb_profiles_supported(m.get(), 2), 0);
}

TEST_F(Pads, N64ProfilesShareOneLayout) {
    load(kSystemProfileN64, "input.cfg", 4);
    // The players share one key layout, so this change and save by player 3 and the later load by
    // player 1 concern the same keys.
    launcher_binds_set_button(m.get(), 3, 0, SDL_SCANCODE_P);
    ASSERT_EQ(launcher_binds_kb_profile_save_as(m.get(), 3, "Pee", 0), kKbpDone);
    const std::string text = read_file(dir / "profiles" / "n64" / "Pee.ini");
    EXPECT_NE(text.find("a         = P\n"), std::string::npos) << text;
    EXPECT_NE(text.find("z         = Left Shift, Space\n"), std::string::npos);
    EXPECT_NE(text.find("d_pad_up  = Up\n"), std::string::npos);
    EXPECT_NE(text.find("c_up      = I\n"), std::string::npos);
    // The default X comes back first, so that the P checked below has to come from the file.
    launcher_binds_reset_player(m.get(), 1);
    EXPECT_STREQ(m->texts.key_text[0][0], "X");
    ASSERT_EQ(launcher_binds_kb_profile_load(m.get(), 1, "Pee"), kKbpDone);
    EXPECT_STREQ(m->texts.key_text[3][0], "P"); // every player shows the one layout
}

TEST_F(Pads, GenericAdaptersFollowTheProfile) {
    load(kSystemProfile3do, "keybinds.ini", 1);
    const VuiKbpAdapter* a = launcher_binds_kb_adapter(m.get(), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->inputs, 11);
    EXPECT_STREQ(a->ids[6], "c");
    EXPECT_STREQ(a->ids[9], "play___pause");
    EXPECT_STREQ(a->ids[10], "stop");
    load(kSystemProfileGba, "keybinds.ini", 1);
    a = launcher_binds_kb_adapter(m.get(), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->inputs, 10);
    EXPECT_STREQ(a->ids[9], "select");

    // With another id the copy no longer gets the N64's own adapter; the generic one gives 12
    // inputs.
    LauncherSystemProfile wide = kSystemProfileN64;
    wide.id = "wide";
    m->profile = &wide;
    a = launcher_binds_kb_adapter(m.get(), nullptr);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->inputs, 12);
    LauncherSystemProfile bare = wide;
    bare.id = "bare";
    bare.button_count = 0;
    // The model points at these local copies until the load() further down sets a lasting profile.
    m->profile = &bare;
    // A profile without buttons gives no adapter, and a save then reports failure instead of
    // reaching through null.
    EXPECT_EQ(launcher_binds_kb_adapter(m.get(), nullptr), nullptr);
    EXPECT_EQ(launcher_binds_kb_profile_save_as(m.get(), 1, "x", 0), kKbpFailed);

    load(kSystemProfileSnes, "keybinds.ini", 1);
    ASSERT_EQ(launcher_binds_kb_profile_save_as(m.get(), 1, "Snes", 0), kKbpDone);
    EXPECT_NE(read_file(dir / "profiles" / "snes" / "Snes.ini").find("select    = Right Shift\n"),
              std::string::npos);
    EXPECT_NE(launcher_binds_kb_keys_stamp(m.get(), 1), 0u);
}

} // namespace
