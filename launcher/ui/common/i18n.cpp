/*
 * Hands back the caller's own key pointer, copying nothing.
 */
#include "launcher/ui/common/i18n.h"

const char* launcher_i18n_language() { return "en"; }

const char* launcher_i18n_text(const char* key) { return key ? key : ""; }
