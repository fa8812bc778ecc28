// The footer under every view: the dashboard's and the settings page's controls on the left
// and the Play button, with the gate that decides whether it can be pressed and why not.
#include <cstdio>

#include "launcher/input/host_controls.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/netplay/netplay.h"
#include "platform/text_copy.h"

namespace {
// Draws the footer for one frame and turns presses into model operations or the play_now service.
// draw_footer lays out the accent line, the left-hand controls and the QUIT GAME or NETPLAY
// button, then asks play_gate for the state of Play; the netplay and lobby views branch off to
// footers of their own before that. play_disabled_reason words why Play is refused, and its text
// is shown only while the gate is closed and no launch is announced. The one thing kept here
// between frames is s_services, set through home_set_services.
constexpr float kFooterButtonH = 46;
constexpr float kPlayW = 210;

// Empty until home_set_services is called; with no play_now a press on RESUME does nothing.
HomeServices s_services{};

bool resume_mode(const LauncherModel* m) { return m->host.game_running != 0; }
// The pages before netplay, whose footer offers the way in.
bool before_netplay(View v) {
    return v == View::dashboard || v == View::settings || v == View::controller;
}

void say(char* out, size_t size, const char* key) {
    plat_text_copy(out, size, launcher_i18n_text(key));
}

void format(char* out, size_t size, const char* key, const char* arg) {
    // The translated text is itself the format string, so a translation has to keep exactly one
    // %s. Output longer than size is cut and still terminated.
    std::snprintf(out, size, launcher_i18n_text(key), arg);
}

void draw_left(LauncherModel* m, const LauncherTheme& th, float x0, float row_y) {
    if (view_of(m) == View::dashboard && !(m && m->profile && m->profile->hides_boot_skip)) {
        // Centres the checkbox row on the button height: with a frame height of 20 it starts 13
        // below row_y.
        ImGui::SetCursorScreenPos(
            ImVec2(x0, row_y + (kFooterButtonH - ImGui::GetFrameHeight()) / 2));
        const bool skip_shown = footer_shows_skip_toggle(m, launcher_host_controls());
        if (skip_shown) {
            // The checkbox flips only this local copy; the model is asked to change, and the next
            // frame shows whatever it stored.
            bool skip = m->settings.skip_launcher != 0;
            if (ImGui::Checkbox(launcher_i18n_text("Skip launcher on boot"), &skip))
                launcher_model_request_skip_toggle(m);
        }
        if (launcher_model_record_replay_available(m)) {
            // Without the skip box the cursor already stands at the start of the row, and SameLine
            // would take it away from there.
            if (skip_shown) ImGui::SameLine(0, 18);
            bool record = m->settings.record_replay != 0;
            if (ImGui::Checkbox(launcher_i18n_text("Record replay"), &record))
                launcher_model_toggle_record_replay(m);
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal)) {
                const char* tip = launcher_model_record_replay_tooltip(m);
                ImGui::SetTooltip(
                    "%s",
                    tip ? tip
                        : launcher_i18n_text("Record this session's inputs to a replay file."));
            }
        }
    } else if (view_of(m) == View::settings && launcher_model_can_restore_defaults(m)) {
        ImGui::SetCursorScreenPos(ImVec2(x0, row_y + 6));
        ThemeScope scope;
        scope.buttons(th);
        if (plain_button(launcher_i18n_text("Restore Defaults"), ImVec2(150, 34)))
            launcher_model_request_restore_defaults(m);
    }
}

void draw_play_tooltip(const LauncherModel* m) {
    char text[1600];
    bool report = false;
    play_disabled_reason(m, text, sizeof text, &report);
    if (!report) {
        ImGui::SetTooltip("%s", text);
        return;
    }
    ImGui::BeginTooltip();
    // A game file's report can be long, so it wraps at 32 font sizes, 512 pixels for a 16 pixel
    // font.
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}
} // namespace

bool footer_shows_skip_toggle(const LauncherModel* m, const VortiqLauncherCHostControls* controls) {
    return view_of(m) == View::dashboard && !(m && m->profile && m->profile->hides_boot_skip) &&
           !(controls && controls->skip_option_owned);
}

void home_set_services(const HomeServices* services) {
    s_services = services ? *services : HomeServices{};
}

PlayGate play_gate(const LauncherModel* m) {
    PlayGate g{};
    g.label = "PLAY";
    if (!m) return g;
    g.can = launcher_model_can_launch(m) != 0;
    g.bios = launcher_model_bios_blocks_play(m) != 0;
    g.announced = launcher_model_launch_announced(m) != 0;
    if (resume_mode(m))
        g.label = "RESUME";
    else if (m->host.disc_prepare_fn)
        g.label = "LAUNCH";
    // Once the launch is announced, enabled stays false and only the label changes, so a second
    // press cannot start another. Before that a BIOS block still leaves the button enabled,
    // because the press is what opens the BIOS prompt; busy custom content disables it in both
    // cases.
    if ((g.can || g.bios) && g.announced)
        g.label = "Launching...";
    else if (g.can || g.bios)
        g.enabled = !launcher_model_custom_content_busy(m);
    return g;
}

void play_disabled_reason(const LauncherModel* m, char* out, size_t size, bool* report_headline) {
    // Both outputs are reset before the later early returns, so a caller does not read an old text
    // or flag.
    if (report_headline) *report_headline = false;
    if (!out || size == 0) return;
    out[0] = '\0';
    if (!m) return;
    const VortiqLauncherCConfig& h = m->host;
    if (h.play_blocked_text && h.play_blocked_text[0]) return say(out, size, h.play_blocked_text);
    if (launcher_model_custom_content_busy(m)) {
        return say(out, size,
                   m->content.status.state == 4 ? "Complete or cancel the content review first."
                                                : "Wait for the current import to finish.");
    }
    if (h.bios_file_label && h.bios_file_label[0] && launcher_model_bios_missing(m))
        return format(out, size, "Select the %s first", h.bios_file_label);
    if (h.uses_bios && !m->bios.ok)
        return say(out, size,
                   launcher_model_bundled_bios_offered(m)
                       ? "Select a valid BIOS first (or Use OpenBIOS when this build allows it)."
                       : "Select a valid BIOS first.");
    // A file the model has not identified yet; an identified wrong file explains itself below.
    if (!m->game.present || m->game.verdict == kRomNone)
        return format(out, size, "Select a valid %s first", launcher_model_media_noun(m));
    if (launcher_model_disc_console(m)) {
        // Verdicts 0 and 3 stop here; any other goes on to the checks below.
        const int32_t v = m->discs.verification.verdict;
        if (v == 0 || v == 3)
            return format(out, size, "Select a verified %s first", launcher_model_media_noun(m));
    }
    const int port = launcher_model_tpak_blocking_port(m);
    // Ports count from 0 and a negative value means none is blocking, so port 0 is shown as Player
    // 1.
    if (port >= 0) {
        std::snprintf(
            out, size,
            launcher_i18n_text("Select a cartridge and battery save for Player %d's Transfer Pak"),
            port + 1);
        return;
    }
    const int slot = launcher_model_host_card_blocking_slot(m);
    // The bounds keep the index below at 0 or 1; slot 1 reads as Card 2.
    if (slot >= 0 && slot < 2) {
        char name[32];
        std::snprintf(name, sizeof name, "%s %d", launcher_i18n_text("Card"), slot + 1);
        const char* why = m->cards.host_card_status[slot];
        std::snprintf(out, size, "%s: %s", name,
                      why[0] ? why : launcher_i18n_text("This memory card cannot be used."));
        return;
    }
    if (m->jobs.prep_running) return say(out, size, "Wait for the current setup job to finish");
    if (m->game.report[0]) {
        char headline[64];
        launcher_model_rom_headline(m, headline, sizeof headline);
        std::snprintf(out, size, "%s\n%s", headline, m->game.report);
        if (report_headline) *report_headline = true;
        return;
    }
    format(out, size, "Select a valid %s first", launcher_model_media_noun(m));
}

void draw_footer(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const ImVec2 p0 = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    const float x0 = p0.x;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 left = vez_u32(th.border, 0.2f), right = vez_u32(th.accent2, 0.7f);
    list->AddRectFilledMultiColor(p0, ImVec2(x0 + w, p0.y + 1.5f), left, right, right, left);
    const float row_y = p0.y + 1.5f + 22.25f;

    draw_left(m, th, x0, row_y);
    if (view_of(m) == View::netplay) return draw_netplay_footer(m, th, x0, row_y, w);
    if (view_of(m) == View::lobby) return draw_lobby_footer(m, th, x0, row_y, w);

    const ImGuiIO& io = ImGui::GetIO();
    // Focus is taken only when nothing else claims the keys: Backspace in a text field must delete
    // a character, and an open popup keeps its own input. SetKeyboardFocusHere picks the next
    // widget submitted, so QUIT GAME or NETPLAY, when shown, gets the focus before Play.
    if (!io.WantTextInput && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel) &&
        (ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight) ||
         ImGui::IsKeyPressed(ImGuiKey_GamepadStart) || ImGui::IsKeyPressed(ImGuiKey_Backspace))) {
        // Shown, so the next Enter or face button presses what the player sees focused.
        ImGui::SetKeyboardFocusHere();
        ImGui::SetNavCursorVisible(true);
    }

    const float x_play = x0 + w - kPlayW;
    {
        ThemeScope scope;
        scope.buttons(th);
        if (resume_mode(m)) {
            // 182 is the button's 170 plus a gap of 12. At w = 1000 Play starts 790 from the left
            // and this button covers 608 to 778.
            ImGui::SetCursorScreenPos(ImVec2(x_play - 182, row_y));
            if (plain_button(launcher_i18n_text("QUIT GAME"), ImVec2(170, kFooterButtonH)))
                set_exit_action(m, ExitAction::quit);
        } else if (m->host_facts.netplay_on && before_netplay(view_of(m))) {
            ImGui::SetCursorScreenPos(ImVec2(x_play - 182, row_y));
            if (plain_button(launcher_i18n_text("NETPLAY"), ImVec2(170, kFooterButtonH)))
                launcher_model_set_view(m, View::netplay_mode);
        }
    }
    if (view_of(m) == View::netplay_mode) return;

    const PlayGate gate = play_gate(m);
    ImGui::SetCursorScreenPos(ImVec2(x_play, row_y));
    if (neon_cta("##play", gate.label, ImVec2(kPlayW, kFooterButtonH), gate.enabled, true) &&
        !gate.announced) {
        // The BIOS prompt wins even when can is set as well. A running game is resumed only
        // through play_now; it does not fall through to a launch request.
        if (gate.bios)
            launcher_model_bios_play_prompt(m);
        else if (gate.can && resume_mode(m) && s_services.play_now)
            s_services.play_now(m);
        else if (gate.can && !resume_mode(m))
            launcher_model_launch_request(m);
    }
    // While the launch runs the label says why; a refusal's reasons matter only before.
    if (!gate.enabled && !gate.announced) {
        // Asks about the last widget, so nothing may be drawn between the button and this line. A
        // disabled button reports neither hover nor press by default, hence the flag and the raw
        // mouse check that opens setup.
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            draw_play_tooltip(m);
            if (m->host.first_run_setup && ImGui::IsMouseClicked(ImGuiMouseButton_Left))
                m->bios.setup_open = 1;
        }
    }
    ImGui::SetItemDefaultFocus();
}
