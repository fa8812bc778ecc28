// Helpers the Mods screens share; not part of the area's interface.
#pragma once
#include <functional>

#include "launcher/api/mod_provider.h"
#include "launcher/theme/theme.h"

struct LauncherModel;

// The model's provider, or null.
const VortiqLauncherCModProvider* mods_provider(const LauncherModel* m);
// The console's mods are switched features alone: no packages pane, no install.
bool mods_features_only(const LauncherModel* m);
// The status line from a format with one text argument.
void mods_status(LauncherModel* m, const char* format, const char* arg);
// Re-checks the BIOS when the host uses one and supplies its verification.
void mods_refresh_bios(LauncherModel* m);
// Text in a colour, as it is (never a format); wrapped at the window edge.
void mods_text(const char* text, const VezColor& colour);
void mods_wrapped(const char* text, const VezColor& colour);
// "Source: " and the link, when the address is not empty.
void mods_source_line(const char* name, const char* url, const LauncherTheme& theme);
// The install button of both panes (hidden on a PS2 host or without install).
void mods_install_button(LauncherModel* m, const char* label_format);
// Drops the integer and text edits in progress.
void mod_option_edits_reset();
// The editor of one option by its kind, in an id scope of its id, disabled when read-only,
// with its description as tooltip; value[128] receives the edited value. True when a
// writable option changed. Package-level options draw booleans as plain checkboxes and never
// use the audio slider; their choices come through choices.
using ModChoiceFetch = std::function<bool(int, VortiqLauncherCModChoice*)>;
bool mod_option_editor(LauncherModel* m, const char* package_id, const char* feature_id,
                       const VortiqLauncherCModOption& option, char* value,
                       const ModChoiceFetch& choices, bool package_level);
