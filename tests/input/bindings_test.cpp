// The binding facade per console kind, the generic keyboard store and the hotkeys.
#include "launcher/input/bindings.h"

#include <SDL3/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/input/keybinds.h"
#include "launcher/input/snes_pad_text.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "tests/support/temp_dir.h"

namespace {

// Default key labels in the order of the DS profile's inputs, not in the store's order: input 4 is
// button a, on key X.
const char* const kDsKeys[12] = {"Up", "Down", "Left", "Right", "X",      "Z",
                                 "S",  "A",    "C",    "V",     "Return", "Right Shift"};

// A temporary folder made current, with the generic store back on its defaults.
class Bindings : public testing::Test {
protected:
    TempDir dir{"binds"};
    // Read before SetUp moves into the temporary folder. TearDown goes back there before dir is
    // destroyed, so the folder being removed is no longer the current one.
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        // The keyboard store belongs to the process, not to the model, so keys bound by one test
        // would otherwise show up in the next.
        for (int p = 1; p <= 8; ++p) vortiqui_keybinds_reset_player(p);
        std::memset(m.get(), 0, sizeof *m);
    }
    void TearDown() override { std::filesystem::current_path(old_cwd); }
    // Sets only the two facts the facade goes by, without launcher_model_init. The model keeps a
    // pointer to the profile, so the profile has to outlive its use.
    void console(const LauncherSystemProfile& profile, bool host_arrays) {
        m->profile = &profile;
        m->host.host_owns_bindings = host_arrays ? 1 : 0;
    }
    // The facade borrows the path for the life of the process, as it does the host's.
    std::string config_file = (dir / "config.ini").string();
    const char* config() const { return config_file.c_str(); }
};

// keybinds.ini is the store of a host that leaves the bindings to the launcher.
TEST_F(Bindings, DsStartUpWritesKeybindsAndFillsTwelveLabelsPerPlayer) {
    console(kSystemProfileNds, false);
    // The message is printed during the load, so the capture has to start before it.
    testing::internal::CaptureStdout();
    launcher_binds_load(m.get(), nullptr, nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[Keybinds] Wrote keybinds.ini"),
              std::string::npos);
    const std::string file = read_file(dir / "keybinds.ini");
    // The header a player reads when editing the file by hand, line for line.
    EXPECT_TRUE(file.starts_with(
        "# Controller Keybinds\n"
        "# Edit values to customize. Restart the game to apply.\n"
        "# Use SDL key names. Common: A B C ... Z, 0-9, F1-F12, Up Down Left Right,\n"
        "# Return, Tab, Space, Left Shift, Right Shift, Left Ctrl, Right Ctrl,\n"
        "# Backspace, Escape, Backslash. Use \"None\" to leave a button unbound.\n"
        "#\n"
        "# l2/r2/l3/r3 are only used by systems with a deeper button set than\n"
        "# SNES (e.g. PSX L2/R2 shoulders, L3/R3 stick clicks); harmless if unused.\n"
        "#\n"
        "# Both players default to the same keys. Only a player whose Input\n"
        "# source is Keyboard reads them, so this is not a conflict unless you\n"
        "# put BOTH players on the keyboard -- rebind one if you do.\n"
        "\n[player1]\n"))
        << file;
    // The file lists buttons in store order, beginning with a, while the labels checked below
    // begin with Up.
    EXPECT_NE(file.find("[player1]\na       = X\nb       = Z\n"), std::string::npos);
    EXPECT_NE(file.find("[player2]\n"), std::string::npos);
    // Players 3 to 8 have no default keys and get no section. Their labels still read "(unbound)"
    // rather than staying empty.
    EXPECT_EQ(file.find("[player3]"), std::string::npos);
    EXPECT_NE(file.find("select  = Right Shift\nup      = Up\n"), std::string::npos);
    for (int p = 0; p < 8; ++p)
        for (int i = 0; i < 12; ++i)
            EXPECT_STREQ(m->texts.key_text[p][i], p < 2 ? kDsKeys[i] : "(unbound)")
                << p << " " << i;
    // No config path was given, so these are the built-in hotkeys. Index 5 has no default and
    // shows an empty text, not "(unbound)".
    EXPECT_STREQ(m->texts.hotkey_text[0], "Alt+Return");
    EXPECT_STREQ(m->texts.hotkey_text[5], "");
    EXPECT_STREQ(m->texts.hotkey_text[20], "PrintScreen");
}

// A host that keeps the bindings in its own settings gets no keybinds.ini: the file would list
// keys the window neither shows nor reads. A reset or capture writes none later either.
TEST_F(Bindings, HostOwnedBindingsWriteNoKeybindsFile) {
    console(kSystemProfileNds, true);
    launcher_binds_load(m.get(), nullptr, nullptr);
    launcher_binds_reset_player(m.get(), 1);
    launcher_binds_set_button(m.get(), 1, 0, SDL_SCANCODE_W);
    EXPECT_FALSE(std::filesystem::exists(dir / "keybinds.ini"));
}

// Follows one key through the whole chain: settings in, capture of row 4, then commit into the
// record that goes back to the host.
TEST_F(Bindings, DsCapturedKeyReachesTheReturnedSettings) {
    VortiqLauncherCConfig config{};
    config.platform_label = "NINTENDO DS";
    config.host_owns_bindings = 1;
    config.max_players = 1;
    VortiqLauncherCSettings settings{};
    launcher_model_init(m.get(), &settings, &config, nullptr);
    // The profile is chosen from the platform label. Row 4 below means nothing under another
    // profile, so the test stops here if the choice is wrong.
    ASSERT_EQ(m->profile, &kSystemProfileNds);
    launcher_binds_load(m.get(), nullptr, nullptr);
    launcher_model_begin_capture(m.get(), 4);
    launcher_model_set_captured_key(m.get(), SDL_SCANCODE_J);
    // A fresh zeroed record, so the key found in it can only have come from the commit.
    VortiqLauncherCSettings out{};
    launcher_model_commit(m.get(), &out);
    EXPECT_EQ(out.key_bindings[0][4], SDL_SCANCODE_J);
    // Pairs with launcher_model_init above; the tests that fill the model through console() have
    // nothing to release.
    launcher_model_release(m.get());
}

TEST_F(Bindings, ExistingKeybindsAreReadNotReplaced) {
    // Section names must match in case, so "[Player2]" is passed over and player 2 keeps the
    // default Up. Button names are looser: KeybindsFileValues reads "A" as a.
    write_file(dir / "keybinds.ini", "[player1]\nup = W\n[Player2]\nup = I\n");
    console(kSystemProfileNds, false);
    launcher_binds_load(m.get(), nullptr, nullptr);
    EXPECT_STREQ(m->texts.key_text[0][0], "W");
    EXPECT_STREQ(m->texts.key_text[1][0], "Up"); // "Player2" is not a section the store knows
    // Loading must leave a player's file byte for byte as it was, including the section that was
    // not understood.
    EXPECT_EQ(read_file(dir / "keybinds.ini"), "[player1]\nup = W\n[Player2]\nup = I\n");
}

TEST_F(Bindings, UnwritableKeybindsCostOneLineOnStandardError) {
    console(kSystemProfileNds, false);
    // The parent folder does not exist, so the file can be neither read nor created.
    const std::string path = (dir / "missing" / "keybinds.ini").string();
    testing::internal::CaptureStderr();
    launcher_binds_load(m.get(), nullptr, path.c_str());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("[Keybinds] cannot write"), std::string::npos);
    EXPECT_STREQ(m->texts.key_text[0][0], "Up"); // the labels show what memory holds
}

// A keybinds.ini that is there but cannot be read is never taken for a missing one: it costs one
// line, and no save writes the defaults or a change over it.
TEST_F(Bindings, UnreadableKeybindsAreLeftAloneWithOneLine) {
    std::filesystem::create_directories(dir / "keybinds.ini"); // there, and not a readable file
    console(kSystemProfileNds, false);
    // One capture spans the load, the change and the save, so a second message from either of the
    // later calls would break the count of one.
    testing::internal::CaptureStderr();
    vortiqui_keybinds_init_path(nullptr);
    vortiqui_keybinds_set_button(1, 0, SDL_SCANCODE_W);
    vortiqui_keybinds_save();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("[Keybinds] cannot read keybinds.ini"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "keybinds.ini"));
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 0), SDL_SCANCODE_W); // memory keeps the change
}

#ifndef _WIN32
// Left out on Windows, which does not let a process remove its own current folder. Elsewhere the
// removal works and relative paths then lead nowhere.
TEST_F(Bindings, UnwritableWorkingFolderCostsOneLine) {
    // The working folder itself is gone: nothing can be created in it.
    const auto gone = dir / "gone";
    std::filesystem::create_directories(gone);
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    console(kSystemProfileNds, false);
    testing::internal::CaptureStderr();
    launcher_binds_load(m.get(), nullptr, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_STREQ(m->texts.key_text[0][11], "Right Shift");
}
#endif

TEST_F(Bindings, TooLongHostPathDisablesWriting) {
    console(kSystemProfileNds, false);
    // Far longer than the store accepts for a path. The key set further down still reaches memory
    // and its label.
    const std::string path(5000, 'k');
    testing::internal::CaptureStderr();
    launcher_binds_load(m.get(), nullptr, path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Keybinds] Host keyboard-bind path is too long\n");
    launcher_binds_set_button(m.get(), 1, 0, SDL_SCANCODE_W);
    EXPECT_STREQ(m->texts.key_text[0][0], "W");
    // A refused path must not make the store fall back to keybinds.ini in the working folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "keybinds.ini"));
}

// One profile id and ownership flag, with whether the facade should then use the arrays in the
// settings record.
struct HostArrayCase {
    const char* name;
    const char* id;
    bool flag;
    bool host_array;
};

// It takes both halves: a Wii or GameCube id, compared without regard to case, and the host's
// flag. "gc" and "nds" fail by id, "gamecube" without the flag fails by flag.
const HostArrayCase kHostArray[] = {
    {"Wii", "wii", true, true},
    {"NintendoWii", "nintendowii", true, true},
    {"GameCubeMixedCase", "GameCube", true, true},
    {"Gcn", "GCN", true, true},
    {"GcIsNot", "gc", true, false},
    {"GameCubeWithoutFlag", "gamecube", false, false},
    {"DsIsNot", "nds", true, false},
};

class HostArray : public Bindings, public testing::WithParamInterface<HostArrayCase> {};

TEST_P(HostArray, Classification) {
    // A local copy, so that the id can be swapped without touching the shared profile.
    LauncherSystemProfile profile = kSystemProfileWii;
    profile.id = GetParam().id;
    console(profile, GetParam().flag);
    EXPECT_EQ(launcher_binds_host_array(m.get()), GetParam().host_array);
    // The model belongs to the fixture and outlives the local profile, so the pointer is cleared
    // before it dangles.
    m->profile = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, HostArray, testing::ValuesIn(kHostArray),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bindings, HostArrayWritesTheSettingsArraysWithinLimits) {
    console(kSystemProfileWii, true);
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "keybinds.ini"));
    EXPECT_STREQ(m->texts.key_text[0][0], ""); // the screens read the arrays
    // Valid rows run from 0 to rows - 1, which makes rows itself the first index that must be
    // refused.
    const int rows = launcher_model_active_button_count(m.get(), 1);
    ASSERT_GT(rows, 2);
    // A mouse button is stored as 512 plus its number. 517 is button 5, the highest one taken; 518
    // would be button 6 and leaves its cell at 0.
    launcher_binds_set_button(m.get(), 2, 1, 517);
    launcher_binds_set_button(m.get(), 2, 2, 518);
    // The row one past the end and a ninth player both lie outside the table.
    launcher_binds_set_button(m.get(), 2, rows, 4);
    launcher_binds_set_button(m.get(), 9, 0, 4);
    EXPECT_EQ(m->settings.key_bindings[1][1], 517);
    EXPECT_EQ(m->settings.key_bindings[1][2], 0);
    struct Pad {
        int kind, index, direction;
        int32_t code;
    };
    // Kind 1 is a button, stored as index + 1, so 31 gives 32 and index 32 is refused. Kind 2 is
    // an axis, stored as 100 + 2 * index, plus 1 for the positive side: axis 5 gives 110 or 111.
    // An axis needs a direction and an index of at most 5. Kind 0 unbinds with code 0, and kind 3
    // is refused.
    const Pad pads[] = {{2, 5, 1, 111}, {2, 5, -1, 110}, {2, 5, 0, -1},  {2, 6, 1, -1},
                        {1, 0, 0, 1},   {1, 31, 0, 32},  {1, 32, 0, -1}, {1, -1, 0, -1},
                        {0, 0, 0, 0},   {3, 0, 0, -1}};
    for (const Pad& p : pads) {
        // A refused call must leave the cell alone, and -1 is no code, so it can be told from the
        // 0 of an unbound row.
        m->settings.pad_bindings[0][0] = -1;
        launcher_binds_set_pad_button(m.get(), 1, 0, p.kind, p.index, p.direction);
        EXPECT_EQ(m->settings.pad_bindings[0][0], p.code) << p.kind << " " << p.index;
    }
    // A marker in the cell just past the last row shows that the call below does not write there.
    m->settings.pad_bindings[0][rows] = 7;
    launcher_binds_set_pad_button(m.get(), 1, rows, 1, 0, 0);
    EXPECT_EQ(m->settings.pad_bindings[0][rows], 7);
}

TEST_F(Bindings, SaturnWithHostArraysTouchesNothing) {
    console(kSystemProfileSaturn, true);
    write_file(dir / "config.ini", "[KeyMap]\nFullscreen = F11\n");
    // Markers in both label tables. The config file names F11 for Fullscreen, so a load that read
    // it would replace the first one.
    std::strcpy(m->texts.hotkey_text[0], "kept");
    std::strcpy(m->texts.key_text[0][0], "kept");
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_STREQ(m->texts.hotkey_text[0], "kept");
    EXPECT_STREQ(m->texts.key_text[0][0], "kept");
    EXPECT_FALSE(std::filesystem::exists(dir / "keybinds.ini"));
}

struct GenericCase {
    const char* name;
    const LauncherSystemProfile* profile;
    int inputs;  // labels kept per player
    int a_input; // the profile input that is button a
};

// The store has more buttons than some consoles: 3DO shows 11 of them and Game Boy Advance 10.
// Input 4 is button a in each of these profiles.
const GenericCase kGeneric[] = {
    {"Snes", &kSystemProfileSnes, 12, 4},
    {"ThreeDo", &kSystemProfile3do, 11, 4},
    {"Gba", &kSystemProfileGba, 10, 4},
    {"Nds", &kSystemProfileNds, 12, 4},
};

class Generic : public Bindings, public testing::WithParamInterface<GenericCase> {};

TEST_P(Generic, SetLabelSaveAndReset) {
    const GenericCase& c = GetParam();
    console(*c.profile, false);
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_STREQ(m->texts.key_text[1][c.a_input], "X");
    // One past the console's last input, where no label may be written.
    EXPECT_STREQ(m->texts.key_text[0][c.inputs], "");
    launcher_binds_set_button(m.get(), 2, c.a_input, 513);
    EXPECT_STREQ(m->texts.key_text[1][c.a_input], "Mouse1");
    // The facade turned profile input 4 into store button 0. 513 is mouse button 1, named Mouse1
    // in the label and the file.
    EXPECT_EQ(vortiqui_keybinds_get_button(2, 0), 513);
    EXPECT_NE(read_file(dir / "keybinds.ini").find("[player2]\na       = Mouse1\n"),
              std::string::npos);
    launcher_binds_set_button(m.get(), 2, c.inputs, 4); // past the table: nothing
    launcher_binds_set_button(m.get(), 0, 0, 4);
    EXPECT_STREQ(m->texts.key_text[0][c.inputs], "");
    // The store itself reads player 0 as player 1, so the facade has to drop player 0 first.
    // Button 8 is up and still holds its default.
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 8), SDL_SCANCODE_UP);
    launcher_binds_reset_player(m.get(), 2);
    EXPECT_STREQ(m->texts.key_text[1][c.a_input], "X");
    // The reset is saved at once; no separate save call is needed.
    EXPECT_NE(read_file(dir / "keybinds.ini").find("[player2]\na       = X\n"), std::string::npos);
    // A code without an SDL name shows "(unbound)".
    launcher_binds_set_button(m.get(), 3, 0, 511);
    EXPECT_STREQ(m->texts.key_text[2][0], "(unbound)");
}

INSTANTIATE_TEST_SUITE_P(Cases, Generic, testing::ValuesIn(kGeneric),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bindings, KeybindsFileValues) {
    // Mixes Windows line ends, a comment, missing spaces, odd case, an empty value, a key name SDL
    // does not know and a button the store does not know.
    write_file(dir / "keybinds.ini",
               "; comment\r\n[player1]\r\nA = mouse3\r\nstart=enter\r\n"
               "select =\r\nl2 = nokey\r\nbogus = X\r\n[player5]\r\n"
               "up = None\r\n");
    vortiqui_keybinds_init_path(nullptr);
    // 515 is 512 + 3, mouse button 3, read from the lower-case "mouse3".
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 0), 515);
    // "enter" is accepted as another name for Return, scancode 40.
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 6), 40);
    // An empty value unbinds select; it does not leave the default Right Shift in place.
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 7), 0);
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 12), 0);
    EXPECT_EQ(vortiqui_keybinds_get_button(0, 0), 515); // player 0 is player 1
    // Player 9 answers with a bound start key, so it is not cut down to player 8, whose keys are
    // unbound by default.
    EXPECT_EQ(vortiqui_keybinds_get_button(9, 6), 40);
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 16), 0);
    vortiqui_keybinds_save();
    const std::string file = read_file(dir / "keybinds.ini");
    // A section found in the file is written again even though its keys are all None. Player 6 was
    // not in the file and gets none.
    EXPECT_NE(file.find("[player5]\na       = None\n"), std::string::npos);
    EXPECT_EQ(file.find("[player6]"), std::string::npos);
    EXPECT_NE(file.find("a       = Mouse3\n"), std::string::npos);
    // Indexed by scancode. Player 1's a is on mouse code 515, past the end of this array, so only
    // start can come from it.
    bool keys[512] = {};
    keys[SDL_SCANCODE_RETURN] = true;
    // The bits of the result have their own order: start is store button 6 but bit 8, and a is
    // store button 0 but bit 3, value 8.
    EXPECT_EQ(vortiqui_keybinds_read_player(keys, 1), 1u << 8);
    EXPECT_EQ(vortiqui_keybinds_read_player(nullptr, 1), 0u);
    vortiqui_keybinds_set_button(2, 0, SDL_SCANCODE_X);
    keys[SDL_SCANCODE_X] = true;
    EXPECT_EQ(vortiqui_keybinds_read_player(keys, 2), 8u | 1u << 8); // a, and start held
}

TEST_F(Bindings, KeybindsLongLineSkippedWhole) {
    // The spaces join "up = W" and "down = S" into one overlong line. A reader that took it in
    // pieces could mistake the tail for a line of its own, so both buttons must keep their
    // defaults while the next line still counts.
    write_file(dir / "keybinds.ini",
               "[player1]\nup = W" + std::string(300, ' ') + "down = S\nleft = J\n");
    vortiqui_keybinds_init_path(nullptr);
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 8), SDL_SCANCODE_UP);
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 9), SDL_SCANCODE_DOWN);
    EXPECT_EQ(vortiqui_keybinds_get_button(1, 10), SDL_SCANCODE_J);
}

TEST_F(Bindings, HotkeysReadFromKeyMap) {
    // Only lines under KeyMap count, so the Fullscreen before it and the Reset after it are passed
    // over. Section and key names match without regard to case here.
    write_file(dir / "config.ini",
               "[Other]\nFullscreen = X\n[keymap]\nfullscreen=ctrl+f\n"
               "Reset = none\r\nPause =\nTurbo = F11 # fast\n"
               "  Screenshot\t= F12\t\r\n# Rewind = F1\n[Next]\nReset = Q\n");
    console(kSystemProfileNds, true);
    launcher_binds_load(m.get(), config(), nullptr);
    // The value is shown as typed, not rewritten as "Ctrl+F".
    EXPECT_STREQ(m->texts.hotkey_text[0], "ctrl+f");
    EXPECT_STREQ(m->texts.hotkey_text[1], "(unbound)");
    EXPECT_STREQ(m->texts.hotkey_text[2], "(unbound)");
    EXPECT_STREQ(m->texts.hotkey_text[4], "F11");
    EXPECT_STREQ(m->texts.hotkey_text[20], "F12");
    // The Rewind line is commented out, so the default stays. That differs from an empty value,
    // which unbinds Pause above.
    EXPECT_STREQ(m->texts.hotkey_text[14], "F8");
    EXPECT_STREQ(m->texts.hotkey_text[3], "P");
}

TEST_F(Bindings, PsxShortcutKeysFromKeyMap) {
    write_file(dir / "config.ini",
               "[KeyMap]\nRewind = F6\nSaveStateMenu = Ctrl+F6\nTurbo = Q\nTurboToggle = W\n");
    console(kSystemProfilePsx, false);
    // Set before the load, which fills only as many shortcut keys as the host announces.
    m->host.host_shortcut_count = 2;
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_STREQ(m->texts.hotkey_text[14], "F6");
    EXPECT_EQ(m->settings.host_shortcut_keys[0], SDL_SCANCODE_F6);
    EXPECT_STREQ(m->texts.hotkey_text[15], "Ctrl+F6");
    // A shortcut holds a single key, so the chord stays in the hotkey label and the shortcut
    // itself is left unbound.
    EXPECT_EQ(m->settings.host_shortcut_keys[1], 0);
    // The default is kept apart from the current key; 64 is SDL's scancode for F7.
    EXPECT_EQ(m->host_facts.shortcut_key_defaults[1], 64);
    EXPECT_STREQ(m->texts.hotkey_text[4], "Q"); // hotkey only: two shortcuts
    EXPECT_EQ(m->settings.host_shortcut_keys[2], 0);
}

struct ChordCase {
    const char* name;
    int32_t key;
    uint32_t mods;
    const char* file;
    const char* shown;
};

// Left and right modifiers count alike and are written in the order Ctrl, Alt, Shift. The GUI key
// and caps lock are dropped. Without a key, a held Ctrl gives None and not half a chord.
const ChordCase kChords[] = {
    {"AltReturn", SDLK_RETURN, SDL_KMOD_LALT, "Alt+Return", "Alt+Return"},
    {"AllModifiersInOrder", SDLK_RETURN, SDL_KMOD_RSHIFT | SDL_KMOD_RCTRL | SDL_KMOD_LALT,
     "Ctrl+Alt+Shift+Return", "Ctrl+Alt+Shift+Return"},
    {"OtherModifiersIgnored", SDLK_F5, SDL_KMOD_GUI | SDL_KMOD_CAPS, "F5", "F5"},
    {"NoKeyIsNone", 0, SDL_KMOD_LCTRL, "None", "(unbound)"},
};

class Chords : public Bindings, public testing::WithParamInterface<ChordCase> {};

TEST_P(Chords, WrittenAndShown) {
    console(kSystemProfileSnes, false);
    write_file(dir / "config.ini", "[KeyMap]\n# mine\nFullscreen = Alt+Return\n");
    launcher_binds_load(m.get(), config(), nullptr);
    launcher_binds_set_hotkey(m.get(), 0, GetParam().key, GetParam().mods);
    // Comparing the whole file shows that the old line was replaced where it stood and that the
    // player's own comment survived.
    EXPECT_EQ(read_file(dir / "config.ini"),
              std::string("[KeyMap]\n# mine\nFullscreen = ") + GetParam().file + "\n");
    EXPECT_STREQ(m->texts.hotkey_text[0], GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, Chords, testing::ValuesIn(kChords),
                         [](const auto& info) { return std::string(info.param.name); });

// Every key SDL names, alone and in a chord, comes back from the settings file: "#" is a
// key there, not the start of a comment, while " # note" after a value still is one.
TEST_F(Bindings, EveryNamedKeyChordReadsBack) {
    console(kSystemProfileSnes, false);
    launcher_binds_load(m.get(), config(), nullptr);
    for (int sc = 1; sc < SDL_SCANCODE_COUNT; ++sc) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc), 0, false);
        // The file stores keys by name, so scancodes without a key or a name cannot be written and
        // are skipped.
        if (!key || !*SDL_GetKeyName(key)) continue;
        launcher_binds_set_hotkey(m.get(), 0, static_cast<int32_t>(key), SDL_KMOD_LCTRL);
        launcher_binds_set_hotkey(m.get(), 1, static_cast<int32_t>(key), 0);
        // Copied now, because the load below fills the label buffers again.
        const std::string chord = m->texts.hotkey_text[0], alone = m->texts.hotkey_text[1];
        launcher_binds_load(m.get(), config(), nullptr);
        EXPECT_EQ(m->texts.hotkey_text[0], chord);
        EXPECT_EQ(m->texts.hotkey_text[1], alone);
    }
    // The first "#" after "Ctrl+" is the key and the second starts a comment. Alone, "#" is the
    // key; followed by a space and text it is a comment, which leaves Pause empty.
    write_file(dir / "config.ini",
               "[KeyMap]\nFullscreen = Ctrl+# # mine\nReset = #\nPause = # off\n");
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_STREQ(m->texts.hotkey_text[0], "Ctrl+#");
    EXPECT_STREQ(m->texts.hotkey_text[1], "#");
    EXPECT_STREQ(m->texts.hotkey_text[2], "(unbound)");
}

// PlayStation shortcut keys whose names hold "+" or "," are keys, not chords.
TEST_F(Bindings, PsxShortcutKeysWithPlusOrCommaInTheirNames) {
    console(kSystemProfilePsx, false);
    m->host.host_shortcut_count = 3;
    launcher_binds_load(m.get(), config(), nullptr);
    // SDL calls these keys "Keypad +", "," and "Keypad ,", so splitting the value at a plus or
    // comma would lose them. The second load proves the way back through the file.
    launcher_binds_set_assist_key(m.get(), 0, SDL_SCANCODE_KP_PLUS);
    launcher_binds_set_assist_key(m.get(), 1, SDL_SCANCODE_COMMA);
    launcher_binds_set_assist_key(m.get(), 2, SDL_SCANCODE_KP_COMMA);
    launcher_binds_load(m.get(), config(), nullptr);
    EXPECT_EQ(m->settings.host_shortcut_keys[0], SDL_SCANCODE_KP_PLUS);
    EXPECT_EQ(m->settings.host_shortcut_keys[1], SDL_SCANCODE_COMMA);
    EXPECT_EQ(m->settings.host_shortcut_keys[2], SDL_SCANCODE_KP_COMMA);
}

TEST(SnesPadText, ValuesCutAtWholeCharacters) {
    const std::string text = "[Controller.abc]\nName = \xC3\xA9\xC3\xA9\xC3\xA9\n";
    // Five bytes fit beside the terminator. Each character takes two bytes, so two of them fill
    // four, and the third is left out whole instead of being cut in half.
    char out[6];
    EXPECT_EQ(snes_pad_value_from_text(text, "abc", "name", out, sizeof out), 1);
    EXPECT_STREQ(out, "\xC3\xA9\xC3\xA9");
    char whole[16];
    EXPECT_EQ(snes_pad_value_from_text(text, "abc", "name", whole, sizeof whole), 1);
    EXPECT_STREQ(whole, "\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(Bindings, HotkeyIndexOutOfRangeWritesNothing) {
    console(kSystemProfileSnes, false);
    launcher_binds_load(m.get(), config(), nullptr);
    // Hotkeys run from 0 to 20, so 21 and -1 are the nearest indexes outside.
    launcher_binds_set_hotkey(m.get(), 21, SDLK_A, 0);
    launcher_binds_set_hotkey(m.get(), -1, SDLK_A, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "config.ini"));
}

TEST_F(Bindings, AssistKeysOnlyForPlayStationHosts) {
    console(kSystemProfilePsx, false);
    m->host.host_shortcut_count = 4;
    launcher_binds_load(m.get(), config(), nullptr);
    launcher_binds_set_assist_key(m.get(), 0, 514);
    launcher_binds_set_assist_key(m.get(), 3, SDL_SCANCODE_F10);
    // Mouse button 2, code 514, stays in memory, but the hotkey line for it says None. The file
    // gains only the two lines that were set.
    EXPECT_EQ(read_file(dir / "config.ini"), "[KeyMap]\nRewind = None\nTurboToggle = F10\n");
    EXPECT_EQ(m->settings.host_shortcut_keys[0], 514);
    EXPECT_EQ(m->settings.host_shortcut_keys[3], SDL_SCANCODE_F10);
    console(kSystemProfileSnes, false);
    launcher_binds_set_assist_key(m.get(), 1, SDL_SCANCODE_F1);
    // Other consoles ignore the call, so the second shortcut keeps the default 64 that the earlier
    // PlayStation load gave it.
    EXPECT_EQ(m->settings.host_shortcut_keys[1], 64);
}

} // namespace
