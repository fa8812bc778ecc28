// The binding capture: one event at a time turned into a binding code for the running
// capture (player key or pad, host shortcut, hotkey chord, camera key), then the capture ends,
// or Map All moves to its next entry.
#include "launcher/input/capture.h"

#include <bit>
#include <initializer_list>
#include <cstring>

#include "launcher/input/bindings.h"
#include "launcher/model/model.h"
#include "launcher/model/profiles.h"

namespace {

// Turns raw input events into binding codes for whichever capture the model marks as running.
// Events enter through try_capture, which routes them to the key, mouse, shortcut pad or player
// pad handler; capture_frame covers what only held state shows. A handler filters, encodes and
// stores first, then ends or advances the capture, because storing reads the current slot. Besides
// the model, the code shares two function statics: the pad queries and the Escape count.
CapturePads& pads() {
    static CapturePads state{};
    return state;
}

unsigned& escapes() {
    static unsigned count = 0;
    return count;
}

const char* profile_id(const LauncherModel* m) {
    return m->profile && m->profile->id ? m->profile->id : nullptr;
}

bool profile_is(const LauncherModel* m, const char* id) {
    const char* p = profile_id(m);
    return p && std::strcmp(p, id) == 0;
}

// Clamps the selected player to 0..kMaxPlayers-1 so it can index the per-player arrays. The
// binding facade counts from 1, so calls to it add one.
int player_of(const LauncherModel* m) {
    return m->config_player < 0
               ? 0
               : (m->config_player >= kMaxPlayers ? kMaxPlayers - 1 : m->config_player);
}

uint32_t held_mask(uint32_t instance) {
    return pads().button_mask ? pads().button_mask(instance) : 0;
}

bool at_rest(uint32_t instance) { return !pads().at_rest || pads().at_rest(instance) != 0; }

// Store the binding before calling this: in a Map All run it moves on to the next entry.
void finish(LauncherModel* m) {
    if (m->capture.map_all_active)
        launcher_model_map_all_advance(m);
    else
        launcher_model_cancel_capture(m);
}

// Ends all three kinds, since Escape does not look at which one is running.
void cancel_all(LauncherModel* m) {
    launcher_model_cancel_capture(m);
    launcher_model_cancel_hk_capture(m);
    launcher_model_cancel_camera_capture(m);
}

// A key or mouse code for the running key capture of a player or host shortcut.
void store_key(LauncherModel* m, int32_t code, bool mouse) {
    const int player = player_of(m) + 1;
    const int index = m->capture.slot;
    const int slot = m->capture.alternate;
    // Tested first because the slot here numbers a shortcut, not a player's button, and must not
    // reach the player stores.
    if (m->capture.assist) {
        launcher_model_set_captured_key(m, code);
        launcher_binds_set_assist_key(m, index, code);
    } else if (!mouse && capture_host_owned(m)) {
        launcher_model_set_captured_key(m, code);
    } else if (capture_two_slot(m)) {
        // An n64 key is stored as a field: kind 1 with the scancode, or kind 0 with -1 when code 0
        // unbinds it.
        if (!mouse && profile_is(m, "n64"))
            launcher_binds_set_field(m, player, index, slot, code ? 1 : 0, code ? code : -1);
        else
            launcher_binds_set_button_slot(m, player, index, slot, code);
    } else {
        launcher_binds_set_button(m, player, index, code);
    }
}

// Code 0 takes the same route a real binding would. The test order matters: an unarmed capture
// that is not the camera's can only be a hotkey.
void unbind(LauncherModel* m) {
    if (m->capture.camera) {
        launcher_binds_set_camera(m, m->capture.camera_index, 0);
        launcher_model_cancel_camera_capture(m);
        return;
    }
    if (!m->capture.armed) {
        launcher_binds_set_hotkey(m, m->capture.hotkey_index, 0, 0);
        launcher_model_cancel_hk_capture(m);
        return;
    }
    if (m->capture.pad) {
        if (capture_host_owned(m) || m->capture.assist)
            launcher_model_set_captured_pad(m, 0);
        else
            launcher_binds_set_pad_button_slot(m, player_of(m) + 1, m->capture.slot,
                                               m->capture.alternate, 0, 0, 0);
    } else {
        store_key(m, 0, false);
    }
    finish(m);
}

void key_press(LauncherModel* m, const SDL_KeyboardEvent& k) {
    if (k.key == SDLK_ESCAPE) {
        ++escapes();
        cancel_all(m);
        return;
    }
    // Skipping repeats keeps a held Backspace from clearing one Map All entry after another.
    if (k.key == SDLK_BACKSPACE && !k.repeat) {
        unbind(m);
        return;
    }
    const int32_t scancode = static_cast<int32_t>(k.scancode);
    if (m->capture.camera) {
        launcher_binds_set_camera(m, m->capture.camera_index, scancode);
        launcher_model_cancel_camera_capture(m);
        return;
    }
    if (!m->capture.armed) {
        // A modifier alone is part of the chord still being pressed.
        if (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) return;
        // Hotkeys keep the keycode and modifiers; the other key captures keep the scancode.
        launcher_binds_set_hotkey(m, m->capture.hotkey_index, static_cast<int32_t>(k.key), k.mod);
        launcher_model_cancel_hk_capture(m);
        return;
    }
    if (m->capture.pad) return;
    // A key still held from the last entry would otherwise repeat into the next one.
    if (m->capture.map_all_active && k.repeat) return;
    store_key(m, scancode, false);
    finish(m);
}

void mouse_press(LauncherModel* m, const SDL_MouseButtonEvent& b) {
    if (m->capture.pad) return;
    const bool mouse_flag = m->host.mouse_binding_offered != 0;
    if (!capture_two_slot(m) && !mouse_flag) return;
    if (mouse_flag && b.which == SDL_TOUCH_MOUSEID) return;
    if (b.button < 1 || b.button > 5) return;
    // Mouse codes sit just above the scancodes, which stay below 512: button 1 becomes 513 and
    // button 5 becomes 517.
    store_key(m, 512 + b.button, true);
    finish(m);
}

// The selected value is an instance id plus one, so 4 admits only instance 3. With nothing
// selected, any pad may answer unless the profile is pinned.
bool eligible(const LauncherModel* m, uint32_t instance) {
    const int selected = selected_capture_pad_instance(m);
    if (selected != 0) return static_cast<uint32_t>(selected) == instance + 1;
    return !capture_pad_pinned(m);
}

// While map_all_pad is set, player_pad binds nothing. Clearing it only at rest stops the input
// that answered one entry from also answering the next.
void release_check(LauncherModel* m, uint32_t instance) {
    if (m->capture.map_all_pad && eligible(m, instance) && at_rest(instance))
        m->capture.map_all_pad = 0;
}

void store_pad(LauncherModel* m, int32_t host_code, int kind, int number, int direction) {
    if (capture_host_owned(m))
        launcher_model_set_captured_pad(m, host_code);
    else
        launcher_binds_set_pad_button_slot(m, player_of(m) + 1, m->capture.slot,
                                           m->capture.alternate, kind, number, direction);
    finish(m);
}

// Entries 0 to 3 are the directions, in the order of SDL's d-pad buttons from 11 up: entry 1
// accepts only button 12, d-pad down. Every other entry refuses the d-pad.
bool psx_refuses_button(const LauncherModel* m, int button) {
    if (!profile_is(m, "psx")) return false;
    const int entry = m->capture.slot;
    if (entry >= 0 && entry <= 3) return button != entry + SDL_GAMEPAD_BUTTON_DPAD_UP;
    return button >= SDL_GAMEPAD_BUTTON_DPAD_UP && button <= SDL_GAMEPAD_BUTTON_DPAD_RIGHT;
}

// Axes 0 to 3 are the sticks and answer only entries 16 to 23; the triggers, 4 and 5, pass for any
// entry.
bool psx_refuses_axis(const LauncherModel* m, int axis) {
    const int entry = m->capture.slot;
    return profile_is(m, "psx") && !(entry >= 16 && entry <= 23) && axis <= 3;
}

bool pushed(int value) { return value >= kCaptureAxisThreshold || value <= -kCaptureAxisThreshold; }

// Two codes per axis: axis 1 gives 102 on the negative side and 103 on the positive. Zero would
// count as negative, so callers check pushed first.
int32_t axis_code(int axis, int value) { return 100 + 2 * axis + (value > 0 ? 1 : 0); }

void player_pad(LauncherModel* m, const SDL_Event& e) {
    if (e.type == SDL_EVENT_GAMEPAD_BUTTON_UP) {
        release_check(m, e.gbutton.which);
    } else if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
        const uint32_t which = e.gbutton.which;
        if (m->capture.map_all_pad) {
            release_check(m, which);
            return;
        }
        const int button = e.gbutton.button;
        if (!eligible(m, which) || psx_refuses_button(m, button)) return;
        // The host code is button + 1 because 0 means unbound.
        store_pad(m, button + 1, 1, button, 0);
    } else if (e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION) {
        const uint32_t which = e.gaxis.which;
        if (!eligible(m, which)) return;
        if (m->capture.map_all_pad) {
            release_check(m, which);
            return;
        }
        const int axis = e.gaxis.axis, value = e.gaxis.value;
        if (!pushed(value) || psx_refuses_axis(m, axis)) return;
        store_pad(m, axis_code(axis, value), 2, axis, value > 0 ? 1 : -1);
    }
}

void assist_pad(LauncherModel* m, const SDL_Event& e) {
    if (e.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) {
        const int button = e.gbutton.button;
        uint32_t mask = held_mask(e.gbutton.which);
        // Adds the pressed button in case the held state does not show it yet; the bound keeps the
        // shift within 32 bits.
        if (button < 32) mask |= 1u << button;
        if (std::popcount(mask) >= 2) {
            // Two or more held buttons form a chord, stored as 1000 plus the mask: Back (bit 4)
            // with Start (bit 6) gives 1000 + 80 = 1080.
            launcher_model_set_captured_pad(m, 1000 + static_cast<int32_t>(mask));
        } else {
            // Back alone is the chord key of the other shortcuts, not a binding of its own.
            if (button == SDL_GAMEPAD_BUTTON_BACK && m->capture.slot != m->host_facts.chord_index)
                return;
            launcher_model_set_captured_pad(
                m, launcher_model_assist_pad_button_capture_binding(m, m->capture.slot, button));
        }
        launcher_model_cancel_capture(m);
    } else if (e.type == SDL_EVENT_GAMEPAD_AXIS_MOTION && pushed(e.gaxis.value)) {
        launcher_model_set_captured_pad(m, axis_code(e.gaxis.axis, e.gaxis.value));
        launcher_model_cancel_capture(m);
    }
}

} // namespace

// Copies the record, so the caller's may go away; the functions it points to must stay valid.
void capture_set_pads(const CapturePads* p) { pads() = p ? *p : CapturePads{}; }

bool capture_pad_at_rest(uint32_t instance) { return at_rest(instance); }

unsigned capture_escape_count() { return escapes(); }

bool capture_two_slot(const LauncherModel* m) {
    return m && m->profile && m->profile->key_slots > 1;
}

bool capture_pad_pinned(const LauncherModel* m) {
    const char* id = m ? profile_id(m) : nullptr;
    if (!id) return false;
    for (const char* pinned : {"psx", "n64", "gba"})
        if (std::strcmp(id, pinned) == 0) return true;
    for (const char* pinned : {"wii", "nintendowii", "gamecube", "gcn"})
        if (lps_streq_ci(id, pinned)) return true;
    return false;
}

bool capture_host_owned(const LauncherModel* m) {
    return m && m->host.host_owns_bindings && !profile_is(m, "psx");
}

// Tries the player's live instance first, then, only when the source is 2, the remembered device
// slot, then the first polled pad with the saved GUID. Returning the id plus one keeps 0 free for
// none.
int selected_capture_pad_instance(const LauncherModel* m) {
    if (!m) return 0;
    const int p = player_of(m);
    if (m->pad_instance[p] != 0) return static_cast<int>(m->pad_instance[p] + 1);
    if (m->settings.source[p] != 2) return 0;
    int count = 0;
    const LauncherGamepad* list = pads().polled ? pads().polled(&count) : nullptr;
    if (!list) count = 0;
    const int32_t remembered = m->settings.device_slot[p];
    if (remembered != 0)
        for (int i = 0; i < count; ++i)
            if (static_cast<int64_t>(list[i].instance_id) + 1 == remembered) return remembered;
    const char* guid = m->settings.gamepad_guid[p];
    if (guid[0])
        for (int i = 0; i < count; ++i)
            if (std::strcmp(list[i].guid, guid) == 0)
                return static_cast<int>(list[i].instance_id + 1);
    return 0;
}

bool try_capture(LauncherModel* m, const SDL_Event& e) {
    if (!m || (!m->capture.armed && !m->capture.hotkey && !m->capture.camera)) return false;
    if (e.type == SDL_EVENT_KEY_DOWN) {
        key_press(m, e.key);
        return true;
    }
    // Camera and hotkey captures take keys only, yet still swallow other events so the interface
    // does not react to them.
    if (m->capture.camera || !m->capture.armed) return true;
    if (e.type == SDL_EVENT_MOUSE_BUTTON_DOWN)
        mouse_press(m, e.button);
    else if (m->capture.pad && m->capture.assist)
        assist_pad(m, e);
    else if (m->capture.pad)
        player_pad(m, e);
    return true;
}

void capture_frame(LauncherModel* m) {
    if (!m || !m->capture.armed || !m->capture.pad || m->capture.assist) return;
    const int selected = selected_capture_pad_instance(m);
    if (m->capture.map_all_pad) {
        // Undoes the plus one to get the instance id back. With no pad selected, the wait is left
        // to release_check.
        if (selected != 0 && at_rest(static_cast<uint32_t>(selected - 1)))
            m->capture.map_all_pad = 0;
        return;
    }
    // Some pads report their d-pad only as held state; a direction entry reads it from there.
    const int entry = m->capture.slot;
    const int p = player_of(m);
    if (!profile_is(m, "psx") || entry < 0 || entry > 3 || m->pad_instance[p] == 0) return;
    const int button = SDL_GAMEPAD_BUTTON_DPAD_UP + entry;
    if (!(held_mask(m->pad_instance[p]) & (1u << button))) return;
    // Goes straight to the facade because capture_host_owned is false for psx.
    launcher_binds_set_pad_button(m, p + 1, entry, 1, button, 0);
    finish(m);
}
