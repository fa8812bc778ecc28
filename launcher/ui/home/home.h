// The home area: the dashboard (view 0) with the panel registry every page composes its panels
// from, the identity panel, the footer with the Play button and its gate, and the first-run
// setup wizard with the "Setup progress" modal that shows while a preparation job of the model
// runs.
//
// launcher_panel_* / find_composed / draw_* / *_plan / setup_*: interface thread only; lookups
// answer null for anything unknown, unlisted or unavailable and report nothing. Screens read the
// model and change it only through launcher_model_* (and the Play services below); no SDL, file
// or platform call. The decisions they draw by (the Play gate, the dashboard layout, the setup
// pages) are plain, side-effect-free functions that unit tables call.
#pragma once
#include <imgui.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/theme/theme.h"
#include "launcher/ui/common/screen_frame.h"
#include "launcher/ui/common/tab_rows.h"

struct LauncherModel;

// One row of the panel registry.
struct LauncherPanel {
    const char* id;
    int surface; // 0 dashboard, 1 settings page, 2 a page of its own
    int column;  // 0 left, 1 right (or stacked under the first), 2 full width
    bool (*available)(const LauncherModel* m); // null: always available
    void (*draw)(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);
};

// The registry's first row; the table ends at the row whose id is null.
const LauncherPanel* launcher_panels_all();
// The row with exactly this id (case matters), or null.
const LauncherPanel* launcher_panel_find(const char* id);
bool launcher_panel_available(const LauncherPanel* panel, const LauncherModel* model);
// The row of id when it is in the null-terminated list ids and available, else null.
const LauncherPanel* find_composed(const char* const* ids, const char* id, LauncherModel* model);

bool avail_identity(const LauncherModel* m);
void panel_identity_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame& frame);

// The dashboard draws the game panel and a filling save panel itself, with their PanelBox.

// The dashboard's arrangement for a model and a logical width.
enum class DashLayout {
    stacked,     // below 820: one column
    two_column,  // game left (400 wide, full height), the rest stacked on the right
    tabbed_save, // a save panel on a tabbed dashboard: right column min(608, room) wide
    save_few,    // a save panel, at most two players: right column of the remaining width
    save_many,   // a save panel, more than two players: the player cards scroll
};
constexpr int kDashWideWidth = 820;
constexpr float kDashGameWidth = 400;
struct DashPlan {
    DashLayout layout;
    const LauncherPanel *game, *controller, *save, *tpak, *identity;
};
DashPlan dashboard_plan(LauncherModel* m, int logical_width);
void draw_dashboard(LauncherModel* model, const LauncherTheme& theme, int logical_width,
                    const ScreenFrame& frame);

// The footer's Play button: its label, whether it can be pressed, and why not.
struct PlayGate {
    bool can;          // launcher_model_can_launch
    bool bios;         // launcher_model_bios_blocks_play: a press opens the BIOS prompt
    bool announced;    // the launch was requested and is running
    bool enabled;      // the button can be pressed
    const char* label; // untranslated
};
PlayGate play_gate(const LauncherModel* m);
// The "Skip launcher on boot" toggle: on the dashboard, not for the PlayStation 2 profile, and
// not when the host's input-controls table (null: none) owns the option.
struct VortiqLauncherCHostControls;
bool footer_shows_skip_toggle(const LauncherModel* m, const VortiqLauncherCHostControls* controls);
// The tooltip of a disabled Play, the first reason that holds, into out (translated). When the
// reason is the game file's report, *report_headline is set and out holds the headline, a
// newline and the report.
void play_disabled_reason(const LauncherModel* m, char* out, size_t size, bool* report_headline);

// The launch actions the footer calls, which the shell supplies (tests put fakes in).
struct HomeServices {
    bool (*play_now)(LauncherModel* m); // runs the launch at once (resume mode)
};
void home_set_services(const HomeServices* services);
void draw_footer(LauncherModel* model, const LauncherTheme& theme);

// --- The first-run setup wizard ---------------------------------------------------------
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

// The build-tools page shows (tools required, their step not done).
bool setup_tools_page_shows(const LauncherModel* m);
// "Installed: %s   Latest: %s" ("—" for an empty version), or "" when the page shows none.
std::string setup_tools_version_line(const LauncherModel* m);
// The toolchain-archive picker's completion: null does nothing; a path longer than the field
// is refused with an error line.
void setup_take_toolchain_archive(LauncherModel* m, const char* path);
// The host names a build project or SDK (its disc preparation entry): the preparation step.
bool setup_build_offered(const LauncherModel* m);
// The preparation step starts from the chosen game medium instead of a picked raw dump.
bool setup_prepare_from_media(const LauncherModel* m);
// Setup finishes only by a preparation job: the footer has no confirm button.
bool setup_waits_for_prepare(const LauncherModel* m);
// The media row's "OK".
bool setup_media_ok(const LauncherModel* m);
// Why the preparation button that starts from the medium is disabled, or "".
std::string setup_prepare_blocker(const LauncherModel* m);
std::string setup_prepare_caption(const LauncherModel* m);
// ".bin" or ".img" (as written, any case) when the path names a track image, else "".
std::string setup_track_image_extension(const char* path);
// "Find other discs": fills the empty slots and says how many in the info line.
void setup_find_other_discs(LauncherModel* m);
// "Back": the build-tools page returns.
void setup_back_to_tools(LauncherModel* m);
std::string setup_rebuild_text(const char* title, bool bundled_bios);
std::string setup_confirm_text(const LauncherModel* m);
struct SetupBiosTexts {
    const char* picker_title;
    const char* empty_text;
    const char* heading;
    const char* note;
};
SetupBiosTexts setup_bios_texts(SetupFamily family, bool bundled_bios);

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& theme,
                             const ScreenPictures& pictures);
void draw_setup_progress_modal(LauncherModel* m, const LauncherTheme& theme);
