/* VortiqLauncherCCustomContent*: the host's custom content importer (packs the player imports,
   with an optional review of questions before installing) and its records. The host owns the
   table; the caller owns and zero-fills every record a slot fills. Slots other than the counts
   and the last error answer non-zero on success; on failure the record is not read. Texts are
   NUL-terminated UTF-8, cut to fit. */
#pragma once
#include <cstddef>
#include <cstdint>

struct VortiqLauncherCCustomContentType {
    char id[96];
    char tooltip[128];
    char patterns[512]; /* comma-separated */
    char filter_label[128];
    char name[128];
    int32_t folder; /* non-zero: imported from a folder */
};

struct LauncherContentStatus {
    int32_t state;    /* 0 idle, 1 importing, 2 finished, 3 failed, 4 waiting for review */
    int32_t progress; /* percent, -1 unknown */
    char headline[256];
    char detail[1024];
};

struct LauncherContentReviewItem {
    char id[96];
    char label[128];
    char help[512];
    char default_answer[256];
    uint8_t reserved[8];
    int32_t kind; /* 0 text answer, 1 choice */
    int32_t choice_count;
};

struct LauncherContentReviewChoice {
    char item_id[96];
    char answer[256];
};

/* One installed entry as the custom-content page lists it. */
struct LauncherContentEntry {
    char id[96];
    char name[128]; /* display name; empty: the id */
    char tag[96];   /* a short tag shown as "(tag)" after the name */
    char description[512];
    char folder_hint[1024]; /* the tooltip of the entry's "Open folder" */
    char status[256];
    int32_t status_warning; /* non-zero: the status is drawn as a warning */
    char error[128];        /* what went wrong with the entry, if anything */
    char error_detail[1024];
    int32_t removable; /* non-zero: the page offers "Remove..." (with the table's remove) */
};

struct LauncherContentOption {
    char value[256];
    char label[256];
};

struct VortiqLauncherCCustomContent {
    void* user_data;
    const char* page_text;
    int32_t (*type_count)(void* user);
    int32_t (*type_get)(void* user, int32_t index, VortiqLauncherCCustomContentType* out);
    int32_t (*entry_count)(void* user);
    int32_t (*entry_get)(void* user, int32_t index, LauncherContentEntry* out);
    int32_t (*import)(void* user, const char* type_id, const char* path, const char* game_path,
                      const char* text);
    int32_t (*poll)(void* user, LauncherContentStatus* out);
    int32_t (*open_folder)(void* user, const char* text);
    const char* (*last_error)(void* user);
    int32_t (*review_count)(void* user);
    int32_t (*review_get)(void* user, int32_t index, LauncherContentReviewItem* out);
    int32_t (*option_get)(void* user, const char* key, int32_t index, LauncherContentOption* out);
    int32_t (*review_submit)(void* user, const LauncherContentReviewChoice* choices, int32_t count);
    int32_t (*review_cancel)(void* user);
    /* Deletes an installed entry (its id); null: entries are not removable here. */
    int32_t (*remove)(void* user, const char* entry_id);
    /* The content type ids of music packs and music folders (null: none); their picks are
       titled for music and import at once. */
    const char* music_pack_type;
    const char* music_folder_type;
};

/* One music choice of the host's music table. */
struct LauncherMusicChoice {
    char id[96];
    char label[128];
};

/* The host's music table (music_service of the configuration record). */
struct VortiqLauncherCMusicService {
    void* user_data;
    intptr_t reserved;
    int32_t (*get)(void* user, int32_t index, LauncherMusicChoice* out);
    /* The managed soundtrack: how many choices get gives, the chosen id (null or "" for the
       installed pack music), choosing one ("" for the pack music), a note under the chooser,
       and the ids of the custom content types that import a music pack and a music folder.
       Null members are not offered; the chooser needs count, current and set. */
    int32_t (*count)(void* user);
    const char* (*current)(void* user);
    void (*set)(void* user, const char* id);
    const char* note;
    const char* pack_type_id;
    const char* folder_type_id;
};

static_assert(sizeof(LauncherMusicChoice) == 224);
static_assert(offsetof(VortiqLauncherCMusicService, get) == 2 * sizeof(void*));
static_assert(offsetof(VortiqLauncherCMusicService, count) == 3 * sizeof(void*) &&
                  sizeof(VortiqLauncherCMusicService) == 9 * sizeof(void*),
              "members added at the end keep every earlier offset");
static_assert(offsetof(VortiqLauncherCCustomContentType, folder) == 992);
static_assert(sizeof(VortiqLauncherCCustomContentType) == 996);
static_assert(sizeof(LauncherContentStatus) == 1288);
static_assert(offsetof(LauncherContentReviewItem, kind) == 1000);
static_assert(sizeof(LauncherContentReviewItem) == 1008);
static_assert(sizeof(LauncherContentReviewChoice) == 352);
static_assert(sizeof(LauncherContentEntry) == 3272, "the host's entry record");
static_assert(offsetof(LauncherContentEntry, status_warning) == 2112);
static_assert(offsetof(LauncherContentEntry, removable) == 3268);
static_assert(offsetof(VortiqLauncherCCustomContent, remove) == 15 * sizeof(void*));
static_assert(sizeof(VortiqLauncherCCustomContent) == 18 * sizeof(void*));
static_assert(sizeof(LauncherContentOption) == 512);
