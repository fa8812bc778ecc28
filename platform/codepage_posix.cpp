/*
 * Gives POSIX builds a fixed answer, so callers need no platform branch.
 */
#include "platform/codepage.h"

unsigned plat_ansi_code_page() { return 65001; }
