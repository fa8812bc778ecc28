// The SNES pads' lines of the settings file: lines cut at line feeds, stripped of blanks, tabs
// and a carriage return at the end; empty lines dropped.
#include "launcher/input/snes_pad_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "launcher/input/store_files.h"
#include "launcher/input/text_ci.h"
#include "platform/text_copy.h"

namespace {

// Finds one player's button order or one value of a pad's section in the settings text, keeping no
// state. Both readers walk the lines once with a flag that each section header sets or clears, so
// a section split into several blocks is still searched whole. The first line with the wanted key
// ends the search, and later duplicates are ignored.
constexpr const char* kSnesGamepadDefaultControls[kSnesOrderButtons] = {
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight", "Back", "Start", "B", "A", "Y", "X", "Lb", "Rb"};

std::string_view strip(std::string_view s) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The result holds views, so the text must outlive it. Dropping empty lines lets the readers test
// line[0] without a length check.
std::vector<std::string_view> config_lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view l : store_lines(text)) {
        l = strip(l);
        if (!l.empty()) out.push_back(l);
    }
    return out;
}

// The line must start with '['; without a ']' the rest of the line is the name.
std::string_view header_name(std::string_view line) {
    std::string_view name = line.substr(1);
    return name.substr(0, name.find(']'));
}

} // namespace

void snes_order_defaults(SnesOrderText* out) {
    for (int i = 0; i < kSnesOrderButtons; ++i)
        plat_text_copy(out[i], kSnesGamepadDefaultControls[i]);
}

std::string snes_order_key(int p) {
    return p >= 1 && p <= 7 ? "ControlsP" + std::to_string(p + 1) : "Controls";
}

void snes_order_from_text(std::string_view text, int player_index, SnesOrderText* out) {
    snes_order_defaults(out);
    const std::string key = snes_order_key(player_index);
    bool in = false;
    for (std::string_view line : config_lines(text)) {
        if (line[0] == '#') continue;
        if (line[0] == '[') {
            in = text_same_ci(header_name(line), "GamepadMap");
            continue;
        }
        const size_t eq = line.find('=');
        if (!in || eq == std::string_view::npos) continue;
        if (!text_same_ci(store_trim_right(line.substr(0, eq)), key)) continue;
        std::string_view value = line.substr(eq + 1);
        // A '#' ends the list here, while in a pad's section it stays part of the value.
        value = value.substr(0, value.find('#'));
        // An empty item is stored as an empty name: "DpadUp,,DpadLeft" clears item 1 and puts
        // DpadLeft in item 2. A short list leaves the remaining defaults; items past the twelfth
        // are ignored.
        for (int k = 0; k < kSnesOrderButtons; ++k) {
            const size_t comma = value.find(',');
            plat_text_copy(out[k], strip(value.substr(0, comma)).substr(0, 47));
            if (comma == std::string_view::npos) break;
            value.remove_prefix(comma + 1);
        }
        return;
    }
}

// The prefix takes 11 characters, which leaves 84 for the guid. Readers and writers both cut here,
// so a longer guid still finds its section.
std::string snes_pad_section(const char* guid) {
    std::string s = "Controller." + std::string(guid ? guid : "");
    return s.substr(0, 95);
}

int snes_pad_value_from_text(std::string_view text, const char* guid, const char* key, char* out,
                             size_t capacity) {
    if (out && capacity > 0) out[0] = '\0';
    if (!guid || !*guid || !key) return 0;
    const std::string section = snes_pad_section(guid);
    bool in = false;
    for (std::string_view line : config_lines(text)) {
        if (line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            in = text_same_ci(header_name(line), section);
            continue;
        }
        const size_t eq = line.find('=');
        if (!in || eq == std::string_view::npos) continue;
        if (!text_same_ci(strip(line.substr(0, eq)), key)) continue;
        const std::string_view value = strip(line.substr(eq + 1));
        plat_text_copy(out, capacity, value);
        // A key with an empty value counts as missing, which is how a deleted configuration reads.
        return value.empty() ? 0 : 1;
    }
    return 0;
}
