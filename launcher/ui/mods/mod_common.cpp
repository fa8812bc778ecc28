// What the Mods screens share: the services, the view's state, the error note, the feature
// switch, links and the author line.
#include <imgui.h>

#include <cstdio>

#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"

namespace {
bool no_picker_busy() { return false; }
bool no_url(const char*, std::string* error) {
    error->clear();
    return false;
}
const char* no_key_name(int) { return nullptr; }
bool focused() { return true; }

// The value initialisation leaves the pointers not named here null, among them the file and folder
// pickers.
ModsServices inert() {
    ModsServices s{};
    s.picker_busy = no_picker_busy;
    s.open_url = no_url;
    s.folder_url = launcher_directory_url;
    s.scancode_name = no_key_name;
    s.window_focused = focused;
    return s;
}

// Built on first use from the inert set, so a lookup before mods_set_services still finds callable
// functions.
ModsServices& services() {
    static ModsServices s = inert();
    return s;
}
} // namespace

void mods_set_services(const ModsServices* s) {
    ModsServices base = inert();
    if (s) {
        base.pick_file = s->pick_file;
        base.pick_folder = s->pick_folder;
        if (s->picker_busy) base.picker_busy = s->picker_busy;
        if (s->open_url) base.open_url = s->open_url;
        if (s->folder_url) base.folder_url = s->folder_url;
        if (s->scancode_name) base.scancode_name = s->scancode_name;
        if (s->window_focused) base.window_focused = s->window_focused;
        base.system_file_row = s->system_file_row;
        base.host_system = s->host_system;
        base.input_controls = s->input_controls;
    }
    services() = base;
}

const ModsServices& mods_services() { return services(); }

ModsViewState& mods_view_state() {
    static ModsViewState s;
    return s;
}

// Option edits are kept apart from the view state, so both must be reset together.
void mods_view_reset() {
    mods_view_state() = ModsViewState{};
    mod_option_edits_reset();
}

const VortiqLauncherCModProvider* mods_provider(const LauncherModel* m) {
    return m ? m->host.mod_provider : nullptr;
}

bool mods_features_only(const LauncherModel* m) {
    return m && m->profile && m->profile->features_only_mods;
}

// The inner call is the overload that takes a provider and a buffer, so this does not call itself.
void mod_note_error(LauncherModel* m) {
    char text[256];
    mod_note_error(mods_provider(m), text, sizeof text);
    launcher_model_set_mod_status(m, text);
}

// The format is given a single string argument, so it may hold at most one %s. A null argument
// prints as empty, and text beyond 255 bytes is cut.
void mods_status(LauncherModel* m, const char* format, const char* arg) {
    char text[256];
    std::snprintf(text, sizeof text, format, arg ? arg : "");
    launcher_model_set_mod_status(m, text);
}

void mods_refresh_bios(LauncherModel* m) {
    if (m && m->host.uses_bios && m->host.bios_verify) launcher_model_refresh_bios_status(m);
}

bool change_mod_feature(LauncherModel* m, const VortiqLauncherCModFeature& f, bool on) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    // The order matters: the provider is called last, after the checks on the model and the
    // feature have passed. A failed check and a refusal by the provider both end in the error
    // note.
    bool ok = p && p->feature_enable && launcher_model_can_open_mods(m) &&
              launcher_mod_feature_listed(p, &f) &&
              p->feature_enable(p->user_data, f.package_id, f.id, on ? 1 : 0) != 0;
    if (!ok) {
        if (m) mod_note_error(m);
    } else if (on) {
        prompt_missing_mod_resources(m, f.package_id, f.id, 0);
    }
    // Runs after a failure too, so the BIOS status is brought up to date whatever the provider
    // did.
    mods_refresh_bios(m);
    return ok;
}

// Drawn unformatted, so percent signs in mod text stay literal; null draws as an empty line.
void mods_text(const char* text, const VezColor& colour) {
    ThemeScope scope;
    scope.text(colour);
    ImGui::TextUnformatted(text ? text : "");
}

void mods_wrapped(const char* text, const VezColor& colour) {
    ThemeScope scope;
    scope.text(colour);
    // A wrap position of 0 means the right edge of the window's content area.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text ? text : "");
    ImGui::PopTextWrapPos();
}

// An address that mod_link_openable rejects is drawn as plain text with the address as tooltip, so
// it can be read but not clicked.
void draw_mod_link(const char* caption, const char* url, const LauncherTheme& th) {
    if (!mod_link_openable(url)) {
        mods_text(caption, th.text);
        if (ImGui::IsItemHovered() && url && *url) ImGui::SetTooltip("%s", url);
        return;
    }
    if (ImGui::TextLink(caption ? caption : "")) {
        std::string ignored; // a link that does not open changes nothing
        mods_services().open_url(url, &ignored);
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", url);
}

void draw_linkified_mod_author(const char* author, const VortiqLauncherCModAuthorLink* links,
                               int link_count, const LauncherTheme& th) {
    if (!author || !*author) return;
    mods_text(launcher_i18n_text("by: "), th.text_muted);
    for (const ModAuthorRun& run : mod_author_runs(author, links, link_count)) {
        // No spacing between runs, so the pieces join up into the original author text.
        ImGui::SameLine(0, 0);
        // A negative link marks plain text; otherwise it is an index into links.
        if (run.link < 0)
            mods_text(run.text.c_str(), th.text_muted);
        else
            draw_mod_link(run.text.c_str(), links[run.link].url, th);
    }
}

void mods_source_line(const char* name, const char* url, const LauncherTheme& th) {
    if (!url || !*url) return;
    mods_text(launcher_i18n_text("Source: "), th.text_muted);
    ImGui::SameLine(0, 0);
    // Without a source name the link is captioned "Project page".
    draw_mod_link(name && *name ? name : launcher_i18n_text("Project page"), url, th);
}
