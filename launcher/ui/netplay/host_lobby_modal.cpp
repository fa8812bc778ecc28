// The "Host Lobby" modal: the room's name, kind, size, spectators, address, port and password.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "platform/text_copy.h"

namespace {
// Redraws the room-creation popup each frame from the shared NetplayState and the LauncherModel,
// with the name, port and password fields editing their buffers in place. The kind row comes
// before the size row because the room kind, where offered, dictates the size. The dialog's life
// hangs on host_open: np_create_lobby clears it on success and Cancel clears it directly, and the
// end of the same frame then closes the popup. A failed creation leaves it set, so the dialog
// stays up.
constexpr const char* kStandard = "Standard — 1 console, 2 players";
constexpr const char* kTwoConsoles = "DEV-Uded — 2 consoles, 4 players";

// The lobby type row; true when it is shown. *kind receives the room kind.
bool draw_lobby_type(const LauncherTheme& theme, const VortiqLauncherCNetplayCallbacks* np,
                     int32_t* kind) {
    *kind = 0;
    // A missing callback and an answer of 0 are treated alike: no row is drawn and *kind stays 0,
    // which leaves the size to the player within the game's limit.
    if (!np || !np->room_kinds_supported || np->room_kinds_supported(np->user_data) == 0)
        return false;
    *kind = np->room_kind ? np->room_kind(np->user_data) : 0;
    np_label(theme.text_muted, "Lobby Type");
    ImGui::SetNextItemWidth(220);
    if (ImGui::BeginCombo("##host_lobby_kind",
                          launcher_i18n_text(*kind == 1 ? kTwoConsoles : kStandard))) {
        const char* labels[2] = {kStandard, kTwoConsoles};
        for (int32_t k = 0; k < 2; ++k) {
            if (ImGui::Selectable(launcher_i18n_text(labels[k]), *kind == k) && np->set_room_kind)
                np->set_room_kind(np->user_data, k);
        }
        // The kind is read back from the table once the list has run, so a choice made in this
        // frame already decides the note below and the size in draw_size.
        ImGui::EndCombo();
        *kind = np->room_kind ? np->room_kind(np->user_data) : 0;
    }
    if (*kind == 1) {
        ImGui::SameLine();
        np_label(theme.text_muted, "P1/P2 on console A, P3/P4 on console B");
    }
    return true;
}

void draw_size(LauncherModel* m, const LauncherTheme& theme, bool type_shown, int32_t kind) {
    NetplayState& s = np_state();
    const int g = launcher_model_netplay_room_max_players(m, s.host_as_lan != 0);
    const int h = launcher_model_netplay_room_max_players(m, false);
    const int count = std::min(g, 8);
    // With a lobby type row the size is not a free choice, so it is rewritten each frame: kind 1
    // gives 4, anything else gives 2.
    if (type_shown) m->netplay.room_size = kind == 1 ? 4 : 2;
    const bool locked = g <= 2 || type_shown;
    // The clamp to 2..8 runs first and the mode's limit g second, so the limit wins: a stored 6
    // with g at 4 becomes 4, and a stored 0 becomes 2. The result goes back into the model even
    // when the combo is disabled.
    m->netplay.room_size = std::min(std::clamp(static_cast<int>(m->netplay.room_size), 2, 8), g);
    np_label(theme.text_muted, "Max Players");
    ImGui::SetNextItemWidth(140);
    ImGui::BeginDisabled(locked);
    char preview[16];
    std::snprintf(preview, sizeof preview, "%d", static_cast<int>(m->netplay.room_size));
    if (ImGui::BeginCombo("##host_max_players", preview)) {
        for (int n = 2; n <= count; ++n) {
            // The preview buffer is reused for the item labels; BeginCombo has already drawn its
            // text by now.
            std::snprintf(preview, sizeof preview, "%d", n);
            // Goes through np_host_choose_size instead of a plain store because a new size can
            // also change the rollback default.
            if (ImGui::Selectable(preview, m->netplay.room_size == n)) np_host_choose_size(m, n);
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    char note[96];
    // Applies only where LAN hosting lowers the limit: with 2 players on LAN and 4 online, the
    // notes read 2 and 4. It takes precedence over the locked note, although the combo is locked
    // in that example too.
    if (s.host_as_lan && count < h && !type_shown) {
        ImGui::SameLine();
        std::snprintf(note, sizeof note,
                      launcher_i18n_text("(LAN / Direct IP rooms are %d-player)"), count);
        np_ink(theme.text_muted, note);
        std::snprintf(note, sizeof note, launcher_i18n_text("Host online for up to %d players."),
                      h);
        np_ink(theme.text_muted, note);
    } else if (locked) {
        ImGui::SameLine();
        np_label(theme.text_muted, kind == 1    ? "(set by lobby type)"
                                   : type_shown ? "(one console seats 2)"
                                                : "(this game is 2-player)");
    }
}

void draw_address_row(LauncherModel* m, const LauncherTheme& theme) {
    NetplayState& s = np_state();
    // ImGui allows EndTable only after BeginTable returned true, hence the early return.
    if (!ImGui::BeginTable("##host_lan_conn", 2, ImGuiTableFlags_SizingFixedFit)) return;
    ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 300);
    ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120);
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    np_label(theme.text_muted, "Advertised IP Address");
    ImGui::TableSetColumnIndex(1);
    np_label(theme.text_muted, "Port");
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::SetNextItemWidth(-1);
    // With fewer than two addresses there is nothing to choose, so the text is shown read-only
    // from a copy. This is also how the "Unavailable" left by np_refresh_host_ip appears.
    if (s.address_count < 2) {
        char shown[64];
        plat_text_copy(shown, m->netplay.host_address);
        ImGui::InputText("##host_ip", shown, sizeof shown, ImGuiInputTextFlags_ReadOnly);
    } else {
        auto entry = [&](int i) {
            const VortiqLauncherCNetplayAddress& a = s.addresses[i];
            return a.label[0] ? std::string(a.address) + " (" + a.label + ")"
                              : std::string(a.address);
        };
        // Entry 0 stands when none equals host_address. The refresh drops repeated addresses, so
        // at most one can match.
        int current = 0;
        for (int i = 0; i < s.address_count; ++i)
            if (std::strcmp(s.addresses[i].address, m->netplay.host_address) == 0) current = i;
        if (ImGui::BeginCombo("##host_ip", entry(current).c_str())) {
            for (int i = 0; i < s.address_count; ++i) {
                ImGui::PushID(i);
                if (ImGui::Selectable(entry(i).c_str(), i == current)) {
                    // host_address serves this lobby, while preferred_ip is what
                    // np_refresh_host_ip looks for first at the next opening. Both are set and
                    // saved at the pick, so Cancel does not undo it.
                    plat_text_copy(m->netplay.host_address, s.addresses[i].address);
                    plat_text_copy(s.preferred_ip, s.addresses[i].address);
                    np_save_network_settings(m, s.services.settings_folder);
                }
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }
    ImGui::TableSetColumnIndex(1);
    ImGui::SetNextItemWidth(-1);
    // The decimal filter still lets signs and dots through; np_port_text_ok is what decides
    // whether the port is usable.
    ImGui::InputText("##host_port", m->netplay.host_port, sizeof m->netplay.host_port,
                     ImGuiInputTextFlags_CharsDecimal);
    // Saves once, when the field is left after a change, instead of at each keystroke.
    if (ImGui::IsItemDeactivatedAfterEdit())
        np_save_network_settings(m, s.services.settings_folder);
    ImGui::EndTable();
}
} // namespace

void draw_netplay_host_modal(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    NetplayState& s = np_state();
    const char* title = "Host Lobby";
    // Runs on each frame while the dialog is closed, so an old creation error is gone before the
    // next opening.
    if (!s.host_open) {
        s.host_create_status[0] = '\0';
        return ui_modal_done(title);
    }
    // A refusal leaves host_open set, so the request is simply repeated in the next frame.
    if (!ui_modal_ask(title)) return;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(520, FLT_MAX));
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);

    np_label(theme.text_muted, "Lobby name");
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_lobby_name", m->netplay.lobby_title, sizeof m->netplay.lobby_title);
    // IsItemEdited refers to the last item, so this must directly follow the name field. The first
    // edit clears the refusal that np_create_lobby stored; until then it stays visible.
    if (ImGui::IsItemEdited())
        s.host_error[0] = '\0';
    else if (s.host_error[0])
        np_wrapped(theme.warn, s.host_error, 430);
    ImGui::Spacing();

    int32_t kind = 0;
    const bool type_shown = draw_lobby_type(theme, np, &kind);
    if (type_shown) ImGui::Spacing();
    draw_size(m, theme, type_shown, kind);

    if (np && !s.host_as_lan && np->spectators_allowed && np->set_spectators_allowed) {
        ImGui::Spacing();
        // The checkbox works on a local copy: the table owns the setting, which is read each frame
        // and written only on a click.
        bool on = np->spectators_allowed(np->user_data) != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Allow Spectators"), &on))
            np->set_spectators_allowed(np->user_data, on ? 1 : 0);
        ImGui::SameLine();
        char note[64];
        std::snprintf(note, sizeof note, launcher_i18n_text("up to %d, on top of the players"), 4);
        np_ink(theme.text_muted, note);
    }

    ImGui::Spacing();
    draw_address_row(m, theme);
    ImGui::Spacing();
    np_label(theme.text_muted, "Password (optional)");
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_password", s.host_password, sizeof s.host_password, kNpSecretField);
    // Taken here because GetItemID names the last item, which the buttons below replace.
    const ImGuiID password_field = ImGui::GetItemID();
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(120, 0))) {
        s.host_open = 0;
        s.host_create_status[0] = '\0';
        np_wipe_secret(s.host_password, sizeof s.host_password);
    }
    ImGui::SameLine();
    const bool disc_ok = launcher_model_netplay_disc_ok(m) != 0;
    // This gate covers the port, the address and the disc, but not the lobby name, which
    // np_create_lobby checks after the click.
    ImGui::BeginDisabled(!np_create_lobby_enabled(m));
    if (plain_button(launcher_i18n_text("Create Lobby"), ImVec2(150, 0)))
        np_create_lobby(m, s.services.settings_folder);
    ImGui::EndDisabled();
    // A failed disc check disables the button, and ImGui reports no hover on disabled items
    // without this flag.
    if (!disc_ok && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        char note[256];
        const char* text = launcher_model_disc_note(m, note, sizeof note, nullptr);
        ImGui::SetTooltip("%s", text && *text
                                    ? text
                                    : launcher_i18n_text("Mount the supported .cue dump for "
                                                         "netplay."));
    }
    if (s.host_create_status[0]) np_wrapped(theme.warn, s.host_create_status, 0);
    // Tested after both buttons, so it covers Cancel and a successful creation. ImGui keeps its
    // own text for a field being edited, which wiping host_password does not reach, so the field's
    // ID is passed on.
    if (!s.host_open) np_forget_secret_field(password_field);
    if (!s.host_open) {
        // CloseCurrentPopup acts on the popup being drawn, so it has to come before EndPopup.
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}
