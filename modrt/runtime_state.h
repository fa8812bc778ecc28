// The state behind a vmod_runtime handle, the guarded frame every entry wraps around its work,
// and the services the runtime's parts share (catalog scan, validation, selection lookups,
// content identity). Internal to vtr_modrt.
#pragma once
#include <array>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "modrt/package.h"
#include "modrt/vmod.h"

namespace VortiqMod {

using Callback = void (*)();

struct RegisteredPlugin {
    Callback callback = nullptr;
    std::string exclusive_name;
};

struct FeatureSelection {
    bool enabled = false;
    bool set = false; // the player chose explicitly (or state.toml said so)
    std::map<std::string, std::string> values;    // option id -> value
    std::map<std::string, std::string> resources; // resource id -> path
};

struct PackageSelection {
    std::string version;
    std::map<std::string, FeatureSelection> features;
};

struct Diagnostic {
    std::string package_id;
    std::string feature_id;
    std::string other_package_id;
    std::string other_feature_id;
    std::string key;
    std::string message;
};

struct ResolvedPlugin {
    std::string id;
    std::string package_id;
    std::string feature_id;
    Callback callback = nullptr;
    std::map<std::string, std::string> values;
    std::filesystem::path directory;
    std::map<std::string, std::string> resources;
};

struct Resolution {
    bool ok = true;
    std::vector<Diagnostic> diagnostics;
    std::vector<ResolvedPlugin> plugins;
};

using Catalog = std::map<std::string, std::map<std::string, Package>>; // id -> version -> package

struct Runtime {
    std::map<std::string, RegisteredPlugin> plugins;
    std::vector<Callback> reset_callbacks;
    std::vector<Callback> frame_callbacks;
    std::filesystem::path mods_root;
    std::string game_id;
    std::string rom_sha256;
    Catalog catalog;
    std::map<std::string, PackageSelection> selections;
    Resolution current;
    Resolution committed;
    std::string last_error;
    bool initialized = false;
    bool has_plan = false;
    std::array<uint8_t, 32> identity{};
    const ResolvedPlugin* active_plugin = nullptr;
};

inline Runtime* runtime_of(vmod_runtime* handle) { return reinterpret_cast<Runtime*>(handle); }

// The calling thread's active runtime; throws std::logic_error("no active mod context").
Runtime& state();
Runtime* active_runtime(); // null when none
void set_active_runtime(Runtime* rt);

// Records the reason and returns the failure value.
inline bool fail(Runtime& rt, std::string message) {
    rt.last_error = std::move(message);
    return false;
}

// Makes rt the thread's active runtime for one entry and restores the previous one on exit.
class ActiveScope {
public:
    explicit ActiveScope(Runtime* rt) : saved_(active_runtime()) { set_active_runtime(rt); }
    ~ActiveScope() { set_active_runtime(saved_); }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;

private:
    Runtime* saved_;
};

// The guarded frame: null handle -> 0 with no text; anything thrown becomes the last error
// ("Mod core operation failed" for what is not a standard exception) and the result 0.
template <class Op>
auto guarded(vmod_runtime* handle, Op&& op) -> decltype(op()) {
    using Result = decltype(op());
    if (!handle) return Result{};
    Runtime* rt = runtime_of(handle);
    ActiveScope scope(rt);
    try {
        return op();
    } catch (const std::exception& e) {
        rt->last_error = e.what();
    } catch (...) {
        rt->last_error = "Mod core operation failed";
    }
    return Result{};
}

// Runs the reset callbacks in registration order, those registered while they run included.
void run_reset_callbacks(Runtime& rt);

// Catalog scan (rebuilds rt.catalog); false with the message in error.
bool scan(Runtime& rt, std::string& error);
// Validation of the selections against the catalog; callers install the result as current.
Resolution validate(Runtime& rt);

// The selected version of a package id: the chosen one when installed, else the greatest
// installed version in byte order; null when none is installed.
const Package* selected_package(const Runtime& rt, const std::string& package_id);
// The pinning lookup: creates the package and feature selections when missing and pins an
// empty version to the selected package's.
FeatureSelection& pin_selection(Runtime& rt, const Package& package, const std::string& feature_id);
// The enabled rule, writing the default into a selection that was not set explicitly.
bool feature_enabled(Runtime& rt, const Package& package, const Feature& feature);
// The selected path of a feature's resource, empty when none.
std::string resource_path(Runtime& rt, const Package& package, const Feature& feature,
                          const Resource& resource);

// Content identity services.
void identity_text(std::string& buffer, std::string_view text);
bool identity_content(const std::filesystem::path& path, std::string& buffer, std::string* error);
bool sha256_file(const std::filesystem::path& path, std::string& hex, std::string* error);
bool inside(const std::filesystem::path& root, const std::filesystem::path& path);
bool is_link(const std::filesystem::path& path); // symbolic link, junction or reparse point
// The walk of a folder's identity with its limits (installation applies the same ones): files
// by relative key when asked for; false with the limit that was passed in *limit.
bool walk_package_tree(const std::filesystem::path& folder,
                       std::map<std::string, std::filesystem::path>* files, std::string* limit);

// A UTF-8 text as a path; throws std::invalid_argument when it is not valid UTF-8, on both
// targets alike.
std::filesystem::path utf8_path(std::string_view text);

// state.toml: the reader (never fails on content) and the writer's text.
void read_state(Runtime& rt, std::string_view text);
std::string state_text(const Runtime& rt);
std::string quote_toml(std::string_view text);

bool mod_runtime_initialize(const std::filesystem::path& mods_root, const std::string& game_id,
                            const std::string& rom_sha256, std::string* error);
bool mod_runtime_commit(const std::filesystem::path& game_path, std::string* error);

} // namespace VortiqMod
