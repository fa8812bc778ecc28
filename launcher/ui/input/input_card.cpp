// The "INPUT" settings card: the check boxes of the input options only some hosts offer (the
// PlayStation multitap and its analog hack, the DS host's virtual stylus).
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
// Draws a check box for each input option the model reports as available, with a gap between
// boxes. The model owns the values: box shows a copy and calls the matching toggle when clicked.
// tooltip tests the item drawn last, so it has to be called right after its box, before any
// spacing or other item.
void tooltip(const char* text) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(320);
    ImGui::TextUnformatted(launcher_i18n_text(text));
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// A box showing the model's value; a click that changes it toggles the model once.
bool box(const char* label, bool value, void (*toggle)(LauncherModel*), LauncherModel* m) {
    // Checkbox writes the click into this copy; the model changes through toggle alone, and the
    // next frame reads the new value back.
    bool v = value;
    if (ImGui::Checkbox(launcher_i18n_text(label), &v) && v != value) toggle(m);
    // The result says that a box was drawn, not that it was clicked, so callers can assign it
    // straight to drawn.
    return true;
}
} // namespace

bool avail_input(const LauncherModel* m) {
    // The same three checks guard the boxes in draw_input_controls; a new option needs adding in
    // both places, or the card could be reported unavailable while it has a box.
    return launcher_model_multitap_available(m) || launcher_model_multitap_analog_available(m) ||
           launcher_model_virtual_stylus_available(m);
}

void draw_input_controls(LauncherModel* m, const LauncherTheme& th) {
    eyebrow_tracked(launcher_i18n_text("INPUT"));
    // Set once a box exists, so the gap goes between boxes and never above the first one.
    bool drawn = false;
    if (launcher_model_multitap_available(m)) {
        drawn =
            box("Multitap", launcher_model_multitap_enabled(m), launcher_model_toggle_multitap, m);
        tooltip(
            "Enable SCPH-1070 multitap for 3+ player seats. Off limits Play Local to two "
            "native controller ports. Netplay lobbies with 3 or more players always use "
            "multitap.");
    }
    if (launcher_model_multitap_analog_available(m)) {
        if (drawn) ImGui::Dummy(ImVec2(0, th.spacing_sm));
        drawn = box("Multitap analog (hack)", launcher_model_multitap_analog_enabled(m),
                    launcher_model_toggle_multitap_analog, m);
        // The escaped bytes are an em dash in UTF-8. The whole literal is also the lookup text for
        // the translation, so editing it changes the key.
        tooltip(
            "Allow DualShock sticks on multitap tap seats (not faithful \xe2\x80\x94 many "
            "titles expect digital taps). Saved to game.toml / settings. Netplay hosts can "
            "enforce this for the lobby.");
    }
    if (launcher_model_virtual_stylus_available(m)) {
        if (drawn) ImGui::Dummy(ImVec2(0, th.spacing_sm));
        box("Virtual Stylus", launcher_model_virtual_stylus_enabled(m),
            launcher_model_toggle_virtual_stylus, m);
    }
}

void panel_input_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    ImGui::BeginChild("input", ImVec2(0, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    draw_input_controls(m, *theme);
    ImGui::EndChild();
}
