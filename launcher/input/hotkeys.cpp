// Hotkey chords and the PlayStation hosts' shortcut keys, both lines of [KeyMap] in the
// settings file: read once at start-up, written one line at a time when the player captures.
#include <SDL3/SDL_keyboard.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "launcher/input/bindings_internal.h"
#include "launcher/input/ini_kv_write.h"
#include "launcher/input/text_ci.h"
#include "launcher/model/model.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {

constexpr int kHotkeys = 21;
// The index is shared with kHotkeyDef, the model's hotkey_text and the index taken by
// launcher_binds_set_hotkey, so an entry added or moved here must move in all of them.
constexpr const char* kHotkeyKey[kHotkeys] = {
    "Fullscreen",    "Reset",     "Pause",      "PauseDimmed",   "Turbo",          "WindowBigger",
    "WindowSmaller", "VolumeUp",  "VolumeDown", "DisplayPerf",   "ToggleRenderer", "SolarBrighter",
    "SolarDimmer",   "SolarLive", "Rewind",     "SaveStateMenu", "OpenLauncher",   "TurboToggle",
    "QuickSave",     "QuickLoad", "Screenshot"};
constexpr const char* kHotkeyDef[kHotkeys] = {
    "Alt+Return", "Ctrl+R",   "Shift+P", "P",  "Tab", "",         "",
    "Keypad +",   "Keypad -", "F",       "R",  "",    "",         "",
    "F8",         "F7",       "Ctrl+L",  "F9", "F5",  "Shift+F5", "PrintScreen"};

struct ShortcutKey {
    const char* key;
    int32_t scancode;
};
// These four names also stand in kHotkeyKey, so one line such as "Rewind = F8" sets both the
// hotkey text and the shortcut key on a PlayStation-like host.
constexpr ShortcutKey kPsxKeys[4] = {
    {"Rewind", 65}, {"SaveStateMenu", 64}, {"Turbo", 43}, {"TurboToggle", 66}};

// Each mask joins SDL's left and right bits of one modifier, 0x0040 and 0x0080 for Ctrl, so either
// side of the keyboard counts.
constexpr uint32_t kCtrlMask = 0x00C0, kAltMask = 0x0300, kShiftMask = 0x0003;

bool psx_like(const LauncherModel* m) {
    return launcher_model_is_playstation(m) || launcher_model_profile_is(m, "ps2");
}

// The cap at four keeps the row index inside kPsxKeys: a host that declares 6 shortcuts gets 4
// rows.
int shortcut_rows(const LauncherModel* m) {
    return m->host.host_shortcut_count < 4 ? m->host.host_shortcut_count : 4;
}

// The two ends have their own character sets, and an empty set cuts nothing at its end. Text made
// up only of lead characters comes back empty.
std::string_view strip(std::string_view s, const char* lead, const char* tail) {
    size_t a = s.find_first_not_of(lead);
    if (a == std::string_view::npos) return {};
    s.remove_prefix(a);
    size_t b = s.find_last_not_of(tail);
    return b == std::string_view::npos ? std::string_view{} : s.substr(0, b + 1);
}

// Whether the value is a chord of a key SDL names ("Ctrl+#", "Keypad #"), modifiers optional.
bool names_a_chord(std::string_view value) {
    // Each modifier is taken off once and in this order, the order launcher_binds_chord_text
    // writes. "Ctrl+Shift+F5" is reduced to "F5", but "Shift+Ctrl+F5" leaves "Ctrl+F5", which is
    // no key name.
    for (const char* mod : {"Ctrl+", "Alt+", "Shift+"}) {
        const size_t n = std::strlen(mod);
        if (value.size() > n && text_same_ci(value.substr(0, n), mod)) value.remove_prefix(n);
    }
    // SDL needs a terminated string, and a view into the middle of the file's text is not one.
    const std::string name(value);
    return !name.empty() && SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

// The value before its comment. The value whole when it names a chord, else up to the first
// " #" that leaves a chord, else up to the first "#" as it always was.
std::string_view without_comment(std::string_view value) {
    if (names_a_chord(value)) return value;
    // In "Ctrl+# # hash" the first "#" follows a plus and is passed over. The second follows a
    // blank and leaves "Ctrl+#", a chord, so that is the value.
    for (size_t at = value.find('#'); at != std::string_view::npos; at = value.find('#', at + 1)) {
        const std::string_view before = strip(value.substr(0, at), "", " \t");
        if (at > 0 && (value[at - 1] == ' ' || value[at - 1] == '\t') && names_a_chord(before))
            return before;
    }
    // Reached by values that name no chord, such as "None # off", which gives "None". Without a
    // "#" the whole value is kept.
    return strip(value.substr(0, value.find('#')), "", " \t");
}

// The hotkey loop does not end the function on a match, because the same key may also be one of
// the shortcut rows below.
void apply_keymap_line(LauncherModel* m, std::string_view key, std::string_view value) {
    for (int h = 0; h < kHotkeys; ++h) {
        if (!text_same_ci(key, kHotkeyKey[h])) continue;
        // An empty value, "None" and "(unbound)" in any case are all shown as "(unbound)", so the
        // screen has one wording for no key.
        const bool none =
            value.empty() || text_same_ci(value, "None") || text_same_ci(value, "(unbound)");
        plat_text_copy(m->texts.hotkey_text[h], none ? std::string_view("(unbound)") : value);
    }
    if (!psx_like(m)) return;
    for (int i = 0; i < shortcut_rows(m); ++i) {
        if (!text_same_ci(key, kPsxKeys[i].key)) continue;
        // A chord ("Ctrl+F6") is no key name; "Keypad +" and "," are.
        const std::string name(value);
        // SDL answers an unknown name with scancode 0, so "None" and a chord both leave the
        // shortcut without a key.
        m->settings.host_shortcut_keys[i] =
            static_cast<int32_t>(SDL_GetScancodeFromName(name.c_str()));
    }
}

} // namespace

// Sets the built-in values first and lets the file override them line by line, so a missing,
// unreadable or too large file leaves the defaults in place.
void binds_read_hotkeys(LauncherModel* m) {
    for (int h = 0; h < kHotkeys; ++h) plat_text_copy(m->texts.hotkey_text[h], kHotkeyDef[h]);
    if (psx_like(m))
        for (int i = 0; i < shortcut_rows(m); ++i) {
            m->settings.host_shortcut_keys[i] = kPsxKeys[i].scancode;
            // The second copy is not touched by the file, so the default stays known after the
            // setting has changed.
            m->host_facts.shortcut_key_defaults[i] = kPsxKeys[i].scancode;
        }
    std::filesystem::path p;
    std::string text;
    if (!plat_path_checked(launcher_binds_config_path(), &p) ||
        !plat_file_read_within(p, &text, kLauncherIniFileLimit))
        return;
    bool in_keymap = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        const size_t end = lf == std::string::npos ? text.size() : lf;
        std::string_view line(text.data() + start, end - start);
        // For a last line without its line feed this steps one past the end of the text, which
        // ends the loop.
        start = end + 1;
        line = strip(line, " \t", "\t\r ");
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // For "[KeyMap]" the bracket is at 7, so six characters are compared. Without a
            // closing bracket the count stays huge and the rest of the line is taken as the name.
            in_keymap = text_same_ci(line.substr(1, line.find(']') - 1), "KeyMap");
            continue;
        }
        size_t eq = line.find('=');
        if (!in_keymap || eq == std::string_view::npos) continue;
        std::string_view key = strip(line.substr(0, eq), "", " \t");
        std::string_view value = strip(line.substr(eq + 1), " \t", " \t");
        // The comment is cut only after the split at "=", since a "#" in the value may be the key
        // itself.
        value = without_comment(value);
        apply_keymap_line(m, key, value);
    }
}

// Key 0 and a key SDL has no name for both give "None", with the modifiers dropped.
void launcher_binds_chord_text(int32_t key, uint32_t mods, char* out, size_t size) {
    const char* name = key ? SDL_GetKeyName(static_cast<SDL_Keycode>(key)) : nullptr;
    if (!name || !*name) {
        plat_text_copy(out, size, "None");
        return;
    }
    std::string chord;
    if (mods & kCtrlMask) chord += "Ctrl+";
    if (mods & kAltMask) chord += "Alt+";
    if (mods & kShiftMask) chord += "Shift+";
    chord += name;
    char built[96];
    plat_text_copy(built, chord);
    char cut[64];
    plat_text_copy(cut, built);
    plat_text_copy(out, size, cut);
}

// The file gets "None" while the model shows "(unbound)". apply_keymap_line turns the first into
// the second, so the text is the same after the next start.
void launcher_binds_set_hotkey(LauncherModel* m, int index, int32_t key, uint32_t mods) {
    if (!m || index < 0 || index >= kHotkeys) return;
    char chord[64];
    launcher_binds_chord_text(key, mods, chord, sizeof chord);
    launcher_ini_kv_write(launcher_binds_config_path(), "KeyMap", kHotkeyKey[index], chord);
    plat_text_copy(m->texts.hotkey_text[index],
                   std::strcmp(chord, "None") == 0 ? "(unbound)" : chord);
}

// The index must be inside both the four-entry table and the host's own count.
void launcher_binds_set_assist_key(LauncherModel* m, int index, int32_t scancode) {
    if (!m || !psx_like(m) || index < 0 || index > 3 || index >= m->host.host_shortcut_count)
        return;
    // The range is checked before the cast, so only values inside SDL's scancode range are looked
    // up. Anything else is written as "None".
    const char* name = scancode > 0 && scancode < SDL_SCANCODE_COUNT
                           ? SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode))
                           : nullptr;
    launcher_ini_kv_write(launcher_binds_config_path(), "KeyMap", kPsxKeys[index].key,
                          name && *name ? name : "None");
    m->settings.host_shortcut_keys[index] = scancode;
}
