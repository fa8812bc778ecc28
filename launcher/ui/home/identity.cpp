// The identity panel: the name other players see online and the console's MAC address.
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"

namespace {
// The field's own text: a name the host refuses stays here, with its reason, and is never
// stored; the stored name is the last one it accepted.
struct IdentityField {
    char draft[64];
    char stored[64];
    bool refused;
};
IdentityField& field() {
    static IdentityField f{};
    return f;
}
} // namespace

void panel_identity_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    ImGui::BeginChild("identity", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    eyebrow_tracked(launcher_i18n_text("ONLINE"));
    IdentityField& f = field();
    static_assert(sizeof f.draft == sizeof m->settings.player_name, "the field holds any name");
    if (std::strncmp(f.stored, m->settings.player_name, sizeof f.stored) != 0) {
        // Changed elsewhere (a new run, Restore Defaults): the field shows the stored name.
        std::memcpy(f.stored, m->settings.player_name, sizeof f.stored);
        f.stored[sizeof f.stored - 1] = '\0';
        std::memcpy(f.draft, f.stored, sizeof f.draft);
        f.refused = false;
    }
    ImGui::TextUnformatted(launcher_i18n_text("Player name"));
    // Above the field: the panel scrolls, and a line under it could sit out of sight.
    const char* rule = launcher_i18n_text(launcher_model_player_name_rule(m));
    if (f.refused) {
        ThemeScope scope;
        scope.text(theme->warn);
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(rule);
        ImGui::PopTextWrapPos();
    }
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputTextWithHint("##identity_name", launcher_i18n_text("console default"), f.draft,
                                 sizeof f.draft)) {
        f.refused = !launcher_model_set_player_name(m, f.draft);
        std::memcpy(f.stored, m->settings.player_name, sizeof f.stored);
        f.stored[sizeof f.stored - 1] = '\0';
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(
            "%s", f.refused ? rule
                            : launcher_i18n_text("The name other players see online (the console "
                                                 "nickname). Leave empty for the default."));
    const char* mac = m->host.console_mac_text;
    if (mac && mac[0]) {
        ImGui::Dummy(ImVec2(0, 4));
        ThemeScope scope;
        scope.text(theme->text_muted);
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(mac);
        ImGui::PopTextWrapPos();
    }
    ImGui::EndChild();
}
