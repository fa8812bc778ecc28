/* vortiq_runtime_ui_*: the in-game settings menu. Results: 1 or 0, counts, pointers or null;
   no error texts. Every entry point accepts a null handle (it does nothing and returns 0 or
   null) except vortiq_runtime_ui_item_enabled and vortiq_runtime_ui_current_value. The caller
   owns the item array and every text it points to; they must outlive the handle. The menu never
   stores a setting: values and texts go through the caller's callbacks, any of which may be
   null. Out buffers are emptied before they are filled, and cut to their capacity. One handle
   is used from one thread; callbacks run inside the call that triggers them. */
#pragma once
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    VORTIQ_RUNTIME_UI_TOGGLE = 0,
    VORTIQ_RUNTIME_UI_INTEGER = 1,
    VORTIQ_RUNTIME_UI_CHOICE = 2,
    VORTIQ_RUNTIME_UI_ACTION = 3,
    VORTIQ_RUNTIME_UI_TEXT = 4
};

/* Menu actions for vortiq_runtime_ui_handle_input. */
enum {
    VORTIQ_RUNTIME_UI_MENU = 0,
    VORTIQ_RUNTIME_UI_BACK = 1,
    VORTIQ_RUNTIME_UI_UP = 2,
    VORTIQ_RUNTIME_UI_DOWN = 3,
    VORTIQ_RUNTIME_UI_LEFT = 4,
    VORTIQ_RUNTIME_UI_RIGHT = 5,
    VORTIQ_RUNTIME_UI_ACCEPT = 6
};

typedef struct VortiqRuntimeUiItem {
    const char* key;
    const char* path; /* "Section" or "Section/Folder/..."; null or empty is "Settings" */
    const char* label;
    const char* help;
    uint32_t type;
    int32_t min;
    int32_t max;
    int32_t step;
    const char* const* choice_labels;
    uint64_t choice_count;
    const int32_t* choice_values; /* null: choice n has the value min + n */
} VortiqRuntimeUiItem;

typedef int (*VortiqRuntimeUiGetValue)(void* user, const VortiqRuntimeUiItem* item, int32_t* out);
typedef int (*VortiqRuntimeUiSetValue)(void* user, const VortiqRuntimeUiItem* item, int32_t value);
typedef int (*VortiqRuntimeUiRunAction)(void* user, const VortiqRuntimeUiItem* item);
typedef int (*VortiqRuntimeUiIsEnabled)(void* user, const VortiqRuntimeUiItem* item);
typedef void (*VortiqRuntimeUiOnChanged)(void* user);
typedef void (*VortiqRuntimeUiOnOpenChanged)(void* user, int open);
typedef int (*VortiqRuntimeUiGetText)(void* user, const VortiqRuntimeUiItem* item, char* buffer,
                                      uint64_t capacity);
typedef int (*VortiqRuntimeUiCommitText)(void* user, const VortiqRuntimeUiItem* item,
                                         const char* text);

typedef struct VortiqRuntimeUiConfig {
    const char* title;
    const char* subtitle;
    const VortiqRuntimeUiItem* items;
    uint64_t item_count;
    void* user_data;
    VortiqRuntimeUiGetValue get_value;
    VortiqRuntimeUiSetValue set_value;
    VortiqRuntimeUiRunAction run_action;
    VortiqRuntimeUiIsEnabled is_enabled;
    VortiqRuntimeUiOnChanged on_changed;
    VortiqRuntimeUiOnOpenChanged on_open_changed;
    VortiqRuntimeUiGetText get_text;
    VortiqRuntimeUiCommitText commit_text;
    const char* theme_key;
    const char* select_label;
    const char* back_label;
    uint32_t layout_flags;     /* bit 0: touch layout */
    uint32_t navigation_flags; /* bit 0: skip disabled rows */
} VortiqRuntimeUiConfig;

typedef struct VortiqRuntimeUiStandardConfig {
    VortiqRuntimeUiConfig base; /* its items and item_count are ignored */
    uint64_t items_mask;
    uint32_t view_modes;
    const char* native_label;
    const char* fixed_wide_label;
    const char* adaptive_label;
    int32_t window_scale_max;
    int32_t resolution_scale_max;
    const VortiqRuntimeUiItem* extra_items;
    uint64_t extra_count;
    int32_t state_slots;
} VortiqRuntimeUiStandardConfig;

typedef struct VortiqRuntimeUiRow {
    const VortiqRuntimeUiItem* item; /* null for section and folder rows */
    char label[96];
    char value[96];
    int32_t enabled;
} VortiqRuntimeUiRow;

typedef struct VortiqRuntimeUi VortiqRuntimeUi;

/* Handle life. */
VortiqRuntimeUi* vortiq_runtime_ui_create(const VortiqRuntimeUiConfig* config);
VortiqRuntimeUi* vortiq_runtime_ui_create_standard(const VortiqRuntimeUiStandardConfig* config);
void vortiq_runtime_ui_destroy(VortiqRuntimeUi* ui);
void vortiq_runtime_ui_open(VortiqRuntimeUi* ui);
void vortiq_runtime_ui_close(VortiqRuntimeUi* ui);
int vortiq_runtime_ui_is_open(const VortiqRuntimeUi* ui);

/* Sections and pages. */
void vortiq_runtime_ui_enter_section(VortiqRuntimeUi* ui, uint64_t index);
int vortiq_runtime_ui_open_section(VortiqRuntimeUi* ui, const char* name);
void vortiq_runtime_ui_leave_section(VortiqRuntimeUi* ui);
uint64_t vortiq_runtime_ui_section_item_count(const VortiqRuntimeUi* ui, uint64_t section);
const VortiqRuntimeUiItem* vortiq_runtime_ui_section_item(const VortiqRuntimeUi* ui,
                                                          uint64_t section, uint64_t n);
uint64_t vortiq_runtime_ui_page_entry_count(const VortiqRuntimeUi* ui);
const VortiqRuntimeUiItem* vortiq_runtime_ui_page_entry(const VortiqRuntimeUi* ui, uint64_t index,
                                                        char* name, uint64_t capacity);
int vortiq_runtime_ui_enter_folder(VortiqRuntimeUi* ui, uint64_t index);
int vortiq_runtime_ui_leave_folder(VortiqRuntimeUi* ui);
void vortiq_runtime_ui_page_title(const VortiqRuntimeUi* ui, char* out, uint64_t capacity);

/* Values and actions. */
int vortiq_runtime_ui_item_enabled(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item);
int vortiq_runtime_ui_current_value(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                    int32_t* out);
void vortiq_runtime_ui_adjust_current(VortiqRuntimeUi* ui, int direction, int activate, int repeat);

/* Text items. */
void vortiq_runtime_ui_current_text(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                    char* buffer, uint64_t capacity);
int vortiq_runtime_ui_commit_text(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                  const char* text);
int vortiq_runtime_ui_wants_text_input(const VortiqRuntimeUi* ui);

/* Look, status and messages. */
void vortiq_runtime_ui_set_backdrop(VortiqRuntimeUi* ui, float dim, float opacity);
void vortiq_runtime_ui_set_status(VortiqRuntimeUi* ui, const char* text);
int vortiq_runtime_ui_confirm(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                              const char* text);
void vortiq_runtime_ui_set_toast(VortiqRuntimeUi* ui, const char* title, const char* body);
int vortiq_runtime_ui_toast_visible(const VortiqRuntimeUi* ui);

/* Input and view queries. Pointer events: > 0 press, 0 release, < 0 cancel. */
int vortiq_runtime_ui_handle_input(VortiqRuntimeUi* ui, int action, int pressed, int repeat);
int vortiq_runtime_ui_handle_pointer(VortiqRuntimeUi* ui, int32_t frame_width, int32_t frame_height,
                                     int32_t x, int32_t y, int event);
uint64_t vortiq_runtime_ui_view_row_count(const VortiqRuntimeUi* ui);
uint64_t vortiq_runtime_ui_view_selected_row(const VortiqRuntimeUi* ui);
int vortiq_runtime_ui_view_row(const VortiqRuntimeUi* ui, uint64_t index, VortiqRuntimeUiRow* row);

/* Renderers. The software one draws into a 0xAARRGGBB frame in place (row after row, pitch
   in bytes) and counts the status line down by one per drawn open frame. The Dear ImGui one
   must be called between the caller's new-frame and render calls; it is built only where the
   library is built with Dear ImGui (window builds). */
void vortiq_runtime_ui_render_argb8888(VortiqRuntimeUi* ui, uint32_t* pixels, int32_t width,
                                       int32_t height, int32_t pitch);
void vortiq_runtime_ui_render_imgui(VortiqRuntimeUi* ui);

#ifdef __cplusplus
}
#endif
