// The dashboard's controller panel: the player strip and the chosen player's card or panel
// with its input source, pad type, Configure button and status.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/input/host_controls.h"
#include "launcher/model/model.h"
#include "launcher/model/saves.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/netplay/netplay_rules.h"

namespace {
ImU32 u32(const VezColor& c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); }
ImVec4 v4(const VezColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }
bool has_mode_list(const LauncherModel* m) {
    return m->profile && m->profile->pad_modes && m->profile->pad_mode_count > 0;
}
} // namespace

// Fills out from index 0 and returns the number of entries written, 0 when either pointer is null.
// The caller's array must hold kPadModeOptionsMax entries. A profile's own mode list replaces the
// built-in Analog and D-Pad pair, and NeGcon (id 3) follows whichever list was used when the model
// offers it.
int pad_mode_options(const LauncherModel* m, PadModeOpt* out) {
    if (!m || !out) return 0;
    int n = 0;
    const bool negcon = launcher_model_negcon_mode_available(m);
    if (has_mode_list(m)) {
        const int c = m->profile->pad_mode_count;
        for (int i = 0; i < std::min(c, kPadModeOptionsMax); ++i)
            out[n++] = {m->profile->pad_modes[i].id, m->profile->pad_modes[i].label};
        // Testing c against the limit is enough: when c is below it, the loop above copied the
        // whole list and at least one slot is still free. A profile list that fills the array
        // leaves no room for NeGcon.
        if (c < kPadModeOptionsMax && negcon) out[n++] = {3, "NeGcon"};
        return n;
    }
    out[n++] = {1, "Analog"};
    out[n++] = {2, "D-Pad"};
    if (negcon) out[n++] = {3, "NeGcon"};
    return n;
}

// Gives +1, -1 or 0 tabs to move. Both buttons pressed in the same frame cancel out, 1 - 1 = 0.
int player_strip_step(bool blocked, bool next, bool previous) {
    if (blocked) return 0;
    return int(next) - int(previous);
}

// Two halves with the gap between them must come to at least 300 pixels each. With medium at 16
// the limit is 616, and (616 - 16) / 2 = 300.
bool controller_panel_halved(float available, float medium, bool beside_other) {
    return beside_other && available >= 600 + medium;
}

// The order of the tests decides the answer. Player 0 under a host-owned source is settled by the
// host alone. After that a missing remembered pad on a device console wins over the general pad
// test, so source 2 with nothing remembered reads as disconnected even while some pad is live.
// Source 1 needs no pad and counts as connected, and source 0 as not assigned.
PlayerStatus player_status(const PlayerStatusInput& in) {
    if (in.player == 0 && in.host_source)
        return in.host_live ? PlayerStatus::connected : PlayerStatus::not_assigned;
    static const char* const kDeviceConsoles[] = {"saturn",      "sega saturn", "wii",
                                                  "nintendowii", "gamecube",    "gcn"};
    bool device_console = false;
    for (const char* id : kDeviceConsoles) device_console |= lps_streq_ci(in.profile, id) != 0;
    // These consoles keep a pad by its instance: without one the pad is gone.
    if (device_console && in.source == 2 && !in.remembered) return PlayerStatus::disconnected;
    if (in.source == 2 && !in.pad_live) return PlayerStatus::no_controller;
    return in.source != 0 ? PlayerStatus::connected : PlayerStatus::not_assigned;
}

// Returns 0 for the plain picture, 1 for the digital pad and 2 for the analog one, which
// player_picture turns into textures. Without analog art it is 0 whatever the mode. A keyboard
// without a mode list gets 1 even if the saved mode is 1; otherwise mode 2 gives 1, and modes 1
// and 3 give 2.
int player_pad_picture(bool analog_art, bool mode_list, int source, int pad_mode) {
    if (!analog_art) return 0;
    if (source == 1 && !mode_list) return 1;
    return pad_mode == 2 ? 1 : 2;
}

// Painting through the draw list does not move the layout cursor, so the Dummy reserves the dot's
// 10 pixels and SameLine adds 8. Text that follows starts 18 pixels in, a figure draw_player_panel
// repeats when it centres the status.
void draw_dot(bool on, const VezColor& on_colour, const VezColor& off_colour) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float h = ImGui::GetTextLineHeight();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (on)
        dl->AddCircleFilled(ImVec2(p.x + 5, p.y + h / 2), 5, u32(on_colour));
    else
        dl->AddCircle(ImVec2(p.x + 5, p.y + h / 2), 5, u32(off_colour), 0, 1.5f);
    ImGui::Dummy(ImVec2(10, h));
    ImGui::SameLine(0, 8);
}

// Returns the controller port, not the tab index; the model maps one to the other. With no tabs to
// draw it returns the port of index 0, so the caller still has a player to show.
int draw_player_strip(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return 0;
    const int t = std::min(launcher_model_player_tabs(m), kTabRowsMax);
    if (t <= 0) return launcher_model_controller_port(m, 0);
    char texts[kTabRowsMax][32];
    const char* labels[kTabRowsMax];
    bool flags[kTabRowsMax];
    for (int i = 0; i < t; ++i) {
        const int port = launcher_model_controller_port(m, i);
        std::snprintf(texts[i], sizeof texts[i], "%s %d", launcher_i18n_text("Player"), port + 1);
        labels[i] = texts[i];
        // The port comes from the model and indexes settings.source, so it is checked against
        // kMaxPlayers before the read. A port with a fixed controller is flagged without looking
        // at its source.
        const bool in_range = port >= 0 && port < kMaxPlayers;
        flags[i] =
            launcher_model_fixed_controller(m, port) || (in_range && m->settings.source[port] != 0);
    }
    // The shoulder buttons must not change player while text is typed, an item is held or a popup
    // is open. Holding the left face button blocks them too, because ImGui pairs it with L1 and R1
    // to move between windows.
    const ImGuiIO& io = ImGui::GetIO();
    const bool blocked = io.WantTextInput || ImGui::IsAnyItemActive() ||
                         ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId) ||
                         ImGui::IsKeyDown(ImGuiKey_GamepadFaceLeft);
    // Key repeat is off, so holding a shoulder button moves one tab and not a run of them.
    const int step = player_strip_step(blocked, ImGui::IsKeyPressed(ImGuiKey_GamepadR1, false),
                                       ImGui::IsKeyPressed(ImGuiKey_GamepadL1, false));
    const int current = launcher_model_player_tab(m);
    const int r =
        vui_tab_rows("player_tabs", t, current, labels, flags, ImGui::GetContentRegionAvail().x,
                     dash_tabs_look(theme), 4, step, nullptr);
    if (r != current) launcher_model_set_player_tab(m, r);
    return launcher_model_controller_port(m, r);
}

namespace {
// In netplay the first player's title shows the local seat instead of the port. The seat counts
// from 0, so seat 1 reads as player 2.
void title(LauncherModel* m, int p) {
    char text[96];
    if (p == 0 && m->host_facts.netplay_on)
        std::snprintf(text, sizeof text, "%s %d / %s", launcher_i18n_text("PLAYER"),
                      np_guess_local_seat(m) + 1, launcher_i18n_text("NETPLAY"));
    else
        std::snprintf(text, sizeof text, "%s %d", launcher_i18n_text("PLAYER"), p + 1);
    eyebrow_tracked(text);
}

void source_combo(LauncherModel* m, int p, float width, InputPads pads) {
    ImGui::SetNextItemWidth(width);
    const char* preview = p == 0 && launcher_host_controls_own_source()
                              ? host_source_label()
                              : launcher_i18n_text(launcher_model_player_src_label(m, p));
    if (ImGui::BeginCombo("##src", preview)) {
        draw_source_selectables(m, p, pads);
        ImGui::EndCombo();
    }
}

// Reads the settings arrays at p without a check, so p must already be within kMaxPlayers; both
// draw functions test it first. The host is asked about its pad only for player 0 under a
// host-owned source.
PlayerStatus status_of(const LauncherModel* m, int p, bool device_rule, InputPads pads) {
    PlayerStatusInput in{};
    in.player = p;
    in.host_source = p == 0 && launcher_host_controls_own_source();
    in.host_live = in.host_source && host_selected_pad_live(pads);
    in.source = m->settings.source[p];
    in.remembered = m->settings.device_slot[p] > 0;
    // The panel passes device_rule as true and hands over the profile id; the card passes false
    // and leaves it null.
    in.profile = device_rule && m->profile ? m->profile->id : nullptr;
    // This asks whether a pad is present at all, not whether this player's own pad is.
    in.pad_live = pads.count > 0;
    return player_status(in);
}

const char* status_text(PlayerStatus s) {
    return launcher_i18n_text(s == PlayerStatus::connected       ? "connected"
                              : s == PlayerStatus::disconnected  ? "disconnected"
                              : s == PlayerStatus::no_controller ? "no controller"
                                                                 : "not assigned");
}

void status(const LauncherTheme& theme, PlayerStatus s) {
    const bool on = s == PlayerStatus::connected;
    draw_dot(on, theme.good, theme.text_muted);
    ImGui::TextColored(v4(on ? theme.good : theme.text_muted), "%s", status_text(s));
}

// The result refers into pics, so it must not outlive the ScreenPictures passed in.
const LauncherTexture& player_picture(const LauncherModel* m, int p, const ScreenPictures& pics) {
    const char* analog = m->profile ? m->profile->pad_art_analog : nullptr;
    const int which = player_pad_picture(analog && analog[0], has_mode_list(m),
                                         m->settings.source[p], m->settings.pad_mode[p]);
    return which == 0 ? pics.pad : which == 1 ? pics.pad_digital : pics.pad_analog;
}

// A player's bordered frame, as tall as its content, under the player's title.
template <typename Draw>
void player_frame(LauncherModel* m, int p, float width, Draw draw) {
    // The player number in the child's name keeps the frames of several players apart when they
    // share a window. The PushID below does the same for fixed widget names such as "##src".
    char id[16];
    std::snprintf(id, sizeof id, "player%d", p);
    if (ImGui::BeginChild(id, ImVec2(width, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        title(m, p);
        ImGui::PushID(p);
        draw();
        ImGui::PopID();
    }
    // ImGui requires EndChild after BeginChild even when that returned false, so it stays outside
    // the if.
    ImGui::EndChild();
}

// A keyboard player on a profile without its own pad modes plays the D-pad.
bool keyboard_dpad(const LauncherModel* m, int p) {
    return m->settings.source[p] == 1 && !has_mode_list(m);
}
} // namespace

// Draws the picture beside the controls from 480 pixels of inner width and above them below that.
// The type row appears when the host offers pad modes, while pad_mode_choice decides whether its
// combo can be used.
void draw_player_card(LauncherModel* m, const LauncherTheme& theme, int p, float width,
                      const ScreenFrame& frame) {
    if (!m || p < 0 || p >= kMaxPlayers) return;
    player_frame(m, p, width, [&] {
        const float a = ImGui::GetContentRegionAvail().x, s = theme.spacing_sm;
        const bool wide = a >= 480;
        // The wide layout gives 132 pixels to the picture and 18 to the gap, so an inner width of
        // 500 leaves 350 for the controls.
        const float rw = wide ? a - 150 : a;
        const bool typed = m->host.pad_modes_offered;
        const float top = ImGui::GetCursorPosY();
        if (wide) {
            image_fit_centered(player_picture(m, p, frame.pictures), 132, 86, 132);
            ImGui::SameLine(132 + 18);
            ImGui::BeginGroup();
        } else {
            image_fit_centered(player_picture(m, p, frame.pictures), 120, 78, a);
            ImGui::Dummy(ImVec2(0, 6));
        }
        if (typed) {
            const float type_w = wide ? 150 : 0.4f * (a - s);
            // The source combo takes what the type combo and gap leave, up to 300. With rw at 330
            // and s at 8 that is 330 - 8 - 150 = 172. In the narrow layout 400 pixels split into
            // 156.8 and 235.2, which with the gap fill the row exactly.
            const float src_w = wide ? std::min(300.0f, rw - s - 150) : 0.6f * (a - s);
            ImGui::TextColored(v4(theme.text_muted), "%s", launcher_i18n_text("Type"));
            ImGui::SameLine(type_w + s);
            ImGui::TextColored(v4(theme.text_muted), "%s", launcher_i18n_text("Input"));
            PadModeOpt opts[kPadModeOptionsMax];
            const int n = pad_mode_options(m, opts);
            // A local copy, so showing D-Pad for a keyboard player whose saved mode is Analog does
            // not change the setting.
            int cur = m->settings.pad_mode[p];
            if (keyboard_dpad(m, p) && cur == 1) cur = 2;
            // This dash stays as the preview when no option carries the saved mode, for instance
            // mode 3 while NeGcon is not offered.
            const char* preview = "\xE2\x80\x94";
            for (int i = 0; i < n; ++i)
                if (opts[i].id == cur) preview = launcher_i18n_text(opts[i].label);
            ImGui::BeginDisabled(!m->host.pad_mode_choice);
            ImGui::SetNextItemWidth(type_w);
            if (ImGui::BeginCombo("##padtype", preview)) {
                for (int i = 0; i < n; ++i) {
                    const bool off = opts[i].id == 1 && keyboard_dpad(m, p);
                    ImGui::BeginDisabled(off);
                    if (ImGui::Selectable(launcher_i18n_text(opts[i].label), opts[i].id == cur))
                        launcher_model_set_pad_mode(m, p, opts[i].id);
                    // Acts on the item submitted last, so it has to come right after the
                    // Selectable.
                    if (opts[i].id == cur) ImGui::SetItemDefaultFocus();
                    ImGui::EndDisabled();
                }
                ImGui::EndCombo();
            }
            ImGui::EndDisabled();
            ImGui::SameLine(0, s);
            source_combo(m, p, src_w, frame.pads);
        } else {
            ImGui::TextColored(v4(theme.text_muted), "%s", launcher_i18n_text("Input"));
            source_combo(m, p, wide ? 300 : a, frame.pads);
        }
        ImGui::Dummy(ImVec2(0, 6));
        if (plain_button(launcher_i18n_text("Configure"),
                         wide ? ImVec2(150, 32) : ImVec2((rw - s) / 2, 32)))
            launcher_model_open_config(m, p);
        ImGui::SameLine(0, wide ? 16 : s);
        // Lowers the status text to the middle of the 32-pixel button beside it: a 16-pixel line
        // moves down by 8.
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (32 - ImGui::GetTextLineHeight()) / 2);
        status(theme, status_of(m, p, false, frame.pads));
        if (p < launcher_model_pak_ports(m)) {
            ImGui::Dummy(ImVec2(0, 6));
            pak_kind_picker(m, p, rw);
        }
        if (wide) {
            ImGui::EndGroup();
            // If the controls end above the bottom of the 86-pixel picture, the difference is
            // filled so that the frame still encloses it. A zero or negative value means they
            // already reach that far.
            const float below = top + 86 - ImGui::GetCursorPosY();
            if (below > 0) ImGui::Dummy(ImVec2(0, below));
        }
    });
}

// The dashboard's narrower form of the card: pad modes are a row of buttons instead of a combo, a
// mouse pair can choose its port, and the status is centred in the half beside Configure.
void draw_player_panel(LauncherModel* m, const LauncherTheme& theme, int p, float width,
                       const ScreenFrame& frame) {
    if (!m || p < 0 || p >= kMaxPlayers) return;
    player_frame(m, p, width, [&] {
        const float a = ImGui::GetContentRegionAvail().x, s = theme.spacing_sm;
        // On a host with disc_prepare_fn a picture without a texture takes no space. Other hosts
        // keep the picture's place in the layout either way.
        if (!m->host.disc_prepare_fn || player_picture(m, p, frame.pictures).id) {
            image_fit_centered(player_picture(m, p, frame.pictures), 120, 78, a);
            ImGui::Dummy(ImVec2(0, 6));
        }
        if (m->host.pad_modes_offered && m->host.pad_mode_choice &&
            !launcher_model_source_is_pointer(m->settings.source[p])) {
            PadModeOpt opts[kPadModeOptionsMax];
            const int n = pad_mode_options(m, opts);
            // The buttons share the width left after n - 1 gaps of 4: 320 pixels and three modes
            // give (320 - 8) / 3 = 104. The option list holds at least one entry here, so the
            // division is sound.
            const float bw = (a - float(n - 1) * 4) / float(n);
            for (int i = 0; i < n; ++i) {
                if (i) ImGui::SameLine(0, 4);
                const bool off = opts[i].id == 1 && keyboard_dpad(m, p);
                // A mode that is off for this player is not highlighted, even when it is the saved
                // one.
                const bool current = !off && opts[i].id == m->settings.pad_mode[p];
                const VezColor& fill = current ? theme.accent : theme.control;
                ImGui::PushStyleColor(ImGuiCol_Button, v4(fill));
                ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                                      v4(current ? theme.accent : theme.control_hovered));
                ImGui::PushStyleColor(ImGuiCol_ButtonActive,
                                      v4(off ? theme.control : theme.accent));
                ImGui::PushStyleColor(ImGuiCol_Text, v4(current ? theme.accent_text
                                                        : off   ? theme.text_muted
                                                                : theme.text));
                ImGui::PushID(i);
                ImGui::BeginDisabled(off);
                if (plain_button(launcher_i18n_text(opts[i].label), ImVec2(bw, 28)))
                    launcher_model_set_pad_mode(m, p, opts[i].id);
                ImGui::EndDisabled();
                // The tooltip goes by the id and not the label, so an entry with id 3 in a
                // profile's own list gets it as well.
                if (opts[i].id == 3 && ImGui::IsItemHovered())
                    ImGui::SetTooltip(
                        "%s", launcher_i18n_text(
                                  "Namco neGcon for racing games. Twist: left stick. I / II: "
                                  "right / left trigger (or Cross / Square). A: Circle. B: "
                                  "Triangle. R: R1. L: L1."));
                ImGui::PopID();
                ImGui::PopStyleColor(4);
            }
            ImGui::Dummy(ImVec2(0, 6));
        }
        source_combo(m, p, a, frame.pads);
        // Port 0 means there is no mouse pair to place, and the combo is left out.
        if (const int port = launcher_model_mouse_pair_port(m)) {
            ImGui::SetNextItemWidth(a);
            if (ImGui::BeginCombo(
                    "##mouse_port",
                    launcher_i18n_text(port == 1 ? "Mouse in port 1" : "Mouse in port 2"))) {
                if (ImGui::Selectable(launcher_i18n_text("Mouse in port 1"), port == 1))
                    launcher_model_set_mouse_pair_port(m, 1);
                if (ImGui::Selectable(launcher_i18n_text("Mouse in port 2"), port == 2))
                    launcher_model_set_mouse_pair_port(m, 2);
                ImGui::EndCombo();
            }
        }
        ImGui::Dummy(ImVec2(0, 4));
        if (plain_button(launcher_i18n_text("Configure"), ImVec2((a - s) / 2, 32)))
            launcher_model_open_config(m, p);
        ImGui::SameLine(0, s);
        const PlayerStatus st = status_of(m, p, true, frame.pads);
        const float tw = ImGui::CalcTextSize(status_text(st)).x;
        // Centres dot and text in the right half. With a at 320, s at 8 and text 80 wide, the half
        // is 156 and the indent (156 - 98) / 2 = 29. The lower bound of 0 keeps a long translation
        // from sliding back over the button.
        ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                             std::max(0.0f, ((a - s) / 2 - (tw + 18)) / 2));
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (32 - ImGui::GetTextLineHeight()) / 2);
        status(theme, st);
        if (p < launcher_model_pak_ports(m)) {
            ImGui::Dummy(ImVec2(0, 6));
            pak_kind_picker(m, p, a);
        }
    });
}

// Everything below the strip follows the port it returns. A fixed controller takes precedence over
// the player views; otherwise a tabbed dashboard gets the card and the rest get the panel. A host
// with a peripherals panel shows that alone.
void panel_controller_draw(LauncherModel* m, const LauncherTheme* theme_ptr,
                           const ScreenFrame& frame) {
    if (!m || !theme_ptr) return;
    const LauncherTheme& theme = *theme_ptr;
    if (m->host.peripherals_panel) {
        draw_peripherals(m, theme);
        return;
    }
    // The strip comes first because it may change the tab, and the rest of this frame must already
    // show the new player.
    const int port = draw_player_strip(m, theme);
    const float a = ImGui::GetContentRegionAvail().x, md = theme.spacing_md;
    if (const VortiqLauncherCFixedController* fc = launcher_model_fixed_controller(m, port)) {
        ImGui::Dummy(ImVec2(0, theme.spacing_sm));
        const bool halved = !launcher_model_dashboard_tabbed(m) &&
                            controller_panel_halved(a, md, port < launcher_model_pak_ports(m));
        draw_fixed_controller(*fc, theme, halved ? (a - md) / 2 : a, frame.pictures);
    } else if (launcher_model_dashboard_tabbed(m)) {
        // As tall as the card, so the panels composed below it stay in view.
        if (ImGui::BeginChild("pc_tab", ImVec2(a, 0), ImGuiChildFlags_AutoResizeY))
            draw_player_card(m, theme, port, a, frame);
        ImGui::EndChild();
    } else {
        if (launcher_model_player_tabs(m) > 0) ImGui::Dummy(ImVec2(0, theme.spacing_sm));
        const bool pak = port < launcher_model_pak_ports(m);
        // The width is halved only when a pak port leaves something to set beside the panel: 816
        // pixels with a gap of 16 give 400 for each half.
        const bool halved = controller_panel_halved(a, md, pak);
        const float w = halved ? (a - md) / 2 : a;
        if (ImGui::BeginChild("pc", ImVec2(w, 0), ImGuiChildFlags_AutoResizeY,
                              ImGuiWindowFlags_NoBackground))
            draw_player_panel(m, theme, port, w, frame);
        ImGui::EndChild();
        // The pak card appears for kind 1 alone. It reuses w, so it lines up with the panel
        // whether it sits beside it or below.
        if (pak && launcher_model_n64_pak_kind(m, port) == 1) {
            if (halved)
                ImGui::SameLine(0, md);
            else
                ImGui::Dummy(ImVec2(0, md));
            draw_pak_card(m, theme, port, w, frame.pictures);
        }
    }
    draw_peripherals(m, theme);
}
