// The menu handle and the helpers its files share: page walking, value texts, the status
// line and the software layout that pointer input and the software renderer both use.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime_menu/vortiq_runtime_ui.h"

constexpr int kFolderDepthMax = 8;
constexpr size_t kFolderPathMax = 191;
constexpr size_t kStatusMax = 47;
constexpr size_t kEditMax = 127;
constexpr size_t kToastTitleMax = 95;
constexpr size_t kToastBodyMax = 319;
constexpr size_t kValueTextSize = 96;
constexpr float kDefaultDim = 150.0f / 255.0f;

// One entry of the current page: an item, or a folder named by a slice of an item's path.
struct PageEntry {
    const VortiqRuntimeUiItem* item;
    const char* folder;
    size_t folder_len;
};

struct VortiqRuntimeUi {
    VortiqRuntimeUiConfig config;
    char** section_names;
    uint64_t section_count;
    uint64_t current_section;
    uint64_t selected_row;
    int open;
    int in_section;
    int pointer_armed;
    int pointer_target;
    uint64_t pointer_row;
    char folder_path[kFolderPathMax + 1];
    int folder_depth;
    uint64_t folder_rows[kFolderDepthMax];
    int32_t status_frames;
    float status_fraction;
    char status[kStatusMax + 1];
    VortiqRuntimeUiItem* owned_items;
    const char** owned_view_labels;
    int32_t* owned_view_values;
    const char** owned_confirm;
    const VortiqRuntimeUiItem* pending;
    int text_editing;
    char edit[kEditMax + 1];
    float dim;
    float opacity;
    char toast_title[kToastTitleMax + 1];
    char toast_body[kToastBodyMax + 1];
    // The current page's entries, worked out again only when the section or folder moves:
    // the items never change, so every query and every drawn frame reads this list.
    mutable PageEntry* page;
    mutable uint64_t page_count;
    mutable uint64_t page_section;
    mutable char page_folder[kFolderPathMax + 1];
    mutable int page_known;
};

constexpr uint64_t kCountEntries = ~uint64_t{0};

bool section_valid(const VortiqRuntimeUi* ui);
// The entry at index, or with kCountEntries the number of entries (returned as the result).
uint64_t page_walk(const VortiqRuntimeUi* ui, uint64_t index, PageEntry* entry);
// Entries first to first + count - 1 (fewer at the page's end) in one walk; returns how many
// were written to out.
uint64_t page_entries(const VortiqRuntimeUi* ui, uint64_t first, uint64_t count, PageEntry* out);
void select_first_row(VortiqRuntimeUi* ui);
void enter_section_at(VortiqRuntimeUi* ui, uint64_t index);
void reset_to_list(VortiqRuntimeUi* ui);
void open_menu(VortiqRuntimeUi* ui);
// The label of a choice item's value, or null when the value has none (or the item no labels).
const char* choice_label(const VortiqRuntimeUiItem* item, int32_t value);
void item_value(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                char out[kValueTextSize]);
void set_status_for(VortiqRuntimeUi* ui, const char* text, int32_t frames);
// True when the folder path is non-empty and a section page is shown.
bool in_folder(const VortiqRuntimeUi* ui);
size_t ascii_count(const char* text);
void copy_cut(char* out, size_t capacity, const char* text);

// Geometry in 64-bit: on the tallest frames sums such as 244 x scale pass 32 bits, and every
// frame size the interface accepts must still lay out exactly.
struct RuntimeRect {
    int64_t x, y, w, h;
};

struct RuntimeLayout {
    int64_t scale;
    int64_t margin;
    int64_t touch;
    int64_t header_extra;
    int64_t list_top;
    int64_t list_bottom;
    int64_t row_height;
    int64_t visible_rows;
    RuntimeRect panel;
    RuntimeRect buttons[4];
    uint64_t total_rows;
    uint64_t first_visible;
};

RuntimeLayout runtime_layout(const VortiqRuntimeUi* ui, int32_t width, int32_t height);
bool rect_contains(const RuntimeRect& r, int64_t px, int64_t py);
