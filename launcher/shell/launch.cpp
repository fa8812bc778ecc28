/*
 * Takes a press of Play through its checks to a launch, and draws the window shown while content
 * is prepared. press_play either starts at once, when a game is already running, or only files a
 * request with the model. launch_play_now does the final checks and hands over to the mod
 * preparation, whose job the window reports on and can ask to cancel.
 */
#include "launcher/shell/launch.h"

#include <imgui.h>

#include <cfloat>

#include "launcher/model/model.h"
#include "launcher/shell/backgrounds.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_preparation.h"

// True means the press was accepted, not that the game has started. An already announced launch
// refuses further presses.
bool press_play(LauncherModel* m) {
    if (!m || launcher_model_launch_announced(m)) return false;
    if (launcher_model_bios_blocks_play(m)) {
        launcher_model_bios_play_prompt(m);
        return false;
    }
    if (!launcher_model_can_launch(m)) return false;
    if (m->host.game_running) return launch_play_now(m);
    launcher_model_launch_request(m);
    return true;
}

// Each refresh comes before its check, so the answer rests on current data. A port or slot number
// of 0 or more names the one that blocks; a negative value means none does.
bool launch_play_now(LauncherModel* m) {
    if (!m) return false;
    launcher_model_refresh_tpak_files(m);
    if (launcher_model_tpak_blocking_port(m) >= 0) return false;
    launcher_model_refresh_host_cards(m);
    if (launcher_model_host_card_blocking_slot(m) >= 0) return false;
    if (!launcher_model_prepare_rom_patch(m)) {
        if (m->host.rom_patch_offered && m->settings.rom_patch_enabled)
            launcher_model_set_view(m, View::mods); // the patch row shows why
        return false;
    }
    return mod_preparation_play(mod_preparation_window(), m);
}

void draw_launch_commit_window(LauncherModPreparation* prep, const LauncherTheme& th,
                               bool close_pending) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
    const bool cancellable = mod_preparation_cancellable(prep);
    const bool closing = close_pending || prep->close_pending;
    // Cancelling only raises a flag; nothing here stops the job itself. When it cannot be
    // cancelled, closing waits for it to finish.
    if (closing && cancellable) prep->job.cancel.store(true);

    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The width is fixed at 420 while the height follows the text; centring every frame keeps the
    // window in the middle as it grows.
    ImGui::SetNextWindowSizeConstraints(ImVec2(420, 0), ImVec2(420, FLT_MAX));
    ThemeScope window;
    window.color(ImGuiCol_WindowBg, th.background);
    ImGui::Begin("Preparing game##launch_commit", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::TextUnformatted(launcher_i18n_text("Preparing your game..."));
    float progress = -1;
    char text[1024];
    prep->job.snapshot(&progress, text, sizeof text);
    // Negative progress means unknown. ImGui animates a bar with a negative fraction, and the
    // running time moves it.
    const float shown = progress < 0 ? -static_cast<float>(ImGui::GetTime()) : progress;
    ImGui::ProgressBar(shown, ImVec2(-FLT_MIN, 12), "");
    ImGui::PushTextWrapPos(0);
    if (text[0]) ImGui::TextUnformatted(text);
    ImGui::TextUnformatted(
        launcher_i18n_text(closing ? "Closing when preparation finishes."
                                   : "Checking and preparing your selected content. Please wait."));
    ImGui::PopTextWrapPos();
    if (cancellable && !prep->job.cancel.load()) {
        ThemeScope buttons;
        buttons.buttons(th);
        if (plain_button(launcher_i18n_text("Cancel"))) prep->job.cancel.store(true);
    } else if (prep->job.cancel.load()) {
        ImGui::TextUnformatted(launcher_i18n_text("Canceling preparation..."));
    }
    ImGui::End();
}
