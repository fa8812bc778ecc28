// The controller page's 3D camera section: the keyboard keys of the camera actions of the mod
// that carries camera bindings, beside the gamepad defaults it ships.
#include <imgui.h>

#include "launcher/input/bindings.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
// Shows twelve camera actions with their keyboard keys and a fixed text for the gamepad default.
// One index links everything: row i takes its label, its pad text, its caption in
// m->texts.camera_text and its capture index from the same number, so the arrays must keep the
// same order and length. A click starts a capture through the model, and m->capture then marks the
// row that is listening on later draws.
const char* const kActionLabels[12] = {
    "Look up", "Look down", "Look left",       "Look right",     "Roll left",  "Roll right",
    "Zoom in", "Zoom out",  "Sprites smaller", "Sprites larger", "Reset view", "Toggle Zuvir 3D"};
// Display text only: nothing here reads or changes the gamepad side. The order is that of
// kActionLabels, with "-" for an action that has no gamepad default.
const char* const kPadDefaults[12] = {"Right stick up",
                                      "Right stick down",
                                      "Right stick left",
                                      "Right stick right",
                                      "-",
                                      "-",
                                      "-",
                                      "-",
                                      "-",
                                      "-",
                                      "-",
                                      "-"};
const char* tr(const char* text) { return launcher_i18n_text(text); }
} // namespace

// Uses m without testing it, so the caller must pass a valid model. The refresh comes first
// because the rows read their captions from m->texts.
void draw_camera_section(LauncherModel* m, const LauncherTheme& th) {
    launcher_binds_refresh_camera(m);
    eyebrow_tracked(tr("3D CAMERA"));
    ImGui::TextColored(vez_vec4(th.text_muted), "%s",
                       tr("Active while the enabled Zuvir mod is running. Right-stick look is the "
                          "gamepad default; keyboard actions use the numpad."));
    ImGui::Spacing();
    // Read once before the table, so a click in this frame shows its prompt and the listening line
    // from the next draw on.
    const bool listening = m->capture.camera != 0;
    if (ImGui::BeginTable("camera_binds", 3,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn(tr("Action"), ImGuiTableColumnFlags_WidthStretch, 1.2f);
        ImGui::TableSetupColumn(tr("Keyboard"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableSetupColumn(tr("Gamepad default"), ImGuiTableColumnFlags_WidthStretch, 1.0f);
        ImGui::TableHeadersRow();
        for (int i = 0; i < 12; ++i) {
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(tr(kActionLabels[i]));
            ImGui::TableNextColumn();
            // Both tests are needed: the index alone could match a row while no camera capture is
            // running.
            const bool on = listening && m->capture.camera_index == i;
            {
                ThemeScope scope;
                // The pointer that started the capture still hovers the button.
                if (on)
                    scope.color(ImGuiCol_Button, th.accent)
                        .color(ImGuiCol_ButtonHovered, th.accent);
                const char* text = on ? tr("[ press a key... ]") : m->texts.camera_text[i];
                // Together with the row index pushed above, this keeps the buttons apart even when
                // several show the same caption, as unbound rows do.
                ImGui::PushID("key");
                // An empty caption means no key is bound and is shown as "(unbound)". The width of
                // -1 stretches the button to the right edge of its column.
                if (plain_button(text[0] ? text : tr("(unbound)"), ImVec2(-1, 0)))
                    launcher_model_begin_camera_capture(m, i);
                ImGui::PopID();
            }
            ImGui::TableNextColumn();
            ImGui::AlignTextToFramePadding();
            ImGui::TextColored(vez_vec4(th.text_muted), "%s", tr(kPadDefaults[i]));
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::Spacing();
    if (plain_button(tr("Reset Camera Bindings"))) launcher_binds_reset_camera(m);
    if (listening)
        ImGui::TextColored(vez_vec4(th.warn), "%s",
                           tr("Listening... (Esc cancels, Backspace unbinds)"));
}
