// The small widgets every netplay screen draws with: coloured and wrapped texts, the mode
// choice card, the country flag and the copyable read-only field.
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"
#include "platform/text_copy.h"

// Returns out so that the call can stand inside another; the text lives in the caller's buffer.
// Without the emoji service it is a plain copy cut to size.
const char* np_display(const char* text, char* out, size_t size) {
    const NetplayServices& sv = np_state().services;
    if (sv.emoji_display)
        sv.emoji_display(text ? text : "", out, size);
    else
        plat_text_copy(out, size, text);
    return out;
}

void np_ink(const VezColor& colour, const char* text) {
    ThemeScope scope;
    scope.text(colour);
    ImGui::TextUnformatted(text ? text : "");
}

void np_label(const VezColor& colour, const char* key) { np_ink(colour, launcher_i18n_text(key)); }

void np_wrapped(const VezColor& colour, const char* text, float wrap_width) {
    ThemeScope scope;
    scope.text(colour);
    // Dear ImGui takes the wrap position from the window's left side, not from the cursor: at
    // cursor 30, a width of 200 gives 230. Zero wraps at the window's content edge.
    ImGui::PushTextWrapPos(wrap_width > 0 ? ImGui::GetCursorPosX() + wrap_width : 0.0f);
    ImGui::TextUnformatted(text ? text : "");
    ImGui::PopTextWrapPos();
}

// Explains the item drawn just before it, so nothing may be drawn in between. The text is
// translated here; callers pass the key.
void np_tooltip(const char* text, float wrap) {
    // Without this flag a disabled button would count as not hovered and could not say why it is
    // disabled.
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(wrap > 0 ? wrap : 360.0f);
    ImGui::TextUnformatted(launcher_i18n_text(text));
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// An invisible button takes the input and the layout space, and the draw list then paints the card
// over the same rectangle.
bool np_mode_card(const LauncherTheme& theme, const char* id, const char* title,
                  const char* description, float width, bool online) {
    ImGui::PushID(id);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(width, 150);
    // An invisible button is left out of keyboard and gamepad navigation unless this flag is
    // given, and the focus test below relies on it.
    const bool clicked = ImGui::InvisibleButton("##card", size, ImGuiButtonFlags_EnableNav);
    const bool lit = ImGui::IsItemHovered() || ImGui::IsItemFocused();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 end(at.x + size.x, at.y + size.y);
    // Draw list calls do not apply the style's alpha themselves, so each colour gets it by hand.
    const float a = ImGui::GetStyle().Alpha; // dimmed inside a disabled block
    list->AddRectFilled(at, end, vez_u32(lit ? theme.panel_hovered : theme.panel, a), 10);
    if (lit)
        list->AddRect(at, end, vez_u32(online ? theme.accent : theme.focus_ring, a), 10, 0, 2);
    else
        list->AddRect(at, end, vez_u32(theme.border, a), 10, 0, 1);
    const char* t = launcher_i18n_text(title);
    list->AddText(ImVec2(at.x + 20, at.y + 18), vez_u32(online ? theme.accent2 : theme.text, a), t,
                  t + std::strlen(t));
    const char* d = launcher_i18n_text(description);
    // A null font and size 0 mean the current ones. The wrap width of width - 48 leaves 20 pixels
    // on the left and 28 on the right.
    list->AddText(nullptr, 0, ImVec2(at.x + 20, at.y + 50), vez_u32(theme.text_muted, a), d,
                  d + std::strlen(d), width - 48);
    ImGui::SetCursorScreenPos(ImVec2(at.x, end.y + 14));
    // Moving the cursor alone does not extend the window; this empty item makes the 14-pixel gap
    // part of its content.
    ImGui::Dummy(ImVec2(0, 0));
    ImGui::PopID();
    return clicked;
}

void np_draw_country_flag(const LauncherTheme& theme, const char* code) {
    char cc[3];
    // A bad code draws nothing and also skips the SameLine at the end, so the next item keeps its
    // own place.
    if (!np_country_letters(code, cc)) return;
    const NetplayServices& sv = np_state().services;
    const char* backend = sv.emoji_backend ? sv.emoji_backend() : nullptr;
    // An emoji backend counts as able to draw flags when it has a name other than "none" and
    // "directwrite"; otherwise the flag sheet must have this very pair.
    const bool colour = backend && *backend && std::strcmp(backend, "none") != 0 &&
                        std::strcmp(backend, "directwrite") != 0;
    const bool sheet = sv.flag_drawn && sv.flag_drawn(cc[0], cc[1]);
    if ((colour || sheet) && sv.emoji_display) {
        // Two regional indicator symbols: U+1F1E6 + (letter - 'A') each, four UTF-8 bytes.
        char flag[9];
        for (int i = 0; i < 2; ++i) {
            // Relies on upper-case letters, which np_country_letters provides. 'U' is 20 past 'A',
            // so cp is 0x1F1FA and the bytes below become F0 9F 87 BA.
            const unsigned cp = 0x1F1E6u + static_cast<unsigned>(cc[i] - 'A');
            flag[i * 4 + 0] = static_cast<char>(0xF0 | (cp >> 18));
            flag[i * 4 + 1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            flag[i * 4 + 2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            flag[i * 4 + 3] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        flag[8] = '\0';
        char shown[32];
        ImGui::TextUnformatted(np_display(flag, shown, sizeof shown));
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", cc);
    } else {
        char text[8];
        // Fallback without a drawable flag: the letters in brackets, such as [US].
        std::snprintf(text, sizeof text, "[%c%c]", cc[0], cc[1]);
        np_ink(theme.text_muted, text);
    }
    // Keeps the caller's next item on this line, 6 pixels to the right.
    ImGui::SameLine(0, 6);
}

// The text is copied afresh on each call, so the field follows its source, and it can still be
// selected and copied. It is cut to the smaller of capacity and 512 bytes, terminator included.
void np_copyable_readonly_input(const char* id, const char* text, size_t capacity,
                                const LauncherTheme& theme) {
    // A copy of the theme colour at 65 percent, used for the idle, hovered and active frame alike,
    // so the field does not light up like an editable one.
    VezColor bg = theme.control;
    bg.r *= 0.65f;
    bg.g *= 0.65f;
    bg.b *= 0.65f;
    ThemeScope scope;
    scope.text(theme.text_muted)
        .color(ImGuiCol_FrameBg, bg)
        .color(ImGuiCol_FrameBgHovered, bg)
        .color(ImGuiCol_FrameBgActive, bg);
    // Read-only: Dear ImGui never writes into the buffer, but wants a writable one.
    char buffer[512];
    plat_text_copy(buffer, capacity < sizeof buffer ? capacity : sizeof buffer, text);
    ImGui::InputText(id, buffer, capacity < sizeof buffer ? capacity : sizeof buffer,
                     ImGuiInputTextFlags_ReadOnly);
}

// Call np_end_modal only when this returns true, as Dear ImGui wants EndPopup only after a popup
// that began.
bool np_begin_modal(const char* title, float first_width) {
    if (!ui_modal_ask(title)) return false;
    // Applied only when the modal appears, so a player can move it afterwards; the pivot of 0.5
    // centres the window itself on that point.
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
    if (first_width > 0) ImGui::SetNextWindowSize(ImVec2(first_width, 0), ImGuiCond_Appearing);
    return ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void np_end_modal(bool open) {
    if (!open) {
        ImGui::CloseCurrentPopup();
        // The window name is the title given to np_begin_modal, so the same modal is reported
        // done. It must be read before EndPopup, while the popup is still the current window.
        ui_modal_done(ImGui::GetCurrentWindow()->Name);
    }
    ImGui::EndPopup();
}

void np_display_combo(LauncherModel* m) {
    // With fewer than two layouts there is nothing to choose, so no combo appears.
    if (!m || !m->host.display_layout_labels || m->host.display_layout_count <= 1) return;
    ImGui::SetNextItemWidth(200);
    int index = m->settings.display_layout;
    // A stored index out of range shows the first layout, but the setting itself changes only when
    // the player picks one.
    if (index < 0 || index >= m->host.display_layout_count) index = 0;
    if (ImGui::BeginCombo(launcher_i18n_text("Your display##netplay_view"),
                          np_text(m->host.display_layout_labels[index]))) {
        for (int i = 0; i < m->host.display_layout_count; ++i) {
            // The index as ID keeps two layouts with the same label apart.
            ImGui::PushID(i);
            if (ImGui::Selectable(np_text(m->host.display_layout_labels[i]), i == index))
                m->settings.display_layout = i;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    np_tooltip("Only changes your view. Other players can use a different size.");
    ImGui::Spacing();
}

void np_forget_secret_field(ImGuiID field) {
    // Dear ImGui uses 0 for "no item", so a zero would match states that belong to no field.
    if (field == 0) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();
    // Deactivating copies the text into the deactivated state, so that one is wiped after.
    if (ImGui::GetActiveID() == field) ImGui::ClearActiveID();
    ImGuiInputTextState& st = g.InputTextState;
    // This state outlives the editing and is shared by all text fields, so it is touched only
    // while it still belongs to this one.
    if (st.ID == field) {
        // The typed text, the text Escape would restore and the callback's backup can each hold
        // the password. They are zeroed before ClearFreeMemory, since freeing memory does not
        // erase it.
        for (ImVector<char>* text : {&st.TextA, &st.TextToRevertTo, &st.CallbackTextBackup})
            if (text->Data) np_wipe_secret(text->Data, static_cast<size_t>(text->Size));
        st.TextLen = 0;
        st.ClearFreeMemory();
    }
    // A separate record that holds a field's text after it lost focus, with its own ID to compare.
    ImGuiInputTextDeactivatedState& gone = g.InputTextDeactivatedState;
    if (gone.ID == field) {
        if (gone.TextA.Data) np_wipe_secret(gone.TextA.Data, static_cast<size_t>(gone.TextA.Size));
        gone.ClearFreeMemory();
    }
}
