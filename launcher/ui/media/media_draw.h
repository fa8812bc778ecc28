// Drawing helpers the media screens share; not part of the area's interface.
#pragma once
#include <imgui.h>

#include <algorithm>
#include <string>

#include "launcher/theme/theme.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"

namespace media_draw {

inline const char* tr(const char* s) { return launcher_i18n_text(s); }

// A text in a colour, wrapped at the window edge (or the pushed wrap position) when asked.
// Null draws nothing: host tables may answer null. Never a format string.
inline void text(const VezColor& c, const char* s, bool wrapped = false) {
    if (!s) return;
    ThemeScope scope;
    scope.text(c);
    if (wrapped) ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(s);
    if (wrapped) ImGui::PopTextWrapPos();
}

// The same wrapped at width from the cursor.
inline void text_at(const VezColor& c, const char* s, float width) {
    if (!s) return;
    ThemeScope scope;
    scope.text(c);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(s);
    ImGui::PopTextWrapPos();
}

// A text after an icon icon_h high on the same line, centred on the icon's height; the next
// line starts below the icon as it would have without the move.
inline void text_beside_icon(const VezColor& c, const char* s, float icon_h) {
    const float top = ImGui::GetCursorPosY();
    const float lh = ImGui::GetTextLineHeight();
    ImGui::SetCursorPosY(top + std::max(0.0f, (icon_h - lh) / 2));
    text(c, s);
    ImGui::SetCursorPosY(top + std::max(icon_h, lh) + ImGui::GetStyle().ItemSpacing.y);
}

// Continues the line after the last item so that an item width wide ends at the region's
// right edge, or right after the last item when the room is short.
inline void same_line_right(float width) {
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    const float after = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + ImGui::GetScrollX() +
                        ImGui::GetStyle().ItemSpacing.x;
    ImGui::SameLine(std::max(right - width, after));
}

// The width of a UTF-8 text in the current font (an injected width function's form).
inline float measure(const char* s, void*) { return ImGui::CalcTextSize(s).x; }

} // namespace media_draw
