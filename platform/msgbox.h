// plat_message_box: a modal box the player must see. Windows: a message box with the given
// icon; elsewhere the text goes to standard error.
#pragma once
#include <string>

enum class PlatMessageIcon { info, warning, error };

void plat_message_box(const std::string& title, const std::string& text,
                      PlatMessageIcon icon = PlatMessageIcon::warning);
