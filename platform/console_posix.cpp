/*
 * Does nothing, so shared code can call it without a platform test.
 */
#include "platform/console.h"

void plat_console_attach_parent() {}
