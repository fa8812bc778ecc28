// Helpers the model's own files share; not part of the model's interface.
#pragma once
#include "launcher/model/model.h"

struct VortiqLauncherCCartridgeLibrary;

inline int32_t lm_clamp(int32_t v, int32_t lo, int32_t hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// Start-up rules that Restore defaults runs again.
void lm_normalise_rewind(VortiqLauncherCSettings* s);

// The lobby chat state that leaving a lobby clears.
void lm_clear_lobby_chat(LauncherModel* m);
// The host's cartridge library (its pak service), or null.
const VortiqLauncherCCartridgeLibrary* lm_cartridge_library(const LauncherModel* m);
// Whether the cartridge library takes part in netplay.
int lm_pak_takes_part_in_netplay(const LauncherModel* m);
// Non-zero when the netplay table says the player is in a lobby.
int lm_in_room(const LauncherModel* m);

// A disc slot with this number was selected: a chosen save state of another disc no longer
// applies.
void lm_start_disc_changed(LauncherModel* m, int number);

// Memory cards, host memory cards and transfer paks.
void lm_inspect_memcards(LauncherModel* m);
int lm_host_cards_switchable(const LauncherModel* m);
void lm_inspect_host_card(LauncherModel* m, int slot);
void lm_inspect_tpak(LauncherModel* m, int port);
