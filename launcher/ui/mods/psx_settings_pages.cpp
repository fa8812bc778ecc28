// The PlayStation settings tabs: the picture preset row, the card table with its fixed cards
// and one card per extra heading, the enhancement packages as switchable groups and the
// runtime options drawn with the Mods view's option rows. The compact-layout flag is set only
// while a page's card table is drawn.
#include <imgui.h>

#include <cstring>
#include <string>

#include "launcher/model/bios_setup.h"
#include "launcher/model/display_settings.h"
#include "launcher/model/model.h"
#include "launcher/input/host_controls.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/mods/psx_settings.h"
#include "launcher/ui/settings/settings.h"

namespace {
// Draws one settings tab a frame from the live catalog and the launcher's settings, holding no
// option values between calls. draw_psx_settings_page sizes the table and passes each card name to
// psx_settings_card, which combines launcher controls, runtime option rows and package groups.
// psx_runtime_rows selects the runtime rows by card class or by heading with the functions of
// psx_settings_rules.cpp, so a class renamed there must be renamed here too. Edits leave through
// the shared option rows, change_mod_feature and psx_apply_preset, and the next frame reads the
// result back.
constexpr const char* kRuntime = "psx.runtime.settings";
constexpr const char* kPageFeature[3] = {"general", "display", "pgxp"};
// The first index is the page number, the second the order of placement. psx_settings_card
// compares against these exact names, and a null third entry means the page has two cards.
constexpr const char* kPageCards[3][3] = {
    {"System", "Audio", "Input"}, {"Display", "Image", "Effects"}, {"PGXP", "PGXP CPU", nullptr}};

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// Raises ASCII letters only. The bytes of multi-byte UTF-8 characters lie outside 'a' to 'z', so
// translated text stays valid and accented letters keep their case. A null text gives an empty
// string.
std::string upper(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The shown feature's status as the tooltip of the item before.
void status_tooltip(const VortiqLauncherCModFeature& f) {
    // The flag is needed because ImGui reports no hover for a disabled item without it, and the
    // rows of a switched-off feature are disabled.
    if (f.status[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", f.status);
}

void preset_row(LauncherModel* m, const LauncherTheme& th) {
    const bool available = psx_preset_available(m);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_i18n_text("Picture preset"));
    ImGui::SameLine();
    // Worked out from the current values before the buttons run, so a preset applied by a click
    // below shows here from the next frame.
    ImGui::TextDisabled("%s", launcher_i18n_text(psx_current_preset(m)));
    ImGui::BeginDisabled(!available);
    // The result can be dropped: when a step fails, psx_apply_preset has already put the reason
    // into the status line.
    if (plain_button(launcher_i18n_text("Faithful"))) psx_apply_preset(m, false);
    ImGui::SameLine(0, th.spacing_sm);
    if (plain_button(launcher_i18n_text("Best"))) psx_apply_preset(m, true);
    ImGui::EndDisabled();
    // The last item is the Best button, so the explanation appears over that one, also while the
    // presets are disabled.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(360);
        ImGui::TextUnformatted(launcher_i18n_text(
            "Faithful: native resolution, 4:3, original geometry, nearest filtering and PS1 "
            "dithering.\nBest: high resolution, corrected geometry/textures and higher-quality "
            "filtering. More GPU work; hardware may limit resolution.\nBoth use 4:3 and keep "
            "original game timing and motion. A preset sets only the settings this game offers. "
            "Audio, bindings, cards and game-specific tuning are retained. Applies next launch; "
            "explicit command-line and environment overrides still win."));
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
}

// The name is both the child's ID and the card to draw. Zero width fills the table cell, and the
// height follows the contents. EndChild must run whatever BeginChild returned, so the contents are
// not made conditional.
void card(LauncherModel* m, const LauncherTheme& th, const char* name) {
    ImGui::BeginChild(name, ImVec2(0, 0), ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
    psx_settings_card(m, th, name);
    ImGui::EndChild();
}
} // namespace

// Walks the page feature's options once and counts the matches, drawing them only on request. A
// caller can therefore ask with draw false whether a header would have anything under it. Returns
// 0 when the feature or a needed provider member is missing.
int psx_runtime_rows(LauncherModel* m, const char* page_feature_id, const char* card,
                     const char* heading, bool draw) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    VortiqLauncherCModFeature f;
    if (!p || !p->option_get || !psx_feature(m, kRuntime, page_feature_id, &f)) return 0;
    // Asked once before the loop, since the answer scans the catalog. It decides the class of
    // "video.pgxp_" options: "PGXP tuning" with the page, "Display" without it, unless the feature
    // itself is "pgxp".
    const bool pgxp_page = psx_has_pgxp_page(m);
    // These pushes and the pops after the loop hang on the same flag and must stay balanced. The
    // two IDs keep equal option names of different features apart.
    if (draw) {
        ImGui::PushID(f.package_id);
        ImGui::PushID(f.id);
        ImGui::BeginDisabled(!launcher_model_can_open_mods(m));
    }
    int count = 0;
    VortiqLauncherCModOption o;
    for (int i = 0; i < f.option_count; ++i) {
        if (!mod_provider_option_get(p, f.package_id, f.id, i, &o)) continue;
        const bool own = psx_group_own(f, o);
        // A heading takes precedence over the card and matches only options of a foreign group; a
        // card matches only options of the feature's own group. So no option shows under both, and
        // with both arguments null nothing matches.
        const bool match = heading
                               ? !own && is(o.group, heading)
                               : own && card && is(psx_option_class(f.id, o.id, pgxp_page), card);
        if (!match) continue;
        ++count;
        if (draw) draw_mod_feature_option(m, f, o);
    }
    if (draw) {
        ImGui::EndDisabled();
        ImGui::PopID();
        ImGui::PopID();
    }
    return count;
}

// Draws each feature of the package as a collapsible group with its switch and options. A package
// absent from the catalog draws nothing, which lets the cards call this without checking first.
void psx_package_group(LauncherModel* m, const char* package_id) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p || !p->feature_count || !p->feature_get || !p->option_get || !package_id) return;
    const bool pgxp = is(package_id, "psx.enhancement.pgxp");
    const int n = mod_provider_feature_count(p);
    VortiqLauncherCModFeature f;
    for (int i = 0; i < n; ++i) {
        if (!mod_provider_feature_get(p, i, &f) || !is(f.package_id, package_id)) continue;
        ImGui::PushID(f.package_id);
        ImGui::PushID(f.id);
        if (ImGui::CollapsingHeader(launcher_i18n_text(f.name), ImGuiTreeNodeFlags_DefaultOpen)) {
            // Inside the open header only, so a group can still be folded while changes are
            // locked. Both EndDisabled calls below belong to this same branch.
            ImGui::BeginDisabled(!launcher_model_can_open_mods(m));
            const char* label = pgxp ? "CPU/culling add-on" : "Enabled";
            if (active_theme()) {
                row_label_right(label, *active_theme(), ImGui::GetFrameHeight());
            } else {
                ImGui::TextUnformatted(launcher_i18n_text(label));
                ImGui::SameLine();
            }
            if (pgxp && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
                ImGui::SetTooltip(
                    "%s", launcher_i18n_text(
                              "The visual vertex and texture corrections work independently. "
                              "This add-on also enables its saved CPU propagation and "
                              "precise-culling options. Precise culling can change game math."));
            // The checkbox edits a local copy. f keeps the state read before the click, so the
            // options below become usable or greyed from the next frame, and a refused switch
            // springs back by itself.
            bool on = f.enabled != 0;
            if (ImGui::Checkbox("##enabled", &on)) change_mod_feature(m, f, on);
            // Nested in the outer disabled block. ImGui combines the two, so an enabled feature
            // does not unlock its options while the mods cannot be changed.
            ImGui::BeginDisabled(!f.enabled);
            VortiqLauncherCModOption o;
            for (int k = 0; k < f.option_count; ++k)
                if (mod_provider_option_get(p, f.package_id, f.id, k, &o))
                    draw_mod_feature_option(m, f, o);
            status_tooltip(f); // over the last item drawn: an option, or the switch
            ImGui::EndDisabled();
            ImGui::EndDisabled();
        }
        ImGui::PopID();
        ImGui::PopID();
    }
}

void psx_settings_card(LauncherModel* m, const LauncherTheme& th, const char* name) {
    if (!m || !name) return;
    // Counts first and draws second, so the header is left out when no option has the class.
    auto tuning = [&](const char* page_feature, const char* cls) {
        if (psx_runtime_rows(m, page_feature, cls, nullptr, false) <= 0) return;
        if (ImGui::CollapsingHeader(launcher_i18n_text("PGXP tuning"),
                                    ImGuiTreeNodeFlags_DefaultOpen))
            psx_runtime_rows(m, page_feature, cls, nullptr, true);
    };
    if (is(name, "System")) {
        // When the host has a controls table of its own, its rows take the place of the heading
        // and the BIOS row; the option rows below follow in both cases.
        if (launcher_host_controls_row_count() > 0) {
            if (mods_services().host_system) mods_services().host_system(m);
        } else {
            eyebrow_tracked(launcher_i18n_text("SYSTEM"));
            if (mods_services().system_file_row) mods_services().system_file_row(m, th);
        }
        // The feature and the class must both fit: an option of the "display" feature with class
        // "System" is not found by this call.
        psx_runtime_rows(m, "general", "System", nullptr, true);
        psx_package_group(m, "psx.feature.rewind");
    } else if (is(name, "Audio")) {
        draw_audio_controls(m, th);
        psx_runtime_rows(m, "general", "Audio", nullptr, true);
        psx_package_group(m, "psx.enhancement.enhanced-audio");
    } else if (is(name, "Input")) {
        if (mods_services().input_controls) mods_services().input_controls(m, th);
        psx_runtime_rows(m, "general", "Input", nullptr, true);
    } else if (is(name, "Display")) {
        // The compact display card's mod rows, which the display controls leave to us.
        if (!launcher_model_internal_resolution_offered(m))
            psx_package_group(m, "psx.enhancement.internal-resolution");
        psx_runtime_rows(m, "display", "Picture", nullptr, true);
        // The add-on sits here only without a PGXP tab; otherwise the "PGXP CPU" card holds it, so
        // it is not offered twice.
        if (!psx_has_pgxp_page(m)) psx_package_group(m, "psx.enhancement.pgxp");
        draw_display_controls(m, th);
        // Class "Display" arises only for "video.pgxp_" options without a PGXP tab. With the tab
        // the same options carry "PGXP tuning" and are drawn by the PGXP card instead.
        tuning("display", "Display");
    } else if (is(name, "Image")) {
        eyebrow_tracked(launcher_i18n_text("IMAGE QUALITY"));
        psx_package_group(m, "psx.enhancement.image-filtering");
        psx_runtime_rows(m, "display", "Image", nullptr, true);
    } else if (is(name, "Effects")) {
        eyebrow_tracked(launcher_i18n_text("EFFECTS AND PRESENTATION"));
        psx_runtime_rows(m, "display", "Effects", nullptr, true);
        psx_package_group(m, "psx.enhancement.crt-filter");
    } else if (is(name, "PGXP")) {
        eyebrow_tracked(launcher_i18n_text("PGXP"));
        psx_runtime_rows(m, "pgxp", "PGXP", nullptr, true);
        tuning("display", "PGXP tuning");
    } else if (is(name, "PGXP CPU")) {
        eyebrow_tracked(launcher_i18n_text("PGXP CPU AND CULLING"));
        psx_package_group(m, "psx.enhancement.pgxp");
    } else {
        // The names in kPageCards are all handled above; another name is taken as a card class of
        // the "general" feature.
        psx_runtime_rows(m, "general", name, nullptr, true);
    }
}

void draw_psx_settings_page(LauncherModel* m, const LauncherTheme& th, int page) {
    // page indexes kPageFeature and kPageCards below, so it must be 0 to 2.
    if (!m || page < 0 || page > 2) return;
    if (page == 1) {
        preset_row(m, th);
        ImGui::Dummy(ImVec2(0, th.spacing_md));
    }
    // Measured before the table begins, because inside a cell the available width is that of one
    // column.
    const int columns = psx_page_columns(ImGui::GetContentRegionAvail().x);
    const char* feature = kPageFeature[page];
    const std::vector<std::string> headings = psx_page_headings(m, feature);
    const char* const* cards = kPageCards[page];
    // Has to be a named local placed after the preset row: it lasts to the end of the function and
    // so covers the whole table, while a temporary would be gone at once.
    CompactSettings compact;
    if (ImGui::BeginTable("psx_settings_groups", columns, ImGuiTableFlags_SizingStretchSame)) {
        ImGui::TableNextColumn();
        card(m, th, cards[0]);
        // With one column the second card stays in the first cell, under the first card.
        if (columns >= 2) ImGui::TableNextColumn();
        card(m, th, cards[1]);
        if (cards[2]) {
            // Three columns give the third card its own column, and one column gives it a new row.
            // With two, it stays under the second card: System on the left, Audio and Input on the
            // right.
            if (columns % 2 == 1) ImGui::TableNextColumn();
            card(m, th, cards[2]);
        }
        // Keeps a heading's child window apart from a fixed card of the same name, such as a group
        // called "Display".
        ImGui::PushID(feature);
        for (const std::string& heading : headings) {
            ImGui::TableNextColumn();
            ImGui::BeginChild(heading.c_str(), ImVec2(0, 0),
                              ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY);
            // Only the caption is translated and raised. The rows below are matched by the raw
            // heading, as the option's group holds it.
            eyebrow_tracked(upper(launcher_i18n_text(heading.c_str())).c_str());
            psx_runtime_rows(m, feature, nullptr, heading.c_str(), true);
            ImGui::EndChild();
        }
        ImGui::PopID();
        ImGui::EndTable();
    }
}
