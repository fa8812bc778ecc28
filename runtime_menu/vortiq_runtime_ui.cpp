// The menu model: sections and folders worked out from item paths once a page, navigation
// state, values through the caller's callbacks, the status line, confirmations and the toast.
#include "runtime_menu/vortiq_runtime_ui.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/text_copy.h"
#include "runtime_menu/runtime_ui_internal.h"

namespace {

// Items stay in one flat array, and their paths alone form the tree. vortiq_runtime_ui_create
// collects the section names; current_section and folder_path then name a page, whose entries
// walk_page works out and current_page keeps until either changes. Input arrives at
// vortiq_runtime_ui_adjust_current, which finds selected_row on that page and enters a folder,
// runs an action, starts a text edit or changes a value. Values stay with the caller and are read
// through the callbacks when needed.
const char* const kDefaultSection = "Settings";

// Null or empty is the default section; a leading, doubled or trailing slash is invalid.
const char* effective_path(const VortiqRuntimeUiItem& item) {
    const char* p = item.path;
    if (!p || !*p) return kDefaultSection;
    // An item with such a path gets neither a section nor a place on a page, but it stays in the
    // array and keeps its index.
    if (p[0] == '/' || std::strstr(p, "//")) return nullptr;
    if (p[std::strlen(p) - 1] == '/') return nullptr;
    return p;
}

// Where the page prefix ends in path, or null when the path is not on or below the page.
const char* after_prefix(const VortiqRuntimeUi* ui, const char* path) {
    const char* section = ui->section_names[ui->current_section];
    size_t n = std::strlen(section);
    if (std::strncmp(path, section, n) != 0) return nullptr;
    const char* rest = path + n;
    // On a section's top page the rest is empty for an item of the page and starts with a slash
    // for something deeper. It can also be the tail of a longer name: section "Display" and path
    // "DisplayX/Y" leave "X/Y", which callers have to reject.
    if (!ui->folder_path[0]) return rest;
    if (*rest != '/') return nullptr;
    rest++;
    size_t f = std::strlen(ui->folder_path);
    if (std::strncmp(rest, ui->folder_path, f) != 0) return nullptr;
    return rest + f;
}

bool same_key(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// The status line goes too, because while a confirmation is pending it holds the prompt.
void clear_pending(VortiqRuntimeUi* ui) {
    ui->status[0] = 0;
    ui->status_frames = 0;
    ui->status_fraction = 0.0f;
    ui->pending = nullptr;
}

void notify_open(VortiqRuntimeUi* ui, int open) {
    if (ui->config.on_open_changed) ui->config.on_open_changed(ui->config.user_data, open);
}

// The message replaces any prompt on the status line, so the confirmation that belonged to it is
// dropped as well.
void saved(VortiqRuntimeUi* ui, const char* text) {
    set_status_for(ui, text, 90);
    ui->pending = nullptr;
}

// The text is found by position, so item must point into config.items and not to a copy.
const char* confirm_text_for(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item) {
    if (!ui->owned_confirm) return nullptr;
    uint64_t index = static_cast<uint64_t>(item - ui->config.items);
    return index < ui->config.item_count ? ui->owned_confirm[index] : nullptr;
}

// Floor modulo, so a value below the choice range still lands inside it.
int64_t wrap(int64_t v, int64_t n) {
    // In C++ the remainder takes the sign of v: -1 % 3 is -1, which becomes 2.
    int64_t r = v % n;
    return r < 0 ? r + n : r;
}

// Reads the value, works out the next one in 64 bits so that stepping cannot overflow, and writes
// it back only if it differs. A value already at its end is therefore neither written nor reported
// as saved.
void adjust_value(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item, int direction, int repeat) {
    const VortiqRuntimeUiConfig& c = ui->config;
    if (!c.set_value || !c.get_value) return;
    int32_t value = 0;
    if (!c.get_value(c.user_data, item, &value)) return;
    int64_t next = value;
    bool back = direction < 0;
    if (item->type == VORTIQ_RUNTIME_UI_TOGGLE) {
        // A held key would flip the toggle back and forth, so only a fresh press counts. The
        // direction has no effect on a toggle.
        if (repeat) return;
        next = value == 0 ? 1 : 0;
    } else if (item->type == VORTIQ_RUNTIME_UI_CHOICE) {
        // Without a count the length comes from the range, so 0 to 2 makes 3 choices. The cap
        // keeps the count within the signed type with room for the sums below.
        int64_t n = item->choice_count ? static_cast<int64_t>(item->choice_count > INT64_MAX / 4
                                                                  ? INT64_MAX / 4
                                                                  : item->choice_count)
                                       : int64_t{item->max} - item->min + 1;
        if (n < 1) return;
        // Without a count the value list has no known length, so it is not read.
        if (item->choice_values && item->choice_count) {
            // A value that is not in the list is treated as the first entry. With values 0 and 2
            // and a current value of 2, stepping forward goes from index 1 to wrap(2, 2) = 0,
            // which is value 0.
            int64_t index = 0;
            for (int64_t i = 0; i < n; ++i) {
                if (item->choice_values[i] == value) {
                    index = i;
                    break;
                }
            }
            next = item->choice_values[wrap(index + (back ? -1 : 1), n)];
        } else {
            // Wraps relative to min: with 4 choices from 1, stepping back from 1 gives wrap(-1, 4)
            // = 3 and so value 4.
            next = item->min + wrap(int64_t{value} - item->min + (back ? -1 : 1), n);
        }
    } else {
        // Integers stop at the ends instead of wrapping: 98 with step 5 and max 100 becomes 103,
        // then 100. A step below 1 counts as 1, so the item can still be moved.
        int64_t step = item->step < 1 ? 1 : item->step;
        next = back ? int64_t{value} - step : int64_t{value} + step;
        if (next < item->min) next = item->min;
        if (next > item->max) next = item->max;
    }
    // A choice without a value list may step past the 32-bit range when min is near its top.
    if (next < INT32_MIN || next > INT32_MAX || next == value) return;
    // If the callback refuses the value, the status line stays as it is and on_changed is not
    // called.
    if (!c.set_value(c.user_data, item, static_cast<int32_t>(next))) return;
    saved(ui, "Saved");
    if (c.on_changed) c.on_changed(c.user_data);
}

} // namespace

// Bytes from 128 up are not counted, so a UTF-8 character outside ASCII adds nothing, however many
// bytes it has. Null counts as empty.
size_t ascii_count(const char* text) {
    size_t n = 0;
    for (const char* p = text; p && *p; ++p) n += static_cast<unsigned char>(*p) < 128;
    return n;
}

void copy_cut(char* out, size_t capacity, const char* text) { plat_text_copy(out, capacity, text); }

// Also false when no item gave a usable section, since index 0 is then already out of range.
bool section_valid(const VortiqRuntimeUi* ui) { return ui->current_section < ui->section_count; }

bool in_folder(const VortiqRuntimeUi* ui) { return ui->in_section && ui->folder_path[0]; }

namespace {

// Calls visit(index, entry) for the page's entries in order until it returns false; returns
// the number of entries visited.
template <typename Visit>
uint64_t walk_page(const VortiqRuntimeUi* ui, Visit visit) {
    if (!section_valid(ui)) return 0;
    const VortiqRuntimeUiItem* items = ui->config.items;
    uint64_t counter = 0;
    for (uint64_t i = 0; i < ui->config.item_count; ++i) {
        const char* path = effective_path(items[i]);
        if (!path) continue;
        const char* rest = after_prefix(ui, path);
        if (!rest) continue;
        PageEntry e{&items[i], nullptr, 0};
        if (*rest) {
            // Rejects the longer names that after_prefix lets through, such as "DisplayX" on the
            // page of "Display".
            if (*rest != '/') continue;
            e.item = nullptr;
            e.folder = rest + 1;
            // The name is a stretch of the item's path without a terminator of its own, so it has
            // to be used together with folder_len.
            e.folder_len = std::strcspn(e.folder, "/");
            bool seen = false;
            // A folder appears once, at the place of the first item in it: "Display/Color/Gamma"
            // and "Display/Color/Tint" give one entry "Color". Comparing lengths as well as bytes
            // keeps "Color" and "Colors" apart.
            for (uint64_t j = 0; j < i && !seen; ++j) {
                const char* other = effective_path(items[j]);
                const char* orest = other ? after_prefix(ui, other) : nullptr;
                if (!orest || *orest != '/') continue;
                seen = std::strcspn(orest + 1, "/") == e.folder_len &&
                       std::strncmp(orest + 1, e.folder, e.folder_len) == 0;
            }
            if (seen) continue;
        }
        if (!visit(counter++, e)) return counter;
    }
    return counter;
}

} // namespace

namespace {

// The current page's entries, from the list kept in the handle when it is still for this
// section and folder.
const PageEntry* current_page(const VortiqRuntimeUi* ui, uint64_t* count) {
    *count = 0;
    if (!section_valid(ui)) return nullptr;
    // The kept list depends on section and folder only. Changing an item's path after the page was
    // listed would not be noticed here.
    if (!ui->page_known || ui->page_section != ui->current_section ||
        std::strcmp(ui->page_folder, ui->folder_path) != 0) {
        // An item yields at most one entry and the array has room for item_count of them, so the
        // index stays in bounds.
        ui->page_count = walk_page(ui, [&](uint64_t at, const PageEntry& e) {
            ui->page[at] = e;
            return true;
        });
        ui->page_section = ui->current_section;
        std::memcpy(ui->page_folder, ui->folder_path, sizeof ui->page_folder);
        ui->page_known = 1;
    }
    *count = ui->page_count;
    return ui->page;
}

} // namespace

// Answers two questions: kCountEntries asks for the number of entries, any other index asks
// whether that entry exists. Callers with an index from outside must rule out kCountEntries first,
// or a count would pass for a found entry that was never filled in.
uint64_t page_walk(const VortiqRuntimeUi* ui, uint64_t index, PageEntry* entry) {
    uint64_t count = 0;
    const PageEntry* page = current_page(ui, &count);
    if (index == kCountEntries) return count;
    if (index >= count) return 0;
    if (entry) *entry = page[index];
    return 1;
}

uint64_t page_entries(const VortiqRuntimeUi* ui, uint64_t first, uint64_t count, PageEntry* out) {
    uint64_t total = 0;
    const PageEntry* page = current_page(ui, &total);
    if (first >= total) return 0;
    // Compares with what is left instead of adding first and count, which could overflow. With 10
    // entries, first 8 and count 5, it copies 2.
    const uint64_t written = count < total - first ? count : total - first;
    for (uint64_t i = 0; i < written; ++i) out[i] = page[first + i];
    return written;
}

// With bit 0 of navigation_flags set, the cursor skips disabled items at the top of the page.
// Folders always qualify, and if nothing does the cursor stays on row 0.
void select_first_row(VortiqRuntimeUi* ui) {
    ui->selected_row = 0;
    if (!(ui->config.navigation_flags & 1) || !section_valid(ui)) return;
    uint64_t n = page_walk(ui, kCountEntries, nullptr);
    for (uint64_t r = 0; r < n; ++r) {
        PageEntry e{};
        page_walk(ui, r, &e);
        if (!e.item || vortiq_runtime_ui_item_enabled(ui, e.item)) {
            ui->selected_row = r;
            return;
        }
    }
}

// Does not check the index, so callers must. The folder has to be cleared before select_first_row,
// which looks at the page these fields name.
void enter_section_at(VortiqRuntimeUi* ui, uint64_t index) {
    ui->current_section = index;
    ui->in_section = 1;
    ui->folder_path[0] = 0;
    ui->folder_depth = 0;
    select_first_row(ui);
}

void reset_to_list(VortiqRuntimeUi* ui) {
    ui->in_section = 0;
    ui->selected_row = 0;
    ui->folder_path[0] = 0;
    ui->folder_depth = 0;
}

// Opening an open menu only takes it back to the section list. The callback runs last, when the
// handle already reads as open.
void open_menu(VortiqRuntimeUi* ui) {
    reset_to_list(ui);
    if (ui->open) return;
    ui->pointer_armed = 0;
    ui->open = 1;
    notify_open(ui, 1);
}

void set_status_for(VortiqRuntimeUi* ui, const char* text, int32_t frames) {
    copy_cut(ui->status, sizeof ui->status, text);
    // An empty text gets no display time, and confirmations depend on this count not being 0.
    ui->status_frames = ui->status[0] ? frames : 0;
    ui->status_fraction = 0.0f;
}

// With a value list the first match gives the index; without one it is the distance from min, so
// min 1 and value 3 pick label 2. A value outside the choices gives null.
const char* choice_label(const VortiqRuntimeUiItem* item, int32_t value) {
    if (!item->choice_labels) return nullptr;
    int64_t index = -1;
    if (item->choice_values) {
        for (uint64_t i = 0; i < item->choice_count && index < 0; ++i)
            if (item->choice_values[i] == value) index = static_cast<int64_t>(i);
    } else if (value >= item->min) {
        index = int64_t{value} - item->min;
    }
    if (index < 0 || static_cast<uint64_t>(index) >= item->choice_count) return nullptr;
    return item->choice_labels[index]; // a null label reads as a missing one
}

void item_value(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                char out[kValueTextSize]) {
    const VortiqRuntimeUiConfig& c = ui->config;
    out[0] = 0;
    if (item->type == VORTIQ_RUNTIME_UI_ACTION) {
        copy_cut(out, kValueTextSize, ">");
        return;
    }
    if (item->type == VORTIQ_RUNTIME_UI_TEXT) {
        if (c.get_text && !c.get_text(c.user_data, item, out, kValueTextSize)) out[0] = 0;
        // Ends the text even if the callback filled the whole buffer.
        out[kValueTextSize - 1] = 0;
        return;
    }
    int32_t value = 0;
    if (!c.get_value || !c.get_value(c.user_data, item, &value)) {
        copy_cut(out, kValueTextSize, "?");
        return;
    }
    if (item->type == VORTIQ_RUNTIME_UI_TOGGLE) {
        copy_cut(out, kValueTextSize, value ? "On" : "Off");
        return;
    }
    // A choice without labels falls through and is shown as a number.
    if (item->type == VORTIQ_RUNTIME_UI_CHOICE && item->choice_labels) {
        const char* label = choice_label(item, value);
        copy_cut(out, kValueTextSize, label ? label : "?");
        return;
    }
    std::snprintf(out, kValueTextSize, "%d", static_cast<int>(value));
}

extern "C" {

VortiqRuntimeUi* vortiq_runtime_ui_create(const VortiqRuntimeUiConfig* config) {
    if (!config || !config->items || config->item_count == 0) return nullptr;
    auto* ui = static_cast<VortiqRuntimeUi*>(std::calloc(1, sizeof(VortiqRuntimeUi)));
    if (!ui) return nullptr;
    // Only the structure is copied. The item array and its strings are read again later, so they
    // must outlive the handle.
    ui->config = *config;
    ui->dim = kDefaultDim;
    ui->opacity = 1.0f;
    // An item adds at most one section and one page entry, so item_count slots are enough for both
    // arrays.
    ui->section_names = static_cast<char**>(std::calloc(config->item_count, sizeof(char*)));
    ui->page = static_cast<PageEntry*>(std::calloc(config->item_count, sizeof(PageEntry)));
    if (!ui->section_names || !ui->page) {
        std::free(ui->section_names);
        std::free(ui->page);
        std::free(ui);
        return nullptr;
    }
    for (uint64_t i = 0; i < config->item_count; ++i) {
        const char* path = effective_path(config->items[i]);
        if (!path) continue;
        // The section is the part before the first slash, so "Graphics/Advanced" belongs to
        // "Graphics". Sections keep the order in which they first appear.
        size_t n = std::strcspn(path, "/");
        bool known = false;
        for (uint64_t s = 0; s < ui->section_count && !known; ++s)
            known = std::strlen(ui->section_names[s]) == n &&
                    std::strncmp(ui->section_names[s], path, n) == 0;
        if (known) continue;
        char* name = static_cast<char*>(std::malloc(n + 1));
        if (!name) continue; // a name that cannot be kept is left out, the menu still works
        std::memcpy(name, path, n);
        name[n] = 0;
        ui->section_names[ui->section_count++] = name;
    }
    return ui;
}

void vortiq_runtime_ui_destroy(VortiqRuntimeUi* ui) {
    if (!ui) return;
    // Comes before the frees, so the callback can still use the handle.
    if (ui->open) notify_open(ui, 0);
    for (uint64_t s = 0; s < ui->section_count; ++s) std::free(ui->section_names[s]);
    std::free(ui->section_names);
    std::free(ui->page);
    // These four are set only by vortiq_runtime_ui_create_standard and are null otherwise. Items
    // passed directly to vortiq_runtime_ui_create stay the caller's.
    std::free(ui->owned_items);
    std::free(ui->owned_view_labels);
    std::free(ui->owned_view_values);
    std::free(ui->owned_confirm);
    std::free(ui);
}

void vortiq_runtime_ui_open(VortiqRuntimeUi* ui) {
    if (ui) open_menu(ui);
}

void vortiq_runtime_ui_close(VortiqRuntimeUi* ui) {
    if (!ui) return;
    ui->text_editing = 0;
    // Only a confirmation prompt is wiped; a message such as "Saved" keeps its remaining time.
    if (ui->pending) clear_pending(ui);
    if (!ui->open) return;
    ui->folder_path[0] = 0;
    ui->pointer_armed = 0;
    ui->open = 0;
    ui->in_section = 0;
    ui->folder_depth = 0;
    notify_open(ui, 0);
}

int vortiq_runtime_ui_is_open(const VortiqRuntimeUi* ui) { return ui && ui->open ? 1 : 0; }

void vortiq_runtime_ui_enter_section(VortiqRuntimeUi* ui, uint64_t index) {
    if (ui && index < ui->section_count) enter_section_at(ui, index);
}

int vortiq_runtime_ui_open_section(VortiqRuntimeUi* ui, const char* name) {
    if (!ui || !name) return 0;
    for (uint64_t s = 0; s < ui->section_count; ++s) {
        if (std::strcmp(ui->section_names[s], name) != 0) continue;
        // The order matters, because open_menu goes back to the section list and would undo the
        // entry. The open callback therefore runs before the section is entered.
        open_menu(ui);
        enter_section_at(ui, s);
        return 1;
    }
    return 0;
}

void vortiq_runtime_ui_leave_section(VortiqRuntimeUi* ui) {
    if (ui) reset_to_list(ui);
}

// Compares the whole path with the section name, so items inside folders are not counted.
uint64_t vortiq_runtime_ui_section_item_count(const VortiqRuntimeUi* ui, uint64_t section) {
    if (!ui || section >= ui->section_count) return 0;
    uint64_t n = 0;
    for (uint64_t i = 0; i < ui->config.item_count; ++i) {
        const char* p = ui->config.items[i].path;
        n += p && *p && std::strcmp(p, ui->section_names[section]) == 0;
    }
    return n;
}

const VortiqRuntimeUiItem* vortiq_runtime_ui_section_item(const VortiqRuntimeUi* ui,
                                                          uint64_t section, uint64_t n) {
    if (!ui || section >= ui->section_count) return nullptr;
    for (uint64_t i = 0; i < ui->config.item_count; ++i) {
        const char* p = ui->config.items[i].path;
        // The countdown runs only on a match, so n counts the section's items and not positions in
        // the array.
        if (p && *p && std::strcmp(p, ui->section_names[section]) == 0 && n-- == 0)
            return &ui->config.items[i];
    }
    return nullptr;
}

uint64_t vortiq_runtime_ui_page_entry_count(const VortiqRuntimeUi* ui) {
    return ui ? page_walk(ui, kCountEntries, nullptr) : 0;
}

// Null stands for a folder as well as for no entry; a name that is no longer empty tells them
// apart. The name is cut to fit, so "Color" with capacity 4 becomes "Col".
const VortiqRuntimeUiItem* vortiq_runtime_ui_page_entry(const VortiqRuntimeUi* ui, uint64_t index,
                                                        char* name, uint64_t capacity) {
    if (name && capacity) name[0] = 0;
    PageEntry e{};
    if (!ui || index == kCountEntries || !page_walk(ui, index, &e)) return nullptr;
    if (e.item) return e.item;
    if (name && capacity) {
        size_t n = e.folder_len < capacity - 1 ? e.folder_len : static_cast<size_t>(capacity - 1);
        std::memcpy(name, e.folder, n);
        name[n] = 0;
    }
    return nullptr;
}

int vortiq_runtime_ui_enter_folder(VortiqRuntimeUi* ui, uint64_t index) {
    if (!ui || ui->folder_depth >= kFolderDepthMax || !section_valid(ui)) return 0;
    PageEntry e{};
    if (index == kCountEntries || !page_walk(ui, index, &e) || e.item || e.folder_len == 0)
        return 0;
    size_t old = std::strlen(ui->folder_path);
    // The length with the joining slash: "Color" below "Video" needs 5 + 1 + 5 = 11. A path over
    // the limit is refused before anything is changed, as a cut one would name another page.
    size_t grown = old + (old ? 1 : 0) + e.folder_len;
    if (grown > kFolderPathMax) return 0;
    // The folder name points into an item path, never into folder_path, so appending is safe.
    char* w = ui->folder_path + old;
    if (old) *w++ = '/';
    std::memcpy(w, e.folder, e.folder_len);
    w[e.folder_len] = 0;
    // Remembers the row the folder was entered from, so leaving it puts the cursor back there.
    ui->folder_rows[ui->folder_depth++] = index;
    select_first_row(ui);
    return 1;
}

int vortiq_runtime_ui_leave_folder(VortiqRuntimeUi* ui) {
    if (!ui || !ui->folder_path[0]) return 0;
    char* slash = std::strrchr(ui->folder_path, '/');
    if (slash)
        *slash = 0;
    else
        ui->folder_path[0] = 0;
    // Each folder entered pushed one row, so taking off one path part goes with taking off one
    // row.
    ui->selected_row = ui->folder_depth > 0 ? ui->folder_rows[--ui->folder_depth] : 0;
    return 1;
}

void vortiq_runtime_ui_page_title(const VortiqRuntimeUi* ui, char* out, uint64_t capacity) {
    if (!out || capacity == 0) return;
    out[0] = 0;
    if (!ui || !section_valid(ui)) return;
    uint64_t pos = 0;
    auto put = [&](const char* text) {
        for (const char* p = text; *p; ++p) {
            // Leaves room for a whole " > " and the terminator, so a separator is never split.
            // Plain letters obey the same bound: capacity 8 cuts "Display" to "Disp".
            if (pos + 4 >= capacity) return false;
            if (*p == '/') {
                std::memcpy(out + pos, " > ", 3);
                pos += 3;
            } else {
                out[pos++] = *p;
            }
        }
        return true;
    };
    // Stops at the first part that does not fit. The slash put between section and folder is
    // turned into a separator like those inside the path.
    if (put(ui->section_names[ui->current_section]) && ui->folder_path[0] && put("/"))
        put(ui->folder_path);
    out[pos] = 0;
}

// Window scale is disabled while the fullscreen item has a value other than 0, whatever is_enabled
// would say. If that value cannot be read, or for other items, the callback decides, and without
// one the item is enabled. The handle must not be null.
int vortiq_runtime_ui_item_enabled(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item) {
    const VortiqRuntimeUiConfig& c = ui->config;
    if (item && item->key && std::strcmp(item->key, "display.window_scale") == 0 && c.get_value) {
        for (uint64_t i = 0; i < c.item_count; ++i) {
            const VortiqRuntimeUiItem& f = c.items[i];
            if (!f.key || std::strcmp(f.key, "display.fullscreen") != 0) continue;
            int32_t value = 0;
            if (c.get_value(c.user_data, &f, &value) && value != 0) return 0;
            break;
        }
    }
    if (!c.is_enabled) return 1;
    return c.is_enabled(c.user_data, item) ? 1 : 0;
}

int vortiq_runtime_ui_current_value(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                    int32_t* out) {
    if (!out || !ui->config.get_value) return 0;
    return ui->config.get_value(ui->config.user_data, item, out) ? 1 : 0;
}

// Handles both stepping and pressing on the selected row. Folders, actions and text items respond
// only to a fresh press, while choices and integers also follow a held key.
void vortiq_runtime_ui_adjust_current(VortiqRuntimeUi* ui, int direction, int activate,
                                      int repeat) {
    if (!ui || !section_valid(ui)) return;
    PageEntry e{};
    if (ui->selected_row == kCountEntries || !page_walk(ui, ui->selected_row, &e)) return;
    bool press = activate && !repeat;
    if (!e.item) {
        if (press) vortiq_runtime_ui_enter_folder(ui, ui->selected_row);
        return;
    }
    const VortiqRuntimeUiItem* item = e.item;
    if (!vortiq_runtime_ui_item_enabled(ui, item)) return;
    const VortiqRuntimeUiConfig& c = ui->config;
    if (item->type == VORTIQ_RUNTIME_UI_ACTION) {
        if (!press || !c.run_action) return;
        const char* confirm = confirm_text_for(ui, item);
        if (confirm) {
            // The second press counts only for the same key and while the prompt still has time
            // left. Otherwise the prompt is shown again and the action waits.
            if (ui->pending && ui->status_frames != 0 && same_key(ui->pending->key, item->key)) {
                ui->pending = nullptr;
            } else {
                set_status_for(ui, confirm, 180);
                ui->pending = item;
                return;
            }
        }
        if (c.run_action(c.user_data, item)) saved(ui, "Done");
        return;
    }
    if (item->type == VORTIQ_RUNTIME_UI_TEXT) {
        if (!press) return;
        // Editing works on a copy in the handle, which starts empty if the callback gives no text.
        // The caller's text changes only through vortiq_runtime_ui_commit_text.
        ui->edit[0] = 0;
        if (c.get_text && !c.get_text(c.user_data, item, ui->edit, sizeof ui->edit))
            ui->edit[0] = 0;
        ui->edit[sizeof ui->edit - 1] = 0;
        ui->text_editing = 1;
        return;
    }
    adjust_value(ui, item, direction, repeat);
}

void vortiq_runtime_ui_current_text(const VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                    char* buffer, uint64_t capacity) {
    if (!buffer || capacity == 0) return;
    buffer[0] = 0;
    if (!ui || !item || !ui->config.get_text) return;
    if (!ui->config.get_text(ui->config.user_data, item, buffer, capacity)) buffer[0] = 0;
    buffer[capacity - 1] = 0;
}

int vortiq_runtime_ui_commit_text(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                                  const char* text) {
    if (!ui || !item || !text || !ui->config.commit_text) return 0;
    if (!ui->config.commit_text(ui->config.user_data, item, text)) return 0;
    saved(ui, "Saved");
    if (ui->config.on_changed) ui->config.on_changed(ui->config.user_data);
    return 1;
}

int vortiq_runtime_ui_wants_text_input(const VortiqRuntimeUi* ui) {
    return ui && ui->open && ui->text_editing ? 1 : 0;
}

void vortiq_runtime_ui_set_backdrop(VortiqRuntimeUi* ui, float dim, float opacity) {
    if (!ui) return;
    auto unit = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    ui->dim = unit(dim);
    ui->opacity = unit(opacity);
}

void vortiq_runtime_ui_set_status(VortiqRuntimeUi* ui, const char* text) {
    if (!ui) return;
    set_status_for(ui, text, 180);
    // The new text hides any prompt, so the next press must ask again.
    ui->pending = nullptr;
}

// Gives callers the same two-press rule for their own items: 0 after showing the prompt, 1 on the
// repeat. A run_action callback that gets 0 should return 0 itself, because success would write
// "Done" over the prompt and drop the pending item.
int vortiq_runtime_ui_confirm(VortiqRuntimeUi* ui, const VortiqRuntimeUiItem* item,
                              const char* text) {
    if (!ui || !item) return 0;
    if (ui->pending && ui->status_frames != 0 && same_key(ui->pending->key, item->key)) {
        ui->pending = nullptr;
        return 1;
    }
    set_status_for(ui, text ? text : "Press again to confirm", 180);
    ui->pending = item;
    return 0;
}

// Both parts are replaced together. The toast counts as visible while either holds text, so two
// empty strings hide it.
void vortiq_runtime_ui_set_toast(VortiqRuntimeUi* ui, const char* title, const char* body) {
    if (!ui) return;
    copy_cut(ui->toast_title, sizeof ui->toast_title, title);
    copy_cut(ui->toast_body, sizeof ui->toast_body, body);
}

int vortiq_runtime_ui_toast_visible(const VortiqRuntimeUi* ui) {
    return ui && (ui->toast_title[0] || ui->toast_body[0]) ? 1 : 0;
}

} // extern "C"
