// plat_message_box: a modal warning the player must see. Windows: a message box; elsewhere
// the text goes to standard error.
#pragma once
#include <string>

void plat_message_box(const std::string& title, const std::string& text);
