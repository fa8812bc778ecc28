// The mode page (view 8): LAN / Direct IP or Online Netplay, with the sign-in state below.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// Draws the choice between direct play and online play and passes a click on to the rules that
// switch the view. Each frame it pumps the host first, then asks the rules for one snapshot of the
// online card, and draws the card, its enabled state and the sign-in line below from that
// snapshot, so they can't disagree. The clock comes from the shared state's services and reads 0
// when there is none, which the card's timer allows for.
double now(const NetplayState& s) { return s.services.now_seconds ? s.services.now_seconds() : 0; }
} // namespace

void draw_netplay_mode_page(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    NetplayState& s = np_state();
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    np_display_combo(m);
    // Runs before the card is computed, so a sign-in change picked up by the pump shows in the
    // same frame.
    if (np) np_pump(m);
    np_label(theme.accent2, "NETPLAY");
    ImGui::Spacing();
    np_wrapped(theme.text_muted,
               launcher_i18n_text("How do you want to play? You can change this any time by "
                                  "coming back here."),
               std::min(760.0f, ImGui::GetContentRegionAvail().x));
    ImGui::Dummy(ImVec2(0, 18));

    const float avail = ImGui::GetContentRegionAvail().x;
    // In a narrow window the two cards share the width: 800 gives 385 each, and with the gap of 24
    // they take 794.
    const float card_w = avail > 900 ? 420 : (avail - 30) / 2;
    // The start position is kept because the online card and the sign-in line are placed from it,
    // not after the previous item.
    const float top = ImGui::GetCursorPosY();
    const float left = ImGui::GetCursorPosX();
    if (np_mode_card(theme, "lan", "LAN / Direct IP",
                     "Play with someone on your network, or connect straight to an address they "
                     "give you. No account, no lobby server.",
                     card_w, false))
        np_choose_lan(m);

    const NpOnlineCard card = np_online_card(m, now(s));
    // Automation runs read what the online card offers.
    static const char* s_logged = nullptr;
    // Compares pointers, not text. The descriptions are constant strings, so this logs once per
    // change instead of once per frame.
    if (s.services.script_active && s.services.script_active() && card.description != s_logged) {
        s_logged = card.description;
        std::fprintf(stderr, "[dbg] netplay mode: online %s: %s\n",
                     card.enabled ? "enabled" : "disabled", card.description);
    }
    ImGui::SetCursorPos(ImVec2(left + card_w + 24, top));
    ImGui::BeginDisabled(!card.enabled);
    if (np_mode_card(theme, "online", "Online Netplay", card.description, card_w, true))
        np_choose_online(m, card.state);
    ImGui::EndDisabled();

    ImGui::SetCursorPos(ImVec2(left, top + 190));
    // An empty item after the cursor move, so that ImGui counts the new position in the window's
    // content.
    ImGui::Dummy(ImVec2(0, 0));
    // The table needs no null test here, because np_online_card sets available only when the table
    // exists. The failed branch below relies on the same rule.
    if (card.available && card.state == kSigninDone && np->account_name) {
        np_label(theme.text_muted, "Signed in as");
        ImGui::SameLine(0, 6);
        char name[128];
        np_ink(theme.good, np_display(np_text(np->account_name(np->user_data)), name, sizeof name));
    } else if (card.checking) {
        np_label(theme.text_muted, card.still_checking ? "Still checking your saved sign-in. "
                                                         "Online play requires sign-in."
                                                       : "Checking your saved sign-in…");
    } else if (card.available && card.state == kSigninFailed) {
        const char* why = np->signin_error ? np_text(np->signin_error(np->user_data)) : "";
        // The dash is added only when the host gives a reason, so an empty error leaves just "Not
        // signed in".
        std::string line =
            std::string(launcher_i18n_text("Not signed in")) + (*why ? " — " : "") + why;
        np_wrapped(theme.warn, line.c_str(), 760);
    }
}
