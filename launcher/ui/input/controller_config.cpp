// The controller configuration page (view 2) for the selected player.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/input/input.h"

namespace {
// A section: a bordered child as tall as its content, drawn only while visible.
template <typename Draw>
void section(const char* id, Draw draw) {
    if (ImGui::BeginChild(id, ImVec2(0, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY))
        draw();
    ImGui::EndChild();
}
} // namespace

void draw_controller_config_view(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    // CALL SITE: the device, pak, mouse, motion and camera sections, the PlayStation tables,
    // the light gun and the host shortcuts join here as the input screens land.
    if (m->host.controller_bindings_hidden) return;
    section("cfg_binds", [&] { draw_binding_table(m, theme); });
}

void panel_controller_config_draw(LauncherModel* m, const LauncherTheme* theme) {
    if (theme) draw_controller_config_view(m, *theme);
}
