/*
 * Both calls answer with the system dialog immediately, without starting or waiting for any
 * program.
 */
#include "platform/dialog_driver.h"

bool plat_dialog_driver_at_once(PlatDialogDriver* out) {
    *out = PlatDialogDriver::native;
    return true;
}

PlatDialogDriver plat_dialog_driver() { return PlatDialogDriver::native; }
