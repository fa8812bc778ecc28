#include "platform/msgbox.h"
#include "platform/win32_text.h"

#include <windows.h>

void plat_message_box(const std::string& title, const std::string& text) {
    MessageBoxW(nullptr, plat_wide(text).c_str(), plat_wide(title).c_str(), MB_OK | MB_ICONWARNING);
}
