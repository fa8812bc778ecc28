// One row of a lobby seat table: the drag handle and drop target, the seat label, the player
// with flag and menu, the P2 memory-card toggle, the status, the latency and the kick cell.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// Shared by the table row, the drop area, the drag handle and the centring, so these stay aligned
// when the height changes.
constexpr float kRowH = 42;
// The drag source and the drop target must name the same type, or ImGui will not deliver the
// payload.
constexpr const char* kPayload = "NETPLAY_MEMBER_SLOT";

// Returns a reference into the theme, so the theme must outlive its use. Any value without a case
// of its own gets the normal text colour.
const VezColor& ink(const LauncherTheme& th, NpInk k) {
    switch (k) {
    case NpInk::muted: return th.text_muted;
    case NpInk::good: return th.good;
    case NpInk::warn: return th.warn;
    default: return th.text;
    }
}

// Moves the cursor down from where it is, so call it once per cell before the first item. An 18
// pixel line in the 42 pixel row moves down by 12.
void centre(float line_height) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (kRowH - line_height) / 2);
}

// Three strokes, each 14 wide and 4 apart, around the middle of the given area.
void grip(ImDrawList* list, ImVec2 at, ImVec2 size, ImU32 colour) {
    const float cx = at.x + size.x / 2, cy = at.y + size.y / 2;
    for (int i = -1; i <= 1; ++i)
        list->AddLine(ImVec2(cx - 7, cy + i * 4.0f), ImVec2(cx + 7, cy + i * 4.0f), colour, 1.5f);
}

// The card is three quarters as wide as it is high and centred in the area: 26 by 18 gives a card
// 13.5 wide with 6.25 free on each side. fill is used only when filled is set, so the outline call
// can pass 0.
void card_glyph(ImDrawList* list, ImVec2 at, ImVec2 size, ImU32 line, ImU32 fill, bool filled) {
    const float w = size.y * 0.75f, h = size.y;
    const ImVec2 a(at.x + (size.x - w) / 2, at.y), b(a.x + w, a.y + h);
    const float r = h * 0.18f;
    if (filled) list->AddRectFilled(a, b, fill, r);
    list->AddRect(a, b, line, r);
    list->AddLine(ImVec2(a.x + 2, a.y + h * 0.35f), ImVec2(b.x - 2, a.y + h * 0.35f), line);
    list->AddLine(ImVec2(b.x - w * 0.3f, a.y), ImVec2(b.x, a.y + h * 0.25f), line);
}

void draw_card_toggle(LauncherModel* m, const LauncherTheme& th,
                      const VortiqLauncherCNetplayCallbacks* np,
                      const VortiqLauncherCNetplayMember& mem, bool local_is_host, float line_h) {
    const NpCardToggle t = np_card_toggle(np, mem, local_is_host);
    ImGui::SameLine(0, 10);
    // The glyph is 18 high and is centred on the text line beside it; a 20 pixel line moves it
    // down by 1.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (line_h - 18) / 2);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton("##p2_memcard", ImVec2(26, 18));
    // The extra flag keeps hovering, and with it the tooltip, working when the item is disabled.
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled);
    ImDrawList* list = ImGui::GetWindowDrawList();
    if (t.card_in) {
        card_glyph(list, at, ImVec2(26, 18), vez_u32(th.accent),
                   vez_u32(th.accent, hovered ? 0.55f : 0.35f), true);
    } else {
        // Hovering brightens the outline only if a click is possible. Otherwise the colour tells
        // whether there is something to offer or not.
        const VezColor& c = hovered && t.clickable ? th.text
                            : t.has_something      ? th.text_muted
                                                   : th.border;
        card_glyph(list, at, ImVec2(26, 18), vez_u32(c), 0, false);
    }
    if (t.clickable && hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (hovered) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(t.tooltip.c_str());
        ImGui::EndTooltip();
    }
    if (clicked) np_card_toggle_click(m, np, mem, local_is_host);
}

// Must directly follow the row's Selectable, because the drop target attaches to the last item
// drawn. Drops are handled before the handle becomes the last item, and empty or fixed rows still
// accept them.
void drag_and_drop(LauncherModel* m, const LauncherTheme& th,
                   const VortiqLauncherCNetplayCallbacks* np, const LobbySeatView& view, int row,
                   const LobbySeatView* views, int view_count, int view_index, bool local_is_host,
                   const char* label) {
    const VortiqLauncherCNetplayMember& mem = view.members[row];
    const bool taken = view.taken[row] != 0;
    const int32_t g = view.first_seat + row;
    if (ImGui::BeginDragDropTarget()) {
        const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kPayload);
        int32_t source = 0;
        // The payload is checked and turned into a seat number before the move is attempted; one
        // that does not pass is dropped.
        if (p && np_seat_payload(p->Data, p->DataSize, &source))
            np_seat_drop(m, np, views, view_count, view_index, row, source, local_is_host);
        ImGui::EndDragDropTarget();
    }
    // Goes back to the row's top left corner, so the handle lies over the Selectable instead of
    // below it.
    ImGui::SetCursorScreenPos(ImGui::GetItemRectMin());
    const bool draggable = np_seat_draggable(np, mem, taken, local_is_host);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::InvisibleButton("##member_drag_handle", ImVec2(28, kRowH));
    grip(ImGui::GetWindowDrawList(), at, ImVec2(28, kRowH),
         vez_u32(draggable ? th.text_muted : th.border));
    if (!draggable) return;
    if (ImGui::IsItemHovered()) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (ImGui::BeginDragDropSource()) {
        // Carries the seat number counted across all tables, not the row, so the receiving table
        // can tell where the member came from. ImGui copies the bytes, so pointing at a local is
        // fine.
        ImGui::SetDragDropPayload(kPayload, &g, sizeof g);
        ImGui::BeginGroup();
        ImGui::TextUnformatted(label);
        ImGui::SameLine();
        ImGui::TextUnformatted(mem.name);
        ImGui::SameLine();
        np_label(th.good, mem.host ? "Host" : view.spectator ? "Watching" : "Connected");
        ImGui::EndGroup();
        ImGui::EndDragDropSource();
    }
}
} // namespace

// Fills one row of a table already begun with six columns. An invalid row index, a null model or a
// null callback table draws nothing.
void draw_lobby_seat_row(LauncherModel* m, const LauncherTheme& th,
                         const VortiqLauncherCNetplayCallbacks* np, const LobbySeatView& view,
                         int row, const LobbySeatView* views, int view_count, bool local_is_host,
                         float line_h) {
    if (!m || !np || row < 0 || row >= view.count) return;
    int view_index = 0;
    // Finds the table by address, so view must refer into views; index 0 stands if there is no
    // match.
    for (int i = 0; i < view_count; ++i)
        if (&views[i] == &view) view_index = i;
    // The seat number used for ids, drags and kicks; the label counts within the table instead.
    // With first_seat 4, row 1 is seat 5 but is labelled with the prefix and 2.
    const int32_t g = view.first_seat + row;
    const VortiqLauncherCNetplayMember& mem = view.members[row];
    const bool taken = view.taken[row] != 0;
    char label[16];
    std::snprintf(label, sizeof label, "%s%d", view.prefix, row + 1);
    // Every row reuses the same widget names, so the seat number keeps their ids distinct.
    ImGui::PushID(g);
    ImGui::TableNextRow(0, kRowH);
    ImGui::TableSetColumnIndex(0);
    // Makes the whole row one drop area. AllowOverlap lets the handle, menu and buttons placed
    // over it later still receive the mouse.
    ImGui::Selectable("##member_row_drop", false,
                      ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowOverlap,
                      ImVec2(0, kRowH));
    drag_and_drop(m, th, np, view, row, views, view_count, view_index, local_is_host, label);

    ImGui::TableSetColumnIndex(1);
    centre(line_h);
    ImGui::TextUnformatted(label);

    ImGui::TableSetColumnIndex(2);
    centre(line_h);
    if (taken) {
        np_draw_country_flag(th, mem.country);
        char name[128];
        ImGui::TextUnformatted(np_display(mem.name, name, sizeof name));
        if (!mem.local) np_player_menu(m, th, mem.id, mem.name, nullptr);
    } else {
        np_label(th.text_muted, view.spectator ? "Open seat" : "Open slot");
    }
    if (np_card_toggle_shown(m, np, view.spectator, g, taken))
        draw_card_toggle(m, th, np, mem, local_is_host, line_h);

    ImGui::TableSetColumnIndex(3);
    centre(line_h);
    const NpSeatStatus status = np_seat_status(m, mem, taken, view.spectator);
    np_label(ink(th, status.ink), status.label);
    if (!status.tooltip.empty()) np_tooltip(status.tooltip.c_str());

    ImGui::TableSetColumnIndex(4);
    centre(line_h);
    // A dash stands for an empty seat, the player's own seat and a negative time, which is no
    // usable measurement. A time of 0 is printed.
    if (!taken || mem.local || mem.rtt_ms < 0) {
        np_ink(th.text_muted, "—");
    } else {
        char ms[24];
        std::snprintf(ms, sizeof ms, "%d ms", static_cast<int>(mem.rtt_ms));
        ImGui::TextUnformatted(ms);
    }

    ImGui::TableSetColumnIndex(5);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (kRowH - 34) / 2);
    const char* why = nullptr;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    char boot[64];
    np_display("🥾", boot, sizeof boot);
    const ImVec2 ts = ImGui::CalcTextSize(boot);
    const ImVec2 text_at(at.x + (34 - ts.x) / 2, at.y + (34 - ts.y) / 2);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // If kicking is refused, a box of the same 34 by 34 size keeps the column even, and why, when
    // it was filled in, becomes the tooltip.
    if (np_seat_kick_offered(np, mem, taken, view.spectator, local_is_host, &why)) {
        if (plain_button("##kick", ImVec2(34, 34))) np->kick(np->user_data, g);
        // The button has no visible label, so the symbol is painted over it at a position worked
        // out beforehand, the same in both branches.
        list->AddText(text_at, vez_u32(th.text), boot);
        np_tooltip("Kick player");
    } else {
        ImGui::Dummy(ImVec2(34, 34));
        list->AddRect(at, ImVec2(at.x + 34, at.y + 34), vez_u32(th.border), 4);
        list->AddText(text_at, ImGui::GetColorU32(ImGuiCol_TextDisabled), boot);
        if (why) np_tooltip(why);
    }
    ImGui::PopID();
}
