// The keyboard stores of the PSX, N64, NES and Genesis runtimes over fixture files: fresh
// files, reading, round trips that keep foreign lines, defaults, and files that cannot be read.
#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_scancode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "launcher/input/genesis_binds.h"
#include "launcher/input/keybinds.h"
#include "launcher/input/n64_binds.h"
#include "launcher/input/nes_binds.h"
#include "launcher/input/psx_binds.h"
#include "tests/support/temp_dir.h"

namespace {

// Plain substring search. Callers put a line break in front of the text where it has to begin a
// line.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Builds the expected value in the shape N64Binds::get() returns, kind first.
std::pair<int32_t, int32_t> bind(int32_t kind, int32_t value) { return {kind, value}; }

// A comment line of 702 characters. The stores have to carry it through a rewrite whole, even
// where it is longer than what they read at once.
const std::string kLongForeign = "; " + std::string(700, 'f');

// N64 input.cfg

class N64Binds : public testing::Test {
protected:
    TempDir dir{"n64"};
    std::string path = (dir / "input.cfg").string();
    const char* p() const { return path.c_str(); }
    // Device 0 is the keyboard, written as "kb." lines, and device 1 the pad, written as "pad."
    // lines. Slot 0 is the first binding and slot 1 the second.
    std::pair<int32_t, int32_t> get(int device, int input, int slot) {
        int32_t kind = 0, value = 0;
        vui_n64_binds_get(p(), device, input, slot, &kind, &value);
        return {kind, value};
    }
};

TEST_F(N64Binds, DefaultsWithoutAFileAndNoFileCreated) {
    vui_n64_binds_init(p());
    EXPECT_EQ(get(0, 0, 0), bind(kN64Key, 27));
    EXPECT_EQ(get(1, 2, 0), bind(kN64AxisPos, 4));
    // On the pad Z is bound to both triggers, axes 4 and 5, which fills both slots.
    EXPECT_EQ(get(1, 2, 1), bind(kN64AxisPos, 5));
    // A device or input out of range reads as no binding, with value -1.
    EXPECT_EQ(get(2, 0, 0), bind(kN64None, -1));
    EXPECT_EQ(get(0, 18, 0), bind(kN64None, -1));
    // Loading alone writes nothing for this store; the file appears with the first change.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(N64Binds, ASlotZeroLineUnbindsSlotOne) {
    // Z has two default keys, 225 and 44. A line for slot 0 replaces the pair, so slot 1 is empty
    // unless the file names it too.
    write_file(path, "kb.Z.0=key:6\n");
    vui_n64_binds_init(p());
    EXPECT_EQ(get(0, 2, 0), bind(kN64Key, 6));
    EXPECT_EQ(get(0, 2, 1), bind(kN64None, -1));
    // START has no line in the file and keeps its defaults, second slot included.
    EXPECT_EQ(get(0, 3, 1), bind(kN64Key, 88));
}

TEST_F(N64Binds, LinesThatDoNotParseAreIgnored) {
    // Each line departs from "kb.Z.0=key:6" in one respect, such as letter case, blanks around the
    // equals sign, a slot past 1, a missing number or text after it. Z then keeps its default 225
    // instead of 6.
    const char* const lines[] = {"kb.z.0=key:6",  "kb.Z.0 = key:6", "Kb.Z.0=key:6", "kb.Z.2=key:6",
                                 "kb.Z.0=Key:6",  "kb.Z.0=key:",    "kb.Z.0=key6",  "kbZ0=key:6",
                                 "kb.Z.0=key:6x", "# kb.Z.0=key:6", "kb.Z.x=key:6"};
    for (const char* line : lines) {
        write_file(path, std::string(line) + "\n");
        // Each pass loads again over the state of the pass before, so a line wrongly accepted
        // would show up under its own text.
        vui_n64_binds_init(p());
        EXPECT_EQ(get(0, 2, 0), bind(kN64Key, 225)) << line;
    }
}

TEST_F(N64Binds, WritesTheWholeFileAndReadsItBack) {
    vui_n64_binds_init(p());
    // Unbinds START on the pad. It has to be written as "none", because an input without a line
    // reads as its default.
    vui_n64_binds_set(p(), 1, 3, 0, kN64None, -1);
    vui_n64_binds_set(p(), 0, 12, 1, kN64JoyAxisNeg, 7);
    const std::string text = read_file(path);
    EXPECT_TRUE(
        text.starts_with("# BrindlecupVortiq input bindings - managed by the launcher's\n"));
    EXPECT_TRUE(has(text, "\npad.START.0=none\n"));
    // A slot 1 line follows its slot 0 line directly, and an empty second slot gets no line, which
    // is why kb.A.1 is missing.
    EXPECT_TRUE(has(text, "\nkb.A.0=key:27\nkb.B.0=key:29\nkb.Z.0=key:225\nkb.Z.1=key:44\n"));
    EXPECT_TRUE(has(text, "\nkb.C_LEFT.1=joyaxis-:7\n"));
    EXPECT_FALSE(has(text, "kb.A.1"));
    vui_n64_binds_init(p());
    EXPECT_EQ(get(1, 3, 0), bind(kN64None, -1));
    EXPECT_EQ(get(0, 12, 1), bind(kN64JoyAxisNeg, 7));
    // Resets the pad alone: START is back on button 6 while the keyboard device keeps its joystick
    // axis.
    vui_n64_binds_reset_device(p(), 1);
    EXPECT_EQ(get(1, 3, 0), bind(kN64Button, 6));
    EXPECT_EQ(get(0, 12, 1), bind(kN64JoyAxisNeg, 7));
}

TEST_F(N64Binds, AnUnreadableFileIsNeverReplaced) {
    // A directory at the file's path exists but cannot be read as a file, which sets this case
    // apart from a missing one.
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    vui_n64_binds_init(p());
    vui_n64_binds_set(p(), 0, 0, 0, kN64Key, 4);
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "cannot read"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The change could not be saved, yet the store answers with it for the rest of the run.
    EXPECT_EQ(get(0, 0, 0), bind(kN64Key, 4));
}

TEST(N64Labels, EveryKind) {
    struct Case {
        int32_t kind, value;
        const char* text;
    };
    // Gamepad buttons and axes show their names, and a number without one falls back to "Button"
    // or "Axis-". Joystick kinds show the number itself, a scancode SDL has no name for becomes
    // "Key 0", and an unknown kind such as 99 reads like no binding.
    const Case cases[] = {{kN64AxisPos, 4, "LT"},
                          {kN64Button, 20, "Button"},
                          {kN64JoyAxisPos, 7, "Axis 7+"},
                          {kN64None, -1, "—"},
                          {kN64Button, 11, "D-Pad Up"},
                          {kN64AxisNeg, 1, "L-Stick Up"},
                          {kN64AxisNeg, 9, "Axis-"},
                          {kN64JoyButton, 3, "Btn 3"},
                          {kN64Key, SDL_SCANCODE_X, "X"},
                          {kN64Key, 0, "Key 0"},
                          {99, 0, "—"}};
    for (const Case& c : cases) {
        char out[32];
        vui_n64_binds_label(c.kind, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.kind << " " << c.value;
    }
}

// NES keybinds.ini

class NesBinds : public testing::Test {
protected:
    TempDir dir{"nes"};
    std::string path = (dir / "keybinds.ini").string();
    const char* p() const { return path.c_str(); }
};

TEST_F(NesBinds, AFreshFileGetsTheWholeLayout) {
    // Unlike the N64 store, this one creates a missing file as soon as it is loaded.
    vui_nes_binds_init(p());
    const std::string text = read_file(path);
    EXPECT_TRUE(text.starts_with("# NES Controller Keybinds\n"));
    // The file's order is not the input numbering: a comes first in the section but is input 4,
    // and up is input 0.
    EXPECT_TRUE(has(text, "[player1]\na = Z\nb = X\nselect = \\\nstart = Return\nup = Up\n"));
    EXPECT_TRUE(has(text, "[player2]\na = K\n"));
    EXPECT_TRUE(has(text, "[zapper]\n"));
    EXPECT_TRUE(has(text, "mouse = true\n"));
    EXPECT_TRUE(has(text, "[camera]\n"));
    EXPECT_TRUE(has(text, "toggle = Keypad 0\n"));
    EXPECT_TRUE(has(text, "[gamepad1]\na = a,b\n"));
    EXPECT_TRUE(has(text, "deadzone = 16000\nanalog = true\n\n[gamepad2]"));
    EXPECT_EQ(vui_nes_binds_get(p(), 0, 4), SDL_SCANCODE_Z);
}

TEST_F(NesBinds, MissingCameraKeysAreAddedAtLoad) {
    // There is no camera section here, so a whole one is added after a blank line while the text
    // before it stays as it was.
    write_file(path, "[player1]\nup = W\n");
    vui_nes_binds_init(p());
    std::string text = read_file(path);
    EXPECT_TRUE(text.starts_with("[player1]\nup = W\n\n[camera]\nlook_up = Keypad 8\n"));
    EXPECT_TRUE(has(text, "toggle = Keypad 0\n"));
    EXPECT_EQ(vui_nes_binds_get(p(), 0, 0), SDL_SCANCODE_W);

    // Now just toggle is missing out of the twelve camera keys. It is added at the end of the
    // section, and look_up keeps the user's Q instead of its default.
    write_file(path,
               "[camera]\nlook_up = Q\nlook_down = Keypad 2\nlook_left = Keypad 4\n"
               "look_right = Keypad 6\nroll_left = Keypad 7\nroll_right = Keypad 9\n"
               "zoom_in = Keypad +\nzoom_out = Keypad -\nsprite_smaller = Keypad 1\n"
               "sprite_larger = Keypad 3\nreset = Keypad 5\n");
    vui_nes_binds_init(p());
    text = read_file(path);
    EXPECT_TRUE(text.ends_with("reset = Keypad 5\ntoggle = Keypad 0\n")) << text;
    EXPECT_EQ(vui_nes_camera_bind_get(p(), 0), SDL_SCANCODE_Q);
}

TEST_F(NesBinds, ZapperSwitchValues) {
    struct Case {
        const char* value;
        int on;
    };
    // "true" in any case mix tried here, "1" and "yes" switch on. The rest read as off, "on" and
    // "2" among them.
    const Case cases[] = {{"TRUE", 1}, {"1", 1}, {"yes", 1}, {"on", 0}, {"false", 0}, {"2", 0}};
    for (const Case& c : cases) {
        write_file(path, std::string("[zapper]\nmouse = ") + c.value + "\ncrosshair = " + c.value +
                             "\n[camera]\n");
        vui_nes_binds_init(p());
        // Starts at -1, which is neither on nor off, so a value that is not filled in fails the
        // checks.
        int mouse = -1, crosshair = -1;
        vui_nes_zapper_get(p(), &mouse, &crosshair);
        EXPECT_EQ(mouse, c.on) << c.value;
        EXPECT_EQ(crosshair, c.on) << c.value;
    }
}

TEST_F(NesBinds, KeyEditsKeepEveryOtherLine) {
    // Section names are matched by case: [Player1] is foreign text, so its W is passed over and
    // the Q under [player1] counts.
    write_file(path, kLongForeign +
                         "\n[Player1]\nup = W\n[player1]\n# mine\nup = Q\n"
                         "[gamepad1]\na = x\n");
    vui_nes_binds_init(p());
    EXPECT_EQ(vui_nes_binds_get(p(), 0, 0), SDL_SCANCODE_Q);
    // Players count from 0 here, so 2 is [player3], and input 4 is a.
    vui_nes_binds_set(p(), 2, 4, SDL_SCANCODE_J);
    vui_nes_binds_set(p(), 1, 5, 513);
    vui_nes_zapper_set(p(), 0, 1);
    const std::string text = read_file(path);
    // The old text stays together at the top, unread sections included; what the edits add comes
    // after it.
    EXPECT_TRUE(text.starts_with(kLongForeign + "\n[Player1]\nup = W\n[player1]\n# mine\nup = Q\n"
                                                "[gamepad1]\na = x\n"));
    EXPECT_TRUE(has(text, "[player3]\na = J\n"));
    EXPECT_TRUE(has(text, "[zapper]\nmouse = false\ncrosshair = true\n"));
    vui_nes_binds_init(p());
    EXPECT_EQ(vui_nes_binds_get(p(), 2, 4), SDL_SCANCODE_J);
    EXPECT_EQ(vui_nes_binds_get(p(), 1, 5), 513);
    int mouse = -1;
    // A null pointer is allowed for a switch the caller does not want.
    vui_nes_zapper_get(p(), &mouse, nullptr);
    EXPECT_EQ(mouse, 0);
}

TEST_F(NesBinds, PlayerThreeHasNoDefaults) {
    vui_nes_binds_init(p());
    // 0 means unbound. The same answer comes back for input 8, which is one past the last.
    EXPECT_EQ(vui_nes_binds_default(2, 0), 0);
    EXPECT_EQ(vui_nes_binds_default(1, 6), 49);
    EXPECT_EQ(vui_nes_binds_default(0, 8), 0);
    // With no defaults to go back to, the reset writes None for all eight inputs, in the order of
    // their numbers.
    vui_nes_binds_reset(p(), 2);
    const std::string text = read_file(path);
    EXPECT_TRUE(has(text,
                    "[player3]\nup = None\ndown = None\nleft = None\nright = None\n"
                    "a = None\nb = None\nstart = None\nselect = None\n"));
    vui_nes_camera_bind_set(p(), 11, SDL_SCANCODE_F1);
    EXPECT_TRUE(has(read_file(path), "toggle = F1\n"));
    vui_nes_camera_bind_reset(p());
    // 98 is the scancode of Keypad 0, the default of toggle.
    EXPECT_EQ(vui_nes_camera_bind_get(p(), 11), 98);
}

TEST_F(NesBinds, AnUnreadableFileIsNeverReplaced) {
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    vui_nes_binds_init(p());
    vui_nes_binds_set(p(), 0, 0, SDL_SCANCODE_W);
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "cannot read"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // The key stays in force in memory although nothing could be written.
    EXPECT_EQ(vui_nes_binds_get(p(), 0, 0), SDL_SCANCODE_W);
}

// Genesis settings.ini

class GenesisBinds : public testing::Test {
protected:
    TempDir dir{"gen"};
    std::string path = (dir / "settings.ini").string();
    const char* p() const { return path.c_str(); }
};

TEST_F(GenesisBinds, DefaultsAndTheFirstChangeCreatesTheFile) {
    vui_genesis_binds_init(p());
    // Input 4 is A and 29 is the scancode of Z. The pad default below is kind 1, a button, with
    // index 1 and no direction.
    EXPECT_EQ(vui_genesis_binds_get_key(p(), 0, 4), 29);
    int kind = -1, index = -1, direction = -1;
    vui_genesis_binds_get_pad(p(), 0, 4, &kind, &index, &direction);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(direction, 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Changes one key, but the file then receives the full block of player 2: the defaults of the
    // other keys, Up being 12, and the pad lines as well.
    vui_genesis_binds_set_key(p(), 1, 7, SDL_SCANCODE_SPACE);
    const std::string text = read_file(path);
    EXPECT_TRUE(text.starts_with("[input.p2]\nkey.Up = 12\n")) << text;
    EXPECT_TRUE(has(text, "key.Start = 44\n"));
    EXPECT_TRUE(text.ends_with("pad.Z = button:10\npad.Mode = button:4\n"));
}

TEST_F(GenesisBinds, RewritesOnlyThePlayersLinesInPlace) {
    // Mixes what a rewrite meets: a CRLF line, an overlong comment, a note, an unknown key, a key
    // in the wrong case and a second player who comes after the first.
    write_file(path, "[video]\r\nscale = 3\n" + kLongForeign +
                         "\n\n[input.p2]\n# note\nkey.Start=40\nfoo = bar\nkey.up = 5\n\n"
                         "[input.p1]\nkey.A = 4\n");
    vui_genesis_binds_init(p());
    EXPECT_EQ(vui_genesis_binds_get_key(p(), 1, 7), 40);
    EXPECT_EQ(vui_genesis_binds_get_key(p(), 1, 0), 12); // key.up names no button
    vui_genesis_binds_set_key(p(), 1, 7, 41);
    const std::string text = read_file(path);
    // key.Start changes where it stood and takes the store's spacing. The lines of player 2 that
    // were missing go in after the last line of the section and before its blank line. The CRLF
    // comes out as a plain line break.
    EXPECT_TRUE(text.starts_with("[video]\nscale = 3\n" + kLongForeign +
                                 "\n\n[input.p2]\n# note\nkey.Start = 41\nfoo = bar\nkey.up = 5\n"
                                 "key.Up = 12\n"))
        << text;
    // The other player's section is not filled up; it keeps its single line.
    EXPECT_TRUE(has(text, "pad.Mode = button:4\n\n[input.p1]\nkey.A = 4\n"));
}

TEST_F(GenesisBinds, PadValues) {
    struct Case {
        const char* value;
        int kind, index, direction;
        const char* written;
    };
    // An axis without a sign counts as the positive side, so "axis:3" is written back as
    // "axis:3:+". Text that cannot be read becomes none, and is saved as that.
    const Case cases[] = {{"axis:3:-", 2, 3, -1, "axis:3:-"},
                          {"axis:3", 2, 3, 1, "axis:3:+"},
                          {"none", 0, 0, 0, "none"},
                          {"button:7", 1, 7, 0, "button:7"},
                          {"junk", 0, 0, 0, "none"}};
    for (const Case& c : cases) {
        write_file(
            path, std::string("[input.p1]\npad.B = ") + c.value + "\n[Input.P2]\npad.B = axis:1\n");
        vui_genesis_binds_init(p());
        int kind = -1, index = -1, direction = -1;
        // The direction is also the return value, next to the three optional outputs.
        EXPECT_EQ(vui_genesis_binds_get_pad(p(), 0, 5, &kind, &index, &direction), c.direction);
        EXPECT_EQ(kind, c.kind) << c.value;
        EXPECT_EQ(index, c.index) << c.value;
        vui_genesis_binds_get_pad(p(), 1, 5, &kind, nullptr, nullptr);
        EXPECT_EQ(kind, 1); // a header in capitals is no player section
        // Setting a key of the same player rewrites the player's whole block, and that brings out
        // pad.B in its normal form.
        vui_genesis_binds_set_key(p(), 0, 0, 82);
        EXPECT_TRUE(has(read_file(path), std::string("pad.B = ") + c.written + "\n")) << c.value;
    }
}

TEST_F(GenesisBinds, ResettingPlayerFourWritesUnboundKeysAndDefaultPads) {
    vui_genesis_binds_init(p());
    // The direction is reduced to its sign: -5 goes in and -1 comes back.
    vui_genesis_binds_set_pad(p(), 3, 0, 2, 1, -5);
    int direction = 0;
    vui_genesis_binds_get_pad(p(), 3, 0, nullptr, nullptr, &direction);
    EXPECT_EQ(direction, -1);
    vui_genesis_binds_reset(p(), 3);
    const std::string text = read_file(path);
    // Player 4 has no default keys, so they are written as 0, but the pad defaults exist and start
    // with Up on button 11.
    EXPECT_TRUE(has(text, "[input.p4]\nkey.Up = 0\n"));
    EXPECT_TRUE(has(text, "key.Mode = 0\npad.Up = button:11\n"));
    EXPECT_EQ(vui_genesis_binds_default_key(3, 0), 0);
    EXPECT_EQ(vui_genesis_binds_default_key(1, 11), 56);
}

TEST_F(GenesisBinds, AnUnreadableFileIsNeverRewritten) {
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    vui_genesis_binds_init(p());
    vui_genesis_binds_set_key(p(), 0, 0, 4);
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "cannot read"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Answered from memory, since the path is still a directory.
    EXPECT_EQ(vui_genesis_binds_get_key(p(), 0, 0), 4);
}

// PSX keybinds.ini

class PsxBinds : public testing::Test {
protected:
    TempDir dir{"psx"};
    std::string path = (dir / "keybinds.ini").string();
    const char* p() const { return path.c_str(); }
    // Host defaults are set without a path and outlast a test. Clearing them here keeps the table
    // of one test from changing the defaults the next one expects.
    void TearDown() override { vui_psx_binds_host_defaults(nullptr, 0); }
};

TEST_F(PsxBinds, AMissingFileIsCreatedWithTheDefaults) {
    vui_psx_binds_init(p());
    const std::string text = read_file(path);
    EXPECT_TRUE(text.starts_with("# PSXVortiq Keyboard Keybinds (keyboard -> DualShock).\n"));
    // Names are padded to a common width when this store lays out the file itself, so the search
    // texts need the same blanks.
    EXPECT_TRUE(has(text, "\"None\" to leave an input unbound.\n\n[player1]\nup        = Up\n"));
    EXPECT_TRUE(has(text, "select    = Right Shift\n"));
    EXPECT_TRUE(has(text, "rs_up     = None\n"));
    EXPECT_TRUE(has(text, "[player5]\n"));
    // Index 4 is player 5, the last one, and input 6 is cross.
    EXPECT_EQ(vui_psx_binds_get(p(), 4, 6), SDL_SCANCODE_X);
}

TEST_F(PsxBinds, AnotherConsolesLayoutIsReplaced) {
    // "up" occurs in the layouts of several consoles and "a" is no PSX input, so nothing marks
    // this file as a PSX one. It is replaced and the W is lost.
    write_file(path, "[player1]\nup = W\na = Z\n");
    vui_psx_binds_init(p());
    EXPECT_EQ(vui_psx_binds_get(p(), 0, 0), SDL_SCANCODE_UP);
    EXPECT_TRUE(has(read_file(path), "triangle  = A\n"));
}

TEST_F(PsxBinds, ReadsKeysAndAlternates) {
    // Covers two keys on one line, the short names "enter" and "rmb", a name no key has, a player
    // with just some inputs set to None, a section in the wrong case and a player past the fifth.
    write_file(path,
               "[player1]\ncross = X, Mouse1\ncircle = enter\nsquare = nosuchkey\n"
               "triangle = rmb\n[player2]\nup = None\ndown = None\n[Player3]\nup = W\n"
               "[player6]\nup = W\n");
    vui_psx_binds_init(p());
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 6, 0), SDL_SCANCODE_X);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 6, 1), 513);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 5, 0), SDL_SCANCODE_RETURN);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 5, 1), 0);
    // An unknown name leaves the input unbound; it does not bring the default back.
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 7, 0), 0);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 4, 0), 515);
    EXPECT_EQ(vui_psx_binds_get(p(), 1, 0), 0);   // player 2 keeps its None
    EXPECT_EQ(vui_psx_binds_get(p(), 2, 0), 82);  // Player3 is no section
    EXPECT_EQ(vui_psx_binds_check_saved(p()), 0); // players 3..5 are not in the file
}

TEST_F(PsxBinds, APlayerWithOnlyNoneReadsTheDefaults) {
    // All 24 inputs are set to None. That makes player 2 count as unset, in contrast to the player
    // of the test above who had two None lines and kept them.
    std::string file = "[player1]\ncross = X\n[player2]\n";
    for (const char* input :
         {"up",    "down",    "left",    "right",    "triangle", "circle",  "cross",   "square",
          "l1",    "l2",      "r1",      "r2",       "l3",       "r3",      "start",   "select",
          "ls_up", "ls_down", "ls_left", "ls_right", "rs_up",    "rs_down", "rs_left", "rs_right"})
        file += std::string(input) + " = None\n";
    write_file(path, file);
    vui_psx_binds_init(p());
    EXPECT_EQ(vui_psx_binds_get(p(), 1, 0), SDL_SCANCODE_UP);
    // The defaults are used in memory; the None lines in the file are left as they are.
    EXPECT_TRUE(has(read_file(path), "[player2]\nup = None\n"));
}

// Every key SDL names comes back from the file as first and as second key, the names that
// hold a comma ("," and "Keypad ,") beside them included.
TEST_F(PsxBinds, EveryNamedKeyReadsBackAsFirstAndSecondKey) {
    vui_psx_binds_init(p());
    for (int sc = 1; sc < SDL_SCANCODE_COUNT; ++sc) {
        // SDL gives two keys the name "Return"; a name leads back to one key only.
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        if (!*name || SDL_GetScancodeFromName(name) != sc) continue;
        // A comma is the hardest neighbour, as it is also the separator. The comma key itself is
        // paired with the keypad's, because the same key in both slots would move and not appear
        // twice.
        const int32_t partner =
            sc == SDL_SCANCODE_COMMA ? SDL_SCANCODE_KP_COMMA : SDL_SCANCODE_COMMA;
        vui_psx_binds_set_slot(p(), 0, 0, 0, sc);
        vui_psx_binds_set_slot(p(), 0, 0, 1, partner);
        vui_psx_binds_set_slot(p(), 0, 1, 0, partner);
        vui_psx_binds_set_slot(p(), 0, 1, 1, sc);
        // Loads again, so the four checks below read what went through the file.
        vui_psx_binds_init(p());
        EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 0), sc) << name;
        EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 1), partner) << sc;
        EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 1, 0), partner) << sc;
        EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 1, 1), sc) << name;
    }
    // Files of before: the first comma still splits a pair of plain names.
    write_file(path, "[player1]\ncross = X,K\ncircle = ,\nsquare = Keypad ,, ,\ntriangle = A,\n");
    vui_psx_binds_init(p());
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 6, 0), SDL_SCANCODE_X);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 6, 1), SDL_SCANCODE_K);
    // A comma by itself is the key of that name and not a separator between two empty ones.
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 5, 0), SDL_SCANCODE_COMMA);
    // "Keypad ,, ," splits into "Keypad ,", the separator and ",", so the comma belonging to the
    // first name is not taken for the split.
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 7, 0), SDL_SCANCODE_KP_COMMA);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 7, 1), SDL_SCANCODE_COMMA);
    // With nothing after the separator the second slot stays empty.
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 4, 0), SDL_SCANCODE_A);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 4, 1), 0);
}

TEST_F(PsxBinds, SlotsMoveKeysAndResetRestores) {
    vui_psx_binds_init(p());
    vui_psx_binds_set_slot(p(), 0, 0, 1, SDL_SCANCODE_W);
    // One key cannot sit in both slots of an input: setting W in the first clears it from the
    // second, and the call further down moves it back the other way.
    vui_psx_binds_set_slot(p(), 0, 0, 0, SDL_SCANCODE_W);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 0), SDL_SCANCODE_W);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 1), 0);
    vui_psx_binds_set_slot(p(), 0, 0, 1, SDL_SCANCODE_W);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 0), 0);
    EXPECT_EQ(vui_psx_binds_is_default(p(), 0), 0);
    vui_psx_binds_init(p());
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 0, 0, 1), SDL_SCANCODE_W);
    // The missing file was created with all five players, so they are all found saved.
    EXPECT_EQ(vui_psx_binds_check_saved(p()), 1);
    vui_psx_binds_reset(p(), 0);
    EXPECT_EQ(vui_psx_binds_is_default(p(), 0), 1);
    // Input 15 is select and 229 the scancode of Right Shift. It has no second default key.
    EXPECT_EQ(vui_psx_binds_default_key(0, 15, 0), 229);
    EXPECT_EQ(vui_psx_binds_default_key(0, 15, 1), 0);
}

TEST_F(PsxBinds, ProfilesHoldOnePlayer) {
    vui_psx_binds_init(p());
    // Index 2 is player 3. The extra K makes its bindings differ from the defaults player 5 still
    // has, which the first comparison below relies on.
    vui_psx_binds_set_slot(p(), 2, 6, 1, SDL_SCANCODE_K);
    const std::string profile = (dir / "mine.ini").string();
    ASSERT_EQ(vui_psx_binds_save_profile(p(), 2, profile.c_str()), 1);
    const std::string text = read_file(profile);
    EXPECT_TRUE(text.starts_with("# psxvortiq keyboard profile:"));
    // The section is called player1 whoever was saved, so a profile can be loaded into another
    // player, as happens with index 4 below.
    EXPECT_TRUE(has(text, "\n[player1]\nup        = Up\n"));
    EXPECT_TRUE(has(text, "cross     = X, K\n"));
    EXPECT_TRUE(text.ends_with("rs_right  = None\n"));
    EXPECT_EQ(vui_psx_binds_matches_profile(p(), 4, profile.c_str()), 0);
    ASSERT_EQ(vui_psx_binds_load_profile(p(), 4, profile.c_str()), 1);
    EXPECT_EQ(vui_psx_binds_get_slot(p(), 4, 6, 1), SDL_SCANCODE_K);
    EXPECT_EQ(vui_psx_binds_matches_profile(p(), 4, profile.c_str()), 1);
    EXPECT_EQ(vui_psx_binds_load_profile(p(), 4, (dir / "none.ini").string().c_str()), 0);
    write_file(profile, "[player1]\nup = W\n"); // no PSX layout
    EXPECT_EQ(vui_psx_binds_load_profile(p(), 4, profile.c_str()), 0);
    // Index 5 is past the last player and an empty path names no file; both are refused with 0.
    EXPECT_EQ(vui_psx_binds_save_profile(p(), 5, profile.c_str()), 0);
    EXPECT_EQ(vui_psx_binds_save_profile(p(), 0, ""), 0);
}

TEST_F(PsxBinds, HostDefaultsEditKeyByKey) {
    // One row, so the table covers player 1 alone; player 2 goes on using the built-in defaults.
    // Inputs not set below are 0, that is unbound.
    int32_t rows[1][kPsxKbInputs] = {};
    rows[0][0] = SDL_SCANCODE_I;
    rows[0][1] = 600; // not a key: unbound
    write_file(path, "# host file\n[player1]\ncross = X\n[extra]\nkeep = 1\n");
    // From here on the file is treated as the host's: changes are made line by line and the full
    // layout is not written over it.
    vui_psx_binds_host_defaults(rows, 1);
    EXPECT_EQ(vui_psx_binds_default_key(0, 0, 0), SDL_SCANCODE_I);
    EXPECT_EQ(vui_psx_binds_default_key(0, 1, 0), 0);
    EXPECT_EQ(vui_psx_binds_default_key(1, 0, 0), SDL_SCANCODE_UP);
    vui_psx_binds_set_slot(p(), 0, 2, 0, SDL_SCANCODE_J);
    const std::string text = read_file(path);
    // The inputs missing from [player1] are added after its last line with the host's defaults,
    // hence "up = I". They go in without the padding of the store's own layout.
    EXPECT_TRUE(text.starts_with("# host file\n[player1]\ncross = X\nup = I\n")) << text;
    EXPECT_TRUE(has(text, "left = J\n"));
    EXPECT_TRUE(has(text, "[extra]\nkeep = 1\n"));
    // Players the host's file leaves out get no section.
    EXPECT_FALSE(has(text, "[player2]"));
}

TEST_F(PsxBinds, AnUnreadableFileIsNeverReplaced) {
    std::filesystem::create_directory(path);
    testing::internal::CaptureStderr();
    vui_psx_binds_init(p());
    vui_psx_binds_set(p(), 0, 0, SDL_SCANCODE_W);
    EXPECT_TRUE(has(testing::internal::GetCapturedStderr(), "cannot read"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // W is what the store holds in memory, not what is on disk.
    EXPECT_EQ(vui_psx_binds_get(p(), 0, 0), SDL_SCANCODE_W);
}

// A section header too long for the reader still ends the section above it: the keys under
// it are never read into that section.
TEST(LongSectionHeader, EndsTheSectionAbove) {
    // Each reader loads its store from the given path before it asks for a key, so one call is
    // enough to test a file.
    struct Case {
        const char* name;
        std::string text; // "down" read as S above the long header, "up" as W below it
        std::function<int32_t(const char*, int input)> read;
        int up, down;
    };
    // Over 600 characters and indented, so the closing bracket is out of reach of a short line
    // buffer.
    const std::string header = "  [" + std::string(600, 'h') + "]\n";
    // Genesis stores numbers, 22 for S and 26 for W. The psx text needs its cross line, or the
    // file would be taken for another console's and replaced. The keybinds store has its own
    // numbering, with up at 8, down at 9 and players counted from 1.
    const Case cases[] = {
        {"psx", "[player1]\ncross = X\ndown = S\n" + header + "up = W\n",
         [](const char* p, int i) {
             vui_psx_binds_init(p);
             return vui_psx_binds_get(p, 0, i);
         },
         0, 1},
        {"nes", "[player1]\ndown = S\n" + header + "up = W\n",
         [](const char* p, int i) {
             vui_nes_binds_init(p);
             return vui_nes_binds_get(p, 0, i);
         },
         0, 1},
        {"genesis", "[input.p1]\nkey.Down = 22\n" + header + "key.Up = 26\n",
         [](const char* p, int i) {
             vui_genesis_binds_init(p);
             return vui_genesis_binds_get_key(p, 0, i);
         },
         0, 1},
        {"keybinds", "[player1]\ndown = S\n" + header + "up = W\n",
         [](const char* p, int i) {
             vortiqui_keybinds_init_path(p);
             return vortiqui_keybinds_get_button(1, i);
         },
         8, 9},
    };
    for (const Case& c : cases) {
        // A fresh directory for each case keeps one store's file away from the next store.
        TempDir dir("long-header");
        const std::string path = (dir / "binds.ini").string();
        write_file(path, c.text);
        // Shows that the section above was read at all; without it the next check would also pass
        // for a file that was ignored.
        EXPECT_EQ(c.read(path.c_str(), c.down), SDL_SCANCODE_S) << c.name;
        // Which key up holds instead is left open, as the defaults differ between the stores.
        EXPECT_NE(c.read(path.c_str(), c.up), SDL_SCANCODE_W) << c.name;
    }
}

} // namespace
