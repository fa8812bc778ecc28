// Text helpers the netplay screens share; not part of the area's interface.
#pragma once
#include "launcher/theme/theme.h"

// Text as it is (never a format) in a colour; np_label translates its key first.
void np_ink(const VezColor& colour, const char* text);
void np_label(const VezColor& colour, const char* key);
// Wrapped at wrap_width from the cursor (0: the window edge).
void np_wrapped(const VezColor& colour, const char* text, float wrap_width);
// The translated text as the last item's tooltip (also when disabled), wrapped at wrap.
void np_tooltip(const char* text, float wrap = 360);
