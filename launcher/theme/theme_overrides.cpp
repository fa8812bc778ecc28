// theme_game.ini: the [colors] section that recolours the sixteen palette colours, and the
// process-wide overrides the first launcher window loads from it.
#include <cstdio>
#include <string>
#include <string_view>

#include "launcher/theme/theme.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace {

// Position i here, entry i of kPalette, colors[i] and mask bit i all mean the same colour.
// Reordering one list alone would send overrides to the wrong field.
const char* const kColorNames[kLauncherThemePaletteSize] = {
    "background", "background2", "panel",      "panel_hovered", "control", "control_hovered",
    "border",     "accent",      "accent_dim", "accent_text",   "accent2", "text",
    "text_muted", "good",        "warn",       "focus_ring"};

// Pointers to members let the apply loop reach a field by index without assuming how the struct is
// laid out.
VezColor LauncherTheme::*const kPalette[kLauncherThemePaletteSize] = {
    &LauncherTheme::background,    &LauncherTheme::background2, &LauncherTheme::panel,
    &LauncherTheme::panel_hovered, &LauncherTheme::control,     &LauncherTheme::control_hovered,
    &LauncherTheme::border,        &LauncherTheme::accent,      &LauncherTheme::accent_dim,
    &LauncherTheme::accent_text,   &LauncherTheme::accent2,     &LauncherTheme::text,
    &LauncherTheme::text_muted,    &LauncherTheme::good,        &LauncherTheme::warn,
    &LauncherTheme::focus_ring};

// Bytes above 127 are never white space, whatever the locale says.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the same characters, so it lives only as long as the text; an
// all-blank input gives an empty view.
std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names must match exactly, including letter case.
int color_index(std::string_view key) {
    for (int i = 0; i < kLauncherThemePaletteSize; ++i)
        if (key == kColorNames[i]) return i;
    return -1;
}

// The value without its trailing comment: ";" anywhere after the first character, or "#"
// after a blank, so the colour's own leading "#" stays.
std::string_view strip_comment(std::string_view v) {
    // In "#FF8800 # note" the second '#' is at index 8 after a blank, so the first 8 characters
    // are kept and trimmed to "#FF8800".
    for (size_t i = 1; i < v.size(); ++i)
        if (v[i] == ';' || (v[i] == '#' && is_blank(v[i - 1]))) return trim(v.substr(0, i));
    return v;
}

// "#RRGGBB" or "#RRGGBBAA".
bool parse_color(std::string_view v, VezColor* out) {
    // The length test comes first: it makes v[0] readable and guarantees that digits come in
    // pairs.
    if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return false;
    // Alpha stays 1 when only six digits are given.
    float channel[4] = {0, 0, 0, 1};
    for (size_t i = 1; i < v.size(); i += 2) {
        int hi = hex_digit(v[i]), lo = hex_digit(v[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // i runs 1, 3, 5, 7, so i / 2 gives channels 0 to 3. The pair "80" is 8 * 16 + 0 = 128,
        // about 0.502.
        channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    *out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

void report_skipped(std::string_view line) {
    std::fprintf(stderr, "vortiq-ui: theme_game.ini: skipped \"%.*s\"\n",
                 static_cast<int>(line.size()), line.data());
}

struct ThemeState {
    LauncherThemeOverrides game_overrides{};
    int game_overrides_loaded = 0;
};

// Created on first use, with an empty mask and loaded at 0.
ThemeState& state() {
    static ThemeState s;
    return s;
}

constexpr size_t kThemeFileLimit = 65536;

// At most the first kThemeFileLimit bytes, as raw bytes; empty when the file cannot be read.
std::string read_theme_file(const char* path) {
    std::string text;
    // A failed read returns a new empty string, so anything partly read is dropped.
    if (path && plat_file_read_all(plat_path(path), &text, kThemeFileLimit)) return text;
    return {};
}

} // namespace

const char* launcher_theme_color_name(int index) {
    return (index >= 0 && index < kLauncherThemePaletteSize) ? kColorNames[index] : nullptr;
}

int launcher_theme_overrides_parse(const char* text, LauncherThemeOverrides* out) {
    if (!out) return 0;
    *out = LauncherThemeOverrides{};
    if (!text) return 0;
    std::string_view rest(text);
    bool in_colors = false;
    int accepted = 0;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        // On a last line without a newline, end is npos and substr takes all that remains.
        // Trimming also removes the '\r' of Windows line endings.
        std::string_view line = trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        if (line.front() == '[') {
            // Any other header, even "[Colors]", switches colour reading off until an exact
            // "[colors]" appears.
            in_colors = line == "[colors]";
            continue;
        }
        if (line.front() == ';' || !in_colors) continue;
        size_t eq = line.find('=');
        // A line without '=' is passed over silently; only lines with one can be reported.
        if (eq == std::string_view::npos) continue;
        int index = color_index(trim(line.substr(0, eq)));
        VezColor color;
        if (index < 0 || !parse_color(strip_comment(trim(line.substr(eq + 1))), &color)) {
            report_skipped(line);
            continue;
        }
        out->colors[index] = color;
        // accent is index 7, so it sets bit value 128.
        out->mask |= 1u << index;
        ++accepted;
    }
    return accepted;
}

unsigned launcher_theme_overrides_apply(const LauncherThemeOverrides* overrides,
                                        LauncherTheme* theme) {
    if (!overrides || !theme) return 0;
    for (int i = 0; i < kLauncherThemePaletteSize; ++i)
        if (overrides->mask & (1u << i)) theme->*kPalette[i] = overrides->colors[i];
    return overrides->mask;
}

// Replaces the earlier overrides rather than adding to them, because the parser clears its output
// first.
int launcher_theme_load_game_overrides(const char* path) {
    std::string text = read_theme_file(path);
    ThemeState& s = state();
    // A NUL byte in the file ends the text, as it would for any C string reader.
    int count = launcher_theme_overrides_parse(text.c_str(), &s.game_overrides);
    s.game_overrides_loaded = 1;
    return count;
}

// Points at the live state, so a later load changes what the caller sees through it.
const LauncherThemeOverrides* launcher_theme_game_overrides() { return &state().game_overrides; }

int launcher_theme_game_overrides_loaded() { return state().game_overrides_loaded; }

unsigned launcher_theme_apply_game_overrides(LauncherTheme* theme) {
    return launcher_theme_overrides_apply(&state().game_overrides, theme);
}
