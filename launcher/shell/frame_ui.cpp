/*
 * Draws one frame of the launcher from the model. draw_ui opens a window the size of the viewport,
 * then works from top to bottom: brand, title, right side of the header, separator, page, footer
 * and dialogs. These steps share ImGui's cursor, so each has to leave it where the next one
 * starts, and draw_ui saves and restores it around the header's right side. What stands on that
 * side is decided by header_row, which draws nothing; draw_header_right lays the result out and
 * acts on presses.
 */
#include "launcher/shell/frame_ui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "launcher/api/launch_options.h"
#include "launcher/model/model.h"
#include "launcher/shell/backgrounds.h"
#include "launcher/shell/dialogs.h"
#include "launcher/shell/screens.h"
#include "launcher/shell/shell.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"

namespace {
// Used for both the title's font size and header_title_height, so the measured block follows the
// drawn text.
constexpr float kTitleScale = 1.55f;
constexpr float kHeaderGap = 6;

// The height is not tested here, so draw_brand checks it before dividing by it.
bool has_picture(const LauncherTexture& t) { return t.id != 0 && t.width > 0; }

// The three-column mark of the PlayStation 2 profile.
void draw_ps2_mark(float left, float top) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float heights[3] = {20, 30, 24};
    const ImU32 front = IM_COL32(42, 111, 230, 255), face = IM_COL32(102, 177, 255, 255),
                side = IM_COL32(20, 60, 139, 255);
    for (int j = 0; j < 3; ++j) {
        // Bars stand 12 apart, 8 wide, with a slant of 4 for depth. The tallest, 30 plus the 4 of
        // its top face, fills the 34 reserved by draw_brand, and the last one ends at 2 + 24 + 12
        // = 38 of the 44 across.
        const float x = left + 2 + 12.0f * j, foot = top + 34, y = foot - heights[j];
        list->AddRectFilled(ImVec2(x, y), ImVec2(x + 8, foot), front);
        list->AddQuadFilled(ImVec2(x, y), ImVec2(x + 8, y), ImVec2(x + 12, y - 4),
                            ImVec2(x + 4, y - 4), face);
        list->AddQuadFilled(ImVec2(x + 8, y), ImVec2(x + 8, foot), ImVec2(x + 12, foot - 4),
                            ImVec2(x + 12, y - 4), side);
    }
}

void draw_brand(const LauncherModel* m, float block_h) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float y = ImGui::GetCursorPosY();
    if (m && m->profile && m->profile->drawn_brand_mark) {
        draw_ps2_mark(at.x, at.y + (block_h - 34) / 2);
        // Draw-list shapes do not move the cursor, so an empty item claims the mark's space.
        ImGui::Dummy(ImVec2(44, 34));
    } else {
        const LauncherTexture& brand = shell_state().pictures.brand;
        // The cursor has not moved yet, so the title then starts at the left edge.
        if (!has_picture(brand)) return;
        float box_w = 44, box_h = 33;
        if (m->profile && m->profile->brand_art && brand.height > 0) {
            // Brand art is 32 high and as wide as its proportions give, up to 130: a 256x64
            // picture gets a 128x32 box.
            box_h = 32;
            box_w = std::min(130.0f, brand.width * 32.0f / brand.height);
        }
        // Height of the picture once scaled into the box with its proportions kept, needed to
        // centre it. A 512x64 brand gets a 130x32 box and scales by 130/512, so it is 16.25 high
        // rather than 32.
        const float fitted =
            brand.height > 0 ? std::min(box_w / brand.width, box_h / brand.height) * brand.height
                             : box_h;
        ImGui::SetCursorPosY(y + (block_h - fitted) / 2);
        image_fit(brand, box_w, box_h);
    }
    ImGui::SameLine(0, 12);
    // Takes back the vertical centring, so the title begins at the top of the block.
    ImGui::SetCursorPosY(y);
}

void draw_title_block(const LauncherModel* m, const LauncherTheme& th) {
    // The group keeps every line in the column right of the brand; without it the second line
    // would return to the window's left edge.
    ImGui::BeginGroup();
    // A null font keeps the current one and changes only its size. The base size is the right
    // input because ImGui applies its global scaling on top.
    ImGui::PushFont(nullptr, ImGui::GetStyle().FontSizeBase * kTitleScale);
    ImGui::TextUnformatted(m->host.title ? m->host.title : "(null)");
    ImGui::PopFont();
    const LauncherTexture& wordmark = shell_state().pictures.wordmark;
    const char* platform = m->host.platform_label;
    // The wordmark picture takes the place of the platform text, so at most one of them appears.
    if (has_picture(wordmark)) {
        ImGui::Dummy(ImVec2(0, 2));
        image_fit(wordmark, 240, 20);
    } else if (platform && platform[0]) {
        ThemeScope scope;
        scope.text(th.text_muted);
        ImGui::TextUnformatted(platform);
    }
    const char* version = vortiq_launcher_get_game_version();
    if (version[0]) {
        ThemeScope scope;
        scope.text(th.text_muted);
        ImGui::TextWrapped("Version %s", version);
    }
    ImGui::EndGroup();
}

void draw_header_right(LauncherModel* m, const LauncherTheme& th, float top, float right) {
    const HeaderRow row = header_row(m);
    const float y = top + kHeaderGap;
    ThemeScope scope;
    scope.buttons(th);
    if (row.kind == HeaderKind::lobby_status) {
        const std::string summary = np_lobby_mods_summary(m->host.mod_provider);
        const char* text = summary.empty() ? launcher_i18n_text("LOBBY") : summary.c_str();
        const float lh = ImGui::GetTextLineHeight();
        // Right-aligned by measured width and centred in the 34-high button row: a line height of
        // 18 starts 8 below y.
        ImGui::SetCursorScreenPos(ImVec2(right - ImGui::CalcTextSize(text).x, y + (34 - lh) / 2));
        ThemeScope ink;
        ink.text(th.accent2);
        ImGui::TextUnformatted(text);
        return;
    }
    if (row.kind == HeaderKind::name_and_back) {
        const char* name = np_effective_name(m);
        char shown[96];
        np_display(*name ? name : launcher_i18n_text("Set player name"), shown, sizeof shown);
        // ImGui takes the id from the part after ###, so the button stays the same item when the
        // shown name changes.
        const std::string label = std::string(shown) + "###player_name";
        // The name button spans right - 286 to right - 116, which leaves the usual gap of 6 before
        // the Back button at right - 110.
        ImGui::SetCursorScreenPos(ImVec2(right - 286, y));
        if (plain_button(label.c_str(), ImVec2(170, kHeaderButtonH))) np_open_name_modal(m);
    }
    float x = right - row.offset;
    for (int i = 0; i < row.count; ++i) {
        const HeaderButton& b = row.buttons[i];
        ImGui::SetCursorScreenPos(ImVec2(x, y));
        ImGui::BeginDisabled(!b.enabled);
        if (plain_button(launcher_i18n_text(b.label), ImVec2(b.width, kHeaderButtonH)))
            launcher_model_set_view(m, b.view);
        ImGui::EndDisabled();
        // Disabled items do not normally report hover, hence the flag. The test must directly
        // follow the button, since it asks about the last item.
        if (!b.enabled && b.disabled_tip &&
            ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", launcher_i18n_text(b.disabled_tip));
        // Must advance by the same width and gap that header_row sums into offset, or the row
        // misses the right edge.
        x += b.width + kHeaderGap;
    }
}

void draw_separator(const LauncherTheme& th) {
    ImGui::Dummy(ImVec2(0, 8));
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float w = ImGui::GetContentRegionAvail().x;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 left = vez_u32(th.accent2, 0.9f), right = vez_u32(th.accent2, 0.15f);
    list->AddRectFilledMultiColor(p, ImVec2(p.x + w, p.y + 2), left, right, right, left);
    // The glow goes from the largest, faintest rectangle to the smallest, strongest one: margins
    // 6, 4 and 2 with alphas of about 0.017, 0.033 and 0.05. It covers the left half only, where
    // the line is brightest.
    for (int i = 3; i >= 1; --i) {
        const float g = 2.0f * i;
        list->AddRectFilled(ImVec2(p.x - g, p.y - g), ImVec2(p.x + w / 2 + g, p.y + 2 + g),
                            vez_u32(th.accent2, (4 - i) * 0.05f / 3), g);
    }
    ImGui::Dummy(ImVec2(0, 12));
}

void draw_body(LauncherModel* m, const LauncherTheme& th, int logical_width,
               const ScreenFrame& frame) {
    // Leaves 92 below for the footer but never shrinks under 80: with 600 available the body gets
    // 508, with 150 it gets 80.
    begin_container("body", ImVec2(0, std::max(80.0f, ImGui::GetContentRegionAvail().y - 92)), 0,
                    0);
    const LauncherScreen* s = launcher_screen_for_view(view_of(m));
    if (s && s->draw) {
        s->draw(m, th, logical_width, frame);
    } else if (s) {
        ThemeScope scope;
        scope.text(th.text_muted);
        ImGui::TextUnformatted(launcher_i18n_text(s->label));
        ImGui::TextUnformatted(launcher_i18n_text("This page is not available in this build."));
    }
    float note_top = 0, note_bottom = 0;
    // Has to run before EndChild, because the position, height and scroll calls refer to the
    // current window, here the body. The 12 is passed as the margin, and a zero result leaves the
    // scroll alone.
    if (disc_note_take_reveal(&note_top, &note_bottom)) {
        const float top = ImGui::GetWindowPos().y;
        const float d = launcher_model_scroll_into_view(note_top, note_bottom, top,
                                                        top + ImGui::GetWindowHeight(), 12);
        if (d != 0) ImGui::SetScrollY(ImGui::GetScrollY() + d);
    }
    ImGui::EndChild();
}
} // namespace

// The version line brings its own spacing. With a line height of 20 and spacing of 4, the block is
// 31 + 4 + 20 = 55 high, or 79 with a version.
float header_title_height(float lh, float spacing_y, bool has_version) {
    return lh * kTitleScale + spacing_y + lh + (has_version ? lh + spacing_y : 0);
}

HeaderRow header_row(const LauncherModel* m) {
    HeaderRow row{};
    const View view = view_of(m);
    if (view == View::dashboard) {
        row.kind = HeaderKind::nav;
        int count = 0;
        const LauncherScreen* screens = launcher_screens(&count);
        float widths = 0;
        // The limit of 5 is the size of row.buttons. Screens without a header width or not offered
        // are skipped and use up no slot.
        for (int i = 0; i < count && row.count < 5; ++i) {
            const LauncherScreen& s = screens[i];
            if (s.header_width <= 0 || !launcher_screen_offered(s, m)) continue;
            HeaderButton& b = row.buttons[row.count++];
            b = {s.label, code_of(s.view), s.header_width, true, nullptr};
            if (s.view == View::mods) {
                b.enabled = launcher_model_can_open_mods(m) != 0;
                b.disabled_tip = "Please select a valid game disc first.";
            }
            widths += s.header_width;
        }
        // Gaps lie only between buttons: widths of 100, 120 and 90 give 310 + 2 * 6 = 322.
        row.offset = row.count > 0 ? (row.count - 1) * kHeaderGap + widths : 0;
        return row;
    }
    if (view == View::lobby) {
        row.kind = HeaderKind::lobby_status;
        return row;
    }
    // The name button is not in row.buttons; the kind alone tells draw_header_right to add it.
    row.kind = (view == View::netplay || view == View::netplay_mode) && m->host_facts.netplay_on
                   ? HeaderKind::name_and_back
                   : HeaderKind::back;
    // Back goes up one level: netplay and sign_in return to netplay_mode, while netplay_mode
    // itself and the remaining views return to the dashboard.
    const bool netplay_side = view == View::netplay || view == View::sign_in;
    const View back = netplay_side ? View::netplay_mode : View::dashboard;
    row.buttons[0] = {"< Back", code_of(back), 110, true, nullptr};
    row.count = 1;
    row.offset = 110;
    return row;
}

void draw_ui(LauncherModel* m, const LauncherTheme& th, int logical_width,
             const ScreenFrame& frame) {
    if (!m) return;
    launcher_model_custom_content_poll(m);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    draw_crt_background(vp->Pos, vp->Size);
    {
        ThemeScope scope;
        // The clear window colour lets the background painted over the same rectangle show
        // through. The scope ends right after Begin, so these values do not reach windows opened
        // later in the frame.
        scope.color(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0))
            .var(ImGuiStyleVar_WindowBorderSize, 0.0f)
            .var(ImGuiStyleVar_WindowRounding, 0.0f);
        ImGui::Begin("##launcher", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings);
    }
    np_track_lobby(m);
    // Both edges are read before the brand moves the cursor; draw_header_right places its row from
    // them.
    const float top = ImGui::GetCursorScreenPos().y;
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    const float block_h =
        header_title_height(ImGui::GetTextLineHeight(), ImGui::GetStyle().ItemSpacing.y,
                            vortiq_launcher_get_game_version()[0] != '\0');
    draw_brand(m, block_h);
    draw_title_block(m, th);
    // The header's right side jumps the cursor about, so the spot under the title is kept and
    // restored for the separator.
    const ImVec2 after_title = ImGui::GetCursorScreenPos();
    draw_header_right(m, th, top, right);
    ImGui::SetCursorScreenPos(after_title);
    draw_separator(th);
    draw_body(m, th, logical_width, frame);
    draw_footer(m, th);
    launcher_draw_dialogs(m, th, frame.pictures);
    ImGui::End();
}
