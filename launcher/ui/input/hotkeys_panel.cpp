// The "hotkeys" settings panel: the launcher hotkeys this console and host enable, each with
// its chord; a click captures a new chord, and a chord two enabled hotkeys share shows in warn.
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {
// Draws one table cell per enabled hotkey: its name, then a button showing its chord. Each frame
// hotkeys_enabled_mask builds a bit set that decides which cells appear and which hotkeys
// hotkey_conflict compares. A click just starts a capture in the model; later frames read
// m->capture to show that row as waiting. No state is kept here between frames.
constexpr int kHotkeys = 21;
constexpr float kColumnWidth = 280;
constexpr float kChordWidth = 130;

bool unbound(const char* label) { return !label[0] || std::strcmp(label, "(unbound)") == 0; }
} // namespace

uint32_t hotkeys_enabled_mask(const LauncherModel* m) {
    if (!m) return 0;
    // Without a profile, 0x7FF enables hotkeys 0 to 10; the host's own options then add bits on
    // top of either mask.
    uint32_t mask = m->profile ? m->profile->hotkey_mask : 0x7FFu;
    if (m->host.solar_offered) mask |= (1u << 11) | (1u << 12) | (1u << 13);
    if (m->host.open_launcher_hotkey) mask |= 1u << 16;
    if (m->host.screenshot_hotkey) mask |= 1u << 20;
    // Clears bits 21 and up, which a profile's mask could carry, so a nonzero result means at
    // least one row to draw.
    return mask & ((1u << kHotkeys) - 1);
}

int hotkeys_columns(float available_width) {
    // Whole columns only: 700 / 280 gives 2, 200 gives 0 and is raised to 1, 1200 gives 4 and is
    // cut to 3.
    const int n = available_width > 0 ? static_cast<int>(available_width / kColumnWidth) : 0;
    return std::clamp(n, 1, 3);
}

// The scan runs upward and returns the lowest match: if 3, 7 and 9 share a chord, 3 reports 7
// while 7 and 9 report 3. The index is checked before it reaches the text array.
int hotkey_conflict(const LauncherModel* m, uint32_t enabled, int index) {
    if (!m || index < 0 || index >= kHotkeys) return -1;
    const char* label = m->texts.hotkey_text[index];
    if (unbound(label)) return -1;
    for (int j = 0; j < kHotkeys; ++j)
        if (j != index && (enabled & (1u << j)) && std::strcmp(m->texts.hotkey_text[j], label) == 0)
            return j;
    return -1;
}

void panel_hotkeys_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    const LauncherTheme& th = *theme;
    ImGui::BeginChild("hotkeys", ImVec2(0, 0),
                      ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    eyebrow_tracked(launcher_i18n_text("HOTKEYS"));
    const uint32_t enabled = hotkeys_enabled_mask(m);
    // Measured over the enabled hotkeys' translated names, so a hidden one cannot widen the
    // column. With a widest name of 100, a name 60 wide is followed by a gap of 56.
    float widest = 0;
    for (int i = 0; i < kHotkeys; ++i)
        if (enabled & (1u << i))
            widest = std::max(widest,
                              ImGui::CalcTextSize(launcher_i18n_text(launcher_hotkey_name(i))).x);
    const int columns = hotkeys_columns(ImGui::GetContentRegionAvail().x);
    if (enabled && ImGui::BeginTable("hk", columns)) {
        for (int i = 0; i < kHotkeys; ++i) {
            if (!(enabled & (1u << i))) continue;
            ImGui::TableNextColumn();
            // Every button below uses the id "chord"; the pushed index keeps them apart.
            ImGui::PushID(i);
            const char* name = launcher_i18n_text(launcher_hotkey_name(i));
            {
                ThemeScope muted;
                muted.text(th.text_muted);
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(name);
            }
            // Every chord of a column starts 16 past the widest name.
            ImGui::SameLine(0, widest + 16 - ImGui::CalcTextSize(name).x);
            const char* label = m->texts.hotkey_text[i];
            const bool capturing = m->capture.hotkey && m->capture.hotkey_index == i;
            // A row being captured skips the check, since its old chord is about to be replaced.
            const int other = capturing ? -1 : hotkey_conflict(m, enabled, i);
            std::string text = capturing   ? launcher_i18n_text("[ press... ]")
                               : !label[0] ? launcher_i18n_text("(unbound)")
                                           : label;
            ThemeScope look;
            if (capturing) look.color(ImGuiCol_Button, th.accent);
            if (other >= 0) look.text(th.warn);
            if (text_button("chord", text.c_str(), ImVec2(kChordWidth, 0)))
                launcher_model_begin_hk_capture(m, i);
            if (other >= 0 && ImGui::IsItemHovered())
                ImGui::SetTooltip(launcher_i18n_text("Also assigned to %s"),
                                  launcher_i18n_text(launcher_hotkey_name(other)));
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
}
