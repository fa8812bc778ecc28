// The Quick Mods card: switches for the features the player pinned.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"

// Draws one checkbox row for each feature that mod_quick_list returns and hands each flip to
// change_mod_feature. No switch state is kept here: the list is fetched again on each call, so a
// row shows what the provider reports. A provider that does not offer features leaves just the
// heading.
void draw_quick_mods(LauncherModel* m, const LauncherTheme& th) {
    (void)th;
    eyebrow_tracked(launcher_i18n_text("Quick Mods"));
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::features)) return;
    std::vector<ModFeatureListItem> list = mod_quick_list(p);
    ImGui::BeginDisabled(!launcher_model_can_open_mods(m));
    ImGui::BeginChild("##quick_mod_list", ImVec2(0, 0));
    for (const ModFeatureListItem& item : list) {
        const VortiqLauncherCModFeature& f = item.feature;
        // The checkbox label is the same in each row, so package id plus feature id gives ImGui a
        // distinct identity, even if two packages use the same feature id.
        ImGui::PushID(f.package_id);
        ImGui::PushID(f.id);
        bool on = f.enabled != 0;
        bool toggle = ImGui::Checkbox("##enabled", &on);
        bool hovered = ImGui::IsItemHovered();
        ImGui::SameLine();
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(f.name);
        ImGui::PopTextWrapPos();
        if (ImGui::IsItemClicked()) toggle = true;
        hovered = hovered || ImGui::IsItemHovered();
        // A click on the name leaves `on` untouched, so the new value is taken from f.enabled
        // instead.
        if (toggle) change_mod_feature(m, f, !f.enabled);
        const char* tip = f.has_diagnostics ? f.status : m->jobs.mod_message;
        if (hovered && tip[0]) ImGui::SetTooltip("%s", tip);
        ImGui::PopID();
        ImGui::PopID();
    }
    ImGui::EndChild();
    ImGui::EndDisabled();
}
