// The key-binding editor of a mod option: three entries, each a button showing its input. A
// click arms the one capture record for that entry; the frame loop hands it the next key,
// mouse button or wheel step, and the row takes the captured text on its next frame.
#include <imgui.h>

#include <string>

#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_binding_capture.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"

bool draw_mod_binding_option(const VortiqLauncherCModOption& o, char* value) {
    ModBindingCapture& capture = mod_binding_capture();
    const int frame = ImGui::GetFrameCount();
    // A capture whose row went away (another view) or whose window lost the keys ends here.
    if (capture.row != 0 && (frame - capture.frame > 1 || !mods_services().window_focused()))
        mod_binding_capture_reset();
    ModBindingEntries entries = mod_binding_split(value);
    const ImGuiID row = ImGui::GetID("##binding");
    bool changed = false;
    if (capture.row == row) {
        capture.frame = frame;
        if (capture.result[0]) {
            entries[static_cast<size_t>(capture.slot)] = capture.result;
            mod_binding_capture_reset();
            changed = true;
        }
    }
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(o.label);
    ImGui::SameLine(260);
    for (int i = 0; i < 3; ++i) {
        ImGui::PushID(i);
        if (i) ImGui::SameLine();
        std::string& entry = entries[static_cast<size_t>(i)];
        const bool capturing = capture.row == row && capture.slot == i;
        const std::string label = capturing
                                      ? std::string(launcher_i18n_text("Press..."))
                                      : mod_binding_label(entry, mods_services().scancode_name);
        if (plain_button(label.c_str(), ImVec2(120, 0))) {
            capture = ModBindingCapture{};
            capture.row = row;
            capture.slot = i;
            capture.frame = frame;
            capture.accept_wheel = o.wheel_allowed != 0;
            capture.frame_now = [] { return ImGui::GetFrameCount(); };
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(
                launcher_i18n_text("%s\nClick to rebind; right-click to clear. Escape cancels.%s"),
                label.c_str(),
                o.wheel_allowed ? launcher_i18n_text(" Wheel input is allowed.") : "");
        if (!capturing && ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
            entry = "none";
            changed = true;
        }
        ImGui::PopID();
    }
    ImGui::SameLine();
    if (ImGui::SmallButton(launcher_i18n_text("Reset"))) {
        mod_binding_capture_reset();
        plat_text_copy(value, 128, o.default_value);
        return true;
    }
    if (changed) plat_text_copy(value, 128, mod_binding_join(entries).c_str());
    return changed;
}
