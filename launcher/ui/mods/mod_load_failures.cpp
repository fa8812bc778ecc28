// The packages that could not be loaded, at the top of the Mods view.
#include <imgui.h>

#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mods.h"

// Reads the failures from the provider on each call and draws nothing, not even the separator,
// when there are none.
void draw_mod_catalog_diagnostics(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::load_failures)) return;
    int n = mod_provider_unloadable_count(p);
    if (n < 1) return;
    char header[128];
    // Singular and plural are separate texts for translation, and both take the count. ImGui
    // derives the header's id from this text, so a different count makes it a new header that
    // starts open.
    std::snprintf(header, sizeof header,
                  launcher_i18n_text(n == 1 ? "%d mod package could not be loaded"
                                            : "%d mod packages could not be loaded"),
                  n);
    if (ImGui::CollapsingHeader(header, ImGuiTreeNodeFlags_DefaultOpen)) {
        mods_wrapped(launcher_i18n_text("These are not installed. Fix the manifest and restart, "
                                        "or run: psxbundle validate <path>"),
                     th.text_muted);
        VortiqLauncherCModDiagnostic d;
        for (int i = 0; i < n; ++i) {
            // An entry that cannot be read is skipped, so fewer messages than the header counts
            // may appear.
            if (!mod_provider_unloadable_get(p, i, &d)) continue;
            // The index serves as id, which stays unique even if two packages fail with the same
            // message.
            ImGui::PushID(i);
            mods_wrapped(d.message, th.warn);
            if (d.key[0]) mods_wrapped(d.key, th.text_muted);
            ImGui::PopID();
        }
        ImGui::Dummy(ImVec2(0, th.spacing_xs));
    }
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0, th.spacing_xs));
}
