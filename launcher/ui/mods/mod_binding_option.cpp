// The key-binding editor of a mod option: three entries, each a button showing its input.
// Until the frame loop offers input to a capture, the entries are shown and can be cleared or
// reset, not captured.
#include <imgui.h>

#include <string>

#include "launcher/ui/common/i18n.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"

bool draw_mod_binding_option(const VortiqLauncherCModOption& o, char* value) {
    ModBindingEntries entries = mod_binding_split(value);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(o.label);
    ImGui::SameLine(260);
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        ImGui::PushID(i);
        if (i) ImGui::SameLine();
        std::string label =
            mod_binding_label(entries[static_cast<size_t>(i)], mods_services().scancode_name);
        ImGui::Button(label.c_str(), ImVec2(120, 0));
        if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
            entries[static_cast<size_t>(i)] = "none";
            changed = true;
        }
        ImGui::PopID();
    }
    ImGui::SameLine();
    if (ImGui::SmallButton(launcher_i18n_text("Reset"))) {
        plat_text_copy(value, 128, o.default_value);
        return true;
    }
    if (changed) plat_text_copy(value, 128, mod_binding_join(entries).c_str());
    return changed;
}
