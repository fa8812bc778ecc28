// try_capture / selected_capture_pad_instance / capture_*: the binding capture. While the
// player rebinds a key, mouse button, pad input or hotkey chord, the frame loop offers every
// SDL event (but quit and close) here first; the event becomes a binding code stored through
// the model or the binding facade, and the capture ends or moves on. try_capture answers false
// only when no capture runs (the event then goes to the interface); during a capture every
// event is taken, answered or not. Nothing fails: what does not answer the capture is dropped.
// What a pad holds comes through CapturePads, which the shell fills and tests replace.
// User-interface thread only.
#pragma once
#include <SDL3/SDL_events.h>

#include <cstdint>

#include "launcher/api/gamepad.h"

struct LauncherModel;

// The pad queries a capture needs. A null member answers "nothing held", "at rest" and "no
// pads" in turn.
struct CapturePads {
    uint32_t (*button_mask)(uint32_t instance);   // bit b: SDL gamepad button b held
    int (*at_rest)(uint32_t instance);            // 1 when nothing is held or pushed
    const LauncherGamepad* (*polled)(int* count); // the pads polled this frame
};
// Replaces the pad queries (null restores the empty record).
void capture_set_pads(const CapturePads* pads);

bool try_capture(LauncherModel* m, const SDL_Event& e);
// The one pad allowed to answer the selected player's pad capture: its SDL instance id + 1,
// or 0 when no pad is chosen.
int selected_capture_pad_instance(const LauncherModel* m);
// Once a frame: ends the release wait once the capture pad is at rest, and binds the d-pad of
// a PlayStation direction entry from what the player's pad holds.
void capture_frame(LauncherModel* m);

// Whether the pad with that instance holds nothing, through the pad queries.
bool capture_pad_at_rest(uint32_t instance);
// How many times Escape has cancelled a capture. Escape never reaches the interface during a
// capture, so a screen running a sequence of captures reads this to stop with it.
unsigned capture_escape_count();

// The routing decisions, from the active profile on each call.
bool capture_two_slot(const LauncherModel* m);   // more than one key slot per action
bool capture_pad_pinned(const LauncherModel* m); // only the player's own pad may answer
bool capture_host_owned(const LauncherModel* m); // player captures go to the model's arrays

constexpr int kCaptureAxisThreshold = 20000; // a push must reach this far either way
