// The installed-packages pane: the package list with its search, and one package's texts,
// links, versions with the rollback selector, Remove, and for providers without feature
// switches the package-wide switch and package options.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"

namespace {

// The list and the detail pane both pass through this test, so a package it turns down can neither
// be picked nor shown through an index left in selected_package.
bool listed(const VortiqLauncherCModProvider* p, const VortiqLauncherCModPackage& pkg) {
    return launcher_mod_package_listed(p, pkg.id) && !mod_settings_package(pkg.id);
}

// Draws the rows and keeps selected_package usable. The selection is the provider's package index
// i, not the position of the visible row, so filtering the list does not change which package it
// means.
void package_list(LauncherModel* m, const LauncherTheme& th, bool switches) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    ModsViewState& v = mods_view_state();
    ImGui::BeginChild("##mod_list", ImVec2(300, 0), ImGuiChildFlags_Borders);
    int n = mod_provider_package_count(p), first = -1, shown = 0;
    bool selection_listed = false;
    VortiqLauncherCModPackage pkg;
    for (int i = 0; i < n; ++i) {
        if (!mod_provider_package_get(p, i, &pkg) || !listed(p, pkg)) continue;
        // first and selection_listed are taken before the search filter. Typing a search that
        // hides the selected row therefore leaves the selection, and the detail pane beside it, as
        // they were.
        if (first < 0) first = i;
        if (i == v.selected_package) selection_listed = true;
        if (!mod_text_matches(v.search, pkg)) continue;
        ++shown;
        // The index goes into the ImGui ID because two rows may carry the same name and version
        // text and would otherwise share one ID.
        ImGui::PushID(i);
        std::string label = std::string(pkg.name) + "\n" + pkg.version;
        // The state is written into the row only for providers without feature switches, the same
        // case in which the detail pane offers the package-wide checkbox.
        if (!switches)
            label +=
                std::string("  ") + launcher_i18n_text(pkg.enabled ? "[enabled]" : "[disabled]");
        // The limit counts bytes and cuts from the end: a label of 200 bytes loses its last five,
        // which belong to the state or the version before the name is touched.
        if (label.size() > 195) label.resize(195);
        if (ImGui::Selectable(label.c_str(), i == v.selected_package, 0, ImVec2(0, 52)))
            v.selected_package = i;
        if (pkg.has_problem) mods_wrapped(pkg.problem, th.warn);
        ImGui::PopID();
    }
    if (shown == 0) mods_text(launcher_i18n_text("No matching packages."), th.text_muted);
    // Falls back to the first listed package when the selected index is gone or not listed: with 2
    // and 4 listed and 3 selected, 2 becomes selected. With nothing listed first is still -1 and
    // the selection stays, so package_detail has to test it again.
    if (!selection_listed && first >= 0) v.selected_package = first;
    ImGui::EndChild();
}

void version_selector(LauncherModel* m, const VortiqLauncherCModPackage& pkg) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    // The versions part is checked before any version call, and a single installed version leaves
    // nothing to choose, so no combo is drawn then.
    if (!mod_provider_offers(p, ModProviderPart::versions)) return;
    int n = mod_provider_package_version_count(p, pkg.id);
    if (n <= 1) return;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(170);
    if (ImGui::BeginCombo("##mod_version", pkg.version)) {
        VortiqLauncherCModVersion ver;
        for (int i = 0; i < n; ++i) {
            if (!mod_provider_package_version_get(p, pkg.id, i, &ver)) continue;
            ImGui::PushID(i);
            // Selectable is true only in the frame of the click, and the && keeps the provider
            // call behind it. The current version is only marked, so clicking it calls the
            // provider too.
            if (ImGui::Selectable(ver.version, ver.current != 0) &&
                !p->package_select_version(p->user_data, pkg.id, ver.version))
                mod_note_error(m);
            if (ver.current) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_i18n_text("Select an installed version (rollback)"));
}

// Draws the button and its confirmation dialog. It has to run every frame while the dialog is
// open, because BeginPopupModal draws the dialog anew each time and returns false when it is
// closed.
void remove_button(LauncherModel* m, const VortiqLauncherCModPackage& pkg) {
    if (!pkg.removable) return;
    ImGui::SameLine();
    // ImGui finds the popup by this string, so it must equal the one given to BeginPopupModal and
    // both calls must sit at the same ID level.
    if (plain_button(launcher_i18n_text("Remove"))) ImGui::OpenPopup("Remove mod package?");
    if (!ImGui::BeginPopupModal("Remove mod package?", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    // The translated text is itself the format string: a translation must keep exactly two %s,
    // first for the name and then for the version.
    ImGui::Text(launcher_i18n_text("Remove %s %s from this installation?"), pkg.name, pkg.version);
    if (plain_button(launcher_i18n_text("Cancel"), ImVec2(110, 0))) ImGui::CloseCurrentPopup();
    ImGui::SameLine();
    if (plain_button(launcher_i18n_text("Remove"), ImVec2(110, 0))) {
        const VortiqLauncherCModProvider* p = mods_provider(m);
        // A provider without package_remove ends in the same error branch as one that refuses.
        if (p->package_remove && p->package_remove(p->user_data, pkg.id, pkg.version)) {
            ModsViewState& v = mods_view_state();
            // Steps back one index, so 3 becomes 2 and 0 stays 0. If the new index is not a listed
            // package, package_list replaces it on the next frame.
            if (v.selected_package > 0) --v.selected_package;
        } else {
            mod_note_error(m);
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

// A package option, edited like a feature's with the package-level members.
void package_option(LauncherModel* m, const VortiqLauncherCModPackage& pkg,
                    const VortiqLauncherCModOption& o) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    char value[128];
    // value is used only when the editor reports a change. The lambda fetches choices by index
    // through the package-level call, and its references need to live only for this call.
    bool changed = mod_option_editor(
        m, pkg.id, "", o, value,
        [&](int i, VortiqLauncherCModChoice* c) {
            return mod_provider_package_choice_get(p, pkg.id, o.id, i, c);
        },
        true);
    if (!changed) return;
    if (!p->package_set_option(p->user_data, pkg.id, o.id, value)) mod_note_error(m);
    // Runs after a refused change as well, as it does for the Enabled checkbox.
    mods_refresh_bios(m);
}

// Draws the options in the provider's order. Headings come from comparing neighbours, so options
// of one group must follow each other to share a heading.
void package_options(LauncherModel* m, const VortiqLauncherCModPackage& pkg,
                     const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!mod_provider_offers(p, ModProviderPart::package_options) || pkg.option_count <= 0) return;
    const char* search = mods_view_state().search;
    std::string group;
    VortiqLauncherCModOption o;
    for (int i = 0; i < pkg.option_count; ++i) {
        if (!mod_provider_package_option_get(p, pkg.id, i, &o)) continue;
        if (search[0]) {
            // mod_text_matches takes a package, so the option's label and its description with
            // group are put into a copy of one. Options are thus searched by the same rule as
            // packages, and pkg itself stays unchanged.
            VortiqLauncherCModPackage as_text = pkg;
            plat_text_copy(as_text.name, o.label);
            std::string about = std::string(o.description) + " " + o.group;
            plat_text_copy(as_text.description, about.c_str());
            if (!mod_text_matches(search, as_text)) continue;
        }
        // Reached only by options that passed the search, so a group without matches gets no
        // heading. group starts empty: the sequence "", "Audio", "Audio", "" gives no heading,
        // Audio, none, then General.
        if (o.group != group) {
            group = o.group;
            ImGui::Dummy(ImVec2(0, th.spacing_xs));
            mods_text(group.empty() ? launcher_i18n_text("General") : group.c_str(), th.accent);
            ImGui::Separator();
        }
        package_option(m, pkg, o);
    }
}

void package_detail(LauncherModel* m, const LauncherTheme& th, bool switches) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    ImGui::BeginChild("##mod_detail", ImVec2(0, 0), ImGuiChildFlags_Borders);
    VortiqLauncherCModPackage pkg;
    // The package is read again each frame by index. The read can fail when the index is out of
    // range, and the listed test covers a selection package_list could not replace. EndChild is
    // still due on this early return.
    if (!mod_provider_package_get(p, mods_view_state().selected_package, &pkg) || !listed(p, pkg)) {
        mods_text(launcher_i18n_text("Install or select a package to configure it."),
                  th.text_muted);
        ImGui::EndChild();
        return;
    }
    mods_text(pkg.name, th.accent2);
    ImGui::SameLine();
    mods_text(pkg.version, th.text_muted);
    draw_linkified_mod_author(pkg.author, pkg.author_links, pkg.author_link_count, th);
    if (pkg.description[0]) mods_wrapped(pkg.description, th.text);
    mods_source_line(pkg.source_name, pkg.source_url, th);
    if (pkg.license[0]) {
        std::string line = std::string(launcher_i18n_text("License:")) + " " + pkg.license;
        mods_text(line.c_str(), th.text_muted);
    }
    ImGui::Dummy(ImVec2(0, th.spacing_xs));
    if (!switches && p->package_enable) {
        bool on = pkg.enabled != 0;
        if (ImGui::Checkbox(launcher_i18n_text("Enabled"), &on)) {
            if (!p->package_enable(p->user_data, pkg.id, on ? 1 : 0)) mod_note_error(m);
            mods_refresh_bios(m);
        }
    }
    // Both helpers begin with SameLine, so they continue the current row; the order here is the
    // order on screen.
    version_selector(m, pkg);
    remove_button(m, pkg);
    ImGui::Separator();
    if (!switches) package_options(m, pkg, th);
    ImGui::EndChild();
}
} // namespace

void draw_mod_packages(LauncherModel* m, const LauncherTheme& th) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!m || m->jobs.prep_running || !mod_provider_offers(p, ModProviderPart::packages)) return;
    // Decides for the whole pane: when features carry their own switches, the state in the rows,
    // the package checkbox and the package options are all left out.
    const bool switches = mod_provider_offers(p, ModProviderPart::features);
    mods_install_button(m, "Install %s");
    if (p->install && !mods_features_only(m)) ImGui::SameLine();
    ModsViewState& v = mods_view_state();
    ImGui::SetNextItemWidth(300);
    // Edits the buffer in the shared view state, which package_list and package_options read later
    // in the same frame.
    ImGui::InputTextWithHint("##mod_search", launcher_i18n_text("Search mods and options..."),
                             v.search, sizeof v.search);
    if (m->jobs.mod_message[0]) {
        ImGui::SameLine();
        mods_text(m->jobs.mod_message, th.warn);
    }
    // The list comes first because it may correct the selection that package_detail then reads.
    package_list(m, th, switches);
    ImGui::SameLine();
    package_detail(m, th, switches);
}
