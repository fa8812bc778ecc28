#include "launcher/shell/screens.h"

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/media/media.h"

#include <imgui.h>

namespace {
bool mods_offered(const LauncherModel* m) { return m && m->host.mod_provider; }
bool netplay_offered(const LauncherModel* m) { return m && m->netplay_on; }
bool credits_offered(const LauncherModel* m) {
    return m && m->host.credits_text && *m->host.credits_text;
}

// CALL SITE: the dashboard with its panel registry takes view 0 when it lands; until then the
// view shows the game panel alone over the page's height.
void home_game_only(LauncherModel* m, const LauncherTheme& theme) {
    g_game_fill_h = true;
    g_game_visible_h = ImGui::GetContentRegionAvail().y;
    ImGui::BeginChild("##home_column", ImVec2(420, 0));
    panel_game_draw(m, &theme);
    ImGui::EndChild();
}

// CALL SITES: each screen's draw function goes here as its area lands (launcher/ui/<area>/).
const LauncherScreen kScreens[] = {
    {0, "Home", home_game_only, nullptr},     {1, "Settings", nullptr, nullptr},
    {2, "Controls", nullptr, nullptr},        {4, "Mods", draw_mods_view_body, mods_offered},
    {3, "Netplay", nullptr, netplay_offered}, {6, "Credits", nullptr, credits_offered},
};
} // namespace

const LauncherScreen* launcher_screens(int* count) {
    if (count) *count = static_cast<int>(sizeof kScreens / sizeof kScreens[0]);
    return kScreens;
}

const LauncherScreen* launcher_screen_for_view(int view) {
    for (const LauncherScreen& s : kScreens)
        if (s.view == view) return &s;
    return nullptr;
}

bool launcher_screen_offered(const LauncherScreen& s, const LauncherModel* m) {
    return !s.offered || s.offered(m);
}
