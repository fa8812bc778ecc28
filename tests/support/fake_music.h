// The two soundtracks every fake music table of the tests offers: "orch" (Orchestral) and "chip"
// (Chiptune).
#pragma once
#include <cstdint>
#include <cstdio>

#include "launcher/api/content.h"

inline int32_t fake_music_get(void*, int32_t i, LauncherMusicChoice* out) {
    static const char* const kIds[] = {"orch", "chip"};
    static const char* const kLabels[] = {"Orchestral", "Chiptune"};
    if (i < 0 || i > 1) return 0;
    std::snprintf(out->id, sizeof out->id, "%s", kIds[i]);
    std::snprintf(out->label, sizeof out->label, "%s", kLabels[i]);
    return 1;
}
inline int32_t fake_music_count(void*) { return 2; }
