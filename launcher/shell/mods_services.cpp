// The Mods screens' services, filled from the media area's pickers and rows and SDL.
#include "launcher/shell/mods_services.h"

#include <SDL3/SDL_keyboard.h>
#include <SDL3/SDL_misc.h>
#include <imgui.h>

#include "launcher/model/model.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mods.h"

namespace {
void pick_file(LauncherModel* m, const char* title, std::vector<std::string> patterns,
               const char* filter, ModPickDone done) {
    // The patterns and the callback arrive by value and are moved on, so this wrapper keeps
    // nothing of the request.
    ui_pick_file(m, title, std::move(patterns), filter, std::move(done));
}

void pick_folder(LauncherModel* m, const char* title, ModPickDone done) {
    ui_pick_folder(m, title, std::move(done));
}

bool picker_busy() { return builtin_picker().open; }

// Writes error only on failure. SDL's message is read straight after the failed call, before
// another SDL call can replace it.
bool open_url(const char* url, std::string* error) {
    if (SDL_OpenURL(url)) return true;
    const char* why = SDL_GetError();
    *error = why ? why : "";
    return false;
}

const char* scancode_name(int code) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(code)); }

// SDL's focus events reach Dear ImGui through its back end; a window never told it lost the
// keys counts as focused.
bool window_focused() { return !ImGui::GetIO().AppFocusLost; }

// A host that names its system file gets the row for that file, with wider padding that ends with
// the scope; without a label the general system controls are drawn instead.
void system_file_row(LauncherModel* m, const LauncherTheme& th) {
    if (!m->host.bios_file_label) {
        draw_system_controls(m, th);
        return;
    }
    ThemeScope pad;
    pad.var(ImGuiStyleVar_FramePadding, ImVec2(14, 8));
    draw_named_system_file(m, th);
}
} // namespace

// The services go in before the view is reset, so the reset already runs against the new set.
// Teardown keeps the same order with a null set.
void launcher_mods_services_install() {
    ModsServices s{};
    s.pick_file = pick_file;
    s.pick_folder = pick_folder;
    s.picker_busy = picker_busy;
    s.open_url = open_url;
    s.scancode_name = scancode_name;
    s.window_focused = window_focused;
    s.system_file_row = system_file_row;
    s.host_system = draw_host_system;
    s.input_controls = draw_input_controls;
    mods_set_services(&s);
    mods_view_reset();
}

void launcher_mods_services_teardown() {
    mods_set_services(nullptr);
    mods_view_reset();
}
