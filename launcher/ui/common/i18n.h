// launcher_i18n_*: the one lookup every visible launcher text goes through. English is the only
// language and its keys are the English texts, so a lookup answers its key. Never null.
#pragma once

const char* launcher_i18n_language();            // "en"
const char* launcher_i18n_text(const char* key); // the key itself; "" for null
