// The settings view: the display card on the left, the audio card on the right with the other
// right-column panels stacked under it, the hotkeys across the bottom; one column when the
// window is too narrow for two. The PlayStation gets the mod interface's tab bar instead.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/settings/settings.h"

namespace {
// Written by draw_settings before any card is drawn, so a card that calls settings_two_columns
// sees the arrangement of the current frame. Frames that show the tab bar return earlier and leave
// the last value standing.
bool s_two_col = false;

// The record is built on first use, so it can be set or read at any point of startup. Every
// pointer begins null, which is why callers test a service before calling it.
SettingsServices& services_slot() {
    static SettingsServices s{};
    return s;
}

// Callers may call out->draw without a test of their own once this returns true. After false, out
// is not to be relied on.
bool find_panel(const char* const* ids, const char* id, LauncherModel* m, SettingsPanel* out) {
    const SettingsServices& s = settings_services();
    if (!s.find_panel || !s.find_panel(ids, id, m, out)) return false;
    return out->draw != nullptr;
}

// Returning to the settings selects the General tab again. If the last call was in frame 100, a
// call in frame 101 equals 100 + 1 and keeps the player's tab; a call in frame 250 does not, so
// General is selected.
void draw_psx_tabs(LauncherModel* m, const LauncherTheme& theme, const ScreenFrame& frame) {
    // -10 makes the first call count as a return, since no frame number equals -9.
    static int last_settings_frame = -10;
    const int f = ImGui::GetFrameCount();
    const int p = last_settings_frame;
    last_settings_frame = f;
    if (!ImGui::BeginTabBar("Settings tabs")) return;
    const SettingsServices& s = settings_services();
    const ImGuiTabItemFlags general = f != p + 1 ? ImGuiTabItemFlags_SetSelected : 0;
    if (ImGui::BeginTabItem(launcher_i18n_text("General"), nullptr, general)) {
        if (s.psx_page) s.psx_page(m, theme, 0);
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem(launcher_i18n_text("Display"))) {
        if (s.psx_page) s.psx_page(m, theme, 1);
        ImGui::EndTabItem();
    }
    if (s.psx_has_pgxp_page && s.psx_has_pgxp_page(m) &&
        ImGui::BeginTabItem(launcher_i18n_text("PGXP"))) {
        if (s.psx_page) s.psx_page(m, theme, 2);
        ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem(launcher_i18n_text("Hotkeys"))) {
        SettingsPanel hotkeys{};
        // The lookup wants a null-terminated list, and this tab asks for the hotkeys whatever the
        // profile's own list holds.
        static const char* const kHotkeys[] = {"hotkeys", nullptr};
        if (find_panel(kHotkeys, "hotkeys", m, &hotkeys)) hotkeys.draw(m, &theme, frame);
        ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
}

// A card in its container: lean cards get the fixed height, rich ones follow their content.
float draw_card(const char* id, const SettingsPanel& panel, bool lean, float width,
                LauncherModel* m, const LauncherTheme& theme, const ScreenFrame& frame) {
    if (lean)
        begin_container(id, ImVec2(width, kSettingsLeanCardHeight), 0, 0);
    else
        begin_container(id, width);
    panel.draw(m, &theme, frame);
    ImGui::EndChild();
    // After EndChild the child window is the last item, so this is the card's lower edge in screen
    // coordinates; the caller adds the gap to it to place the next card.
    return ImGui::GetItemRectMax().y;
}
} // namespace

void settings_set_services(const SettingsServices* services) {
    services_slot() = services ? *services : SettingsServices{};
}

const SettingsServices& settings_services() { return services_slot(); }

// With avail 900, gap 20 and need_width 400 the half is 440, so two columns of 440. With avail 800
// it is 390, so one column of 800.
SettingsColumns settings_columns(float avail, float gap, float need_width) {
    const float col = (avail - gap) / 2;
    const bool two = col >= need_width;
    return {two, two ? col : avail};
}

bool audio_card_rich(const LauncherModel* m) {
    if (!m) return false;
    return m->host.music_service || m->host.msu1_pack_count > 0 || m->host.spu_hq_offered ||
           m->host.language_count > 0 || m->host.audio_device_count > 0;
}

// Asks as if there were two columns, because only then can a card be lean; the caller adds its own
// test of cols.two.
bool display_card_rich(const LauncherModel* m) { return m && !display_card_fills(m, true); }

bool settings_two_columns() { return s_two_col; }

void draw_settings(LauncherModel* m, const LauncherTheme& theme, const ScreenFrame& frame) {
    if (!m) return;
    const LauncherSystemProfile* profile = m->profile;
    if (profile && profile->tabbed_settings) {
        draw_psx_tabs(m, theme, frame);
        return;
    }
    const float gap = theme.spacing_md;
    // The label is measured in the current font, so a larger font needs a wider window before two
    // columns appear.
    const float need = ImGui::CalcTextSize("Affine background smoothing").x + 150 + 3 * gap;
    const SettingsColumns cols = settings_columns(ImGui::GetContentRegionAvail().x, gap, need);
    s_two_col = cols.two;
    const float w = cols.width;

    const char* const* ids = profile ? profile->settings_panels : nullptr;
    SettingsPanel video{}, audio{}, hotkeys{};
    const bool has_video = find_panel(ids, "video", m, &video);
    const bool has_audio = find_panel(ids, "audio", m, &audio);
    const bool has_hotkeys = find_panel(ids, "hotkeys", m, &hotkeys);
    const float x0 = ImGui::GetCursorScreenPos().x;

    float bottom_l = 0;
    if (has_video)
        bottom_l = draw_card("set_l", video, cols.two && !display_card_rich(m), w, m, theme, frame);

    float x_r = x0, bottom_r = 0;
    if (has_audio) {
        if (has_video && cols.two)
            ImGui::SameLine(0, gap);
        else if (has_video)
            ImGui::SetCursorScreenPos(ImVec2(x0, bottom_l + gap));
        x_r = ImGui::GetCursorScreenPos().x;
        bottom_r = draw_card("set_r", audio, cols.two && !audio_card_rich(m), w, m, theme, frame);
    }

    bool extras = false;
    for (const char* const* it = ids; it && *it; ++it) {
        const char* id = *it;
        if (!*id || !std::strcmp(id, "video") || !std::strcmp(id, "audio") ||
            !std::strcmp(id, "hotkeys"))
            continue;
        SettingsPanel panel{};
        if (!find_panel(ids, id, m, &panel) || panel.column != 1) continue;
        // Without an audio card there is no edge to stack under, so the panel is drawn in the
        // normal flow, without a container.
        if (!has_audio) {
            panel.draw(m, &theme, frame);
            continue;
        }
        char name[48];
        std::snprintf(name, sizeof name, "set_r_%s", id);
        // Each card moves bottom_r down for the next one, so the order of ids is the stacking
        // order.
        ImGui::SetCursorScreenPos(ImVec2(x_r, bottom_r + gap));
        bottom_r = draw_card(name, panel, false, w, m, theme, frame);
        extras = true;
    }
    if (has_audio && extras) {
        // What follows must clear the taller column: with bottoms 500 and 620 and a gap of 12 it
        // starts at 632.
        ImGui::SetCursorScreenPos(ImVec2(x0, std::max(bottom_l, bottom_r) + gap));
        ImGui::Dummy(ImVec2(0, 0)); // the moved cursor extends the window through an item
    }
    if (has_hotkeys) hotkeys.draw(m, &theme, frame);
}
