// manifest.toml: a line-based TOML subset. Anything outside the subset fails with a message
// naming the line; the final checks then hold the package to its rules.
#include <set>
#include <utility>

#include "modrt/package.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace VortiqMod {

// A fixed ASCII set, independent of the locale and well defined for negative char values, which
// std::isspace is not.
static bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Returns an owned copy, so the result outlives the viewed text. Text made only of blanks gives an
// empty string, because the second loop stops at begin.
std::string trim(std::string_view text) {
    size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

// Names that Windows reserves for devices. Lower case is enough, since valid_id has already
// refused capitals before it asks.
static bool is_device_name(std::string_view stem) {
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul") return true;
    return stem.size() == 4 && (stem.substr(0, 3) == "com" || stem.substr(0, 3) == "lpt") &&
           stem[3] >= '1' && stem[3] <= '9';
}

// Package ids and versions become folder names on installation. The character set leaves out both
// slashes, and the dot rule refuses "." and ".." as well as trailing dots, which Windows drops.
bool valid_id(std::string_view text) {
    if (text.empty() || text.size() > 96) return false;
    for (char c : text) {
        bool ok =
            (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
        if (!ok) return false;
    }
    if (text.front() == '.' || text.back() == '.') return false;
    // Windows reserves a device name whatever its extension, so only the part before the first dot
    // counts: "nul.v2" is refused as "nul", while "null.v2" passes. Without a dot, find gives npos
    // and substr takes the whole text.
    return !is_device_name(text.substr(0, text.find('.')));
}

// Accepts surrounding blanks and one sign, then decimal digits only. On failure out keeps its old
// value.
bool parse_int(std::string_view raw, int64_t& out) {
    std::string text = trim(raw);
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    // The magnitude is gathered unsigned, and the negative side reaches one further, so INT64_MIN
    // can be read.
    const uint64_t limit = negative ? uint64_t(INT64_MAX) + 1 : uint64_t(INT64_MAX);
    uint64_t value = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        uint64_t digit = uint64_t(c - '0');
        // Tested before the multiplication, so value never passes limit. For a positive number
        // with value 922337203685477580, digit 7 gives a bound of 922337203685477580 and fits;
        // digit 8 gives 922337203685477579 and is refused.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    // Negation is done unsigned because the magnitude of INT64_MIN does not fit in int64_t, and
    // negating it signed would overflow.
    out = negative ? int64_t(0 - value) : int64_t(value);
    return true;
}

bool parse_bool(std::string_view raw, bool& out) {
    std::string text = trim(raw);
    if (text == "true")
        out = true;
    else if (text == "false")
        out = false;
    else
        return false;
    return true;
}

// Decodes a double-quoted literal with five escapes. The text is built in a local and moved to out
// only at the end, so a failure leaves out unchanged; the "default" field relies on being able to
// try another type afterwards.
bool parse_string(std::string_view raw, std::string& out) {
    std::string text = trim(raw);
    // The length test matters for a lone quote, which is both the first and the last character.
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return false;
    std::string_view inner = std::string_view(text).substr(1, text.size() - 2);
    std::string value;
    value.reserve(inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        char c = inner[i];
        if (c != '\\') {
            value.push_back(c);
            continue;
        }
        // A backslash at the end of the inner text means the closing quote was itself escaped, so
        // the string never ended.
        if (++i == inner.size()) return false;
        switch (inner[i]) {
        case '"': value.push_back('"'); break;
        case '\\': value.push_back('\\'); break;
        case 'n': value.push_back('\n'); break;
        case 'r': value.push_back('\r'); break;
        case 't': value.push_back('\t'); break;
        default: return false;
        }
    }
    out = std::move(value);
    return true;
}

bool is_lower_hex64(std::string_view text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Cuts at the first # outside a string: `name = "A #1" # note` becomes `name = "A #1"`. An
// unclosed string is not reported here; its # stays in the text and parse_string judges the value.
std::string strip_comment(std::string_view line) {
    bool in_string = false;
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (in_string && c == '\\') {
            // The character after a backslash is skipped, so an escaped quote does not close the
            // string and expose a later #.
            ++i;
        } else if (c == '"') {
            in_string = !in_string;
        } else if (c == '#' && !in_string) {
            end = i;
            break;
        }
    }
    return trim(line.substr(0, end));
}

// The result points into package.features and is valid only until that vector changes; null means
// no such feature.
const Feature* find_feature(const Package& package, const std::string& feature_id) {
    for (const Feature& f : package.features)
        if (f.id == feature_id) return &f;
    return nullptr;
}

bool resource_is_directory(const Resource& resource) {
    return resource.format == "directory" || resource.format == "folder";
}

// Checks a value in its stored text form against the option's type. Types other than boolean and
// choice take the integer path at the end.
bool validate_option_value(const Option& option, const std::string& value, std::string* error) {
    if (option.type == option_boolean) {
        if (value == "true" || value == "false") return true;
        if (error) *error = option.label + " must be true or false";
        return false;
    }
    if (option.type == option_choice) {
        for (const Choice& c : option.choices)
            if (c.value == value) return true;
        if (error) *error = option.label + " has an unknown choice";
        return false;
    }
    int64_t number = 0;
    // Steps count from min, not from zero: with min 5 and step 10, 15 passes, while 20 leaves 15 %
    // 10 = 5 and is refused. The unsigned difference holds even the span from INT64_MIN to
    // INT64_MAX, and the earlier tests ensure that it is not negative and that the divisor is not
    // zero.
    if (parse_int(value, number) && number >= option.min && number <= option.max &&
        option.step > 0 && (uint64_t(number) - uint64_t(option.min)) % uint64_t(option.step) == 0)
        return true;
    if (error) *error = option.label + " is outside its allowed range";
    return false;
}

namespace {

// The block that field lines currently belong to. No header leads back to package, so package
// fields must come before the first [[...]] line.
enum class Section { package, target, feature, option, choice, plugin, resource };

// One reading pass over a manifest; every method that can fail returns false with error set.
class ManifestReader {
public:
    // Keeps a reference to the package and the error pointer, so both must outlive the reader.
    // Blocks are appended to whatever the package already holds.
    ManifestReader(Package& package, std::string* error) : pkg_(package), error_(error) {}

    bool line(std::string_view raw, uint64_t number) {
        std::string text = strip_comment(raw);
        if (text.empty()) return true;
        // More than three characters are required so the opening and closing brackets cannot
        // overlap, as they would in "[[]". Headers are tested before the equals sign, so "[[a=b]]"
        // is reported as an unknown section.
        if (text.size() > 3 && text.compare(0, 2, "[[") == 0 &&
            text.compare(text.size() - 2, 2, "]]") == 0)
            return header(trim(std::string_view(text).substr(2, text.size() - 4)));
        // The first equals sign divides the line, so a value may contain more of them. A
        // single-bracket table such as "[target]" has none and fails here.
        size_t eq = text.find('=');
        if (eq == std::string::npos)
            return fail(error_, "invalid manifest line " + std::to_string(number));
        std::string key = trim(std::string_view(text).substr(0, eq));
        std::string value = trim(std::string_view(text).substr(eq + 1));
        // The field methods return a plain false; the key and line number are added here for all
        // of them.
        if (!field(key, value)) {
            return fail(error_, "invalid or unsupported manifest field '" + key + "' on line " +
                                    std::to_string(number));
        }
        return true;
    }

    bool finish() {
        // The last plugin block has no header after it to attach it, so that happens here, before
        // the whole package is checked.
        if (!attach_plugin()) return false;
        return final_checks();
    }

private:
    bool header(const std::string& name) {
        // A new header ends the block before it, so a pending plugin must be attached before
        // section_ changes.
        if (!attach_plugin()) return false;
        if (name == "target") {
            pkg_.targets.emplace_back();
            section_ = Section::target;
        } else if (name == "feature") {
            pkg_.features.emplace_back();
            section_ = Section::feature;
        } else if (name == "option") {
            pkg_.options.emplace_back();
            section_ = Section::option;
        } else if (name == "option.choice") {
            // A choice joins the latest option, and field later takes back() of both vectors,
            // which would be undefined if no option existed.
            if (pkg_.options.empty()) return fail(error_, "option.choice appears before option");
            pkg_.options.back().choices.emplace_back();
            section_ = Section::choice;
        } else if (name == "plugin") {
            // Nothing is appended yet: the two values wait in plugin_feature_ and plugin_id_ until
            // the block ends.
            section_ = Section::plugin;
        } else if (name == "resource" || name == "external_rom") {
            pkg_.resources.emplace_back();
            section_ = Section::resource;
        } else {
            return fail(error_, "unsupported manifest section [[" + name + "]]");
        }
        return true;
    }

    // Adds the pending plugin id to its feature, which must already have been declared, since the
    // lookup runs when the plugin block ends. A block with a feature but no id fails, because
    // valid_id refuses empty text.
    bool attach_plugin() {
        if (plugin_feature_.empty() && plugin_id_.empty()) return true;
        Feature* target = nullptr;
        for (Feature& f : pkg_.features)
            if (f.id == plugin_feature_) target = target ? target : &f;
        if (!target || !valid_id(plugin_id_))
            return fail(error_, "plugin has an invalid feature or id");
        target->plugin_ids.push_back(plugin_id_);
        // Cleared so that the next header does not attach the same plugin again.
        plugin_feature_.clear();
        plugin_id_.clear();
        return true;
    }

    static bool str(const std::string& value, std::string& member) {
        return parse_string(value, member);
    }

    // Splits a comma-separated string into entries with exactly one slash and text on both sides
    // of it. "a/b, c/d" gives two entries; "a/b," fails on the empty piece after the comma, and so
    // does an empty string. The old list is replaced only when every piece passes.
    static bool requires_list(const std::string& value, std::vector<std::string>& out) {
        std::string text;
        if (!parse_string(value, text)) return false;
        std::vector<std::string> list;
        size_t start = 0;
        while (true) {
            size_t comma = text.find(',', start);
            std::string_view piece = std::string_view(text).substr(
                start, comma == std::string::npos ? std::string::npos : comma - start);
            while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
                piece.remove_prefix(1);
            while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
                piece.remove_suffix(1);
            size_t slash = piece.find('/');
            if (slash == std::string_view::npos || slash == 0 || slash + 1 == piece.size() ||
                piece.find('/', slash + 1) != std::string_view::npos)
                return false;
            list.emplace_back(piece);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        out = std::move(list);
        return true;
    }

    // Each back() below relies on header having appended the element before it set section_. An
    // unknown key returns false, which stops the parse instead of being ignored.
    bool field(const std::string& key, const std::string& value) {
        switch (section_) {
        case Section::package: return package_field(key, value);
        case Section::target: {
            Target& t = pkg_.targets.back();
            if (key == "game_id") return str(value, t.game_id);
            if (key == "rom_sha256") return str(value, t.rom_sha256);
            return false;
        }
        case Section::feature: return feature_field(key, value);
        case Section::option: return option_field(key, value);
        case Section::choice: {
            Choice& c = pkg_.options.back().choices.back();
            if (key == "value") return str(value, c.value);
            if (key == "label") return str(value, c.label);
            return false;
        }
        case Section::plugin:
            if (key == "feature") return str(value, plugin_feature_);
            if (key == "id") return str(value, plugin_id_);
            return false;
        case Section::resource: return resource_field(key, value);
        }
        return false;
    }

    bool package_field(const std::string& key, const std::string& value) {
        if (key == "format_version") {
            int64_t v = 0;
            if (!parse_int(value, v) || v != 1) return false;
            pkg_.format_version = 1;
            return true;
        }
        if (key == "id") return str(value, pkg_.id);
        if (key == "version") return str(value, pkg_.version);
        if (key == "name") return str(value, pkg_.name);
        if (key == "author") return str(value, pkg_.author);
        if (key == "description") return str(value, pkg_.description);
        if (key == "license") return str(value, pkg_.license);
        std::string text;
        // These two keys are checked but not stored: resolver has one accepted value, and
        // save_compatibility may be any string.
        if (key == "resolver") return parse_string(value, text) && text == "declarative";
        if (key == "save_compatibility") return parse_string(value, text);
        return false;
    }

    bool feature_field(const std::string& key, const std::string& value) {
        Feature& f = pkg_.features.back();
        if (key == "id") return str(value, f.id);
        if (key == "name") return str(value, f.name);
        if (key == "description") return str(value, f.description);
        if (key == "group") return str(value, f.group);
        if (key == "channel") {
            std::string text;
            if (!parse_string(value, text)) return false;
            if (text != "stable" && text != "experimental" && text != "developer") return false;
            f.channel = std::move(text);
            return true;
        }
        if (key == "default_enabled") return parse_bool(value, f.default_enabled);
        if (key == "requires") return requires_list(value, f.requirements);
        return false;
    }

    bool option_field(const std::string& key, const std::string& value) {
        Option& o = pkg_.options.back();
        if (key == "feature") return str(value, o.feature);
        if (key == "id") return str(value, o.id);
        if (key == "label") return str(value, o.label);
        if (key == "description") return str(value, o.description);
        if (key == "group") return str(value, o.group);
        if (key == "type") {
            std::string text;
            if (!parse_string(value, text)) return false;
            if (text == "boolean")
                o.type = option_boolean;
            else if (text == "choice")
                o.type = option_choice;
            else if (text == "integer")
                o.type = option_integer;
            else
                return false;
            return true;
        }
        // Three spellings end as one text form: "3" in quotes, 3 and +03 all store 3. Whether the
        // value suits the option is left to final_checks, because type, min, max or choices may
        // come on later lines.
        if (key == "default") {
            std::string text;
            bool flag = false;
            int64_t number = 0;
            if (parse_string(value, text))
                o.default_value = std::move(text);
            else if (parse_bool(value, flag))
                o.default_value = flag ? "true" : "false";
            else if (parse_int(value, number))
                o.default_value = std::to_string(number);
            else
                return false;
            return true;
        }
        if (key == "min") return parse_int(value, o.min);
        if (key == "max") return parse_int(value, o.max);
        if (key == "step") return parse_int(value, o.step);
        return false;
    }

    bool resource_field(const std::string& key, const std::string& value) {
        Resource& r = pkg_.resources.back();
        if (key == "feature") return str(value, r.feature);
        if (key == "id") return str(value, r.id);
        if (key == "label") return str(value, r.label);
        if (key == "description") return str(value, r.description);
        if (key == "format") return str(value, r.format);
        if (key == "sha256") return str(value, r.sha256);
        if (key == "file_patterns") return str(value, r.file_patterns);
        if (key == "file_description") return str(value, r.file_description);
        if (key == "size") {
            int64_t v = 0;
            // The size must be positive when given; a resource of unknown size leaves the key out.
            if (!parse_int(value, v) || v <= 0) return false;
            r.size = v;
            return true;
        }
        if (key == "required") return parse_bool(value, r.required);
        return false;
    }

    // Rules that span blocks or depend on absent fields can only be judged once all lines are
    // read. The first broken rule ends the check.
    bool final_checks() {
        if (pkg_.format_version != 1 || !valid_id(pkg_.id) || !valid_id(pkg_.version) ||
            pkg_.name.empty() || pkg_.targets.empty() || pkg_.features.empty())
            return fail(error_, "manifest is missing required package fields");
        for (const Target& t : pkg_.targets)
            if (t.game_id.empty() || !is_lower_hex64(t.rom_sha256))
                return fail(error_, "manifest has an invalid target");
        std::set<std::string> feature_ids;
        // insert reports false in second when the id is already there, so one expression both
        // records the id and finds duplicates.
        for (const Feature& f : pkg_.features)
            if (!valid_id(f.id) || f.name.empty() || !feature_ids.insert(f.id).second)
                return fail(error_, "manifest has an invalid or duplicate feature");
        // Keys pair the feature with the option id, so two features may use the same option id,
        // but one feature may not repeat it.
        std::set<std::pair<std::string, std::string>> option_keys;
        for (const Option& o : pkg_.options) {
            if (!feature_ids.count(o.feature) || !valid_id(o.id) || o.label.empty() ||
                !option_keys.insert({o.feature, o.id}).second)
                return fail(error_, "manifest has an invalid option");
            // validate_option_value sets its own message, so the failure is passed on as it is. An
            // integer default must also lie on a step from min.
            if (!validate_option_value(o, o.default_value, error_)) return false;
            if (o.type == option_choice) {
                // The default check needs only one matching choice; this holds every choice to a
                // value and a label.
                bool ok = !o.choices.empty();
                for (const Choice& c : o.choices) ok = ok && !c.value.empty() && !c.label.empty();
                if (!ok) return fail(error_, "choice option has no valid choices");
            }
        }
        std::set<std::pair<std::string, std::string>> resource_keys;
        // Not const, because missing file details are filled in below.
        for (Resource& r : pkg_.resources) {
            if (!feature_ids.count(r.feature) || !valid_id(r.id) || r.label.empty() ||
                !resource_keys.insert({r.feature, r.id}).second)
                return fail(error_, "manifest has an invalid resource");
            if (!r.sha256.empty() && !is_lower_hex64(r.sha256))
                return fail(error_, "manifest has an invalid resource sha256");
            bool folder = resource_is_directory(r);
            // An empty format is accepted and treated as a file; "folder" and "directory" mean the
            // same.
            if (!folder && !r.format.empty() && r.format != "file")
                return fail(error_, "resource format must be file or directory");
            if (folder && !r.sha256.empty())
                return fail(error_, "directory resources cannot declare a file hash");
            // These fallbacks apply to files only; a directory resource keeps its fields as
            // written.
            if (!folder) {
                if (r.file_patterns.empty()) r.file_patterns = "*";
                if (r.file_description.empty()) r.file_description = "Owner resource";
            }
        }
        return true;
    }

    Package& pkg_;
    std::string* error_;
    // Starts at package because the opening lines of a manifest have no header of their own.
    Section section_ = Section::package;
    std::string plugin_feature_;
    std::string plugin_id_;
};

} // namespace

// The package is filled in place while lines are read, so after a failure it may hold part of the
// manifest. The final checks run only when every line was accepted.
bool parse_manifest(std::string_view text, Package& package, std::string* error) {
    ManifestReader reader(package, error);
    if (!for_each_line(text, [&](std::string_view line, uint64_t number) {
            return reader.line(line, number);
        }))
        return false;
    return reader.finish();
}

bool read_manifest(const std::filesystem::path& path, Package& package, std::string* error) {
    std::string text;
    if (!plat_file_read_all(path, &text))
        return fail(error, "cannot open manifest: " + plat_path_utf8(path));
    return parse_manifest(text, package, error);
}

} // namespace VortiqMod
