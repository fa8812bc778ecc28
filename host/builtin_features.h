// builtin_*: the host's own mod features (Widescreen, Zenko Controls, HD Rendering,
// Diagnostics, and the unlisted Frame Interpolation and Online play), answered from ModState
// before anything reaches the mod runtime. Results: true answered or accepted; false means
// "not a built-in answer" and the caller passes the call on to the runtime. Nothing here saves
// mods.ini. Records are zeroed and filled only when the answer is true.
#pragma once
#include <string>

#include "host/host_settings.h"
#include "launcher/api/mod_provider.h"

enum Builtin {
    kBuiltinWidescreen = 0,
    kBuiltinZenkoControls = 1,
    kBuiltinHdRendering = 2,
    kBuiltinDiagnostics = 3,
    kBuiltinFrameInterpolation = 4, // defined, never listed
    kBuiltinOnlinePlay = 5,         // defined, never listed, not switchable here
};

constexpr int kBuiltinListedCount = 4;

// The built-in at catalog position 0..3.
Builtin builtin_listed(int position);
// The built-in a (package id, feature id) pair names, or -1. Both ids must belong to the same
// row; null ids name nothing.
int builtin_match(const char* package_id, const char* feature_id);

void builtin_feature_get(const ModState& state, Builtin b, VortiqLauncherCModFeature* out);
bool builtin_option_get(const ModState& state, int b, int index, VortiqLauncherCModOption* out);
bool builtin_choice_get(int b, const std::string& option_id, int index,
                        VortiqLauncherCModChoice* out);
// Frame Interpolation can be switched although it is not listed; Online play cannot.
bool builtin_enable(ModState& state, int b, bool on);
bool builtin_set_option(ModState& state, int b, const std::string& option_id,
                        const std::string& value);
