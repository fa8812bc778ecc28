// The decisions of the Mods view as plain functions over the catalog records, which the
// screens call and unit tables check: option value reading, integer clamp, step and snap,
// the slider's decimals, binding entries, the feature list with its order, search and
// selection, the preset label, file-type texts, author links and link schemes. No drawing.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/api/mod_provider.h"

// Integers. A text that is not a whole signed 64-bit decimal reads as the minimum; the value
// is then held to [minimum, maximum] (a maximum below the minimum counts as the minimum).
bool mod_parse_int64(const char* text, int64_t* out);
int64_t mod_integer_value(const VortiqLauncherCModOption& option);
int64_t mod_integer_step(const VortiqLauncherCModOption& option); // 1 for 0 or less
int64_t mod_integer_clamp(int64_t value, int64_t minimum, int64_t maximum);
// Clamped, then down onto the step grid that starts at the minimum; never overflows.
int64_t mod_integer_snap(int64_t value, int64_t minimum, int64_t maximum, int64_t step);
// value + steps * step, saturating at the bounds instead of overflowing.
int64_t mod_integer_add(int64_t value, int steps, int64_t step, int64_t minimum, int64_t maximum);
// Decimals shown for a scale of 2 or more: one more than the number of divisions by ten
// before the scale falls below 20.
int mod_scale_decimals(uint64_t scale);
// The widget an integer option gets.
enum class ModIntegerWidget { input, slider, scaled_slider, audio_buffer };
ModIntegerWidget mod_integer_widget(const VortiqLauncherCModOption& option, bool audio_slider);

// Bindings: up to three entries ("none" for each missing one), and joined back with the
// trailing "none" entries left out.
using ModBindingEntries = std::array<std::string, 3>;
ModBindingEntries mod_binding_split(const char* value);
std::string mod_binding_join(const ModBindingEntries& entries);
// The button text of an entry; key_name gives a scancode's name (null or empty: the raw text).
std::string mod_binding_label(const std::string& entry, const char* (*key_name)(int scancode));

// The console settings group of a package id ("Display", "General", "Runtime"), or null.
const char* launcher_settings_group(const char* id);
// Packages whose features the console settings pages own: never switched by the Mods lists.
bool mod_settings_package(const char* package_id);

// One entry of the feature list, built each frame.
struct ModFeatureListItem {
    int32_t index;
    VortiqLauncherCModFeature feature;
};
bool mod_feature_less(const ModFeatureListItem& a, const ModFeatureListItem& b);
// The lower-cased search text occurs in the feature's joined texts (with its tier word).
bool mod_feature_matches(const char* search, const VortiqLauncherCModFeature& f);
// The package's name, id, author and description.
bool mod_text_matches(const char* search, const VortiqLauncherCModPackage& package);

// A feature of the same package with the given id; copied into out when out is not null.
bool diagnostic_sibling(const VortiqLauncherCModProvider* p, const VortiqLauncherCModFeature& f,
                        const char* sibling_id, VortiqLauncherCModFeature* out);

struct ModFeatureList {
    std::vector<ModFeatureListItem> shown; // sorted
    int listed = 0;
    int first_listed = -1; // catalog index
    bool selection_listed = false;
};
ModFeatureList mod_feature_list(const VortiqLauncherCModProvider* p, const char* search,
                                int selected);
// Where the selection goes: kept when listed, else the first shown entry, else the first
// listed feature; 0 for an empty catalog.
int mod_feature_selection(const ModFeatureList& list, int selected);

// The features on the Quick Mods card, sorted.
std::vector<ModFeatureListItem> mod_quick_list(const VortiqLauncherCModProvider* p);

// The label the preset selector shows: the label of the preset whose id is current, else
// "Custom".
std::string mod_preset_label(const char* current_id,
                             const std::vector<VortiqLauncherCModPreset>& presets);

// Comma-separated patterns split into a list, empty pieces dropped.
std::vector<std::string> mod_split_patterns(const char* patterns);
// "File types: ..." without the prefix: ".nds, .srl", "Any file", with
// " (other filenames also shown)" when "*" or "*.*" is among them.
std::string mod_file_types_text(const char* patterns);

// An author text cut into runs: plain text (link -1) and link names (the index of the link).
struct ModAuthorRun {
    std::string text;
    int link;
};
std::vector<ModAuthorRun> mod_author_runs(const char* author,
                                          const VortiqLauncherCModAuthorLink* links, int count);
// Package metadata links open only with http or https.
bool mod_link_openable(const char* url);

// Where an option's editor goes: beside a short label in a wide row, else under it.
struct ModControlLayout {
    bool same_line;
    float editor_x; // from the row start, when same_line
    float width;    // the editor width, 1 to 230
};
ModControlLayout mod_control_layout(float avail, float label_width);
