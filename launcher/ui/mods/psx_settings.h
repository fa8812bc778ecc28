// psx_*: the PlayStation settings tabs ("General", "Display" and, when the catalog has it,
// "PGXP") built from mod features: the runtime-settings package's options sorted into fixed
// cards and headed groups, the enhancement packages as switchable groups, and the two picture
// presets "Faithful" and "Best". Every value comes from the provider and the model each frame;
// a missing provider member hides what needs it (cards keep their launcher rows, presets stay
// disabled and read "Custom"). A failed preset step stops the preset, keeps what was written
// and leaves the provider's reason in the Mods status line. Interface thread only.
#pragma once
#include <string>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "launcher/theme/theme.h"

struct LauncherModel;

// The first feature of the catalog with both ids, into out; false without a provider, its
// count or get member, or a match.
bool psx_feature(const LauncherModel* m, const char* package_id, const char* feature_id,
                 VortiqLauncherCModFeature* out);
// The runtime settings' "pgxp" feature exists: the settings view offers the "PGXP" tab.
bool psx_has_pgxp_page(const LauncherModel* m);

// The card class of a runtime option of its own group ("System", "Audio", "Input", "Image",
// "Effects", "Display", "Picture", "PGXP" or "PGXP tuning").
const char* psx_option_class(const char* feature_id, const char* option_id, bool pgxp_page);
// An option's group is the feature's own when empty or equal to its name or category.
bool psx_group_own(const VortiqLauncherCModFeature& feature,
                   const VortiqLauncherCModOption& option);
// The other groups of a page feature's options, in order of first appearance, each once.
std::vector<std::string> psx_page_headings(const LauncherModel* m, const char* page_feature_id);
// Columns of a page for its available width: 3 from 1500, 2 from 840, else 1.
int psx_page_columns(float avail);

// Preset rows: a null feature id matches any feature of the package.
struct PsxPresetValue {
    const char* package_id;
    const char* feature_id;
    const char* option_id;
    const char* faithful;
    const char* best;
};
struct PsxPresetSwitch {
    const char* package_id;
    const char* feature_id;
    bool on;
};
extern const PsxPresetValue kPsxPreset[14];
extern const PsxPresetValue kPsxPresetModResolution;
extern const PsxPresetSwitch kPsxPresetSwitches[3];
extern const PsxPresetSwitch kPsxPresetModResolutionSwitch;

// The catalog holds an option the row may set (writable; for a choice, both values among its
// choices); the feature and option found go to the outputs (either may be null).
bool psx_preset_entry(const LauncherModel* m, const PsxPresetValue& row,
                      VortiqLauncherCModFeature* feature, VortiqLauncherCModOption* option);
bool psx_preset_available(const LauncherModel* m);
// Sets the preset's options, switches and display settings; false (with the error note) when
// a step failed or presets are not available.
bool psx_apply_preset(LauncherModel* m, bool best);
// "Faithful", "Best" or "Custom": what the current values amount to.
const char* psx_current_preset(const LauncherModel* m);

// Drawing: one tab's content (page 0 General, 1 Display, 2 PGXP), one card, a package's
// features as switchable groups, and a page feature's runtime rows of one card class or one
// heading (counted, and drawn when draw is set).
void draw_psx_settings_page(LauncherModel* m, const LauncherTheme& theme, int page);
void psx_settings_card(LauncherModel* m, const LauncherTheme& theme, const char* card);
void psx_package_group(LauncherModel* m, const char* package_id);
int psx_runtime_rows(LauncherModel* m, const char* page_feature_id, const char* card,
                     const char* heading, bool draw);
