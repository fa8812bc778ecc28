/*
 * Draws the launcher's modal popups for one frame from flags and texts held in the model, and
 * keeps no changing state of its own. launcher_draw_dialogs hands small records of texts and
 * callbacks to shared layouts (BIOS choice, rebuild job, two-button confirmation), which open and
 * close through begin_flagged and end_flagged. A click runs a model operation in the middle of
 * drawing, and the layout then checks the outcome, so an answered popup can close in that same
 * frame. The built-in picker is different: it follows its own open state instead of a model flag.
 */
#include "launcher/shell/dialogs.h"

#include <imgui.h>

#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mod_preparation.h"
#include "launcher/ui/netplay/netplay.h"

namespace {
// draw_confirm sends its text and button labels through here, but not its title, because the title
// is also the popup's ImGui id.
const char* tr(const char* s) { return launcher_i18n_text(s); }

// Opens the popup while its flag is set, centred when it appears; false when it is not shown.
bool begin_flagged(const char* id, bool flag, float width_first_frame = 0) {
    // The IsPopupOpen test makes a flag that stays set for many frames open the popup once. A
    // cleared flag does not stop the drawing below: a popup that is still open is drawn one last
    // time so that end_flagged can close it.
    if (flag && !ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // Width 0, which the callers here use, leaves the size to the automatic fit.
    if (width_first_frame > 0)
        ImGui::SetNextWindowSize(ImVec2(width_first_frame, 0), ImGuiCond_Appearing);
    // The null open pointer means no close button in the title bar, so the popup is left through
    // its own buttons or by its flag being cleared.
    return ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

// The end of a flagged popup: it closes in the frame that finds its flag cleared.
void end_flagged(bool flag) {
    // CloseCurrentPopup acts on the popup being drawn, so this may run only after begin_flagged
    // returned true and before EndPopup.
    if (!flag) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void muted(const LauncherTheme& th, const char* text) {
    ThemeScope s;
    s.text(th.text_muted);
    ImGui::TextUnformatted(text);
}

void warned(const LauncherTheme& th, const char* text) {
    ThemeScope s;
    s.text(th.warn);
    // TextWrapped keeps a wrap position that is already pushed, so warnings break at the dialog's
    // own width. The "%s" keeps a percent sign in a status text from being read as a format.
    ImGui::TextWrapped("%s", text);
}

// "Switch BIOS?" and "BIOS not ready to Play" share their layout.
struct BiosDialog {
    // Both the visible title and the ImGui popup id.
    const char* id;
    float wrap;
    // Shown instead of text when the model offers the bundled OpenBIOS, since only then is there a
    // button for it.
    const char* text_openbios;
    const char* text;
    const char* selection_label;
    // Borrowed from the model for one frame. Null or empty is displayed as OpenBIOS.
    const char* selection;
    // Runs for the first button under either of its labels, the model's prepare label or Generate
    // & rebuild.
    void (*first)(LauncherModel*);
    void (*openbios)(LauncherModel*);
    void (*cancel)(LauncherModel*);
};

// Does what the Cancel button does first, so the pending choice is dropped before the new request
// is made.
void use_openbios_from_switch(LauncherModel* m) {
    launcher_model_bios_confirm_cancel(m);
    launcher_model_request_bios_path(m, "");
}

// flag is a pointer because the button callbacks change the model while the dialog is drawn;
// end_flagged has to see the value after the click, not the one from the start of the frame.
void draw_bios_dialog(LauncherModel* m, const LauncherTheme& th, const BiosDialog& d,
                      const uint8_t* flag) {
    if (!begin_flagged(d.id, *flag)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + d.wrap);
    bool prepare = launcher_model_bios_prepare_available(m);
    if (prepare)
        ImGui::TextUnformatted(launcher_model_bios_prepare_note(m));
    else
        ImGui::TextUnformatted(launcher_model_bundled_bios_offered(m) ? d.text_openbios : d.text);
    ImGui::Dummy(ImVec2(0, 8));
    if (d.selection && *d.selection) {
        muted(th, d.selection_label);
        ImGui::SameLine();
        ImGui::TextUnformatted(d.selection);
    } else {
        // With "Current selection:" as the label this gives "Current selection: OpenBIOS", 27
        // characters, well inside the buffer; snprintf would cut a longer label.
        char line[96];
        std::snprintf(line, sizeof line, "%s OpenBIOS", d.selection_label);
        muted(th, line);
    }
    if (m->bios.status_text[0]) {
        ImGui::Dummy(ImVec2(0, 6));
        warned(th, m->bios.status_text);
    }
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    const char* blocker = launcher_bios_generate_blocker(m);
    const char* first = prepare ? launcher_model_bios_prepare_button(m) : "Generate & rebuild…";
    // The blocker counts only for Generate. When the model offers its prepare step the button
    // stays enabled even if a blocker text exists.
    ImGui::BeginDisabled(!prepare && blocker);
    if (plain_button(first, ImVec2(200, 32))) d.first(m);
    ImGui::EndDisabled();
    // Must directly follow the button, since IsItemHovered asks about the last item. A disabled
    // item reports no hover without AllowWhenDisabled, and then the reason would not appear.
    if (!prepare && blocker && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", blocker);
    if (launcher_model_bundled_bios_offered(m)) {
        ImGui::SameLine();
        if (plain_button("Use OpenBIOS", ImVec2(130, 32))) d.openbios(m);
    }
    ImGui::SameLine();
    if (plain_button("Cancel", ImVec2(100, 32))) d.cancel(m);
    end_flagged(*flag);
}

// Texts and callbacks of a confirmation that starts a long rebuild. Nothing in it depends on the
// model, so the static records are used without a copy.
struct JobDialog {
    const char* id;
    const char* text;
    const char* warning;
    const char* note;
    const char* accept;
    float accept_w;
    void (*on_accept)(LauncherModel*);
    void (*on_cancel)(LauncherModel*);
};

// Same flag handling as draw_bios_dialog: the pointer is read again after the buttons, so
// accepting or cancelling can close the popup at once.
void draw_job_dialog(LauncherModel* m, const LauncherTheme& th, const JobDialog& d,
                     const uint8_t* flag) {
    if (!begin_flagged(d.id, *flag)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    ImGui::TextUnformatted(d.text);
    ImGui::Dummy(ImVec2(0, 8));
    warned(th, d.warning);
    ImGui::Dummy(ImVec2(0, 6));
    muted(th, d.note);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    if (plain_button(d.accept, ImVec2(d.accept_w, 32))) d.on_accept(m);
    ImGui::SameLine();
    if (plain_button("Cancel", ImVec2(100, 32))) d.on_cancel(m);
    end_flagged(*flag);
}

// Does nothing while the picker is closed or is marked in_wizard, which keeps its contents from
// being drawn here as well.
void draw_builtin_picker_modal(const LauncherTheme& th) {
    if (!builtin_picker().open || builtin_picker().in_wizard) return;
    const char* id = "##builtin_picker_modal";
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Position and width are set again every frame, so the popup stays centred while its height
    // follows the contents; height 0 leaves that axis to the automatic fit.
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(720, 0), ImGuiCond_Always);
    // EndPopup belongs only to a BeginPopupModal that returned true, so a false result has to
    // leave before it.
    if (!ImGui::BeginPopupModal(id, nullptr,
                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoTitleBar |
                                    ImGuiWindowFlags_AlwaysAutoResize))
        return;
    draw_builtin_rom_picker_contents(th, true);
    ImGui::EndPopup();
}

void draw_confirm(LauncherModel* m, const char* id, bool flag, const char* text,
                  const char* cancel_label, float cancel_w, void (*cancel)(LauncherModel*),
                  const char* ok_label, float ok_w, void (*ok)(LauncherModel*)) {
    if (!begin_flagged(id, flag)) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460);
    ImGui::TextUnformatted(tr(text));
    ImGui::PopTextWrapPos();
    ImGui::Spacing();
    // The flag came in by value and cannot show what the callbacks did. done stands in for it:
    // flag true and a click on either button give end_flagged(false), which closes the popup in
    // this frame.
    bool done = false;
    if (plain_button(tr(cancel_label), ImVec2(cancel_w, 0))) {
        cancel(m);
        done = true;
    }
    ImGui::SameLine();
    if (plain_button(tr(ok_label), ImVec2(ok_w, 0))) {
        ok(m);
        done = true;
    }
    end_flagged(flag && !done);
}
} // namespace

// Null means Generate can run. The missing rebuild entry is reported before the missing disc: with
// neither, the text is about the project and SDK, and with only the disc missing it asks for a
// disc. The results are string literals, so the caller neither frees nor copies them.
const char* launcher_bios_generate_blocker(const LauncherModel* m) {
    if (!m) return "Select a disc image first";
    // The host's rebuild entry stands for the project and SDK the rebuild needs.
    bool can_build = m->host.rebuild_fn != nullptr;
    if (m->game.present && m->game.path[0] && can_build) return nullptr;
    if (!can_build)
        return "Generate is unavailable (project/SDK not found).\nLaunch from Quillmere, or run "
               "the game from its source tree (src/current).";
    if (m->game.present && m->game.path[0]) return "Generate is unavailable.";
    return "Select a disc image first";
}

void launcher_draw_dialogs(LauncherModel* m, const LauncherTheme& th,
                           const ScreenPictures& pictures) {
    // A modal over the running mod commit could change what it is committing.
    if (!m || (mod_preparation_window() && mod_preparation_window()->job.running)) return;
    // The early return above leaves the model's flags alone, so a dialog that was waiting is drawn
    // again once the mod job has stopped, if its flag is still set.
    draw_custom_import_modal(m, th);
    draw_setup_wizard_modal(m, th, pictures);
    static const BiosDialog kSwitch = {
        "Switch BIOS?",
        420,
        "This retail BIOS is not compiled into the current build yet. Generate & rebuild will "
        "emit its BIOS C and rebuild the game binary with your current disc and toolchain. "
        "OpenBIOS switches never need this — use Use OpenBIOS instead.",
        "This retail BIOS is not compiled into the current build yet. Generate & rebuild will "
        "emit its BIOS C and rebuild the game binary with your current disc and toolchain.",
        "Selected:",
        nullptr,
        launcher_model_bios_confirm_accept,
        use_openbios_from_switch,
        launcher_model_bios_confirm_cancel};
    // The static record has no selection, since that text belongs to the model and can differ in
    // each frame; a copy is filled in and used for this call only.
    BiosDialog sw = kSwitch;
    sw.selection = m->bios.pending_path;
    draw_bios_dialog(m, th, sw, &m->bios.confirm_open);
    static const BiosDialog kPlay = {
        "BIOS not ready to Play",
        440,
        "The selected retail BIOS is not compiled into this build. Generate & rebuild with it "
        "(same disc and toolchain), switch to OpenBIOS to Play without rebuilding, or cancel and "
        "keep the current selection.",
        "The selected retail BIOS is not compiled into this build. Generate & rebuild with it "
        "(same disc and toolchain), or cancel and keep the current selection.",
        "Current selection:",
        nullptr,
        launcher_model_bios_play_generate,
        launcher_model_bios_play_use_openbios,
        launcher_model_bios_play_cancel};
    BiosDialog play = kPlay;
    // This prompt names the BIOS path already in the settings, while the switch dialog above names
    // the one still pending.
    play.selection = m->settings.bios_path;
    draw_bios_dialog(m, th, play, &m->bios.play_prompt_open);

    static const JobDialog kPgo = {
        "Optimize FMV Playback?",
        "This will rebuild an instrumented binary, run the intro FMV in PGO training mode (video "
        "window open — do not close or interact with it), then rebuild the game with those "
        "profiles. Existing generated C is reused; the setup wizard is not run.",
        "Expect several minutes. Keep this launcher open until training finishes, then the "
        "optimized binary relaunches.",
        "Each peer may run this independently for rollback netplay. Digests must still match.",
        "Start training",
        160,
        launcher_model_pgo_confirm_accept,
        launcher_model_pgo_confirm_cancel};
    draw_job_dialog(m, th, kPgo, &m->jobs.pgo_confirm_open);
    static const JobDialog kFmv = {
        "Apply FMV Timing Opt?",
        "This regenerates game C from game.toml (including load_charge_batch for VLC leaves), "
        "then rebuilds. It does not disable load-delay and does not run PGO training.",
        "Expect a few minutes for generate + rebuild. The launcher will relaunch the new binary "
        "when done.",
        "Both peers need the same load_charge_batch setting for matching rollback digests.",
        "Generate & rebuild",
        180,
        launcher_model_fmv_timing_confirm_accept,
        launcher_model_fmv_timing_confirm_cancel};
    draw_job_dialog(m, th, kFmv, &m->jobs.fmv_timing_confirm_open);

    draw_builtin_picker_modal(th);

    draw_confirm(m, "Skip the launcher on boot?", m->skip_confirm_pending != 0,
                 "The launcher will no longer appear - the game boots straight in. Run with "
                 "\"--launcher\" to bring it back.",
                 "Cancel", 120, launcher_model_skip_cancel, "Skip on Boot", 140,
                 launcher_model_skip_confirm);
    // The netplay modals in their order; each draws only while open.
    draw_netplay_player_modal(m, th);
    draw_netplay_network_settings_modal(m, th);
    draw_netplay_host_modal(m, th);
    draw_netplay_join_lobby_modal(m, th);
    draw_netplay_join_direct_modal(m, th);
    draw_netplay_automatch_modal(m, th);
    draw_netplay_moderation_modal(m, th);
    draw_netplay_report_modal(m, th);
    draw_confirm(m, "Restore default settings?", m->restore_defaults_pending != 0,
                 "This resets display, audio, controller, and launcher choices. Your selected ROM, "
                 "SRAM, and save states are not changed.",
                 "Cancel", 120, launcher_model_cancel_restore_defaults, "Restore Defaults", 150,
                 launcher_model_restore_defaults);
}
