// cardview::*: the Memory Card Manager's mirror of one card slot, filled from the service's
// view record, and the UTF-8 text of a path. The mirror owns copies of every text, so nothing
// the service returned is kept past the call that read it.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/api/card_service.h"

namespace cardview {

using IconFrame = std::array<uint32_t, 256>;

struct Save {
    std::string file_name, title, region, game_id, raw_title;
    uint64_t size = 0;
    uint32_t blocks = 0;
    std::vector<IconFrame> icon_frames;
};

struct Card {
    std::vector<Save> saves;
    std::vector<std::string> errors;
    std::array<bool, 15> used{};
    int32_t free_blocks = 0;
    bool valid = false;
    bool structure_ok = false;
};

struct View {
    std::filesystem::path path;
    bool read_only = false;
    Card card;
    std::string unavailable;
    int32_t selected = -1;
    uint64_t revision = 0;
    bool loaded = false;
    bool dirty = false;
    bool writable = false;
};

// Copies the service's record into the mirror; the selection is kept while it still names a
// save.
void apply(View* mirror, const VortiqCardView& from);

// The path's text as UTF-8. utf8_bytes throws std::runtime_error on a name that is not valid
// text (an unpaired surrogate on Windows); utf8_display shows such a unit as U+FFFD instead, so
// drawing never throws.
std::string utf8_bytes(const std::filesystem::path& path);
std::string utf8_display(const std::filesystem::path& path);

} // namespace cardview
