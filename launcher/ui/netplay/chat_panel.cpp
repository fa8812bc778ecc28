// The chat panel of the lobby chat and the server chat. Lines of ignored senders are left out;
// the local player's own lines always show.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "launcher/ui/netplay/vortiq_moderation.h"

namespace {
// Draws a scrolling chat log with an input line and Send button below it. draw_lobby_chat ties the
// host's chat callbacks to the model's draft, and draw_chat_panel works through that ChatPanelIo,
// so it does not depend on which chat it shows. The caller owns the draft, the `seen` mark and the
// `refocus` flag, which carry state from one frame to the next. This function fills the log and
// scrolls down when the newest sequence differs from `seen`.
void draw_log(LauncherModel* m, const LauncherTheme& theme, const ChatPanelIo& io, const char* hint,
              int32_t* seen) {
    const float h =
        std::max(80.0f, ImGui::GetContentRegionAvail().y - (ImGui::GetFrameHeight() + 10));
    ImGui::BeginChild("##chat_log", ImVec2(0, h), ImGuiChildFlags_Borders);
    ImGui::PushTextWrapPos(0);
    const int32_t n = io.count(io.user_data);
    if (n <= 0) np_label(theme.text_muted, hint);
    int32_t last = *seen;
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        VortiqLauncherCNetplayChatLine line{};
        if (!io.get(io.user_data, i, &line)) continue;
        line.sender[sizeof line.sender - 1] = line.message_id[sizeof line.message_id - 1] = '\0';
        line.sender_id[sizeof line.sender_id - 1] = line.text[sizeof line.text - 1] = '\0';
        // Recorded before the ignore check, so a hidden line also moves the mark and counts as
        // new.
        last = line.sequence;
        any = true;
        char text[640];
        np_display(line.text, text, sizeof text);
        ImGui::PushID(i);
        // System lines skip the ignore check and have neither a name nor a player menu.
        if (line.system) {
            np_ink(theme.text_muted, text);
        } else if (line.own || !vortiq_moderation_is_ignored(line.sender_id)) {
            char name[128];
            // An empty sender name is drawn as "?", so the row still has something to carry the
            // player menu.
            np_ink(line.own ? theme.good : theme.accent,
                   line.sender[0] ? np_display(line.sender, name, sizeof name) : "?");
            if (!line.own) np_player_menu(m, theme, line.sender_id, line.sender, line.message_id);
            ImGui::SameLine(0, 6);
            ImGui::TextUnformatted(text);
        }
        ImGui::PopID();
    }
    // Scrolling just on a change lets the player read older lines without being pulled down each
    // frame. It has to happen before EndChild, while the log is still the current window.
    if (any && last != *seen) {
        ImGui::SetScrollHereY(1.0f);
        *seen = last;
    }
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
}
} // namespace

// Draws nothing unless the three callbacks and a usable input buffer are there. The pushed id
// keeps the fixed widget names of two panels apart.
void draw_chat_panel(LauncherModel* m, const LauncherTheme& theme, const ChatPanelIo& io,
                     const ChatPanelTexts& texts, char* input, size_t input_size, int32_t* seen,
                     uint8_t* refocus) {
    if (!m || !io.send || !io.count || !io.get || !input || input_size == 0) return;
    ImGui::PushID(texts.id);
    if (texts.title && *texts.title) {
        np_label(theme.accent2, texts.title);
        ImGui::Spacing();
    }
    draw_log(m, theme, io, texts.hint, seen);
    // Leaves room for the 72 wide Send button and the 8 pixel gap used below; the three places
    // have to change together.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 72 - 8);
    // SetKeyboardFocusHere aims at the next widget, so it must stay directly before the input
    // field.
    if (*refocus) {
        ImGui::SetKeyboardFocusHere();
        *refocus = 0;
    }
    const NetplayServices& sv = np_state().services;
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
    // ImGui requires a callback when a callback flag is set, so the flag is added just when the
    // service exists.
    if (sv.emoji_input_callback) flags |= ImGuiInputTextFlags_CallbackEdit;
    const bool enter =
        ImGui::InputTextWithHint("##chat_edit", launcher_i18n_text(texts.placeholder), input,
                                 input_size, flags, sv.emoji_input_callback);
    ImGui::SameLine(0, 8);
    const bool send = plain_button(launcher_i18n_text("Send"), ImVec2(72, 0));
    // Enter takes the focus from the field. The flag gives it back on the next frame, so the
    // player can keep typing.
    if (enter) *refocus = 1;
    std::string message;
    // A draft of nothing but spaces is not sent and stays in the field.
    if ((enter || send) && np_chat_trim(input, &message)) {
        char plain[1024];
        if (sv.emoji_restore)
            sv.emoji_restore(message.c_str(), plain);
        else
            std::snprintf(plain, sizeof plain, "%s", message.c_str());
        // Non-zero means the send failed: the draft is kept for another try and the failure text
        // goes to the status. Success empties the field.
        if (io.send(io.user_data, plain) != 0)
            np_set_status(launcher_i18n_text(texts.failure));
        else
            input[0] = '\0';
    }
    ImGui::PopID();
}

void draw_lobby_chat(LauncherModel* m, const LauncherTheme& theme,
                     const VortiqLauncherCNetplayCallbacks* np, bool in_tab) {
    if (!m) return;
    if (np && np->chat_send && np->chat_count && np->chat_get) {
        const ChatPanelIo io{np->user_data, np->chat_send, np->chat_count, np->chat_get};
        // Inside a tab the title is null, which makes the panel leave out its heading.
        const ChatPanelTexts texts{"lobby_chat", in_tab ? nullptr : "CHAT",
                                   "Say hello — everyone in the room sees this.",
                                   "Message the lobby…", "Chat is not available in this room."};
        draw_chat_panel(m, theme, io, texts, m->netplay.lobby_chat_draft,
                        sizeof m->netplay.lobby_chat_draft, &m->netplay.lobby_chat_seen,
                        &np_state().lobby_chat_refocus);
        return;
    }
    // Reached when the callback table or one of the three chat callbacks is absent.
    np_label(theme.accent2, "CHAT");
    ImGui::Spacing();
    np_wrapped(theme.text_muted, launcher_i18n_text("This build does not have lobby chat."), 0);
}
