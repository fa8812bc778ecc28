// The gamepad-mapping engine: one store per console layout, read from input.ini once per path
// and rewritten whole after every change. The engine owns [mapping], [mapping.<guid>] and
// [gamepads]; every other line of the file is written back as it was, whatever its length.
#include "launcher/input/pad_binds.h"

#include <SDL3/SDL_gamepad.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "launcher/input/store_files.h"
#include "platform/text_copy.h"

namespace {

// parse passes over a line longer than this, and probe_current looks at no more than this much of
// one. preserved_text does not use the limit, so a longer foreign line still goes back whole.
constexpr size_t kMaxLine = 255;
constexpr size_t kSectionChars = 95;
constexpr const char* kDefaultPath = "input.ini";

// A null layout marks a free slot. The order of pads is both their order in the file and the order
// vui_pad_binds_known_at counts in.
struct Store {
    const VuiPadBindsLayout* layout = nullptr;
    char bindings[kVuiPadMaxInputs][48] = {};
    VuiPadProfile pads[kVuiPadMaxPads] = {};
    bool loaded = false;
    bool readable = true; // false: the file exists but could not be read, so it is never written
    // ensure_init compares this with the wanted path as plain text, so another spelling of the
    // same file causes a fresh load.
    std::string path;
};

struct Engine {
    Store stores[VUI_PAD_MAX_STORES];
};

// The engine is built on the first call and its array never moves, so a Store pointer stays valid
// for the rest of the run.
Engine& E() {
    static Engine engine;
    return engine;
}

// The clamp keeps each loop over the inputs inside the 24 rows of a bindings array, whatever the
// layout says.
int key_count(const VuiPadBindsLayout* layout) {
    return std::clamp(layout->key_count, 0, kVuiPadMaxInputs);
}

const char* default_of(const VuiPadBindsLayout* layout, int i) {
    const char* d = layout->defaults ? layout->defaults[i] : nullptr;
    return d ? d : "";
}

// The word "Gamepad" counts as no name, so vui_pad_binds_remember does not store it and
// vui_pad_binds_known_at shows the end of the GUID instead.
bool no_name(const char* name) { return !name || !*name || std::strcmp(name, "Gamepad") == 0; }

// A name that could not stand as one line of the file is taken as no name.
bool line_text(const char* text) { return text && !std::strpbrk(text, "\r\n"); }

// 39 characters and the terminator fill VuiPadProfile::guid. Lookup and creation both cut here, so
// a longer GUID still finds the profile made for it.
std::string guid_key(const char* guid) {
    std::string g = guid ? guid : "";
    return g.substr(0, 39);
}

// The comparison is exact, and parse lower-cases the GUIDs it reads, so a loaded pad is found by
// its lower-case GUID. The result points into the store and holds only until the pad is deleted or
// the store is loaded again.
VuiPadProfile* find_pad(Store& s, const char* guid) {
    if (!guid || !*guid) return nullptr;
    const std::string g = guid_key(guid);
    for (VuiPadProfile& p : s.pads)
        if (p.in_use && g == p.guid) return &p;
    return nullptr;
}

// A pad without a GUID is refused: it would hold one of the few slots for good; so is one
// whose GUID could not stand in a line and a section header of the file.
VuiPadProfile* alloc_map(Store& s, const char* guid) {
    // A line break would split the pad's lines in two, and a "]" would end the section name early,
    // so the GUID would not read back as it was.
    if (!guid || !*guid || !line_text(guid) || std::strchr(guid, ']')) return nullptr;
    if (VuiPadProfile* p = find_pad(s, guid)) return p;
    // The first free slot is taken, so a new pad can stand ahead of older ones after a deletion.
    for (VuiPadProfile& p : s.pads) {
        if (p.in_use) continue;
        p = VuiPadProfile{};
        p.in_use = 1;
        p.deadzone = s.layout->default_deadzone;
        plat_text_copy(p.guid, guid_key(guid));
        // A new pad starts as a copy of the shared bindings of this moment, and later changes to
        // those do not reach it. While loading, file_text's order puts [gamepads] before
        // [mapping], so a named pad starts from the layout's defaults and its own section then
        // fills in its inputs.
        std::memcpy(p.bindings, s.bindings, sizeof p.bindings);
        return &p;
    }
    return nullptr;
}

// The key is lower-cased before the comparison, so the layout's names must be lower case to match.
// A key the layout does not know is ignored.
void parse_mapping_line(const VuiPadBindsLayout* layout, std::string_view key,
                        std::string_view value, char (*bindings)[48]) {
    const std::string k = store_lower(key.substr(0, 31));
    for (int i = 0; i < key_count(layout); ++i) {
        if (k != layout->keys[i]) continue;
        std::string_view v = value.substr(0, 47);
        // Only the first source of a comma list is kept: "DPUP, a" is stored as "dpup".
        v = store_trim(v.substr(0, v.find(',')));
        std::string source = store_lower(v);
        // file_text writes "none" for an empty binding, so it must read back as empty and not as a
        // source of that name.
        if (source == "none" || source == "disabled") source.clear();
        plat_text_copy(bindings[i], 48, source);
        return;
    }
}

// The section name of a header line ("[name]"), lower case and at most 95 characters.
std::string section_name(std::string_view line) {
    std::string_view name = line.substr(1);
    // Without a "]" the find gives npos and the rest of the line is the name. "[Mapping.AB]" gives
    // "mapping.ab".
    name = name.substr(0, name.find(']'));
    return store_lower(name.substr(0, kSectionChars));
}

// preserved_text drops the sections this accepts and file_text writes them anew. A section added
// to one side must be added here too, or it would pile up in the file with each write.
bool engine_section(const std::string& name) {
    return name == "mapping" || name.starts_with("mapping.") || name == "gamepads";
}

// Only overwrites what the text names, so load must put the defaults in place first. The state
// says which section the current line belongs to, and lines under a foreign header are skipped.
void parse(Store& s, std::string_view text) {
    enum class In { none, mapping, pad, gamepads } in = In::none;
    std::string pad_guid;
    for (std::string_view raw : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (raw.size() > kMaxLine) {
            // An overlong header still ends the section before it; otherwise the lines below it
            // would be read into the wrong section.
            if (store_opens_section(raw)) in = In::none;
            continue;
        }
        std::string_view line = store_trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string name = section_name(line);
            in = In::none;
            if (name == "mapping") {
                in = In::mapping;
            } else if (name == "gamepads") {
                in = In::gamepads;
            } else if (name.size() > 8 && name.starts_with("mapping.")) {
                in = In::pad;
                // Skips the 8 characters of "mapping.". section_name has already lower-cased the
                // rest, which matches the lower-cased keys of [gamepads].
                pad_guid = guid_key(name.c_str() + 8);
                // The pad exists from its header on, even if no line follows. If the table is
                // full, find_pad finds nothing below and the section's lines are passed over.
                alloc_map(s, pad_guid.c_str());
            }
            continue;
        }
        // A pad's line splits at the " = " its writer puts there, so a GUID may hold "=".
        const size_t spaced = in == In::gamepads ? line.find(" = ") : std::string_view::npos;
        // For "ab=cd = Pad" the " = " is at 5, so the split is at 6 and the key is "ab=cd". The
        // first match counts, so a name may hold " = " itself.
        const size_t eq = spaced != std::string_view::npos ? spaced + 1 : line.find('=');
        if (eq == std::string_view::npos || in == In::none) continue;
        const std::string_view key = store_trim_right(line.substr(0, eq));
        const std::string_view value = store_trim_left(line.substr(eq + 1));
        if (in == In::mapping) {
            parse_mapping_line(s.layout, key, value, s.bindings);
        } else if (in == In::gamepads) {
            const std::string guid = guid_key(store_lower(key).c_str());
            if (VuiPadProfile* p = alloc_map(s, guid.c_str())) plat_text_copy(p->name, value);
        } else {
            VuiPadProfile* p = find_pad(s, pad_guid.c_str());
            if (!p) continue;
            const std::string k = store_lower(key.substr(0, 31));
            // In a pad's section these words are tested before the inputs, so a layout must not
            // name an input "deadzone", "name_custom" or "name".
            if (k == "deadzone")
                p->deadzone = std::clamp(store_atoi(value), 0, 100);
            else if (k == "name_custom")
                p->name_custom = store_atoi(value) != 0 ? 1 : 0;
            else if (k == "name") {
                // A name from [gamepads] wins over one in the pad's own section. file_text writes
                // names to [gamepads] only.
                if (!p->name[0]) plat_text_copy(p->name, value);
            } else
                parse_mapping_line(s.layout, key, value, p->bindings);
        }
    }
}

// Puts a direction back to its default when it repeats another direction that still has its own
// default. With up = dpup and down = dpup, down becomes dpdown. A plain swap, up = dpdown and down
// = dpup, stays, because neither direction holds its default. The result tells load whether the
// file needs a rewrite.
bool heal_cardinals(const VuiPadBindsLayout* layout, char (*b)[48]) {
    const int first = std::max(layout->first_cardinal, 0);
    // The range ends at the last input in use, and a count of zero or less makes it empty.
    const int end = std::min(first + layout->cardinal_count, key_count(layout));
    bool changed = false;
    for (int i = first; i < end; ++i) {
        const char* di = default_of(layout, i);
        if (!b[i][0] || std::strcmp(b[i], di) == 0) continue;
        for (int j = first; j < end; ++j) {
            const char* dj = default_of(layout, j);
            if (j != i && std::strcmp(b[i], dj) == 0 && std::strcmp(b[j], dj) == 0) {
                plat_text_copy(b[i], 48, di);
                changed = true;
                break;
            }
        }
    }
    return changed;
}

int key_width(const VuiPadBindsLayout* layout) {
    if (layout->key_width >= 1) return layout->key_width;
    // 11 is also the length of "name_custom", so that line falls into the same column as the
    // inputs.
    int width = 11;
    for (int i = 0; i < key_count(layout); ++i)
        width = std::max(width, static_cast<int>(std::strlen(layout->keys[i])));
    return width;
}

// A line over 127 characters would be cut and lose its line feed first. With a binding of up to 47
// characters, that leaves a key column of at most 76.
void append_line(std::string& out, int width, const char* key, const char* value) {
    char line[128];
    std::snprintf(line, sizeof line, "%-*s = %s\n", width, key, value);
    out += line;
}

// The lines of the old file that are not the engine's, each whole, each with one line feed.
std::string preserved_text(std::string_view old_text) {
    std::string out;
    // False at the start, so lines above the first header are kept. Comments inside one of the
    // engine's sections go with that section.
    bool engine = false;
    size_t start = 0;
    while (start < old_text.size()) {
        size_t lf = old_text.find('\n', start);
        if (lf == std::string_view::npos) lf = old_text.size();
        std::string_view line = old_text.substr(start, lf - start);
        start = lf + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Empty lines are not carried over, so the blank lines of a seed text last until the next
        // rewrite. Lines of spaces are kept.
        if (line.empty()) continue;
        std::string_view look = line;
        while (!look.empty() && (look[0] == ' ' || look[0] == '\t')) look.remove_prefix(1);
        if (!look.empty() && look[0] == '[') engine = engine_section(section_name(look));
        if (engine) continue;
        out.append(line);
        out.push_back('\n');
    }
    return out;
}

// Foreign lines come first, then [gamepads], [mapping] and one section per pad. Each foreign
// section keeps its own header, so moving it ahead of the engine's sections does not change what
// it belongs to.
std::string file_text(const Store& s, std::string_view old_text) {
    const VuiPadBindsLayout* layout = s.layout;
    std::string out = preserved_text(old_text);
    // The seed is used only when no foreign line is left, so it never stands beside text already
    // in the file.
    if (out.empty() && layout->seed_text) out = layout->seed_text;
    // Without a single named pad the [gamepads] header is left out. Unnamed pads are still kept
    // through their mapping sections.
    bool named = false;
    for (const VuiPadProfile& p : s.pads) named = named || (p.in_use && p.name[0]);
    if (named) {
        out += "[gamepads]\n";
        for (const VuiPadProfile& p : s.pads)
            if (p.in_use && p.name[0]) out += std::string(p.guid) + " = " + p.name + "\n";
        out += "\n";
    }
    const int width = key_width(layout);
    // An unbound input is written as "none" so that its key stays in the file. If the line were
    // missing, the next load would give the input its default again.
    auto inputs = [&](const char(*b)[48]) {
        for (int i = 0; i < key_count(layout); ++i)
            append_line(out, width, layout->keys[i], b[i][0] ? b[i] : "none");
    };
    out += "[mapping]\n";
    inputs(s.bindings);
    out += "\n";
    for (const VuiPadProfile& p : s.pads) {
        if (!p.in_use) continue;
        out += "[mapping." + std::string(p.guid) + "]\n";
        // alloc_map takes the layout's default deadzone unchecked, so the range is enforced again
        // here.
        append_line(out, width, "deadzone", std::to_string(std::clamp(p.deadzone, 0, 100)).c_str());
        append_line(out, width, "name_custom", p.name_custom ? "1" : "0");
        inputs(p.bindings);
        out += "\n";
    }
    return out;
}

// Reads the file again just before writing, so foreign lines changed since the load are kept. The
// engine's own sections come from memory and replace whatever the file holds.
void write(Store& s) {
    if (!s.readable) return store_report_unreadable(s.path.c_str());
    std::string old_text;
    if (!store_read(s.path.c_str(), &old_text)) {
        // Unreadable since the load: the foreign lines cannot be kept, so the file stays.
        s.readable = false;
        return store_report_unreadable(s.path.c_str());
    }
    store_write(s.path.c_str(), file_text(s, old_text));
}

// True when some line starts with one of the layout's prefixes, in whatever section and with case
// respected. load calls it only when the layout has a prefix list.
bool probe_current(const VuiPadBindsLayout* layout, std::string_view text) {
    for (std::string_view raw : store_lines(text)) {
        const std::string_view line = store_trim_left(raw.substr(0, kMaxLine));
        for (const char* const* p = layout->legacy_probe; *p; ++p)
            if (line.starts_with(*p)) return true;
    }
    return false;
}

void load(Store& s, const char* path) {
    s.path = path && *path ? path : kDefaultPath;
    // Defaults go in before parse, so an input the file does not list keeps its default. Rows past
    // the layout's inputs are emptied.
    for (int i = 0; i < kVuiPadMaxInputs; ++i)
        plat_text_copy(s.bindings[i], 48, i < key_count(s.layout) ? default_of(s.layout, i) : "");
    for (VuiPadProfile& p : s.pads) p = VuiPadProfile{};
    std::string text;
    bool exists = false;
    s.readable = store_read(s.path.c_str(), &text, &exists);
    if (s.readable) parse(s, text);
    bool healed = heal_cardinals(s.layout, s.bindings);
    // The call stands left of the ||, so each pad in use is healed even when an earlier one has
    // already set the flag.
    for (VuiPadProfile& p : s.pads)
        if (p.in_use) healed = heal_cardinals(s.layout, p.bindings) || healed;
    // The file is written at load only if it is missing, a direction was healed, or no line
    // matches the layout's prefixes; otherwise loading leaves it untouched.
    if (!s.readable)
        store_report_unreadable(s.path.c_str());
    else if (!exists || healed || (s.layout->legacy_probe && !probe_current(s.layout, text)))
        write(s);
    // Set after a failed read too, so ensure_init does not load again on each call and wipe
    // changes held in memory.
    s.loaded = true;
}

Store* claim(const VuiPadBindsLayout* layout) {
    if (!layout) return nullptr;
    Engine& e = E();
    for (Store& s : e.stores)
        if (s.layout == layout) return &s;
    // Searched only after the whole table has been checked for the layout, so one layout never
    // gets two stores. A claimed slot is not given back.
    for (Store& s : e.stores) {
        if (s.layout) continue;
        s = Store{};
        s.layout = layout;
        return &s;
    }
    std::fprintf(stderr, "[pad_binds] no free store for layout %p — raise VUI_PAD_MAX_STORES\n",
                 static_cast<const void*>(layout));
    return nullptr;
}

Store* ensure_init(const VuiPadBindsLayout* layout, const char* path) {
    Store* s = claim(layout);
    if (!s) return nullptr;
    const char* want = path && *path ? path : kDefaultPath;
    // A store holds one path at a time. Another path loads over it, and changes that could not be
    // written are lost.
    if (!s->loaded || s->path != want) load(*s, want);
    return s;
}

// A known pad's empty binding means unbound and does not fall back to the shared one; only an
// unknown or missing GUID does.
const char* source_of(Store& s, const char* guid, int input) {
    if (input < 0 || input >= key_count(s.layout)) return "";
    const VuiPadProfile* p = find_pad(s, guid);
    return p ? p->bindings[input] : s.bindings[input];
}

} // namespace

// Loads even when the store is already loaded, so this is the way to take in changes made to the
// file from outside.
void vui_pad_binds_init(const VuiPadBindsLayout* layout, const char* path) {
    if (Store* s = claim(layout)) load(*s, path);
}

void vui_pad_binds_remember(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                            const char* device_name, int deadzone) {
    Store* s = ensure_init(layout, path);
    if (!s || !guid || !*guid) return;
    VuiPadProfile* p = alloc_map(*s, guid);
    if (!p) return;
    // The device's own name replaces the stored one only while the user has not chosen a name, or
    // when there is none yet.
    if (!no_name(device_name) && line_text(device_name) && (!p->name_custom || !p->name[0]))
        plat_text_copy(p->name, device_name);
    // A negative deadzone leaves the stored one alone, unlike vui_pad_binds_save_profile, where it
    // selects the layout's default.
    if (deadzone >= 0) p->deadzone = std::min(deadzone, 100);
    write(*s);
}

void vui_pad_binds_save_profile(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                                const char* name, int custom, int deadzone) {
    Store* s = ensure_init(layout, path);
    if (!s || !guid || !*guid) return;
    VuiPadProfile* p = alloc_map(*s, guid);
    if (!p) return;
    if (name && *name && line_text(name)) plat_text_copy(p->name, name);
    p->name_custom = custom ? 1 : 0;
    // With a default of 15, -1 gives 15 and 250 gives 100.
    p->deadzone = std::clamp(deadzone < 0 ? layout->default_deadzone : deadzone, 0, 100);
    write(*s);
}

void vui_pad_binds_rename(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                          const char* name) {
    Store* s = ensure_init(layout, path);
    // The name is checked before alloc_map, so a refused name does not leave a new pad behind.
    if (!s || !guid || !*guid || !name || !*name || !line_text(name)) return;
    VuiPadProfile* p = alloc_map(*s, guid);
    if (!p) return;
    plat_text_copy(p->name, name);
    p->name_custom = 1;
    write(*s);
}

void vui_pad_binds_delete(const VuiPadBindsLayout* layout, const char* path, const char* guid) {
    Store* s = ensure_init(layout, path);
    // Uses find_pad and not alloc_map, so deleting an unknown GUID neither creates a pad nor
    // touches the file.
    VuiPadProfile* p = s ? find_pad(*s, guid) : nullptr;
    if (!p) return;
    *p = VuiPadProfile{};
    write(*s);
}

void vui_pad_binds_set(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                       int input, int kind, int index, int direction) {
    Store* s = ensure_init(layout, path);
    if (!s || !guid || !*guid || input < 0 || input >= key_count(layout)) return;
    // The first change for a new pad copies the shared bindings, so its other inputs go on working
    // as before.
    VuiPadProfile* p = alloc_map(*s, guid);
    if (!p) return;
    // Stays empty for an unknown kind or a button SDL has no name for, and an empty source unbinds
    // the input.
    char source[32] = "";
    if (kind == 1) {
        const char* name = SDL_GetGamepadStringForButton(static_cast<SDL_GamepadButton>(index));
        plat_text_copy(source, name ? name : "");
    } else if (kind == 2) {
        const char* name = SDL_GetGamepadStringForAxis(static_cast<SDL_GamepadAxis>(index));
        // The sign is part of the source: leftx with direction -1 gives "leftx-", and direction 0
        // counts as "+".
        std::snprintf(source, sizeof source, "%s%c", name ? name : "axis",
                      direction < 0 ? '-' : '+');
    }
    plat_text_copy(p->bindings[input], 48, source);
    write(*s);
}

void vui_pad_binds_reset(const VuiPadBindsLayout* layout, const char* path, const char* guid) {
    Store* s = ensure_init(layout, path);
    if (!s || !guid || !*guid) return;
    VuiPadProfile* p = alloc_map(*s, guid);
    if (!p) return;
    // Takes the layout's defaults, not the shared bindings of [mapping]. The pad's name and
    // deadzone stay.
    for (int i = 0; i < key_count(layout); ++i)
        plat_text_copy(p->bindings[i], 48, default_of(layout, i));
    write(*s);
}

void vui_pad_binds_label(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                         int input, char* out, size_t capacity) {
    if (!out || capacity < 1) return;
    Store* s = ensure_init(layout, path);
    const char* source = s ? source_of(*s, guid, input) : "";
    plat_text_copy(out, capacity, *source ? source : "(unbound)");
}

int vui_pad_binds_known_count(const VuiPadBindsLayout* layout, const char* path) {
    Store* s = ensure_init(layout, path);
    if (!s) return 0;
    int n = 0;
    for (const VuiPadProfile& p : s->pads) n += p.in_use ? 1 : 0;
    return n;
}

int vui_pad_binds_known_at(const VuiPadBindsLayout* layout, const char* path, int position,
                           char* guid, size_t guid_capacity, char* name, size_t name_capacity) {
    Store* s = ensure_init(layout, path);
    if (!s || position < 0) return 0;
    for (const VuiPadProfile& p : s->pads) {
        // The position counts down only on slots in use. With slots 0 and 2 in use, position 1
        // passes slot 0, skips slot 1 and stops at slot 2.
        if (!p.in_use || position-- > 0) continue;
        if (guid && guid_capacity >= 1) plat_text_copy(guid, guid_capacity, p.guid);
        if (name && name_capacity >= 1) {
            const size_t len = std::strlen(p.guid);
            std::string shown = p.name;
            // The length test keeps the pointer from landing before the start of a GUID shorter
            // than 8 characters.
            if (no_name(p.name))
                shown = len < 8 ? "Controller" : "Controller …" + std::string(p.guid + len - 8);
            plat_text_copy(name, name_capacity, shown);
        }
        return 1;
    }
    return 0;
}

void vui_pad_binds_name(const VuiPadBindsLayout* layout, const char* path, const char* guid,
                        char* out, size_t capacity) {
    if (!out || capacity < 1) return;
    Store* s = ensure_init(layout, path);
    const VuiPadProfile* p = s ? find_pad(*s, guid) : nullptr;
    // Gives the stored name as it is, empty if there is none, without the "Controller" text of
    // vui_pad_binds_known_at.
    plat_text_copy(out, capacity, p ? p->name : "");
}

int vui_pad_binds_name_is_custom(const VuiPadBindsLayout* layout, const char* path,
                                 const char* guid) {
    Store* s = ensure_init(layout, path);
    const VuiPadProfile* p = s ? find_pad(*s, guid) : nullptr;
    return p && p->name_custom ? 1 : 0;
}

int vui_pad_binds_deadzone(const VuiPadBindsLayout* layout, const char* path, const char* guid) {
    Store* s = ensure_init(layout, path);
    const VuiPadProfile* p = s ? find_pad(*s, guid) : nullptr;
    if (p) return std::clamp(p->deadzone, 0, 100);
    return layout ? layout->default_deadzone : 0;
}

void vui_pad_binds_sibling_path(const char* base, const char* file, char* out, size_t capacity) {
    if (!out || capacity < 1) return;
    out[0] = '\0';
    if (!file || !*file) return;
    std::string_view folder;
    if (base) {
        const std::string_view b = base;
        // The cut keeps the separator: "saves/n64/input.cfg" with "input.ini" gives
        // "saves/n64/input.ini".
        const size_t cut = b.find_last_of("/\\");
        if (cut != std::string_view::npos) folder = b.substr(0, cut + 1);
    }
    plat_text_copy(out, capacity, folder);
    // Measured from what was really copied, so the file name follows directly and gets only the
    // space that is left.
    const size_t used = std::strlen(out);
    plat_text_copy(out + used, capacity - used, file);
}
