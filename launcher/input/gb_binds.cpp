// The Game Boy keyboard store and its sixteen lines inside runtime_prefs.ini.
#include "launcher/input/gb_binds.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "launcher/input/store_files.h"

namespace {

// Keeps one process-wide table of scancodes, two per action, and mirrors it to the preferences
// file. The get, set and reset calls load the table on first use; a change is made in memory, then
// written by merging the table into freshly read file text. Parsing, duplicate removal and merging
// work only on the text and table passed in, so they run without that shared state.
constexpr size_t kMaxLine = 255;

// These names are part of the keys in the file, so changing one cuts off saved lines. Their order
// must match the rows of kGbDefaults.
constexpr const char* kGbActionName[kGbActions] = {"up", "down", "left",  "right",
                                                   "a",  "b",    "start", "select"};

// Keep each scancode unique here, as duplicate removal runs over the defaults too; 0 is an empty
// slot.
constexpr int32_t kGbDefaults[kGbActions][kGbSlots] = {{82, 26}, {81, 22}, {80, 4}, {79, 7},
                                                       {29, 13}, {27, 14}, {40, 0}, {42, 229}};

struct GbState {
    int32_t binds[kGbActions][kGbSlots];
    bool initialised = false;
};

GbState& S() {
    static GbState state;
    return state;
}

bool in_range(int action, int slot) {
    return action >= 0 && action < kGbActions && slot >= 0 && slot < kGbSlots;
}

std::string cell_key(int action, int slot) {
    return std::string("keyboard.") + kGbActionName[action] + "." + std::to_string(slot);
}

bool blank(char c) { return c == ' ' || c == '\t'; }

// Whether line, after leading blanks, is key, optional blanks and "=".
bool owns_line(std::string_view line, std::string_view key) {
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    if (!line.starts_with(key)) return false;
    line.remove_prefix(key.size());
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    // Requiring the sign right after the key and blanks keeps keyboard.a.01 from passing as
    // keyboard.a.0.
    return !line.empty() && line.front() == '=';
}

void load(const char* path) {
    std::string text;
    if (store_read(path, &text)) vui_gb_binds_parse(text, S().binds);
}

void save(const char* path) {
    std::string text;
    // A file that cannot be read is kept: writing only our lines would lose the others.
    if (!store_read(path, &text)) {
        store_report_unreadable(path);
        return;
    }
    store_write(path, vui_gb_binds_merge(text, S().binds));
}

// The file is read once; a later call with another path uses the table already in memory.
void ensure(const char* path) {
    if (!S().initialised) vui_gb_binds_init(path);
}

} // namespace

void vui_gb_binds_parse(std::string_view text, int32_t table[kGbActions][kGbSlots]) {
    for (std::string_view line : store_lines(text)) {
        // A line longer than the reader takes is skipped whole, never read as two.
        if (line.size() > kMaxLine) continue;
        while (!line.empty() && blank(line.front())) line.remove_prefix(1);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || line[0] == ';' || eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        key = store_trim_right(key);
        while (!value.empty() && blank(value.front())) value.remove_prefix(1);
        value = store_trim_right(value);
        for (int a = 0; a < kGbActions; ++a)
            for (int s = 0; s < kGbSlots; ++s) {
                if (key != cell_key(a, s)) continue;
                // A value that is neither none nor a key: entry leaves the cell as it was.
                if (value == "none") {
                    table[a][s] = 0;
                } else if (value.starts_with("key:")) {
                    const std::string digits(value.substr(4));
                    // Parsing stops at the first non-digit, so key:4x reads as 4 and key:x as 0,
                    // no binding.
                    const long code = std::strtol(digits.c_str(), nullptr, 10);
                    // Only a scancode is a key; anything else reads as no binding.
                    table[a][s] = code >= 1 && code <= 511 ? static_cast<int32_t>(code) : 0;
                }
            }
    }
}

// Walks the sixteen cells as one flat array, numbered action * 2 + slot. If a file puts 82 on a,
// slot 0 (cell 8), while up still holds its default 82 (cell 0), cell 8 is kept and cell 0
// emptied. Between two chosen cells the first wins.
void vui_gb_binds_resolve_duplicates(int32_t table[kGbActions][kGbSlots]) {
    constexpr int kCells = kGbActions * kGbSlots;
    int32_t* cells = &table[0][0];
    const int32_t* defaults = &kGbDefaults[0][0];
    for (int c = 0; c < kCells; ++c) {
        const int32_t code = cells[c];
        if (code == 0) continue;
        // A binding the player chose beats a default that collides with it.
        int keep = c;
        for (int k = c; k < kCells; ++k)
            if (cells[k] == code && cells[k] != defaults[k]) {
                keep = k;
                break;
            }
        // Starting at c is enough: codes in earlier cells were already made unique.
        for (int k = c; k < kCells; ++k)
            if (k != keep && cells[k] == code) cells[k] = 0;
    }
}

std::string vui_gb_binds_merge(std::string_view text, const int32_t table[kGbActions][kGbSlots]) {
    std::vector<std::string> lines;
    for (std::string_view line : store_lines(text)) lines.emplace_back(line);
    for (int a = 0; a < kGbActions; ++a)
        for (int s = 0; s < kGbSlots; ++s) {
            const std::string key = cell_key(a, s);
            // An empty slot is written out as none, because a missing line would bring its default
            // back on the next load. Code 82 in the first cell gives keyboard.up.0=key:82.
            const std::string line =
                key + (table[a][s] ? "=key:" + std::to_string(table[a][s]) : "=none");
            bool replaced = false;
            for (std::string& existing : lines)
                if (owns_line(existing, key)) {
                    existing = line;
                    replaced = true;
                    break;
                }
            if (!replaced) lines.push_back(line);
        }
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

void vui_gb_binds_init(const char* path) {
    GbState& s = S();
    // Defaults go in first because parsing touches only the cells the file names. Duplicates are
    // resolved last because those cells can clash with defaults left in the others.
    std::memcpy(s.binds, kGbDefaults, sizeof s.binds);
    if (path) load(path);
    vui_gb_binds_resolve_duplicates(s.binds);
    s.initialised = true;
}

int32_t vui_gb_binds_get_slot(const char* path, int action, int slot) {
    ensure(path);
    return in_range(action, slot) ? S().binds[action][slot] : 0;
}

int32_t vui_gb_binds_get(const char* path, int action) {
    return vui_gb_binds_get_slot(path, action, 0);
}

void vui_gb_binds_set_slot(const char* path, int action, int slot, int32_t code) {
    if (code < 0 || code >= 512 || !in_range(action, slot)) return;
    ensure(path);
    GbState& s = S();
    // A key moves rather than being shared: giving 29 to b empties a, slot 0, if it was there.
    // Code 0 skips this, since many slots may be empty.
    if (code != 0)
        for (auto& row : s.binds)
            for (int32_t& cell : row)
                if (cell == code) cell = 0;
    s.binds[action][slot] = code;
    if (path) save(path);
}

void vui_gb_binds_set(const char* path, int action, int32_t code) {
    vui_gb_binds_set_slot(path, action, 0, code);
}

int32_t vui_gb_binds_default(int action, int slot) {
    return in_range(action, slot) ? kGbDefaults[action][slot] : 0;
}

void vui_gb_binds_reset(const char* path) {
    // Marks the store as loaded, so a later call does not read the file over the restored
    // defaults.
    ensure(path);
    std::memcpy(S().binds, kGbDefaults, sizeof S().binds);
    if (path) save(path);
}

const char* vui_gb_binds_action_name(int action) {
    return action >= 0 && action < kGbActions ? kGbActionName[action] : "?";
}
