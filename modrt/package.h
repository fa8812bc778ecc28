// The package model read from manifest.toml, and the small text rules the runtime shares
// (ids, integers, booleans, quoted strings). Internal to vtr_modrt.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VortiqMod {

struct Target {
    std::string game_id;
    std::string rom_sha256;
};

struct Feature {
    std::string id;
    std::string name;
    std::string description;
    std::string group = "General";
    bool default_enabled = false;
    std::string channel = "stable";
    std::vector<std::string> plugin_ids;
    std::vector<std::string> requirements; // "package/feature" texts
};

struct Choice {
    std::string value;
    std::string label;
};

enum OptionType : int32_t { option_boolean = 0, option_choice = 1, option_integer = 2 };

struct Option {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string group;
    int32_t type = option_boolean;
    std::string default_value = "false";
    int64_t min = 0;
    int64_t max = 1;
    int64_t step = 1;
    std::vector<Choice> choices;
};

struct Resource {
    std::string feature;
    std::string id;
    std::string label;
    std::string description;
    std::string format;
    std::string sha256;
    std::string file_patterns;
    std::string file_description;
    int64_t size = 0;
    bool required = true;
};

struct Package {
    int32_t format_version = 0;
    std::string id;
    std::string version;
    std::string name;
    std::string author;
    std::string description;
    std::string license;
    std::filesystem::path directory; // set by the catalog scan, never by the reader
    std::vector<Target> targets;
    std::vector<Feature> features;
    std::vector<Option> options;
    std::vector<Resource> resources;
};

// Reads and checks one manifest into a fresh package. False with the message in *error.
bool read_manifest(const std::filesystem::path& path, Package& package, std::string* error);
// The same over text already in memory (the fuzz target's door).
bool parse_manifest(std::string_view text, Package& package, std::string* error);

// Stores the reason (when asked for) and returns the failure value.
inline bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string trim(std::string_view text);
bool valid_id(std::string_view text);
bool parse_int(std::string_view text, int64_t& out);
bool parse_bool(std::string_view text, bool& out);
bool parse_string(std::string_view text, std::string& out);
bool is_lower_hex64(std::string_view text);
// Calls fn(line, number) for every line-feed separated line, numbered from 1, until fn
// answers false; answers whether every call answered true.
template <class Fn>
bool for_each_line(std::string_view text, Fn&& fn) {
    uint64_t number = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (!fn(text.substr(start, end - start), ++number)) return false;
        start = end + 1;
    }
    return true;
}
// Comment removal and trimming shared by the manifest and state.toml readers.
std::string strip_comment(std::string_view line);

const Feature* find_feature(const Package& package, const std::string& feature_id);
bool resource_is_directory(const Resource& resource);
// The option value rule; false with the option's message in *error when given.
bool validate_option_value(const Option& option, const std::string& value, std::string* error);

} // namespace VortiqMod
