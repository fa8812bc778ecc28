// plat_message_box: a modal box the player must see, waited for. Windows: a message box with the
// given icon; elsewhere the line goes to standard error and, on a desktop, zenity or kdialog
// shows the box.
#pragma once
#include <string>

enum class PlatMessageIcon { info, warning, error };

void plat_message_box(const std::string& title, const std::string& text,
                      PlatMessageIcon icon = PlatMessageIcon::warning);
