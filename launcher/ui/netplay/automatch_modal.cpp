// The "Automatch" queue picker and the "Match found" offer with its countdown. Queues, offers
// and cooldowns are the host's; these modals only show them.
#include <imgui.h>

#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// Draws two centred popups: a picker for automatch queues and an offer to accept or decline. The
// picker lives as long as automatch_open is set in the shared netplay state, while the offer
// follows the number the host returns from automatch_state. Both ask ui_modal_ask for their title
// before opening and give it back with ui_modal_done. This helper has to run just before
// BeginPopupModal, because ImGui applies the position to the next window begun.
void centre_on_appearing() {
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
}

// Lists the host's queues as buttons. Picking one passes its id to np_automatch_queue and clears
// automatch_open, and the same pass then closes the popup.
void draw_queues(LauncherModel* m, const LauncherTheme& th,
                 const VortiqLauncherCNetplayCallbacks* np) {
    NetplayState& st = np_state();
    const char* title = "Automatch";
    if (!st.automatch_open) return ui_modal_done(title);
    // A refusal leaves automatch_open set, so the picker asks again on the next call.
    if (!ui_modal_ask(title)) return;
    centre_on_appearing();
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    np_wrapped(th.text,
               launcher_i18n_text("Pick a queue. The server owns these settings for the whole "
                                  "match -- both players agreed to them by queueing here, so "
                                  "neither side can change them once a pair is found."),
               520);
    ImGui::Spacing();
    // A missing count callback gives 0 and so ends in the "no automatch queues" text, while a
    // negative count from the host shows neither text nor buttons.
    const int32_t n = np->automatch_queue_count ? np->automatch_queue_count(np->user_data) : 0;
    if (np->automatch_queue_count && n < 0) {
        // a negative count shows nothing
    } else if (n == 0) {
        np_label(th.warn, "This server has no automatch queues.");
    }
    for (int32_t i = 0; i < n && np->automatch_queue_get; ++i) {
        VortiqLauncherCNetplayQueue q{};
        if (!np->automatch_queue_get(np->user_data, i, &q)) continue;
        // The host fills these arrays, so the last byte is forced to zero before any of them is
        // read as a C string.
        q.id[sizeof q.id - 1] = q.name[sizeof q.name - 1] = '\0';
        q.description[sizeof q.description - 1] = q.release[sizeof q.release - 1] = '\0';
        // Two queues with the same name would otherwise share one button identity.
        ImGui::PushID(i);
        if (plain_button(q.name[0] ? q.name : q.id, ImVec2(280, 34))) {
            np_automatch_queue(m, q.id);
            st.automatch_open = 0;
        }
        if (q.description[0]) np_ink(th.text_muted, q.description);
        if (q.release[0]) {
            char line[80];
            std::snprintf(line, sizeof line, "Release %s", q.release);
            np_ink(th.text_muted, line);
        }
        ImGui::Spacing();
        ImGui::PopID();
    }
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) st.automatch_open = 0;
    // A pick and Cancel both arrive here through the cleared flag. CloseCurrentPopup acts on the
    // popup being drawn, so it has to come before EndPopup.
    if (!st.automatch_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}

// Shown once the state is 3. A null or empty name becomes "the other player", which lets the
// caller use it without offer details.
void draw_waiting(const LauncherTheme& th, const char* name) {
    char line[120];
    std::snprintf(line, sizeof line, "Waiting for %s to accept...",
                  name && *name ? name : "the other player");
    np_ink(th.accent2, line);
    ImGui::Spacing();
    np_label(th.text_muted, "If they decline you go back to the front of the queue, not the back.");
}

// State 2 shows the offer with Accept and Decline, state 3 shows the same details with a waiting
// text, and any other state takes the popup down.
void draw_offer(const LauncherTheme& th, const VortiqLauncherCNetplayCallbacks* np) {
    NetplayState& st = np_state();
    const char* title = "Match found";
    const int32_t state = np->automatch_state ? np->automatch_state(np->user_data) : 0;
    if (state != 2 && state != 3) {
        st.match_found_opened = 0;
        ui_modal_done(title);
        // ImGui closes a popup from inside it, so one still open from an earlier frame is begun
        // once more just to be closed.
        if (ImGui::IsPopupOpen(title) && ImGui::BeginPopupModal(title)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
        return;
    }
    if (!ui_modal_ask(title)) return;
    st.match_found_opened = 1;
    centre_on_appearing();
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    VortiqLauncherCNetplayMatchOffer o{};
    // The details are optional: if they cannot be fetched, the other branch still lets the player
    // answer.
    if (np->automatch_offer_get && np->automatch_offer_get(np->user_data, &o)) {
        o.opponent_name[sizeof o.opponent_name - 1] = '\0';
        o.opponent_handle[sizeof o.opponent_handle - 1] = '\0';
        o.country[sizeof o.country - 1] = o.queue_name[sizeof o.queue_name - 1] = '\0';
        np_draw_country_flag(th, o.country);
        char shown[160];
        ImGui::TextUnformatted(
            np_display(o.opponent_name[0] ? o.opponent_name : "Opponent", shown, sizeof shown));
        char line[120];
        if (o.opponent_handle[0]) {
            std::snprintf(line, sizeof line, "@%s", o.opponent_handle);
            np_ink(th.text_muted, line);
        }
        ImGui::Spacing();
        if (o.queue_name[0]) {
            std::snprintf(line, sizeof line, "Queue: %s", o.queue_name);
            np_ink(th.text_muted, line);
        }
        // A negative latency means unknown; 42 is shown as "~42 ms".
        if (o.latency_ms < 0)
            std::snprintf(line, sizeof line, "%s", "Estimated latency: unknown");
        else
            std::snprintf(line, sizeof line, "Estimated latency: ~%d ms",
                          static_cast<int>(o.latency_ms));
        np_ink(th.text_muted, line);
        ImGui::Spacing();
        if (state == 3) {
            draw_waiting(th, o.opponent_name);
            // BeginPopupModal returned true, so this early way out needs its own EndPopup.
            ImGui::EndPopup();
            return;
        }
        std::snprintf(line, sizeof line, "Auto-declines in %ds", static_cast<int>(o.seconds_left));
        // The warning colour starts at 5 seconds: 6 is still drawn in the normal colour.
        np_ink(o.seconds_left > 5 ? th.text : th.warn, line);
    } else {
        np_label(th.text, "An opponent is ready.");
        ImGui::Spacing();
        if (state == 3) {
            draw_waiting(th, nullptr);
            ImGui::EndPopup();
            return;
        }
    }
    ImGui::Spacing();
    // Answering does not close the popup here. It goes away when the host's state leaves 2 and 3.
    if (plain_button(launcher_i18n_text("Accept"), ImVec2(140, 34)) && np->automatch_answer)
        np->automatch_answer(np->user_data, 1);
    ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Decline"), ImVec2(140, 34)) && np->automatch_answer)
        np->automatch_answer(np->user_data, 0);
    np_label(th.text_muted, "Declining or letting this lapse puts you on a short queue cooldown.");
    ImGui::EndPopup();
}
} // namespace

void draw_netplay_automatch_modal(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    if (!np) return;
    draw_queues(m, th, np);
    draw_offer(th, np);
}
