// The Mods view as view 4 composes it: presets and load failures above the pane, then the
// features pane or the installed packages, by the player's choice or what the provider offers.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mods.h"

void draw_mods_view_body(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p) return;
    draw_mod_presets(m, th);
    draw_mod_catalog_diagnostics(m, th);
    ModsViewState& v = mods_view_state();
    if (!mod_provider_offers(p, ModProviderPart::features)) {
        v.pane = 1;
        draw_mod_packages(m, th);
        return;
    }
    // A provider that cannot list its packages would leave that pane empty, its install
    // button gone with it: the features pane holds both.
    if (mods_features_only(m) || !mod_provider_offers(p, ModProviderPart::packages)) {
        v.pane = 0;
        draw_mod_features(m, th);
        return;
    }
    if (ImGui::RadioButton(launcher_i18n_text("Features"), v.pane == 0)) v.pane = 0;
    ImGui::SameLine();
    if (ImGui::RadioButton(launcher_i18n_text("Installed packages"), v.pane == 1)) v.pane = 1;
    ImGui::Spacing();
    if (v.pane == 1)
        draw_mod_packages(m, th);
    else
        draw_mod_features(m, th);
}
