/*
 * Holds the constant table that ties a view to its label, draw function, offering rule and header
 * width, and answers lookups in it. The predicates decide from the model whether an entry is
 * offered, and the small view adapters give draw functions with shorter argument lists the one
 * signature the table stores. Callers receive pointers into the table, which stay valid for the
 * whole run. A lookup does not apply the offering rule; that is a separate call to
 * launcher_screen_offered.
 */
#include "launcher/shell/screens.h"

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/settings/settings.h"

namespace {
// A null model offers no mods, so the check can run before there is a model.
bool mods_offered(const LauncherModel* m) { return m && m->host.mod_provider; }
bool netplay_offered(const LauncherModel* m) { return m && m->host_facts.netplay_on; }
bool content_offered(const LauncherModel* m) {
    return launcher_model_custom_content_available(m) != 0;
}
bool assist_offered(const LauncherModel* m) { return m && m->host.assist_tools_mode; }
bool credits_offered(const LauncherModel* m) {
    // Empty credits count as none, so the screen is not offered with a blank page.
    return m && m->host.credits_text && *m->host.credits_text;
}

void settings_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame& frame) {
    draw_settings(m, theme, frame);
}
void content_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame&) {
    draw_custom_content(m, theme);
}
void netplay_browse_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame&) {
    draw_netplay(m, theme);
}
void netplay_lobby_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame&) {
    draw_lobby(m, theme);
}
void netplay_mode_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame&) {
    draw_netplay_mode_page(m, theme);
}
void netplay_signin_view(LauncherModel* m, const LauncherTheme& theme, int, const ScreenFrame&) {
    draw_netplay_signin_page(m, theme);
}

// CALL SITES: each screen's draw function goes here as its area lands (launcher/ui/<area>/).
// The dashboard's header buttons are the entries with a width, in this order.
const LauncherScreen kScreens[] = {
    {View::dashboard, "Dashboard", draw_dashboard, nullptr, 0},
    {View::settings, "Settings", settings_view, nullptr, 110},
    {View::mods, "Mods", draw_mods_view, mods_offered, 110},
    {View::custom_content, "Custom Content", content_view, content_offered, 155},
    {View::assist_tools, "Assist Tools", draw_assist_view, assist_offered, 110},
    {View::credits, "Credits", draw_credits_view, credits_offered, 110},
    {View::controller, "Controller configuration", draw_controller_view, nullptr, 0},
    {View::netplay, "Netplay", netplay_browse_view, netplay_offered, 0},
    {View::lobby, "Lobby", netplay_lobby_view, netplay_offered, 0},
    {View::netplay_mode, "Netplay mode", netplay_mode_view, netplay_offered, 0},
    {View::sign_in, "Netplay sign-in", netplay_signin_view, netplay_offered, 0},
};
} // namespace

const LauncherScreen* launcher_screens(int* count) {
    // The number comes from the array itself, so a new entry needs no other change; count may be
    // null.
    if (count) *count = static_cast<int>(sizeof kScreens / sizeof kScreens[0]);
    return kScreens;
}

// The first match wins, so a view should appear once in the table.
const LauncherScreen* launcher_screen_for_view(View view) {
    for (const LauncherScreen& s : kScreens)
        if (s.view == view) return &s;
    return nullptr;
}

bool launcher_screen_offered(const LauncherScreen& s, const LauncherModel* m) {
    // An entry without a rule is offered even when m is null.
    return !s.offered || s.offered(m);
}
