/* VortiqLauncherCCartridgeLibrary: the host's cartridge library (the pak service of the
   configuration record): library slots with a cartridge and a save each, and the player's
   choice among them. The host owns the table; every call passes its user data first. Integer
   results are 32-bit, non-zero meaning success or yes; optional members may be null and then
   their feature is hidden. Texts returned stay valid until the next call into the table. */
#pragma once
#include <cstddef>
#include <cstdint>

struct VortiqLauncherCCartridgeLibrary {
    void* user_data;
    int32_t count;
    int32_t (*get)(void* user, int32_t index, char* name, int32_t name_size, char* path,
                   int32_t path_size, int32_t* verified);
    int32_t (*set_cartridge)(void* user, int32_t index, const char* path);
    int32_t (*selection)(void* user); /* 0 none, else slot index + 1 */
    void (*select)(void* user, int32_t selection);
    const char* (*save_path)(void* user);
    void (*set_save)(void* user, const char* path);
    int32_t (*ready)(void* user); /* the chosen cartridge (and save) can be used now */
    const char* (*status)(void* user);
    int32_t (*busy)(void* user);
    const char* note;
    int32_t tpak_mode; /* non-zero: the save is the Transfer Pak cartridge save, and the
                          library takes part in netplay (leaving a lobby clears its chat) */
    const char* (*game_and_save)(void* user);
};

static_assert(offsetof(VortiqLauncherCCartridgeLibrary, get) == 16);
static_assert(offsetof(VortiqLauncherCCartridgeLibrary, ready) == 64);
static_assert(offsetof(VortiqLauncherCCartridgeLibrary, tpak_mode) == 96);
static_assert(sizeof(VortiqLauncherCCartridgeLibrary) == 112);
