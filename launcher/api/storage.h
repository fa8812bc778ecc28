/* Game-storage records: what a host's card-image inspector, host memory-card service and
   transfer-pak check fill. The host owns the service table for the life of the window; the
   caller owns and zero-fills every record a callback fills. Host card operations answer 0 on
   success and otherwise write their reason into the status buffer; the other callbacks answer
   non-zero when they filled their record. Texts are NUL-terminated UTF-8, cut to fit. */
#pragma once
#include <cstddef>
#include <cstdint>

/* A card image as the host's memcard_info callback reads it. */
struct LauncherMemcardInfo {
    int32_t formatted;
    int32_t reserved;
    uint8_t used[15]; /* non-zero: block i holds save data */
};

/* A host memory card as the service's inspect operation reads it. */
struct LauncherHostCardInfo {
    int32_t ready;
    int32_t block_count;
    int32_t blocks_used;
    char message[160];
};

/* The cartridge as the pak rows show it. Each text ends in a terminator within its field (the
   rows read no further than the field's last byte); picture is the kind of cartridge picture,
   0 (plain) .. 4, any other value shows the plain one. */
struct LauncherTpakCartridge {
    char title[64];  /* the cartridge's title; empty: the rows show the file name */
    char header[64]; /* a line from the cartridge header, e.g. its maker and kind */
    char id[20];     /* the cartridge's ID code; empty: none shown */
    int32_t picture;
};

/* A transfer-pak cartridge and save as the host's tpak_check_fn reads them. */
struct LauncherTpakInfo {
    LauncherTpakCartridge cartridge; /* the host's description, for the pak rows */
    int32_t rom_refused;
    int32_t save_refused;
    char message[192];
};

/* How the host names one of its card slots; any text may be null. */
struct VortiqLauncherCHostCardSlot {
    const char* name;            /* the slot's title; null: "Card" and the slot number */
    const char* empty_text;      /* shown while no card is set; null: "No card" */
    const char* const* patterns; /* file patterns of both pickers, null entries skipped */
    int32_t pattern_count;
    const char* filter_label; /* the pickers' filter label */
};

/* The host's memory-card service (host_card_service of the configuration record). */
struct VortiqLauncherCHostCardService {
    int32_t present;    /* must be non-zero */
    int32_t slot_count; /* 1 or 2 */
    void* user_data;
    int32_t (*select)(void* user, int32_t slot, const char* path, char* status, size_t status_size);
    int32_t (*create)(void* user, int32_t slot, const char* path, char* status, size_t status_size);
    int32_t switchable; /* non-zero: the player may switch each slot on and off */
    int32_t (*inspect)(void* user, int32_t slot, const char* path, LauncherHostCardInfo* out);
    int32_t (*prepare_default)(void* user, int32_t slot, char* out_path, size_t out_size,
                               char* status, size_t status_size);
    int32_t (*import)(void* user, int32_t slot, const char* source, char* out_path, size_t out_size,
                      char* status, size_t status_size);
    /* slot_count descriptors, or null (every slot named by its number, no patterns) */
    const VortiqLauncherCHostCardSlot* slots;
};

static_assert(offsetof(LauncherMemcardInfo, used) == 8);
static_assert(sizeof(LauncherHostCardInfo) == 172);
static_assert(offsetof(LauncherTpakCartridge, header) == 64);
static_assert(offsetof(LauncherTpakCartridge, id) == 128);
static_assert(offsetof(LauncherTpakCartridge, picture) == 148);
static_assert(sizeof(LauncherTpakCartridge) == 152);
static_assert(offsetof(LauncherTpakInfo, rom_refused) == 152);
static_assert(sizeof(LauncherTpakInfo) == 352);
static_assert(offsetof(VortiqLauncherCHostCardService, user_data) == 8);
static_assert(offsetof(VortiqLauncherCHostCardService, switchable) == 32);
static_assert(offsetof(VortiqLauncherCHostCardService, import) == 56);
static_assert(offsetof(VortiqLauncherCHostCardService, slots) == 64);
static_assert(sizeof(VortiqLauncherCHostCardService) == 72);
static_assert(offsetof(VortiqLauncherCHostCardSlot, pattern_count) == 24);
static_assert(sizeof(VortiqLauncherCHostCardSlot) == 40);
