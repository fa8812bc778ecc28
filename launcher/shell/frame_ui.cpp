#include "launcher/shell/frame_ui.h"

#include "imgui.h"
#include "launcher/model/model.h"
#include "launcher/shell/backgrounds.h"
#include "launcher/shell/dialogs.h"
#include "launcher/shell/screens.h"

namespace {
ImVec4 col(const VezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

void draw_header(LauncherModel* m, const LauncherTheme& t) {
    const char* platform = m->host.platform_label ? m->host.platform_label : "";
    ImGui::PushStyleColor(ImGuiCol_Text, col(t.accent));
    ImGui::TextUnformatted(platform);
    ImGui::PopStyleColor();
    ImGui::SameLine();
    ImGui::TextUnformatted(m->host.title ? m->host.title : "");
    int count = 0;
    const LauncherScreen* screens = launcher_screens(&count);
    for (int i = 0; i < count; ++i) {
        const LauncherScreen& s = screens[i];
        if (!launcher_screen_offered(s, m)) continue;
        bool current = m->view == s.view;
        if (current) {
            ImGui::PushStyleColor(ImGuiCol_Button, col(t.accent));
            ImGui::PushStyleColor(ImGuiCol_ButtonHovered, col(t.accent));
            ImGui::PushStyleColor(ImGuiCol_Text, col(t.accent_text));
        }
        ImGui::SameLine();
        ImGui::PushID(s.view);
        if (ImGui::Button(s.label)) launcher_model_set_view(m, s.view);
        ImGui::PopID();
        if (current) ImGui::PopStyleColor(3);
    }
    ImGui::Separator();
}

void draw_page(LauncherModel* m, const LauncherTheme& t) {
    const LauncherScreen* s = launcher_screen_for_view(m->view);
    if (s && s->draw) {
        s->draw(m, t);
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Text, col(t.text_muted));
    ImGui::TextUnformatted(s ? s->label : "");
    ImGui::TextUnformatted("This page is not available in this build.");
    ImGui::PopStyleColor();
}
} // namespace

void launcher_draw_frame(LauncherModel* m, const LauncherTheme& t, float logical_width) {
    if (!m) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(ImVec2(logical_width > 0 ? logical_width : vp->Size.x, vp->Size.y));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoBringToFrontOnFocus;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    ImGui::Begin("##launcher", nullptr, flags);
    ImGui::PopStyleColor();
    draw_header(m, t);
    draw_page(m, t);
    launcher_draw_dialogs(m, t);
    ImGui::End();
}
