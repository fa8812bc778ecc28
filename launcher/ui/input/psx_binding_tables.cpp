// The PlayStation's bindings section: two fixed 8 x 3 tables, the gamepad table that saves the
// pad's mapping as a profile, and the keyboard table with two key slots per action that marks a
// key bound more than once and names the other actions holding it.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/input/bindings.h"
#include "launcher/input/capture.h"
#include "launcher/input/kb_adapters.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
// Read column by column into the 8 rows of 3 columns.
const int kPsxGamepadBindOrder[kPsxBindButtons] = {0,  1,  2,  3,  16, 17, 18, 19, 6,  5,  7,  4,
                                                   20, 21, 22, 23, 8,  9,  10, 11, 14, 15, 12, 13};
// ImGui time in seconds until which gamepad_table shows the saved message; zero shows nothing.
double s_profile_saved_until = 0;

const char* tr(const char* text) { return launcher_i18n_text(text); }

// Null, empty and the literal "(unbound)" all count as no key. The comparison is with the English
// text, so pass the model's own label and not a translated one.
bool bound(const char* label) { return label && label[0] && std::strcmp(label, "(unbound)") != 0; }

const char* label_of(const LauncherModel* m, int i) {
    return tr(launcher_model_button_label(m, i));
}

// The label column's width and the cell's opening label.
float label_width(const LauncherModel* m) {
    float widest = 0;
    for (int i = 0; i < kPsxBindButtons; ++i)
        widest = std::max(widest, ImGui::CalcTextSize(label_of(m, i)).x);
    // Translated labels are measured, so the column follows the language. A widest label of 100 px
    // gives 120, while one of 64 px would give 84 and is raised to 90.
    return std::max(90.0f, widest + 20);
}

void cell_label(const LauncherModel* m, const LauncherTheme& th, int i, float width) {
    const char* label = label_of(m, i);
    {
        // The inner block ends the muted colour before the binding buttons that follow are drawn.
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(label);
    }
    // The gap fills up what the label leaves of the column, so the buttons line up: with a width
    // of 120, a 50 px label is followed by 70 px.
    ImGui::SameLine(0, std::max(6.0f, width - ImGui::CalcTextSize(label).x));
}

// Cells in table order; draw gets the button index.
template <typename Draw>
void grid(const char* id, float column, Draw draw) {
    // EndTable must be skipped when BeginTable returns false.
    if (!ImGui::BeginTable(id, 3, ImGuiTableFlags_SizingFixedFit)) return;
    for (int c = 0; c < 3; ++c)
        ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, column);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 3; ++c) {
            ImGui::TableNextColumn();
            const int i = psx_bind_cell(r, c);
            // Many cells can show the same text, such as "(unbound)", so the button index keeps
            // their ImGui ids apart.
            ImGui::PushID(i);
            draw(i);
            ImGui::PopID();
        }
    ImGui::EndTable();
}

bool pad_at_rest(const LauncherModel* m, int p) {
    const int32_t slot = m->settings.device_slot[p];
    // The pad's live instance comes first. Otherwise the device slot is used, which holds the
    // instance plus one, so slot 4 asks about instance 3.
    const uint32_t instance = m->pad_instance[p] ? m->pad_instance[p]
                              : slot > 0         ? static_cast<uint32_t>(slot - 1)
                                                 : 0;
    return capture_pad_at_rest(instance);
}

// After a click began a pad capture: wait for what the click still holds to be let go.
void arm_release_wait(LauncherModel* m, int p) {
    // These are the same two sources that pad_at_rest draws on. Its fallback of 0 is not a known
    // pad, so the query is made only when one of them is set.
    const bool known = m->pad_instance[p] != 0 || m->settings.device_slot[p] > 0;
    // Must run after the capture was started, because it reads capture.armed. It only ever sets
    // the flag, so a caller that needs it cleared does that beforehand.
    if (psx_release_wait(m->capture.armed != 0, known, known && pad_at_rest(m, p)))
        m->capture.map_all_pad = 1;
}

const char* capture_label(const LauncherModel* m) {
    const int i = m->capture.slot;
    // A slot outside the 24 buttons gives "?" and does not reach the label lookup.
    return i >= 0 && i < kPsxBindButtons ? label_of(m, i) : "?";
}

const char* map_all_suffix(const LauncherModel* m) {
    return m->capture.map_all_active ? " \xE2\x80\x94 Map All" : "";
}

void header(const LauncherTheme& th, const char* format, int n) {
    char text[96];
    // The translated format must keep its single %d; text beyond 95 characters is cut.
    std::snprintf(text, sizeof text, tr(format), n);
    ImGui::TextColored(vez_vec4(th.accent2), "%s", text);
}

void gamepad_table(LauncherModel* m, const LauncherTheme& th, int p) {
    const int n = p + 1;
    header(th, "GAMEPAD BINDINGS - PLAYER %d", n);
    ImGui::Spacing();
    const float l = label_width(m);
    // Assist captures use the same capture state but belong to another control, so they must not
    // light up a cell or show the prompt here.
    const bool pad_capture = m->capture.armed && m->capture.pad && !m->capture.assist;
    // The column holds the label, the 140 px button and 16 px of space.
    grid("psx_pad_binds", l + 140 + 16, [&](int i) {
        cell_label(m, th, i, l);
        const bool on = pad_capture && m->capture.slot == i;
        std::string text = m->texts.pad_text[p][i][0] ? m->texts.pad_text[p][i] : tr("(unbound)");
        if (on)
            text = tr(m->capture.map_all_pad ? "[ release button... ]" : "[ press a button... ]");
        ThemeScope scope;
        if (on) scope.color(ImGuiCol_Button, th.accent);
        if (plain_button((text + "##pad").c_str(), ImVec2(140, 0))) {
            // Both flags are cleared first, so this rebinds one button without carrying on a Map
            // All run or an old release wait. The wait is then armed last, once the capture has
            // begun.
            m->capture.map_all_active = 0;
            m->capture.map_all_pad = 0;
            launcher_model_begin_pad_capture(m, i);
            arm_release_wait(m, p);
        }
    });
    ImGui::Spacing();
    if (plain_button(tr("Map All Bindings"))) {
        launcher_model_begin_map_all(m);
        // Without the wait, a pad button still held from this click could be taken as the first
        // binding.
        arm_release_wait(m, p);
    }
    ImGui::SameLine();
    if (plain_button(tr("Reset to Defaults"))) launcher_binds_reset_player(m, n);
    ImGui::SameLine();
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - 120;
    // This aligns the button to the right edge when there is room; otherwise it stays beside Reset
    // to Defaults.
    if (right > ImGui::GetCursorPosX()) ImGui::SetCursorPosX(right);
    if (plain_button(tr("Save Profile"), ImVec2(120, 0))) {
        launcher_binds_save_psx_gamepad(m, n);
        s_profile_saved_until = ImGui::GetTime() + 2.5;
    }
    if (pad_capture) {
        char line[192];
        if (m->capture.map_all_pad)
            std::snprintf(line, sizeof line,
                          tr("Release Button (Esc cancels, Backspace unbinds)%s"),
                          map_all_suffix(m));
        else
            std::snprintf(line, sizeof line,
                          tr("Map an input to %s (Esc cancels, Backspace unbinds)%s"),
                          capture_label(m), map_all_suffix(m));
        // The prompt is for the capture as it stood when pad_capture was read above, so a capture
        // begun by a click in this frame shows its prompt in the next.
        ImGui::TextColored(vez_vec4(th.warn), "%s", line);
    }
    if (ImGui::GetTime() < s_profile_saved_until)
        ImGui::TextColored(vez_vec4(th.accent2), "%s", tr("Input Profile Saved!"));
}

void keyboard_table(LauncherModel* m, const LauncherTheme& th, int p) {
    const int n = p + 1;
    header(th, "KEYBOARD BINDINGS - PLAYER %d", n);
    ImGui::SameLine();
    ImGui::TextColored(
        vez_vec4(th.text_muted), "%s",
        tr("  (click to rebind, right-click to clear; yellow = bound more than once)"));
    ImGui::Spacing();
    const float l = label_width(m);
    const bool key_capture = m->capture.armed && !m->capture.pad && !m->capture.assist;
    // The names are collected once per frame for psx_also_bound, which needs those of all the
    // actions and not just the current cell's.
    const char* names[kPsxBindButtons];
    for (int i = 0; i < kPsxBindButtons; ++i) names[i] = label_of(m, i);
    // The column holds the label, two 112 px buttons, the 6 px between them and 16 px of space.
    grid("psx_key_binds", l + 224 + 6 + 16, [&](int i) {
        cell_label(m, th, i, l);
        for (int slot = 0; slot < 2; ++slot) {
            // Both slots of an action can show the same text, so the slot number is added to the
            // id.
            ImGui::PushID(slot);
            if (slot) ImGui::SameLine(0, 6);
            const char* key = slot == 0 ? m->texts.key_text[p][i] : m->texts.key_text_alt[p][i];
            const bool on = key_capture && m->capture.slot == i && m->capture.alternate == slot;
            // The count includes this slot itself, so a key used once gives 1 and only a further
            // use marks it. Unbound slots give 0 and are not marked.
            const bool twice =
                psx_key_uses(m->texts.key_text[p], m->texts.key_text_alt[p], key) > 1;
            // An empty primary slot reads "(unbound)", but an empty alternate is just a dash,
            // since having no second key is ordinary.
            const char* text = on          ? tr("[ press... ]")
                               : slot == 1 ? (bound(key) ? key : "-")
                               : key[0]    ? key
                                           : tr("(unbound)");
            {
                ThemeScope scope;
                if (on) scope.color(ImGuiCol_Button, th.accent);
                // The capture highlight takes precedence over both text colours. Those two cannot
                // meet, because a key counted twice is by definition bound.
                if (!on && twice) scope.text(th.warn);
                if (!on && slot == 1 && !bound(key)) scope.text(th.text_muted);
                if (plain_button(text, ImVec2(112, 0))) {
                    // Picking a single slot ends a Map All run, so the capture does not go on to
                    // further actions.
                    m->capture.map_all_active = 0;
                    launcher_model_begin_capture_slot(m, i, slot);
                }
            }
            // Hover is asked of the last item, so this must directly follow the button.
            const bool hovered = ImGui::IsItemHovered();
            // Clearing waits until no capture is armed, including one that the button above has
            // just begun. The value 0 empties the slot; the player number is one-based, while the
            // button and slot count from zero.
            if (hovered && !m->capture.armed && bound(key) &&
                ImGui::IsMouseReleased(ImGuiMouseButton_Right))
                launcher_binds_set_button_slot(m, n, i, slot, 0);
            if (hovered && !on) {
                const char* which = tr(slot == 0 ? "Primary" : "Alternate");
                const char* shown = key[0] ? key : tr("(unbound)");
                if (twice)
                    ImGui::SetTooltip(tr("%s bind: %s\nAlso bound to: %s\nClick to rebind (key or "
                                         "mouse button), right-click to clear"),
                                      which, shown,
                                      psx_also_bound(m->texts.key_text[p], m->texts.key_text_alt[p],
                                                     names, i, slot)
                                          .c_str());
                else
                    ImGui::SetTooltip(tr("%s bind: %s\nClick to rebind (key or mouse button), "
                                         "right-click to clear"),
                                      which, shown);
            }
            ImGui::PopID();
        }
    });
    ImGui::Spacing();
    if (plain_button(tr("Map All Bindings"))) launcher_model_begin_map_all(m);
    ImGui::SameLine();
    if (plain_button(tr("Reset to Defaults"))) launcher_binds_reset_player(m, n);
    draw_kb_profile_row(m, th, p);
    draw_kb_load_file_button(m, p);
    if (key_capture) {
        char line[192];
        // The conversions must stay in order in a translation: the kind of key, the action and the
        // Map All suffix, which is empty for a single rebind.
        std::snprintf(line, sizeof line, tr("Map %s to %s (Esc cancels, Backspace unbinds)%s"),
                      tr(m->capture.alternate == 1 ? "an alternate key / mouse button" : "a key"),
                      capture_label(m), map_all_suffix(m));
        ImGui::TextColored(vez_vec4(th.warn), "%s", line);
    }
    draw_kb_profile_notes(th);
}
} // namespace

// The order table is stored by column, so row 4 of column 0 reads entry 4, which is button 16, and
// row 0 of column 1 reads entry 8, which is button 6. Positions outside the 8 x 3 table give -1.
int psx_bind_cell(int row, int column) {
    if (row < 0 || row > 7 || column < 0 || column > 2) return -1;
    return kPsxGamepadBindOrder[column * 8 + row];
}

// Labels are compared as text over both slots of each action. An action with the same key in both
// slots therefore counts 2, and is marked even if no other action uses that key.
int psx_key_uses(const char (*keys)[32], const char (*alternates)[32], const char* label) {
    if (!bound(label)) return 0;
    int uses = 0;
    for (int i = 0; i < kPsxBindButtons; ++i)
        uses += (std::strcmp(keys[i], label) == 0) + (std::strcmp(alternates[i], label) == 0);
    return uses;
}

// Only the asked slot itself is left out. If the button's other slot holds the same key, its own
// name is listed too, and an action holding the key in both slots is named once.
std::string psx_also_bound(const char (*keys)[32], const char (*alternates)[32],
                           const char* const* names, int button, int slot) {
    if (button < 0 || button >= kPsxBindButtons) return {};
    const char* label = slot == 0 ? keys[button] : alternates[button];
    std::string list;
    if (!bound(label)) return list;
    for (int i = 0; i < kPsxBindButtons; ++i) {
        const bool in_key = std::strcmp(keys[i], label) == 0 && !(i == button && slot == 0);
        const bool in_alt = std::strcmp(alternates[i], label) == 0 && !(i == button && slot == 1);
        if (!in_key && !in_alt) continue;
        const std::string part = (list.empty() ? "" : ", ") + std::string(names[i]);
        // The list is kept to 159 characters. At 150, a further part of 9, separator included,
        // still fits, while one of 10 ends the list there, without trying the shorter names after
        // it.
        if (list.size() + part.size() > 159) break;
        list += part;
    }
    return list;
}

// An unknown pad never causes a wait, whatever at_rest says; arm_release_wait relies on this when
// it passes false for a pad it could not query.
bool psx_release_wait(bool capturing, bool pad_known, bool at_rest) {
    return capturing && pad_known && !at_rest;
}

void draw_psx_binding_tables(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    // The clamp comes first because p indexes the per-player arrays here and in both tables.
    const int p = std::clamp(static_cast<int>(m->config_player), 0, kMaxPlayers - 1);
    // The gamepad table needs source 2 and a remembered guid; a player set to a gamepad without a
    // guid gets the keyboard table.
    if (m->settings.source[p] == 2 && m->settings.gamepad_guid[p][0])
        gamepad_table(m, theme, p);
    else
        keyboard_table(m, theme, p);
}
