// vui_n64_binds_*: the N64 runtime's "input.cfg": one keyboard layout (device 0) and one pad
// layout shared by all gamepads (device 1), 18 inputs x 2 slots, each a kind and a value
// (kinds below). Read on first use (defaults first; a missing file creates nothing) and
// rewritten whole, in one step, after every change. A file that exists but cannot be read is
// never rewritten; the change then stays in memory and one line on standard error says so.
// Out-of-range devices, inputs and slots do nothing. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

enum : int32_t {
    kN64None = 0,    // value -1
    kN64Key = 1,     // SDL scancode
    kN64Button = 2,  // SDL gamepad button
    kN64AxisPos = 3, // SDL gamepad axis, positive direction
    kN64AxisNeg = 4,
    kN64JoyButton = 5, // raw joystick button
    kN64JoyAxisPos = 6,
    kN64JoyAxisNeg = 7,
};
constexpr int kN64Inputs = 18;

void vui_n64_binds_init(const char* path);
// *kind and *value become 0 and -1 first, then the stored binding when in range.
void vui_n64_binds_get(const char* path, int device, int input, int slot, int32_t* kind,
                       int32_t* value);
void vui_n64_binds_set(const char* path, int device, int input, int slot, int32_t kind,
                       int32_t value);
void vui_n64_binds_default(int device, int input, int slot, int32_t* kind, int32_t* value);
void vui_n64_binds_reset_device(const char* path, int device);
// The display text of a binding ("X", "D-Pad Up", "LT", "Btn 3", "—"), cut to the buffer.
void vui_n64_binds_label(int32_t kind, int32_t value, char* out, size_t capacity);
// The input's name in the file ("A", "DPAD_UP", ...), or null out of range.
const char* vui_n64_binds_input_name(int input);
