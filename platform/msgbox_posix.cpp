#include "platform/msgbox.h"

#include <cstdio>

void plat_message_box(const std::string& title, const std::string& text, PlatMessageIcon) {
    std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
}
