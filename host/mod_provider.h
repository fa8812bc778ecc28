// mod_provider_fill and nds_persist_setup: the host's mod provider table over the built-in
// features and the mod runtime, and the setup-persistence callback. Slot results: 1 success,
// 0 failure or no such item; a failed change leaves its reason in ModState::last_error, which
// the last-error slot returns. Records are zeroed and filled only by a slot that answers 1.
// The table borrows the ModState; both must outlive every call.
#pragma once
#include "host/host_settings.h"
#include "launcher/api/mod_provider.h"

// Zeroes the table and fills the user data, the package texts and the 15 slots of this host.
void mod_provider_fill(VortiqLauncherCModProvider* table, ModState* state);

// The model calls this when setup choices change: 0 when mods.ini was written, 1 when the user
// data is null or the save failed (the reason then in last_error).
int nds_persist_setup(void* user_data, const char* game_path, const char* bios_path);
