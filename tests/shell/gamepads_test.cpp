// The gamepad service: identities from fixed inputs, then the poll against SDL virtual
// joysticks (no hardware, no window).
#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/shell/gamepads.h"

namespace {

// An SDL GUID as 32 hex digits. Vendor 0x045E appears low byte first as 5e04 and product 0x028E as
// 8e02, the same ids that attach() gives its virtual pads.
const char* kGuid = "030000005e0400008e02000010010000";

std::string identity(const char* guid, const char* path, const char* serial) {
    // Room for 64 hex digits and a NUL. The filler means that a call which writes nothing cannot
    // pass for the empty identity.
    char out[65];
    std::memset(out, 'x', sizeof out);
    launcher_input_identity(out, guid, path, serial);
    return out;
}

// A path with a stable prefix is hashed together with the GUID and wins over the serial. Any other
// path is ignored, so the event node case and the case without a path expect the same hash. With
// neither source usable the result is an empty string.
TEST(GamepadIdentity, HashesStablePathsAndFallsBackToTheSerial) {
    struct Case {
        const char* name;
        const char* guid;
        const char* path;
        const char* serial;
        const char* expected; // "" for no identity
    };
    // Both limits are inclusive: a source of 0x8000 = 32768 bytes and a GUID of 40 characters
    // still hash, and one more of either gives no identity. These strings must outlive the table,
    // which keeps their c_str() pointers.
    const std::string huge(0x8000, 'Z');
    const std::string too_long(0x8001, 'Z');
    const std::string guid40(40, 'a');
    const std::string guid41(41, 'a');
    const Case cases[] = {
        {"by-id path", kGuid, "/dev/input/by-id/usb-pad-event-joystick", "ABC",
         "ff5afdb7c948bb2accaceddaf4b5cf9ea415791b83fe36855eabba5e04530a33"},
        {"windows device path", kGuid, "\\\\?\\HID#VID_045E&PID_028E#1", nullptr,
         "044fc0a010c3a3f17b6124ffd0c816f8d5359d77220aef020d82617bbf5f3b65"},
        {"windows dot path", kGuid, "\\\\.\\pipe\\pad", nullptr,
         "4b2396937a3467169f4374d4fedb18be280ec9fee06280542e2d257322f0817c"},
        {"sysfs path", kGuid, "/sys/devices/pci0000:00/usb1/1-2", nullptr,
         "ce0dc7650159694858bdbd1518fd2127dba793aba258aaf1343f508b9f57204e"},
        // Linux event nodes are handed to whatever plugs in next: the serial names the pad.
        {"event node falls back to serial", kGuid, "/dev/input/event7", "ABC",
         "167b475deb4a7a37d88874ba1a48f05540de61d6760e2fcba864452748e5ee33"},
        {"no path, serial", kGuid, nullptr, "ABC",
         "167b475deb4a7a37d88874ba1a48f05540de61d6760e2fcba864452748e5ee33"},
        {"prefix alone is not enough", kGuid, "/dev/input/by-i", nullptr, ""},
        {"unstable path, no serial", kGuid, "/dev/input/event7", nullptr, ""},
        {"neither", kGuid, nullptr, nullptr, ""},
        {"empty serial", kGuid, nullptr, "", ""},
        {"null guid", nullptr, nullptr, "ABC", ""},
        {"empty guid still hashes", "", nullptr, "X",
         "3ab400db0dbecf4d844fab6e8b0b2c2631f550c336445caf274923a3c0dfeceb"},
        {"guid and source at their limits", guid40.c_str(), nullptr, huge.c_str(),
         "ce937eab2d4a6a61304440ec750024774a80022fa6f87b4f9704205fcde2041f"},
        {"guid over 40", guid41.c_str(), nullptr, "ABC", ""},
        {"source over 32768", kGuid, nullptr, too_long.c_str(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(identity(c.guid, c.path, c.serial), c.expected) << c.name;
}

TEST(GamepadIdentity, TwoPadsOfOneModelDiffer) {
    // The GUID is the same for both pads of a pair, so the difference has to come from the serial
    // here and from the path below.
    EXPECT_NE(identity(kGuid, nullptr, "A1"), identity(kGuid, nullptr, "A2"));
    EXPECT_NE(identity(kGuid, "/dev/input/by-id/a", nullptr),
              identity(kGuid, "/dev/input/by-id/b", nullptr));
}

// Virtual pads under SDL's gamepad subsystem alone.
class GamepadPoll : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before SDL_Init so that any video start would pick the dummy driver and need no
        // display.
        SDL_SetHint(SDL_HINT_VIDEO_DRIVER, "dummy");
        ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
    }
    void TearDown() override {
        // The service closes its own gamepads first, while SDL is still running. The fixture's
        // handles follow, then the virtual devices, and SDL_Quit comes last because the earlier
        // calls need the subsystem. Pads removed by detach() are no longer in the lists, so none
        // is closed twice.
        launcher_input_shutdown();
        for (SDL_Joystick* j : handles_)
            if (j) SDL_CloseJoystick(j);
        for (SDL_JoystickID id : ids_) SDL_DetachVirtualJoystick(id);
        SDL_Quit();
    }

    // A virtual gamepad with every button and axis, optionally a gyro; returns its id and
    // keeps a joystick handle to drive it.
    SDL_JoystickID attach(const char* name, bool gyro = false) {
        // Declared outside the gyro branch because desc keeps a pointer to it that must still be
        // valid at the attach call.
        SDL_VirtualJoystickSensorDesc sensor{SDL_SENSOR_GYRO, 100.0f};
        SDL_VirtualJoystickDesc desc;
        // Zeroes the struct and records its size as the version, so the callbacks and other fields
        // not set below are null or zero.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = name;
        desc.vendor_id = 0x045E;
        desc.product_id = 0x028E;
        if (gyro) {
            desc.nsensors = 1;
            desc.sensors = &sensor;
        }
        const SDL_JoystickID id = SDL_AttachVirtualJoystick(&desc);
        EXPECT_NE(id, 0u) << SDL_GetError();
        // Both lists must be extended before set_axis() runs, as it finds the joystick by looking
        // up the id. Without the two trigger settings a raw 0 would count as half pressed, and a
        // fresh pad would not be at rest.
        ids_.push_back(id);
        handles_.push_back(SDL_OpenJoystick(id));
        // A released trigger sits at the bottom of the joystick range (gamepad value 0).
        set_axis(id, SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
        set_axis(id, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, -32768);
        return id;
    }
    // Gives null for an id that was never attached or has been detached.
    SDL_Joystick* handle(SDL_JoystickID id) {
        for (size_t i = 0; i < ids_.size(); ++i)
            if (ids_[i] == id) return handles_[i];
        return nullptr;
    }
    // Simulates unplugging. The fixture's handle and both list entries go, but any gamepad the
    // service opened for this id is left for its next poll to notice.
    void detach(SDL_JoystickID id) {
        for (size_t i = 0; i < ids_.size(); ++i) {
            if (ids_[i] != id) continue;
            SDL_CloseJoystick(handles_[i]);
            SDL_DetachVirtualJoystick(id);
            // Erasing from both lists keeps their indices matched. The loop returns straight
            // afterwards because the later entries have moved down.
            ids_.erase(ids_.begin() + static_cast<long>(i));
            handles_.erase(handles_.begin() + static_cast<long>(i));
            return;
        }
    }
    void set_axis(SDL_JoystickID id, int axis, Sint16 value) {
        SDL_SetJoystickVirtualAxis(handle(id), axis, value);
        // SDL applies virtual input at the next update, so without this call the queries would
        // still see the old state.
        SDL_UpdateGamepads();
    }
    void set_button(SDL_JoystickID id, int button, bool down) {
        SDL_SetJoystickVirtualButton(handle(id), button, down);
        SDL_UpdateGamepads();
    }

    // Parallel lists: the handle at an index belongs to the id at the same index.
    std::vector<SDL_JoystickID> ids_;
    std::vector<SDL_Joystick*> handles_;
};

TEST_F(GamepadPoll, ReportsNameGuidAndNoIdentityWithoutPathOrSerial) {
    const SDL_JoystickID id = attach("Test Pad");
    LauncherGamepad pads[8];
    ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
    EXPECT_EQ(pads[0].instance_id, id);
    EXPECT_STREQ(pads[0].name, "Test Pad");
    EXPECT_EQ(std::strlen(pads[0].guid), 32u);
    EXPECT_STREQ(pads[0].identity, ""); // a virtual pad has neither a device path nor a serial
    EXPECT_EQ(pads[0].has_gyro, 0);
}

TEST_F(GamepadPoll, NullOrEmptyOutputWritesNothing) {
    attach("Test Pad");
    LauncherGamepad pad;
    // A known byte pattern shows whether a poll with no room touched the struct.
    std::memset(&pad, 0x5A, sizeof pad);
    EXPECT_EQ(launcher_input_poll(&pad, 0, 0), 0);
    EXPECT_EQ(launcher_input_poll(nullptr, 8, 0), 0);
    EXPECT_EQ(static_cast<unsigned char>(pad.name[0]), 0x5Au);
}

TEST_F(GamepadPoll, ReportsAtMostEightAndClosesTheRest) {
    std::vector<SDL_JoystickID> ids;
    for (int i = 0; i < 10; ++i) ids.push_back(attach(("Pad " + std::to_string(i)).c_str()));
    LauncherGamepad pads[20];
    // Ten pads are attached and the array has room for twenty, so the service's own limit of eight
    // decides. In the next poll the smaller array does.
    EXPECT_EQ(launcher_input_poll(pads, 20, 0), 8);
    EXPECT_EQ(launcher_input_poll(pads, 3, 0), 3);
    // Only the three reported pads stay open: the others answer as released.
    set_button(ids[5], SDL_GAMEPAD_BUTTON_SOUTH, true);
    // The button is physically down, driven through the fixture's own handle, and this pad was
    // open after the first poll. A zero mask therefore shows that the second poll closed it.
    EXPECT_EQ(launcher_input_gamepad_button_mask(ids[5]), 0u);
    set_button(ids[1], SDL_GAMEPAD_BUTTON_SOUTH, true);
    // Bit n of the mask stands for SDL gamepad button n.
    EXPECT_EQ(launcher_input_gamepad_button_mask(ids[1]), 1u << SDL_GAMEPAD_BUTTON_SOUTH);
}

TEST_F(GamepadPoll, VanishedPadsAreClosed) {
    const SDL_JoystickID a = attach("A");
    const SDL_JoystickID b = attach("B");
    LauncherGamepad pads[8];
    ASSERT_EQ(launcher_input_poll(pads, 8, 0), 2);
    // Held across the removal of the other pad, so the mask below also shows that closing one pad
    // leaves the remaining one working.
    set_button(a, SDL_GAMEPAD_BUTTON_EAST, true);
    detach(b);
    ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
    EXPECT_EQ(pads[0].instance_id, a);
    EXPECT_EQ(launcher_input_gamepad_button_mask(a), 1u << SDL_GAMEPAD_BUTTON_EAST);
    detach(a);
    EXPECT_EQ(launcher_input_poll(pads, 8, 0), 0);
    // A pad that has gone must answer as at rest, so code waiting for its release does not wait
    // for ever.
    EXPECT_EQ(launcher_input_gamepad_at_rest(a), 1);
}

TEST_F(GamepadPoll, ButtonMaskAndRestBand) {
    const SDL_JoystickID id = attach("Pad");
    LauncherGamepad pads[8];
    ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
    EXPECT_EQ(launcher_input_gamepad_at_rest(id), 1);
    set_button(id, SDL_GAMEPAD_BUTTON_START, true);
    EXPECT_EQ(launcher_input_gamepad_button_mask(id), 1u << SDL_GAMEPAD_BUTTON_START);
    EXPECT_EQ(launcher_input_gamepad_at_rest(id), 0);
    // The button alone breaks the rest state, so it has to be up before the axes are tested.
    set_button(id, SDL_GAMEPAD_BUTTON_START, false);

    // Stick axes pass through unscaled, so they show the band's exact edges; a trigger's
    // joystick range maps onto 0..32767.
    struct Case {
        int axis;
        Sint16 value;
        // The raw value that returns the axis to rest: 0 for a stick, -32768 for a trigger.
        Sint16 rest;
        int at_rest;
    };
    // The band excludes its edge: 7999 rests in either direction and 8000 does not. -32768 has no
    // positive counterpart in 16 bits, so a 16-bit absolute value would go wrong there. A trigger
    // at raw 0 reads about 16384 after mapping, well outside the band.
    const Case cases[] = {
        {SDL_GAMEPAD_AXIS_LEFTX, 7999, 0, 1},
        {SDL_GAMEPAD_AXIS_LEFTX, 8000, 0, 0},
        {SDL_GAMEPAD_AXIS_LEFTY, -7999, 0, 1},
        {SDL_GAMEPAD_AXIS_LEFTY, -8000, 0, 0},
        {SDL_GAMEPAD_AXIS_RIGHTX, -32768, 0, 0},
        {SDL_GAMEPAD_AXIS_RIGHTY, 32767, 0, 0},
        {SDL_GAMEPAD_AXIS_LEFT_TRIGGER, 32767, -32768, 0},
        {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 0, -32768, 0}, // half pressed
    };
    for (const Case& c : cases) {
        set_axis(id, c.axis, c.value);
        EXPECT_EQ(launcher_input_gamepad_at_rest(id), c.at_rest)
            << "axis " << c.axis << " at " << c.value;
        // Putting the axis back keeps the cases independent, since any one axis outside the band
        // is enough to break the rest state.
        set_axis(id, c.axis, c.rest);
        EXPECT_EQ(launcher_input_gamepad_at_rest(id), 1);
    }
}

// No pad is attached and no poll has run in this test, so the queries must cope with having
// nothing open.
TEST_F(GamepadPoll, UnknownIdsAnswerAsReleased) {
    EXPECT_EQ(launcher_input_gamepad_at_rest(12345), 1);
    EXPECT_EQ(launcher_input_gamepad_button_mask(12345), 0u);
}

TEST_F(GamepadPoll, GyroFollowsTheWantedFlag) {
    const SDL_JoystickID id = attach("Gyro Pad", true);
    LauncherGamepad pads[8];
    // The first poll has to come before the sample: it opens the pad and switches its sensor on,
    // and SDL drops readings for a disabled sensor.
    ASSERT_EQ(launcher_input_poll(pads, 8, 1), 1);
    EXPECT_EQ(pads[0].has_gyro, 1);
    // Three different values, so that reading the wrong axis would show; the third is the z rate.
    const float rate[3] = {0.5f, -0.25f, 1.75f};
    SDL_SendJoystickVirtualSensorData(handle(id), SDL_SENSOR_GYRO, 1, rate, 3);
    SDL_UpdateGamepads();
    ASSERT_EQ(launcher_input_poll(pads, 8, 1), 1);
    EXPECT_EQ(pads[0].has_gyro, 1);
    EXPECT_FLOAT_EQ(pads[0].gyro_z, 1.75f);

    // Gyro aiming switched off between two polls: the sensor goes off and no sample is read.
    ASSERT_EQ(launcher_input_poll(pads, 8, 0), 1);
    EXPECT_EQ(pads[0].has_gyro, 0);
    // The array still holds 1.75 from the previous poll, so the service must overwrite it and not
    // merely clear the flag.
    EXPECT_EQ(pads[0].gyro_z, 0.0f);
    // SDL finds a gamepad by id only while it is open, so a result here means the service kept the
    // pad and turned off just the sensor. The pointer is borrowed and must not be closed here.
    SDL_Gamepad* gp = SDL_GetGamepadFromID(id);
    ASSERT_NE(gp, nullptr);
    EXPECT_FALSE(SDL_GamepadSensorEnabled(gp, SDL_SENSOR_GYRO));
}

TEST_F(GamepadPoll, PadWithoutGyroReportsNoSample) {
    attach("Plain Pad");
    LauncherGamepad pads[8];
    // Asking for gyro data from a pad that has no such sensor still reports the pad itself.
    ASSERT_EQ(launcher_input_poll(pads, 8, 1), 1);
    EXPECT_EQ(pads[0].has_gyro, 0);
}

} // namespace
