// The Dear ImGui menu renderer: the menu as one centred window for runtimes that already run
// an ImGui frame. Mouse, touch and text entry come through ImGui; key and pad navigation stay
// with vortiq_runtime_ui_handle_input, so the window refuses ImGui's own navigation.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/theme/theme.h"
#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"

namespace {

// alpha_scale multiplies the theme colour's own alpha, so 0.85 on an opaque colour gives 0.85 and
// on a half-transparent one 0.425.
ImVec4 col(const VezColor& c, float alpha_scale = 1.0f) {
    return ImVec4(c.r, c.g, c.b, c.a * alpha_scale);
}
// GetColorU32 also applies the style's global alpha, which BeginDisabled lowers, so text put
// straight on the draw list fades with its disabled row.
ImU32 col32(const VezColor& c, float alpha_scale = 1.0f) {
    return ImGui::GetColorU32(col(c, alpha_scale));
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Scales lengths only and leaves colours alone. It works in place, so draw_menu hands it the theme
// copy fetched for that frame; scaling a kept theme would compound frame after frame.
void scale_metrics(LauncherTheme& t, float f) {
    t.spacing_sm *= f;
    t.spacing_md *= f;
    t.spacing_lg *= f;
    t.rounding_control *= f;
    t.rounding_panel *= f;
    t.row_height *= f;
}

void text_in(const VezColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, col(c));
    ImGui::TextUnformatted(text);
    ImGui::PopStyleColor();
}

// Makes a section current without changing whether a section page is shown.
void make_current(VortiqRuntimeUi* ui, uint64_t index) {
    int keep = ui->in_section;
    enter_section_at(ui, index);
    ui->in_section = keep;
}

// The row index counts only while in_section is set, so the two are written together.
// vortiq_runtime_ui_adjust_current takes no row, so callers select here first.
void select_row(VortiqRuntimeUi* ui, uint64_t row) {
    ui->selected_row = row;
    ui->in_section = 1;
}

// Scrolls just far enough to bring the last submitted item inside the padded window: a row
// starting 20 above the visible top lowers the scroll by 20. It reads the last item's rectangle,
// so it must directly follow the row's Selectable. Acting only on a change leaves the user free to
// scroll the selected row out of view.
void reveal_changed_row(bool changed) {
    if (!changed) return;
    const float pad = ImGui::GetStyle().WindowPadding.y;
    const float top = ImGui::GetWindowPos().y + pad,
                bottom = ImGui::GetWindowPos().y + ImGui::GetWindowHeight() - pad;
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    if (lo.y < top)
        ImGui::SetScrollY(ImGui::GetScrollY() - (top - lo.y));
    else if (hi.y > bottom)
        ImGui::SetScrollY(ImGui::GetScrollY() + (hi.y - bottom));
}

void draw_sections(VortiqRuntimeUi* ui, const LauncherTheme& theme, bool narrow) {
    for (uint64_t s = 0; s < ui->section_count; ++s) {
        // The index keeps the ImGui IDs of two sections with the same name apart.
        ImGui::PushID(static_cast<int>(s));
        bool current = s == ui->current_section;
        bool clicked =
            ImGui::Selectable(ui->section_names[s], current, 0, ImVec2(0.0f, theme.row_height));
        bool hovered = ImGui::IsItemHovered();
        // In the narrow layout the list is the whole page, so a click must open even the section
        // that is already current, while hovering only moves the highlight and stays on the list.
        if (narrow) {
            if (clicked)
                enter_section_at(ui, s);
            else if (hovered && !current)
                make_current(ui, s);
        } else if ((clicked || hovered) && !current) {
            // The wide layout shows the items alongside, so click and hover do the same, and the
            // section already current is left alone rather than entered again on every hovered
            // frame.
            make_current(ui, s);
        }
        ImGui::PopID();
    }
}

// Writes the text for the right of a row. Types with a fixed or stored text return early; what
// remains is numeric, including a choice that has no label table, and is printed as a number.
void value_text(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item, char* out, size_t size) {
    if (item->type == VORTIQ_RUNTIME_UI_ACTION) return copy_cut(out, size, "OPEN");
    if (item->type == VORTIQ_RUNTIME_UI_TEXT) {
        vortiq_runtime_ui_current_text(ui, item, out, size);
        if (!out[0]) copy_cut(out, size, "(not set)");
        return;
    }
    int32_t v = 0;
    if (!vortiq_runtime_ui_current_value(ui, item, &v)) return copy_cut(out, size, "Unavailable");
    if (item->type == VORTIQ_RUNTIME_UI_TOGGLE) return copy_cut(out, size, v ? "On" : "Off");
    // A value for which the item has no label shows as Unavailable rather than as a bare number.
    if (item->type == VORTIQ_RUNTIME_UI_CHOICE && item->choice_labels) {
        const char* label = choice_label(item, v);
        return copy_cut(out, size, label ? label : "Unavailable");
    }
    // This one setting is held in hundredths, so 150 is shown as 1.50x.
    if (item->key && std::strcmp(item->key, "input.gyro_sensitivity") == 0)
        std::snprintf(out, size, "%.2fx", v / 100.0);
    else
        std::snprintf(out, size, "%d", static_cast<int>(v));
}

// Lays the edit box over the right end of a row already drawn, whose corners are lo and hi and
// whose height is t. It moves the layout cursor, which draw_items puts back afterwards.
void draw_text_field(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                     const LauncherTheme& theme, bool touch, float o, ImVec2 lo, ImVec2 hi,
                     float t) {
    // On touch the box takes 42 percent of the row within limits: a row 1000 wide gives 420, one
    // 500 wide gives 240 instead of 210.
    float width = touch ? clampf(0.42f * (hi.x - lo.x), 240.0f, 520.0f) : 200.0f * o;
    float frame_h = ImGui::GetFrameHeight();
    float height = touch ? (0.72f * t > frame_h ? 0.72f * t : frame_h) : frame_h;
    // Half the spare height goes above the box: a row of 100 with a box of 72 starts it 14 down.
    ImGui::SetCursorScreenPos(ImVec2(hi.x - theme.spacing_md - width, lo.y + (t - height) / 2.0f));
    ImGui::SetNextItemWidth(width);
    // Focus goes to the next widget submitted, so this must stand before InputText. Asking only
    // while nothing is active lets typing start without a click and does not pull focus back from
    // another item.
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    bool enter =
        ImGui::InputText("##edit", ui->edit, sizeof ui->edit,
                         ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_EnterReturnsTrue);
    // With EnterReturnsTrue the result is true on Enter alone, so keystrokes change ui->edit but
    // the setting is committed once.
    if (enter) {
        vortiq_runtime_ui_commit_text(ui, item, ui->edit);
        ui->text_editing = 0;
    } else if (ImGui::IsKeyPressed(ImGuiKey_Escape) ||
               (ImGui::IsAnyItemActive() && !ImGui::IsItemActive() && !ImGui::IsItemActivated())) {
        // Escape, or another item having become active, closes the box without a commit. The
        // activation test keeps the box open on the frame in which it gains focus.
        ui->text_editing = 0;
    }
}

// Draws the current page row by row. A row is one Selectable spanning the full width, with its
// texts painted on top by the draw list and any buttons or edit box placed over it. Selection
// changes made in the loop are seen as changes on the next frame, because current_row is taken
// before it starts.
void draw_items(VortiqRuntimeUi* ui, const LauncherTheme& theme, bool touch, float o) {
    ImGui::PushID(ui);
    // This storage belongs to the current ImGui window and outlives the frame, which is how the
    // row and page drawn last time are remembered.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID row_key = ImGui::GetID("last-selected-row"),
                  page_key = ImGui::GetID("last-selected-page");
    ImGui::PushID(static_cast<int>(ui->current_section));
    // Hashing the folder path under the section index gives folders of the same name in different
    // sections different page IDs.
    const ImGuiID page_id = ImGui::GetID(ui->folder_path);
    ImGui::PopID();
    const int current_row = ui->in_section ? static_cast<int>(ui->selected_row) : -1;
    // The defaults cannot match on a first draw: current_row is at least -1 against -2, and the
    // complement of page_id differs from page_id. The first frame therefore counts as a change and
    // reveals the selected row.
    bool changed =
        storage->GetInt(row_key, -2) != current_row ||
        static_cast<ImGuiID>(storage->GetInt(page_key, static_cast<int>(~page_id))) != page_id;
    // Stored at once, so a change lasts for one frame and later scrolling is not undone.
    storage->SetInt(row_key, current_row);
    storage->SetInt(page_key, static_cast<int>(page_id));

    const ImGuiStyle& style = ImGui::GetStyle();
    const float line = ImGui::GetTextLineHeight();
    const uint64_t count = vortiq_runtime_ui_page_entry_count(ui);
    for (uint64_t i = 0; i < count; ++i) {
        char folder[kFolderPathMax + 1];
        const VortiqRuntimeUiItem* item =
            vortiq_runtime_ui_page_entry(ui, i, folder, sizeof folder);
        const bool selected = ui->in_section && ui->selected_row == i;
        ImGui::PushID(static_cast<int>(i));
        if (!item) {
            // A null item with a folder name is a subfolder. With an empty name nothing is drawn,
            // yet the index is still used up, so row numbers stay equal to page entry numbers.
            if (folder[0]) {
                // The eight extra bytes hold the arrow suffix and the terminator even after the
                // longest folder name.
                char label[kFolderPathMax + 8];
                std::snprintf(label, sizeof label, "%s  >", folder);
                bool clicked =
                    ImGui::Selectable(label, selected, 0, ImVec2(0.0f, theme.row_height));
                if (clicked) {
                    select_row(ui, i);
                    // Entering a folder replaces the page that count and i refer to, so the loop
                    // stops there, after popping the row's ID to keep the stack balanced. If
                    // entering fails, the old page is still valid and drawing goes on.
                    if (vortiq_runtime_ui_enter_folder(ui, i)) {
                        ImGui::PopID();
                        break;
                    }
                }
                reveal_changed_row(changed && static_cast<int>(i) == current_row);
                if (ImGui::IsItemHovered()) select_row(ui, i);
            }
            ImGui::PopID();
            continue;
        }
        char value[kEditMax + 1];
        value_text(ui, item, value, sizeof value);
        const bool enabled = vortiq_runtime_ui_item_enabled(ui, item);
        // Found by elimination: whatever is not a toggle, choice, action or text gets the minus
        // and plus buttons.
        const bool is_integer =
            item->type != VORTIQ_RUNTIME_UI_TOGGLE && item->type != VORTIQ_RUNTIME_UI_CHOICE &&
            item->type != VORTIQ_RUNTIME_UI_ACTION && item->type != VORTIQ_RUNTIME_UI_TEXT;
        const bool has_help = item->help && item->help[0];
        // Kept at 1 or more because ImGui takes a wrap width of zero or less as no wrapping, which
        // would make the help a single long line in a very narrow window.
        const float wrap = ImGui::GetContentRegionAvail().x - 2.0f * theme.spacing_md > 1.0f
                               ? ImGui::GetContentRegionAvail().x - 2.0f * theme.spacing_md
                               : 1.0f;
        float t = theme.row_height;
        if (has_help) {
            // Only help beyond its first line adds to the row: with a line height of 20, help
            // wrapped to three lines measures 60 and adds 40.
            float extra = ImGui::CalcTextSize(item->help, nullptr, false, wrap).y - line;
            t = theme.row_height + theme.spacing_sm + (extra > 0.0f ? extra : 0.0f);
        }
        const float button_w = touch ? (0.9f * t > 76.0f ? 0.9f * t : 76.0f) : 38.0f * o;
        const float gap = touch ? 12.0f : 6.0f * o;
        // Room the value text must leave for the buttons: at scale 1 with a mouse, two of 38 and a
        // gap of 6 make 82, plus the small spacing.
        const float reserve = is_integer ? 2.0f * button_w + gap + theme.spacing_sm : 0.0f;

        // A disabled row is still drawn, but it ignores clicks and IsItemHovered reports false for
        // it, so the pointer cannot select it.
        ImGui::BeginDisabled(!enabled);
        // The Selectable covers the whole row and is submitted first. Without AllowOverlap it
        // would take the mouse from the buttons or edit box placed over it.
        ImGuiSelectableFlags flags = (is_integer || item->type == VORTIQ_RUNTIME_UI_TEXT)
                                         ? ImGuiSelectableFlags_AllowOverlap
                                         : 0;
        if (ImGui::Selectable("##setting", selected, flags, ImVec2(0.0f, t))) {
            select_row(ui, i);
            // Clicking an integer row only selects it, since a click there does not say which
            // direction is meant; its two buttons do.
            if (!is_integer) vortiq_runtime_ui_adjust_current(ui, 1, 1, 0);
        }
        reveal_changed_row(changed && static_cast<int>(i) == current_row);
        if (ImGui::IsItemHovered()) select_row(ui, i);
        // Rectangle and cursor are read before other widgets are submitted, as those would replace
        // the last item and move the cursor.
        const ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
        const ImVec2 next = ImGui::GetCursorScreenPos();
        ImDrawList* dl = ImGui::GetWindowDrawList();

        const ImU32 label_col = enabled ? col32(theme.text) : col32(theme.text_muted, 0.65f);
        if (item->label)
            dl->AddText(ImVec2(lo.x + theme.spacing_md, lo.y + theme.spacing_sm), label_col,
                        item->label);
        // The value is left out while its row is being edited, since the edit box occupies the
        // same place.
        const bool editing = selected && ui->text_editing && item->type == VORTIQ_RUNTIME_UI_TEXT;
        if (!editing) {
            float vw = ImGui::CalcTextSize(value).x;
            dl->AddText(ImVec2(hi.x - theme.spacing_md - vw - reserve, lo.y + theme.spacing_sm),
                        selected && enabled ? col32(theme.accent2) : col32(theme.text_muted),
                        value);
        }
        if (has_help)
            dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                        ImVec2(lo.x + theme.spacing_md, lo.y + theme.spacing_sm + line + 2.0f * o),
                        col32(theme.text_muted), item->help, nullptr, wrap);
        bool extras = false;
        if (editing && enabled) {
            draw_text_field(ui, item, theme, touch, o, lo, hi, t);
            extras = true;
        }
        if (is_integer && enabled) {
            float frame_h = ImGui::GetFrameHeight();
            float bh = touch ? (0.72f * t > frame_h ? 0.72f * t : frame_h) : frame_h;
            ImGui::SetCursorScreenPos(
                ImVec2(hi.x - theme.spacing_sm - 2.0f * button_w - gap, lo.y + (t - bh) / 2.0f));
            if (ImGui::Button("-", ImVec2(button_w, bh))) {
                select_row(ui, i);
                vortiq_runtime_ui_adjust_current(ui, -1, 1, 0);
            }
            ImGui::SameLine(0.0f, gap);
            if (ImGui::Button("+", ImVec2(button_w, bh))) {
                select_row(ui, i);
                vortiq_runtime_ui_adjust_current(ui, 1, 1, 0);
            }
            extras = true;
        }
        if (extras) {
            // Back to where the row ended; the empty item keeps ImGui's layout bookkeeping whole.
            ImGui::SetCursorScreenPos(ImVec2(next.x, next.y - style.ItemSpacing.y));
            // The empty item advances the cursor by the item spacing just subtracted, so the next
            // row starts exactly at next, whatever the height of the widgets laid over this one.
            ImGui::Dummy(ImVec2(0.0f, 0.0f));
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::PopID();
}

void draw_toast(VortiqRuntimeUi* ui, const LauncherTheme& theme) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The display can have no size, as when the host window is minimised; there is then nowhere to
    // place a window.
    if (display.x <= 0.0f || display.y <= 0.0f) return;
    ImGui::SetNextWindowPos(ImVec2(display.x / 2.0f, theme.spacing_lg), ImGuiCond_Always,
                            ImVec2(0.5f, 0.0f));
    // This replaces the alpha of the window background colour pushed below, so the fade follows
    // ui->opacity and not the theme.
    ImGui::SetNextWindowBgAlpha(0.92f * ui->opacity);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, theme.rounding_panel);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(theme.spacing_lg, theme.spacing_md));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, col(theme.panel));
    ImGui::PushStyleColor(ImGuiCol_Border, col(theme.accent2, 0.85f));
    ImGui::PushStyleColor(ImGuiCol_Text, col(theme.text));
    // NoInputs lets clicks pass through to what lies beneath, and NoFocusOnAppearing keeps an
    // appearing toast from taking focus from an edit box.
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
        ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoCollapse |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("##vortiq-runtime-ui-toast", nullptr, flags)) {
        if (ui->toast_title[0]) text_in(theme.accent2, ui->toast_title);
        if (ui->toast_title[0] && ui->toast_body[0]) ImGui::Separator();
        if (ui->toast_body[0]) ImGui::TextUnformatted(ui->toast_body);
    }
    // ImGui requires End after Begin even when Begin returned false, so it stands outside the
    // condition.
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);
}

// Counts status_frames in sixtieths of a second whatever the real frame rate, carrying the
// remainder in status_fraction. At 144 frames a second each call adds about 0.417: two calls take
// nothing off, the third reaches 1.25, takes off 1 and keeps 0.25.
void count_status_down(VortiqRuntimeUi* ui) {
    float n = 60.0f * ImGui::GetIO().DeltaTime;
    if (n <= 0.0f || ui->status_frames <= 0) return;
    float sum = ui->status_fraction + n;
    // Ending here on a long frame keeps the count from going below zero and the conversion below
    // within the range of int32_t.
    if (sum >= static_cast<float>(ui->status_frames)) {
        ui->status_frames = 0;
        ui->status_fraction = 0.0f;
        return;
    }
    int32_t whole = static_cast<int32_t>(sum);
    ui->status_frames -= whole;
    ui->status_fraction = sum - static_cast<float>(whole);
}

// Back climbs out of a folder first and leaves the section only from its top page. The title is
// fetched before the button, so on the frame of the click it still names the page being left.
void draw_page_header(VortiqRuntimeUi* ui, const VezColor& title_colour, bool back_leaves_section) {
    char title[512];
    vortiq_runtime_ui_page_title(ui, title, sizeof title);
    bool folder = ui->folder_path[0] != 0;
    if (folder || back_leaves_section) {
        if (ImGui::SmallButton("< Back")) {
            if (folder)
                vortiq_runtime_ui_leave_folder(ui);
            else
                vortiq_runtime_ui_leave_section(ui);
        }
        ImGui::SameLine();
    }
    text_in(title_colour, title);
    ImGui::Separator();
}

// Sizes are settled first, then styles are pushed, the window opened, the font pushed and the
// footer measured, so that the content area can take the height left over. Each step feeds the
// next, and the pushes are undone in reverse at the end.
void draw_menu(VortiqRuntimeUi* ui) {
    LauncherTheme theme = launcher_theme_for_game(ui->config.theme_key);
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 display = io.DisplaySize;
    if (display.x <= 0.0f || display.y <= 0.0f) return;
    // Scaling from the shorter side gives the same sizes in portrait and landscape.
    const float m = display.x < display.y ? display.x : display.y;
    const bool touch = (ui->config.layout_flags & 1) != 0;

    // Darkens the whole display behind the windows; adding 0.5 rounds to nearest, so a dim of 0.5
    // gives alpha 128.
    ImGui::GetBackgroundDrawList()->AddRectFilled(
        ImVec2(0.0f, 0.0f), display, IM_COL32(0, 0, 0, static_cast<int>(255.0f * ui->dim + 0.5f)));

    float o = 1.0f, threshold = 900.0f;
    ImVec2 size, pad_scale(1.0f, 1.0f);
    if (touch) {
        // Dividing by row_height makes the scaled row exactly the clamped target: a shorter side
        // of 1300 gives rows of 110.5, one of 1080 gives 92.
        float f = clampf(0.085f * m, 92.0f, 124.0f) / theme.row_height;
        if (f != 1.0f) scale_metrics(theme, f);
        float margin = 0.025f * m > 20.0f ? 0.025f * m : 20.0f;
        size = ImVec2(display.x - 2.0f * margin, display.y - 2.0f * margin);
    } else {
        // On a 1920 by 1080 display o is 1.5: the width is capped at 1170, the height is 1008
        // because 1080 less 72 is below 1020, and the 960 threshold selects the two-column layout.
        o = clampf(m / 720.0f, 1.0f, 3.0f);
        if (o > 1.0f) scale_metrics(theme, o);
        pad_scale = ImVec2(o, o);
        threshold = 640.0f * o;
        size = ImVec2(display.x - 48.0f * o < 780.0f * o ? display.x - 48.0f * o : 780.0f * o,
                      display.y - 48.0f * o < 680.0f * o ? display.y - 48.0f * o : 680.0f * o);
    }
    ImGui::SetNextWindowPos(ImVec2(display.x / 2.0f, display.y / 2.0f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);

    // This refers to the live style, not a copy. Each value scaled below is therefore read in the
    // argument of its own push, before that push changes it.
    const ImGuiStyle& current = ImGui::GetStyle();
    const float bar =
        touch ? (1.5f * theme.spacing_lg > 30.0f ? 1.5f * theme.spacing_lg : 30.0f) : 0.0f;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, theme.rounding_panel);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, theme.rounding_control);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, theme.rounding_control);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(theme.spacing_lg, theme.spacing_lg));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(theme.spacing_sm, theme.spacing_sm));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, touch ? bar : current.ScrollbarSize * o);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, touch ? bar : current.GrabMinSize * o);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(current.FramePadding.x * pad_scale.x,
                                                           current.FramePadding.y * pad_scale.y));

    ImGui::PushStyleColor(ImGuiCol_WindowBg, col(theme.background, 0.98f * ui->opacity));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, col(theme.panel, 0.96f * ui->opacity));
    ImGui::PushStyleColor(ImGuiCol_Border, col(theme.border));
    ImGui::PushStyleColor(ImGuiCol_Text, col(theme.text));
    ImGui::PushStyleColor(ImGuiCol_TextDisabled, col(theme.text_muted));
    ImGui::PushStyleColor(ImGuiCol_Header, col(theme.control_hovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, col(theme.panel_hovered));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, col(theme.accent_dim));
    ImGui::PushStyleColor(ImGuiCol_Button, col(theme.control));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, col(theme.control_hovered));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, col(theme.accent_dim));

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    // The flag is lifted while text is edited, when draw_text_field asks ImGui for keyboard focus.
    if (!ui->text_editing) flags |= ImGuiWindowFlags_NoNavInputs;
    ImGui::Begin("##vortiq-runtime-ui", nullptr, flags);

    const ImGuiStyle& style = ImGui::GetStyle();
    const float global = style.FontScaleMain;
    float font_scale;
    if (touch) {
        float target = clampf(0.036f * m, 34.0f, 48.0f);
        float base = style.FontSizeBase * (global > 0.0f ? global : 1.0f);
        // Brings the text to the target pixel height: a shorter side of 1000 asks for 36, which
        // over a base of 18 is a scale of 2. A base of zero falls back to 1.
        font_scale = base > 0.0f ? clampf(target / base, 1.0f, 4.0f) : 1.0f;
    } else {
        // ImGui multiplies the pushed size by FontScaleMain again, so that factor is divided out:
        // with both at 1.5 the scale is 1. The floor of 1 keeps a larger user scale from being
        // cancelled.
        font_scale = global > 0.0f ? o / global : o;
        if (font_scale < 1.0f) font_scale = 1.0f;
    }
    // A null font keeps the current face and changes its size. It has to precede the text
    // measurements below, which use the current size.
    ImGui::PushFont(nullptr, style.FontSizeBase * font_scale);

    text_in(theme.accent2, ui->config.title ? ui->config.title : "Settings");
    if (ui->config.subtitle && ui->config.subtitle[0]) {
        ImGui::SameLine();
        ImGui::SetCursorPosX(ImGui::GetWindowWidth() - style.WindowPadding.x -
                             ImGui::CalcTextSize(ui->config.subtitle).x);
        text_in(theme.text_muted, ui->config.subtitle);
    }
    ImGui::Separator();

    const ImVec2 avail = ImGui::GetContentRegionAvail();
    float resume_fit = 2.0f * theme.spacing_lg + ImGui::CalcTextSize("Resume").x;
    if (touch && resume_fit < 320.0f) resume_fit = 320.0f;
    // The button fits its label, or at least 320 on touch, but takes at most 40 percent of the
    // width: with 700 available on touch it gets 280.
    const float resume_w = 0.4f * avail.x < resume_fit ? 0.4f * avail.x : resume_fit;
    char footer[256];
    if (touch) {
        copy_cut(footer, sizeof footer, "Tap a section or setting");
    } else {
        std::snprintf(footer, sizeof footer, "%s  Select    %s  Back    D-pad / Arrows  Navigate",
                      ui->config.select_label ? ui->config.select_label : "Select",
                      ui->config.back_label ? ui->config.back_label : "Back");
    }
    const float footer_w = avail.x - resume_w - style.ItemSpacing.x > 1.0f
                               ? avail.x - resume_w - style.ItemSpacing.x
                               : 1.0f;
    const bool status = ui->status_frames > 0;
    // Measured at the width the footer child will have, so the wrapped lines fit; a visible status
    // adds its own height and shrinks the content area.
    float text_h = ImGui::CalcTextSize(footer, nullptr, false, footer_w).y;
    if (status)
        text_h += style.ItemSpacing.y + ImGui::CalcTextSize(ui->status, nullptr, false, footer_w).y;
    const float frame_h = ImGui::GetFrameHeight();
    const float button_h =
        touch ? (0.82f * theme.row_height > frame_h ? 0.82f * theme.row_height : frame_h) : 0.0f;
    const float footer_h =
        touch ? (button_h > text_h ? button_h : text_h) : (frame_h > text_h ? frame_h : text_h);
    const float content_h = avail.y - (theme.spacing_lg + footer_h + 2.0f) > 1.0f
                                ? avail.y - (theme.spacing_lg + footer_h + 2.0f)
                                : 1.0f;

    if (ImGui::GetWindowWidth() >= threshold) {
        float sections_w =
            touch ? clampf(0.2f * ImGui::GetWindowWidth(), 280.0f, 520.0f) : 190.0f * o;
        if (ImGui::BeginChild("##sections", ImVec2(sections_w, content_h), ImGuiChildFlags_Borders))
            draw_sections(ui, theme, false);
        ImGui::EndChild();
        ImGui::SameLine();
        if (ImGui::BeginChild("##items", ImVec2(0.0f, content_h), ImGuiChildFlags_Borders)) {
            draw_page_header(ui, theme.accent2, false);
            draw_items(ui, theme, touch, o);
        }
        ImGui::EndChild();
    } else {
        if (ImGui::BeginChild("##content", ImVec2(0.0f, content_h), ImGuiChildFlags_Borders)) {
            // With room for one column, in_section decides whether the items or the section list
            // fill it.
            if (ui->in_section) {
                draw_page_header(ui, theme.text, true);
                draw_items(ui, theme, touch, o);
            } else {
                draw_sections(ui, theme, true);
            }
        }
        ImGui::EndChild();
    }

    ImGui::Separator();
    if (ImGui::BeginChild("##footer", ImVec2(footer_w, footer_h), ImGuiChildFlags_None,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        ImGui::PushTextWrapPos(0.0f);
        text_in(theme.text_muted, footer);
        if (status) text_in(theme.accent2, ui->status);
        ImGui::PopTextWrapPos();
    }
    ImGui::EndChild();
    // Runs after the status has been measured and drawn, so its last frame still shows it at the
    // reserved height.
    count_status_down(ui);
    ImGui::SameLine();
    // A height of zero, used without touch, means ImGui's default. Closing does not return early,
    // so the frame still completes its pops.
    if (ImGui::Button("Resume", ImVec2(resume_w, button_h))) vortiq_runtime_ui_close(ui);

    // The font was pushed inside the window and is popped before End; styles were pushed before
    // Begin and are popped after it. The counts 11 and 8 must follow any push added or removed
    // above.
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleColor(11);
    ImGui::PopStyleVar(8);
    // Drawn after the pops so the toast is its own window without the menu's styles, though it
    // uses the theme lengths scaled above.
    if (vortiq_runtime_ui_toast_visible(ui)) draw_toast(ui, theme);
}

} // namespace

// Does nothing for a null ui or without an ImGui context. It must run between the host's NewFrame
// and Render, as it submits windows to that frame.
extern "C" void vortiq_runtime_ui_render_imgui(VortiqRuntimeUi* ui) {
    if (!ui || !ImGui::GetCurrentContext()) return;
    if (ui->open) {
        draw_menu(ui);
        return;
    }
    if (!vortiq_runtime_ui_toast_visible(ui)) return;
    // With the menu closed the toast uses the theme's unscaled lengths, since the scaling is done
    // in draw_menu.
    LauncherTheme theme = launcher_theme_for_game(ui->config.theme_key);
    draw_toast(ui, theme);
}
