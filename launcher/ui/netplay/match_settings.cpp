// The "Lobby Settings" modal's content: the ROOM panel with the room's addresses and the MATCH
// SETTINGS panel (connection type, input delay, prediction, multitap analog).
#include <imgui.h>

#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
constexpr const char* kPortForwardHelp =
    "Direct IP over the internet needs UDP port forwarding on your router.\n\n1. On your router, "
    "forward the Port shown above (UDP) from the Public IP Address to this PC's LAN IP "
    "Address.\n2. Remote friends Join Direct with your Public IP and that Port.\n3. Players on "
    "your local network can keep using the LAN IP Address.\n\nRouter menus differ (Port "
    "Forwarding, Virtual Server, or NAT). Leave the lobby open while they connect.";
constexpr const char* kDelayTip =
    "Off (default): at match start the host sets input delay from the highest peer latency in "
    "the lobby.\n\nOn: use the frame value to the right for every player.";
// A worked case of the delay-sync formula in this text: 100 ms gives ceil(100 * 60 / 1000) + 3 = 9
// frames. Nothing in this panel computes it, so the text has to be kept in step with the code that
// does.
constexpr const char* kDelayHelp =
    "Committed input delay D (send lead / buffer).\n\nWith rollback (Disable Rollback off), auto "
    "D from max peer RTT (§59/§60 WAN-aware):\n  0–50 ms → 4, 50–80 → 5, 80–120 → 7,\n  "
    "120–160 → 8, 160–200 → 9, 200+ → 10.\nForced TURN floors at 6 (lobby RTT underestimates "
    "the relay path).\n\nWith delay-sync (Disable Rollback on), auto D covers the "
    "input/confirmation round trip plus a 3-frame jitter pad:\n  D = ceil(RTT_ms * 60 / 1000) + "
    "3  (min 4, max 20)\n\nToo low stalls when packets arrive late. Too high adds input lag for "
    "everyone.";
constexpr const char* kPredictionTip =
    "Rollback invent runway P. Off (default): host sets P from peer RTT at match start. On: use "
    "the frame value to the right.\n\nLocked when Disable Rollback is on (delay-sync).";
// In the automatic rule quoted here, D = 5 gives P = 9, while D = 1 gives 5 and is raised to 6,
// and D = 14 gives 18 and is cut to 16.
constexpr const char* kPredictionHelp =
    "How far ahead of the remote tip a peer may invent hold-last inputs before stalling "
    "(phase_lock).\n\nTip: prediction should be 4 + delay.\n\nAuto (checkbox off): P = 4 + D "
    "(clamped 6..16).\nManual: keep the same relationship unless you are deliberately tuning."
    "\n\nOutside this window the fast peer freezes until the buffer refills; sustained freezes "
    "raise delay.";
constexpr const char* kMultitapTip =
    "Host-enforced DualShock sticks on multitap tap seats for this match "
    "(match_caps.multitap_analog). Off = faithful digital taps. Peers apply the host setting at "
    "launch.";

// The click result is ignored, because the help is the tooltip. ImGui hides what follows "##" in a
// label but keeps it in the ID, so several "?" buttons can share one window.
void help_button(const char* id, const char* text) {
    const float h = ImGui::GetFrameHeight();
    plain_button(id, ImVec2(h, h));
    np_tooltip(text, 360);
}

// One frames row: the manual checkbox, the value field and its help.
void frames_row(LauncherModel* m, const char* label, const char* check_id, uint8_t* manual,
                const char* tip, const char* field_id, int32_t* value,
                void (*send)(LauncherModel*, int), const char* help_id, const char* help,
                const LauncherTheme& theme) {
    np_label(theme.text, label);
    ImGui::SameLine();
    np_label(theme.text_muted, "(frames)");
    bool on = *manual != 0;
    // The checkbox writes straight into the model, without calling send; only the value field goes
    // through send.
    if (ImGui::Checkbox(check_id, &on)) *manual = on ? 1 : 0;
    np_tooltip(tip, 360);
    ImGui::SameLine();
    // The field can be edited only in manual mode. The checkbox sits outside this block, so manual
    // mode can still be switched on.
    ImGui::BeginDisabled(!on);
    ImGui::SetNextItemWidth(140);
    int v = *value;
    // The field edits a copy, so a typed value reaches the model only by way of send.
    if (ImGui::InputInt(field_id, &v, 1, 1)) send(m, v);
    // Once editing ends, the stored value is sent again. It is read through the pointer and not
    // from v, so it is whatever the model holds after the earlier sends.
    if (ImGui::IsItemDeactivatedAfterEdit()) send(m, *value);
    ImGui::EndDisabled();
    ImGui::SameLine();
    help_button(help_id, help);
}
} // namespace

// Shows a LAN room's addresses, or the lobby server and relay for any other room. The fields are
// read-only and there to be copied, so nothing here changes the room.
void draw_lobby_room_panel(LauncherModel* m, const LauncherTheme& theme,
                           const VortiqLauncherCNetplayCallbacks* np) {
    if (!m) return;
    NetplayState& s = np_state();
    np_label(theme.accent2, "ROOM");
    ImGui::Spacing();
    if (s.room_is_lan) {
        std::string address, port;
        np_split_lan_address(s.room_lan_address, &address, &port);
        const char* public_ip = np_public_address(m);
        const float w = ImGui::GetContentRegionAvail().x;
        const float x0 = ImGui::GetCursorPosX();
        np_label(theme.text_muted, "LAN IP Address");
        // The port column is 96 wide with a gap of 8. With w = 400 the address field gets 296, and
        // the port begins at 304, which is where this label is placed.
        ImGui::SameLine(x0 + w - 96);
        np_label(theme.text_muted, "Port");
        ImGui::SetNextItemWidth(w - 96 - 8);
        np_copyable_readonly_input("##lobby_ip", address.c_str(), 64, theme);
        ImGui::SameLine(0, 8);
        ImGui::SetNextItemWidth(96);
        np_copyable_readonly_input("##lobby_port", port.c_str(), 16, theme);
        ImGui::Spacing();
        np_label(theme.text_muted, "Public IP Address");
        // Leaves room for the gap and the square help button, whose side is the frame height.
        ImGui::SetNextItemWidth(w - ImGui::GetFrameHeight() - 8);
        np_copyable_readonly_input("##lobby_public_ip", public_ip, 64, theme);
        ImGui::SameLine(0, 8);
        help_button("?", kPortForwardHelp);
        return;
    }
    const char* server = np && np->server_url ? np_text(np->server_url(np->user_data)) : "";
    // The server name falls back from the callback to the model's setting and then to a generic
    // text, so the field is never blank.
    if (!*server) server = m->netplay.server[0] ? m->netplay.server : "lobby server";
    np_label(theme.text_muted, "Lobby Server");
    ImGui::SetNextItemWidth(-1);
    np_copyable_readonly_input("##lobby_server", server, 256, theme);
    char relay[200] = {};
    if (np && np->relay_info && np->relay_info(np->user_data, relay, sizeof relay)) {
        // The callback fills a raw buffer, so the last byte is set again before the text is read.
        // An empty answer hides the relay section.
        relay[sizeof relay - 1] = '\0';
        if (relay[0]) {
            ImGui::Spacing();
            np_label(theme.text_muted, "Match Relay");
            np_wrapped(theme.text, relay, 0);
        }
    }
}

// Guests see the same widgets as the host, but disabled, so the panel has one layout for both.
void draw_lobby_match_settings(LauncherModel* m, const LauncherTheme& theme,
                               const VortiqLauncherCNetplayCallbacks* np, bool editable) {
    if (!m) return;
    np_label(theme.accent2, "MATCH SETTINGS");
    if (!editable) {
        ImGui::SameLine();
        np_label(theme.text_muted, " (set by the host)");
    }
    ImGui::Spacing();
    // Runs before the widgets below read m->netplay, so they draw the values as they stand after
    // the sync.
    np_sync_match_settings(m, np, editable);
    ImGui::BeginDisabled(!editable);

    // The combo needs all three getters and at least one type. set_connection_type is not
    // required: without it the list still opens, but a choice has no effect.
    if (np && np->connection_type_count && np->connection_type_get && np->connection_type &&
        np->connection_type_count(np->user_data) >= 1) {
        void* u = np->user_data;
        const int32_t n = np->connection_type_count(u), current = np->connection_type(u);
        // This text stays if no entry's id matches the current type, for example when the host
        // uses a type that this side does not list.
        std::string preview = launcher_i18n_text("Unsupported connection type");
        for (int32_t i = 0; i < n; ++i) {
            int32_t id = 0;
            const char* label = np->connection_type_get(u, i, &id);
            if (label && *label && id == current) preview = label;
        }
        const char* combo = np->connection_type_label ? np_text(np->connection_type_label(u)) : "";
        const std::string combo_label =
            std::string(*combo ? combo : launcher_i18n_text("Connection type")) + "##conn_type";
        if (ImGui::BeginCombo(combo_label.c_str(), preview.c_str())) {
            for (int32_t i = 0; i < n; ++i) {
                int32_t id = 0;
                const char* label = np->connection_type_get(u, i, &id);
                if (!label || !*label) continue;
                // The index keeps entries apart for ImGui even when two types carry the same
                // label.
                ImGui::PushID(i);
                if (ImGui::Selectable(label, id == current) && np->set_connection_type)
                    np->set_connection_type(u, id);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }

    frames_row(m, "Manual Input Delay", "##manual_input_delay", &m->netplay.manual_input_delay_on,
               kDelayTip, "##lobby_input_delay", &m->netplay.manual_input_delay, np_set_input_delay,
               "?##input_delay_help", kDelayHelp, theme);
    ImGui::Spacing();
    // Prediction belongs to rollback, so the whole row, checkbox included, is locked without it.
    // Disabled blocks nest in ImGui, so a guest's row stays locked even when rollback is on.
    ImGui::BeginDisabled(!m->netplay.rollback);
    frames_row(m, "Manual Input Prediction", "##manual_input_prediction",
               &m->netplay.manual_input_prediction_on, kPredictionTip, "##lobby_input_prediction",
               &m->netplay.manual_input_prediction, np_set_input_prediction,
               "?##input_prediction_help", kPredictionHelp, theme);
    ImGui::EndDisabled();
    ImGui::Spacing();
    if (launcher_model_multitap_analog_available(m)) {
        // The table's value wins where it can be read, so guests see what the room uses and not
        // their own saved setting.
        bool on = np && np->multitap_analog ? np->multitap_analog(np->user_data) != 0
                                            : m->settings.multitap_analog != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Multitap analog (hack)"), &on)) {
            // A change goes to the saved setting and, where possible, to the room, so the two
            // agree afterwards.
            m->settings.multitap_analog = on ? 1 : 0;
            if (np && np->set_multitap_analog) np->set_multitap_analog(np->user_data, on ? 1 : 0);
        }
        np_tooltip(kMultitapTip, 360);
        ImGui::Spacing();
    }
    // Closes the block opened for guests above. ImGui needs each begin matched, so an early return
    // added in between would have to close it too.
    ImGui::EndDisabled();
}
