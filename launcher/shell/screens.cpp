#include "launcher/shell/screens.h"

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"

namespace {
bool mods_offered(const LauncherModel* m) { return m && m->host.mod_provider; }
bool netplay_offered(const LauncherModel* m) { return m && m->netplay_on; }
bool credits_offered(const LauncherModel* m) {
    return m && m->host.credits_text && *m->host.credits_text;
}

// CALL SITES: each screen's draw function goes here as its area lands (launcher/ui/<area>/).
const LauncherScreen kScreens[] = {
    {0, "Home", nullptr, nullptr},
    {1, "Settings", nullptr, nullptr},
    {2, "Controls", nullptr, nullptr},
    {4, "Mods", nullptr, mods_offered},
    {3, "Netplay", nullptr, netplay_offered},
    {6, "Credits", nullptr, credits_offered},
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
