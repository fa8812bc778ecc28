// A PlayStation test host for the launcher window: the psx profile with a small mod catalog
// of the runtime-settings package and the enhancement packages, so the settings view builds
// its tabs from mod features. Runs the window once and prints the catalog's values at the end
// ("option PACKAGE/FEATURE/ID=VALUE", "feature PACKAGE/FEATURE=0|1"), so window tests can
// check what the pages stored.
//   psx_test_host LAUNCHER_DIR GAME_PATH
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/launcher.h"
#include "launcher/api/mod_provider.h"
#include "launcher/api/settings.h"

namespace {

// One setting of a feature. The value is held as text for all kinds, so storing and printing need
// no conversion. The const char* members are not owned and must point at storage that outlives the
// catalog, as the string literals here do. Choices stay empty for switches and key bindings.
struct Option {
    const char* id;
    const char* label;
    int kind;
    std::string value;
    std::vector<const char*> choices; // values, shown as they are
    // The default lets an entry leave the group out, as the "Turbo" initializer does by ending at
    // its empty choice list.
    const char* group = "";
};

// The package id and the feature id together form the key: "pgxp" appears under both
// psx.runtime.settings and psx.enhancement.pgxp.
struct Feature {
    const char* package_id;
    const char* id;
    const char* name;
    const char* category;
    bool enabled;
    std::vector<Option> options;
};

// The switch state becomes the text "true" or "false", the same form the printed option lines use.
Option flag(const char* id, const char* label, bool on, const char* group = "") {
    return {id, label, VORTIQ_MOD_OPTION_BOOL, on ? "true" : "false", {}, group};
}
// The starting value is not checked against the list, so a new entry has to name one of its own
// choices.
Option pick(const char* id, const char* label, const char* value, std::vector<const char*> values,
            const char* group = "") {
    return {id, label, VORTIQ_MOD_OPTION_CHOICE, value, std::move(values), group};
}

// The one mutable state behind all the callbacks, built on the first call and returned by
// reference, so a change made while the window runs is still there when main prints. Nothing adds
// or removes entries afterwards, which keeps indices and the pointers from find and find_option
// valid.
std::vector<Feature>& catalog() {
    // Starting values differ from those the "Best" test expects, so its lines prove a write:
    // dithering goes from "on" to "fine", crt-filter from enabled to 0, internal-resolution from
    // disabled to 1.
    static std::vector<Feature> c = {
        {"psx.runtime.settings",
         "general",
         "General",
         "Runtime",
         true,
         {flag("runtime.fast_cd", "Fast CD access", false),
          flag("audio.reverb", "Reverb", true),
          flag("controller.rumble", "Rumble", true),
          {"controller.turbo", "Turbo", VORTIQ_MOD_OPTION_KEY, "key:4,none,mouse:1", {}},
          pick("net.region", "Lobby region", "auto", {"auto", "eu", "us"}, "Network")}},
        {"psx.runtime.settings",
         "display",
         "Display",
         "Runtime",
         true,
         {flag("video.geometry_correction", "Geometry correction", false),
          flag("video.perspective_texturing", "Perspective texturing", false),
          pick("video.dithering", "Dithering", "on", {"on", "fine", "off"}),
          pick("video.texture_lod", "Texture LOD", "off", {"off", "mipmap"}),
          pick("video.anisotropic_filtering", "Anisotropic filtering", "1", {"1", "16"}),
          pick("video.antialiasing_mode", "Antialiasing", "off", {"off", "fxaa_hq"}),
          flag("video.fmv_chroma_smoothing", "FMV chroma smoothing", false),
          flag("video.pgxp_depth", "PGXP depth buffer", true)}},
        {"psx.runtime.settings",
         "pgxp",
         "PGXP",
         "Runtime",
         true,
         {flag("pgxp.vertex", "Vertex precision", true)}},
        {"psx.enhancement.image-filtering",
         "image-filtering",
         "Image filtering",
         "Display",
         true,
         {pick("smoothing", "Smoothing", "sharp", {"sharp", "smooth"}),
          pick("texture_filtering", "Texture filtering", "nearest", {"nearest", "bilinear"}),
          pick("fmv_filtering", "FMV filtering", "nearest", {"nearest", "bicubic"})}},
        {"psx.enhancement.crt-filter",
         "crt-filter",
         "CRT filter",
         "Display",
         true,
         {flag("curvature", "Curvature", true)}},
        {"psx.enhancement.pgxp",
         "pgxp",
         "PGXP CPU",
         "Display",
         true,
         {flag("precise_culling", "Precise culling", false)}},
        {"psx.feature.rewind",
         "rewind",
         "Rewind",
         "General",
         false,
         {flag("hold", "Hold to rewind", true)}},
        {"psx.enhancement.internal-resolution",
         "internal-resolution",
         "Internal resolution",
         "Display",
         false,
         {pick("resolution", "Resolution", "1x", {"1x", "2x", "4x"})}},
    };
    return c;
}

// N is deduced from the destination array, so the limit follows the field's real size. Longer text
// is cut to N - 1 characters and still terminated, and the "%s" format keeps a percent sign in the
// text literal.
template <size_t N>
void copy(char (&to)[N], const std::string& text) {
    std::snprintf(to, N, "%s", text.c_str());
}

// A null id matches nothing, so callers can pass their arguments on unchecked and test the result
// for nullptr.
Feature* find(const char* package_id, const char* feature_id) {
    for (Feature& f : catalog())
        if (package_id && feature_id && std::strcmp(f.package_id, package_id) == 0 &&
            std::strcmp(f.id, feature_id) == 0)
            return &f;
    return nullptr;
}

const char* last_error(void*) { return "The test catalog refused the change."; }
int feature_count(void*) { return static_cast<int>(catalog().size()); }
// An index outside 0 to count - 1 returns 0 and leaves *out untouched.
int feature_get(void*, int i, VortiqLauncherCModFeature* out) {
    if (i < 0 || i >= feature_count(nullptr)) return 0;
    const Feature& f = catalog()[static_cast<size_t>(i)];
    copy(out->package_id, f.package_id);
    copy(out->id, f.id);
    copy(out->name, f.name);
    copy(out->category, f.category);
    out->enabled = f.enabled ? 1 : 0;
    out->option_count = static_cast<int32_t>(f.options.size());
    return 1;
}
// The index counts within the named feature. An unknown feature fails like a bad index, before
// anything is written.
int option_get(void*, const char* pkg, const char* feat, int i, VortiqLauncherCModOption* out) {
    Feature* f = find(pkg, feat);
    if (!f || i < 0 || i >= static_cast<int>(f->options.size())) return 0;
    const Option& o = f->options[static_cast<size_t>(i)];
    copy(out->id, o.id);
    copy(out->label, o.label);
    copy(out->group, o.group);
    copy(out->value, o.value);
    copy(out->default_value, o.value);
    out->kind = o.kind;
    out->choice_count = static_cast<int32_t>(o.choices.size());
    return 1;
}
Option* find_option(const char* pkg, const char* feat, const char* id) {
    Feature* f = find(pkg, feat);
    if (!f || !id) return nullptr;
    for (Option& o : f->options)
        if (std::strcmp(o.id, id) == 0) return &o;
    return nullptr;
}
// Each choice serves as both value and label. A switch or key binding has an empty list, so even
// index 0 returns 0.
int choice_get(void*, const char* pkg, const char* feat, const char* option, int i,
               VortiqLauncherCModChoice* out) {
    Option* o = find_option(pkg, feat, option);
    if (!o || i < 0 || i >= static_cast<int>(o->choices.size())) return 0;
    copy(out->value, o->choices[static_cast<size_t>(i)]);
    copy(out->label, o->choices[static_cast<size_t>(i)]);
    return 1;
}
// Stores the text as received, without checking it against the kind or the choices. A key binding
// is replaced as one whole string: capturing F on the first entry turns "key:4,none,mouse:1" into
// "key:9,none,mouse:1".
int option_set(void*, const char* pkg, const char* feat, const char* option, const char* value) {
    Option* o = find_option(pkg, feat, option);
    if (!o || !value) return 0;
    o->value = value;
    return 1;
}
// Any nonzero value counts as on, and the state is later printed as exactly 0 or 1.
int feature_enable(void*, const char* pkg, const char* feat, int on) {
    Feature* f = find(pkg, feat);
    if (!f) return 0;
    f->enabled = on != 0;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const char* launcher_dir = argc > 1 ? argv[1] : nullptr;
    const char* game = argc > 2 ? argv[2] : "";

    // Renderer starts at 0 and widescreen at 1, so a final "renderer=1 widescreen=0" shows that
    // both were changed.
    VortiqLauncherCSettings settings{};
    settings.window_scale = 2;
    settings.enable_audio = 1;
    settings.audio_freq = 44100;
    settings.volume = 80;
    settings.widescreen = 1;
    // A separate copy taken before the run, so changes to settings do not reach the defaults.
    VortiqLauncherCSettings defaults = settings;

    // The callbacks ignore their first argument because their state lives in catalog().
    VortiqLauncherCModProvider provider{};
    provider.last_error = last_error;
    provider.feature_count = feature_count;
    provider.feature_get = feature_get;
    provider.option_get = option_get;
    provider.choice_get = choice_get;
    provider.option_set = option_set;
    provider.feature_enable = feature_enable;

    static const char* const renderers[] = {"Software", "Vulkan"};
    // The config points at defaults, provider and renderers, which must stay alive until the
    // window call returns.
    VortiqLauncherCConfig config{};
    config.title = "Vantaris PS";
    config.region = "USA";
    config.platform_label = "PLAYSTATION";
    config.console_id = "psx";
    config.media_noun = "Disc";
    config.max_players = 2;
    config.players = 2;
    config.settings_defaults = &defaults;
    config.renderer_offered = 1;
    config.renderer_labels = renderers;
    // Must match the number of entries in renderers.
    config.renderer_count = 2;
    config.frame_interpolation_offered = 1;
    config.mod_provider = &provider;
    config.host_only_persist = 1;

    char chosen[1024] = {};
    const int32_t r = vortiq_launcher_run_window("Vantaris PS - Launcher", &settings, &config,
                                                 launcher_dir, game, chosen, sizeof chosen);
    // Tests search for a whole line including its newline, so changing the wording or spacing of
    // these formats breaks them.
    std::printf("result=%d\n", static_cast<int>(r));
    std::printf("settings: renderer=%d widescreen=%d\n", static_cast<int>(settings.renderer),
                static_cast<int>(settings.widescreen));
    for (const Feature& f : catalog()) {
        std::printf("feature %s/%s=%d\n", f.package_id, f.id, f.enabled ? 1 : 0);
        for (const Option& o : f.options)
            std::printf("option %s/%s/%s=%s\n", f.package_id, f.id, o.id, o.value.c_str());
    }
    std::fflush(stdout);
    // The exit code is 0 whatever the window returned; that result appears in the "result=" line.
    return 0;
}
