// The "ROM PATCH" card at the top of the Mods view: the switch that applies the player's IPS,
// IPS32 or BPS patch to a copy of the game file at Play, the patch file, the host's help and
// the model's patch message. The model checks and applies the patch.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

using media_draw::tr;

void draw_rom_patch(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !m->host.rom_patch_offered) return;
    if (ImGui::BeginChild("##rom_patch", ImVec2(0, 170), ImGuiChildFlags_Borders)) {
        eyebrow_tracked(tr("ROM PATCH"));
        bool on = m->settings.rom_patch_enabled != 0;
        if (ImGui::Checkbox(tr("Enable ROM patch"), &on)) launcher_model_toggle_rom_patch(m);
        media_draw::same_line_right(95 + 70 + 8);
        if (plain_button(tr("Browse..."), ImVec2(95, 28)))
            ui_pick_file(m, "Select ROM patch", {"*.ips", "*.ips32", "*.bps"}, "ROM patches",
                         [m](const char* p) {
                             if (p) launcher_model_set_rom_patch(m, p);
                         });
        ImGui::SameLine(0, 8);
        const char* path = m->settings.rom_patch_path;
        ImGui::BeginDisabled(!path[0]);
        if (plain_button(tr("Clear"), ImVec2(70, 28))) launcher_model_clear_rom_patch(m);
        ImGui::EndDisabled();
        if (path[0]) {
            char shown[384];
            elide_left(path, ImGui::GetContentRegionAvail().x, shown, sizeof shown);
            media_draw::text(th.text_muted, shown);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", path);
        } else {
            media_draw::text(th.text_muted, tr("No patch selected"));
        }
        const char* help = m->host.rom_patch_note;
        if (help && help[0]) media_draw::text(th.text, help, true);
        if (m->game.patch_status[0]) media_draw::text(th.accent, m->game.patch_status, true);
    }
    ImGui::EndChild();
}
