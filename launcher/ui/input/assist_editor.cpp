// The host's shortcuts (or, in assist mode, the global assist controls) as one table of keys and
// pad buttons or chords, with what both shortcut screens share: the cell texts, the capture
// prompts, the note for a hidden Controller column and the PlayStation chord hint.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/input/bindings.h"
#include "launcher/input/key_names.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
// Draws the table of shortcut bindings and the small pieces other shortcut screens can reuse.
// draw_assist_binding_editor decides which columns to show, then builds each row from shortcut_row
// and shortcut_cell; a click on a cell starts a capture through the model. While that capture is
// armed, m->capture is the shared state that turns the matching cell into a prompt and brings up
// the listening line. Where the profile has Select-held shortcuts, single-button pad codes read as
// chords with Select and the Controller column depends on player 1's gamepad.
bool select_held(const LauncherModel* m) {
    return m && m->profile && m->profile->select_held_shortcuts;
}

// Translates the text itself, so callers pass the English string and not one already translated. A
// wrap position of 0 wraps at the right edge of the content area.
void line(const VezColor& colour, const char* text, bool wrap = false) {
    ThemeScope look;
    look.text(colour);
    if (wrap) ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(launcher_i18n_text(text));
    if (wrap) ImGui::PopTextWrapPos();
}

// The lock mask has one bit per shortcut: a mask of 5 (binary 101) fixes rows 0 and 2. The bound
// on i comes first because shifting a 32-bit value by 32 or more is undefined; rows from 32 on
// count as rebindable.
bool fixed_key(const LauncherModel* m, int i) {
    return i < 32 && ((m->host.shortcut_key_lock_mask >> i) & 1u);
}
} // namespace

// The count alone is not enough, since shortcut_row indexes the label array without testing it.
bool host_shortcuts_offered(const LauncherModel* m) {
    return m && m->host.host_shortcut_count > 0 && m->host.host_shortcut_labels;
}

// Slot and device must both match, because the key cell and the pad cell of one row share the same
// index.
bool assist_capturing(const LauncherModel* m, int index, bool pad) {
    return m && m->capture.armed && m->capture.assist && m->capture.slot == index &&
           (m->capture.pad != 0) == pad;
}

bool assist_single_button_code(int32_t code) { return code >= 1 && code <= 999; }

// A code from 1 to 999 whose label is L1 becomes "select + L1" in a Select-held profile; any other
// code keeps its plain label. The translated pattern has to keep its single %s.
std::string assist_pad_text(const LauncherModel* m, int32_t code) {
    char label[96];
    settings_pad_label(code, label, sizeof label);
    if (!select_held(m) || !assist_single_button_code(code)) return label;
    char held[128];
    std::snprintf(held, sizeof held, launcher_i18n_text("select + %s"), label);
    return held;
}

// Without Select-held shortcuts the column is shown whatever is plugged in. With them, player 1's
// source must be a gamepad and one of the polled pads must be the one player 1 uses.
bool assist_pad_column_available(const LauncherModel* m, InputPads pads) {
    if (!select_held(m)) return true;
    const VortiqLauncherCSettings& s = m->settings;
    if (s.source[0] != 2) return false;
    for (int i = 0; i < pads.count; ++i) {
        const LauncherGamepad& pad = pads.pads[i];
        // An instance id of 0 is skipped, so a player without a pad instance does not match a pad
        // that reports none.
        if (pad.instance_id != 0 && pad.instance_id == m->pad_instance[0]) return true;
        // The stored GUID is the second way to match, for when the instance id differs. An empty
        // GUID is left out of the comparison.
        if (s.gamepad_guid[0][0] && std::strcmp(s.gamepad_guid[0], pad.guid) == 0) return true;
    }
    return false;
}

const char* assist_hidden_pad_note(const LauncherModel* m) {
    return m && m->settings.source[0] == 2
               ? "Controller shortcuts hidden: Player 1's gamepad is not connected."
               : "Controller shortcuts hidden: set Player 1's input source to a gamepad.";
}

// One single-button code is enough for the hint, so the loop returns at the first and the line
// appears once however many there are.
void draw_assist_pad_chord_hint(const LauncherModel* m, const LauncherTheme& th) {
    if (!select_held(m) || !host_shortcuts_offered(m)) return;
    for (int i = 0; i < m->host.host_shortcut_count; ++i)
        if (assist_single_button_code(m->settings.host_shortcut_pads[i])) {
            line(th.text_muted,
                 "Single-button shortcuts fire with Select held; capture two "
                 "buttons together for a chord without Select.");
            return;
        }
}

void draw_assist_after_table(const LauncherModel* m, const LauncherTheme& th, bool pad_column) {
    if (pad_column)
        draw_assist_pad_chord_hint(m, th);
    else
        line(th.text_muted, assist_hidden_pad_note(m));
}

void draw_assist_listening(const LauncherModel* m, const LauncherTheme& th) {
    if (m && m->capture.armed && m->capture.assist)
        line(th.warn, "Listening... (Esc cancels, Backspace unbinds)");
}

// Returns false when ImGui shows no table, and then the caller must skip both the rows and
// EndTable. The fixed layout reads the numbers as pixels, the other as weights: with both columns
// present the action column gets 1.1 of 3.1 parts, about 35 percent.
bool begin_shortcut_table(const char* id, bool keys, bool pads, bool fixed) {
    const ImGuiTableFlags sizing =
        fixed ? ImGuiTableFlags_SizingFixedFit : ImGuiTableFlags_SizingStretchProp;
    // The column count has to agree with the TableSetupColumn calls below, which test the same two
    // flags.
    if (!ImGui::BeginTable(id, 1 + (keys ? 1 : 0) + (pads ? 1 : 0), ImGuiTableFlags_RowBg | sizing))
        return false;
    const ImGuiTableColumnFlags kind =
        fixed ? ImGuiTableColumnFlags_WidthFixed : ImGuiTableColumnFlags_WidthStretch;
    ImGui::TableSetupColumn(launcher_i18n_text("Action"), kind, fixed ? 150.0f : 1.1f);
    if (keys) ImGui::TableSetupColumn(launcher_i18n_text("Keyboard"), kind, fixed ? 180.0f : 1.0f);
    if (pads)
        ImGui::TableSetupColumn(launcher_i18n_text("Controller"), kind, fixed ? 180.0f : 1.0f);
    ImGui::TableHeadersRow();
    return true;
}

// Leaves the ID of the row pushed, so that the cells drawn next are unique to it. The caller must
// call PopID after the row's last cell.
void shortcut_row(const LauncherModel* m, int i) {
    ImGui::PushID(i);
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    const char* label = m->host.host_shortcut_labels[i];
    ImGui::TextUnformatted(label ? label : "");
}

// The ids "pad" and "key" only separate the two cells of a row; the ID pushed by shortcut_row
// separates the rows.
void shortcut_cell(LauncherModel* m, int i, bool pad, const std::string& text, float width) {
    if (text_button(pad ? "pad" : "key", text.c_str(), ImVec2(width, 0)))
        launcher_model_begin_assist_capture(m, i, pad);
}

void draw_assist_binding_editor(LauncherModel* m, const LauncherTheme& th, const char* id,
                                InputPads polled) {
    if (!host_shortcuts_offered(m) || !id) return;
    const VortiqLauncherCConfig& h = m->host;
    const bool assist = h.assist_tools_mode != 0;
    // With the keys locked, the Keyboard column goes, the title names controller shortcuts and the
    // reset below leaves the stored assist keys alone.
    const bool keys = !h.shortcut_keys_locked;
    line(th.accent2, assist ? "ASSIST CONTROLS" : keys ? "HOST SHORTCUTS" : "CONTROLLER SHORTCUTS");
    const char* hint = h.host_shortcut_hint && h.host_shortcut_hint[0]
                           ? h.host_shortcut_hint
                           : "Press a controller button or chord.";
    line(th.text_muted,
         assist ? "Global controls; they only operate while Assist Tools is enabled." : hint, true);
    // Decided once, so the table and the note after it agree on whether the Controller column is
    // there.
    const bool pads = assist_pad_column_available(m, polled);
    if (begin_shortcut_table(id, keys, pads, true)) {
        for (int i = 0; i < h.host_shortcut_count; ++i) {
            shortcut_row(m, i);
            if (keys) {
                ImGui::TableNextColumn();
                // A fixed key gets plain text in place of a button, so no capture can be started
                // from it here.
                if (fixed_key(m, i)) {
                    ImGui::AlignTextToFramePadding();
                    ImGui::TextUnformatted(launcher_i18n_text("See Hotkeys"));
                } else {
                    const std::string text =
                        assist_capturing(m, i, false)
                            ? std::string(launcher_i18n_text("[ press a key... ]"))
                            : launcher_key_label(m->settings.host_shortcut_keys[i]);
                    shortcut_cell(m, i, false, text, 170);
                }
            }
            if (pads) {
                ImGui::TableNextColumn();
                const std::string text =
                    assist_capturing(m, i, true)
                        ? std::string(launcher_i18n_text("[ press a button... ]"))
                        : assist_pad_text(m, m->settings.host_shortcut_pads[i]);
                shortcut_cell(m, i, true, text, 170);
            }
            // Closes the ID that shortcut_row opened.
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    draw_assist_after_table(m, th, pads);
    if (plain_button(
            launcher_i18n_text(assist ? "Reset Assist Controls" : "Reset Host Shortcuts"))) {
        // The reset has to come before the loop, which copies the keys then found in the settings
        // to the other store. In the opposite order the old keys would be written there.
        launcher_model_reset_assist_bindings(m);
        // A PlayStation host keeps its assist keys in config.ini too.
        if (keys)
            for (int i = 0; i < h.host_shortcut_count; ++i)
                launcher_binds_set_assist_key(m, i, m->settings.host_shortcut_keys[i]);
    }
    draw_assist_listening(m, th);
}
