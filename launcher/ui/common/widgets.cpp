// The widget kit. Every drawing function measures through Dear ImGui and hands the numbers to
// the plain layout functions next to it, so the rules are tested without a window.
#include "launcher/ui/common/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/model.h"
#include "launcher/model/profiles.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"

namespace {
bool s_compact = false;
} // namespace

// The old value is saved before it is overwritten, so an inner scope ending inside an outer one
// leaves the compact layout on.
CompactSettings::CompactSettings() : previous_(s_compact) { s_compact = true; }

CompactSettings::~CompactSettings() { s_compact = previous_; }

bool settings_compact() { return s_compact; }

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6"; // …

// Bytes of the form 10xxxxxx continue a UTF-8 character. In the ellipsis above, the second and
// third bytes match and the first does not.
bool utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Copies at most size - 1 bytes of text[0..n), ending on a character boundary.
void copy_cut(char* out, size_t size, const char* text, size_t n) {
    // The size must be at least 1, or size - 1 would wrap around; elide_left_measured returns
    // early on 0. Stepping back while the first dropped byte is a continuation avoids half a
    // character: the three-byte ellipsis in a 3-byte buffer goes from 2 to 0 and leaves an empty
    // string.
    if (n >= size) {
        n = size - 1;
        while (n > 0 && utf8_continuation(text[n])) --n;
    }
    std::memcpy(out, text, n);
    out[n] = '\0';
}

float imgui_measure(const char* text, void*) { return ImGui::CalcTextSize(text).x; }

// The available width is counted from the cursor, so this belongs at the start of a row, before
// the label is drawn. The values fill SettingsMetrics by position.
SettingsMetrics current_metrics(const char* label, const LauncherTheme& th) {
    return {ImGui::GetContentRegionAvail().x, ImGui::CalcTextSize(launcher_i18n_text(label)).x,
            ImGui::GetStyle().FramePadding.x, ImGui::GetFrameHeight(), th.spacing_md};
}

} // namespace

void begin_container(const char* id, ImVec2 size, int child_flags, int window_flags) {
    // BeginChild paints the background with the colour in force at that moment. Popping right
    // after it keeps nested child windows from turning transparent as well.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::BeginChild(id, size, child_flags, window_flags);
    ImGui::PopStyleColor();
}

void begin_container(const char* id, float width) {
    begin_container(id, ImVec2(width, 0), ImGuiChildFlags_AutoResizeY, 0);
}

const char* row_label_tooltip(const char* label) {
    // The keys are the untranslated labels, matched exactly and with case. Rewording a label
    // elsewhere without changing its key here silently drops the tooltip.
    static const char* const kTips[][2] = {
        {"Volume", "Adjust output volume without changing game speed."},
        {"Sample rate", "Choose the host audio output sample rate; game speed is unchanged."},
        {"High-quality SPU",
         "Enhanced audio processing where supported; audible differences can be subtle."},
        {"VSync",
         "Synchronize presentation with the display to reduce tearing. This does not increase "
         "game simulation speed."},
        {"Renderer",
         "Choose the graphics backend. OpenGL is needed for external texture replacements."},
        {"Internal resolution",
         "Choose the resolution used to draw the game; higher settings require more GPU work."},
        {"Dynamic resolution",
         "Allow internal resolution to decrease when the GPU cannot keep up."},
        {"Lowest resolution", "Lowest resolution permitted by dynamic resolution."},
        {"Antialiasing", "Smooth polygon edges; higher quality can require more GPU work."},
        {"FMV filtering",
         "Choose how original video frames are scaled. This does not add video detail."},
        {"Language",
         "Select the launcher interface language. The game's own language may be selected "
         "separately."},
    };
    if (!label) return nullptr;
    for (const auto& t : kTips)
        if (std::strcmp(label, t[0]) == 0) return t[1];
    return nullptr;
}

// A region 300 wide gives a 144-pixel label column; from about 396 upwards the column stays at
// 190.
float compact_label_column(float avail) { return std::min(0.48f * avail, kCompactLabelColumnMax); }

// With 300 pixels left and a 150-pixel control the cursor moves 150. With only 120 left it moves
// by spacing_md, so the control runs past the edge rather than over its label.
float row_label_right_offset(float remaining, float control_width, float spacing_md) {
    return std::max(spacing_md, remaining - control_width);
}

float settings_fit_width(const SettingsMetrics& s, float content_width, bool with_frame,
                         bool compact) {
    // The compact width ignores the content, so controls line up down the page: 400 available
    // gives 210, 300 gives 156, and wide regions stop at 230.
    if (compact) return std::min(kCompactControlMaxWidth, s.avail - compact_label_column(s.avail));
    const float wanted =
        std::max(kSettingsControlMinWidth,
                 content_width + 2 * s.frame_padding_x + (with_frame ? s.frame_height : 0.0f));
    const float room = s.avail - s.label_width - s.spacing_md;
    // The control shrinks to the room beside the label, but not below the minimum. With 400
    // available, a 180-pixel label and spacing 12, the room is 208, so a wanted 240 becomes 208; a
    // room of 100 still gives 150.
    if (wanted > room) return room > kSettingsControlMinWidth ? room : kSettingsControlMinWidth;
    return wanted;
}

void row_label(const char* label, const LauncherTheme& th) {
    // Lowers the text to the baseline of the framed control that follows on the line, so it has to
    // come before the text.
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, vez_vec4(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(label));
    ImGui::PopStyleColor();
    ImGui::SameLine(0, th.spacing_md);
}

void row_label_right(const char* label, const LauncherTheme& th, float control_width) {
    if (s_compact) {
        // A long label may wrap over several lines and leave the cursor below them. The control is
        // therefore placed from this saved position, level with the label's first line.
        const ImVec2 at = ImGui::GetCursorPos();
        const float column = compact_label_column(ImGui::GetContentRegionAvail().x);
        ImGui::AlignTextToFramePadding();
        // The wrap position is window-local, as GetCursorPos is, so at.x must be added. The wrap
        // ends spacing_sm short of the column to keep the text off the control.
        ImGui::PushTextWrapPos(at.x + column - th.spacing_sm);
        ImGui::PushStyleColor(ImGuiCol_Text, vez_vec4(th.text_muted));
        ImGui::TextUnformatted(launcher_i18n_text(label)); // wraps at the pushed position
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
        ImGui::SetCursorPos(ImVec2(at.x + column, at.y));
        return;
    }
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, vez_vec4(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(label));
    ImGui::PopStyleColor();
    // The lookup takes the untranslated label, and only the tip found is translated. The hover
    // test refers to the last item, so it must stay after the label's text and before any other
    // item.
    if (const char* tip = row_label_tooltip(label); tip && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_i18n_text(tip));
    // Puts the cursor at the label's right end with no spacing, so the width read next is exactly
    // what remains beside the label.
    ImGui::SameLine(0, 0);
    const float offset =
        row_label_right_offset(ImGui::GetContentRegionAvail().x, control_width, th.spacing_md);
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + offset);
}

float settings_fit_w(const char* label, const LauncherTheme& th, float content_width,
                     bool with_frame) {
    return settings_fit_width(current_metrics(label, th), content_width, with_frame, s_compact);
}

void settings_measure_label(const char* label, float* widest) {
    // Only ever widens, so the caller starts the value at 0 and may feed in any number of labels.
    if (!widest) return;
    *widest = std::max(*widest, ImGui::CalcTextSize(launcher_i18n_text(label)).x);
}

float settings_cycle_w(const LauncherModel* m, const char* label, const LauncherTheme& th,
                       LauncherCycleFn cycle, LauncherLabelFn label_of) {
    float widest = 0;
    // The callback captures nothing, so the running maximum travels through the user pointer.
    // Sizing for the widest label keeps the button from changing width as its value cycles.
    launcher_model_each_cycle_label(
        m, cycle, label_of,
        [](const char* text, void* user) {
            settings_measure_label(text, static_cast<float*>(user));
        },
        &widest);
    return settings_fit_width(current_metrics(label, th), widest, false, s_compact);
}

void state_mark_points(bool ok, float x, float y, float lh, ImVec2 out[4]) {
    const float cy = y + lh / 2;
    if (ok) {
        // For a line height of 20 at the origin, the tick runs from (3.2, 10) down to (8, 15.2)
        // and up to (16.8, 4.8). The middle point is stored twice, because each pair of points is
        // drawn as its own segment.
        out[0] = ImVec2(x + 0.16f * lh, cy);
        out[1] = out[2] = ImVec2(x + 0.40f * lh, cy + 0.26f * lh);
        out[3] = ImVec2(x + 0.84f * lh, cy - 0.26f * lh);
    } else {
        out[0] = ImVec2(x + 0.22f * lh, cy - 0.24f * lh);
        out[1] = ImVec2(x + 0.78f * lh, cy + 0.24f * lh);
        out[2] = ImVec2(x + 0.78f * lh, cy - 0.24f * lh);
        out[3] = ImVec2(x + 0.22f * lh, cy + 0.24f * lh);
    }
}

void state_mark(bool ok, const LauncherTheme& th, const VezColor* cross_colour) {
    // Draw-list calls do not move the cursor, so the mark is painted here first and the Dummy at
    // the end claims its square in the layout.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float lh = ImGui::GetTextLineHeight();
    ImVec2 p[4];
    state_mark_points(ok, at.x, at.y, lh, p);
    // The caller's colour applies to the cross only; a tick is drawn in good whatever is passed.
    const ImU32 c = vez_u32(ok ? th.good : (cross_colour ? *cross_colour : th.warn));
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddLine(p[0], p[1], c, 2.0f);
    list->AddLine(p[2], p[3], c, 2.0f);
    ImGui::Dummy(ImVec2(lh, lh));
}

void kv_row(const char* key, const char* value, const LauncherTheme& th, bool show_mark, bool ok,
            const VezColor* cross_colour) {
    // The caller must have a table of at least two columns open.
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    ImGui::PushStyleColor(ImGuiCol_Text, vez_vec4(th.text_muted));
    ImGui::TextUnformatted(launcher_i18n_text(key));
    ImGui::PopStyleColor();
    ImGui::TableSetColumnIndex(1);
    ImGui::TextUnformatted(value ? value : "");
    // Two-column tables (the game panel's "meta") have no mark column.
    if (show_mark && ImGui::TableGetColumnCount() > 2) {
        ImGui::TableSetColumnIndex(2);
        state_mark(ok, th, cross_colour);
    }
}

void eyebrow_tracked(const char* text) {
    const char* s = text ? text : "";
    if (!active_theme()) {
        ImGui::TextUnformatted(s);
        return;
    }
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float lh = ImGui::GetTextLineHeight();
    // The colour is taken from the active theme, which the early return above has shown to be set.
    const ImU32 c = vez_u32(active_theme()->accent2);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(at.x, at.y + 0.12f * lh), ImVec2(at.x + 3, at.y + 0.9f * lh), c,
                        1.5f);
    // One character at a time, each followed by 2.2 pixels of tracking.
    float x = at.x + 10;
    for (const char* p = s; *p;) {
        // Moves on to the start of the next character, so multi-byte letters are measured and
        // drawn whole. The test for the terminator stops it at the end of the text.
        const char* next = p + 1;
        while (*next && utf8_continuation(*next)) ++next;
        list->AddText(ImVec2(x, at.y), c, p, next);
        x += ImGui::CalcTextSize(p, next).x + 2.2f;
        p = next;
    }
    // The text was painted straight onto the draw list, so this reserves its place: the 10-pixel
    // indent, the characters and the tracking after each, including the last.
    ImGui::Dummy(ImVec2(x - at.x, lh));
    ImGui::Spacing();
}

float neon_glow_alpha(float accent_alpha, int n, bool hovered) {
    // Layer 1, nearest the button, is the strongest. At accent alpha 1 without hover it gets 0.10
    // and layer 6 about 0.017; hovering raises these to 0.16 and about 0.027.
    return accent_alpha * static_cast<float>(7 - n) * (hovered ? 0.16f : 0.10f) / 6.0f;
}

float neon_content_x(float left, float width, float label_width, bool play_arrow) {
    // The 21 pixels are the arrow's 11 and a gap of 10, the same step neon_cta takes before the
    // label. A 79-pixel label with the arrow in a 200-pixel button starts 50 pixels in.
    return left + (width - (label_width + (play_arrow ? 21.0f : 0.0f))) / 2;
}

namespace {
WidgetItemNoteFn g_item_note = nullptr;
// Reads the last submitted item, so it must be called straight after the button, before anything
// else is submitted.
void note_item() {
    if (g_item_note)
        g_item_note(ImGui::GetItemID(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}
} // namespace

void widgets_set_item_note(WidgetItemNoteFn fn) { g_item_note = fn; }

bool plain_button(const char* label, ImVec2 size) {
    const bool pressed = ImGui::Button(label, size);
    note_item();
    return pressed;
}

bool neon_cta(const char* id, const char* label, ImVec2 size, bool enabled, bool play_arrow) {
    static const LauncherTheme kNoTheme{};
    // Without an active theme, a static default one stands in, so the reference stays valid for
    // the whole call.
    const LauncherTheme& th = active_theme() ? *active_theme() : kNoTheme;
    const float r = th.rounding_control;
    // A disabled button is still submitted, so it keeps its place in the layout and its id still
    // reaches the item note.
    if (!enabled) ImGui::BeginDisabled();
    const bool pressed = ImGui::InvisibleButton(id, size, ImGuiButtonFlags_EnableNav);
    note_item();
    if (!enabled) ImGui::EndDisabled();
    const bool hovered = enabled && ImGui::IsItemHovered();
    const bool focused = ImGui::IsItemFocused();
    const ImVec2 p0 = ImGui::GetItemRectMin(), p1 = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();

    ImU32 top, bottom, border;
    if (enabled) {
        // Layers go from the largest, 12 pixels out, to the smallest, 2 pixels out, and overlap,
        // so the glow thickens towards the button. The rounding grows with the distance to keep
        // the corners parallel. The body is painted afterwards, over the middle.
        for (int n = kNeonGlowLayers; n >= 1; --n) {
            const float g = 2.0f * static_cast<float>(n);
            VezColor glow = th.accent;
            glow.a = neon_glow_alpha(th.accent.a, n, hovered);
            list->AddRectFilled(ImVec2(p0.x - g, p0.y - g), ImVec2(p1.x + g, p1.y + g),
                                vez_u32(glow), r + g);
        }
        top = vez_u32(th.accent);
        bottom = vez_u32(th.accent_dim);
        border = vez_u32(th.accent, hovered ? 0.9f : 0.5f);
    } else {
        top = vez_u32(th.panel_hovered);
        bottom = vez_u32(th.panel);
        border = vez_u32(th.border);
    }
    list->AddRectFilled(p0, p1, bottom, r);
    list->PushClipRect(p0, p1, true);
    list->AddRectFilledMultiColor(p0, p1, top, top, bottom, bottom);
    list->PopClipRect();
    list->AddRect(p0, p1, border, r, 0, 1.0f);
    if (focused)
        list->AddRect(ImVec2(p0.x - 2, p0.y - 2), ImVec2(p1.x + 2, p1.y + 2),
                      vez_u32(th.focus_ring), r + 2, 0, th.outline_width);

    const char* text = launcher_i18n_text(label);
    const ImVec2 text_size = ImGui::CalcTextSize(text);
    const ImU32 ink = vez_u32(enabled ? th.accent_text : th.text_muted);
    // Centring uses the size passed in, not the item's rectangle, so callers should give the real
    // pixel size.
    const float cy = p0.y + size.y / 2;
    float x = neon_content_x(p0.x, size.x, text_size.x, play_arrow);
    if (play_arrow) {
        list->AddTriangleFilled(ImVec2(x, cy - 6.05f), ImVec2(x, cy + 6.05f), ImVec2(x + 11, cy),
                                ink);
        x += 21;
    }
    list->AddText(ImVec2(x, cy - text_size.y / 2), ink, text);
    return pressed && enabled;
}

void elide_left_measured(const char* text, float max_width, char* out, size_t out_size,
                         LauncherMeasureFn measure, void* user) {
    if (!out || out_size == 0) return;
    const char* s = text ? text : "";
    const size_t len = std::strlen(s);
    if (measure(s, user) <= max_width) return copy_cut(out, out_size, s, len);
    // The longest tail that fits: tails start only on a character boundary, so no character is
    // split, and a shorter tail is never wider, so a binary search over the starts finds it.
    std::vector<size_t> starts;
    // Starts at 1, because the whole text has just been found too wide.
    for (size_t i = 1; i < len; ++i)
        if (!utf8_continuation(s[i])) starts.push_back(i);
    std::string candidate;
    // Besides answering, this leaves the tested text in candidate, which the final copy relies on.
    auto fits = [&](size_t start) {
        candidate.assign(kEllipsis);
        candidate.append(s + start, len - start);
        return measure(candidate.c_str(), user) <= max_width;
    };
    // Starts that are too wide come first and fitting ones after, which the search needs. With
    // every character and the ellipsis 10 wide and a limit of 40, "abcdef" fails at starts 1 and 2
    // and fits at 3, giving the ellipsis and "def".
    const auto first = std::partition_point(starts.begin(), starts.end(),
                                            [&](size_t start) { return !fits(start); });
    // No tail fits, so the ellipsis is used alone, even where it is itself wider than the limit.
    if (first == starts.end()) return copy_cut(out, out_size, kEllipsis, std::strlen(kEllipsis));
    // The last start the search tried need not be the one it chose, so candidate is built again
    // for the chosen one.
    fits(*first);
    copy_cut(out, out_size, candidate.data(), candidate.size());
}

void elide_left(const char* text, float max_width, char* out, size_t out_size) {
    elide_left_measured(text, max_width, out, out_size, imgui_measure, nullptr);
}

bool launcher_console_is_gamecube(const char* name) {
    return name && (lps_streq_ci(name, "gamecube") || lps_streq_ci(name, "gcn"));
}

bool launcher_console_is_wii(const char* name) {
    return name && name[0] && (lps_streq_ci(name, "wii") || lps_streq_ci(name, "nintendowii"));
}

bool text_button(const char* id, const char* text, ImVec2 size) {
    if (!text) text = "";
    const char* end = text + std::strlen(text);
    const ImGuiStyle& st = ImGui::GetStyle();
    // Passing false measures the text in full, including anything after "##", which would
    // otherwise be left out.
    const ImVec2 text_size = ImGui::CalcTextSize(text, end, false);
    if (size.x == 0) size.x = text_size.x + st.FramePadding.x * 2;
    if (size.y == 0) size.y = ImGui::GetFrameHeight();
    // The id comes from this argument and a fixed label, not from the text, so a button keeps its
    // identity when its caption changes. Two buttons under the same parent id need different ids.
    ImGui::PushID(id ? id : "");
    const bool pressed = ImGui::Button("##text_button", size);
    note_item();
    ImGui::PopID();
    // PopID submits nothing, so the last item is still the button and this is its rectangle.
    const ImRect box(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    const ImVec2 pad = st.FramePadding;
    // The button itself was drawn without a caption. This call draws the text over it up to end
    // without looking for "##", aligned by the style inside the padding and clipped to the button.
    ImGui::RenderTextClippedEx(ImGui::GetWindowDrawList(),
                               ImVec2(box.Min.x + pad.x, box.Min.y + pad.y),
                               ImVec2(box.Max.x - pad.x, box.Max.y - pad.y), text, end, &text_size,
                               st.ButtonTextAlign, &box);
    return pressed;
}
