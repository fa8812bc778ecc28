// What the wizard's two files share: small drawing helpers and the texts' fill-ins. Internal to
// the home area.
#pragma once
#include <string>

#include <imgui.h>

#include "launcher/theme/theme.h"

struct LauncherModel;

namespace wizard {

inline const char* or_word(const char* s, const char* fallback) { return s && *s ? s : fallback; }
// Each "%s" of pattern in turn takes the next of a, b; a pattern without one is returned as is.
std::string fill(const char* pattern, const char* a, const char* b = "");

void text_colored(const VezColor& c, const std::string& s, bool wrapped = true);
void gap(float h);
// A button that does nothing while disabled and then shows hint on hover (when not empty).
bool button_enabled(const char* label, ImVec2 size, bool enabled, const std::string& hint);
// A button with the roomier frame padding of the wizard's Browse buttons.
bool browse_button(const char* label, ImVec2 size);
// "OK" or "Needed", then on the same line path (or empty_text) cut from the left to width.
void status_row(const LauncherTheme& th, bool ok, const char* path, const char* empty_text,
                float width);
// A text link that opens url; the address is its tooltip.
void text_link(const char* label, const char* url);
void quit_button(LauncherModel* m);

// Draws the main page: BIOS, media, preparation, messages and the footer.
void draw_main_page(LauncherModel* m, const LauncherTheme& th, const ScreenPictures& pictures);

} // namespace wizard
