// The Mods view's decisions. The catalog comes from outside code, so every text is read within
// its array and every count is taken as the provider's claim, not trusted further.
#include "launcher/ui/mods/mod_view_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "launcher/services/mod_rules.h"
#include "launcher/services/pick_rules.h"
#include "launcher/ui/mods/mod_provider_access.h"

namespace {
// Makes the decisions behind the Mods screens: reading and stepping integer options, taking key
// bindings apart, choosing and ordering features, finding links in author texts and placing
// controls. Nothing is kept between calls, so lists are built afresh from the provider each time.
// Features flow from the provider wrappers through each_listed, which drops those the lists may
// not show, into mod_feature_list or mod_quick_list for filtering and sorting;
// mod_feature_selection then works on the finished list. Comparisons use strcmp, which relies on
// the wrappers having terminated each text.
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// Changes ASCII letters alone and does not depend on the locale. Bytes of multi-byte UTF-8
// characters pass through unchanged, so accented letters match only in the same case.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool contains_lower(const std::string& haystack, const char* needle) {
    return lower(haystack).find(lower(needle)) != std::string::npos;
}

// Neither argument may be null, since strcmp reads both.
bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

} // namespace

// Accepts a text only when strtoll consumes all of it: "12" gives 12, while "12px", an empty text
// and a number beyond 64 bits give false. On failure *out is left untouched, so a caller's
// starting value survives.
bool mod_parse_int64(const char* text, int64_t* out) {
    if (!text || !*text) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno == ERANGE || end == text || *end != '\0') return false;
    // strtoll skips leading blanks; a value with them is not a whole decimal.
    if (text[0] == ' ' || text[0] == '\t' || text[0] == '\n') return false;
    *out = static_cast<int64_t>(v);
    return true;
}

int64_t mod_integer_clamp(int64_t value, int64_t minimum, int64_t maximum) {
    // A reversed range collapses to its minimum: value 5 with minimum 10 and maximum 3 gives 10.
    if (maximum < minimum) maximum = minimum;
    return value < minimum ? minimum : (value > maximum ? maximum : value);
}

// An unreadable value counts as the minimum. In a range of 20 to 180, "abc" gives 20 and "200"
// gives 180.
int64_t mod_integer_value(const VortiqLauncherCModOption& o) {
    int64_t v = 0;
    if (!mod_parse_int64(o.value, &v)) v = o.minimum;
    return mod_integer_clamp(v, o.minimum, o.maximum);
}

int64_t mod_integer_step(const VortiqLauncherCModOption& o) { return o.step > 0 ? o.step : 1; }

// Rounds down to a step counted from the minimum, not from zero: 93 in 20 to 180 by 5 gives 90. A
// maximum that is off the grid cannot result: 10 in 0 to 10 by 4 gives 8.
int64_t mod_integer_snap(int64_t value, int64_t minimum, int64_t maximum, int64_t step) {
    value = mod_integer_clamp(value, minimum, maximum);
    if (step <= 1) return value;
    // value >= minimum, so the distance fits an unsigned 64-bit value and the remainder is
    // never larger than it.
    uint64_t distance = static_cast<uint64_t>(value) - static_cast<uint64_t>(minimum);
    // Subtracting in unsigned arithmetic matters for wide ranges, where value minus minimum can
    // exceed the signed maximum and would be undefined.
    uint64_t off = distance % static_cast<uint64_t>(step);
    return static_cast<int64_t>(static_cast<uint64_t>(value) - off);
}

// Moves by whole steps and stops at the range's ends: 95 plus 3 steps of 5 with a maximum of 100
// gives 100. The result is clamped but not snapped to the grid.
int64_t mod_integer_add(int64_t value, int steps, int64_t step, int64_t minimum, int64_t maximum) {
    if (step <= 0) step = 1;
    int64_t delta = 0;
    // step is positive by now, so the sign of steps alone tells which end an overflowing product
    // belongs to.
    if (__builtin_mul_overflow(static_cast<int64_t>(steps), step, &delta))
        delta = steps < 0 ? kInt64Min : kInt64Max;
    int64_t sum = 0;
    // A sum can overflow only in the direction of delta, so delta's sign picks the end; the clamp
    // then brings it into the range.
    if (__builtin_add_overflow(value, delta, &sum)) sum = delta < 0 ? kInt64Min : kInt64Max;
    return mod_integer_clamp(sum, minimum, maximum);
}

// Decimals needed to show a value divided by scale, at least one: 10 gives 1, 100 gives 2 and 1000
// gives 3. Scales below 20, including 0, also give 1.
int mod_scale_decimals(uint64_t scale) {
    int n = 1;
    for (; scale >= 20; scale /= 10) ++n;
    return n;
}

ModIntegerWidget mod_integer_widget(const VortiqLauncherCModOption& o, bool audio_slider) {
    // This comes before the slider flag is read, so an option with exactly this range and step
    // gets the audio widget even without the flag.
    if (audio_slider && o.minimum == 20 && o.maximum == 180 && o.step == 5)
        return ModIntegerWidget::audio_buffer;
    if (!o.slider) return ModIntegerWidget::input;
    // Within the k62 limits, maximum minus minimum still fits a signed 64-bit value. Within the
    // k53 limits, a double holds each integer exactly. An option outside its limit falls back to
    // the input field.
    constexpr int64_t k62 = int64_t{1} << 62, k53 = (int64_t{1} << 53) - 1;
    if (o.display_scale < 2)
        return o.minimum >= -k62 && o.maximum <= k62 - 1 ? ModIntegerWidget::slider
                                                         : ModIntegerWidget::input;
    return o.maximum <= k53 && o.minimum >= -k53 ? ModIntegerWidget::scaled_slider
                                                 : ModIntegerWidget::input;
}

// Yields three entries in every case: "key:4,mouse:1" gives "key:4", "mouse:1" and "none". Entries
// after the third are dropped.
ModBindingEntries mod_binding_split(const char* value) {
    ModBindingEntries e{"none", "none", "none"};
    std::string_view rest = value ? value : "";
    for (size_t i = 0; i < e.size(); ++i) {
        size_t comma = rest.find(',');
        // Without a comma left, the length is npos and substr takes the whole rest.
        e[i] = std::string(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            // A missing entry is "none"; an empty value has no entries at all.
            if (e[i].empty() && i == 0) e[i] = "none";
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    return e;
}

// Trailing "none" entries are left out, but one in the middle is written to keep the third in its
// place: "key:4", "none", "mouse:1" becomes "key:4,none,mouse:1". Three times "none" becomes
// "none".
std::string mod_binding_join(const ModBindingEntries& e) {
    std::string out = e[0];
    if (e[1] != "none" || e[2] != "none") out += "," + e[1];
    if (e[2] != "none") out += "," + e[2];
    return out;
}

// An entry that is not understood is shown as it stands, so "mouse:9" or a key without a name
// remains readable.
std::string mod_binding_label(const std::string& entry, const char* (*key_name)(int)) {
    if (entry.empty() || entry == "none") return "Add...";
    if (entry == "wheel:up") return "Wheel up";
    if (entry == "wheel:down") return "Wheel down";
    int64_t n = 0;
    if (entry.rfind("mouse:", 0) == 0 && mod_parse_int64(entry.c_str() + 6, &n) && n >= 1 &&
        n <= 5) {
        static const char* const kButtons[] = {"Left mouse", "Middle mouse", "Right mouse",
                                               "Mouse X1", "Mouse X2"};
        // The range test above keeps the index within the five names: "mouse:3" reads entry 2,
        // "Right mouse".
        return kButtons[n - 1];
    }
    if (entry.rfind("key:", 0) == 0 && mod_parse_int64(entry.c_str() + 4, &n) && n >= 1 &&
        n <= 511) {
        const char* name = key_name ? key_name(static_cast<int>(n)) : nullptr;
        if (name && *name) return name;
    }
    return entry;
}

// The match is exact and case-sensitive. A package added to this table also disappears from the
// Mods lists, because each_listed skips what mod_settings_package recognises.
const char* launcher_settings_group(const char* id) {
    if (!id) return nullptr;
    static const struct {
        const char* id;
        const char* group;
    } kGroups[] = {
        {"psx.enhancement.crt-filter", "Display"},
        {"psx.enhancement.image-filtering", "Display"},
        {"psx.enhancement.internal-resolution", "Display"},
        {"psx.enhancement.pgxp", "Display"},
        {"psx.enhancement.enhanced-audio", "General"},
        {"psx.feature.rewind", "General"},
        {"psx.runtime.settings", "Runtime"},
    };
    for (const auto& g : kGroups)
        if (is(id, g.id)) return g.group;
    return nullptr;
}

bool mod_settings_package(const char* package_id) {
    return launcher_settings_group(package_id) != nullptr;
}

// Must stay a strict ordering, as std::stable_sort requires. The "Advanced" category comes last
// and "debug-server" comes last within its category; name, package id and id settle the rest.
bool mod_feature_less(const ModFeatureListItem& a, const ModFeatureListItem& b) {
    const VortiqLauncherCModFeature &x = a.feature, &y = b.feature;
    bool xa = is(x.category, "Advanced"), ya = is(y.category, "Advanced");
    // When just one side is "Advanced", a goes first exactly if b is that side; the "debug-server"
    // test below works the same way.
    if (xa != ya) return ya;
    if (int c = std::strcmp(x.category, y.category)) return c < 0;
    bool xd = is(x.id, "debug-server"), yd = is(y.id, "debug-server");
    if (xd != yd) return yd;
    if (int c = std::strcmp(x.name, y.name)) return c < 0;
    if (int c = std::strcmp(x.package_id, y.package_id)) return c < 0;
    return std::strcmp(x.id, y.id) < 0;
}

bool mod_feature_matches(const char* search, const VortiqLauncherCModFeature& f) {
    if (!search || !*search) return true;
    std::string text;
    for (const char* part : {f.name, f.id, f.category, f.author, f.description, f.package_name,
                             f.package_id, f.status}) {
        // The joining space keeps the end of one field from forming a word with the start of the
        // next, though a search containing a space can match across two fields.
        if (!text.empty()) text += ' ';
        text += part;
    }
    // The tier words join the searched text, and the search ignores ASCII case, so "dev" finds a
    // tier 2 feature.
    if (f.tier == 2) text += " DEVELOPER";
    if (f.tier == 1) text += " EXPERIMENTAL";
    return contains_lower(text, search);
}

bool mod_text_matches(const char* search, const VortiqLauncherCModPackage& p) {
    if (!search || !*search) return true;
    std::string text = std::string(p.name) + ' ' + p.id + ' ' + p.author + ' ' + p.description;
    return contains_lower(text, search);
}

// Finds the first feature with the given id in the same package as f. out may be null when only
// the existence matters, and it is left untouched when nothing is found.
bool diagnostic_sibling(const VortiqLauncherCModProvider* p, const VortiqLauncherCModFeature& f,
                        const char* sibling_id, VortiqLauncherCModFeature* out) {
    if (!p || !p->feature_count || !p->feature_get || !sibling_id) return false;
    int n = mod_provider_feature_count(p);
    VortiqLauncherCModFeature other;
    for (int i = 0; i < n; ++i) {
        // An index the host refuses is skipped, not taken as the end, so later features are still
        // reached.
        if (!mod_provider_feature_get(p, i, &other)) continue;
        if (!is(other.package_id, f.package_id) || !is(other.id, sibling_id)) continue;
        if (out) *out = other;
        return true;
    }
    return false;
}

namespace {
// The catalog's features the Mods lists may show: listed by the visibility rules and not
// owned by the console settings pages.
template <typename Keep>
void each_listed(const VortiqLauncherCModProvider* p, Keep keep) {
    int n = mod_provider_feature_count(p);
    for (int i = 0; i < n; ++i) {
        ModFeatureListItem item{};
        // This is the provider's index, which differs from the position in a list once entries are
        // skipped or sorted; selection works with this number.
        item.index = i;
        if (!mod_provider_feature_get(p, i, &item.feature)) continue;
        const VortiqLauncherCModFeature& f = item.feature;
        // item lives for one round of the loop, so keep must copy what it wants to hold on to.
        if (launcher_mod_feature_listed(p, &f) && !mod_settings_package(f.package_id)) keep(item);
    }
}
} // namespace

ModFeatureList mod_feature_list(const VortiqLauncherCModProvider* p, const char* search,
                                int selected) {
    ModFeatureList list;
    each_listed(p, [&](const ModFeatureListItem& item) {
        const VortiqLauncherCModFeature& f = item.feature;
        // An "osd" feature is hidden when its package also has "inputs". Returning before the
        // counters keeps it from being counted or selected.
        if (is(f.id, "osd") && diagnostic_sibling(p, f, "inputs", nullptr)) return;
        // These three facts are recorded before the search is applied, so typing a search changes
        // shown but not listed, first_listed or selection_listed.
        ++list.listed;
        if (list.first_listed < 0) list.first_listed = item.index;
        if (item.index == selected) list.selection_listed = true;
        if (mod_feature_matches(search, f)) list.shown.push_back(item);
    });
    std::stable_sort(list.shown.begin(), list.shown.end(), mod_feature_less);
    return list;
}

int mod_feature_selection(const ModFeatureList& list, int selected) {
    if (list.listed == 0) return 0;
    // A listed selection is kept even while the search hides it. Otherwise the first shown row is
    // taken, or the first listed feature in provider order when the search matches nothing.
    if (list.selection_listed) return selected;
    return list.shown.empty() ? list.first_listed : list.shown.front().index;
}

std::vector<ModFeatureListItem> mod_quick_list(const VortiqLauncherCModProvider* p) {
    std::vector<ModFeatureListItem> out;
    each_listed(p, [&](const ModFeatureListItem& item) {
        if (item.feature.quick_mods) out.push_back(item);
    });
    std::stable_sort(out.begin(), out.end(), mod_feature_less);
    return out;
}

std::string mod_preset_label(const char* current_id,
                             const std::vector<VortiqLauncherCModPreset>& presets) {
    std::string shown = "Custom";
    if (!current_id) return shown;
    for (const VortiqLauncherCModPreset& p : presets)
        if (is(p.id, current_id)) shown = p.label;
    return shown;
}

// Empty pieces are dropped and blanks are kept: "*.bin,,*.cue" gives two patterns.
std::vector<std::string> mod_split_patterns(const char* patterns) {
    std::vector<std::string> out;
    std::string_view rest = patterns ? patterns : "";
    while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        if (!piece.empty()) out.emplace_back(piece);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

// The slot's patterns fit 128 bytes, so the list stays well inside the 511 characters the
// line allows.
std::string mod_file_types_text(const char* patterns) {
    return picker_filter_list(mod_split_patterns(patterns));
}

// Cuts the author text into runs that together give it back unchanged; a run carries its link's
// index, or -1 for plain text. "Red & Blue" with link 0 named "Blue" gives "Red & " with -1 and
// "Blue" with 0. count must not exceed the array behind links.
std::vector<ModAuthorRun> mod_author_runs(const char* author,
                                          const VortiqLauncherCModAuthorLink* links, int count) {
    std::vector<ModAuthorRun> runs;
    std::string_view text = author ? author : "";
    if (!links || count < 0) count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t best = std::string_view::npos;
        int which = -1;
        for (int i = 0; i < count; ++i) {
            const VortiqLauncherCModAuthorLink& l = links[i];
            std::string_view name(l.name, strnlen(l.name, sizeof l.name));
            // An empty name would match at pos with length zero, and the outer loop would never
            // advance.
            if (name.empty() || !l.url[0]) continue;
            size_t at = text.find(name, pos);
            // npos is the largest value, so a name not found never wins. The strict comparison
            // lets the lower index win a tie: with "Red" before "Red Team", only "Red" is linked.
            if (at < best) best = at, which = i;
        }
        if (which < 0) break;
        if (best > pos) runs.push_back({std::string(text.substr(pos, best - pos)), -1});
        size_t len = strnlen(links[which].name, sizeof links[which].name);
        runs.push_back({std::string(text.substr(best, len)), which});
        pos = best + len;
    }
    if (pos < text.size()) runs.push_back({std::string(text.substr(pos)), -1});
    return runs;
}

bool mod_link_openable(const char* url) {
    if (!url) return false;
    std::string s = lower(std::string_view(url, strnlen(url, 256)));
    return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

ModControlLayout mod_control_layout(float avail, float label_width) {
    ModControlLayout l{};
    // 490 is the editor's start at 260 plus its full width of 230, and a label of up to 240 leaves
    // 20 before the editor.
    l.same_line = avail >= 490 && label_width <= 240;
    l.editor_x = l.same_line ? 260 : 0;
    float remaining = l.same_line ? avail - 260 : avail;
    // With 500 available, 240 remain and are cut to 230; with 100 the editor takes its own line at
    // width 100. The lower bound keeps the width positive when nothing remains.
    l.width = std::clamp(remaining, 1.0f, 230.0f);
    return l;
}
