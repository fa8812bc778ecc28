// The Memory Card Manager's window: backup folders, the two card panes with their saves table,
// icons, block strip, drag and drop and buttons, the status line and the Save details popup.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/card_manager.h"
#include "launcher/ui/media/media.h"
#include "platform/utf.h"

namespace card_manager_ui {

namespace {

// Draws the manager as one modal popup, rebuilt from the shared state() in each frame it is open.
// draw lays out the backup folders, the two panes and the status line, then begins the details
// popup and the prompts inside its own popup so that they stack above it. A pane puts card_body
// over a row of buttons whose wrapped height is worked out first. Table rows set the slot's
// selected index, and the buttons and the row menu then act on that selection. Details only sets
// details and details_slot, which details_popup reads later in the same frame, outside the pane's
// ID scope.
constexpr const char* kWindow = "Memory Card Manager";
constexpr const char* kDetails = "Save details";

// Condition for changing a draft or saving it. valid is not asked, so a card shown as damaged can
// still be edited while structure_ok holds.
bool editable(const cardview::View& v) { return v.loaded && v.card.structure_ok; }
// Guards the indexing in details_popup: -1 means no selection, and an index past the end of the
// list counts as none too.
bool has_selection(const cardview::View& v) {
    return v.selected >= 0 && size_t(v.selected) < v.card.saves.size();
}

ImU32 style_colour(ImGuiCol c) { return ImGui::GetColorU32(c); }

// Must agree with the width a button takes by itself: the true argument leaves out label text
// after "##", and the frame padding counts on both sides.
float label_button_width(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2 * ImGui::GetStyle().FramePadding.x;
}

// A button as wide as its label, at most max_w, on the same line when it fits there.
bool fitted_button(const char* label, float max_w, bool first, bool enabled) {
    const float w = std::min(label_button_width(label), max_w);
    // SameLine comes first because only then is the available width what is left of the current
    // row. With 100 left and a button of 120, NewLine moves it to the next row.
    if (!first) {
        ImGui::SameLine();
        if (ImGui::GetContentRegionAvail().x < w) ImGui::NewLine();
    }
    // A disabled button never reports a press, so callers act on the result without testing their
    // condition again.
    ImGui::BeginDisabled(!enabled);
    const bool pressed = plain_button(label, ImVec2(w, 0));
    ImGui::EndDisabled();
    return pressed;
}

// The empty result for an empty path is what card_body replaces with "No card selected".
std::string file_name_of(const cardview::View& v) {
    return v.path.empty() ? std::string() : cardview::utf8_display(v.path.filename());
}

// Painted over a button already placed at min, with no item of its own, so layout, hover and
// clicks stay with the button. The leading spaces of the Refresh label leave the room for it.
void refresh_glyph(ImVec2 min) {
    const ImGuiStyle& st = ImGui::GetStyle();
    const float r = 0.27f * ImGui::GetFontSize();
    const ImVec2 c(min.x + st.FramePadding.x + r, min.y + ImGui::GetFrameHeight() / 2);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 col = style_colour(ImGuiCol_Text);
    // Runs through 4.6 of the circle's 6.28 radians, so the ring stays open.
    dl->PathArcTo(c, r, -2.1f, 2.5f, 16);
    dl->PathStroke(col, 0, 1.5f);
    dl->AddTriangleFilled(ImVec2(c.x + r, c.y - r), ImVec2(c.x + r + 2, c.y + 1),
                          ImVec2(c.x - 1, c.y - r), col);
}

void block_strip(const cardview::View& v) {
    // 42 is the 14 gaps of 3 between 15 squares. An available width of 342 gives squares of 20;
    // the clamp keeps them from 2 to 22 in narrow or wide panes.
    const float c = std::clamp((ImGui::GetContentRegionAvail().x - 42) / 15, 2.0f, 22.0f);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int i = 0; i < 15; ++i) {
        if (i) ImGui::SameLine(0, 3);
        // Read before Dummy, which moves the cursor on. Dummy is also the item that the hover test
        // below asks about.
        const ImVec2 p = ImGui::GetCursorScreenPos();
        ImGui::PushID(i);
        ImGui::Dummy(ImVec2(c, c));
        ImGui::PopID();
        const bool used = v.card.used[size_t(i)];
        dl->AddRectFilled(p, ImVec2(p.x + c, p.y + c),
                          used ? IM_COL32(60, 160, 130, 255) : style_colour(ImGuiCol_FrameBg), 3);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Block %d: %s", i + 1, used ? "Used" : "Free / deleted");
    }
}

// Picks the frame from ImGui's running time, so no animation state is kept per save and icons with
// the same number of frames move together. The 16 by 16 picture is drawn as squares of 2, filling
// the 32 by 32 area.
void icon(const cardview::Save& save) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(32, 32));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p, ImVec2(p.x + 32, p.y + 32), style_colour(ImGuiCol_FrameBg), 4);
    const size_t frames = save.icon_frames.size();
    // A save without frames shows the plain background square; going on would also take a
    // remainder by zero.
    if (frames == 0) return;
    const double period = frames == 2 ? 0.32 : 0.22;
    // Three frames at time 0.5: 0.5 / 0.22 is 2.27, so frame 2. Two frames at the same time: 0.5 /
    // 0.32 is 1.56, so frame 1.
    const size_t k = size_t(std::floor(ImGui::GetTime() / period)) % frames;
    const cardview::IconFrame& f = save.icon_frames[k];
    for (int px = 0; px < 256; ++px) {
        const uint32_t rgba = f[size_t(px)];
        // The top byte is alpha. Fully transparent pixels are skipped, which lets the background
        // show and saves a rectangle. Pixel 37 is column 5, row 2, drawn at offset 10, 4.
        if ((rgba >> 24) == 0) continue;
        const float x = p.x + 2.0f * float(px % 16), y = p.y + 2.0f * float(px / 16);
        dl->AddRectFilled(ImVec2(x, y), ImVec2(x + 2, y + 2), ImU32(rgba));
    }
}

// Belongs to the item submitted last, so it has to follow the row's Selectable directly. The popup
// name is the same for each row and relies on the caller's PushID to be distinct.
void save_menu(LauncherModel* model, int slot, int i, bool can_edit, const char* copy_label) {
    if (!ImGui::BeginPopupContextItem("save_actions")) return;
    // The actions below take the slot and work on its selection, so the row under the menu has to
    // be selected before one of them runs.
    state().cards[size_t(slot)].selected = i;
    if (ImGui::MenuItem(copy_label, nullptr, false, can_edit)) copy_selected(model, slot);
    if (ImGui::MenuItem("Export", nullptr, false, can_edit)) request_export(slot);
    if (ImGui::MenuItem("Delete from draft", nullptr, false, can_edit)) delete_selected(slot);
    // Stays enabled on a card that cannot be edited, since it only shows data.
    if (ImGui::MenuItem("Details")) {
        state().details = true;
        state().details_slot = slot;
    }
    ImGui::EndPopup();
}

void saves_table(LauncherModel* model, int slot, const char* copy_label) {
    cardview::View& v = state().cards[size_t(slot)];
    // Takes the height that is left, less one text line for the "No saves" hint that card_body may
    // put below the table, but at least 90.
    const float h =
        std::max(90.0f, ImGui::GetContentRegionAvail().y - ImGui::GetTextLineHeightWithSpacing());
    const int flags =
        ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH | ImGuiTableFlags_ScrollY;
    if (!ImGui::BeginTable("saves", 3, flags, ImVec2(-FLT_MIN, h))) return;
    ImGui::TableSetupColumn("Icon", ImGuiTableColumnFlags_WidthFixed, 38);
    ImGui::TableSetupColumn("Save / PS1 file", ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn("Blocks", ImGuiTableColumnFlags_WidthFixed,
                            ImGui::CalcTextSize("Blocks").x);
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableHeadersRow();
    const bool can_edit = editable(v);
    // At least 36, to hold the icon of 32, or two text lines when the font makes those taller.
    const float row_h = std::max(36.0f, 2 * ImGui::GetTextLineHeightWithSpacing());
    for (size_t i = 0; i < v.card.saves.size(); ++i) {
        const cardview::Save& save = v.card.saves[i];
        ImGui::PushID(int(i));
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        icon(save);
        ImGui::TableSetColumnIndex(1);
        // Position and width are taken before the Selectable moves the cursor; the two text lines
        // are painted there afterwards.
        const ImVec2 top = ImGui::GetCursorScreenPos();
        const float col_w = ImGui::GetContentRegionAvail().x;
        if (ImGui::Selectable("##save", v.selected == int(i), ImGuiSelectableFlags_SpanAllColumns,
                              ImVec2(0, row_h)))
            v.selected = int(i);
        // Attaches to the Selectable just above, so no other item may come between them.
        if (can_edit && ImGui::BeginDragDropSource()) {
            // An index alone does not tell which state of the card it was read from, so the
            // revision travels with it to drop_save. ImGui copies the bytes, so the local may go
            // out of scope, but DragSave has to stay plain data without pointers it owns.
            const DragSave payload{slot, uint64_t(i), v.revision};
            ImGui::SetDragDropPayload(kDragType, &payload, sizeof payload);
            ImGui::TextWrapped("%s", save.title.c_str());
            ImGui::Text("Copy %zu block(s)", size_t(save.blocks));
            ImGui::EndDragDropSource();
        }
        save_menu(model, slot, int(i), can_edit, copy_label);
        // Painted through the draw list rather than as text items, so the Selectable stays the
        // row's one item in this column and takes clicks on the text too.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const std::string title = fit(save.title, col_w), name = fit(save.file_name, col_w);
        dl->AddText(top, style_colour(ImGuiCol_Text), title.c_str());
        dl->AddText(ImVec2(top.x, top.y + ImGui::GetTextLineHeightWithSpacing()),
                    style_colour(ImGuiCol_TextDisabled), name.c_str());
        ImGui::TableSetColumnIndex(2);
        ImGui::Text("%u", save.blocks);
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// Name and buttons come before the early returns, so Open Card and Refresh can be reached with no
// card loaded or an unavailable one.
void card_body(LauncherModel* model, int slot, const char* copy_label) {
    cardview::View& v = state().cards[size_t(slot)];
    ImGui::Text("Memory Card %d%s", slot + 1, v.dirty ? "  * Unsaved changes" : "");
    const float w1 = ImGui::GetContentRegionAvail().x;
    const std::string name = file_name_of(v);
    ImGui::TextUnformatted(fit(name.empty() ? "No card selected" : name, w1).c_str());
    if (ImGui::IsItemHovered() && !v.path.empty())
        ImGui::SetTooltip("%s", cardview::utf8_display(v.path).c_str());
    if (fitted_button("Open Card", w1, true, true)) open_card(slot);
    // Wraps by hand instead of through fitted_button because the glyph needs the button's corner,
    // which is known only once the row is settled.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < label_button_width("   Refresh")) ImGui::NewLine();
    const ImVec2 refresh_at = ImGui::GetCursorScreenPos();
    if (plain_button("   Refresh")) refresh(slot);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Read the card again. No backup is created.");
    refresh_glyph(refresh_at);
    // Saving in place needs changes, a sound structure and a writable file. Save Card As needs
    // only the structure, which leaves a way out for a read-only card.
    if (fitted_button("Save Card", w1, false, v.dirty && editable(v) && v.writable))
        save_card(slot);
    if (fitted_button("Save Card As", w1, false, editable(v))) save_card_as(slot);
    if (!v.unavailable.empty()) {
        ImGui::TextWrapped("Unavailable: %s", v.unavailable.c_str());
        return;
    }
    if (!v.loaded) return;
    if (v.card.valid)
        ImGui::TextColored(ImVec4(0.35f, 0.85f, 0.55f, 1.0f), "%s | %d / 15 blocks free",
                           "Valid card", v.card.free_blocks);
    else
        ImGui::TextColored(ImVec4(1.0f, 0.4f, 0.35f, 1.0f), "%s | %d / 15 blocks free",
                           "Damaged card", v.card.free_blocks);
    if (v.read_only) ImGui::TextDisabled("Disk file is read-only: use Save Card As.");
    for (const std::string& e : v.card.errors) ImGui::TextWrapped("%s", e.c_str());
    block_strip(v);
    saves_table(model, slot, copy_label);
    // Shown only for a valid card, so that an empty list on a damaged one is not presented as a
    // card with no saves.
    if (v.card.saves.empty() && v.card.valid)
        ImGui::TextDisabled("No saves. Drop a save from the other card here.");
}

// Applies to the last item, which in pane is the card_body child just ended, so the whole body
// accepts a drop.
void drop_target(int slot) {
    if (!ImGui::BeginDragDropTarget()) return;
    if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kDragType)) {
        // The size is checked before the bytes are copied out. memcpy into a local also avoids
        // relying on the alignment of the payload buffer.
        if (p->DataSize == int(sizeof(DragSave))) {
            DragSave d;
            std::memcpy(&d, p->Data, sizeof d);
            drop_save(d.slot, d.index, d.revision, slot);
        }
    }
    ImGui::EndDragDropTarget();
}

void backup_section(LauncherModel* model) {
    if (!ImGui::CollapsingHeader("Backup locations (required before Save)")) return;
    ImGui::TextWrapped(
        "Choose two folders on distinct local NTFS volumes. Opening cards creates no backups. "
        "Existing backup versions are verified and reused.");
    State& s = state();
    for (int index = 0; index < 2; ++index) {
        // Both rounds use the same button label; the pushed index keeps their IDs apart.
        ImGui::PushID(index);
        // Without a service, or when it offers no such function, folder stays null and reads as
        // "Not configured", just like an empty text.
        const char* folder = s.api && s.api->backup_folder && s.service
                                 ? s.api->backup_folder(s.service, index)
                                 : nullptr;
        ImGui::TextWrapped("%s: %s", index == 0 ? "Primary" : "Secondary",
                           folder && folder[0] ? folder : "Not configured");
        if (plain_button("Choose backup folder"))
            ui_pick_folder(model, "Memory card backup folder", [index](const char* chosen) {
                if (chosen) set_backup_folder(index, plat_path(chosen));
            });
        ImGui::PopID();
    }
}

void details_popup() {
    State& s = state();
    // The flag is the popup's real state: it is asked for again in each frame while set, so
    // closing has to clear the flag. The title bar's cross does so through the pointer given to
    // BeginPopupModal.
    if (s.details) ImGui::OpenPopup(kDetails);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowSize(
        ImVec2(std::min(display.x - 40, 700.0f), std::min(display.y - 40, 570.0f)),
        ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal(kDetails, &s.details)) return;
    const cardview::View& v = s.cards[size_t(s.details_slot & 1)];
    // If the selection goes away while the popup is up, only the Close button remains.
    if (has_selection(v)) {
        const cardview::Save& save = v.card.saves[size_t(v.selected)];
        ImGui::TextWrapped("%s", save.title.c_str());
        ImGui::Separator();
        ImGui::Text("Memory Card: %d", s.details_slot + 1);
        ImGui::TextWrapped("Path: %s", cardview::utf8_display(v.path).c_str());
        ImGui::Text("PS1 file: %s", save.file_name.c_str());
        ImGui::Text("Game ID: %s", save.game_id.c_str());
        ImGui::Text("Region: %s", save.region.c_str());
        ImGui::Text("Size: %zu bytes | %zu blocks | %zu icon frames", size_t(save.size),
                    size_t(save.blocks), save.icon_frames.size());
        ImGui::Text("Structure: %s", v.card.structure_ok
                                         ? "Valid chain and directory"
                                         : "Card has errors / unsupported features");
        ImGui::TextDisabled("PS1 cards do not store per-save modification dates.");
        if (ImGui::CollapsingHeader("Raw Shift-JIS title (unchanged)"))
            ImGui::TextWrapped("%s", save.raw_title.c_str());
    }
    if (plain_button("Close")) s.details = false;
    if (!s.details) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

// An empty notice draws nothing, though draw has kept a line free for it, so the panes do not jump
// when one appears.
void status_line() {
    const std::string& notice = state().notice;
    if (notice.empty()) return;
    ImGui::TextUnformatted(fit(notice, ImGui::GetContentRegionAvail().x).c_str());
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", notice.c_str());
}

} // namespace

// Follows the wrapping of fitted_button, in the same button order, so that pane can reserve the
// height beforehand; change both together. Widths 60, 60, 120, 60, 60 with spacing 8 in 200: the
// first two use 128, the third starts row 2 and the fourth brings it to 188, the fifth starts row
// 3. A button wider than the row does not add an empty row before it.
int action_rows(const float* widths, int count, float width, float spacing) {
    int rows = 1;
    float row = 0;
    for (int i = 0; i < count; ++i) {
        if (row != 0 && row + spacing + widths[i] > width) {
            ++rows;
            row = 0;
        }
        row += (row != 0 ? spacing : 0) + widths[i];
    }
    return rows;
}

// Drops one character at a time from the end until the rest plus "..." fits. When not even the
// dots fit, they are returned anyway, so the result can be wider than asked.
std::string fit(std::string text, float width) {
    if (ImGui::CalcTextSize(text.c_str()).x <= width) return text;
    while (!text.empty()) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to its
        // first byte. For "a" followed by a two-byte letter, size 3, cut goes from 2 to 1 and
        // leaves "a".
        size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
        if (ImGui::CalcTextSize((text + "...").c_str()).x <= width) return text + "...";
    }
    return "...";
}

void pane(LauncherModel* model, int slot, float width, float height) {
    // The panes use the same child and button names; the slot keeps their IDs apart.
    ImGui::PushID(slot);
    cardview::View& v = state().cards[size_t(slot)];
    const char* copy_label = slot == 0 ? "Copy to Card 2" : "Copy to Card 1";
    if (ImGui::BeginChild("card_pane", ImVec2(width, height), ImGuiChildFlags_Borders,
                          ImGuiWindowFlags_NoScrollbar)) {
        const ImGuiStyle& st = ImGui::GetStyle();
        const float w0 = ImGui::GetContentRegionAvail().x;
        const char* labels[] = {"Export", "Import", copy_label, "Delete", "Details"};
        float widths[5];
        // Measured before the body is laid out, because the body gets what the button rows leave.
        // Two rows of 27 with a window padding of 8 keep 2 * 27 + 16 = 70 free.
        for (int i = 0; i < 5; ++i) widths[i] = label_button_width(labels[i]);
        const int rows = action_rows(widths, 5, w0, st.ItemSpacing.x);
        const float body_h = std::max(
            1.0f, ImGui::GetContentRegionAvail().y -
                      (float(rows) * ImGui::GetFrameHeightWithSpacing() + 2 * st.WindowPadding.y));
        if (ImGui::BeginChild("card_body", ImVec2(-FLT_MIN, body_h)))
            card_body(model, slot, copy_label);
        // EndChild is due whatever BeginChild returned, unlike EndPopup and EndTable, which follow
        // only a true result.
        ImGui::EndChild();
        if (editable(v)) drop_target(slot);
        // Read after card_body has run, so a row clicked in this frame already counts for the
        // buttons.
        const bool can_edit = editable(v), selected = has_selection(v);
        if (fitted_button("Export", w0, true, selected && can_edit)) request_export(slot);
        if (fitted_button("Import", w0, false, can_edit)) import_save(slot);
        if (fitted_button(copy_label, w0, false, selected && can_edit)) copy_selected(model, slot);
        if (fitted_button("Delete", w0, false, selected && can_edit)) delete_selected(slot);
        if (fitted_button("Details", w0, false, selected)) {
            state().details = true;
            state().details_slot = slot;
        }
    }
    ImGui::EndChild();
    ImGui::PopID();
}

void draw(LauncherModel* model) {
    State& s = state();
    // The in-window browser is a popup at the same level: reopening both every frame would
    // close each other, so the manager waits until the browser is done.
    if (!s.open || builtin_picker().open) return;
    // Asked for in each frame, which leaves an open popup alone and brings it back after the
    // browser has closed it.
    ImGui::OpenPopup(kWindow);
    // Scales the sizes with the font: 1 at 16 pixels, 1.5 at 24, where the first width becomes
    // 1920 unless the display is smaller.
    const float k = ImGui::GetFontSize() / 16;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImVec2 a(display.x - 24, display.y - 24);
    // The minimum is capped by the display as well, so it cannot exceed the maximum on a small
    // one.
    ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(a.x, 620 * k), std::min(a.y, 330 * k)), a);
    ImGui::SetNextWindowSize(ImVec2(std::min(a.x, 1280 * k), std::min(a.y, 840 * k)),
                             ImGuiCond_Appearing);
    bool keep = true;
    if (!ImGui::BeginPopupModal(kWindow, &keep,
                                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings)) {
        // The cross only makes a request. While s.open stays true the next frame opens the manager
        // again, so unsaved changes can still be asked about.
        if (!keep) close_requested();
        return;
    }
    ImGui::TextWrapped(
        "Drag or copy saves between card drafts. Disk files change only when you choose Save "
        "Card.");
    backup_section(model);
    const ImGuiStyle& st = ImGui::GetStyle();
    const float canvas_h =
        std::max(70.0f, ImGui::GetContentRegionAvail().y - ImGui::GetTextLineHeightWithSpacing() -
                            st.ItemSpacing.y);
    if (ImGui::BeginChild("cards_canvas", ImVec2(-FLT_MIN, canvas_h), ImGuiChildFlags_None,
                          ImGuiWindowFlags_HorizontalScrollbar)) {
        const float g = st.ItemSpacing.x, avail_w = ImGui::GetContentRegionAvail().x;
        // The panes never share less than 560 * k. With k 1, a gap of 8 and 500 available, total
        // is 568, so the canvas scrolls sideways, each pane is 280 wide and the height gives up
        // room for the scrollbar.
        const float total = std::max(560 * k + g, avail_w);
        const float h = std::max(
            60.0f, ImGui::GetContentRegionAvail().y - (total > avail_w ? st.ScrollbarSize : 0));
        const float w = (total - g) / 2;
        pane(model, 0, w, h);
        ImGui::SameLine(0, g);
        pane(model, 1, w, h);
    }
    ImGui::EndChild();
    status_line();
    details_popup();
    dialogs();
    // An action drawn above may have cleared s.open. CloseCurrentPopup acts on the popup being
    // built, so it has to come before EndPopup.
    if (!s.open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

} // namespace card_manager_ui
