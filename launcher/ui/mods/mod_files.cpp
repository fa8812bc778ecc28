// The Files section of a feature's detail, the picker of one file slot and the chain of
// prompts for the required files a feature still lacks once it is switched on. A prompt chain
// lives only in the pickers' completions: one picker at a time.
#include <imgui.h>

#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"

namespace {
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
// Managed slots are kept out of the hands of the user: shown() drops their rows,
// pick_mod_feature_resource() refuses them and the prompt chain skips them.
bool managed(const VortiqLauncherCModResource& r) { return is(r.kind, "managed"); }

// An import needs both the slot's flag and a provider with import_resource. When it holds,
// pick_mod_feature_resource() imports the chosen path even if resource_set exists too.
bool import_mode(const VortiqLauncherCModProvider* p, const VortiqLauncherCModResource& r) {
    return r.importable && p && p->import_resource;
}

// A row is worth drawing only if a chosen path can go somewhere, through resource_set or an
// import. A null provider makes this false for every slot.
bool shown(const VortiqLauncherCModProvider* p, const VortiqLauncherCModResource& r) {
    return !managed(r) && ((p && p->resource_set) || import_mode(p, r));
}

// Returns a pointer into path just after its last slash or backslash, so it lives as long as the
// argument. "C:\mods\a.bin" gives "a.bin", a path without separators comes back whole and one that
// ends in a separator gives an empty string.
const char* file_name_part(const char* path) {
    const char* name = path;
    for (const char* c = path; *c; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

// A satisfied slot never reaches the warning colours. Otherwise a slot is muted when it is merely
// absent, and a warning when something needs attention, such as a required slot with any other
// status.
ImVec4 status_colour(const VortiqLauncherCModResource& r, const LauncherTheme& th) {
    const bool hd = is(r.file_description, "HD texture pack");
    if (r.satisfied) return hd ? ImVec4(0.25f, 0.80f, 0.35f, 1.0f) : vez_vec4(th.accent2);
    // The lengths 13 and 25 cover exactly the quoted words, so these are prefix tests: "Not
    // installed yet" is quiet too. The colour hangs on the status wording, so rewording a status
    // in the provider can turn it into a warning.
    const bool quiet = std::strncmp(r.status, "Not installed", 13) == 0 ||
                       std::strncmp(r.status, "No texture pack installed", 25) == 0 ||
                       (!r.required && !r.path[0]);
    return vez_vec4(quiet ? th.text_muted : th.warn);
}

// Works in two steps, path to URL and URL to the system opener, each with its own failure. A
// failed conversion is reported only if it brought an error text, while a failed opener falls back
// to a general sentence.
void open_folder(LauncherModel* m, const VortiqLauncherCModResource& r) {
    std::string url, error;
    if (!mods_services().folder_url(r.path, &url, &error)) {
        if (!error.empty()) mods_status(m, "Could not open folder: %s", error.c_str());
        return;
    }
    if (mods_services().open_url(url.c_str(), &error)) {
        mods_status(m, "%s opened.", r.label);
        return;
    }
    mods_status(m, "Could not open folder: %s",
                error.empty() ? "The system folder opener failed." : error.c_str());
}
} // namespace

// "file-or-directory" is not a directory here, so such a slot gets the file picker first and the
// folder picker only through its second button.
bool mod_resource_is_directory(const VortiqLauncherCModResource& r) {
    return is(r.kind, "directory") || is(r.kind, "folder");
}

// Opens the picker that fits the slot's kind and stores or imports the answer in the completion.
// done may be empty. It is called only from that completion, so the early returns and a missing
// picker hook end without calling it.
void pick_mod_feature_resource(LauncherModel* m, const char* package_id, const char* feature_id,
                               const VortiqLauncherCModResource& r, ModResourceDone done) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p || managed(r)) return;
    const bool import = import_mode(p, r);
    if (!import && !p->resource_set) return;
    const ModsServices& s = mods_services();
    // The completion may run after the caller's strings and r are gone, so it captures copies of
    // the ids and the label. The model is captured as a plain pointer and must still exist then.
    std::string package = package_id, feature = feature_id, id = r.id, label = r.label;
    ModPickDone finish = [m, import, package, feature, id, label, done](const char* path) {
        // Stays false for an import as well as for a cancel or a refusal. Callers tell a cancel
        // apart by the null path.
        bool stored = false;
        if (path && *path) {
            if (import) {
                launcher_model_import_mod_resource(m, package.c_str(), feature.c_str(), id.c_str(),
                                                   path);
            } else {
                // The provider is looked up again because the one seen when the picker opened may
                // have been replaced while it was up.
                const VortiqLauncherCModProvider* q = mods_provider(m);
                stored = q && q->resource_set &&
                         q->resource_set(q->user_data, package.c_str(), feature.c_str(), id.c_str(),
                                         path) != 0;
                if (stored)
                    mods_status(m, "%s verified. Changes apply on PLAY.", label.c_str());
                else
                    mod_note_error(m);
            }
        }
        // An empty path is turned into null, so done sees a cancelled pick in one form only.
        if (done) done(path && *path ? path : nullptr, stored);
    };
    if (mod_resource_is_directory(r)) {
        if (s.pick_folder) s.pick_folder(m, r.label, std::move(finish));
        return;
    }
    if (s.pick_file)
        s.pick_file(m, r.label, mod_split_patterns(r.file_patterns),
                    r.file_description[0] ? r.file_description : nullptr, std::move(finish));
}

// Walks the slots from first_index, opens a picker for the first one still lacking and leaves the
// rest to that picker's completion. A negative first_index starts at 0. Nothing happens if no slot
// qualifies.
void prompt_missing_mod_resources(LauncherModel* m, const char* package_id, const char* feature_id,
                                  int first_index) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::files) || !package_id || !feature_id) return;
    int n = mod_provider_resource_count(p, package_id, feature_id);
    VortiqLauncherCModResource r;
    for (int i = first_index < 0 ? 0 : first_index; i < n; ++i) {
        if (!mod_provider_resource_get(p, package_id, feature_id, i, &r)) continue;
        // Only required slots without a path that the user can fill are asked for.
        if (!r.required || r.path[0] || managed(r)) continue;
        std::string package = package_id, feature = feature_id, label = r.label;
        // A stored file resumes the search at i + 1, so with slots 0 and 2 lacking, the answer for
        // 0 starts again at 1 and asks for 2. A cancel ends the chain with a hint. A path that was
        // refused or handed to an import ends it silently here, as pick_mod_feature_resource() has
        // dealt with it.
        pick_mod_feature_resource(m, package_id, feature_id, r,
                                  [m, package, feature, label, i](const char* path, bool stored) {
                                      if (stored)
                                          prompt_missing_mod_resources(m, package.c_str(),
                                                                       feature.c_str(), i + 1);
                                      else if (!path)
                                          mods_status(m,
                                                      "%s not selected. Select it under Files "
                                                      "before PLAY.",
                                                      label.c_str());
                                  });
        // Leaving the loop here keeps a second picker from opening over the first.
        return;
    }
}

// Draws one row per slot that shown() accepts, reading the slots afresh from the provider on each
// call, so a stored or cleared path shows up without any state kept here.
void draw_mod_feature_files(LauncherModel* m, const VortiqLauncherCModFeature& f,
                            const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::files)) return;
    int n = mod_provider_resource_count(p, f.package_id, f.id);
    if (n <= 0) return;
    ImGui::Separator();
    mods_text(launcher_i18n_text("Files"), th.accent);
    const ModsServices& s = mods_services();
    const bool busy = s.picker_busy();
    VortiqLauncherCModResource r;
    for (int i = 0; i < n; ++i) {
        if (!mod_provider_resource_get(p, f.package_id, f.id, i, &r) || !shown(p, r)) continue;
        // The buttons have the same captions in every row, so the slot id is what keeps their
        // ImGui ids apart.
        ImGui::PushID(r.id);
        if (r.required) {
            ImGui::TextUnformatted(r.label);
        } else {
            ImGui::Text("%s %s", r.label, launcher_i18n_text("(optional)"));
        }
        if (r.description[0]) mods_wrapped(r.description, th.text_muted);
        const bool folder = mod_resource_is_directory(r);
        if (!folder) {
            std::string types = mod_file_types_text(r.file_patterns);
            ImGui::Text("%s %s", launcher_i18n_text("File types:"), types.c_str());
        }
        {
            ImGui::PushStyleColor(ImGuiCol_Text, status_colour(r, th));
            ImGui::PushTextWrapPos(0);
            ImGui::TextUnformatted(r.status[0] ? r.status : launcher_i18n_text("Not selected"));
            ImGui::PopTextWrapPos();
            ImGui::PopStyleColor();
        }
        if (r.path[0]) {
            mods_text(file_name_part(r.path), th.text_muted);
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", r.path);
        }
        // The texture pack caption is chosen first and wins over the folder and file captions,
        // whether or not a path is set.
        const bool hd = is(r.file_description, "HD texture pack");
        const char* main = hd       ? "Select Texture Pack Folder"
                           : folder ? (r.path[0] ? "Change folder" : "Select folder")
                                    : (r.path[0] ? "Change file" : "Select file");
        // The hook tested must match the one pick_mod_feature_resource() will use for this kind,
        // or an enabled button would do nothing.
        const bool can_pick = folder ? s.pick_folder != nullptr : s.pick_file != nullptr;
        ImGui::BeginDisabled(busy || !can_pick);
        if (plain_button(launcher_i18n_text(main)))
            pick_mod_feature_resource(m, f.package_id, f.id, r, nullptr);
        if (is(r.kind, "file-or-directory")) {
            ImGui::SameLine();
            ImGui::BeginDisabled(!s.pick_folder);
            if (plain_button(launcher_i18n_text("Select folder"))) {
                // The copy differs only in its kind, which sends the pick to the folder picker
                // while the unchanged id still stores into the same slot.
                VortiqLauncherCModResource as_folder = r;
                plat_text_copy(as_folder.kind, "directory");
                pick_mod_feature_resource(m, f.package_id, f.id, as_folder, nullptr);
            }
            ImGui::EndDisabled();
        }
        ImGui::EndDisabled();
        // A disabled button does not count as hovered without this flag, and the disabled state is
        // just when the reason is needed.
        if (!can_pick && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s",
                              launcher_i18n_text("Choosing files is not available in this build."));
        // Clearing is offered for optional slots only and is done by storing an empty path. p
        // cannot be null here, since shown() rejects every row without a provider.
        if (!r.required && r.path[0] && p->resource_set) {
            ImGui::SameLine();
            if (plain_button(launcher_i18n_text("Clear selection"))) {
                if (p->resource_set(p->user_data, f.package_id, f.id, r.id, ""))
                    mods_status(m, "%s selection cleared. Changes apply on PLAY.", r.label);
                else
                    mod_note_error(m);
            }
        }
        if (folder && r.path[0]) {
            ImGui::SameLine();
            if (plain_button(launcher_i18n_text("Open folder"))) open_folder(m, r);
        }
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::PopID();
    }
}
