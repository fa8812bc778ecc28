// plat_dialog_driver*: which desktop file dialog this session can show, settled here once so
// the interface never asks the system itself. native: the system's own (Windows); portal: the
// desktop portal on the session bus; zenity: the zenity program; none: no dialog at all.
#pragma once

enum class PlatDialogDriver { none, native, portal, zenity };

// The answer where it needs no program started; false when only running zenity can tell.
bool plat_dialog_driver_at_once(PlatDialogDriver* out);
// The whole answer. Where the quick one cannot tell, this starts `zenity --version` and waits
// for it (about a quarter of a second: keep it off the interface thread).
PlatDialogDriver plat_dialog_driver();
