// vui_pad_binds_*: the gamepad-mapping engine of "input.ini". For one console (a read-only
// VuiPadBindsLayout, found by its address) it keeps which pad source drives each input, once as
// the shared layout of [mapping] and once per pad GUID in [mapping.<guid>], with the pads'
// names in [gamepads]. Every operation takes the layout and the path (null: "input.ini" in the
// working folder) first and loads the store on first use; every change rewrites the file whole
// in one step, keeping every foreign line whole. A file that exists but cannot be read is never
// rewritten: the store then keeps its changes in memory and says so on standard error. Nothing
// reports failure: out-of-range inputs, missing GUIDs and full tables do nothing, and queries
// give empty answers. User-interface thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int VUI_PAD_MAX_STORES = 4;
constexpr int kVuiPadMaxInputs = 24;
constexpr int kVuiPadMaxPads = 16;

struct VuiPadBindsLayout {
    const char* const* keys;         // input names, lower case, in store order
    const char* const* defaults;     // default source of each input; "" or null: unbound
    int32_t key_count;               // at most 24 are used; negative: none
    int32_t cardinal_count;          // direction inputs checked by the healing step
    int32_t default_deadzone;        // percent, for new pads and unknown GUIDs
    int32_t key_width;               // name column width; below 1: max(11, longest name)
    const char* seed_text;           // header of a new file, or null
    const char* const* legacy_probe; // null-terminated line prefixes of the current layout
    int32_t first_cardinal;          // index of the first direction input
};

struct VuiPadProfile {
    char guid[40];
    char name[64];
    int32_t name_custom;
    int32_t deadzone;
    char bindings[kVuiPadMaxInputs][48];
    int32_t in_use;
};

void vui_pad_binds_init(const VuiPadBindsLayout* layout, const char* path);
void vui_pad_binds_remember(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                            const char* device_name, int deadzone);
void vui_pad_binds_save_profile(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                                const char* name, int custom, int deadzone);
void vui_pad_binds_rename(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                          const char* name);
void vui_pad_binds_delete(const VuiPadBindsLayout* layout, const char* path, const char* guid);
// kind 1: SDL gamepad button index; kind 2: SDL gamepad axis index with direction (<0 "-",
// else "+"); any other kind unbinds.
void vui_pad_binds_set(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                       int input, int kind, int index, int direction);
void vui_pad_binds_reset(const VuiPadBindsLayout* layout, const char* path, const char* guid);
// The pad's source of the input (the shared layout's for an unknown GUID), or "(unbound)".
void vui_pad_binds_label(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                         int input, char* out, size_t capacity);
int vui_pad_binds_known_count(const VuiPadBindsLayout* layout, const char* path);
// The position-th pad in use: its GUID and a display name ("Controller …" and the GUID's last
// 8 characters when it has none). 1 found, 0 not.
int vui_pad_binds_known_at(const VuiPadBindsLayout* layout, const char* path, int position,
                           char* guid, size_t guid_capacity, char* name, size_t name_capacity);
void vui_pad_binds_name(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                        char* out, size_t capacity);
int vui_pad_binds_name_is_custom(const VuiPadBindsLayout* layout, const char* path,
                                 const char* guid);
int vui_pad_binds_deadzone(const VuiPadBindsLayout* layout, const char* path, const char* guid);
// The folder of base (up to its last slash or backslash) followed by file; file alone when base
// has no separator.
void vui_pad_binds_sibling_path(const char* base, const char* file, char* out, size_t capacity);
