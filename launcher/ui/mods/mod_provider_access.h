// mod_provider_*: the library's side of the host's mod provider table. Every call tests the
// member it needs first and treats a null table or empty member as "not supported" (false or
// 0, nothing called). Gets zero the caller's record, call the host and force every text of the
// record to end in a terminator and its author-link count to lie within 0 to 8, whatever the
// host answered; false means "skip this index". Counts never come back negative. The provider's
// records and texts belong to the caller.
#pragma once
#include <cstddef>

#include "launcher/api/mod_provider.h"

// The parts of the interface that provider members switch on.
enum class ModProviderPart {
    features,   // features pane, "Disable all", enabling from any row
    install,    // Install button
    options,    // options of a feature (when its option count is above 0)
    files,      // files of a feature
    validation, // validation list
    packages,   // packages pane
    package_options,
    versions, // version selector
    remove,   // Remove button (with the package's removable flag)
    load_failures,
    quick_switch, // "Show in Quick Mods" (with the model's Quick Mods flag)
    presets,
    commit,             // commit at Play; without it Play launches without a mod commit
    background_prepare, // preparation at Play on the job thread, with its progress window
    eager_prepare,      // preparation ahead from the frame loop
    managed_import,
    match_commit, // netplay match commit
};
bool mod_provider_offers(const VortiqLauncherCModProvider* p, ModProviderPart part);

int mod_provider_feature_count(const VortiqLauncherCModProvider* p);
bool mod_provider_feature_get(const VortiqLauncherCModProvider* p, int index,
                              VortiqLauncherCModFeature* out);
bool mod_provider_option_get(const VortiqLauncherCModProvider* p, const char* package_id,
                             const char* feature_id, int index, VortiqLauncherCModOption* out);
bool mod_provider_choice_get(const VortiqLauncherCModProvider* p, const char* package_id,
                             const char* feature_id, const char* option_id, int index,
                             VortiqLauncherCModChoice* out);
int mod_provider_diagnostic_count(const VortiqLauncherCModProvider* p, const char* package_id,
                                  const char* feature_id);
bool mod_provider_diagnostic_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                 const char* feature_id, int index,
                                 VortiqLauncherCModDiagnostic* out);
int mod_provider_resource_count(const VortiqLauncherCModProvider* p, const char* package_id,
                                const char* feature_id);
bool mod_provider_resource_get(const VortiqLauncherCModProvider* p, const char* package_id,
                               const char* feature_id, int index, VortiqLauncherCModResource* out);

int mod_provider_package_count(const VortiqLauncherCModProvider* p);
bool mod_provider_package_get(const VortiqLauncherCModProvider* p, int index,
                              VortiqLauncherCModPackage* out);
bool mod_provider_package_option_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                     int index, VortiqLauncherCModOption* out);
bool mod_provider_package_choice_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                     const char* option_id, int index,
                                     VortiqLauncherCModChoice* out);
int mod_provider_package_version_count(const VortiqLauncherCModProvider* p, const char* package_id);
bool mod_provider_package_version_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                      int index, VortiqLauncherCModVersion* out);
int mod_provider_unloadable_count(const VortiqLauncherCModProvider* p);
bool mod_provider_unloadable_get(const VortiqLauncherCModProvider* p, int index,
                                 VortiqLauncherCModDiagnostic* out);
// 1 to 64 presets; any other answer of the host means none.
int mod_provider_preset_count(const VortiqLauncherCModProvider* p);
bool mod_provider_preset_get(const VortiqLauncherCModProvider* p, int index,
                             VortiqLauncherCModPreset* out);

// The install picker's extension and filter label, with the library's defaults for an empty
// or missing text.
const char* mod_provider_package_extension(const VortiqLauncherCModProvider* p);
const char* mod_provider_package_description(const VortiqLauncherCModProvider* p);

// The error note: the provider's last-error text, or "The mod operation failed." when there is
// no provider, no last-error member or it answers null or empty, into status[cap] (cut at a
// whole character, always terminated). Every failed mod operation reports through it.
void mod_note_error(const VortiqLauncherCModProvider* p, char* status, size_t cap);
