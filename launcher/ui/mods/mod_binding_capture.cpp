/*
 * Keeps the single capture record and turns input events into binding text for it. An offer first
 * checks that the capture is still armed, then writes the text into the record, where it waits for
 * the row to collect it. Only Escape or a row that is no longer drawn ends the capture here.
 */
#include "launcher/ui/mods/mod_binding_capture.h"

#include <cstdio>

namespace {
ModBindingCapture s_capture;
} // namespace

ModBindingCapture& mod_binding_capture() { return s_capture; }

void mod_binding_capture_reset() { s_capture = ModBindingCapture{}; }

bool mod_binding_capture_armed() {
    const ModBindingCapture& c = s_capture;
    // Events go to an armed capture before the interface, so one whose row is gone would hold
    // every key and click for good.
    if (c.row != 0 && c.frame_now && c.frame_now() - c.frame > 1) mod_binding_capture_reset();
    return s_capture.row != 0;
}

bool mod_binding_capture_offer(const ModCaptureEvent& e) {
    ModBindingCapture& c = s_capture;
    if (!mod_binding_capture_armed()) return false;
    switch (e.input) {
    case ModCaptureInput::key_down:
        // Repeats of a key that was already held do not count as a choice and go on to the
        // interface.
        if (e.repeat) return false;
        if (e.escape) {
            mod_binding_capture_reset();
        } else if (e.code >= 1 && e.code <= 511) {
            std::snprintf(c.result, sizeof c.result, "key:%d", e.code);
        }
        // A code outside 1 to 511 stores nothing but is still taken, so the interface does not
        // react to it.
        return true;
    case ModCaptureInput::mouse_down:
        if (e.code >= 1 && e.code <= 5)
            std::snprintf(c.result, sizeof c.result, "mouse:%d", e.code);
        return true;
    case ModCaptureInput::wheel:
        if (c.accept_wheel && e.wheel_y != 0)
            std::snprintf(c.result, sizeof c.result, "%s",
                          e.wheel_y > 0 ? "wheel:up" : "wheel:down");
        return true;
    case ModCaptureInput::key_up:
    case ModCaptureInput::mouse_up: return true;
    case ModCaptureInput::other: return false;
    }
    return false;
}
