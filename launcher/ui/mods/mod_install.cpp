// The install button both panes show: the package picker and the provider's install.
#include <imgui.h>

#include <cstdio>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mods.h"

// Draws nothing without an installing provider or in the features-only view. label_format is
// translated and then used as a printf format with the package extension as its one argument, so a
// translation may hold at most one %s.
void mods_install_button(LauncherModel* m, const char* label_format) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p || !p->install || mods_features_only(m)) return;
    const ModsServices& s = mods_services();
    const std::string extension = mod_provider_package_extension(p);
    char label[160];
    std::snprintf(label, sizeof label, launcher_i18n_text(label_format), extension.c_str());
    ImGui::BeginDisabled(!s.pick_file || s.picker_busy());
    if (plain_button(label)) {
        // The file pattern is a star before the extension, so ".zip" would become "*.zip".
        s.pick_file(m, launcher_i18n_text("Install Mod Package"), {"*" + extension},
                    mod_provider_package_description(p), [m](const char* path) {
                        if (!path || !*path) return;
                        // The provider and its install function are checked again, because the
                        // answer can come well after the button was drawn.
                        const VortiqLauncherCModProvider* q = mods_provider(m);
                        if (q && q->install && q->install(q->user_data, path))
                            launcher_model_set_mod_status(
                                m, "Package installed. Changes apply when you press PLAY.");
                        else
                            mod_note_error(m);
                    });
    }
    ImGui::EndDisabled();
    // The tooltip explains a missing picker only. A button that is disabled because another picker
    // is open gets none.
    if (!s.pick_file && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", launcher_i18n_text("Installing packages is not available in this "
                                                   "build."));
}
