// state.toml, the committed selections: the writer's exact text and a reader that accepts
// everything the writer produces and skips, silently, every line it does not understand.
#include "modrt/runtime_state.h"

namespace VortiqMod {

// The file used to be written in text mode; Windows copies keep their CR LF line ends.
#ifdef _WIN32
static const char* const kNewline = "\r\n";
#else
static const char* const kNewline = "\n";
#endif

// Makes a one-line TOML basic string. Line breaks have to be escaped because the state file is
// read line by line; bytes outside the five cases are copied as they are, which keeps UTF-8
// sequences whole. A tab between a and b comes out as a, backslash, t, b within quotes.
std::string quote_toml(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// Packages are written before features so that their versions are known when the reader meets a
// resource and may have to look up its owner. Within a table the order matters too: StateReader
// drops a key whose package or feature has not been named yet.
std::string state_text(const Runtime& rt) {
    std::string out;
    // The line end is already the platform's own, so the text has to be written in binary mode;
    // text mode on Windows would turn CR LF into CR CR LF.
    auto line = [&](const std::string& text) { out += text + kNewline; };
    line("format_version = 1");
    for (const auto& [id, package] : rt.selections) {
        line("");
        line("[[package]]");
        line("id = " + quote_toml(id));
        line("version = " + quote_toml(package.version));
    }
    for (const auto& [package_id, package] : rt.selections) {
        for (const auto& [feature_id, feature] : package.features) {
            line("");
            line("[[feature]]");
            line("package_id = " + quote_toml(package_id));
            line("id = " + quote_toml(feature_id));
            // Written for each recorded feature, whether the player set it or feature_enabled
            // copied the default. Reading it back marks it as set, so a later change of the
            // manifest default no longer affects it.
            line(std::string("enabled = ") + (feature.enabled ? "true" : "false"));
            if (!feature.values.empty()) {
                line("");
                // This table belongs to the [[feature]] just above it, so it must come before any
                // [[resource]], which would make the reader forget the feature.
                line("[feature.values]");
                for (const auto& [option_id, value] : feature.values) {
                    // Keys are written bare; one carrying a line break (only a hand-edited
                    // file can hold such a key, no manifest declares it) would break the line.
                    if (option_id.find_first_of("\r\n") != std::string::npos) continue;
                    line(option_id + " = " + quote_toml(value));
                }
            }
            for (const auto& [resource_id, path] : feature.resources) {
                if (path.empty()) continue;
                line("");
                line("[[resource]]");
                line("package_id = " + quote_toml(package_id));
                line("feature_id = " + quote_toml(feature_id));
                line("id = " + quote_toml(resource_id));
                line("path = " + quote_toml(path));
            }
        }
    }
    return out;
}

namespace {

enum class StateSection { none, package, feature, values, resource };

// A line-at-a-time state machine: a header picks the section, and the key lines under it fill in
// the current package, feature and resource names and write straight into rt.selections. Nothing
// is held back until the end of a table, so an entry exists as soon as its names are known.
class StateReader {
public:
    explicit StateReader(Runtime& rt) : rt_(rt) {}

    void line(std::string_view raw) {
        std::string text = strip_comment(raw);
        if (text == "[[package]]") return start(StateSection::package);
        if (text == "[[feature]]") return start(StateSection::feature);
        if (text == "[[resource]]") return start(StateSection::resource);
        if (text == "[feature.values]") {
            // Does not go through start(), because the values belong to the feature named just
            // before and its names must survive.
            section_ = StateSection::values;
            return;
        }
        // Splits at the first equals sign, so the value may hold more of them: mode = "a=b" gives
        // the key mode and the quoted value a=b. Lines ahead of the first header, such as
        // format_version, are passed over.
        size_t eq = text.find('=');
        if (eq == std::string::npos || section_ == StateSection::none) return;
        std::string key = trim(std::string_view(text).substr(0, eq));
        std::string value = trim(std::string_view(text).substr(eq + 1));
        switch (section_) {
        case StateSection::package: return package_key(key, value);
        case StateSection::feature: return feature_key(key, value);
        case StateSection::values: return values_key(key, value);
        case StateSection::resource: return resource_key(key, value);
        case StateSection::none: return;
        }
    }

private:
    // Clears the names so that a table lacking an id cannot write into the entry of the table
    // before it.
    void start(StateSection section) {
        section_ = section;
        package_.clear();
        feature_.clear();
        resource_.clear();
    }

    FeatureSelection& feature_selection() { return rt_.selections[package_].features[feature_]; }

    void package_key(const std::string& key, const std::string& value) {
        std::string text;
        if (!parse_string(value, text)) return;
        if (key == "id") {
            package_ = text;
            // Creates the entry even if no version follows; selected_package treats an empty
            // version as no choice.
            rt_.selections[package_];
        } else if (key == "version" && !package_.empty()) {
            rt_.selections[package_].version = text;
        }
    }

    void feature_key(const std::string& key, const std::string& value) {
        // Handled before parse_string because this value is a bare true or false, not a quoted
        // text.
        if (key == "enabled") {
            bool enabled = false;
            if (!parse_bool(value, enabled) || package_.empty() || feature_.empty()) return;
            FeatureSelection& selection = feature_selection();
            selection.enabled = enabled;
            selection.set = true;
            return;
        }
        std::string text;
        if (!parse_string(value, text)) return;
        if (key == "package_id") {
            package_ = text;
            rt_.selections[package_];
        } else if (key == "id") {
            feature_ = text;
            if (!package_.empty()) feature_selection();
        }
    }

    // Option ids and values are taken without a look at the manifest. Validation picks out
    // declared options only, so an unknown key stays stored without reaching a plugin. The last of
    // several equal keys wins.
    void values_key(const std::string& key, const std::string& value) {
        std::string text;
        if (!parse_string(value, text) || package_.empty() || feature_.empty()) return;
        feature_selection().values[key] = text;
    }

    void resource_key(const std::string& key, const std::string& value) {
        std::string text;
        if (!parse_string(value, text)) return;
        if (key == "package_id") {
            package_ = text;
            rt_.selections[package_];
        } else if (key == "feature_id") {
            feature_ = text;
            if (!package_.empty()) feature_selection();
        } else if (key == "id") {
            resource_ = text;
            // Depends on the id line coming after feature_id, if there is one; only a feature
            // still unnamed is looked up.
            if (!package_.empty() && feature_.empty()) feature_ = owner_of_resource(text);
            if (!package_.empty() && !feature_.empty())
                feature_selection().resources.try_emplace(resource_);
        } else if (key == "path") {
            if (!package_.empty() && !feature_.empty() && !resource_.empty())
                feature_selection().resources[resource_] = text;
        }
    }

    // A resource named without its feature belongs to the first feature of the selected
    // version that declares a resource of this id.
    std::string owner_of_resource(const std::string& resource_id) const {
        const Package* package = selected_package(rt_, package_);
        if (!package) return std::string();
        // Features form the outer loop, so their order decides and not that of the resources. With
        // features a, b and resources listed for b, then a, under the same id, the answer is a.
        // The catalog must be filled before the state is read.
        for (const Feature& f : package->features)
            for (const Resource& r : package->resources)
                if (r.feature == f.id && r.id == resource_id) return f.id;
        return std::string();
    }

    Runtime& rt_;
    StateSection section_ = StateSection::none;
    std::string package_;
    std::string feature_;
    std::string resource_;
};

} // namespace

// Adds to the selections already in rt and overwrites what the text names; entries the text does
// not mention stay, so a caller wanting only the file's content must start with empty selections.
void read_state(Runtime& rt, std::string_view text) {
    StateReader reader(rt);
    for_each_line(text, [&](std::string_view line, uint64_t) {
        reader.line(line);
        return true;
    });
}

} // namespace VortiqMod
