// Custom content: the last scan's status, the review of a pending import and the
// "Import custom content" dialog.
#pragma once
#include <cstdint>

#include "launcher/api/content.h"

struct LauncherCustomContent {
    // Custom content
    LauncherContentStatus status;
    char message[256];
    uint8_t review_ready;
    int32_t review_count;
    LauncherContentReviewItem* review_items;
    LauncherContentReviewChoice* review_choices;

    // The "Import custom content" dialog: the chosen type's id, the picked source and the name
    // the player may change before the import starts.
    char import_type[96];
    char import_source[1024];
    char import_name[128];
    uint8_t import_open;
};
