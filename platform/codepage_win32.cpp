/*
 * Asks Windows afresh on each call; nothing is cached here.
 */
#include "platform/codepage.h"

#include <windows.h>

unsigned plat_ansi_code_page() { return GetACP(); }
