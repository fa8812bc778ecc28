// The settings store of config.ini: one table maps every key of every section to its field of
// the settings record, its kind of value, its range and the host capability it needs.
#include "launcher/services/settings_store.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/input/ini_kv_write.h"
#include "launcher/input/text_ci.h"
#include "platform/fs.h"
#include "platform/text_copy.h"
#include "platform/utf.h"

namespace {

using S = VortiqLauncherCSettings;
using C = VortiqLauncherCConfig;

// Guards of 0 and up are byte offsets into the host's config record, so the two special cases are
// negative and cannot collide with one.
constexpr int64_t kAlways = -1;
constexpr int64_t kWiiOnly = -2;
constexpr size_t kLineBuffer = 2048; // a longer line is skipped whole
constexpr int32_t kPadMax = INT32_MAX;

// Offset and size come from the same member, so a row cannot pair one field's position with
// another's length.
#define FIELD(f) static_cast<uint32_t>(offsetof(S, f)), static_cast<uint32_t>(sizeof(S::f))
#define GUARD(f) static_cast<int64_t>(offsetof(C, f))

// The names are copied into the row's own arrays, which lets build_rows reuse one small key buffer
// for row after row.
LauncherSettingRow row(const char* section, const char* key, uint32_t field, uint32_t size,
                       int64_t guard, int32_t type, int32_t min, int32_t max) {
    LauncherSettingRow r{};
    plat_text_copy(r.section, section);
    plat_text_copy(r.key, key);
    r.field = field;
    r.size = size;
    r.guard = guard;
    r.type = type;
    r.min = min;
    r.max = max;
    return r;
}

uint32_t at(uint32_t base, uint32_t index, uint32_t stride) { return base + index * stride; }

// Builds the table in the order that saving walks it. A new setting needs a row here and, if its
// text is not a plain number, a case in both convert and number_text. The row's size must match
// the field: number rows are read and written as exactly four bytes.
std::vector<LauncherSettingRow> build_rows() {
    std::vector<LauncherSettingRow> t;
    // Only a capacity hint; the table may hold more or fewer rows.
    t.reserve(450);
    char section[16], key[16];
    for (uint32_t p = 0; p < VORTIQ_LAUNCHER_MAX_PLAYERS; ++p) {
        std::snprintf(section, sizeof section, "BindingsP%u", p + 1);
        for (uint32_t i = 0; i < VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER; ++i) {
            // The bindings lie player after player in one block of 32-bit values, so this is a
            // byte offset. The first binding of the second player sits at
            // VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER * 4.
            const uint32_t cell = (p * VORTIQ_LAUNCHER_BINDINGS_PER_PLAYER + i) * 4;
            std::snprintf(key, sizeof key, "Key%u", i);
            t.push_back(row(section, key, offsetof(S, key_bindings) + cell, 4,
                            GUARD(host_owns_bindings), kSettingInt, 0, 517));
            std::snprintf(key, sizeof key, "Pad%u", i);
            t.push_back(row(section, key, offsetof(S, pad_bindings) + cell, 4,
                            GUARD(host_owns_bindings), kSettingInt, 0, kPadMax));
        }
    }
    for (uint32_t i = 0; i < 2; ++i) {
        std::snprintf(key, sizeof key, "Key%u", i);
        t.push_back(row("HostShortcuts", key, at(offsetof(S, host_shortcut_keys), i, 4), 4,
                        GUARD(host_shortcut_count), kSettingInt, 0, 517));
        std::snprintf(key, sizeof key, "Pad%u", i);
        t.push_back(row("HostShortcuts", key, at(offsetof(S, host_shortcut_pads), i, 4), 4,
                        GUARD(host_shortcut_count), kSettingInt, 0, kPadMax));
    }
    // DisplayAspect and ViewMode share the view_mode field. The first needs a non-zero aspect_mode
    // and the second needs it to be zero, so at most one of them applies to a given host.
    const LauncherSettingRow fixed[] = {
        row("Graphics", "WindowScale", FIELD(window_scale), kAlways, kSettingInt, 1, 8),
        row("Graphics", "Fullscreen", FIELD(fullscreen), kAlways, kSettingInt, 0, 2),
        row("Graphics", "IgnoreAspectRatio", FIELD(ignore_aspect_ratio), kAlways, kSettingBool, 0,
            1),
        row("Graphics", "LinearFiltering", FIELD(linear_filtering), kAlways, kSettingBool, 0, 1),
        row("Graphics", "OutputMethod", FIELD(output_method), kAlways, kSettingOutputMethod, 0, 2),
        row("Graphics", "Shader", FIELD(shader), GUARD(shader_offered), kSettingText, 0, 0),
        row("Graphics", "DisplayAspect", FIELD(view_mode), GUARD(aspect_mode),
            kSettingDisplayAspect, 0, 2),
        row("Graphics", "ViewMode", FIELD(view_mode), kWiiOnly, kSettingViewMode, 0, 0),
        row("Graphics", "InternalResolution", FIELD(internal_resolution), kAlways,
            kSettingInternalResolution, -1, INT32_MAX),
        row("Graphics", "FrameBlend", FIELD(frame_blend), GUARD(frame_blend_offered), kSettingBool,
            0, 1),
        row("Graphics", "VSync", FIELD(vsync), GUARD(vsync_offered), kSettingVsync, 1, 3),
        row("Graphics", "Renderer", FIELD(renderer_id), GUARD(renderer_offered), kSettingText, 0,
            0),
        row("Sound", "EnableAudio", FIELD(enable_audio), kAlways, kSettingBool, 0, 1),
        row("Sound", "AudioFreq", FIELD(audio_freq), kAlways, kSettingInt, 8000, 96000),
        row("Sound", "Volume", FIELD(volume), kAlways, kSettingInt, 0, 100),
        row("Sound", "Msu1Enabled", FIELD(msu1_enabled), GUARD(msu1_offered), kSettingBool, 0, 1),
        row("Sound", "Msu1Dir", FIELD(msu1_dir), GUARD(msu1_offered), kSettingText, 0, 0),
        row("General", "SkipLauncher", FIELD(skip_launcher), kAlways, kSettingBool, 0, 1),
        row("General", "RunAhead", FIELD(run_ahead), GUARD(run_ahead_offered), kSettingInt, 0, 4),
        row("Rewind", "Enabled", FIELD(rewind_enabled), GUARD(rewind_offered), kSettingBool, 0, 1),
        row("Rewind", "Depth", FIELD(rewind_depth), GUARD(rewind_offered), kSettingInt, 1, 600),
        row("Rewind", "Interval", FIELD(rewind_interval), GUARD(rewind_offered), kSettingInt, 1,
            60),
    };
    t.insert(t.end(), std::begin(fixed), std::end(fixed));

    // Size of one player's array, used both as the stride between players and as the limit for the
    // text.
    const uint32_t guid = sizeof(S::gamepad_guid[0]);
    const uint32_t identity = sizeof(S::pad_identity[0]);
    const uint32_t name = sizeof(S::pad_name[0]);
    // The first two players are written out because their rows apply on each supported platform
    // and because the first dead zone has no player suffix in its key. Later players follow in the
    // loop below as Wii-only rows.
    t.push_back(row("Controller", "SourceP1", at(offsetof(S, source), 0, 4), 4, kAlways,
                    kSettingInt, 0, 2));
    t.push_back(row("Controller", "SourceP2", at(offsetof(S, source), 1, 4), 4, kAlways,
                    kSettingInt, 0, 2));
    t.push_back(row("GamepadMap", "Deadzone", at(offsetof(S, deadzone), 0, 4), 4, kAlways,
                    kSettingInt, 0, 100));
    t.push_back(row("GamepadMap", "DeadzoneP2", at(offsetof(S, deadzone), 1, 4), 4, kAlways,
                    kSettingInt, 0, 100));
    t.push_back(row("Controller", "GuidP1", at(offsetof(S, gamepad_guid), 0, guid), guid, kAlways,
                    kSettingText, 0, 0));
    t.push_back(row("Controller", "GuidP2", at(offsetof(S, gamepad_guid), 1, guid), guid, kAlways,
                    kSettingText, 0, 0));
    for (uint32_t p = 2; p < VORTIQ_LAUNCHER_MAX_PLAYERS; ++p) {
        std::snprintf(key, sizeof key, "SourceP%u", p + 1);
        t.push_back(
            row("Controller", key, at(offsetof(S, source), p, 4), 4, kWiiOnly, kSettingInt, 0, 2));
        std::snprintf(key, sizeof key, "DeadzoneP%u", p + 1);
        t.push_back(row("GamepadMap", key, at(offsetof(S, deadzone), p, 4), 4, kWiiOnly,
                        kSettingInt, 0, 100));
        std::snprintf(key, sizeof key, "GuidP%u", p + 1);
        t.push_back(row("Controller", key, at(offsetof(S, gamepad_guid), p, guid), guid, kWiiOnly,
                        kSettingText, 0, 0));
    }
    // Starts again at the first player: identity and name are Wii-only for everybody, unlike
    // source and GUID.
    for (uint32_t p = 0; p < VORTIQ_LAUNCHER_MAX_PLAYERS; ++p) {
        std::snprintf(key, sizeof key, "IdentityP%u", p + 1);
        t.push_back(row("Controller", key, at(offsetof(S, pad_identity), p, identity), identity,
                        kWiiOnly, kSettingText, 0, 0));
        std::snprintf(key, sizeof key, "NameP%u", p + 1);
        t.push_back(row("Controller", key, at(offsetof(S, pad_name), p, name), name, kWiiOnly,
                        kSettingText, 0, 0));
    }
    return t;
}

#undef FIELD
#undef GUARD

const std::vector<LauncherSettingRow>& rows() {
    // Built once on first use and constant afterwards, so pointers to its rows stay valid until
    // the program ends.
    static const std::vector<LauncherSettingRow> table = build_rows();
    return table;
}

bool is_wii(const C* config) {
    return config && config->platform_label && text_same_ci(config->platform_label, "NINTENDO WII");
}

// The offset must be a real one, not a negative guard value. Copying the bytes avoids reading
// through a pointer of the wrong type.
int32_t capability(const C* config, int64_t offset) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(config) + offset, sizeof v);
    return v;
}

// The view-mode choices: the host's own aspect labels.
int32_t view_mode_count(const C* config) {
    return config->aspect_labels ? config->aspect_count : 0;
}

// The values pointer is not checked here. Load and save both ask launcher_settings_row_applies
// first, which refuses the row when the list is missing.
bool resolution_allowed(const C* config, int32_t v) {
    for (int32_t i = 0; i < config->internal_resolution_count; ++i)
        if (config->internal_resolution_values[i] == v) return true;
    return false;
}

int32_t get_int(const S* s, const LauncherSettingRow& r) {
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const char*>(s) + r.field, sizeof v);
    return v;
}

void set_int(S* s, const LauncherSettingRow& r, int32_t v) {
    std::memcpy(reinterpret_cast<char*>(s) + r.field, &v, sizeof v);
}

const char* text_of(const S* s, const LauncherSettingRow& r) {
    return reinterpret_cast<const char*>(s) + r.field;
}

// The cast matters: isspace is undefined for a negative char, which a UTF-8 byte can be.
bool space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// A whole decimal number with an optional sign, within 32 bits.
bool parse_int(std::string_view s, int32_t* out) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // An empty text or a lone sign is not a number.
    if (i == s.size()) return false;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
        // Stops as soon as the magnitude passes 2147483648, so v cannot overflow however many
        // digits follow. That one value is let through for the sake of -2147483648; without a
        // minus sign the check below refuses it.
        if (v > int64_t(INT32_MAX) + 1) return false;
    }
    v = negative ? -v : v;
    if (v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

// Whether a number is one the row accepts, for load and save alike.
bool in_range(const LauncherSettingRow& r, const C* config, int32_t v) {
    // The upper limit depends on the kind. A view mode is bounded by the host's label count, so
    // its max of 0 in the table is not used. An internal resolution must also be one of the values
    // the host lists.
    if (v < r.min) return false;
    if (r.type == kSettingViewMode) return v < view_mode_count(config);
    if (v > r.max) return false;
    return r.type != kSettingInternalResolution || resolution_allowed(config, v);
}

// The value text of a number row as a number; false when it does not convert.
bool convert(const LauncherSettingRow& r, const C* config, std::string_view v, int32_t* out) {
    switch (r.type) {
    case kSettingBool:
        if (text_same_ci(v, "true")) return *out = 1, true;
        if (text_same_ci(v, "false")) return *out = 0, true;
        break;
    case kSettingOutputMethod:
        if (text_same_ci(v, "SDL")) return *out = 0, true;
        if (text_same_ci(v, "SDL-Software")) return *out = 1, true;
        if (text_same_ci(v, "OpenGL")) return *out = 2, true;
        return false;
    case kSettingVsync:
        if (text_same_ci(v, "1") || text_same_ci(v, "true")) return *out = 1, true;
        // Off is stored as 2, not 0. A file text of "2" is therefore refused rather than taken as
        // a stored value.
        if (text_same_ci(v, "0") || text_same_ci(v, "false")) return *out = 2, true;
        if (text_same_ci(v, "adaptive")) return *out = 3, true;
        return false;
    case kSettingDisplayAspect:
        // The ratio, the name and the index are all read, while number_text writes back only the
        // ratio.
        if (text_same_ci(v, "4:3") || text_same_ci(v, "CRT") || text_same_ci(v, "0"))
            return *out = 0, true;
        if (text_same_ci(v, "8:7") || text_same_ci(v, "SquarePixels") || text_same_ci(v, "1"))
            return *out = 1, true;
        if (text_same_ci(v, "1:1") || text_same_ci(v, "SquareFrame") || text_same_ci(v, "2"))
            return *out = 2, true;
        return false;
    default: break;
    }
    int32_t n;
    if (!parse_int(v, &n) || !in_range(r, config, n)) return false;
    *out = n;
    return true;
}

// Applies one key and value to the first matching row that is valid for this host. Unknown keys
// and rows the host does not offer are ignored, and a value that is refused leaves the field as it
// was. Since each line is applied as it is read, the last valid line for a repeated key wins.
void apply_line(S* settings, const C* config, std::string_view section, std::string_view key,
                std::string_view value) {
    for (const LauncherSettingRow& r : rows()) {
        if (!text_same_ci(r.section, section) || !text_same_ci(r.key, key) ||
            !launcher_settings_row_applies(r, config))
            continue;
        // A text must be shorter than its field to leave room for the terminator; a longer one is
        // dropped whole, not cut.
        if (r.type == kSettingText) {
            // The whole rest of the line: paths may hold "#" and ";".
            if (value.size() < r.size)
                plat_text_copy(reinterpret_cast<char*>(settings) + r.field, r.size, value);
            return;
        }
        // A comment may follow a number on the same line: "3 ; note" is cut to "3 " and trimmed
        // before conversion.
        size_t cut = value.find_first_of("#;");
        int32_t n;
        if (convert(r, config,
                    trim(value.substr(0, cut == std::string_view::npos ? value.size() : cut)), &n))
            set_int(settings, r, n);
        return;
    }
}

// The text written for a number row.
std::string number_text(const LauncherSettingRow& r, int32_t v) {
    // Must stay the inverse of convert, or a saved value would load as something else: VSync 2 is
    // written as "0" and read back as 2. Bool values take the default path and are written as 1 or
    // 0.
    switch (r.type) {
    case kSettingOutputMethod: return v == 0 ? "SDL" : v == 1 ? "SDL-Software" : "OpenGL";
    case kSettingVsync: return v == 2 ? "0" : v == 3 ? "adaptive" : "1";
    case kSettingDisplayAspect: return v == 0 ? "4:3" : v == 1 ? "8:7" : "1:1";
    default: return std::to_string(v);
    }
}

} // namespace

// The array belongs to the table and must not be freed; count may be null.
const LauncherSettingRow* launcher_settings_rows(size_t* count) {
    if (count) *count = rows().size();
    return rows().data();
}

// Decides whether a row exists for this host, for loading and saving alike. The platform is tested
// first, then the special needs of single rows, and last the host field named by the guard.
bool launcher_settings_row_applies(const LauncherSettingRow& r, const C* config) {
    if (!config) return false;
    const bool wii = is_wii(config);
    if (r.guard == kWiiOnly && !wii) return false;
    // Host shortcuts need a Wii host here and also a non-zero shortcut count through their guard
    // at the end.
    if (text_same_ci(r.section, "HostShortcuts") || r.type == kSettingViewMode) {
        if (!wii) return false;
        if (r.type == kSettingViewMode &&
            (config->aspect_mode != 0 || view_mode_count(config) <= 0))
            return false;
    }
    // The resolution row is marked kAlways in the table, so its real conditions stand here. They
    // also make sure that resolution_allowed has a list to read.
    if (r.type == kSettingInternalResolution)
        return config->resolution_offered && config->internal_resolution_count > 0 &&
               config->internal_resolution_values && config->internal_resolution_labels;
    // Both negative guards pass at this point, because kWiiOnly was already settled above.
    return r.guard < 0 || capability(config, r.guard) != 0;
}

int launcher_settings_supported(const C* config) {
    if (!config || !config->platform_label) return 0;
    return text_same_ci(config->platform_label, "SUPER NINTENDO") || is_wii(config) ? 1 : 0;
}

const char* launcher_settings_path(const C* config) {
    // The configured text is used as the file's path as it stands, with no name appended; null or
    // empty falls back to a relative name.
    return config && config->config_dir && *config->config_dir ? config->config_dir : "config.ini";
}

// Overwrites only the fields the file gives a valid value for, so the caller fills in defaults
// beforehand. An unsupported host, an unusable path or a failed read changes nothing.
void launcher_settings_load(S* settings, const C* config) {
    if (!settings || !launcher_settings_supported(config)) return;
    std::filesystem::path p;
    std::string text;
    if (!plat_path_checked(launcher_settings_path(config), &p) ||
        !plat_file_read_within(p, &text, kLauncherIniFileLimit))
        return;
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        const bool last = lf == std::string::npos;
        const size_t end = last ? text.size() : lf;
        std::string_view raw(text.data() + start, end - start);
        // Moved on before any of the skips below, so a skipped line cannot be read again.
        start = last ? text.size() : lf + 1;
        // The reader's buffer holds the line feed and a terminator as well.
        if (raw.size() + (last ? 1 : 2) > kLineBuffer) continue;
        // Trimming also removes the carriage return of a CRLF line.
        std::string_view line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            // A header without a closing bracket leaves the section empty. No row has an empty
            // section, so the keys under it are ignored instead of landing in the section before.
            section.clear();
            if (close != std::string_view::npos) {
                std::string_view name = trim(line.substr(1, close - 1));
                section.assign(name.substr(0, 63));
            }
            continue;
        }
        // Only the first "=" splits the line; later ones belong to the value, as in Msu1Dir = a=b.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        apply_line(settings, config, section, trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
    }
}

// Writes only the keys whose value differs from the snapshot, one call per key. Settings the user
// did not change are thus not written, even if their text in the file is missing or was refused on
// load.
void launcher_settings_save(const S* current, const S* snapshot, const C* config) {
    if (!current || !snapshot || !launcher_settings_supported(config)) return;
    const char* file = launcher_settings_path(config);
    for (const LauncherSettingRow& r : rows()) {
        if (!launcher_settings_row_applies(r, config)) continue;
        if (r.type == kSettingText) {
            const char* now = text_of(current, r);
            const char* was = text_of(snapshot, r);
            const size_t n = strnlen(now, r.size), w = strnlen(was, r.size);
            // strnlen equal to the field size means the text has no terminator, so it is neither
            // compared nor passed on. A text that launcher_ini_line_safe rejects is skipped as
            // well.
            if (n == r.size || w == r.size || (n == w && std::memcmp(now, was, n) == 0) ||
                !launcher_ini_line_safe(now))
                continue;
            launcher_ini_kv_write(file, r.section, r.key, now);
            continue;
        }
        const int32_t v = get_int(current, r);
        // An out-of-range value is not written, so saving uses the same limits as loading.
        if (v == get_int(snapshot, r) || !in_range(r, config, v)) continue;
        launcher_ini_kv_write(file, r.section, r.key, number_text(r, v).c_str());
    }
    // The first two players' sources are also written under a second pair of keys, true only for
    // source 2. The table has no row for these keys, so loading does not read them.
    for (int p = 0; p < 2; ++p)
        if (current->source[p] != snapshot->source[p])
            launcher_ini_kv_write(file, "GamepadMap", p == 0 ? "EnableGamepad1" : "EnableGamepad2",
                                  current->source[p] == 2 ? "true" : "false");
}
