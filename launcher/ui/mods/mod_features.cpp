// The features pane of the Mods view: the toolbar with install, "Disable all" and search, the
// grouped feature list and the selected feature's detail with its options, files and
// validation. The whole catalog is read afresh every frame; nothing of it is kept.
#include <imgui.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/input/bindings.h"
#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"

namespace {
// Both strings must be non-null, as strcmp reads them straight away.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

constexpr const char* kExperimentalNote =
    "Works, but has not been validated on this game. Expect rough edges, and turn it off if "
    "something looks wrong.";
constexpr const char* kDeveloperNote =
    "A work-in-progress instrument rather than a player feature. Released builds do not include "
    "it -- you are seeing it because this is a local build.";

} // namespace

// Switches the features off as one step: if the provider refuses one, those already switched off
// are turned on again and the reason is shown.
void mod_disable_all(LauncherModel* m) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::features)) return;
    int n = mod_provider_feature_count(p);
    std::vector<VortiqLauncherCModFeature> features(static_cast<size_t>(n));
    // The whole catalog is read before the first change, so a failed read leaves the features as
    // they were.
    for (int i = 0; i < n; ++i)
        if (!mod_provider_feature_get(p, i, &features[static_cast<size_t>(i)]))
            return mod_note_error(m);
    // Points into the features vector, which keeps its size from here on, so the pointers stay
    // valid for the rollback.
    std::vector<const VortiqLauncherCModFeature*> done;
    for (const VortiqLauncherCModFeature& f : features) {
        // Settings packages, concealed features and features already off are passed over. They
        // never enter done, so a rollback cannot switch on something that was off before.
        if (mod_settings_package(f.package_id) || launcher_mod_feature_concealed(p, &f) ||
            !f.enabled)
            continue;
        if (p->feature_enable(p->user_data, f.package_id, f.id, 0)) {
            done.push_back(&f);
            continue;
        }
        // The reason is taken before the rollback calls can replace it.
        const char* why = p->last_error ? p->last_error(p->user_data) : nullptr;
        std::string reason = why ? why : "";
        // Undone in reverse order: if A and B went off and C is refused, B comes back first and
        // then A. The results are not checked, so the message remains about the first refusal.
        for (auto it = done.rbegin(); it != done.rend(); ++it)
            p->feature_enable(p->user_data, (*it)->package_id, (*it)->id, 1);
        if (reason.empty())
            mod_note_error(m);
        else
            launcher_model_set_mod_status(m, reason.c_str());
        return;
    }
    // Reached only when no feature was refused; the rollback path returns before this.
    mods_refresh_bios(m);
    launcher_model_set_mod_status(m, "All mod features disabled. Changes apply on PLAY.");
}

namespace {

void toolbar(LauncherModel* m, const LauncherTheme& th, bool ps2) {
    mods_install_button(m, "Install %s");
    // Joins the next button to the install button's line, which is needed only when the provider
    // can install. The provider is used without a null test, relying on the check in
    // draw_mod_features.
    if (!ps2 && mods_provider(m)->install) ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Disable all"))) mod_disable_all(m);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_i18n_text(ps2 ? "Disable every mod feature"
                                                       : "Disable every installed mod feature"));
    ImGui::SameLine();
    ModsViewState& v = mods_view_state();
    ImGui::SetNextItemWidth(300);
    ImGui::InputTextWithHint(
        "##mod_search",
        launcher_i18n_text(ps2 ? "Search mods..." : "Search features, groups, packages..."),
        v.search, sizeof v.search);
    if (m->jobs.mod_message[0]) mods_wrapped(m->jobs.mod_message, th.warn);
}

void badge(const VortiqLauncherCModFeature& f, const LauncherTheme& th) {
    // Tiers 1 and 2 carry a badge; for other values the line stays as it is.
    if (f.tier != 1 && f.tier != 2) return;
    ImGui::SameLine();
    mods_text(f.tier == 1 ? "EXP" : "DEV", f.tier == 1 ? th.warn : th.accent2);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s\n%s", f.tier == 1 ? "EXPERIMENTAL" : "DEVELOPER",
                          launcher_i18n_text(f.tier == 1 ? kExperimentalNote : kDeveloperNote));
}

void list_entry(LauncherModel* m, const ModFeatureListItem& item, const LauncherTheme& th) {
    const VortiqLauncherCModFeature& f = item.feature;
    // Both IDs are pushed, so features that share an id in different packages still get separate
    // widgets. Two pops at the end must match them.
    ImGui::PushID(f.package_id);
    ImGui::PushID(f.id);
    // The checkbox flips this copy. The catalog is read again on the next frame, so if the
    // provider refuses the change, the box goes back to the real state.
    bool on = f.enabled != 0;
    if (ImGui::Checkbox("##enabled", &on)) change_mod_feature(m, f, on);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s %s\n%s%s%s", launcher_i18n_text(f.enabled ? "Disable" : "Enable"),
                          f.name, f.description, f.status[0] ? "\n" : "", f.status);
    if (f.has_diagnostics) {
        ImGui::SameLine();
        mods_text("!", th.warn);
        if (f.status[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.status);
    }
    badge(f, th);
    ImGui::SameLine();
    std::string label = f.name;
    // The package name takes a second line, left out when it equals the feature's name.
    if (f.package_name[0] && !is(f.package_name, f.name))
        label += std::string("\n") + f.package_name;
    if (label.size() > 319) label.resize(319);
    ModsViewState& v = mods_view_state();
    // The selection is the item's index in the catalog, not its row in the filtered list. The
    // height of 44 is fixed, so entries with one line and with two take the same space.
    if (ImGui::Selectable(label.c_str(), item.index == v.selected_feature, 0, ImVec2(0, 44)))
        v.selected_feature = item.index;
    ImGui::PopID();
    ImGui::PopID();
}

void feature_list(LauncherModel* m, const ModFeatureList& list, const LauncherTheme& th) {
    ImGui::BeginChild("##mod_feature_list", ImVec2(330, 0), ImGuiChildFlags_Borders);
    const bool searching = mods_view_state().search[0] != '\0';
    const char* group = nullptr;
    bool open = true;
    for (const ModFeatureListItem& item : list.shown) {
        const char* category = item.feature.category;
        // A header is drawn where the category differs from the entry before, so the list must
        // arrive grouped: A, A, B gives two headers, but A, B, A would give three.
        if (!group || !is(group, category)) {
            group = category;
            // Set on each header while searching, so a group the player has closed cannot hide
            // matches.
            if (searching) ImGui::SetNextItemOpen(true);
            // The part after "##" is not displayed but counts towards the ID. Features without a
            // category get "General##general", which stays distinct from a category really named
            // "General", whose header is "General##General".
            std::string header = category[0]
                                     ? std::string(category) + "##" + category
                                     : std::string(launcher_i18n_text("General")) + "##general";
            open = ImGui::CollapsingHeader(header.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        }
        // The state of the last header drawn applies to the entries after it until the category
        // changes.
        if (open) list_entry(m, item, th);
    }
    if (list.shown.empty())
        mods_text(launcher_i18n_text(list.listed == 0 ? "No mod features installed."
                                                      : "No matching features."),
                  th.text_muted);
    ImGui::EndChild();
}

// Shows the switch of the "osd" feature on the page of its "inputs" sibling. Nothing is drawn for
// other features or when no such sibling is found, and osd is read only after the lookup
// succeeded.
void input_display(LauncherModel* m, const VortiqLauncherCModFeature& f) {
    VortiqLauncherCModFeature osd;
    if (!is(f.id, "inputs") || !diagnostic_sibling(mods_provider(m), f, "osd", &osd)) return;
    ImGui::TextUnformatted(launcher_i18n_text("Input Display"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220);
    const char* off = launcher_i18n_text("Off");
    const char* on = launcher_i18n_text("On");
    if (ImGui::BeginCombo("##input_display", osd.enabled ? on : off)) {
        // Picking the state that is already set does nothing, so the provider is not called
        // without need. The change goes through change_mod_feature, which makes the same checks as
        // the list's checkbox.
        if (ImGui::Selectable(off, !osd.enabled) && osd.enabled) change_mod_feature(m, osd, false);
        if (ImGui::Selectable(on, osd.enabled != 0) && !osd.enabled)
            change_mod_feature(m, osd, true);
        ImGui::EndCombo();
    }
    if (osd.description[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", osd.description);
}

void options(LauncherModel* m, const VortiqLauncherCModFeature& f, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::options) || f.option_count <= 0) return;
    ImGui::Separator();
    std::string group;
    VortiqLauncherCModOption o;
    for (int i = 0; i < f.option_count; ++i) {
        // An option that cannot be read is skipped and the rest are still drawn.
        if (!mod_provider_option_get(p, f.package_id, f.id, i, &o)) continue;
        if (o.group != group) {
            group = o.group;
            mods_text(group.empty() ? launcher_i18n_text("Configuration") : group.c_str(),
                      th.accent);
            ImGui::Separator();
        }
        draw_mod_feature_option(m, f, o);
    }
}

void validation(LauncherModel* m, const VortiqLauncherCModFeature& f, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::validation)) return;
    int n = mod_provider_diagnostic_count(p, f.package_id, f.id);
    // With no diagnostics the heading is left out as well.
    if (n <= 0) return;
    mods_text(launcher_i18n_text("Validation"), th.accent);
    ImGui::Separator();
    VortiqLauncherCModDiagnostic d;
    for (int i = 0; i < n; ++i) {
        if (!mod_provider_diagnostic_get(p, f.package_id, f.id, i, &d)) continue;
        // The index serves as the ID, as diagnostics may repeat the same text.
        ImGui::PushID(i);
        mods_wrapped(d.message, d.severity == 2 ? th.warn : th.text_muted);
        if (d.key[0]) {
            std::string line = std::string(launcher_i18n_text("Resource:")) + " " + d.key;
            mods_text(line.c_str(), th.text_muted);
        }
        if (d.other_feature_id[0]) {
            // The separator appears only with a package: "pack" and "osd" give "pack / osd", and
            // without a package the line has just "osd".
            std::string line = std::string(launcher_i18n_text("Also involved:")) + " " +
                               d.other_package_id + (d.other_package_id[0] ? " / " : "") +
                               d.other_feature_id;
            mods_text(line.c_str(), th.text_muted);
        }
        ImGui::PopID();
    }
}

// Draws the selected feature from the provider's current data instead of from the list, so a
// switch just flipped in the list shows here in the same frame.
void detail(LauncherModel* m, const ModFeatureList& list, const LauncherTheme& th) {
    ImGui::BeginChild("##mod_feature_detail", ImVec2(0, 0), ImGuiChildFlags_Borders);
    const VortiqLauncherCModProvider* p = mods_provider(m);
    VortiqLauncherCModFeature f;
    // Tested in this order because f is filled by the read in the middle; the last test must not
    // see it before that. A selection that cannot be read, or is not listed, gets the hint
    // instead.
    if (list.listed == 0 || !mod_provider_feature_get(p, mods_view_state().selected_feature, &f) ||
        !launcher_mod_feature_listed(p, &f)) {
        mods_text(launcher_i18n_text("Install or select a feature to configure it."),
                  th.text_muted);
        // The child window must also be closed on this early return, or ImGui's window stack would
        // be left unbalanced.
        ImGui::EndChild();
        return;
    }
    mods_text(f.name, th.accent2);
    if (m->host.quick_mods_offered && p->set_quick) {
        bool quick = f.quick_mods != 0;
        // The provider is called only on a click. If it refuses, the copy in quick is dropped and
        // the next frame shows the stored state.
        if (ImGui::Checkbox(launcher_i18n_text("Show in Quick Mods"), &quick) &&
            !p->set_quick(p->user_data, f.package_id, f.id, quick ? 1 : 0))
            mod_note_error(m);
    }
    if (f.tier == 2 || f.tier == 1) {
        ImGui::SameLine();
        mods_text(f.tier == 2 ? "DEVELOPER" : "EXPERIMENTAL", f.tier == 2 ? th.accent2 : th.warn);
    }
    if (f.category[0]) {
        ImGui::SameLine();
        mods_text(f.category, th.text_muted);
    }
    // Uses the package id when there is no package name, and adds the space only before a version:
    // "From Pack 1.2" or "From Pack".
    std::string from = std::string(launcher_i18n_text("From")) + " " +
                       (f.package_name[0] ? f.package_name : f.package_id) +
                       (f.version[0] ? " " : "") + f.version;
    mods_text(from.c_str(), th.text_muted);
    draw_linkified_mod_author(f.author, f.author_links, f.author_link_count, th);
    mods_source_line(f.source_name, f.source_url, th);
    if (f.tier == 1 || f.tier == 2) {
        mods_wrapped(launcher_i18n_text(f.tier == 1 ? kExperimentalNote : kDeveloperNote),
                     f.tier == 1 ? th.warn : th.accent2);
        ImGui::Dummy(ImVec2(0, th.spacing_xs));
    }
    if (f.description[0]) mods_wrapped(f.description, th.text);
    // The pointer to the camera rows only where the controller page has them.
    if (f.has_camera_bindings && launcher_binds_camera_stored(m)) {
        ImGui::Separator();
        mods_text(launcher_i18n_text("3D camera controls"), th.accent);
        if (f.enabled) {
            mods_wrapped(launcher_i18n_text("This mod adds live camera input. Review the current "
                                            "right-stick and keyboard bindings before playing."),
                         th.text);
            if (plain_button(launcher_i18n_text("Review Camera Bindings")))
                launcher_model_open_config(m, 0);
        } else {
            mods_wrapped(launcher_i18n_text("Enable this feature to expose its camera bindings on "
                                            "the Controller page."),
                         th.text_muted);
        }
    }
    input_display(m, f);
    options(m, f, th);
    draw_mod_feature_files(m, f, th);
    // The status is a warning only when the feature has diagnostics; otherwise it is muted as
    // plain information.
    if (f.status[0]) mods_wrapped(f.status, f.has_diagnostics ? th.warn : th.text_muted);
    validation(m, f, th);
    ImGui::EndChild();
}
} // namespace

// Draws nothing while a build job runs or when the provider offers no features. The functions it
// calls rely on these checks and use the model without testing it again.
void draw_mod_features(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!m || m->jobs.prep_running || !mod_provider_offers(p, ModProviderPart::features)) return;
    const bool ps2 = mods_features_only(m);
    toolbar(m, th, ps2);
    ModsViewState& v = mods_view_state();
    ModFeatureList list = mod_feature_list(p, v.search, v.selected_feature);
    // The selection is corrected against the fresh list before either pane reads it. A click in
    // feature_list then updates it again, and detail, drawn last, shows the new choice in the same
    // frame.
    v.selected_feature = mod_feature_selection(list, v.selected_feature);
    feature_list(m, list, th);
    ImGui::SameLine();
    detail(m, list, th);
}
