/*
 * Answers every dialog request with no choice and a fixed error, leaving *chosen untouched.
 */
#include "platform/file_dialog.h"

int plat_file_dialog(const PlatFileDialog&, std::string*) { return 0; }

uint32_t plat_file_dialog_error() { return 0xFFFF; }
