// Key code names through SDL's scancode table.
#include "launcher/input/key_names.h"

#include <SDL3/SDL_keyboard.h>

#include "platform/text_copy.h"

namespace {

const char* scancode_name(int32_t code) {
    if (code < 1 || code >= SDL_SCANCODE_COUNT) return nullptr;
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name && *name ? name : nullptr;
}

} // namespace

std::string launcher_key_label(int32_t code) {
    if (code >= 513 && code <= 517) return "Mouse" + std::to_string(code - 512);
    const char* name = scancode_name(code);
    char out[32];
    plat_text_copy(out, name ? name : "(unbound)");
    return out;
}

std::string launcher_key_file_name(int32_t code) {
    if (code >= 513 && code <= 517) return "Mouse" + std::to_string(code - 512);
    const char* name = scancode_name(code);
    return name ? name : "None";
}
