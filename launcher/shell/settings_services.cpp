// The settings screens' services: files through std::filesystem in UTF-8, pickers through the
// media area's requests, the folder opened through Dear ImGui's platform back end.
#include "launcher/shell/settings_services.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "launcher/input/host_controls.h"
#include "launcher/shell/assets.h"
#include "launcher/services/file_services.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/settings/settings.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/mods/psx_settings.h"

namespace {
namespace fs = std::filesystem;

void pick_file(LauncherModel* m, const char* title, const char* const* patterns, int count,
               const char* filter, SettingsPathDone done) {
    // The strings are copied into an owned list, so the request does not depend on the caller's
    // array. A negative count is raised to 0 and gives an empty list, not a range that ends before
    // it starts.
    std::vector<std::string> list(patterns, patterns + std::max(0, count));
    // The picker's callback receives only a path, so the lambda carries the model pointer to done;
    // m must stay valid until the callback has run.
    ui_pick_file(m, title, std::move(list), filter, [m, done](const char* path) { done(m, path); });
}

void pick_folder(LauncherModel* m, const char* title, SettingsPathDone done) {
    ui_pick_folder(m, title, [m, done](const char* path) { done(m, path); });
}

bool browser_open() { return builtin_picker().open; }

void mod_option(LauncherModel* m, const VortiqLauncherCModFeature* f,
                const VortiqLauncherCModOption* o) {
    // The drawing call takes references, so both pointers are checked first and a null one draws
    // nothing.
    if (f && o) draw_mod_feature_option(m, *f, *o);
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, not their spelling: "a/../b.cfg" and "b.cfg" match when both
    // resolve to one file. An error counts as different.
    const bool same = fs::equivalent(launcher_files_path(a), launcher_files_path(b), ec);
    return !ec && same;
}

bool relative_to_cwd(const std::string& path, std::string* out) {
    std::error_code ec;
    // From /a/b, the path /a/c/x.cfg becomes ../c/x.cfg, so success does not mean the file lies
    // below the working directory. The result is empty when no relative form exists, as between
    // two Windows drives.
    const fs::path rel = fs::relative(launcher_files_path(path), ec);
    if (ec || rel.empty() || !launcher_files_utf8(rel.generic_u8string(), out)) return false;
    return true;
}

void open_folder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(launcher_files_path(path), ec); // an error leaves the open to fail
    ImGuiPlatformIO& io = ImGui::GetPlatformIO();
    if (io.Platform_OpenInShellFn)
        io.Platform_OpenInShellFn(ImGui::GetCurrentContext(), path.c_str());
}
// The settings view composes its cards from the panel registry.
bool find_panel(const char* const* ids, const char* id, LauncherModel* m, SettingsPanel* out) {
    const LauncherPanel* p = find_composed(ids, id, m);
    // On an unknown id, out is left untouched.
    if (!p) return false;
    *out = {p->id, p->column, p->draw};
    return true;
}

} // namespace

void launcher_settings_services_install() {
    // Value-initialised, so a service left unassigned below holds no indeterminate pointer.
    SettingsServices s{};
    s.find_panel = find_panel;
    s.pick_file = pick_file;
    s.content_pick = content_pick;
    s.pick_folder = pick_folder;
    s.browser_open = browser_open;
    s.asset = asset;
    s.list_files = launcher_shader_files;
    s.same_file = same_file;
    s.relative_to_cwd = relative_to_cwd;
    s.open_folder = open_folder;
    s.mod_option = mod_option;
    s.psx_page = draw_psx_settings_page;
    s.psx_has_pgxp_page = psx_has_pgxp_page;
    s.host_controls = launcher_host_controls;
    settings_set_services(&s);
}

void launcher_settings_services_teardown() { settings_set_services(nullptr); }
