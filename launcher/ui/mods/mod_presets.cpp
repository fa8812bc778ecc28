// The preset selector at the top of the Mods view.
#include <imgui.h>

#include <cstring>
#include <vector>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"

// Draws a combo of the provider's presets, or nothing when there are none. The provider is used
// directly only after a positive count.
void draw_mod_presets(LauncherModel* m, const LauncherTheme& th) {
    int n = launcher_model_preset_count(m);
    if (n <= 0) return;
    const VortiqLauncherCModProvider* p = mods_provider(m);
    // The current id stays valid while the presets are read right after it.
    const char* current = p->preset_current(p->user_data);
    std::vector<VortiqLauncherCModPreset> presets;
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModPreset preset;
        // Presets that cannot be read are skipped, so a position in this vector may differ from
        // the provider's index. With the second of three unreadable, position 1 holds the
        // provider's preset 2; applying therefore goes by id.
        if (launcher_model_preset_get(m, i, &preset)) presets.push_back(preset);
    }
    std::string shown = mod_preset_label(current, presets);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_i18n_text("Preset"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(280);
    if (ImGui::BeginCombo("##mod_preset", shown.c_str())) {
        for (size_t i = 0; i < presets.size(); ++i) {
            const VortiqLauncherCModPreset& preset = presets[i];
            ImGui::PushID(static_cast<int>(i));
            // current may be null, in which case no entry is marked; strcmp must not see it.
            bool marked = current && std::strcmp(preset.id, current) == 0;
            // Applies at the click, and the remaining entries are still drawn from the copies
            // taken above.
            if (ImGui::Selectable(preset.label, marked)) launcher_model_apply_preset(m, preset.id);
            if (preset.description[0] && ImGui::IsItemHovered())
                ImGui::SetTooltip("%s", preset.description);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    mods_text(launcher_i18n_text("Individual options remain editable."), th.text_muted);
    ImGui::Dummy(ImVec2(0, th.spacing_xs));
}
