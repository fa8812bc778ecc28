// The binding capture over synthetic SDL events: what each capture takes, what it ignores and
// where the code lands, with a fake pad service stating what the pads hold.
#include "launcher/input/capture.h"

#include <SDL3/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "launcher/input/bindings.h"
#include "launcher/input/gb_binds.h"
#include "launcher/input/keybinds.h"
#include "launcher/model/model.h"
#include "tests/support/temp_dir.h"

namespace {

// What the fake pad service answers.
struct FakePads {
    // One bit per SDL gamepad button, 1 << button, for those held down.
    uint32_t held = 0;
    // Whether the pad is back at rest, which is what ends a release wait.
    bool rest = true;
    std::vector<LauncherGamepad> list;
};
// A global, because the plain functions in the table below have nowhere to carry state. SetUp puts
// it back to its defaults for each test.
FakePads g_fake;

// Held buttons, rest state and pad list, in that order. The first two ignore the instance id, so
// every pad gives the same answer.
const CapturePads kFakePads{
    [](uint32_t) { return g_fake.held; },
    [](uint32_t) { return g_fake.rest ? 1 : 0; },
    [](int* count) -> const LauncherGamepad* {
        *count = static_cast<int>(g_fake.list.size());
        return g_fake.list.empty() ? nullptr : g_fake.list.data();
    },
};

// Builds a fresh key press; a held key's automatic repeats are made by setting repeat.
SDL_Event key(SDL_Keycode k, SDL_Scancode sc, SDL_Keymod mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_EVENT_KEY_DOWN;
    e.key.key = k;
    e.key.scancode = sc;
    e.key.mod = mod;
    e.key.repeat = repeat;
    e.key.down = true;
    return e;
}
SDL_Event key_up(SDL_Keycode k, SDL_Scancode sc) {
    SDL_Event e = key(k, sc);
    e.type = SDL_EVENT_KEY_UP;
    e.key.down = false;
    return e;
}
// The mouse id matters: SDL marks clicks that come from a touch screen with SDL_TOUCH_MOUSEID.
SDL_Event mouse(int button, SDL_MouseID which = 1) {
    SDL_Event e{};
    e.type = SDL_EVENT_MOUSE_BUTTON_DOWN;
    e.button.button = static_cast<uint8_t>(button);
    e.button.which = which;
    e.button.down = true;
    return e;
}
SDL_Event pad(uint32_t which, int button, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
    e.gbutton.which = which;
    e.gbutton.button = static_cast<uint8_t>(button);
    e.gbutton.down = down;
    return e;
}
// The value is narrowed to 16 bits, so callers must stay within -32768 to 32767.
SDL_Event axis(uint32_t which, int a, int value) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_AXIS_MOTION;
    e.gaxis.which = which;
    e.gaxis.axis = static_cast<uint8_t>(a);
    e.gaxis.value = static_cast<int16_t>(value);
    return e;
}

const SDL_Event kEscape = key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
const SDL_Event kBackspace = key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
const SDL_Event kJ = key(SDLK_J, SDL_SCANCODE_J);

const char* const kShortcutLabels[2] = {"Virtual Stylus", "Virtual Stylus Tap"};
const int32_t kShortcutKeys[2] = {SDL_SCANCODE_T, SDL_SCANCODE_Y};
// The first is a chord code, 1000 plus the bits of its buttons: 1008 is 1000 + (1 << 3). The
// second is a plain button code, index + 1, so 2 means button 1.
const int32_t kShortcutPads[2] = {1008, 2};

// A model built from a host record in a temporary working folder, with the fake pads.
class Capture : public testing::Test {
protected:
    TempDir dir{"capture"};
    std::filesystem::path old_cwd = std::filesystem::current_path();
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    VortiqLauncherCConfig config{};
    VortiqLauncherCSettings settings{};
    std::string config_file = (dir / "config.ini").string();
    // Tells TearDown whether there is a model to release; a test that releases its own has to
    // clear it.
    bool built = false;

    void SetUp() override {
        std::filesystem::current_path(dir.path());
        // The fake is cleared and put in place before any test builds a model, so no capture asks
        // the real pads.
        g_fake = FakePads{};
        capture_set_pads(&kFakePads);
        for (int p = 1; p <= 8; ++p) vortiqui_keybinds_reset_player(p);
        vui_gb_binds_init(nullptr);
    }
    void TearDown() override {
        capture_set_pads(nullptr);
        if (built) launcher_model_release(m.get());
        std::filesystem::current_path(old_cwd);
    }
    // The DS host: host-owned arrays, one key slot, two host shortcuts (the first a chord).
    void build(const char* label = "NINTENDO DS", bool host_owns = true, bool mouse = false) {
        config.platform_label = label;
        config.host_owns_bindings = host_owns ? 1 : 0;
        config.mouse_binding_offered = mouse ? 1 : 0;
        config.host_shortcut_labels = kShortcutLabels;
        config.host_shortcut_count = 2;
        config.host_shortcut_key_defaults = kShortcutKeys;
        config.host_shortcut_pad_defaults = kShortcutPads;
        // Counts from one, so 1 names the shortcut at index 0.
        config.chord_shortcut_number = 1;
        // Row i starts with code 4 + i. Row 4 therefore holds 8, the value the tests expect when
        // nothing was stored.
        for (int i = 0; i < 12; ++i) settings.key_bindings[0][i] = 4 + i;
        launcher_model_init(m.get(), &settings, &config, nullptr);
        built = true;
        // Comes after init, since the load goes by the profile and ownership flag that init has
        // set.
        launcher_binds_load(m.get(), config_file.c_str(), nullptr);
    }
    // True means the capture swallowed the event, which is not the same as having stored something
    // from it.
    bool offer(const SDL_Event& e) { return try_capture(m.get(), e); }
    // The three kinds of capture have separate flags, and a cancel has to clear whichever one is
    // set.
    bool capturing() const { return m->capture.armed || m->capture.hotkey || m->capture.camera; }
};

TEST_F(Capture, NoCaptureActivePassesEveryEventOn) {
    build();
    // One event of each sort a capture could take; without a capture they all belong to the
    // screen.
    for (const SDL_Event& e : {kEscape, kBackspace, kJ, mouse(1), pad(3, 0), axis(3, 0, 32000)})
        EXPECT_FALSE(offer(e)) << e.type;
}

TEST_F(Capture, EscapeCancelsEveryKindAtOnce) {
    build();
    launcher_model_begin_capture(m.get(), 4);
    EXPECT_TRUE(offer(kEscape));
    EXPECT_FALSE(capturing());
    // Still the starting 4 + 4, so Escape was not stored as a key.
    EXPECT_EQ(m->settings.key_bindings[0][4], 8);
    launcher_model_begin_hk_capture(m.get(), 0);
    EXPECT_TRUE(offer(kEscape));
    EXPECT_FALSE(capturing());
    launcher_model_begin_camera_capture(m.get(), 2);
    EXPECT_TRUE(offer(kEscape));
    EXPECT_FALSE(capturing());
}

// One key event into a DS player's key capture of row 4 (keyboard row "A").
struct KeyCase {
    const char* name;
    SDL_Event event;
    int32_t stored; // row 4 afterwards
    bool ended;
};

// Only a fresh Backspace unbinds; a repeated one is stored like any other key. Where 8 is expected
// the event changed nothing and the capture goes on waiting.
const KeyCase kKeyCases[] = {
    {"KeyStoresItsScancode", kJ, SDL_SCANCODE_J, true},
    {"BackspaceUnbinds", kBackspace, 0, true},
    {"RepeatedBackspaceIsAKey", key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, true),
     SDL_SCANCODE_BACKSPACE, true},
    {"RepeatOutsideMapAllCounts", key(SDLK_J, SDL_SCANCODE_J, 0, true), SDL_SCANCODE_J, true},
    {"KeyUpIsIgnored", key_up(SDLK_J, SDL_SCANCODE_J), 8, false},
    {"PadButtonIsIgnored", pad(3, 0), 8, false},
    {"MouseWithoutTheHostFlagIsIgnored", mouse(1), 8, false},
};

class KeyCapture : public Capture, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyCapture, HostOwnedRow) {
    build();
    launcher_model_begin_capture(m.get(), 4);
    // Ignored events are swallowed as well, so a stray click or button cannot work the screen
    // behind a running capture.
    EXPECT_TRUE(offer(GetParam().event));
    EXPECT_EQ(m->settings.key_bindings[0][4], GetParam().stored);
    EXPECT_EQ(m->capture.armed == 0, GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyCapture, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capture, HotkeyWaitsPastModifiersAndTakesTheChord) {
    build();
    launcher_model_begin_hk_capture(m.get(), 1);
    const SDL_Scancode modifiers[] = {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LALT,
                                      SDL_SCANCODE_LGUI,  SDL_SCANCODE_RCTRL,  SDL_SCANCODE_RSHIFT,
                                      SDL_SCANCODE_RALT,  SDL_SCANCODE_RGUI};
    for (SDL_Scancode sc : modifiers) {
        // A modifier pressed alone may be the start of a chord, so the capture stays open until
        // another key comes.
        EXPECT_TRUE(offer(key(SDL_GetKeyFromScancode(sc, 0, false), sc, SDL_KMOD_LCTRL)));
        EXPECT_TRUE(m->capture.hotkey) << sc;
    }
    EXPECT_TRUE(offer(mouse(1)));
    EXPECT_TRUE(offer(pad(3, 0)));
    EXPECT_TRUE(m->capture.hotkey);
    EXPECT_TRUE(offer(key(SDLK_R, SDL_SCANCODE_R, SDL_KMOD_LCTRL)));
    EXPECT_FALSE(m->capture.hotkey);
    // Ctrl comes from the modifier state in the event for R, not from the earlier modifier
    // presses.
    EXPECT_STREQ(m->texts.hotkey_text[1], "Ctrl+R");
    EXPECT_NE(read_file(dir / "config.ini").find("Ctrl+R"), std::string::npos);
    launcher_model_begin_hk_capture(m.get(), 1);
    // Backspace ends the capture too, but shows "(unbound)" and writes None to the file.
    EXPECT_TRUE(offer(kBackspace));
    EXPECT_STREQ(m->texts.hotkey_text[1], "(unbound)");
    EXPECT_NE(read_file(dir / "config.ini").find("None"), std::string::npos);
    EXPECT_FALSE(m->capture.hotkey);
}

// One event into a DS player's pad capture of row 2.
struct PadCase {
    const char* name;
    std::vector<SDL_Event> events;
    int32_t stored; // pad row 2 afterwards
};

// An axis counts from 20000 on, in either direction, so 19999 is ignored. Its code is 100 + 2 *
// axis, plus 1 for the positive side: axis 5 pushed up gives 111. Button 4 gives 5.
const PadCase kPadCases[] = {
    {"AxisBelowThresholdIgnored", {axis(3, 0, 19999), axis(3, 0, -19999)}, 77},
    {"AxisPositive", {axis(3, 0, 20000)}, 101},
    {"AxisNegative", {axis(3, 0, -20000)}, 100},
    {"TriggerAxis", {axis(3, 5, 32767)}, 111},
    {"ButtonIsCodePlusOne", {pad(3, 4)}, 5},
    {"KeyIgnored", {kJ}, 77},
    {"BackspaceUnbinds", {kBackspace}, 0},
    {"MouseIgnored", {mouse(1)}, 77},
};

class PadCapture : public Capture, public testing::WithParamInterface<PadCase> {};

TEST_P(PadCapture, HostOwnedRow) {
    build();
    // None of the events yields 77, so finding it afterwards means nothing was stored and the
    // capture must still be armed.
    m->settings.pad_bindings[0][2] = 77;
    launcher_model_begin_pad_capture(m.get(), 2);
    for (const SDL_Event& e : GetParam().events) EXPECT_TRUE(offer(e));
    EXPECT_EQ(m->settings.pad_bindings[0][2], GetParam().stored);
    EXPECT_EQ(m->capture.armed == 0, GetParam().stored != 77);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadCapture, testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capture, SelectedPadAloneAnswers) {
    build();
    m->pad_instance[0] = 7;
    // The answer is the instance id plus one, which leaves 0 free to mean that no pad is selected.
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 8);
    launcher_model_begin_pad_capture(m.get(), 0);
    // Another pad's press is swallowed but not taken.
    EXPECT_TRUE(offer(pad(9, 1)));
    EXPECT_TRUE(m->capture.armed);
    EXPECT_TRUE(offer(pad(7, 1)));
    EXPECT_EQ(m->settings.pad_bindings[0][0], 2);
}

TEST_F(Capture, SelectedPadFromRememberedInstanceOrGuid) {
    build();
    LauncherGamepad a{}, b{};
    a.instance_id = 11;
    std::strcpy(a.guid, "aaaa");
    b.instance_id = 12;
    std::strcpy(b.guid, "bbbb");
    g_fake.list = {a, b};
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 0); // keyboard source
    // Source 2 is a gamepad, but with neither a remembered instance nor a GUID there is still no
    // pad to name.
    m->settings.source[0] = 2;
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 0);
    std::strcpy(m->settings.gamepad_guid[0], "bbbb");
    // The GUID matches the second pad, instance 12, so the answer is 13.
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 13);
    m->settings.device_slot[0] = 12; // instance 11, still polled
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 12);
    m->settings.device_slot[0] = 40; // gone: the GUID decides
    EXPECT_EQ(selected_capture_pad_instance(m.get()), 13);
}

TEST_F(Capture, PinnedConsoleWithoutSelectedPadTakesNoPad) {
    build("NINTENDO 64", false);
    // Such a console listens to the selected pad alone. With none selected, the press below is
    // swallowed and the capture keeps waiting, whereas the DS cases above take pad 3 without a
    // selection.
    EXPECT_TRUE(capture_pad_pinned(m.get()));
    launcher_model_begin_pad_capture(m.get(), 0);
    EXPECT_TRUE(offer(pad(3, 0)));
    EXPECT_TRUE(m->capture.armed);
}

TEST_F(Capture, ReleaseWaitSkipsTheHeldPressAndTakesTheNext) {
    build();
    m->pad_instance[0] = 3;
    launcher_model_begin_pad_capture(m.get(), 1);
    // Starts the release wait, during which a press still held from the step before must not fill
    // the next row.
    m->capture.map_all_pad = 1;
    g_fake.rest = false;
    EXPECT_TRUE(offer(pad(3, 0)));
    EXPECT_TRUE(offer(axis(3, 1, 30000)));
    EXPECT_EQ(m->capture.map_all_pad, 1);
    g_fake.rest = true;
    // This release ends the wait and is not itself taken; the capture stays armed for the next
    // press.
    EXPECT_TRUE(offer(pad(3, 0, false)));
    EXPECT_EQ(m->capture.map_all_pad, 0);
    EXPECT_TRUE(m->capture.armed);
    EXPECT_TRUE(offer(pad(3, 6)));
    EXPECT_EQ(m->settings.pad_bindings[0][1], 7);
}

TEST_F(Capture, FrameEndsTheReleaseWaitOnceThePadRests) {
    build();
    m->pad_instance[0] = 3;
    launcher_model_begin_pad_capture(m.get(), 1);
    m->capture.map_all_pad = 1;
    g_fake.rest = false;
    // No event arrives here: the per-frame call asks the pad service itself, so the wait also ends
    // when the pad comes to rest unnoticed.
    capture_frame(m.get());
    EXPECT_EQ(m->capture.map_all_pad, 1);
    g_fake.rest = true;
    capture_frame(m.get());
    EXPECT_EQ(m->capture.map_all_pad, 0);
}

// Host shortcut pad captures: chords from what the pad holds.
struct AssistCase {
    const char* name;
    int index;
    uint32_t held;
    SDL_Event event;
    int32_t stored; // 55 when nothing was stored
};

// A chord is 1000 plus the button bits: Back is bit 4 and South bit 0, so 1000 + 16 + 1 gives
// 1017. Shortcut 0 is the chord shortcut and stores even one button that way, 1000 + 4 for button
// 2, while shortcut 1 stores 2 + 1. Back alone may be the start of a chord, so shortcut 1 waits.
const AssistCase kAssistCases[] = {
    {"BackHeldThenSouthIsAChord", 1, 1u << SDL_GAMEPAD_BUTTON_BACK, pad(5, 0), 1017},
    {"SingleButton", 1, 0, pad(5, 2), 3},
    {"SingleButtonOfTheChordShortcut", 0, 0, pad(5, 2), 1004},
    {"BackAloneIgnored", 1, 0, pad(5, SDL_GAMEPAD_BUTTON_BACK), 55},
    {"BackAloneForTheChordShortcut", 0, 0, pad(5, SDL_GAMEPAD_BUTTON_BACK), 1016},
    {"Axis", 1, 0, axis(5, 2, -25000), 104},
    {"AxisInsideTheBand", 1, 0, axis(5, 2, 10000), 55},
    {"KeyIgnored", 1, 0, kJ, 55},
};

class AssistCapture : public Capture, public testing::WithParamInterface<AssistCase> {};

TEST_P(AssistCapture, Shortcut) {
    build();
    const AssistCase& c = GetParam();
    // A marker outside the expected codes; if it is still there, nothing was stored and the
    // capture must still be armed.
    m->settings.host_shortcut_pads[c.index] = 55;
    g_fake.held = c.held;
    launcher_model_begin_assist_capture(m.get(), c.index, true);
    EXPECT_TRUE(offer(c.event));
    EXPECT_EQ(m->settings.host_shortcut_pads[c.index], c.stored);
    EXPECT_EQ(m->capture.armed == 0, c.stored != 55);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssistCapture, testing::ValuesIn(kAssistCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capture, AssistKeyCapture) {
    build();
    // The last argument picks the shortcut's key instead of its pad button.
    launcher_model_begin_assist_capture(m.get(), 1, false);
    EXPECT_TRUE(offer(kJ));
    EXPECT_EQ(m->settings.host_shortcut_keys[1], SDL_SCANCODE_J);
    EXPECT_FALSE(m->capture.armed);
}

// Mouse presses of a key capture: the host flag, the touch screen's clicks and the range.
struct MouseCase {
    const char* name;
    const char* console;
    bool mouse_flag;
    SDL_Event event;
    int32_t stored; // the store's cell afterwards
    bool taken;     // the press ended the capture
};

// Buttons 1 to 5 become 513 to 517. A row that still holds X was left at its default: button 6 is
// out of range, a touch click is refused, and a console with one slot needs the host's flag.
const MouseCase kMouseCases[] = {
    {"ButtonOneIs513", "NINTENDO DS", true, mouse(1), 513, true},
    {"ButtonFiveIs517", "NINTENDO DS", true, mouse(5), 517, true},
    {"ButtonSixIgnored", "NINTENDO DS", true, mouse(6), SDL_SCANCODE_X, false},
    {"TouchClickIgnoredWithTheFlag", "NINTENDO DS", true, mouse(1, SDL_TOUCH_MOUSEID),
     SDL_SCANCODE_X, false},
    {"SingleSlotNeedsTheFlag", "NINTENDO DS", false, mouse(1), SDL_SCANCODE_X, false},
    // Taken, though the Game Boy store keeps keys only.
    {"TwoSlotTakesATouchClickWithoutTheFlag", "GAME BOY", false, mouse(2, SDL_TOUCH_MOUSEID), 13,
     true},
};

class MouseCapture : public Capture, public testing::WithParamInterface<MouseCase> {};

TEST_P(MouseCapture, ThroughTheFacade) {
    const MouseCase& c = GetParam();
    // The host does not own the bindings here, so the capture goes through the facade into one of
    // the two keyboard stores.
    build(c.console, false, c.mouse_flag);
    const bool gb = std::strcmp(c.console, "GAME BOY") == 0;
    // Row 4 is button a on both; the Game Boy capture writes its alternate slot.
    launcher_model_begin_capture_slot(m.get(), 4, 1);
    EXPECT_TRUE(offer(c.event));
    // Profile row 4 is button 0 in the generic store. The Game Boy store is asked for row 4
    // itself, in the alternate slot.
    const int32_t cell =
        gb ? vui_gb_binds_get_slot(nullptr, 4, 1) : vortiqui_keybinds_get_button(1, 0);
    EXPECT_EQ(cell, gb ? 13 : c.stored);
    EXPECT_EQ(m->capture.armed == 0, c.taken);
}

INSTANTIATE_TEST_SUITE_P(Cases, MouseCapture, testing::ValuesIn(kMouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Capture, PlayStationDirectionEntriesTakeOnlyTheirDpadButton) {
    build("PLAYSTATION", false);
    m->pad_instance[0] = 3;
    // Entry 0 is up. The South button, another direction and a stick are swallowed without ending
    // the capture.
    launcher_model_begin_pad_capture(m.get(), 0);
    EXPECT_TRUE(offer(pad(3, SDL_GAMEPAD_BUTTON_SOUTH)));
    EXPECT_TRUE(offer(pad(3, SDL_GAMEPAD_BUTTON_DPAD_DOWN)));
    EXPECT_TRUE(offer(axis(3, 0, 30000)));
    EXPECT_TRUE(m->capture.armed);
    EXPECT_TRUE(offer(pad(3, SDL_GAMEPAD_BUTTON_DPAD_UP)));
    EXPECT_FALSE(m->capture.armed);
    // Other entries refuse the d-pad and, outside the stick entries, the sticks.
    launcher_model_begin_pad_capture(m.get(), 6);
    EXPECT_TRUE(offer(pad(3, SDL_GAMEPAD_BUTTON_DPAD_LEFT)));
    EXPECT_TRUE(offer(axis(3, 3, -30000)));
    EXPECT_TRUE(m->capture.armed);
    // Axis 4 is a trigger, not a stick, so this entry takes it.
    EXPECT_TRUE(offer(axis(3, 4, 30000)));
    EXPECT_FALSE(m->capture.armed);
}

TEST_F(Capture, MapAllEscapeEndsItBackspaceMovesOn) {
    build("PLAYSTATION", false);
    launcher_model_begin_map_all(m.get());
    ASSERT_TRUE(m->capture.map_all_active);
    EXPECT_TRUE(offer(key(SDLK_J, SDL_SCANCODE_J, 0, true))); // a repeat counts for nothing
    EXPECT_EQ(m->capture.map_all_step, 0);
    // Backspace moves on to the next entry and arms it at once, while Escape further down ends the
    // whole run.
    EXPECT_TRUE(offer(kBackspace));
    EXPECT_EQ(m->capture.map_all_step, 1);
    EXPECT_TRUE(m->capture.armed);
    EXPECT_TRUE(offer(kEscape));
    EXPECT_FALSE(m->capture.map_all_active);
    EXPECT_FALSE(m->capture.armed);
}

TEST_F(Capture, CameraCaptureTakesAKeyAndSwallowsTheRest) {
    build();
    launcher_model_begin_camera_capture(m.get(), 3);
    // The camera takes keys only, so the click and the pad press leave it waiting.
    EXPECT_TRUE(offer(mouse(1)));
    EXPECT_TRUE(offer(pad(3, 0)));
    EXPECT_TRUE(m->capture.camera);
    EXPECT_TRUE(offer(kJ));
    EXPECT_FALSE(m->capture.camera);
}

TEST_F(Capture, ConsoleClasses) {
    struct Row {
        const char* label;
        bool host_flag, two_slot, pinned, host_owned;
    };
    // The two DS rows differ only in the host's flag, and only ownership follows it. PlayStation
    // shows that the flag alone does not make the arrays host-owned.
    const Row rows[] = {
        {"NINTENDO DS", true, false, false, true},  {"NINTENDO DS", false, false, false, false},
        {"PLAYSTATION", true, true, true, false},   {"GAME BOY", false, true, false, false},
        {"NINTENDO 64", false, false, true, false}, {"GAME BOY ADVANCE", false, false, true, false},
        {"NINTENDO WII", true, false, true, true},  {"NINTENDO GAMECUBE", true, false, true, true},
    };
    for (const Row& r : rows) {
        build(r.label, r.host_flag);
        ASSERT_TRUE(m->profile) << r.label;
        EXPECT_EQ(capture_two_slot(m.get()), r.two_slot) << r.label;
        EXPECT_EQ(capture_pad_pinned(m.get()), r.pinned) << r.label;
        EXPECT_EQ(capture_host_owned(m.get()), r.host_owned) << r.label;
        launcher_model_release(m.get());
        // Already released above, so TearDown must not release the model a second time.
        built = false;
    }
}

} // namespace
