// launcher_input_*: the gamepad service the frame loop polls once a frame. It keeps an SDL
// handle open for each connected pad (at most eight), reports the pads as LauncherGamepad
// records with a stable identity, and answers what a pad holds now. Nothing fails as a whole:
// a pad that will not open is still reported, with an empty identity. The open handles are
// the service's own; SDL's gamepad subsystem must be running. Interface thread only.
#pragma once
#include <cstdint>

#include "launcher/api/gamepad.h"

constexpr int kLauncherPadButtons = 26; // SDL gamepad buttons 0..25
constexpr int kLauncherPadAxes = 6;     // SDL gamepad axes 0..5
constexpr int kLauncherPadRestBand = 7999;

// Fills up to min(max, 8) records, zeroed first, from SDL's connected gamepads and returns how
// many it filled; opens new pads, closes pads that have gone. want_gyro non-zero reads one
// gyro sample per pad that has a gyro (switching the sensor on), zero switches it off again.
// A null out or max < 1 returns 0 and changes nothing.
int launcher_input_poll(LauncherGamepad* out, int max, int want_gyro);

// The stable identity of one pad into out (65 bytes): the SHA-256, as 64 lower-case hex
// digits, of the GUID text, a 0 byte, then 'p' and the device path when the path is one of the
// stable kinds, else 's' and the serial. Empty when neither can be used, the source is empty
// or over 32,768 bytes, or the GUID text is null or over 40 bytes.
void launcher_input_identity(char out[65], const char* guid_text, const char* path,
                             const char* serial);

// Bit n set while SDL gamepad button n (0..25) is held on the open pad with that id; 0 for an
// id no open pad has.
uint32_t launcher_input_gamepad_button_mask(uint32_t instance_id);
// 1 when the open pad with that id holds no button and every axis lies within -7999..7999;
// also 1 for an id no open pad has.
int launcher_input_gamepad_at_rest(uint32_t instance_id);

// Closes every open pad (its gyro switched off first when this service switched it on).
void launcher_input_shutdown();
