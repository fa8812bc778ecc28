/*
 * Moves settings between ModState and the launcher's C record, fills the launcher's per-console
 * fields, and works out the program folder, the settings path and the first game to offer. A
 * record is prepared with defaults, overlaid by mod_state_to_settings, and comes back through
 * take_window_settings, which nds_persist_settings follows with a save. The record and mods.ini
 * number two of the screen layouts differently, and the two converters are where that is
 * reconciled.
 */
#include "host/host_start.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <system_error>

#include "host/host_util.h"
#include "launcher/model/profiles.h"
#include "platform/paths.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

// The order is the record's numbering, not the file's: index 2 is bottom left here, while 2 in
// mods.ini means bottom right.
const char* const kTitleScreenLayoutLabels[6] = {"Stacked window",
                                                 "Separate windows",
                                                 "Picture in picture: bottom left",
                                                 "Picture in picture: bottom right",
                                                 "Picture in picture: top right",
                                                 "Picture in picture: top left"};
// This array and the two below are parallel: index 0 is the hold shortcut, index 1 the tap. Their
// defaults equal the matching virtual_stylus members of ModState and should change together with
// them.
const char* const kNdsHostShortcutLabels[2] = {"Virtual Stylus", "Virtual Stylus Tap"};
const int32_t kNdsHostShortcutKeyDefaults[2] = {43, 0};
const int32_t kNdsHostShortcutPadDefaults[2] = {109, 1};

// These repeat the array initialisers in ModState; if one side changes alone, a fresh ModState and
// write_ds_defaults disagree about the buttons.
static const int32_t kDsKeyDefaults[12] = {82, 81, 80, 79, 29, 27, 22, 4, 20, 26, 40, 42};
static const int32_t kDsPadDefaults[12] = {12, 13, 14, 15, 1, 2, 3, 4, 10, 11, 7, 5};

// Clears the record first, so any field not named below is 0 and the text fields are empty,
// player_name included. Bindings and source are set for the first player's row alone.
void write_ds_defaults(VortiqLauncherCSettings* s) {
    std::memset(s, 0, sizeof *s);
    s->output_method = 2;
    s->window_scale = 3;
    s->widescreen = 1;
    s->enable_audio = 1;
    s->audio_freq = 32768;
    s->volume = 100;
    s->source[0] = 2;
    s->renderer = renderer_type_to_settings_index("compute");
    s->supersampling = 1;
    // Layout 1 means the same in both numberings, so no swap is needed.
    s->display_layout = 1;
    for (int i = 0; i < 12; ++i) {
        s->key_bindings[0][i] = kDsKeyDefaults[i];
        s->pad_bindings[0][i] = kDsPadDefaults[i];
    }
    s->host_shortcut_keys[0] = kNdsHostShortcutKeyDefaults[0];
    s->host_shortcut_keys[1] = kNdsHostShortcutKeyDefaults[1];
    s->host_shortcut_pads[0] = kNdsHostShortcutPadDefaults[0];
    s->host_shortcut_pads[1] = kNdsHostShortcutPadDefaults[1];
}

// Its own inverse, which lets both directions use it: 2 becomes 3 and 3 becomes 2, and other
// values pass unchanged.
int32_t swap_pip_layout(int32_t layout) { return layout == 2 ? 3 : layout == 3 ? 2 : layout; }

// Overlays what ModState holds and leaves the rest alone: output_method, widescreen, enable_audio
// and audio_freq keep their values, so the record has to be filled beforehand, for instance by
// write_ds_defaults.
void mod_state_to_settings(const ModState& m, VortiqLauncherCSettings* s) {
    s->window_scale = m.window_scale;
    for (int i = 0; i < kNdsInputCount; ++i) {
        s->key_bindings[0][i] = m.keyboard_bindings[i];
        s->pad_bindings[0][i] = m.gamepad_bindings[i];
    }
    s->display_layout = swap_pip_layout(m.display_layout);
    s->fullscreen = m.fullscreen;
    s->linear_filtering = m.linear_filter ? 1 : 0;
    s->supersampling = m.supersampling;
    s->antialiasing = m.antialiasing;
    s->renderer = renderer_type_to_settings_index(m.renderer_type.c_str());
    s->virtual_stylus = m.virtual_stylus;
    s->host_shortcut_keys[0] = m.virtual_stylus_key_bind;
    s->host_shortcut_keys[1] = m.virtual_stylus_tap_key_bind;
    s->host_shortcut_pads[0] = m.virtual_stylus_pad_hold_bind;
    s->host_shortcut_pads[1] = m.virtual_stylus_pad_tap_bind;
    s->volume = m.volume;
    s->source[0] = m.player_src;
    plat_text_copy(s->gamepad_guid[0], m.player_gamepad_guid);
    plat_text_copy(s->bios_path, m.bios_path);
    plat_text_copy(s->player_name, m.player_name);
    s->skip_launcher = m.skip_launcher != 0 ? 1 : 0;
}

// A text field of the record up to its terminator, never past the array.
template <size_t N>
static std::string field_text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Leaves bios_path and player_name out, although the opposite direction copies them;
// take_window_settings handles those two. Numbers are taken over unchecked, apart from the
// renderer.
void settings_to_mod_state(const VortiqLauncherCSettings& s, ModState* m) {
    m->window_scale = s.window_scale;
    for (int i = 0; i < kNdsInputCount; ++i) {
        m->keyboard_bindings[i] = s.key_bindings[0][i];
        m->gamepad_bindings[i] = s.pad_bindings[0][i];
    }
    m->display_layout = swap_pip_layout(s.display_layout);
    m->fullscreen = s.fullscreen;
    m->linear_filter = s.linear_filtering != 0;
    m->supersampling = s.supersampling;
    m->antialiasing = s.antialiasing;
    // The index is tested before it reaches the table, so -1 or 2 selects "compute" instead of
    // reading past the choices.
    m->renderer_type =
        (s.renderer == 0 || s.renderer == 1) ? kRendererChoices[s.renderer].id : "compute";
    m->virtual_stylus = s.virtual_stylus;
    m->virtual_stylus_key_bind = s.host_shortcut_keys[0];
    m->virtual_stylus_tap_key_bind = s.host_shortcut_keys[1];
    m->virtual_stylus_pad_hold_bind = s.host_shortcut_pads[0];
    m->virtual_stylus_pad_tap_bind = s.host_shortcut_pads[1];
    m->volume = s.volume;
    m->player_src = s.source[0];
    m->player_gamepad_guid = field_text(s.gamepad_guid[0]);
    m->skip_launcher = s.skip_launcher != 0 ? 1 : 0;
}

const char kPlayerNameRule[] =
    "The player name must be 1-10 characters: letters, digits, spaces, and common punctuation.";

// False means the name was refused, not that nothing happened: the other settings have been taken
// over by then and the name is left empty.
bool take_window_settings(const VortiqLauncherCSettings& s, ModState* m) {
    m->bios_path = field_text(s.bios_path);
    settings_to_mod_state(s, m);
    std::string name = field_text(s.player_name);
    // An empty name is not refused; it is stored as empty.
    const bool refused = !name.empty() && !valid_player_name(name);
    m->player_name = refused ? std::string() : name;
    return !refused;
}

// A callback whose user pointer must be the ModState. A refused name does not stop the save, it is
// just written empty. With no return value, a failed save shows on standard error and in
// last_error.
void nds_persist_settings(void* user, const VortiqLauncherCSettings* settings) {
    auto* state = static_cast<ModState*>(user);
    if (!state || !settings) return;
    take_window_settings(*settings, state);
    if (!save_mod_state(*state)) std::fprintf(stderr, "[host] %s\n", state->last_error.c_str());
}

// The condition groups as (name && valid) ? 1 : 0, so a null name answers 0 without reaching the
// check.
int32_t nds_player_name_check(const char* name) { return name && valid_player_name(name) ? 1 : 0; }

namespace {

struct ConsoleRow {
    // A view that does not own its array. The rows are brace-initialised in place as static data,
    // which keeps the arrays alive; copying a row does not copy its aliases.
    std::initializer_list<const char*> aliases;
    const char* platform_label;
    const char* console_id; // null: none
    const char* media_noun;
    // Null when the console needs nothing more. These functions set the fields they name and reset
    // none, so the caller's starting values show through.
    void (*extra)(VortiqLauncherCConfig*);
};

void nds_extra(VortiqLauncherCConfig* c) {
    c->max_players = 1;
    c->uses_bios = 1;
    c->resolution_offered = 1;
    c->antialiasing_offered = 1;
    c->host_owns_bindings = 1;
    c->virtual_stylus_offered = 1;
    c->host_shortcut_labels = kNdsHostShortcutLabels;
    // Must match the length of the label, key and pad arrays handed over here. They are passed by
    // pointer and can be, since they last as long as the program.
    c->host_shortcut_count = 2;
    c->host_shortcut_key_defaults = kNdsHostShortcutKeyDefaults;
    c->host_shortcut_pad_defaults = kNdsHostShortcutPadDefaults;
}

// A null console_id, as in the "wii" row, leaves the caller's id in place instead of clearing it.
const ConsoleRow kConsoleRows[] = {
    {{"saturn", "sega saturn"},
     "SEGA SATURN",
     "saturn",
     "Disc",
     [](VortiqLauncherCConfig* c) { c->max_players = 2, c->uses_bios = 1; }},
    {{"cdi", "cd-i"},
     "PHILIPS CD-I",
     "cdi",
     "Disc",
     [](VortiqLauncherCConfig* c) {
         c->max_players = 1, c->uses_bios = 1, c->host_owns_bindings = 1;
     }},
    {{"psp"}, "PSP", "psp", "Game / VSH", [](VortiqLauncherCConfig* c) { c->max_players = 1; }},
    {{"psvita", "vita", "playstationvita"},
     "PLAYSTATION VITA",
     nullptr,
     "Backup",
     [](VortiqLauncherCConfig* c) {
         c->max_players = 1, c->host_owns_bindings = 1, c->deadzone_normalize = 1;
     }},
    {{"ps2", "playstation2"},
     "PLAYSTATION 2",
     "ps2",
     "Disc",
     [](VortiqLauncherCConfig* c) {
         c->max_players = 2, c->pad_modes_offered = 1, c->pad_mode_default = 1,
         c->deadzone_normalize = 1;
     }},
    {{"psx", "ps1", "playstation"},
     "PLAYSTATION",
     "psx",
     "Disc",
     [](VortiqLauncherCConfig* c) {
         c->pad_modes_offered = 1, c->pad_mode_choice = 1, c->window_size_offered = 1,
         c->uses_bios = 1;
         c->deadzone_normalize = 1, c->vsync_offered = 1, c->linear_filter_hidden = 1,
         c->smooth_motion_hidden = 1;
     }},
    {{"snes", "sfc", "supernintendo"}, "SUPER NINTENDO", nullptr, "ROM", nullptr},
    {{"gba", "gameboyadvance"},
     "GAME BOY ADVANCE",
     "gba",
     "ROM",
     [](VortiqLauncherCConfig* c) {
         c->max_players = 1, c->screen_kind_offered = 1, c->uses_bios = 1,
         c->integer_scale_offered = 1;
         c->scanlines_offered = 1;
     }},
    {{"n64", "nintendo64"},
     "NINTENDO 64",
     "n64",
     "ROM",
     [](VortiqLauncherCConfig* c) { c->resolution_offered = 1, c->antialiasing_offered = 1; }},
    {{"nes", "famicom", "nintendoentertainmentsystem"},
     "NINTENDO ENTERTAINMENT SYSTEM",
     "nes",
     "ROM",
     [](VortiqLauncherCConfig* c) { c->integer_scale_offered = 1, c->hdpack_offered = 1; }},
    {{"genesis", "megadrive", "md", "segagenesis"},
     "SEGA GENESIS",
     "genesis",
     "ROM",
     [](VortiqLauncherCConfig* c) { c->pad_modes_offered = 1, c->pad_mode_choice = 1; }},
    {{"gbc", "gameboycolor", "cgb"},
     "GAME BOY COLOR",
     "gbc",
     "ROM",
     [](VortiqLauncherCConfig* c) { c->max_players = 1, c->screen_kind_offered = 1; }},
    {{"gb", "gameboy", "dmg"},
     "GAME BOY",
     "gb",
     "ROM",
     [](VortiqLauncherCConfig* c) { c->max_players = 1, c->screen_kind_offered = 1; }},
    {{"nds", "nintendods", "ds"}, "NINTENDO DS", "nds", "ROM", nds_extra},
    {{"gamecube", "gcn"},
     "NINTENDO GAMECUBE",
     "gamecube",
     "disc image",
     [](VortiqLauncherCConfig* c) { c->uses_bios = 1; }},
    {{"wii", "nintendowii"},
     "NINTENDO WII",
     nullptr,
     "Game",
     [](VortiqLauncherCConfig* c) { c->host_owns_bindings = 1; }},
    {{"3ds", "nintendo3ds", "ctr"},
     "NINTENDO 3DS",
     nullptr,
     "Cartridge",
     [](VortiqLauncherCConfig* c) { c->max_players = 1; }},
    {{"3do"},
     "3DO",
     nullptr,
     "Disc",
     [](VortiqLauncherCConfig* c) { c->max_players = 1, c->uses_bios = 1, c->aspect_mode = 1; }},
    {{"dreamcast", "dc"},
     "SEGA DREAMCAST",
     "dreamcast",
     "Disc",
     [](VortiqLauncherCConfig* c) {
         c->max_players = 4, c->resolution_offered = 1, c->uses_bios = 1, c->deadzone_normalize = 1;
         c->host_owns_bindings = 1;
     }},
    {{"smsgg", "sms"},
     "MASTER SYSTEM",
     nullptr,
     "ROM",
     [](VortiqLauncherCConfig* c) { c->max_players = 1; }},
    {{"gg"}, "GAME GEAR", nullptr, "ROM", [](VortiqLauncherCConfig* c) { c->max_players = 1; }},
    {{"vb", "virtualboy"}, "VIRTUAL BOY", "vb", "ROM", nullptr},
};

} // namespace

// The first row with a matching alias wins, and its extra function runs last, so it could override
// the common fields. For example "md" yields the label "SEGA GENESIS" and the id "genesis".
void fill_console_fields(VortiqLauncherCConfig* c, const char* console_id) {
    for (const ConsoleRow& row : kConsoleRows) {
        for (const char* alias : row.aliases) {
            if (!lps_streq_ci(console_id, alias)) continue;
            c->platform_label = row.platform_label;
            if (row.console_id) c->console_id = row.console_id;
            c->media_noun = row.media_noun;
            if (row.extra) row.extra(c);
            return;
        }
    }
    // An unknown console gets just this noun; its label and id stay as the caller set them.
    c->media_noun = "ROM";
}

fs::path launcher_dir_of_program(const char* argv0) {
    std::error_code ec;
    fs::path p;
    // argv[0] is only what the caller typed (a bare name through PATH); the system knows better.
    std::string self;
    // The second conversion runs when the system gives no path or gives one that does not convert.
    // A null argv0 becomes an empty text.
    if (!plat_self_path(&self) || !path_from_utf8(self, &p)) path_from_utf8(argv0 ? argv0 : "", &p);
    p = fs::absolute(p, ec);
    // Resolves symbolic links, so a link in one folder to a program in another yields the
    // program's real folder. This call sets ec anew, so the test below is about it alone; on
    // failure the absolute path is used.
    fs::path canonical = fs::weakly_canonical(p, ec);
    return (ec ? p : canonical).parent_path();
}

// In the user's config folder the file gets a subfolder, which save_mod_state creates. The
// fallbacks place it directly in a shared folder, so there the file name carries the prefix.
fs::path settings_file_path() {
    std::string dir;
    fs::path p;
    if (plat_user_config_dir(&dir) && path_from_utf8(dir, &p))
        return p / "VantarisVortiq" / "mods.ini";
    // Without a temporary folder the file lands beside the program's working folder.
    if (!plat_temp_dir(&dir) || !path_from_utf8(dir, &p)) p = fs::path(".");
    return p / "VantarisVortiq-mods.ini";
}

// The error code overload turns a missing or inaccessible path into false instead of an exception.
static bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The saved path wins if it is still a file, then the fixed name, then a ROM found in the folder.
// If none exists the fixed name is returned anyway, so the caller must check that the file is
// there.
fs::path initial_game_path(const fs::path& launcher_dir, const std::string& saved_rom_path) {
    fs::path candidate = launcher_dir / "Vantaris.nds";
    if (!is_file(candidate)) {
        std::error_code ec;
        // The listing order is unspecified, so with several ROMs the pick can vary between
        // systems. increment(ec) is used because ++ would throw; an unreadable folder just ends
        // the loop.
        for (fs::directory_iterator it(launcher_dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string ext = plat_path_utf8(it->path().extension());
            // All-lower and all-upper extensions match, a mixed ".Nds" does not. The file test
            // passes over a folder named like a ROM.
            if ((ext == ".nds" || ext == ".NDS" || ext == ".srl" || ext == ".SRL") &&
                is_file(it->path())) {
                candidate = it->path();
                break;
            }
        }
    }
    fs::path saved;
    // Tested after the folder search so that it overrides whatever was found there.
    if (path_from_utf8(saved_rom_path, &saved) && !saved.empty() && is_file(saved))
        candidate = saved;
    return candidate;
}
