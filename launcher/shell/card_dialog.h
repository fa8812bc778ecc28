// The Memory Card Manager's file dialog between frames: cardpicker::choose runs the system's
// own dialog for one request; launcher_card_dialog_pump takes the manager's queued request and
// answers it, through the system dialog where one can run, else through the launcher's pickers
// (desktop dialog or in-window browser), whose answer comes in a later frame.
#pragma once
#include <cstdint>
#include <string>

#include "launcher/ui/media/card_picker.h"

struct LauncherModel;

namespace cardpicker {

using DialogFn = int (*)(const PlatFileDialog& dialog, std::string* chosen);
using ErrorFn = uint32_t (*)();

// dialog null: the system's own. A failure of the dialog is a text in the result; a start
// path that is not valid text throws std::runtime_error.
Result choose(const Request& request, DialogFn dialog, ErrorFn extended_error);

} // namespace cardpicker

void launcher_card_dialog_pump(LauncherModel* model);
