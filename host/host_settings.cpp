// mods.ini: read with range checks, ignored legacy keys and version migrations; written whole
// through one atomic replace. Text values never carry a line break into the file.
#include "host/host_settings.h"

#include <cstdio>
#include <system_error>

#include "host/host_util.h"
#include "platform/fs.h"
#include "platform/utf.h"

// A ModState starts from its member defaults plus one text per row of the two binding tables, and
// the file is then laid over it line by line. An absent key keeps its earlier value unless a
// migration changes it. What the lines contained collects in a ReadNotes, and the migrations run
// once after the last line because they depend on several keys that may come in any order. Saving
// builds the full text in memory before the disk is touched. Loading has to come before saving,
// since load sets the settings_unreadable flag that makes save refuse.
const std::vector<BindingOption> kBindingOptions = {
    {"move-forward", "Move forward", "Movement", "W"},
    {"move-back", "Move back", "Movement", "S"},
    {"move-left", "Move left", "Movement", "A"},
    {"move-right", "Move right", "Movement", "D"},
    {"jump", "Jump", "Movement", "Space"},
    {"orb-mode", "Orb mode", "Touchscreen helpers", "Left Ctrl"},
    {"boost-zoom", "Boost / zoom", "Movement", "Left Shift"},
    {"probe-lens", "Probe lens", "Touchscreen helpers", "C"},
    {"ui-left", "UI left", "Touchscreen helpers", "Q"},
    {"ui-right", "UI right", "Touchscreen helpers", "E"},
    {"ui-ok", "UI OK", "Touchscreen helpers", "F"},
    {"shoot", "Shoot", "Combat", "Mouse Left"},
    {"scan-shoot", "Scan shoot", "Combat", "Mouse Right"},
    {"beam", "Beam", "Weapons", "Mouse 5"},
    {"missile", "Missile", "Weapons", "Mouse 4"},
    {"weapon1", "Subweapon 1", "Weapons", "1"},
    {"weapon2", "Subweapon 2", "Weapons", "2"},
    {"weapon3", "Subweapon 3", "Weapons", "3"},
    {"weapon4", "Subweapon 4", "Weapons", "4"},
    {"weapon5", "Subweapon 5", "Weapons", "5"},
    {"weapon6", "Subweapon 6", "Weapons", "6"},
    {"virtual-stylus", "Virtual stylus", "Touchscreen helpers", "Tab"},
    {"menu", "Menu", "Movement", "V"},
};

// The rows follow kBindingOptions in the same order, each id being the keyboard id with "pad-" in
// front. That prefix matters: both tables share the binding_values map and the mods.ini key space,
// so two equal ids would overwrite each other.
const std::vector<BindingOption> kPadBindingOptions = {
    {"pad-move-forward", "Move forward", "Gamepad", "None"},
    {"pad-move-back", "Move back", "Gamepad", "None"},
    {"pad-move-left", "Move left", "Gamepad", "None"},
    {"pad-move-right", "Move right", "Gamepad", "None"},
    {"pad-jump", "Jump", "Gamepad", "Pad A"},
    {"pad-orb-mode", "Orb mode", "Gamepad", "Pad B"},
    {"pad-boost-zoom", "Boost / zoom", "Gamepad", "Pad RB"},
    {"pad-probe-lens", "Probe lens", "Gamepad", "Pad R3"},
    {"pad-ui-left", "UI left", "Gamepad", "None"},
    {"pad-ui-right", "UI right", "Gamepad", "None"},
    {"pad-ui-ok", "UI OK", "Gamepad", "Pad Y"},
    {"pad-shoot", "Shoot", "Gamepad", "Pad RT"},
    {"pad-scan-shoot", "Scan shoot", "Gamepad", "Pad LT"},
    {"pad-beam", "Beam", "Gamepad", "Pad LB"},
    {"pad-missile", "Missile", "Gamepad", "Pad X"},
    {"pad-weapon1", "Subweapon 1", "Gamepad", "None"},
    {"pad-weapon2", "Subweapon 2", "Gamepad", "None"},
    {"pad-weapon3", "Subweapon 3", "Gamepad", "None"},
    {"pad-weapon4", "Subweapon 4", "Gamepad", "None"},
    {"pad-weapon5", "Subweapon 5", "Gamepad", "None"},
    {"pad-weapon6", "Subweapon 6", "Gamepad", "None"},
    {"pad-virtual-stylus", "Virtual stylus", "Gamepad", "None"},
    {"pad-menu", "Menu", "Gamepad", "Pad Start"},
};

// The first row doubles as the fallback that format_mod_state writes for an unknown mode, so
// "adaptive" has to stay in front; the order of the others carries no meaning here.
const std::vector<WidescreenChoice> kWidescreenChoices = {
    {"adaptive", "Fit to screen", 0}, {"fixed-4-3", "4:3", 256},   {"fixed-5-3", "5:3", 320},
    {"fixed-2-1", "2:1", 384},        {"fixed-21-9", "21:9", 448}, {"fixed-16-9", "16:9", 342},
    {"fixed-32-9", "32:9", 684},
};

// Reads both tables, which are filled during static initialisation. A global ModState in another
// source file could be constructed before them and end up with no binding entries.
ModState::ModState() {
    for (const BindingOption& row : kBindingOptions) binding_values[row.id] = row.default_value;
    for (const BindingOption& row : kPadBindingOptions) binding_values[row.id] = row.default_value;
}

bool is_key_code(int64_t code) { return code >= 0 && code <= 511; }
// Two separate ranges with a gap: 26 and 100 pass, 27, 99 and 112 do not. The gap is why pad codes
// cannot go through set_in_range.
bool is_pad_code(int64_t code) { return (code >= 0 && code <= 26) || (code >= 100 && code <= 111); }

// The match is exact, case included. The result points into the constant table, so nobody frees it
// and it stays valid while the program runs.
const WidescreenChoice* find_widescreen_choice(const std::string& mode) {
    for (const WidescreenChoice& row : kWidescreenChoices)
        if (mode == row.id) return &row;
    return nullptr;
}

// All or nothing: the numbers collect in a local array and reach codes after the last one has
// passed, so a refused list leaves the caller's bindings as they were.
bool nds_parse_bindings(const std::string& text, bool is_pad, int32_t codes[kNdsInputCount]) {
    int32_t parsed[kNdsInputCount];
    size_t pos = 0;
    for (int i = 0; i < kNdsInputCount; ++i) {
        size_t end = text.find(',', pos);
        // Items 0 to 10 must be followed by a comma and item 11 must not be, so a list of 11
        // numbers and a list of 13 are both refused.
        if ((end == std::string::npos) != (i == kNdsInputCount - 1)) return false;
        std::string item =
            text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        size_t digits = (!item.empty() && item[0] == '-') ? 1 : 0;
        // Catches an empty item, as in "4,,5", and a lone minus sign; both would otherwise come
        // out as 0, which is a valid code.
        if (digits == item.size()) return false;
        int64_t value = 0;
        for (size_t k = digits; k < item.size(); ++k) {
            if (item[k] < '0' || item[k] > '9') return false;
            value = value * 10 + (item[k] - '0');
            if (value > 1000000) return false; // far beyond any code: refuse before overflow
        }
        if (digits) value = -value;
        // Neither range holds a negative number, so of the signed items just "-0" gets through, as
        // 0.
        if (!(is_pad ? is_pad_code(value) : is_key_code(value))) return false;
        parsed[i] = static_cast<int32_t>(value);
        // For the last item end is npos and this wraps to 0, which does no harm because the loop
        // ends there.
        pos = end + 1;
    }
    for (int i = 0; i < kNdsInputCount; ++i) codes[i] = parsed[i];
    return true;
}

// The inverse of nds_parse_bindings, without its range check: one code out of range is written as
// it stands, and the next load then refuses the whole list of 12.
std::string nds_format_bindings(const int32_t codes[kNdsInputCount]) {
    std::string text;
    for (int i = 0; i < kNdsInputCount; ++i) {
        if (i) text += ',';
        text += std::to_string(codes[i]);
    }
    return text;
}

namespace {

const char* boolean(bool value) { return value ? "true" : "false"; }

// What the reader noticed on the way, for the migrations.
struct ReadNotes {
    // Stays 0 when the file has no settings_version line or its value is refused, so such a file
    // gets the oldest migrations.
    int64_t version = 0;
    bool hd_rendering_present = false;
    // Set once the value has passed the 1 to 12 check, unlike the presence flags, which are set
    // even when the value is refused.
    bool internal_resolution_valid = false;
    bool mouse_sensitivity_present = false;
    bool stylus_sensitivity_present = false;
};

// A number that must use up the value; an empty value reads as 0 unless a digit is required.
bool read_number(const std::string& value, bool need_digit, int64_t* out) {
    if (value.empty()) {
        if (need_digit) return false;
        *out = 0;
        return true;
    }
    return parse_decimal(value, out);
}

// A refused value leaves the field alone. Without need_digit a blank counts as 0, so "volume="
// sets 0 while "window_scale=" keeps its value, 0 being below its minimum of 1. The range is
// checked on 64 bits before the cast, so a huge number cannot wrap into range.
void set_in_range(const std::string& value, int64_t lo, int64_t hi, int32_t* field,
                  bool need_digit = false) {
    int64_t n = 0;
    if (read_number(value, need_digit, &n) && n >= lo && n <= hi) *field = static_cast<int32_t>(n);
}

bool is_binding_id(const std::string& key) {
    for (const BindingOption& row : kBindingOptions)
        if (key == row.id) return true;
    for (const BindingOption& row : kPadBindingOptions)
        if (key == row.id) return true;
    return false;
}

// Applies one key to the state. A repeated key is applied again, so the last usable value wins. An
// unknown key falls through without effect, and since format_mod_state writes a fixed set of keys
// it disappears at the next save.
void read_line(ModState& s, const std::string& key, const std::string& v, ReadNotes& notes) {
    int64_t n = 0;
    if (key == "settings_version") {
        if (read_number(v, false, &n) && n >= 0) notes.version = n;
    } else if (key == "wireless_online_play" || key == "automatic_quality" ||
               key == "player_name_override") {
        // Legacy keys: read and ignored.
    } else if (key == "virtual_stylus") {
        set_in_range(v, -1, 1, &s.virtual_stylus, true);
    } else if (key == "virtual_stylus_key_bind") {
        // The digit is required because 0 lies in the range: a blank value would otherwise replace
        // the default 43 with 0.
        set_in_range(v, 0, 511, &s.virtual_stylus_key_bind, true);
    } else if (key == "virtual_stylus_tap_key_bind") {
        set_in_range(v, 0, 511, &s.virtual_stylus_tap_key_bind, true);
    } else if (key == "virtual_stylus_pad_hold_bind" || key == "virtual_stylus_pad_tap_bind") {
        int32_t* field = key == "virtual_stylus_pad_hold_bind" ? &s.virtual_stylus_pad_hold_bind
                                                               : &s.virtual_stylus_pad_tap_bind;
        if (read_number(v, true, &n) && is_pad_code(n)) *field = static_cast<int32_t>(n);
    } else if (key == "adaptive_widescreen") {
        // Anything but "false" or "0" turns this on, a blank included. The boolean keys differ in
        // how they treat odd text, so check each branch before changing what gets written.
        s.adaptive_widescreen = !(v == "false" || v == "0");
    } else if (key == "widescreen_mode") {
        if (find_widescreen_choice(v)) s.widescreen_mode = v;
    } else if (key == "hd_rendering") {
        // Just the exact word "true" turns this on; "1" reads as off.
        s.hd_rendering = v == "true";
        notes.hd_rendering_present = true;
    } else if (key == "internal_resolution") {
        if (read_number(v, false, &n) && n >= 1 && n <= 12) {
            s.internal_resolution = static_cast<int32_t>(n);
            notes.internal_resolution_valid = true;
        }
    } else if (key == "hd_antialiasing") {
        // The comparison admits four one-character texts, so subtracting '0' from the first
        // character gives the whole number: "8" becomes 8.
        if (v == "0" || v == "2" || v == "4" || v == "8") s.hd_antialiasing = v[0] - '0';
    } else if (key == "texture_upscale") {
        if (read_number(v, false, &n) && (n == 1 || n == 2 || n == 4))
            s.texture_upscale = static_cast<int32_t>(n);
    } else if (key == "frame_interpolation") {
        if (v == "true" || v == "false") s.frame_interpolation = v == "true";
    } else if (key == "keyboard_bindings") {
        // The result can be ignored because a refused list has not touched the array.
        nds_parse_bindings(v, false, s.keyboard_bindings);
    } else if (key == "gamepad_bindings") {
        nds_parse_bindings(v, true, s.gamepad_bindings);
    } else if (key == "window_scale") {
        set_in_range(v, 1, 6, &s.window_scale);
    } else if (key == "display_layout") {
        set_in_range(v, 0, 5, &s.display_layout);
    } else if (key == "fullscreen") {
        set_in_range(v, 0, 2, &s.fullscreen);
    } else if (key == "linear_filter") {
        if (v == "true" || v == "1") s.linear_filter = true;
        if (v == "false" || v == "0") s.linear_filter = false;
    } else if (key == "supersampling") {
        set_in_range(v, 1, 4, &s.supersampling);
    } else if (key == "antialiasing") {
        if (read_number(v, false, &n) && (n == 0 || n == 2 || n == 4 || n == 8))
            s.antialiasing = static_cast<int32_t>(n);
    } else if (key == "volume") {
        set_in_range(v, 0, 100, &s.volume);
    } else if (key == "player_src") {
        set_in_range(v, 0, 2, &s.player_src);
    } else if (key == "player_gamepad_guid") {
        s.player_gamepad_guid = v;
    } else if (key == "mouse_aim") {
        s.mouse_aim = v != "false";
    } else if (key == "mouse_sensitivity") {
        // Noted before the range check, so a refused value still counts as present; the migrations
        // then look at whatever the field already held.
        notes.mouse_sensitivity_present = true;
        set_in_range(v, 10, 400, &s.mouse_sensitivity);
    } else if (key == "mouse_invert_y") {
        s.mouse_invert_y = v == "true";
    } else if (key == "cross_window_mouse_capture") {
        s.cross_window_mouse_capture = v == "true";
    } else if (key == "zenko_controls") {
        s.zenko_controls = v != "false";
    } else if (key == "diagnostics") {
        s.diagnostics = !(v == "false" || v == "0");
    } else if (key == "renderer_type") {
        if (is_renderer_choice(v)) s.renderer_type = v;
    } else if (key == "rom_path") {
        s.rom_path = v;
    } else if (key == "bios_path") {
        s.bios_path = v;
    } else if (key == "player_name") {
        // An invalid name clears the field instead of keeping the default name.
        s.player_name = valid_player_name(v) ? v : std::string();
    } else if (key == "virtual_stylus_sensitivity") {
        notes.stylus_sensitivity_present = true;
        set_in_range(v, 10, 400, &s.virtual_stylus_sensitivity);
    } else if (key == "pad_aim_sensitivity") {
        set_in_range(v, 10, 400, &s.pad_aim_sensitivity);
    } else if (is_binding_id(key)) {
        // The id test keeps the map to keys found in the tables; the text itself is stored
        // unchecked.
        s.binding_values[key] = v;
    } else if (key == "skip_launcher") {
        if (v == "true")
            s.skip_launcher = 1;
        else if (v == "false")
            s.skip_launcher = 0;
        else
            set_in_range(v, 0, 1, &s.skip_launcher, true);
    }
}

// The steps run from old to new and build on each other, so their order matters. A version 1 file
// with mouse_sensitivity 100 first becomes 30, and the later step turns that 30 into 13.
void migrate(ModState& s, const ReadNotes& notes) {
    const int64_t v = notes.version;
    // With no hd_rendering line, the choice follows from the resolution: 1 gives off, 4 gives on.
    if (v == 0 && notes.internal_resolution_valid && !notes.hd_rendering_present)
        s.hd_rendering = s.internal_resolution > 1;
    if (v <= 1) {
        if (notes.mouse_sensitivity_present && s.mouse_sensitivity == 100) s.mouse_sensitivity = 30;
        if (notes.stylus_sensitivity_present && s.virtual_stylus_sensitivity == 100)
            s.virtual_stylus_sensitivity = 20;
    }
    // From version 8 on, "auto" is kept as a choice of its own.
    if (v <= 7 && s.renderer_type == "auto") s.renderer_type = "compute";
    if (notes.mouse_sensitivity_present) {
        if (v <= 9 && (s.mouse_sensitivity == 30 || s.mouse_sensitivity == 20))
            s.mouse_sensitivity = 13;
        // In version 10 a 30 is kept and just 20 is changed; from version 11 on both stay.
        if (v == 10 && s.mouse_sensitivity == 20) s.mouse_sensitivity = 13;
    }
    // Runs for every version, so the file's own mouse_aim line never has a lasting effect.
    s.mouse_aim = s.zenko_controls;
}

// One "key=value" line; a value with a line break would split into two lines that the reader
// takes as other keys, so it is left out and said once on standard error.
void put(std::string& out, const char* key, const std::string& value) {
    if (value.find_first_of("\r\n") != std::string::npos) {
        std::fprintf(stderr, "[host] mods.ini: %s not saved: its value holds a line break\n", key);
        return;
    }
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

void put(std::string& out, const char* key, int32_t value) { put(out, key, std::to_string(value)); }
// Passing a bool to put would pick the int32_t overload and write "1", which the reader takes as
// off for keys such as hd_rendering.
void put_bool(std::string& out, const char* key, bool value) {
    put(out, key, std::string(boolean(value)));
}

} // namespace

// Does not reset the state first, so pass a fresh ModState if absent keys are to mean defaults.
void read_mod_state_text(ModState& s, const std::string& text) {
    ReadNotes notes;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back(); // CRLF files
        size_t eq = line.find('=');
        // Blank lines, section headings and other text without an equals sign are skipped.
        if (eq == std::string::npos) continue;
        // The split is at the first equals sign, so a value may contain more of them. Nothing is
        // trimmed: "volume = 50" yields the key "volume " with its space and is ignored.
        read_line(s, line.substr(0, eq), line.substr(eq + 1), notes);
    }
    migrate(s, notes);
}

// settings_path must be set beforehand.
void load_mod_state(ModState& s) {
    std::string text;
    // Missing is a first run; anything else that cannot be read whole (a folder in its place,
    // a read error) is unreadable.
    s.settings_unreadable =
        !plat_file_read_within(s.settings_path, &text, kModsIniLimit) &&
        plat_file_kind(plat_path_utf8(s.settings_path)) != PlatFileKind::missing;
    // A file that could not be read whole is not half-applied: the defaults stay.
    read_mod_state_text(s, s.settings_unreadable ? std::string() : text);
}

// Numbers are written without a range check, so one the reader would refuse is lost at the next
// load.
std::string format_mod_state(const ModState& s) {
    std::string out;
    // Stamping the current version stops the migrations from repeating: a sensitivity of 20 chosen
    // later is saved under 13 and left alone.
    put(out, "settings_version", kSettingsVersion);
    put(out, "virtual_stylus", s.virtual_stylus);
    put(out, "virtual_stylus_key_bind", s.virtual_stylus_key_bind);
    put(out, "virtual_stylus_tap_key_bind", s.virtual_stylus_tap_key_bind);
    put(out, "virtual_stylus_pad_hold_bind", s.virtual_stylus_pad_hold_bind);
    put(out, "virtual_stylus_pad_tap_bind", s.virtual_stylus_pad_tap_bind);
    put_bool(out, "adaptive_widescreen", s.adaptive_widescreen);
    put(out, "widescreen_mode",
        std::string(find_widescreen_choice(s.widescreen_mode) ? s.widescreen_mode.c_str()
                                                              : kWidescreenChoices[0].id));
    put_bool(out, "hd_rendering", s.hd_rendering);
    put(out, "internal_resolution", s.internal_resolution);
    put(out, "texture_upscale", s.texture_upscale);
    put(out, "hd_antialiasing", s.hd_antialiasing);
    put_bool(out, "frame_interpolation", s.frame_interpolation);
    put(out, "window_scale", s.window_scale);
    put(out, "keyboard_bindings", nds_format_bindings(s.keyboard_bindings));
    put(out, "gamepad_bindings", nds_format_bindings(s.gamepad_bindings));
    put(out, "display_layout", s.display_layout);
    put(out, "fullscreen", s.fullscreen);
    put_bool(out, "linear_filter", s.linear_filter);
    put(out, "supersampling", s.supersampling);
    put(out, "antialiasing", s.antialiasing);
    put(out, "volume", s.volume);
    put(out, "player_src", s.player_src);
    put(out, "player_gamepad_guid", s.player_gamepad_guid);
    // Written from zenko_controls, matching what migrate does on load.
    put_bool(out, "mouse_aim", s.zenko_controls);
    put(out, "mouse_sensitivity", s.mouse_sensitivity);
    put_bool(out, "mouse_invert_y", s.mouse_invert_y);
    put_bool(out, "cross_window_mouse_capture", s.cross_window_mouse_capture);
    put_bool(out, "zenko_controls", s.zenko_controls);
    put_bool(out, "diagnostics", s.diagnostics);
    put(out, "renderer_type",
        std::string(is_renderer_choice(s.renderer_type) ? s.renderer_type.c_str() : "auto"));
    put(out, "virtual_stylus_sensitivity", s.virtual_stylus_sensitivity);
    put(out, "pad_aim_sensitivity", s.pad_aim_sensitivity);
    put(out, "rom_path", s.rom_path);
    put(out, "bios_path", s.bios_path);
    put(out, "player_name", s.player_name);
    for (const auto* table : {&kBindingOptions, &kPadBindingOptions}) {
        for (const BindingOption& row : *table) {
            // find is used because the state is const and an entry may be missing; the table
            // default fills in.
            auto it = s.binding_values.find(row.id);
            put(out, row.id,
                it != s.binding_values.end() ? it->second : std::string(row.default_value));
        }
    }
    put(out, "skip_launcher", s.skip_launcher);
    return out;
}

bool save_mod_state(ModState& s) {
    // Checked before any folder or file is touched.
    if (s.settings_unreadable) {
        s.last_error = "Could not read launcher mod settings; the file was left as it is.";
        return false;
    }
    std::error_code ec;
    std::filesystem::path folder = s.settings_path.parent_path();
    // A bare file name has an empty parent and needs no folder. A folder that already exists is
    // not an error.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        s.last_error = "Could not create launcher settings directory: " + ec.message();
        return false;
    }
    std::string why;
    // The detailed reason goes to standard error; last_error gets the short text for the caller.
    if (!plat_file_write_atomic(plat_path_utf8(s.settings_path), format_mod_state(s), &why)) {
        s.last_error = "Could not write launcher mod settings.";
        std::fprintf(stderr, "[host] %s\n", why.c_str());
        return false;
    }
    s.last_error.clear();
    return true;
}
