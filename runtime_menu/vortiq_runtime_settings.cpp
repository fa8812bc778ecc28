// The standard in-game settings menu: the items every runtime of the family shares, picked
// by mask bits, with the caller's own items appended.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"

namespace {

// Builds a menu from a fixed table of items and hands it to vortiq_runtime_ui_create. The mask is
// first turned into an upper bound for the item count, then the arrays are allocated, the chosen
// rows are copied in table order and the caller's items follow. Until the menu exists the arrays
// belong to a local Owned; afterwards the handle holds them and vortiq_runtime_ui_destroy frees
// them. The label arrays here are static and are only pointed to.
const char* const kFullscreenLabels[] = {"Windowed", "Borderless", "Exclusive"};
const char* const kTextureLabels[] = {"Nearest", "Linear"};
const char* const kVideoLabels[] = {"Nearest", "Bilinear", "Sharp", "Bicubic"};

// These bits get special handling below. The numbers must match the bit column of kStandard, and
// kDimBit selects two rows there, dimming and opacity.
enum { kViewModeBit = 2, kDimBit = 19, kReturnBit = 17, kQuitBit = 18 };

// One table row. Rows may share a bit, and their order in the table is their order in the menu. A
// null confirm means the item acts on the first press.
struct Standard {
    int bit;
    const char* key;
    const char* path;
    const char* label;
    uint32_t type;
    int32_t min, max, step;
    const char* const* choices;
    uint64_t choice_count;
    const char* help;
    const char* confirm;
};

constexpr uint32_t T = VORTIQ_RUNTIME_UI_TOGGLE, I = VORTIQ_RUNTIME_UI_INTEGER,
                   C = VORTIQ_RUNTIME_UI_CHOICE, A = VORTIQ_RUNTIME_UI_ACTION;

// Maxima of -1 are filled from the configuration; the view-mode choices are built per menu.
const Standard kStandard[] = {
    {0, "display.fullscreen", "Display", "Fullscreen", C, 0, 2, 1, kFullscreenLabels, 3,
     "Choose windowed or fullscreen output.", nullptr},
    {1, "display.window_scale", "Display", "Window scale", I, 1, -1, 1, nullptr, 0,
     "Resize the window in native-size steps.", nullptr},
    {2, "display.view_mode", "Display", "View mode", C, 0, 2, 1, nullptr, 0,
     "Native, fixed widescreen, or live window aspect.", nullptr},
    {3, "display.widescreen_hud", "Display", "Edge HUD", T, 0, 1, 1, nullptr, 0,
     "Anchor status groups to widescreen edges.", nullptr},
    {19, "display.menu_dim", "Display", "Game dimming", I, 0, 100, 10, nullptr, 0,
     "How dark the game gets behind a menu.", nullptr},
    {19, "display.menu_opacity", "Display", "Menu opacity", I, 0, 100, 10, nullptr, 0,
     "How solid the menus' backgrounds are.", nullptr},
    {4, "graphics.integer_scale", "Graphics", "Integer scaling", T, 0, 1, 1, nullptr, 0,
     "Snap output to whole native-pixel multiples.", nullptr},
    {5, "graphics.linear_filter", "Graphics", "Linear filter", T, 0, 1, 1, nullptr, 0,
     "Smooth the final game image.", nullptr},
    {6, "graphics.texture_filter", "Graphics", "Texture filtering", C, 0, 1, 1, kTextureLabels, 2,
     "Choose nearest or linear sampling.", nullptr},
    {16, "graphics.fmv_filter", "Graphics", "FMV filtering", C, 0, 3, 1, kVideoLabels, 4,
     "Choose how full-motion video is scaled up.", nullptr},
    {7, "graphics.resolution_scale", "Graphics", "Resolution scale", I, 1, -1, 1, nullptr, 0,
     "Set the internal rendering resolution.", nullptr},
    {8, "graphics.color_correction", "Graphics", "Color correction", T, 0, 1, 1, nullptr, 0,
     "Use display-aware handheld color correction.", nullptr},
    {9, "graphics.lcd_ghosting", "Graphics", "LCD ghosting", T, 0, 1, 1, nullptr, 0,
     "Simulate the original LCD response.", nullptr},
    {10, "audio.enabled", "Audio", "Audio", T, 0, 1, 1, nullptr, 0,
     "Enable or mute game audio output.", nullptr},
    {11, "audio.volume", "Audio", "Volume", I, 0, 100, 5, nullptr, 0,
     "Set the in-game mixer volume.", nullptr},
    {12, "system.resume", "System", "Resume game", A, 0, 0, 0, nullptr, 0,
     "Close settings and return to the game.", nullptr},
    {21, "system.state_slot", "System", "State slot", I, 1, -1, 1, nullptr, 0,
     "The slot Save state and Load state use.", nullptr},
    {13, "system.save_state", "System", "Save state", A, 0, 0, 0, nullptr, 0,
     "Save the current state.", nullptr},
    {14, "system.load_state", "System", "Load state", A, 0, 0, 0, nullptr, 0,
     "Load the current state slot.", nullptr},
    {20, "system.pause_in_menu", "System", "Pause in menu", T, 0, 1, 1, nullptr, 0,
     "Hold the game while a menu is open.", nullptr},
    {15, "system.reset", "System", "Reset game", A, 0, 0, 0, nullptr, 0,
     "Reset the emulated machine.", nullptr},
    {17, "system.return_to_launcher", "System", "Return to launcher", A, 0, 0, 0, nullptr, 0,
     "Close the game, open the launcher. Press twice.", "Press again for the launcher"},
    {18, "system.quit", "System", "Quit game", A, 0, 0, 0, nullptr, 0,
     "Close the game. Press twice.", "Press again to quit"},
};

// A configuration field left at 0, or a negative one, takes the fallback.
int32_t or_default(int32_t v, int32_t fallback) { return v <= 0 ? fallback : v; }

// Reached only for rows whose max is -1. Keys not named here get the number of state slots, so a
// new row with a max of -1 needs its own test above the last line.
int32_t maximum_for(const VortiqRuntimeUiStandardConfig& c, const char* key) {
    if (std::strcmp(key, "display.window_scale") == 0) return or_default(c.window_scale_max, 8);
    if (std::strcmp(key, "graphics.resolution_scale") == 0)
        return or_default(c.resolution_scale_max, 8);
    return or_default(c.state_slots, 10);
}

// There is no destructor, so a return after an allocation has to call release unless the handle
// has taken the arrays. Members still null are fine, as free ignores null.
struct Owned {
    VortiqRuntimeUiItem* items = nullptr;
    const char** view_labels = nullptr;
    int32_t* view_values = nullptr;
    const char** confirm = nullptr;
    void release() {
        std::free(items);
        std::free(view_labels);
        std::free(view_values);
        std::free(confirm);
    }
};

} // namespace

extern "C" VortiqRuntimeUi* vortiq_runtime_ui_create_standard(
    const VortiqRuntimeUiStandardConfig* config) {
    if (!config) return nullptr;
    const uint64_t mask = config->items_mask;
    const uint64_t extra = config->extra_items ? config->extra_count : 0;
    // One slot for each mask bit, plus one because kDimBit brings two items. Bits without a row
    // are counted too, so this is an upper bound and the real count is taken from written.
    uint64_t n = static_cast<uint64_t>(__builtin_popcountll(mask)) + ((mask >> kDimBit) & 1);
    // Keeps n * sizeof(VortiqRuntimeUiItem) from overflowing. The subtraction cannot wrap, since n
    // is at most 65 at this point.
    if (extra > SIZE_MAX / sizeof(VortiqRuntimeUiItem) - n) return nullptr;
    n += extra;
    if (n == 0) return nullptr;

    Owned owned;
    owned.items = static_cast<VortiqRuntimeUiItem*>(std::calloc(n, sizeof(VortiqRuntimeUiItem)));
    if (!owned.items) return nullptr;
    if ((mask >> kReturnBit & 1) || (mask >> kQuitBit & 1)) {
        // Runs parallel to items, one slot each. It starts zeroed and only table rows fill it, so
        // the caller's own items have no text here and run on the first press unless their
        // callback asks for confirmation itself.
        owned.confirm = static_cast<const char**>(std::calloc(n, sizeof(const char*)));
        if (!owned.confirm) return owned.release(), nullptr;
    }
    // Native is always offered, and bits 1 and 2 of view_modes add the fixed and the adaptive
    // mode. With view_modes 4 the labels are Native and Adaptive and the values 0 and 2, which is
    // why a value list is needed: the position in the list is not the mode.
    uint64_t modes = 1;
    if (mask >> kViewModeBit & 1) {
        modes += ((config->view_modes >> 1) & 1) + ((config->view_modes >> 2) & 1);
        owned.view_labels = static_cast<const char**>(std::calloc(modes, sizeof(const char*)));
        owned.view_values = static_cast<int32_t*>(std::calloc(modes, sizeof(int32_t)));
        if (!owned.view_labels || !owned.view_values) return owned.release(), nullptr;
        uint64_t m = 0;
        owned.view_labels[m] = config->native_label ? config->native_label : "Native";
        owned.view_values[m++] = 0;
        if (config->view_modes & 2) {
            owned.view_labels[m] =
                config->fixed_wide_label ? config->fixed_wide_label : "16:9 fixed";
            owned.view_values[m++] = 1;
        }
        if (config->view_modes & 4) {
            owned.view_labels[m] = config->adaptive_label ? config->adaptive_label : "Adaptive";
            owned.view_values[m++] = 2;
        }
    }

    uint64_t written = 0;
    for (const Standard& s : kStandard) {
        if (!(mask >> s.bit & 1)) continue;
        VortiqRuntimeUiItem& item = owned.items[written];
        item.key = s.key;
        item.path = s.path;
        item.label = s.label;
        item.help = s.help;
        item.type = s.type;
        item.min = s.min;
        // A negative max is a marker, not a range. With window_scale_max left at 0, the window
        // scale runs from 1 to 8.
        item.max = s.max < 0 ? maximum_for(*config, s.key) : s.max;
        item.step = s.step;
        item.choice_labels = s.choices;
        item.choice_count = s.choice_count;
        // The table row has no choices of its own, so the lists built for this menu take their
        // place.
        if (s.bit == kViewModeBit) {
            item.choice_labels = owned.view_labels;
            item.choice_count = modes;
            item.choice_values = owned.view_values;
        }
        // Has to use the same index as the item, because the menu finds the text by the item's
        // position.
        if (owned.confirm) owned.confirm[written] = s.confirm;
        written++;
    }
    // Copies the structures only. Their strings stay the caller's and must live as long as the
    // menu, as must any labels taken from the configuration.
    if (extra)
        std::memcpy(owned.items + written, config->extra_items,
                    extra * sizeof(VortiqRuntimeUiItem));
    written += extra;

    // Works on a copy, so the caller's configuration is not changed. Whatever it held in items and
    // item_count is replaced.
    VortiqRuntimeUiConfig base = config->base;
    base.items = owned.items;
    base.item_count = written;
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create(&base);
    // A mask with only unknown bits and no extra items ends here: written is 0 and create refuses
    // an empty list.
    if (!ui) return owned.release(), nullptr;
    // From here on the handle owns the arrays, and release must not be called on them again.
    ui->owned_items = owned.items;
    ui->owned_view_labels = owned.view_labels;
    ui->owned_view_values = owned.view_values;
    ui->owned_confirm = owned.confirm;
    return ui;
}
