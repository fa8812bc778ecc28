/* VortiqCard*: the host's memory-card service, which the Memory Card Manager edits cards
   through (memcard_manager_service of the configuration record). The service holds one draft
   per slot (0 and 1) and does every read, check, backup and write; the manager only sends
   requests and shows views. execute answers non-zero on success, 0 with a NUL-terminated UTF-8
   reason in the buffer. Everything the service returns is the host's and is read at once, never
   kept past the next call on the handle; a null text counts as "". A table whose version is not
   1 means the host has no service. */
#pragma once
#include <cstddef>
#include <cstdint>

enum VortiqCardOp : int32_t {
    VORTIQ_CARD_OPEN = 0,
    VORTIQ_CARD_DISCARD = 1,
    VORTIQ_CARD_COPY_SAVE = 2,
    VORTIQ_CARD_DELETE_SAVE = 3,
    VORTIQ_CARD_IMPORT_SAVE = 4,
    VORTIQ_CARD_EXPORT_SAVE = 5,
    VORTIQ_CARD_SAVE = 6,
    VORTIQ_CARD_SAVE_AS = 7,
    VORTIQ_CARD_SET_BACKUP_PRIMARY = 8,
    VORTIQ_CARD_SET_BACKUP_SECONDARY = 9,
};

struct VortiqCardRequest {
    int32_t op;
    int32_t slot;        /* for a copy, the source card */
    int32_t target_slot; /* for a copy, the destination card */
    int32_t confirmed;   /* 1 for discard, delete, save and save as */
    uint64_t index;      /* the save's position in the card's list */
    uint64_t revision;   /* the draft revision of slot the request was prepared against */
    const char* path;    /* "" when the operation names none; valid during the call */
};

struct VortiqCardSave {
    const char* file_name;
    const char* title;
    const char* region;
    const char* game_id;
    const char* raw_title;
    uint64_t size_bytes;
    uint32_t block_count;
    uint32_t icon_frame_count;    /* 0 to 3 */
    uint32_t icon_frames[3][256]; /* 16 x 16, row-major; red in the lowest byte, alpha highest */
};

struct VortiqCardView {
    const char* path;
    const char* unavailable; /* not empty: why the card cannot be shown */
    const char* error;       /* one line about problems on the card */
    int32_t loaded;
    int32_t card_valid;
    int32_t structure_ok;
    int32_t writable;
    int32_t dirty;
    int32_t free_blocks;
    uint16_t used_blocks; /* bit i: data block i + 1 in use */
    uint64_t revision;
    uint64_t save_count;
    const VortiqCardSave* saves;
};

struct VortiqCardApi {
    int32_t version; /* 1 */
    void* (*create)(void);
    void (*destroy)(void* handle);
    const VortiqCardView* (*view)(void* handle, int32_t slot);
    int32_t (*execute)(void* handle, const VortiqCardRequest* request, char* message,
                       int32_t capacity);
    const char* (*backup_folder)(void* handle, int32_t index);
};

static_assert(offsetof(VortiqCardRequest, index) == 16);
static_assert(offsetof(VortiqCardRequest, path) == 32);
static_assert(offsetof(VortiqCardSave, size_bytes) == 40);
static_assert(offsetof(VortiqCardSave, icon_frames) == 56);
static_assert(offsetof(VortiqCardView, used_blocks) == 48);
static_assert(offsetof(VortiqCardView, revision) == 56);
static_assert(offsetof(VortiqCardApi, backup_folder) == 40);
