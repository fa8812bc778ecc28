// The Genesis store inside the runtime's settings.ini: only the changed player's key and pad
// lines are rewritten; every other line, of any length, goes back as it was.
#include "launcher/input/genesis_binds.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/input/store_files.h"

namespace {

// A raw line of 511 bytes is still parsed and one of 512 is skipped. The limit matters to reading
// alone: player_text carries lines of any length back into the file.
constexpr size_t kMaxLine = 511;

// The direction carries meaning for kind 2 only. pad_of and vui_genesis_binds_set_pad both store 0
// there for the other kinds, so a button source has no sign.
struct PadSource {
    int kind;
    int index;
    int direction;
};

// The position in this list is the button index used by the public calls, the two state arrays and
// the default tables, so all of them must keep one order. The spelling is also what goes into the
// file after "key." and "pad.".
constexpr const char* kGenKeyName[kGenesisButtons] = {"Up", "Down",  "Left", "Right", "A", "B",
                                                      "C",  "Start", "X",    "Y",     "Z", "Mode"};
// Entry b belongs to kGenKeyName[b]: Start is index 7, so its default code is 40 for the first
// player and 229 for the second.
constexpr int32_t kGenDefaultKeyP1[kGenesisButtons] = {82, 81, 80, 79, 29, 27, 6, 40, 4, 22, 7, 42};
constexpr int32_t kGenDefaultKeyP2[kGenesisButtons] = {12, 14,  13, 15, 17, 16,
                                                       54, 229, 24, 18, 19, 56};
// One row serves all six players: index 4 (A) is pad button 1 and index 5 (B) is pad button 0,
// whoever holds the pad.
constexpr int kGenDefaultPad[kGenesisButtons] = {11, 12, 13, 14, 1, 0, 2, 6, 3, 9, 10, 4};

// The state holds one file's bindings at a time. It does not keep the file's text, which
// write_player reads again before each change.
struct GenesisState {
    int32_t key[kGenesisPlayers][kGenesisButtons] = {};
    PadSource pad[kGenesisPlayers][kGenesisButtons] = {};
    bool init = false;
    bool readable = true; // false: the file exists but could not be read, so it is never written
};

GenesisState& S() {
    static GenesisState state;
    return state;
}

// Null and the empty string both mean settings.ini. Loading and writing go through this same
// choice, so they agree on the file.
const char* path_or_default(const char* path) { return path && *path ? path : "settings.ini"; }

bool in_range(int player, int button) {
    return player >= 0 && player < kGenesisPlayers && button >= 0 && button < kGenesisButtons;
}

std::string_view skip_blanks(std::string_view s) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    return s;
}

std::string_view strip_end(std::string_view s) {
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The comparison is exact, case included: "key.Start" gives 7, while "key.start" gives -1 and the
// line has no effect on the state.
int button_of(std::string_view name) {
    for (int b = 0; b < kGenesisButtons; ++b)
        if (name == kGenKeyName[b]) return b;
    return -1;
}

// "axis:3:-" has its last colon before the minus, which gives kind 2, index 3, direction -1. In
// "axis:3" the last colon is the one after "axis", no minus follows it, and the direction is +1.
// Text with neither prefix, "none" among it, gives a source of kind 0.
PadSource pad_of(std::string_view value) {
    if (value.starts_with("button:")) return {1, store_atoi(value.substr(7)), 0};
    if (value.starts_with("axis:")) {
        const size_t last = value.rfind(':');
        const bool minus = last + 1 < value.size() && value[last + 1] == '-';
        return {2, store_atoi(value.substr(5)), minus ? -1 : 1};
    }
    return {0, 0, 0};
}

// Overlays the file on what s already holds, so a button without a line keeps its default. When a
// name occurs twice under one player, the later line overwrites the earlier.
void parse(GenesisState& s, std::string_view text) {
    int player = -1;
    for (std::string_view raw : store_lines(text)) {
        // A line longer than the reader takes is passed over whole, never read as two.
        if (raw.size() > kMaxLine) {
            // An over-long line may still be a section header. Forgetting the player here keeps
            // the lines below it from being credited to the section before.
            if (store_opens_section(raw)) player = -1;
            continue;
        }
        const std::string_view line = strip_end(skip_blanks(raw));
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A bracket that is never closed is no header, so the section above it goes on.
            if (close == std::string_view::npos) continue;
            const std::string_view name = line.substr(1, close - 1);
            player = -1;
            // Seven characters of "input.p" plus one digit make eight, so "input.p3" gives player
            // 2 and "input.p10" is turned down by its length. Any other section leaves the player
            // at -1, and its lines are skipped.
            if (name.size() == 8 && name.starts_with("input.p") && name[7] >= '1' && name[7] <= '6')
                player = name[7] - '1';
            continue;
        }
        // The first "=" splits the line, so a further one stays in the value.
        const size_t eq = line.find('=');
        if (player < 0 || eq == std::string_view::npos) continue;
        const std::string_view key = store_trim(line.substr(0, eq));
        const std::string_view value = store_trim(line.substr(eq + 1));
        if (key.starts_with("key.")) {
            const int b = button_of(key.substr(4));
            if (b >= 0) s.key[player][b] = store_atoi(value);
        } else if (key.starts_with("pad.")) {
            const int b = button_of(key.substr(4));
            if (b >= 0) s.pad[player][b] = pad_of(value);
        }
    }
}

// Players 2 to 5 get key 0 on every button, because vui_genesis_binds_default_key has tables for
// the first two only, but they share the same pad defaults.
void set_player_defaults(GenesisState& s, int p) {
    for (int b = 0; b < kGenesisButtons; ++b) {
        s.key[p][b] = vui_genesis_binds_default_key(p, b);
        s.pad[p][b] = {1, kGenDefaultPad[b], 0};
    }
}

// Starts from a fresh state, then fills in defaults, then the file, in that order. The init flag
// is set even when the read failed, so later calls work on the defaults instead of trying the file
// again.
void load(const char* path) {
    GenesisState& s = S();
    s = GenesisState{};
    for (int p = 0; p < kGenesisPlayers; ++p) set_player_defaults(s, p);
    std::string text;
    s.readable = store_read(path, &text);
    if (s.readable)
        parse(s, text);
    else
        store_report_unreadable(path);
    s.init = true;
}

// The path counts only for the first load. Once init is set, reads come from memory until
// vui_genesis_binds_init loads again.
void ensure(const char* path) {
    if (!S().init) load(path_or_default(path));
}

// The inverse of pad_of: kind 2, index 3, direction -1 becomes "axis:3:-". A kind other than 1 or
// 2 is written as "none".
std::string pad_text(const PadSource& p) {
    char text[48];
    if (p.kind == 1)
        std::snprintf(text, sizeof text, "button:%d", p.index);
    else if (p.kind == 2)
        std::snprintf(text, sizeof text, "axis:%d:%c", p.index, p.direction < 0 ? '-' : '+');
    else
        return "none";
    return text;
}

// Whether a line (blanks skipped) is the "key.<b>" or "pad.<b>" line of that name.
bool names(std::string_view line, const std::string& name) {
    line = skip_blanks(line);
    if (!line.starts_with(name)) return false;
    // Asking for "=" after the name stops a longer name from matching: "key.X2 = 5" is not the
    // line of "key.X".
    return skip_blanks(line.substr(name.size())).starts_with('=');
}

// Works on text alone and returns the whole new file. Player p's lines are replaced where they
// stand or added to the section, and a missing section is put at the end.
std::string player_text(const GenesisState& s, int p, std::string_view old_text) {
    std::vector<std::string> lines;
    // Trailing carriage returns are cut here, and the final loop ends each line with a plain line
    // feed. The lines are copied into strings because the vector is edited below.
    for (std::string_view l : store_lines(old_text)) {
        while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.emplace_back(l);
    }

    const std::string header = "[input.p" + std::to_string(p + 1) + "]";
    size_t at = lines.size();
    // A value of at equal to lines.size() means not found, and it is also what lets the loop stop
    // at the first matching header.
    for (size_t i = 0; i < lines.size() && at == lines.size(); ++i)
        if (skip_blanks(lines[i]).starts_with(header)) at = i;

    std::vector<std::pair<std::string, std::string>> fresh; // name, whole line
    for (int b = 0; b < kGenesisButtons; ++b)
        fresh.emplace_back(
            std::string("key.") + kGenKeyName[b],
            std::string("key.") + kGenKeyName[b] + " = " + std::to_string(s.key[p][b]));
    for (int b = 0; b < kGenesisButtons; ++b)
        fresh.emplace_back(std::string("pad.") + kGenKeyName[b],
                           std::string("pad.") + kGenKeyName[b] + " = " + pad_text(s.pad[p][b]));

    if (at == lines.size()) {
        // One empty line sets the new section apart, unless the text already ends in one or is
        // empty.
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.push_back(header);
        for (auto& f : fresh) lines.push_back(f.second);
    } else {
        size_t end = at + 1;
        while (end < lines.size() && !skip_blanks(lines[end]).starts_with('[')) ++end;
        for (auto& f : fresh) {
            size_t hit = end;
            for (size_t i = at + 1; i < end && hit == end; ++i)
                if (names(lines[i], f.first)) hit = i;
            if (hit != end) {
                lines[hit] = f.second;
                continue;
            }
            // A missing line goes in before the blank lines that close the section. With the
            // header at 0, blanks at 3 and 4 and end at 5, it lands at 3.
            size_t insert = end;
            while (insert > at + 1 && store_trim(lines[insert - 1]).empty()) --insert;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), f.second);
            // The insertion moved the next section down by one. Without this step the section's
            // last line would drop out of the next search.
            ++end;
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// Reads the file again at each change, so edits made to other lines since loading survive. One
// failed read clears readable, and from then on every write is refused until the next load.
void write_player(const char* path, int p) {
    path = path_or_default(path);
    GenesisState& s = S();
    std::string old_text;
    if (!s.readable || !store_read(path, &old_text)) {
        s.readable = false;
        return store_report_unreadable(path);
    }
    store_write(path, player_text(s, p, old_text));
}

} // namespace

// Loads even when a state is already there, so the file's values replace those in memory.
void vui_genesis_binds_init(const char* path) { load(path_or_default(path)); }

int32_t vui_genesis_binds_get_key(const char* path, int player, int button) {
    if (!in_range(player, button)) return 0;
    ensure(path);
    return S().key[player][button];
}

int vui_genesis_binds_get_pad(const char* path, int player, int button, int* kind, int* index,
                              int* direction) {
    PadSource p = {0, 0, 0};
    if (in_range(player, button)) {
        ensure(path);
        p = S().pad[player][button];
    }
    if (kind) *kind = p.kind;
    if (index) *index = p.index;
    if (direction) *direction = p.direction;
    return p.direction;
}

void vui_genesis_binds_set_key(const char* path, int player, int button, int32_t code) {
    if (!in_range(player, button)) return;
    // Loading has to come before the change: write_player writes all 24 lines of the player, and
    // without a load the others would be zeros.
    ensure(path);
    S().key[player][button] = code;
    write_player(path, player);
}

void vui_genesis_binds_set_pad(const char* path, int player, int button, int kind, int index,
                               int direction) {
    if (!in_range(player, button)) return;
    ensure(path);
    // An axis given direction 0 counts as positive, and a button or an empty source loses whatever
    // direction was passed.
    const int dir = kind == 2 ? (direction < 0 ? -1 : 1) : 0;
    S().pad[player][button] = {kind, index, dir};
    write_player(path, player);
}

int32_t vui_genesis_binds_default_key(int player, int button) {
    if (!in_range(player, button) || player > 1) return 0;
    return player == 0 ? kGenDefaultKeyP1[button] : kGenDefaultKeyP2[button];
}

void vui_genesis_binds_reset(const char* path, int player) {
    if (player < 0 || player >= kGenesisPlayers) return;
    // The load also settles whether the file can be read, which write_player checks before it
    // touches it.
    ensure(path);
    set_player_defaults(S(), player);
    write_player(path, player);
}
