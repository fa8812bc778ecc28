// What the launch gate asks of the game-storage features: transfer-pak ports and host memory
// cards that hold Play back. Host memory cards are not offered by this library yet, so no
// slot blocks and nothing is inspected.
#include "launcher/api/cartridge.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

int lm_pak_takes_part_in_netplay(const LauncherModel* m) {
    // The library's one flag after its operations: set when its cartridge play (the Transfer
    // Pak save) is shared in a netplay room.
    const VortiqLauncherCCartridgeLibrary* lib = m ? lm_cartridge_library(m) : nullptr;
    return lib && lib->tpak_mode != 0;
}

int lm_host_cards_switchable(const LauncherModel*) { return 0; }

void lm_inspect_host_card(LauncherModel*, int) {}

void lm_inspect_tpak(LauncherModel*, int) {}

int launcher_model_tpak_blocking_port(const LauncherModel* m) {
    if (!m || !m->host.tpak_offered || m->host.game_running || m->host.pak_port_count <= 0)
        return -1;
    bool library = m->host.pak_service != nullptr;
    for (int port = 0; port < m->host.pak_port_count && port < 4; ++port) {
        const char* rom = m->settings.tpak_rom[port];
        const char* save = m->settings.tpak_save[port];
        int32_t enabled = m->settings.tpak_enabled[port];
        bool active =
            library ? (rom[0] && enabled >= 0) : (enabled > 0 || (enabled == 0 && rom[0]));
        if (!active) continue;
        if (!lm_file_readable(rom)) return port;
        if (save[0] && !lm_file_readable(save)) return port;
    }
    return -1;
}

int launcher_model_host_card_blocking_slot(const LauncherModel* m) {
    (void)m;
    return -1;
}
