// The home area: the first-run setup wizard and the "Setup progress" modal that shows while a
// preparation job of the model runs. Screens read the model and change it only through
// launcher_model_*; no SDL, file or platform call. The setup_* functions are the decisions the
// drawing follows, plain and side-effect free, so unit tables call them. Interface thread only.
#pragma once
#include <string>

#include "launcher/theme/theme.h"

struct LauncherModel;

enum class SetupFamily { playstation, gba, snes, other };

// True when word occurs in text, ASCII letters compared without case; an empty word matches
// any non-empty text; a null or empty text never matches.
bool setup_plat_contains_ci(const char* text, const char* word);
SetupFamily setup_family(const char* platform_label);
// The wizard shows when setup is offered and open, or whenever a job runs.
bool setup_wizard_shows(const LauncherModel* m);
// The main page's heading and explanation (the header that is neither confirm nor rebuild).
std::string setup_required_text(SetupFamily family, bool bios_step, const char* title,
                                const char* media_noun);
// The confirm button's hint while it is disabled, or "" when none applies.
std::string setup_confirm_hint(const LauncherModel* m);
// The longest prefix of text (never inside a UTF-8 sequence) that, followed by the ellipsis,
// is no wider than fits(prefix + ellipsis) allows; text itself when it fits.
std::string setup_fit_two_lines(const std::string& text, bool (*fits)(const std::string&));
// A progress line drawn in the warning colour.
bool setup_progress_is_warning(const char* line);

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& theme);
void draw_setup_progress_modal(LauncherModel* m, const LauncherTheme& theme);
