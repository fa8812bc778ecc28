// The PlayStation settings pages' decisions: which runtime option goes to which card, the
// page headings, and the picture presets with their entries, availability, application and
// the label of what the current values amount to.
#include <cstring>
#include <string_view>

#include "launcher/model/bios_setup.h"
#include "launcher/model/display_settings.h"
#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/mods/psx_settings.h"

namespace {
// Decides where runtime options appear and what the two picture presets mean. Both
// psx_apply_preset and psx_current_preset run over the same tables, through each_preset_value and
// the switch rows, so what one writes is what the other compares. psx_preset_entry filters the
// rows to those this catalog can take, and the others count neither for nor against a preset. The
// resolution comes either from the model or from a package, chosen by model_resolution and
// mod_resolution. Catalog data is looked up again on each call and nothing is cached.
constexpr const char* kRuntime = "psx.runtime.settings";

// Both texts must be non-null; callers test optional pointers such as row.feature_id first.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool starts(const char* s, const char* prefix) {
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}
bool one_of(const char* id, std::initializer_list<const char*> ids) {
    for (const char* x : ids)
        if (is(id, x)) return true;
    return false;
}

// The index of a value in the model's internal-resolution list, or -1.
int resolution_index(const LauncherModel* m, int value) {
    const int n = launcher_model_internal_resolution_count(m);
    for (int i = 0; i < n; ++i)
        if (m->host.internal_resolution_values[i] == value) return i;
    return -1;
}
// The model sets the resolution itself: its list holds native (1) and 1080.
bool model_resolution(const LauncherModel* m) {
    // Not the opposite of mod_resolution. When the model offers resolutions but lacks 1 or 1080,
    // both are false and the presets leave the resolution alone.
    return launcher_model_internal_resolution_offered(m) && resolution_index(m, 1) >= 0 &&
           resolution_index(m, 1080) >= 0;
}
// Without a resolution of its own, the model leaves it to the resolution package.
bool mod_resolution(const LauncherModel* m) {
    return !launcher_model_internal_resolution_offered(m);
}

bool has_choice(const VortiqLauncherCModProvider* p, const VortiqLauncherCModFeature& f,
                const VortiqLauncherCModOption& o, const char* value) {
    // A choice the provider fails to return is passed over, not taken as the end of the list.
    VortiqLauncherCModChoice c;
    for (int i = 0; i < o.choice_count; ++i)
        if (mod_provider_choice_get(p, f.package_id, f.id, o.id, i, &c) && is(c.value, value))
            return true;
    return false;
}

// Each preset value row the catalog can take, with its feature and option.
template <typename Visit>
void each_preset_value(const LauncherModel* m, Visit visit) {
    // The visitor returns true to go on. A false ends the whole walk, including the resolution row
    // after the loop, so a failed write is not followed by another.
    VortiqLauncherCModFeature f;
    VortiqLauncherCModOption o;
    for (const PsxPresetValue& row : kPsxPreset)
        if (psx_preset_entry(m, row, &f, &o) && !visit(row, f, o)) return;
    if (mod_resolution(m) && psx_preset_entry(m, kPsxPresetModResolution, &f, &o))
        visit(kPsxPresetModResolution, f, o);
}

bool display_settings_plain(const LauncherModel* m) {
    // These must stay the values psx_apply_preset sets at its end; if the two differ, a preset
    // just applied would read "Custom".
    const VortiqLauncherCSettings& s = m->settings;
    return s.renderer == 1 && s.widescreen == 0 && s.view_mode == 0 && s.frame_interpolation == 0 &&
           s.frame_generation == 0;
}
} // namespace

// Written in this order. A null feature id lets the option sit in whichever runtime feature the
// catalog puts it. Rows with equal values, such as video.bloom at "0", do not tell the presets
// apart, but another value there still makes the label "Custom". The length is repeated in the
// header and must change with it.
const PsxPresetValue kPsxPreset[14] = {
    {"psx.enhancement.image-filtering", "image-filtering", "smoothing", "sharp", "smooth"},
    {"psx.enhancement.image-filtering", "image-filtering", "texture_filtering", "nearest",
     "bilinear"},
    {"psx.enhancement.image-filtering", "image-filtering", "fmv_filtering", "nearest", "bicubic"},
    {kRuntime, nullptr, "video.geometry_correction", "false", "true"},
    {kRuntime, nullptr, "video.perspective_texturing", "false", "true"},
    {kRuntime, nullptr, "video.antialiasing_mode", "off", "fxaa_hq"},
    {kRuntime, nullptr, "video.dithering", "on", "fine"},
    {kRuntime, nullptr, "video.texture_lod", "off", "mipmap"},
    {kRuntime, nullptr, "video.anisotropic_filtering", "1", "16"},
    {kRuntime, nullptr, "video.fmv_chroma_smoothing", "false", "true"},
    {kRuntime, nullptr, "video.accurate_blending", "true", "true"},
    {kRuntime, nullptr, "video.bloom", "0", "0"},
    {kRuntime, nullptr, "video.post_shader", "", ""},
    {kRuntime, nullptr, "video.supersample", "1", "1"},
};
const PsxPresetValue kPsxPresetModResolution = {"psx.enhancement.internal-resolution",
                                                "internal-resolution", "resolution", "1x", "4x"};
// The same for both presets: switching the pgxp add-on off belongs to "Best" as well, whose
// geometry correction comes from the runtime options above.
const PsxPresetSwitch kPsxPresetSwitches[3] = {
    {"psx.enhancement.image-filtering", "image-filtering", true},
    {"psx.enhancement.pgxp", "pgxp", false},
    {"psx.enhancement.crt-filter", "crt-filter", false},
};
// On for "Faithful" too, where the package's option is set to "1x".
const PsxPresetSwitch kPsxPresetModResolutionSwitch = {"psx.enhancement.internal-resolution",
                                                       "internal-resolution", true};

// Scans the catalog in order and stops at the first match. An entry that cannot be read is
// skipped, and out stays untouched when nothing is found. Callers that only need to know whether
// the feature exists pass null for out.
bool psx_feature(const LauncherModel* m, const char* package_id, const char* feature_id,
                 VortiqLauncherCModFeature* out) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p || !p->feature_count || !p->feature_get || !package_id || !feature_id) return false;
    const int n = mod_provider_feature_count(p);
    VortiqLauncherCModFeature f;
    for (int i = 0; i < n; ++i) {
        if (!mod_provider_feature_get(p, i, &f)) continue;
        if (is(f.package_id, package_id) && is(f.id, feature_id)) {
            if (out) *out = f;
            return true;
        }
    }
    return false;
}

bool psx_has_pgxp_page(const LauncherModel* m) { return psx_feature(m, kRuntime, "pgxp", nullptr); }

// The first matching test wins, so the order carries meaning: the prefix "video.pgxp_" is tested
// twice, and its first test must come before the second.
const char* psx_option_class(const char* feature_id, const char* id, bool pgxp_page) {
    // Applies to the whole feature, so even an "audio." option inside "pgxp" lands on the PGXP
    // card.
    if (is(feature_id, "pgxp")) return "PGXP";
    if (starts(id, "video.pgxp_") && pgxp_page) return "PGXP tuning";
    if (starts(id, "audio.")) return "Audio";
    if (starts(id, "controller.")) return "Input";
    if (one_of(id, {"video.geometry_correction", "video.perspective_texturing"})) return "Picture";
    // Reached only without a PGXP tab; the Display card then shows these under its tuning header.
    if (starts(id, "video.pgxp_")) return "Display";
    // The listed ids carry the "video." prefix but belong to the machine, so they are named one by
    // one.
    if (one_of(id, {"video.fast_boot", "video.bios_hle", "video.low_latency_input"}) ||
        starts(id, "runtime.") || starts(id, "memcard."))
        return "System";
    if (one_of(id, {"video.fov_scale", "video.texture_lod", "video.anisotropic_filtering",
                    "video.fmv_chroma_smoothing", "video.accurate_blending", "video.dithering"}))
        return "Image";
    // The catch-all: "video.bloom" and any id not known above end here.
    return "Effects";
}

bool psx_group_own(const VortiqLauncherCModFeature& f, const VortiqLauncherCModOption& o) {
    // Exact, case-sensitive comparison: with the name "Display" and another category, the group
    // "display" would become a heading of its own.
    return !o.group[0] || is(o.group, f.name) || is(o.group, f.category);
}

std::vector<std::string> psx_page_headings(const LauncherModel* m, const char* page_feature_id) {
    std::vector<std::string> out;
    const VortiqLauncherCModProvider* p = mods_provider(m);
    VortiqLauncherCModFeature f;
    if (!p || !p->option_get || !psx_feature(m, kRuntime, page_feature_id, &f)) return out;
    VortiqLauncherCModOption o;
    for (int i = 0; i < f.option_count; ++i) {
        if (!mod_provider_option_get(p, f.package_id, f.id, i, &o) || psx_group_own(f, o)) continue;
        bool seen = false;
        // Groups A, B, A give the headings A, B. The text is copied into the list because o is
        // overwritten by the next option.
        for (const std::string& h : out) seen = seen || h == o.group;
        if (!seen) out.emplace_back(o.group);
    }
    return out;
}

int psx_page_columns(float avail) { return avail >= 1500 ? 3 : avail >= 840 ? 2 : 1; }

bool psx_preset_entry(const LauncherModel* m, const PsxPresetValue& row,
                      VortiqLauncherCModFeature* feature, VortiqLauncherCModOption* option) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    if (!p || !p->feature_count || !p->feature_get || !p->option_get) return false;
    const int n = mod_provider_feature_count(p);
    VortiqLauncherCModFeature f;
    VortiqLauncherCModOption o;
    for (int i = 0; i < n; ++i) {
        // With a null row.feature_id the search runs on through the package's features until one
        // holds the option.
        if (!mod_provider_feature_get(p, i, &f) || !is(f.package_id, row.package_id) ||
            (row.feature_id && !is(f.id, row.feature_id)) || f.option_count <= 0)
            continue;
        for (int k = 0; k < f.option_count; ++k) {
            if (!mod_provider_option_get(p, f.package_id, f.id, k, &o) || !is(o.id, row.option_id))
                continue;
            // The first option with the id decides. If it is disabled or lacks one of the two
            // choices, the answer is false and later features are not tried. Other kinds than a
            // choice are accepted without checking the values.
            const bool ok = !o.disabled &&
                            (o.kind != VORTIQ_MOD_OPTION_CHOICE ||
                             (has_choice(p, f, o, row.faithful) && has_choice(p, f, o, row.best)));
            // Written only on success, so on false the caller's structs hold whatever they held
            // before.
            if (ok && feature) *feature = f;
            if (ok && option) *option = o;
            return ok;
        }
    }
    return false;
}

bool psx_preset_available(const LauncherModel* m) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    // Each condition stands for something psx_apply_preset uses later: the two setters, the right
    // to change mods, and the renderer and frame interpolation it sets.
    if (!p || !p->option_get || !p->feature_enable || !p->option_set ||
        !launcher_model_can_open_mods(m) || !launcher_model_renderer_offered(m) ||
        !m->host.frame_interpolation_offered)
        return false;
    // A resolution the model can set is enough by itself; otherwise at least one value row must
    // fit the catalog.
    if (model_resolution(m)) return true;
    bool any = false;
    each_preset_value(m, [&](const PsxPresetValue&, const VortiqLauncherCModFeature&,
                             const VortiqLauncherCModOption&) {
        any = true;
        // One usable row settles it, so the walk stops here.
        return false;
    });
    return any;
}

// Runs the provider steps first and the launcher's display settings last. A failed step stops the
// rest without undoing earlier writes, and the display settings then remain as they were.
bool psx_apply_preset(LauncherModel* m, bool best) {
    if (!psx_preset_available(m)) return false;
    // option_set and feature_enable are called below without a null test, because
    // psx_preset_available has just checked them.
    const VortiqLauncherCModProvider* p = mods_provider(m);
    bool ok = true;
    each_preset_value(m, [&](const PsxPresetValue& row, const VortiqLauncherCModFeature& f,
                             const VortiqLauncherCModOption& o) {
        // Nonzero means success. Returning ok ends the walk at the first refusal and also blocks
        // the switches below.
        ok = p->option_set(p->user_data, f.package_id, f.id, o.id,
                           best ? row.best : row.faithful) != 0;
        return ok;
    });
    auto switch_to = [&](const PsxPresetSwitch& row) {
        // A feature the catalog lacks is skipped and does not count as a failure.
        if (ok && psx_feature(m, row.package_id, row.feature_id, nullptr))
            ok = p->feature_enable(p->user_data, row.package_id, row.feature_id, row.on ? 1 : 0) !=
                 0;
    };
    for (const PsxPresetSwitch& row : kPsxPresetSwitches) switch_to(row);
    if (mod_resolution(m))
        switch_to(kPsxPresetModResolutionSwitch);
    else if (ok && model_resolution(m))
        launcher_model_set_internal_resolution(m, resolution_index(m, best ? 1080 : 1));
    if (!ok) {
        mod_note_error(m);
        return false;
    }
    launcher_model_set_renderer(m, 1);
    VortiqLauncherCSettings& s = m->settings;
    s.widescreen = s.view_mode = s.frame_interpolation = s.frame_generation = 0;
    mods_refresh_bios(m);
    return true;
}

const char* psx_current_preset(const LauncherModel* m) {
    if (!psx_preset_available(m)) return "Custom";
    // Both start true and each check can only clear them, so missing rows leave them alone.
    bool faithful = true, best = true;
    each_preset_value(m, [&](const PsxPresetValue& row, const VortiqLauncherCModFeature&,
                             const VortiqLauncherCModOption& o) {
        // Compared as text, so "1.0" does not count as "1".
        faithful = faithful && is(o.value, row.faithful);
        best = best && is(o.value, row.best);
        // Goes on after a mismatch, because the other preset may still fit.
        return true;
    });
    if (model_resolution(m)) {
        const int index = launcher_model_internal_resolution_index(m);
        faithful = faithful && index == resolution_index(m, 1);
        best = best && index == resolution_index(m, 1080);
    }
    auto check = [&](const PsxPresetSwitch& row) {
        VortiqLauncherCModFeature f;
        // A wrong switch clears both at once, as the presets share their switch states. An absent
        // feature clears nothing.
        if (psx_feature(m, row.package_id, row.feature_id, &f) && (f.enabled != 0) != row.on)
            faithful = best = false;
    };
    for (const PsxPresetSwitch& row : kPsxPresetSwitches) check(row);
    if (mod_resolution(m)) check(kPsxPresetModResolutionSwitch);
    if (!display_settings_plain(m)) return "Custom";
    // Both can hold when the catalog offers only rows with equal values, for instance just
    // video.bloom at "0"; "Faithful" is then the answer.
    return faithful ? "Faithful" : best ? "Best" : "Custom";
}
