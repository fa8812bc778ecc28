// Memory cards, the host's card slots, the pak ports and the battery save: what each
// holds and the status line each shows.
#pragma once
#include <cstdint>

#include "launcher/api/storage.h"

struct LauncherCardsAndPaks {
    uint16_t blocks[2]; // bit i: block i used
    uint8_t valid[2];
    uint8_t counted[2];
    uint8_t fresh[2]; // made in this run, known empty
    char host_card_status[2][256];
    LauncherHostCardInfo host_card_info[2];
    uint8_t host_card_inspected[2];
    int32_t tab;
    LauncherTpakInfo tpak_info[4];
    uint8_t tpak_info_valid[4];
    char tpak_message[4][192];
    uint8_t tpak_rom_readable[4];
    uint8_t tpak_save_readable[4];
    char save_status[256];
    char memcard_status[2][256]; // why "New" made no card in that slot; empty when it did
};
