// The sign-in page (view 9): the browser sign-in the host's table runs, with its waiting state.
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

// Runs the browser sign-in as a page drawn anew from the host's state in each frame. The state is
// read first: done hands over to np_signed_in before anything is drawn, waiting shows the wait
// text, and the other states show the start button. The page keeps one value between frames,
// signin_waiting_since, which marks when the current wait began.
void draw_netplay_signin_page(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    NetplayState& s = np_state();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    int32_t state = kSigninNone;
    if (np) {
        // The pump comes before the state is read, so a change it brings counts in this frame.
        np_pump(m);
        state = np->signin_state ? np->signin_state(np->user_data) : kSigninNone;
        if (state == kSigninDone) return np_signed_in(m);
    }
    np_label(theme.accent2, "SIGN IN");
    ImGui::Spacing();
    np_wrapped(theme.text,
               launcher_i18n_text("Signing in with Discord gives you a name that is yours across "
                                  "sessions and devices, on this server and any other that uses "
                                  "it."),
               640);
    ImGui::Spacing();
    np_wrapped(theme.text_muted,
               launcher_i18n_text("Online play on this server needs an account. LAN and Direct "
                                  "IP do not — go back and pick those to play without signing "
                                  "in."),
               640);
    ImGui::Dummy(ImVec2(0, 16));
    const double now = s.services.now_seconds ? s.services.now_seconds() : 0;
    auto start = [&] {
        if (np && np->signin_start) np->signin_start(np->user_data);
    };
    if (state == kSigninWaiting) {
        // Zero means that no wait is running, so a clock that reads 0 is stored as 1e-9. A wait
        // that began at 100.0 offers the retry once the clock passes 110.0. Without a clock, now
        // stays 0 and the retry is not offered.
        if (s.signin_waiting_since == 0) s.signin_waiting_since = now > 0 ? now : 1e-9;
        np_label(theme.accent2, "Waiting for Discord…");
        np_wrapped(theme.text_muted,
                   launcher_i18n_text("Finish signing in on the page that opened in your "
                                      "browser. This screen will move on by itself."),
                   640);
        if (now - s.signin_waiting_since > 10) {
            ImGui::Spacing();
            np_label(theme.text_muted,
                     "Still waiting. If the browser never opened, or you "
                     "closed the page, start again:");
            if (plain_button(launcher_i18n_text("Retry Discord Sign In"), ImVec2(240, 36))) {
                // Starting again restarts the ten seconds too, which hides the retry button until
                // they have passed.
                s.signin_waiting_since = now > 0 ? now : 1e-9;
                start();
            }
        }
    } else {
        // Clearing the mark outside the waiting state makes the next wait count from its own
        // start.
        s.signin_waiting_since = 0;
        if (plain_button(launcher_i18n_text("Sign in with Discord"), ImVec2(240, 40))) start();
        if (state == kSigninFailed && np && np->signin_error) {
            const char* why = np_text(np->signin_error(np->user_data));
            if (*why) {
                ImGui::Spacing();
                np_wrapped(theme.warn, why, 640);
            }
        }
    }
    ImGui::Dummy(ImVec2(0, 20));
    if (plain_button(launcher_i18n_text("Back"), ImVec2(120, 34)))
        launcher_model_set_view(m, View::netplay_mode);
}
