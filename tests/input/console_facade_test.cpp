// Every console's store reached through the binding facade: start-up fills the labels from the
// store's file, a key and a pad binding reach the file and the labels, and a reset brings the
// defaults back.
#include <SDL3/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/input/bindings.h"
#include "launcher/input/keybinds.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "tests/support/temp_dir.h"

namespace {

// GUID of player 1's pad. The psx row spells out these digits again in the section header it
// expects, and the GBA test searches for their start, so all three change together.
constexpr const char* kGuid = "03000000aabbccdd0000000000000000";

// Names the label array a row's pad binding shows up in. label() turns it into a lookup; rows with
// pad_input -1 still fill it in, but it is not read for them.
enum Cache { kKey, kKeyAlt, kPad, kPadAlt };

// One console's run through the facade. A pad_input of -1 switches off every pad step in the test,
// which is why the pad strings of such rows may be null.
struct ConsoleCase {
    const char* name;
    const LauncherSystemProfile* profile;
    const char* keys_file; // the store's file, given as the host's keybinds path
    int input;             // the input the case binds, in the profile's order
    const char* key_label; // its primary key label after start-up
    int32_t key;           // the key bound to player 1's input
    const char* key_file;  // the store file's text after that
    Cache pad_cache;       // where the pad binding shows
    // Kind 1 is a button and kind 2 an axis, where the direction gives the side. In the n64 row
    // kind 2, index 0, direction -1 shows as "leftx-" and is stored as "axis-:0".
    int pad_input, pad_slot, pad_kind, pad_index, pad_direction;
    const char* pad_label;    // after start-up
    const char* pad_set;      // after the pad binding
    const char* pad_file;     // the file the pad binding reaches
    const char* pad_file_has; // and what it then holds
    const char* reset_key;    // player 1's key label after a reset
    const char* reset_pad;    // and the pad label
};

// The key_file texts hold scancodes as numbers for some stores: W is 26 in the n64 row, J is 13 in
// the genesis row. The reset columns differ by console: psx, n64 and gba keep the bound key and
// reset the pad, while genesis and snes put both back. In the snes row X stands twice in Controls,
// because binding it to input 4 leaves its older place alone.
const ConsoleCase kConsoles[] = {
    {"psx", &kSystemProfilePsx, "keybinds.ini", 6, "X", SDL_SCANCODE_W, "cross     = W\n", kPad, 0,
     0, 1, 1, 0, "dpup", "b", "input.ini", "[mapping.03000000aabbccdd0000000000000000]\n",
     // A pad player's reset resets the pad and leaves the keys.
     "W", "dpup"},
    {"n64", &kSystemProfileN64, "input.cfg", 12, "J", SDL_SCANCODE_W, "kb.C_LEFT.0=key:26\n", kPad,
     12, 0, 2, 0, -1, "rightx-", "leftx-", "input.cfg", "pad.C_LEFT.0=axis-:0\n", "W", "rightx-"},
    {"nes", &kSystemProfileNes, "keybinds.ini", 4, "Z", 513, "[player1]\na = Mouse1\n", kKey, -1, 0,
     0, 0, 0, nullptr, nullptr, nullptr, nullptr, "Z", nullptr},
    {"genesis", &kSystemProfileGenesis, "settings.ini", 4, "Z", SDL_SCANCODE_J, "key.A = 13\n",
     kPad, 4, 0, 2, 0, -1, "b", "leftx-", "settings.ini", "pad.A = axis:0:-\n", "Z", "b"},
    {"gb", &kSystemProfileGb, "runtime_prefs.ini", 4, "Z", SDL_SCANCODE_M, "keyboard.a.0", kKeyAlt,
     -1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, "Z", nullptr},
    {"gba", &kSystemProfileGba, "keybinds.ini", 4, "X", SDL_SCANCODE_M, "a       = M\n", kPadAlt, 3,
     1, 1, 1, 0, "(unbound)", "b", "input.ini", "right_alt   = b\n", "M", "(unbound)"},
    {"snes", &kSystemProfileSnes, "keybinds.ini", 4, "X", SDL_SCANCODE_M, "a       = M\n", kPad, 4,
     0, 1, 2, 0, "B", "X", "config.ini",
     "Controls = DpadUp, DpadDown, DpadLeft, DpadRight, Back, "
     "Start, X, A, Y, X, Lb, Rb\n",
     "X", "B"},
    {"3do", &kSystemProfile3do, "keybinds.ini", 10, "Right Shift", SDL_SCANCODE_M, "select  = M\n",
     kKey, -1, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, "Right Shift", nullptr},
};

// Gives the label the facade should show for a key. Codes from 513 up lie past SDL's scancodes and
// stand for mouse buttons; each gets "Mouse1" here, so a row that binds another mouse button needs
// its own name.
const char* name_of(int32_t key) {
    return key >= 513 ? "Mouse1" : SDL_GetScancodeName(static_cast<SDL_Scancode>(key));
}

// Runs each row in its own temporary directory with a zeroed model. The old working directory is
// saved while the fixture is constructed, before SetUp moves away from it.
class ConsoleFacade : public testing::TestWithParam<ConsoleCase> {
protected:
    TempDir dir{"facade"};
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // The facade keeps the host's paths by reference for the life of the process.
    static inline std::string keys_path, config_path;

    void SetUp() override {
        // Whatever the facade opens by a relative name now lands in the temporary directory and
        // not beside the test binary.
        std::filesystem::current_path(dir.path());
        // This store takes no path or handle here, so its bindings live outside the fixture.
        // Resetting its players, counted from 1, keeps one case's keys out of the next.
        for (int p = 1; p <= 8; ++p) vortiqui_keybinds_reset_player(p);
        // Has to come before the fields below are set, as it wipes the whole model. Zeroing it
        // this way is valid only while LauncherModel stays trivially copyable.
        std::memset(m.get(), 0, sizeof *m);
        m->profile = GetParam().profile;
        m->player_count = 2;
        keys_path = (dir / GetParam().keys_file).string();
        config_path = (dir / "config.ini").string();
    }
    // Runs before the members are destroyed, so the process has already left the directory when
    // dir goes away.
    void TearDown() override { std::filesystem::current_path(old_cwd); }
    // Reads player 1's label. The arrays count players from 0 while the facade's calls count from
    // 1, so row 0 here belongs to player 1 there.
    const char* label(Cache cache, int input) const {
        switch (cache) {
        case kKey: return m->texts.key_text[0][input];
        case kKeyAlt: return m->texts.key_text_alt[0][input];
        case kPad: return m->texts.pad_text[0][input];
        case kPadAlt: return m->texts.pad_text_alt[0][input];
        }
        // Not reached for the four Cache values; it gives the function a result on every path.
        return "";
    }
};

// Follows one binding through load, set, save, reload and reset. For genesis, input 4 starts as
// "Z", becomes "J" with "key.A = 13" in the file, still reads "J" after the second load and is "Z"
// again after the reset.
TEST_P(ConsoleFacade, LoadLabelSetResetSave) {
    const ConsoleCase& c = GetParam();
    if (c.pad_input >= 0) {
        // Source 2 makes player 1 a pad player. Both this and the GUID are set before the load,
        // because pad bindings are stored only for a player with a GUID.
        m->settings.source[0] = 2;
        std::strcpy(m->settings.gamepad_guid[0], kGuid);
    }
    // The test has written no file yet, so the labels checked next are the store's defaults.
    launcher_binds_load(m.get(), config_path.c_str(), keys_path.c_str());
    EXPECT_STREQ(m->texts.key_text[0][c.input], c.key_label);
    if (c.pad_input >= 0) {
        EXPECT_STREQ(label(c.pad_cache, c.pad_input), c.pad_label);
    }

    launcher_binds_set_button(m.get(), 1, c.input, c.key);
    EXPECT_STREQ(m->texts.key_text[0][c.input], name_of(c.key));
    // Searches for a part of the text, since the file also holds the other bindings. On failure
    // the whole file is printed.
    EXPECT_NE(read_file(keys_path).find(c.key_file), std::string::npos) << read_file(keys_path);

    if (c.pad_input >= 0) {
        launcher_binds_set_pad_button_slot(m.get(), 1, c.pad_input, c.pad_slot, c.pad_kind,
                                           c.pad_index, c.pad_direction);
        EXPECT_STREQ(label(c.pad_cache, c.pad_input), c.pad_set);
        // Read by its own name because some consoles keep pads apart from keys: psx and gba use
        // input.ini and snes config.ini, while n64 and genesis share the key file.
        const std::string pad_file = read_file(dir / c.pad_file);
        EXPECT_NE(pad_file.find(c.pad_file_has), std::string::npos) << pad_file;
    }

    // The files alone carry the bindings into the next run.
    std::memset(m->texts.key_text, 0, sizeof m->texts.key_text);
    // With the labels emptied, text left over from the set calls cannot satisfy the checks after
    // the load.
    std::memset(m->texts.pad_text, 0, sizeof m->texts.pad_text);
    std::memset(m->texts.pad_text_alt, 0, sizeof m->texts.pad_text_alt);
    launcher_binds_load(m.get(), config_path.c_str(), keys_path.c_str());
    EXPECT_STREQ(m->texts.key_text[0][c.input], name_of(c.key));
    if (c.pad_input >= 0) {
        EXPECT_STREQ(label(c.pad_cache, c.pad_input), c.pad_set);
    }

    // Player 1 is still a pad player here when the row has a pad binding, and that decides for
    // some consoles whether the key is reset too.
    launcher_binds_reset_player(m.get(), 1);
    EXPECT_STREQ(m->texts.key_text[0][c.input], c.reset_key);
    if (c.pad_input >= 0) {
        EXPECT_STREQ(label(c.pad_cache, c.pad_input), c.reset_pad);
    }
}

INSTANTIATE_TEST_SUITE_P(Consoles, ConsoleFacade, testing::ValuesIn(kConsoles),
                         [](const testing::TestParamInfo<ConsoleCase>& i) {
                             // The name is wrapped in std::string because == on two char pointers
                             // would compare addresses. The names must stay unique across rows,
                             // since gtest refuses duplicates.
                             return std::string(i.param.name) == "3do" ? std::string("threedo")
                                                                       : std::string(i.param.name);
                         });

// Cases that do not fit the table. The model starts zeroed, so there is no pad GUID and the source
// is 0 until a test sets them, and load() has to run before labels are checked.
class FacadeEdges : public testing::Test {
protected:
    TempDir dir{"edges"};
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    static inline std::string keys_path;
    void SetUp() override {
        std::filesystem::current_path(dir.path());
        std::memset(m.get(), 0, sizeof *m);
    }
    void TearDown() override { std::filesystem::current_path(old_cwd); }
    // May be called again with another profile on the same model, as the PSX and N64 test does.
    // There is no config path here, so null is passed for it.
    void load(const LauncherSystemProfile& profile, const char* file) {
        m->profile = &profile;
        keys_path = (dir / file).string();
        launcher_binds_load(m.get(), nullptr, keys_path.c_str());
    }
};

TEST_F(FacadeEdges, NesCameraKeysAndZapper) {
    load(kSystemProfileNes, "keybinds.ini");
    EXPECT_STREQ(m->texts.camera_text[0], "Keypad 8");
    EXPECT_EQ(m->zapper_mouse_on, 1);
    launcher_binds_set_camera(m.get(), 11, SDL_SCANCODE_F2);
    EXPECT_STREQ(m->texts.camera_text[11], "F2");
    // Camera inputs run from 0 to 11, toggle being the last, so 12 is one past the end. Had this
    // call moved F2 away from toggle, the file check below would fail.
    launcher_binds_set_camera(m.get(), 12, SDL_SCANCODE_F2);
    // An ASSERT, because the next line calls through the pointer. SetUp zeroed it, so a non-null
    // value comes from the load.
    ASSERT_NE(m->zapper_writer, nullptr);
    m->zapper_writer(false, true);
    const std::string text = read_file(keys_path);
    EXPECT_NE(text.find("toggle = F2\n"), std::string::npos);
    EXPECT_NE(text.find("mouse = false\n"), std::string::npos);
    EXPECT_NE(text.find("crosshair = true\n"), std::string::npos);
    launcher_binds_reset_camera(m.get());
    EXPECT_STREQ(m->texts.camera_text[11], "Keypad 0");
    launcher_binds_load(m.get(), nullptr, keys_path.c_str());
    // The mouse switch written above outlives the camera reset: a new load still finds it off.
    EXPECT_EQ(m->zapper_mouse_on, 0);
    // Players past the store's four keep nothing and show it.
    launcher_binds_set_button(m.get(), 5, 0, SDL_SCANCODE_Q);
    // Player 5 of the facade is row 4 of the labels.
    EXPECT_STREQ(m->texts.key_text[4][0], "(unbound)");
}

TEST_F(FacadeEdges, PsxSlotsAndN64Fields) {
    load(kSystemProfilePsx, "keybinds.ini");
    launcher_binds_set_button_slot(m.get(), 2, 6, 1, SDL_SCANCODE_K);
    EXPECT_STREQ(m->texts.key_text_alt[1][6], "K");
    EXPECT_STREQ(m->texts.key_text[1][6], "X");
    // K already sits in the second slot of this input. Binding it to the first moves it, so the
    // second becomes unbound.
    launcher_binds_set_button_slot(m.get(), 2, 6, 0, SDL_SCANCODE_K);
    EXPECT_STREQ(m->texts.key_text_alt[1][6], "(unbound)");
    // PSX inputs are numbered 0 to 23, so 24 is out of range; the call just has to return.
    launcher_binds_set_button_slot(m.get(), 2, 24, 0, SDL_SCANCODE_K);
    // Without a pad GUID no pad binding is written.
    launcher_binds_set_pad_button(m.get(), 1, 0, 1, 1, 0);
    EXPECT_STREQ(m->texts.pad_text[0][0], "dpup");

    load(kSystemProfileN64, "input.cfg");
    // Input 2 is Z, slot 1 its second binding, kind 1 a key and C is scancode 6, which gives
    // "kb.Z.1=key:6".
    launcher_binds_set_field(m.get(), 1, 2, 1, 1, SDL_SCANCODE_C);
    EXPECT_NE(read_file(keys_path).find("kb.Z.1=key:6\n"), std::string::npos);
    launcher_binds_set_field(m.get(), 1, 2, 1, 2, 7); // a button, on the keyboard player
    EXPECT_NE(read_file(keys_path).find("kb.Z.1=button:7\n"), std::string::npos);
    // The same call now writes a pad line, as the player's source picks the device and not the
    // kind of binding.
    m->settings.source[0] = 2;
    launcher_binds_set_field(m.get(), 1, 2, 1, 2, 7);
    EXPECT_NE(read_file(keys_path).find("pad.Z.1=button:7\n"), std::string::npos);
    launcher_binds_set_pad_button(m.get(), 1, 12, 2, 0, -1); // no GUID: nothing
    // The default for this input is rightx-, so leftx- in the file could only come from the call
    // above.
    EXPECT_EQ(read_file(keys_path).find("pad.C_LEFT.0=axis-:0"), std::string::npos);
}

TEST_F(FacadeEdges, GbaIgnoresPlayerTwoPads) {
    std::strcpy(m->settings.gamepad_guid[1], kGuid);
    std::strcpy(m->settings.gamepad_guid[0], kGuid);
    load(kSystemProfileGba, "keybinds.ini");
    // Player 2 has a GUID as well, so it is the player number that is turned down. The next call
    // fails on slot 2, as the slots are 0 and 1.
    launcher_binds_set_pad_button(m.get(), 2, 0, 1, 3, 0);
    launcher_binds_set_pad_button_slot(m.get(), 1, 0, 2, 1, 3, 0);
    EXPECT_EQ(read_file(dir / "input.ini").find("[mapping.0300"), std::string::npos);
    // The same input and button are accepted for player 1 in the first slot, so the two refusals
    // above were not about the button.
    launcher_binds_set_pad_button(m.get(), 1, 0, 1, 3, 0);
    EXPECT_STREQ(m->texts.pad_text[0][0], "y");
}

} // namespace
