// Shader presets: every GLSL file under assets/shaders, named after its relative path, and the
// display row that picks one, browses for any file, opens the folder or clears the choice.
// The folder is listed anew on every refresh; it is expected to hold a handful of files.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/settings/settings.h"

namespace {
// Each refresh replaces the whole list, so references to its entries do not outlive the next
// refresh.
std::vector<ShaderPresetEntry> s_presets;

const char* tr(const char* s) { return launcher_i18n_text(s); }

// The root is kept from the first call that finds an asset service. Until then the result is empty
// and the next call tries again. Slashes are unified here because shader_stored_path compares this
// text with preset paths.
const std::string& shader_root() {
    static std::string root;
    static bool computed = false;
    if (!computed) {
        const SettingsServices& s = settings_services();
        if (s.asset) {
            root = s.asset("assets/shaders");
            std::replace(root.begin(), root.end(), '\\', '/');
            computed = true;
        }
    }
    return root;
}

// Looks only at the last component: "crt/Royale.GLSLP" gives ".glslp", while "v1.2/readme" and a
// bare ".glsl" give an empty string, the one because its dot lies in a folder name, the other
// because its dot starts the name.
std::string lower_extension(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        return {};
    std::string ext = name.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The browsed path is stored as the picker gave it, without passing through shader_stored_path; a
// cancel leaves the setting alone.
void store_browsed(LauncherModel* m, const char* path) {
    if (path) launcher_model_set_shader_path(m, path);
}

} // namespace

std::string shader_stored_path(const LauncherModel* m, const ShaderPresetEntry& preset) {
    const std::string& root = shader_root();
    if (shader_store_under_assets(m)) {
        // The slash test keeps a sibling such as ".../shaders2/a.glsl" from passing as a file
        // below ".../shaders", and the length test demands a name after the slash. With root
        // "/app/assets/shaders", "/app/assets/shaders/crt/a.glsl" becomes
        // "assets/shaders/crt/a.glsl".
        if (preset.path.size() > root.size() + 1 &&
            preset.path.compare(0, root.size(), root) == 0 && preset.path[root.size()] == '/')
            return "assets/shaders" + preset.path.substr(root.size());
        return preset.path;
    }
    std::string relative;
    const SettingsServices& s = settings_services();
    if (s.relative_to_cwd && s.relative_to_cwd(preset.path, &relative) && !relative.empty()) {
        std::replace(relative.begin(), relative.end(), '\\', '/');
        return relative;
    }
    return preset.path;
}

bool shader_preset_listed(const std::string& relative) {
    const std::string ext = lower_extension(relative);
    if (ext != ".glsl" && ext != ".glslp") return false;
    size_t start = 0;
    // The loop also runs with start equal to the size, so a trailing slash is seen as an empty
    // component and refused. "crt/_old/a.glsl" passes "crt" and fails at "_old".
    while (start <= relative.size()) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (end == start) return false; // an empty component: not a relative file path
        if (relative[start] == '.' || relative[start] == '_') return false;
        start = end + 1;
    }
    return true;
}

// Only the first letter of a word is raised and the rest keeps its case, so "CRT/my_LUT.glsl"
// becomes "CRT My LUT". Bytes outside a-z pass unchanged.
std::string shader_preset_name(const std::string& relative) {
    std::string name = relative.substr(0, relative.size() - lower_extension(relative).size());
    bool word_start = true;
    for (char& c : name) {
        if (c == '-' || c == '/' || c == '_') c = ' ';
        if (c == ' ') {
            word_start = true;
            continue;
        }
        if (word_start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        word_start = false;
    }
    return name;
}

std::vector<ShaderPresetEntry> shader_presets_from(const std::string& root,
                                                   const std::vector<std::string>& relative) {
    std::vector<ShaderPresetEntry> out;
    for (std::string rel : relative) {
        std::replace(rel.begin(), rel.end(), '\\', '/');
        if (!shader_preset_listed(rel)) continue;
        out.push_back({shader_preset_name(rel), root + "/" + rel});
    }
    // Different files can share a name, as "a-b.glsl" and "a_b.glsl" both give "A B"; the stable
    // sort keeps such entries in listing order.
    std::stable_sort(out.begin(), out.end(),
                     [](const ShaderPresetEntry& a, const ShaderPresetEntry& b) {
                         return std::strcmp(a.name.c_str(), b.name.c_str()) < 0;
                     });
    return out;
}

// The label is tested first, so it decides even when the model has no profile.
bool shader_store_under_assets(const LauncherModel* m) {
    if (!m) return false;
    const char* label = m->host.platform_label;
    if (label && std::strcmp(label, "SUPER NINTENDO") == 0) return true;
    return m->profile && m->profile->shaders_under_assets;
}

void refresh_shader_presets() {
    // Cleared before the early returns, so a missing folder or service leaves an empty list and
    // not the previous one.
    s_presets.clear();
    const SettingsServices& s = settings_services();
    const std::string& root = shader_root();
    if (!s.list_files || root.empty()) return;
    std::vector<std::string> files;
    if (!s.list_files(root, &files)) return;
    s_presets = shader_presets_from(root, files);
}

const std::vector<ShaderPresetEntry>& shader_presets() { return s_presets; }

bool shader_path_matches(const std::string& preset_path, const char* current) {
    if (!current || !*current) return false;
    const SettingsServices& s = settings_services();
    if (!s.same_file) return preset_path == current;
    if (s.same_file(preset_path, current)) return true;
    // A stored path may be relative to the assets folder and not to the working folder, so it is
    // tried a second time resolved through asset.
    return s.asset && s.same_file(preset_path, s.asset(current));
}

void draw_shader_row(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !m->host.shader_offered) return;
    row_label("Shader", th);
    const float gap = th.spacing_sm;
    const float avail = ImGui::GetContentRegionAvail().x;
    const char* current = m->settings.shader;
    const bool set = current[0] != 0;

    refresh_shader_presets();
    const char* preview = set ? tr("Custom") : tr("None");
    // Holds a copy of the name, so preview does not point into the list that the open combo
    // refreshes.
    std::string matched;
    for (const ShaderPresetEntry& p : s_presets)
        if (shader_path_matches(p.path, current)) {
            matched = p.name;
            preview = matched.c_str();
            break;
        }

    // Leaves room for the three buttons and three gaps. With avail 500 and gap 8 that is 500 - 214
    // - 24 = 262; with avail 340 it would be 102, so the minimum of 120 applies and the row runs
    // wider than the room.
    ImGui::SetNextItemWidth(std::max(120.0f, avail - 78 - 72 - 64 - 3 * gap));
    if (ImGui::BeginCombo("##shader_preset", preview)) {
        refresh_shader_presets();
        if (ImGui::Selectable(tr("None"), !set)) launcher_model_clear_shader_path(m);
        bool any = false;
        for (size_t i = 0; i < s_presets.size(); ++i) {
            const ShaderPresetEntry& p = s_presets[i];
            const bool selected = shader_path_matches(p.path, current);
            any = any || selected;
            // The index serves as the ImGui id because two entries may carry the same label.
            ImGui::PushID(static_cast<int>(i));
            if (ImGui::Selectable(p.name.c_str(), selected))
                launcher_model_set_shader_path(m, shader_stored_path(m, p).c_str());
            if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
                ImGui::SetTooltip("%s", p.path.c_str());
            ImGui::PopID();
        }
        // A chosen file that is not among the presets still shows as the current choice, but
        // greyed out, since there is no preset behind it to pick.
        if (set && !any) {
            ImGui::BeginDisabled();
            ImGui::Selectable(tr("Custom"), true);
            ImGui::EndDisabled();
        }
        ImGui::EndCombo();
    }
    // Reads the model again instead of using set, because a click in the combo may have changed
    // the setting in this same frame.
    if (m->settings.shader[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
        ImGui::SetTooltip("%s", m->settings.shader);

    const SettingsServices& s = settings_services();
    ImGui::SameLine(0, gap);
    // Disabled items report no click, so the call below is not reached with a null service; the
    // Folder button relies on the same rule.
    ImGui::BeginDisabled(!s.pick_file);
    if (plain_button(tr("Browse"), ImVec2(78, 30))) {
        static const char* const kPatterns[] = {"*.glsl", "*.glslp"};
        s.pick_file(m, "Select GLSL shader", kPatterns, 2, "GLSL shader (.glsl .glslp)",
                    store_browsed);
    }
    ImGui::EndDisabled();
    ImGui::SameLine(0, gap);
    ImGui::BeginDisabled(!s.open_folder || shader_root().empty());
    if (plain_button(tr("Folder"), ImVec2(72, 30))) s.open_folder(shader_root());
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
        ImGui::SetTooltip("%s", "Open assets/shaders to add presets.");
    ImGui::SameLine(0, gap);
    ImGui::BeginDisabled(!m->settings.shader[0]);
    if (plain_button(tr("Clear"), ImVec2(64, 30))) launcher_model_clear_shader_path(m);
    ImGui::EndDisabled();
}
