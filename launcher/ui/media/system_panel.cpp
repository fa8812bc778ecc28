// The settings page's "system" panel: the console's BIOS (or the host's named system file),
// going back to the built-in BIOS, and for the PlayStation profile the profile-guided FMV
// rebuild. Every choice goes to the model, which checks it through the host.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/input/host_controls.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

using media_draw::tr;

bool retail_bios(const LauncherModel* m) { return m->profile && m->profile->retail_bios_required; }

// Shortens the text to fit w and offers the full text as a tooltip when something was cut. The
// tooltip goes through "%s" because a path may contain percent signs.
void value_line(const char* text, bool muted, float w, const LauncherTheme& th) {
    char shown[192];
    elide_left(text, w, shown, sizeof shown);
    ImGui::AlignTextToFramePadding();
    media_draw::text(muted ? th.text_muted : th.text, shown);
    if (ImGui::IsItemHovered() && std::strcmp(shown, text) != 0) ImGui::SetTooltip("%s", text);
}

// The tooltip of an item, also while it is disabled.
void tip(const char* text) {
    // ImGui does not report a disabled item as hovered without this flag, and the tooltips here
    // also explain why a button is disabled.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", text);
}

void psx_rows(LauncherModel* m, const LauncherTheme& th, float indent) {
    // Taken before the button, so the disabled state and the tooltip agree within a frame even if
    // the click changes the path.
    const bool has_path = m->settings.bios_path[0] != 0;
    if (launcher_model_bundled_bios_offered(m)) {
        // Lines the button up under the BIOS value instead of under its label.
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
        ImGui::BeginDisabled(!has_path);
        // An empty path is the request to drop the chosen file, the same one the Clear buttons
        // send.
        if (plain_button(tr("Use OpenBIOS"), ImVec2(0, 34)))
            launcher_model_request_bios_path(m, "");
        ImGui::EndDisabled();
        tip(has_path ? "Switch to bundled OpenBIOS (no rebuild)."
                     : "OpenBIOS is already selected.");
    }
    // The FMV rebuild is offered when the host supplies a function for it; otherwise the rows end
    // here.
    if (!m->host.pgo_fn) return;
    ImGui::Dummy(ImVec2(0, 14));
    media_draw::text(th.text_muted,
                     tr("Train this PC on the intro FMV, then rebuild with profile-guided "
                        "optimization. Safe for rollback netplay \xE2\x80\x94 each peer may "
                        "optimize independently."),
                     true);
    ImGui::Dummy(ImVec2(0, 8));
    // A present game with a path is not enough: a match name of "--" also counts as having no game
    // to train on.
    const bool game =
        m->game.present && m->game.path[0] && std::strcmp(m->game.match_name, "--") != 0;
    const bool ok = game && !m->jobs.prep_running;
    ImGui::BeginDisabled(!ok);
    if (plain_button(tr("Optimize FMV Playback"), ImVec2(0, 34)))
        launcher_model_request_pgo_optimize(m);
    ImGui::EndDisabled();
    // The running job is tested before the missing disc, so when both hold the tooltip names the
    // job.
    tip(ok ? "Instrument \xE2\x86\x92 play intro (~3 min) \xE2\x86\x92 rebuild with PGO. Uses "
             "existing generated C (no setup wizard)."
        : m->jobs.prep_running ? "A build job is already running."
                               : "Select a disc image first.");
}

} // namespace

// Host control rows are enough to show the panel, even where no BIOS applies to the model.
bool avail_system(const LauncherModel* m) {
    return launcher_host_controls_row_count() > 0 || launcher_model_bios_applies(m) != 0;
}

// Picks the text by priority: the chosen path, then the demand for a retail BIOS, then the bundled
// BIOS or "(none selected)". The second member is true for text that stands in for a path, which
// value_line draws muted.
BiosValue system_bios_value(const LauncherModel* m) {
    if (!m) return {"", true};
    if (m->settings.bios_path[0]) return {m->settings.bios_path, false};
    if (retail_bios(m)) return {tr("Retail GBA BIOS required"), true};
    return {launcher_model_bundled_bios_offered(m) ? "OpenBIOS" : "(none selected)", true};
}

void panel_system_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    if (ImGui::BeginChild("system", ImVec2(0, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        // Host rows replace the whole panel. Without them, a file label from the host selects the
        // named-file layout, and its absence the general BIOS controls.
        if (launcher_host_controls_row_count() > 0) {
            draw_host_system(m);
        } else {
            eyebrow_tracked(tr("SYSTEM"));
            if (m->host.bios_file_label) {
                ThemeScope pad;
                // draw_system_controls pushes this padding itself, while draw_named_system_file
                // leaves it to its caller.
                pad.var(ImGuiStyleVar_FramePadding, ImVec2(14, 8));
                draw_named_system_file(m, *theme);
            } else {
                draw_system_controls(m, *theme);
            }
        }
    }
    ImGui::EndChild();
}

void draw_system_controls(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    ThemeScope pad;
    pad.var(ImGuiStyleVar_FramePadding, ImVec2(14, 8));
    const bool gba = retail_bios(m);
    // Measured so that later rows can be indented by the label plus the same gap that SameLine
    // puts after it.
    const float label_w = ImGui::CalcTextSize(tr("BIOS")).x;
    {
        // The block ends the muted scope before the value is drawn, as value_line picks its own
        // colour.
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tr("BIOS"));
    }
    ImGui::SameLine(0, th.spacing_md);
    // Leaves room for the 96-wide button and a gap, but at least 50. With a gap of 8, 400
    // available gives 296, while 120 would give 16 and is raised to 50.
    const float w = std::max(50.0f, ImGui::GetContentRegionAvail().x - 96 - th.spacing_sm);
    const BiosValue v = system_bios_value(m);
    value_line(v.text.c_str(), v.muted, w, th);
    media_draw::same_line_right(96);
    if (plain_button(tr("Browse"), ImVec2(96, 34)))
        request_bios_picker(
            m, gba ? "Select Game Boy Advance BIOS (gba_bios.bin)" : "Select BIOS file", false);
    const float indent = label_w + th.spacing_md;
    // These profiles get their way back to the bundled BIOS from psx_rows, so the Clear button
    // below is not drawn for them.
    if (m->profile && m->profile->bundled_bios_rows) {
        psx_rows(m, th, indent);
        return;
    }
    // With no file chosen there is nothing to clear.
    if (!m->settings.bios_path[0]) return;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
    if (plain_button(tr("Clear"), ImVec2(0, 34))) launcher_model_request_bios_path(m, "");
    tip(gba ? "Remove this selection. A retail GBA BIOS is required before the game can launch."
            : "Stop using this BIOS and go back to the one included with this build.");
}

void draw_named_system_file(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const char* file = m->host.bios_file_label;
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tr("BIOS"));
    }
    ImGui::SameLine(0, th.spacing_md);
    const bool has_path = m->settings.bios_path[0] != 0;
    // Found without a choice: the host's check passed for the automatic search.
    const bool found = m->bios.ok != 0;
    // The same sum as in draw_system_controls, with a button 120 wide: 400 available and a gap of
    // 8 give 272.
    const float w = std::max(50.0f, ImGui::GetContentRegionAvail().x - 120 - th.spacing_sm);
    // A chosen path is shown even if its check failed; the status line further down tells how the
    // check went.
    value_line(
        has_path ? m->settings.bios_path : tr(found ? "Found automatically" : "Not selected"),
        !has_path, w, th);
    media_draw::same_line_right(120);
    char title[160] = {};
    // The title stays empty when the host's label is null or empty, and the picker is then given a
    // null title.
    if (file && file[0]) std::snprintf(title, sizeof title, "Select %s", file);
    if (plain_button(tr("Select BIOS..."), ImVec2(120, 34)))
        request_bios_picker(m, title[0] ? title : nullptr, false);
    // A file may be found and still carry an error, in which case the status line keeps the
    // warning colour.
    const bool good = found && !m->bios.fatal && !m->bios.error;
    if (m->bios.status_text[0]) {
        media_draw::text(good ? th.good : th.warn, m->bios.status_text, true);
    } else {
        char line[256];
        // Used when the check left no text of its own. A label of "bios.bin" gives "bios.bin OK"
        // or "bios.bin required".
        std::snprintf(line, sizeof line, "%s %s", file ? file : "", tr(found ? "OK" : "required"));
        media_draw::text(good ? th.good : th.warn, line, true);
    }
    // Clear applies to a chosen file; one found automatically has no stored path to forget.
    if (!has_path) return;
    if (plain_button(tr("Clear"), ImVec2(0, 34))) launcher_model_request_bios_path(m, "");
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip(
            "Forget this file and look for %s automatically (beside the game, then "
            "in bios/).",
            file ? file : "");
    }
}
