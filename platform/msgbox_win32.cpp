/*
 * Shows the box through MessageBoxW with no owner window, after turning both texts into wide
 * strings; the call returns once the player has answered.
 */
#include "platform/msgbox.h"
#include "platform/win32_text.h"

#include <windows.h>

void plat_message_box(const std::string& title, const std::string& text, PlatMessageIcon icon) {
    UINT flags = icon == PlatMessageIcon::info    ? MB_ICONINFORMATION
                 : icon == PlatMessageIcon::error ? MB_ICONERROR
                                                  : MB_ICONWARNING;
    MessageBoxW(nullptr, plat_wide(text).c_str(), plat_wide(title).c_str(), MB_OK | flags);
}
