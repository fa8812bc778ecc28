// The key capture of a mod option's binding row: one record, owned here. The Mods view arms it
// for one row and entry; the frame loop offers it every input event while it is armed (as plain
// values, so this side makes no SDL call) and the row takes the captured text on its next
// frame. Interface thread only.
#pragma once
#include <cstdint>

struct ModBindingCapture {
    uint32_t row = 0; // the capturing row's id; 0 when no capture is armed
    int slot = 0;     // the entry being captured, 0 to 2
    int frame = 0;    // the frame the row was last drawn in
    bool accept_wheel = false;
    char result[32] = {}; // "key:N", "mouse:N", "wheel:up" or "wheel:down"; empty until input
    // The interface's frame number, set by the row that arms the capture: a capture whose row
    // was not drawn for more than a frame has ended, whichever view is up.
    int (*frame_now)() = nullptr;
};

// The one capture record, made with the Mods view's state and cleared by the reset.
ModBindingCapture& mod_binding_capture();

// The input the frame loop hands over, taken from its SDL event.
enum class ModCaptureInput { key_down, key_up, mouse_down, mouse_up, wheel, other };
struct ModCaptureEvent {
    ModCaptureInput input = ModCaptureInput::other;
    int code = 0; // scancode, or mouse button 1..5
    bool repeat = false;
    bool escape = false; // the Escape key
    float wheel_y = 0;   // vertical wheel amount, with SDL's flipped direction already undone
};

void mod_binding_capture_reset();
// False (and the capture ended) once its row was not drawn for more than a frame.
bool mod_binding_capture_armed();
// Offers an event to an armed capture: true when it was taken (not for the interface).
bool mod_binding_capture_offer(const ModCaptureEvent& e);
