// plat_console_*: the console of a windowed program. No result: a program without a console
// simply has nowhere to print.
#pragma once

// Windows: a GUI-subsystem program started from a terminal gets no console of its own; this
// attaches it to the parent's console so its lines show there. Standard handles the parent
// already redirected (to a file or a pipe) are kept. Elsewhere nothing happens.
void plat_console_attach_parent();
