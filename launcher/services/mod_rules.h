// launcher_mod_*: which mod features and packages the Mods view lists, and the setter of a text
// or path option through the host's mod provider. A null provider hides nothing; a provider
// without the members a rule needs lists everything. Results are 1 or 0; nothing is printed.
#pragma once
#include "launcher/api/mod_provider.h"

// 1 when the feature is concealed and the provider hides concealed features.
int launcher_mod_feature_concealed(const VortiqLauncherCModProvider* p,
                                   const VortiqLauncherCModFeature* f);
// 1 when the Mods view lists the feature: never the PSX runtime settings package; a concealed
// one only when it is enabled and the provider does not hide concealed features.
int launcher_mod_feature_listed(const VortiqLauncherCModProvider* p,
                                const VortiqLauncherCModFeature* f);
// 1 unless every feature of the package is concealed under a hiding provider.
int launcher_mod_package_listed(const VortiqLauncherCModProvider* p, const char* package_id);
int launcher_mod_listed_feature_count(const VortiqLauncherCModProvider* p);
// Stores a value of under 128 characters through the feature's option setter (non-empty
// feature id) or the package's; 1 when the provider took it.
int launcher_mod_text_path_set(const VortiqLauncherCModProvider* p, const char* mod_id,
                               const char* feature_id, const char* option_id, const char* value);
