// The binding rows of the controller page and the capture of keys, mouse buttons, gamepad
// buttons and chords into them: arming and cancelling each capture mode, the map-all order,
// storing a captured code where it belongs, and the binding resets. Out-of-range rows and
// indices are ignored.
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

namespace {

// Arms captures in the model's shared capture record, then files the code that arrives where that
// record points. A begin call sets the row or shortcut and whether a gamepad is wanted, and the
// two set_captured functions take a code only while armed and only for the matching device kind.
// Storing does not disarm, so the capture stays open until another call ends it. A map-all run
// walks this table by step, and its 24 entries name each row from 0 to 23 once.
constexpr int kMapAllOrder[24] = {0,  1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4,
                                  20, 21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};

// Counts the rows that may be armed: the profile's buttons (12 without a profile) plus the host's
// extra actions, capped at the size of the binding tables. The player's pad mode plays no part
// here; the store functions check the slot again with the mode's own count.
int row_limit(const LauncherModel* m) {
    int n = (m->profile ? m->profile->button_count : 12) + m->host_facts.extra_action_count;
    return n > kLauncherBindingRows ? kLauncherBindingRows : n;
}

bool pad_only_shortcut(const LauncherModel* m, int index) {
    // The mask has one bit per shortcut, so a mask of 5 locks indices 0 and 2. The index test
    // keeps the shift inside 32 bits, and callers rule out negative indices before they ask.
    return m->host.shortcut_keys_locked ||
           (index < 32 && ((m->host.shortcut_key_lock_mask >> index) & 1));
}

// Rewrites the mode flags as well as the slot, so a row capture started over a shortcut, hotkey or
// camera capture does not inherit its target. The row must already be checked against row_limit.
void arm_row(LauncherModel* m, int row, bool pad, int alternate) {
    m->capture.armed = 1;
    m->capture.slot = row;
    m->capture.alternate = alternate;
    m->capture.accepts_mouse = 1;
    m->capture.camera = 0;
    m->capture.assist = 0;
    m->capture.hotkey = 0;
    m->capture.pad = pad ? 1 : 0;
}

void begin_row(LauncherModel* m, int row, bool pad, int alternate) {
    if (!m) return;
    // An invalid row leaves the current target alone, but a pad request still turns a capture that
    // is already armed into a pad capture for its present slot.
    if (row >= 0 && row < row_limit(m))
        arm_row(m, row, pad, alternate);
    else if (pad && m->capture.armed)
        m->capture.pad = 1;
}

int config_player(const LauncherModel* m) { return lm_clamp(m->config_player, 0, kMaxPlayers - 1); }

// A player who maps with a gamepad: source gamepad with a known device GUID.
bool maps_with_pad(const LauncherModel* m) {
    // The clamp keeps the player number a valid index into the per-player tables.
    int p = config_player(m);
    return m->settings.source[p] == 2 && m->settings.gamepad_guid[p][0];
}

} // namespace

// Starts from the profile's button count, lets the entry matching the player's pad mode replace
// it, then adds the host's extra actions. With 14 profile buttons, a mode of 16 and 2 extra
// actions the result is 18, capped at the binding rows. A mode id missing from the list keeps the
// profile's count. Both store functions use this as their upper bound.
int launcher_model_active_button_count(const LauncherModel* m, int player) {
    if (!m) return 0;
    const LauncherSystemProfile* prof = m->profile;
    int n = prof ? prof->button_count : 12;
    if (prof && prof->pad_modes && prof->pad_mode_count > 0) {
        int32_t mode = m->settings.pad_mode[lm_clamp(player, 0, kMaxPlayers - 1)];
        for (int i = 0; i < prof->pad_mode_count; ++i)
            if (prof->pad_modes[i].id == mode) n = prof->pad_modes[i].button_count;
    }
    return lm_clamp(n + m->host_facts.extra_action_count, 0, kLauncherBindingRows);
}

const char* launcher_model_button_label(const LauncherModel* m, int row) {
    if (!m || !m->profile || row < 0) return "?";
    const LauncherSystemProfile* prof = m->profile;
    if (row < prof->button_count) {
        const char* label = prof->buttons ? prof->buttons[row].label : nullptr;
        return label ? label : "?";
    }
    // Extra actions follow the profile's own buttons: with 14 buttons, row 15 is extra action 1.
    // The pad mode's count is not used for this split.
    int extra = row - prof->button_count;
    if (extra < m->host_facts.extra_action_count && m->host_facts.extra_action_labels &&
        m->host_facts.extra_action_labels[extra])
        return m->host_facts.extra_action_labels[extra];
    return "?";
}

void launcher_model_begin_capture(LauncherModel* m, int row) { begin_row(m, row, false, 0); }

void launcher_model_begin_capture_slot(LauncherModel* m, int row, int column) {
    begin_row(m, row, false, column == 1 ? 1 : 0);
}

void launcher_model_begin_pad_capture(LauncherModel* m, int row) { begin_row(m, row, true, 0); }

void launcher_model_begin_map_all(LauncherModel* m) {
    if (!m) return;
    bool offered = launcher_model_is_playstation(m) ||
                   (launcher_model_profile_is(m, "ps2") && m->profile->map_all);
    if (!offered) return;
    m->capture.map_all_step = 0;
    m->capture.map_all_active = 1;
    m->capture.map_all_pad = 0;
    if (row_limit(m) <= 0) return;
    // Row 0 is the first entry of kMapAllOrder, matching the step of 0 set above.
    arm_row(m, 0, maps_with_pad(m), 0);
}

void launcher_model_map_all_advance(LauncherModel* m) {
    if (!m || !m->capture.map_all_active) return;
    // The step is raised before it is tested, so the call that leaves step 23 ends the run and
    // disarms, while leaving step 3 goes on to step 4, which is row 16.
    if (++m->capture.map_all_step > 23) {
        m->capture.map_all_pad = 0;
        m->capture.map_all_step = 0;
        m->capture.armed = 0;
        m->capture.pad = 0;
        m->capture.map_all_active = 0;
        return;
    }
    int row = kMapAllOrder[m->capture.map_all_step];
    // Asked again at each step, so a change of input source during the run applies from the next
    // row.
    bool pad = maps_with_pad(m);
    m->capture.map_all_pad = pad ? 1 : 0;
    if (row < row_limit(m))
        arm_row(m, row, pad, 0);
    else if (pad && m->capture.armed)
        m->capture.pad = 1;
}

void launcher_model_begin_assist_capture(LauncherModel* m, int index, bool pad) {
    if (!m || index < 0 || index >= m->host.host_shortcut_count) return;
    // A shortcut whose key is locked can still be armed for a gamepad.
    if (!pad && pad_only_shortcut(m, index)) return;
    m->capture.armed = 1;
    m->capture.assist = 1;
    m->capture.hotkey = 0;
    m->capture.accepts_mouse = 1;
    m->capture.pad = pad ? 1 : 0;
    m->capture.slot = index;
    m->capture.alternate = 0;
}

void launcher_model_set_captured_key(LauncherModel* m, int32_t code) {
    // A key that arrives during a pad capture is dropped and the capture keeps waiting.
    if (!m || !m->capture.armed || m->capture.pad) return;
    int slot = m->capture.slot;
    if (m->capture.assist) {
        // The lock is tested here as well as when arming, so a locked shortcut's key is not
        // overwritten whichever way the capture was armed.
        if (slot >= 0 && slot < m->host.host_shortcut_count && !pad_only_shortcut(m, slot))
            m->settings.host_shortcut_keys[slot] = code;
        return;
    }
    int p = config_player(m);
    if (slot >= 0 && slot < launcher_model_active_button_count(m, p))
        m->settings.key_bindings[p][slot] = code;
}

void launcher_model_set_captured_pad(LauncherModel* m, int32_t code) {
    if (!m || !m->capture.armed || !m->capture.pad) return;
    int slot = m->capture.slot;
    if (m->capture.assist) {
        if (slot < 0 || slot >= m->host.host_shortcut_count) return;
        // 0 would read as "use the default" at the next start; -1 keeps it unbound.
        if (code == 0 && pad_only_shortcut(m, slot)) code = -1;
        m->settings.host_shortcut_pads[slot] = code;
        return;
    }
    int p = config_player(m);
    if (slot >= 0 && slot < launcher_model_active_button_count(m, p))
        m->settings.pad_bindings[p][slot] = code;
}

int launcher_model_assist_pad_button_capture_binding(const LauncherModel* m, int index,
                                                     int button) {
    if (button < 0 || button >= 32) return 0;
    // The chord shortcut stores a button mask offset by 1000, other shortcuts the button number
    // plus one. Button 3 gives 1008 for the chord and 4 elsewhere; 0 is left to mean no valid
    // button.
    if (m && index == m->host_facts.chord_index) return 1000 + static_cast<int>(1u << button);
    return button + 1;
}

// Ends row, shortcut and map-all captures together. The hotkey and camera flags are left alone,
// since they have cancel functions of their own.
void launcher_model_cancel_capture(LauncherModel* m) {
    if (!m) return;
    m->capture.armed = 0;
    m->capture.assist = 0;
    m->capture.pad = 0;
    m->capture.map_all_active = 0;
    m->capture.map_all_pad = 0;
    m->capture.map_all_step = 0;
}

void launcher_model_begin_hk_capture(LauncherModel* m, int index) {
    // Hotkey indices run from 0 to 20.
    if (!m || index < 0 || index > 20) return;
    m->capture.armed = 0;
    m->capture.camera = 0;
    m->capture.hotkey = 1;
    m->capture.hotkey_index = index;
}

void launcher_model_cancel_hk_capture(LauncherModel* m) {
    if (m) m->capture.hotkey = 0;
}

void launcher_model_begin_camera_capture(LauncherModel* m, int index) {
    if (!m || index < 0 || index > 11) return;
    m->capture.armed = 0;
    m->capture.pad = 0;
    m->capture.hotkey = 0;
    m->capture.camera = 1;
    m->capture.camera_index = index;
}

void launcher_model_cancel_camera_capture(LauncherModel* m) {
    if (m) m->capture.camera = 0;
}

void launcher_model_reset_player_bindings(LauncherModel* m, int player) {
    // Without stored defaults the copy would overwrite the player's bindings with nothing
    // meaningful, and it applies only where the host owns the bindings.
    if (!m || !m->host.host_owns_bindings || !m->has_defaults) return;
    int p = lm_clamp(player, 0, kMaxPlayers - 1);
    std::memcpy(m->settings.key_bindings[p], m->defaults.key_bindings[p],
                sizeof m->settings.key_bindings[p]);
    std::memcpy(m->settings.pad_bindings[p], m->defaults.pad_bindings[p],
                sizeof m->settings.pad_bindings[p]);
}

// Restores keys one by one to leave locked shortcuts untouched, but pads as a whole array,
// including locked shortcuts and entries past the shortcut count. The copy takes its size from the
// settings array, so the defaults array must be at least that long.
void launcher_model_reset_assist_bindings(LauncherModel* m) {
    if (!m) return;
    if (!m->host.shortcut_keys_locked)
        for (int i = 0; i < m->host.host_shortcut_count; ++i)
            if (!pad_only_shortcut(m, i))
                m->settings.host_shortcut_keys[i] = m->host_facts.shortcut_key_defaults[i];
    std::memcpy(m->settings.host_shortcut_pads, m->host_facts.shortcut_pad_defaults,
                sizeof m->settings.host_shortcut_pads);
}
