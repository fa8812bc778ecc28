// No colour emoji font back end on POSIX: emoji stay plain text (or flags from the sheet).
#include "platform/emoji_font.h"

bool plat_emoji_render_bgra(std::string_view, int, int*, int*, std::vector<uint8_t>*) {
    return false;
}

const char* plat_emoji_backend_name() { return "none"; }
