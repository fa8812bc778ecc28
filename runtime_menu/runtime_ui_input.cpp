// Action and pointer input, the software layout they share with the software renderer, and
// the view queries for runtimes that draw the menu themselves.
#include <cstdint>
#include <cstring>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"

namespace {

// Turns key actions and pointer events into menu moves, works out the geometry that pointer hits
// are tested against, and answers row queries about the current page. Keys go through
// vortiq_runtime_ui_handle_input, which moves between the section list, a section's page and its
// folders. pointer_target resolves a pointer position to a target and a row; a press stores that
// pair in the handle, and a release runs act only if it resolves to the same pair. act sends the
// Back, Up and Down buttons through the key path, so they follow its rules.
enum Target {
    kNone = 0,
    kRow = 1,
    kMinus = 2,
    kPlus = 3,
    kBack = 4,
    kUp = 5,
    kDown = 6,
    kClose = 7
};

bool has_steppers(const VortiqRuntimeUiItem* item) {
    return item->type != VORTIQ_RUNTIME_UI_ACTION && item->type != VORTIQ_RUNTIME_UI_TEXT;
}

// Wraps at both ends: with 3 rows, down from 2 gives 0 and up from 0 gives 2. With bit 0 of
// navigation_flags set, disabled items are passed over while folders still count as stops. At most
// n steps are taken, so a page with nothing enabled keeps its selection.
void move_page_selection(VortiqRuntimeUi* ui, bool up) {
    if (!section_valid(ui)) return;
    uint64_t n = page_walk(ui, kCountEntries, nullptr);
    if (n == 0) return;
    uint64_t row = ui->selected_row;
    for (uint64_t steps = 0; steps < n; ++steps) {
        row = up ? (row == 0 || row >= n ? n - 1 : row - 1) : (row + 1 >= n ? 0 : row + 1);
        if (!(ui->config.navigation_flags & 1)) {
            ui->selected_row = row;
            return;
        }
        PageEntry e{};
        page_walk(ui, row, &e);
        if (!e.item || vortiq_runtime_ui_item_enabled(ui, e.item)) {
            ui->selected_row = row;
            return;
        }
    }
}

struct Hit {
    int target;
    uint64_t row;
};

Hit pointer_target(const VortiqRuntimeUi* ui, const RuntimeLayout& l, int32_t px, int32_t py) {
    if (!rect_contains(l.panel, px, py)) return {kNone, 0};
    const int64_t s = l.scale;
    // Buttons are tested before rows because a very short frame still gets one row, which can then
    // overlap them.
    if (l.touch) {
        for (int k = 0; k < 4; ++k)
            if (rect_contains(l.buttons[k], px, py)) return {kBack + k, 0};
    }
    for (uint64_t r = l.first_visible, k = 0;
         k < static_cast<uint64_t>(l.visible_rows) && r < l.total_rows; ++r, ++k) {
        int64_t top = l.list_top - 3 * s + static_cast<int64_t>(k) * l.row_height;
        RuntimeRect row{l.panel.x + 4 * s, top, l.panel.w - 8 * s, l.row_height};
        if (!rect_contains(row, px, py)) continue;
        if (!ui->in_section) return {kRow, r};
        PageEntry e{};
        page_walk(ui, r, &e);
        if (!e.item) return {kRow, r};
        bool enabled = vortiq_runtime_ui_item_enabled(ui, e.item);
        // The row index is kept with kNone, but act does nothing for that target.
        if ((ui->config.navigation_flags & 1) && !enabled) return {kNone, r};
        if (l.touch && has_steppers(e.item)) {
            char value[kValueTextSize];
            item_value(ui, e.item, value);
            auto c = static_cast<int64_t>(ascii_count(value));
            RuntimeRect plus{l.panel.x + l.panel.w - 8 * s - 22 * s, top + 2 * s, 22 * s, 22 * s};
            // The minus box shifts with the length of the value text and must match draw_item_row.
            // At scale 1 with the panel at x 38 and 244 wide, plus starts at 252; a two-character
            // value takes 12 pixels, so minus starts at 252 - 8 - 12 - 22 = 210.
            RuntimeRect minus{plus.x - 8 * s - 6 * s * c - 22 * s, top + 2 * s, 22 * s, 22 * s};
            if (rect_contains(minus, px, py)) return {kMinus, r};
            if (rect_contains(plus, px, py)) return {kPlus, r};
        }
        return {kRow, r};
    }
    return {kNone, 0};
}

void act(VortiqRuntimeUi* ui, Hit hit) {
    switch (hit.target) {
    case kBack:
    case kUp:
    case kDown:
        // The subtraction relies on the BACK, UP and DOWN actions being consecutive and in the
        // same order as kBack, kUp and kDown.
        vortiq_runtime_ui_handle_input(ui, hit.target - kBack + VORTIQ_RUNTIME_UI_BACK, 1, 0);
        return;
    case kClose: vortiq_runtime_ui_close(ui); return;
    case kNone: return;
    default: break;
    }
    if (!ui->in_section) {
        if (hit.row < ui->section_count) enter_section_at(ui, hit.row);
        return;
    }
    // The row is selected first because the calls below that adjust a value take no row. A tap on
    // the body of any other item type stops at this selection.
    ui->selected_row = hit.row;
    PageEntry e{};
    if (!page_walk(ui, hit.row, &e)) return;
    if (!e.item) {
        vortiq_runtime_ui_enter_folder(ui, hit.row);
    } else if (hit.target == kMinus || hit.target == kPlus) {
        vortiq_runtime_ui_adjust_current(ui, hit.target == kMinus ? -1 : 1, 0, 0);
    } else if (e.item->type == VORTIQ_RUNTIME_UI_TOGGLE ||
               e.item->type == VORTIQ_RUNTIME_UI_ACTION) {
        vortiq_runtime_ui_adjust_current(ui, 1, 1, 0);
    }
}

} // namespace

// The right and bottom edges are outside, so neighbouring rows never share a pixel: x 10 with w 5
// covers 10 to 14. An empty or negative size contains nothing.
bool rect_contains(const RuntimeRect& r, int64_t px, int64_t py) {
    return r.w > 0 && r.h > 0 && px >= r.x && py >= r.y && px - r.x < r.w && py - r.y < r.h;
}

RuntimeLayout runtime_layout(const VortiqRuntimeUi* ui, int32_t width, int32_t height) {
    RuntimeLayout l{};
    const int64_t W = width, H = height;
    // Whole-number scale, at least 1: a height of 480 gives 2 and 1080 gives 4.
    const int64_t s = H < 224 ? 1 : H / 224;
    l.scale = s;
    l.margin = 8 * s;
    l.touch = (ui->config.layout_flags & 1) ? 1 : 0;
    int64_t pw = 244 * s < W - 12 * s ? 244 * s : W - 12 * s;
    if (pw <= 0) pw = 1;
    l.panel = {(W - pw) / 2, 6 * s, pw, H - 12 * s};

    char heading[512];
    heading[0] = 0;
    if (in_folder(ui))
        vortiq_runtime_ui_page_title(ui, heading, sizeof heading);
    else
        copy_cut(heading, sizeof heading, ui->config.subtitle);
    if (heading[0]) {
        size_t n =
            ascii_count(ui->config.title ? ui->config.title : "Settings") + ascii_count(heading);
        // The heading moves to a second line when it cannot share the title's. At scale 1 with a
        // 244-pixel panel, 4 + 6 * n may reach 228, so 37 characters fit and 38 add the extra
        // line.
        if (4 * s + 6 * s * static_cast<int64_t>(n) > pw - 16 * s) l.header_extra = 10 * s;
    }
    l.list_top = 38 * s + l.header_extra;
    l.list_bottom = H - 6 * s - (l.touch ? 32 : 28) * s;
    l.row_height = (l.touch ? 26 : 15) * s;
    l.visible_rows = (l.list_bottom - l.list_top) / l.row_height;
    // Keeps at least one row when the list area is too short or negative; the unsigned cast below
    // would turn a negative count into a huge one.
    if (l.visible_rows < 1) l.visible_rows = 1;

    uint64_t selected = 0;
    if (ui->in_section) {
        l.total_rows = section_valid(ui) ? page_walk(ui, kCountEntries, nullptr) : 0;
        selected = ui->selected_row;
    } else {
        l.total_rows = ui->section_count;
        selected = ui->current_section;
    }
    uint64_t visible = static_cast<uint64_t>(l.visible_rows);
    // No scroll position is stored. The window stays at the top until the selection passes it,
    // then holds the selection on the last visible line: with 11 visible rows, selecting row 11
    // makes row 1 the first.
    l.first_visible = selected >= visible ? selected - visible + 1 : 0;

    int64_t bw = (pw - 28 * s) / 4;
    for (int k = 0; k < 4; ++k)
        l.buttons[k] = {l.panel.x + 8 * s + k * (bw + 4 * s), l.list_bottom + s, bw, 22 * s};
    return l;
}

extern "C" {

// Returns 1 when the menu takes the input and 0 when it is left to the caller. An open menu takes
// releases and unknown actions too; a closed one reacts only to a fresh MENU press.
int vortiq_runtime_ui_handle_input(VortiqRuntimeUi* ui, int action, int pressed, int repeat) {
    if (!ui) return 0;
    // Any action between a pointer press and its release cancels the tap.
    ui->pointer_armed = 0;
    if (!ui->open) {
        if (action != VORTIQ_RUNTIME_UI_MENU || !pressed || repeat) return 0;
        open_menu(ui);
        return 1;
    }
    if (!pressed) return 1;
    switch (action) {
    case VORTIQ_RUNTIME_UI_MENU:
        if (!repeat) vortiq_runtime_ui_close(ui);
        break;
    case VORTIQ_RUNTIME_UI_BACK:
        // A held key must not leave several levels in one go, so each press goes up one: folder,
        // section page, section list, closed.
        if (repeat) break;
        if (in_folder(ui))
            vortiq_runtime_ui_leave_folder(ui);
        else if (ui->in_section)
            reset_to_list(ui);
        else
            vortiq_runtime_ui_close(ui);
        break;
    case VORTIQ_RUNTIME_UI_UP:
    case VORTIQ_RUNTIME_UI_DOWN: {
        bool up = action == VORTIQ_RUNTIME_UI_UP;
        if (ui->in_section) {
            move_page_selection(ui, up);
        } else if (ui->section_count) {
            uint64_t n = ui->section_count, c = ui->current_section < n ? ui->current_section : 0;
            ui->current_section = up ? (c == 0 ? n - 1 : c - 1) : (c + 1 >= n ? 0 : c + 1);
        }
        break;
    }
    case VORTIQ_RUNTIME_UI_LEFT:
    case VORTIQ_RUNTIME_UI_RIGHT:
        if (ui->in_section)
            vortiq_runtime_ui_adjust_current(ui, action == VORTIQ_RUNTIME_UI_LEFT ? -1 : 1, 0,
                                             repeat);
        break;
    case VORTIQ_RUNTIME_UI_ACCEPT:
        if (ui->in_section)
            vortiq_runtime_ui_adjust_current(ui, 1, 1, repeat);
        else if (!repeat && section_valid(ui))
            enter_section_at(ui, ui->current_section);
        break;
    default: break;
    }
    return 1;
}

// A positive event is a press or hold, zero a release and a negative one a cancel.
int vortiq_runtime_ui_handle_pointer(VortiqRuntimeUi* ui, int32_t frame_width, int32_t frame_height,
                                     int32_t x, int32_t y, int event) {
    if (!ui) return 0;
    if (event < 0 || !ui->open) {
        ui->pointer_armed = 0;
        return ui->open;
    }
    if (frame_width <= 0 || frame_height <= 0) {
        ui->pointer_armed = 0;
        return 1;
    }
    RuntimeLayout l = runtime_layout(ui, frame_width, frame_height);
    Hit hit = pointer_target(ui, l, x, y);
    if (event > 0) {
        // Only the first press sample is recorded, so sliding elsewhere and releasing there does
        // nothing, while sliding back still counts as a tap.
        if (!ui->pointer_armed) {
            ui->pointer_armed = 1;
            ui->pointer_target = hit.target;
            ui->pointer_row = hit.row;
        }
        return 1;
    }
    bool same = ui->pointer_armed && ui->pointer_target == hit.target && ui->pointer_row == hit.row;
    ui->pointer_armed = 0;
    if (same) act(ui, hit);
    return 1;
}

uint64_t vortiq_runtime_ui_view_row_count(const VortiqRuntimeUi* ui) {
    if (!ui) return 0;
    if (!ui->in_section) return ui->section_count;
    return section_valid(ui) ? page_walk(ui, kCountEntries, nullptr) : 0;
}

uint64_t vortiq_runtime_ui_view_selected_row(const VortiqRuntimeUi* ui) {
    if (!ui) return 0;
    return ui->in_section ? ui->selected_row : ui->current_section;
}

// On failure the caller's row is left untouched. Sections and folders come back enabled, with a
// null item and an empty value from the memset.
int vortiq_runtime_ui_view_row(const VortiqRuntimeUi* ui, uint64_t index, VortiqRuntimeUiRow* row) {
    if (!ui || !row) return 0;
    if (ui->in_section && !section_valid(ui)) return 0;
    if (index >= vortiq_runtime_ui_view_row_count(ui)) return 0;
    std::memset(row, 0, sizeof *row);
    row->enabled = 1;
    if (!ui->in_section) {
        copy_cut(row->label, sizeof row->label, ui->section_names[index]);
        return 1;
    }
    PageEntry e{};
    page_walk(ui, index, &e);
    if (!e.item) {
        // The folder name is a slice of a longer path, so it has no terminator of its own and is
        // copied by length.
        size_t n = e.folder_len < sizeof row->label - 1 ? e.folder_len : sizeof row->label - 1;
        std::memcpy(row->label, e.folder, n);
        row->label[n] = 0;
        return 1;
    }
    row->item = e.item;
    copy_cut(row->label, sizeof row->label, e.item->label);
    row->enabled = vortiq_runtime_ui_item_enabled(ui, e.item);
    item_value(ui, e.item, row->value); // a text item's value is its text, as the value text is
    return 1;
}

} // extern "C"
