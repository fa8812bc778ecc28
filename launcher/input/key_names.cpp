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

int32_t launcher_key_code_from_name(std::string_view name, unsigned aliases) {
    if (name.empty()) return 0;
    const std::string text(name);
    const SDL_Scancode sc = SDL_GetScancodeFromName(text.c_str());
    if (sc != SDL_SCANCODE_UNKNOWN) return static_cast<int32_t>(sc);
    std::string v = text.substr(0, 39);
    for (char& c : v)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Alias {
        const char* name;
        int32_t code;
        unsigned needs;
    };
    static constexpr Alias kAliases[] = {{"enter", 40, 0},
                                         {"return", 40, 0},
                                         {"tab", 43, 0},
                                         {"space", 44, 0},
                                         {"lshift", 225, 0},
                                         {"rshift", 229, 0},
                                         {"lctrl", 224, 0},
                                         {"rctrl", 228, 0},
                                         {"backslash", 49, 0},
                                         {"escape", 41, 0},
                                         {"esc", 41, 0},
                                         {"backspace", 42, 0},
                                         {"lalt", 226, kKeyAliasAlt},
                                         {"ralt", 230, kKeyAliasAlt},
                                         {"mouse1", 513, kKeyAliasMouse},
                                         {"mouse2", 514, kKeyAliasMouse},
                                         {"mouse3", 515, kKeyAliasMouse},
                                         {"mouse4", 516, kKeyAliasMouse},
                                         {"mouse5", 517, kKeyAliasMouse},
                                         {"lmb", 513, kKeyAliasMouseShort},
                                         {"mmb", 514, kKeyAliasMouseShort},
                                         {"rmb", 515, kKeyAliasMouseShort}};
    for (const Alias& a : kAliases)
        if ((a.needs == 0 || (aliases & a.needs)) && v == a.name) return a.code;
    return 0;
}
