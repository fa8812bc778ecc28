// The launcher's own tab strip: equal-width tabs over one or more rows, drawn on the window's
// draw list over invisible buttons.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "launcher/ui/common/tab_rows.h"

// The current index is clamped before the step is added, so a stale index moves on from the
// nearest drawn tab: with count 3, current 7 and step 1 it becomes 2, then wraps to 0. With no
// tabs the result is 0, which names no tab, so callers must not index with it unchecked.
int tab_rows_selection(int count, int current, int step) {
    const int n = std::min(count, kTabRowsMax);
    if (n <= 0) return 0;
    int sel = std::clamp(current, 0, n - 1);
    // The step may be any signed number: keep the remainder positive.
    if (step != 0) sel = ((sel + step) % n + n) % n;
    return sel;
}

// Only the wanted count and then 2 are tried, so a strip drops straight to pairs. With wanted 4,
// width 400, gap 4 and widest 120, four tabs get 97 pixels each and fail; two get 198, so the
// result is 2. The result is at least 1, so callers can divide by it.
int tab_rows_per_row(int wanted, int count, float width, float gap, float widest) {
    const int c = std::min(wanted, std::min(count, kTabRowsMax));
    if (c <= 1) return 1;
    for (int e : {c, 2}) {
        if (e > c) continue;
        if ((width - float(e - 1) * gap) / float(e) >= widest) return e;
    }
    return 1;
}

// Measuring and drawing both take the room from here, so the two stay in step. The dot is 10
// pixels wide and the gamepad 16, which leaves 6 pixels before the label in either case.
float tab_rows_mark_room(const VuiTabIcon* icons, int i) {
    if (!icons) return 16;
    if (icons[i] == 1) return 0;
    if (icons[i] == 2) return 22;
    return 16;
}

// Lives beside the strip so every area drawing tab rows links it with the widget.
VuiPlayerTabsLook dash_tabs_look(const LauncherTheme& t) {
    // GetColorU32 also multiplies in the style's current alpha, so the look holds the fade in
    // force when it was built.
    auto u = [](const VezColor& c) { return ImGui::GetColorU32(ImVec4(c.r, c.g, c.b, c.a)); };
    // The values are matched to the struct's fields by position. Nine of them share one type, so a
    // swapped pair would still compile.
    return {u(t.control),
            u(t.control_hovered),
            u(t.panel),
            u(t.border),
            u(t.text_muted),
            u(t.text),
            u(t.accent),
            u(t.good),
            u(t.text_muted),
            34,
            4,
            t.rounding_control};
}

namespace {
// Offsets are pixels from the centre c; the outline reaches 8 to each side, 4 up and 5 down.
void gamepad_glyph(ImDrawList* dl, ImVec2 c, ImU32 col) {
    const ImVec2 outline[] = {{-5, -4}, {5, -4}, {8, 3}, {6, 5}, {2, 2}, {-2, 2}, {-6, 5}, {-8, 3}};
    ImVec2 pts[8];
    for (int i = 0; i < 8; ++i) pts[i] = ImVec2(c.x + outline[i].x, c.y + outline[i].y);
    dl->AddPolyline(pts, 8, col, ImDrawFlags_Closed, 1.5f);
    dl->AddLine(ImVec2(c.x - 5.5f, c.y), ImVec2(c.x - 1.5f, c.y), col, 1.3f);
    dl->AddLine(ImVec2(c.x - 3.5f, c.y - 2), ImVec2(c.x - 3.5f, c.y + 2), col, 1.3f);
    dl->AddCircleFilled(ImVec2(c.x + 3, c.y - 1), 1.1f, col);
    dl->AddCircleFilled(ImVec2(c.x + 5, c.y + 1), 1.1f, col);
}
} // namespace

int vui_tab_rows(const char* id, int count, int current, const char* const* labels,
                 const bool* flags, float width, const VuiPlayerTabsLook& look, int per_row,
                 int step, const VuiTabIcon* icons) {
    const int n = std::min(count, kTabRowsMax);
    if (n <= 0 || !labels) return 0;
    const int sel = tab_rows_selection(n, current, step);
    // A click changes only the result. The highlight of this frame stays on sel, and the clicked
    // tab lights up once the caller passes it back as current.
    int result = sel;
    ImGui::PushID(id ? id : "##tabs");
    float widest = 0;
    for (int i = 0; i < n; ++i) {
        const float label = ImGui::CalcTextSize(labels[i] ? labels[i] : "").x;
        // Both forms keep 16 pixels of padding beside the mark and label: a 60-pixel label needs
        // 92 with a dot or without icons, 76 with no mark and 98 with a gamepad.
        widest = std::max(widest, icons ? tab_rows_mark_room(icons, i) + label + 16 : label + 32);
    }
    const int e = tab_rows_per_row(per_row, n, width, look.gap, widest);
    // Dear ImGui refuses a zero-sized button; a strip squeezed to nothing keeps one pixel.
    const float tab_w =
        std::max(1.0f, e <= 1 ? width : (width - float(e - 1) * look.gap) / float(e));
    const float tab_h = std::max(1.0f, look.height);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Each finished item has already moved the cursor down by this spacing, so it is taken off
    // again before a new row adds its own gap.
    const float spacing_y = ImGui::GetStyle().ItemSpacing.y;
    for (int i = 0; i < n; ++i) {
        ImGui::PushID(i);
        if (i > 0 && i % e != 0) {
            ImGui::SameLine(0, look.gap);
        } else if (i > 0) {
            // Rows sit exactly one gap apart, whatever the style's spacing.
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() - spacing_y + look.gap);
        }
        // Read before the button is submitted, since that moves the cursor.
        const ImVec2 p0 = ImGui::GetCursorScreenPos();
        if (ImGui::InvisibleButton("##tab", ImVec2(tab_w, tab_h), ImGuiButtonFlags_EnableNav))
            result = i;
        const bool hovered = ImGui::IsItemHovered();
        // The offset -1 means the item just submitted, so this must directly follow the button. It
        // runs only on a step, so focus is not pulled back every frame.
        if (i == sel && step != 0) ImGui::SetKeyboardFocusHere(-1);
        const ImVec2 p1(p0.x + tab_w, p0.y + tab_h);
        if (i == sel) {
            dl->AddRectFilled(p0, p1, look.tab_selected, look.rounding);
            dl->AddRect(p0, p1, look.tab_outline, look.rounding, 0, 1.0f);
            dl->AddRectFilled(ImVec2(p0.x + look.rounding, p1.y - 3),
                              ImVec2(p1.x - look.rounding, p1.y), look.bar, 1.5f);
        } else {
            dl->AddRectFilled(p0, p1, hovered ? look.tab_hovered : look.tab, look.rounding);
        }
        const char* text = labels[i] ? labels[i] : "";
        const float label_w = ImGui::CalcTextSize(text).x;
        const float room = tab_rows_mark_room(icons, i);
        // Mark and label are centred as one block: in a 120-pixel tab, a 60-pixel label with 16 of
        // room starts its mark 22 pixels in and its text 38 pixels in.
        const float x = p0.x + (tab_w - (label_w + room)) / 2;
        const float cy = p0.y + tab_h / 2;
        const bool on = flags && flags[i];
        const VuiTabIcon kind = icons ? icons[i] : 0;
        if (kind == 0) {
            if (on)
                dl->AddCircleFilled(ImVec2(x + 5, cy), 5, look.mark_on);
            else
                dl->AddCircle(ImVec2(x + 5, cy), 5, look.mark_off, 0, 1.5f);
        } else if (kind == 2) {
            gamepad_glyph(dl, ImVec2(x + 8, cy), on ? look.mark_on : look.mark_off);
        }
        dl->AddText(ImVec2(x + room, p0.y + (tab_h - ImGui::GetTextLineHeight()) / 2),
                    i == sel ? look.label_selected : look.label, text);
        ImGui::PopID();
    }
    ImGui::PopID();
    return result;
}
