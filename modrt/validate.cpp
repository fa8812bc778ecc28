// Trusted-plugin registration and validation: the catalog and the selections turned into
// findings and plugin bindings. Findings are data; only a commit refuses them.
#include <system_error>

#include "modrt/runtime_state.h"
#include "platform/utf.h"

namespace VortiqMod {

// Records plugin callbacks under their ids, then checks the enabled features of the selected
// packages against the ROM, their requirements, resource files and those plugins. A Validator
// walks the catalog once, collecting diagnostics and one binding per claim key, and hands both
// back as a Resolution. Plugins have to be registered before validate runs, or features naming
// them get a finding. Validation also writes to the selections, since feature_enabled and
// resource_path pin what they look up.
static int32_t register_activation(const char* plugin_id, Callback callback) {
    if (!plugin_id || !callback || !valid_id(plugin_id)) return 0;
    Runtime& rt = state();
    auto found = rt.plugins.find(plugin_id);
    // Registering the same callback again is accepted and keeps the entry, including any exclusive
    // name; a different callback for a known id is refused.
    if (found != rt.plugins.end()) return found->second.callback == callback ? 1 : 0;
    rt.plugins[plugin_id] = RegisteredPlugin{callback, std::string()};
    return 1;
}

static int32_t register_exclusive(const char* plugin_id, const char* exclusive_name,
                                  Callback callback) {
    // The name is checked before anything is registered, so a bad one leaves no plain plugin
    // behind.
    if (!exclusive_name || !valid_id(exclusive_name)) return 0;
    if (!register_activation(plugin_id, callback)) return 0;
    RegisteredPlugin& plugin = state().plugins[plugin_id];
    // A plugin first registered without an exclusive name may gain one here, but a name once given
    // cannot be changed.
    if (!plugin.exclusive_name.empty() && plugin.exclusive_name != exclusive_name) return 0;
    plugin.exclusive_name = exclusive_name;
    return 1;
}

namespace {

const char* const kClaimConflict =
    "Two enabled features claim the same plugin or exclusive resource.";

// Good for one run: run() moves the result and the claims out of the object.
class Validator {
public:
    explicit Validator(Runtime& rt) : rt_(rt) {}

    Resolution run() {
        for (const auto& entry : rt_.catalog) {
            const Package* package = selected_package(rt_, entry.first);
            if (!package) continue;
            for (const Feature& feature : package->features)
                if (feature_enabled(rt_, *package, feature)) check(*package, feature);
        }
        // Bindings come out in the order of the claim keys, not of the manifests, so exclusive:
        // keys precede plugin: keys. They are handed over even when there are findings.
        for (auto& claim : claims_) result_.plugins.push_back(std::move(claim.second));
        return std::move(result_);
    }

private:
    void finding(const Package& p, const Feature& f, std::string key, std::string message) {
        result_.ok = false;
        result_.diagnostics.push_back(
            Diagnostic{p.id, f.id, "", "", std::move(key), std::move(message)});
    }

    // A feature for the wrong ROM gets that one finding and nothing more. Past that point the
    // checks do not stop at the first problem, so the player sees all of them at once.
    void check(const Package& p, const Feature& f) {
        bool target = false;
        for (const Target& t : p.targets)
            target = target || (t.game_id == rt_.game_id && t.rom_sha256 == rt_.rom_sha256);
        if (!target) {
            finding(p, f, "target:" + rt_.game_id,
                    "This feature does not support the selected stock ROM.");
            return;
        }
        for (const std::string& requirement : f.requirements)
            if (!requirement_met(requirement))
                finding(p, f, "requires:" + requirement, "Required feature is not enabled.");
        for (const Resource& r : p.resources)
            if (r.feature == f.id) check_resource(p, f, r);
        for (const std::string& plugin_id : f.plugin_ids) bind_plugin(p, f, plugin_id);
    }

    bool requirement_met(const std::string& requirement) {
        // The text is package/feature, split at the first slash: core/hud asks for feature hud of
        // package core. Without a slash, npos + 1 wraps to 0 and the whole text serves as both
        // ids.
        size_t slash = requirement.find('/');
        const Package* other = selected_package(rt_, requirement.substr(0, slash));
        const Feature* feature =
            other ? find_feature(*other, requirement.substr(slash + 1)) : nullptr;
        // Only asks whether the other feature is enabled; its own findings are reported on its own
        // turn. As nothing is followed further, two features may require each other without
        // endless recursion.
        return feature && feature_enabled(rt_, *other, *feature);
    }

    // Yields at most one finding per resource. The cheap tests come first and the hash last, which
    // matters because validation runs again after each enable or option change.
    void check_resource(const Package& p, const Feature& f, const Resource& r) {
        std::string text = resource_path(rt_, p, f, r);
        std::string key = "resource:" + r.id;
        bool folder = resource_is_directory(r);
        if (text.empty()) {
            if (r.required)
                finding(p, f, key,
                        folder ? "Required: select a folder" : "Required: select a file");
            return;
        }
        std::filesystem::path path = utf8_path(text);
        // The overloads taking an error_code report failure as a plain false or through ec, so an
        // unreadable path becomes a finding instead of an exception.
        std::error_code ec;
        if (folder) {
            if (!std::filesystem::is_directory(path, ec)) finding(p, f, key, "Folder not found");
            return;
        }
        if (!std::filesystem::is_regular_file(path, ec))
            return finding(p, f, key, "File not found");
        // A size of 0 in the manifest means the size is not checked, and an empty sha256 below
        // likewise skips the hash.
        if (r.size != 0) {
            uintmax_t size = std::filesystem::file_size(path, ec);
            if (ec || size != uintmax_t(r.size))
                return finding(p, f, key, "File size does not match");
        }
        if (!r.sha256.empty()) {
            std::string hex;
            // The digests are compared as text, so the manifest must use the same letter case as
            // sha256_file.
            if (!sha256_file(path, hex, nullptr) || hex != r.sha256)
                finding(p, f, key, "Resource SHA-256 does not match");
        }
    }

    void bind_plugin(const Package& p, const Feature& f, const std::string& plugin_id) {
        auto registered = rt_.plugins.find(plugin_id);
        if (registered == rt_.plugins.end()) {
            finding(p, f, "plugin:" + plugin_id,
                    "The executable does not provide this trusted plugin.");
            return;
        }
        ResolvedPlugin plugin;
        plugin.id = plugin_id;
        plugin.package_id = p.id;
        plugin.feature_id = f.id;
        plugin.callback = registered->second.callback;
        plugin.directory = p.directory;
        // Optional resources without a path are included too, with an empty text.
        for (const Resource& r : p.resources)
            if (r.feature == f.id) plugin.resources[r.id] = resource_path(rt_, p, f, r);
        FeatureSelection& selection = pin_selection(rt_, p, f.id);
        for (const Option& o : p.options) {
            if (o.feature != f.id) continue;
            auto value = selection.values.find(o.id);
            plugin.values[o.id] = value == selection.values.end() ? o.default_value : value->second;
        }
        const std::string& exclusive = registered->second.exclusive_name;
        // An exclusive name takes the place of the plugin id in the key, so different plugins can
        // collide: a and b both registered with the name video share exclusive:video. Without a
        // name, only a second claim on the same plugin id collides.
        std::string key = exclusive.empty() ? "plugin:" + plugin_id : "exclusive:" + exclusive;
        auto earlier = claims_.find(key);
        if (earlier == claims_.end()) {
            claims_.emplace(key, std::move(plugin));
            return;
        }
        // The first claimant keeps the binding. The conflict is recorded twice with the sides
        // swapped, so it can be found from either feature; a third claimant is again paired with
        // the first.
        const ResolvedPlugin& first = earlier->second;
        result_.ok = false;
        result_.diagnostics.push_back(
            Diagnostic{p.id, f.id, first.package_id, first.feature_id, key, kClaimConflict});
        result_.diagnostics.push_back(
            Diagnostic{first.package_id, first.feature_id, p.id, f.id, key, kClaimConflict});
    }

    Runtime& rt_;
    Resolution result_;
    std::map<std::string, ResolvedPlugin> claims_;
};

} // namespace

Resolution validate(Runtime& rt) { return Validator(rt).run(); }

} // namespace VortiqMod

using namespace VortiqMod;

extern "C" int32_t internal_mod_register_activation_plugin(const char* plugin_id,
                                                           vmod_callback activate) {
    return active_runtime() ? register_activation(plugin_id, activate) : 0;
}

extern "C" int32_t internal_mod_register_exclusive_plugin(const char* plugin_id,
                                                          const char* exclusive_name,
                                                          vmod_callback activate) {
    return active_runtime() ? register_exclusive(plugin_id, exclusive_name, activate) : 0;
}

// Both branches return int32_t, which the lambda needs because its return type is deduced.
extern "C" int32_t vmod_register_plugin(vmod_runtime* handle, const char* plugin_id,
                                        const char* exclusive_name, vmod_callback activate) {
    return guarded(handle, [&] {
        if (!exclusive_name || !*exclusive_name) return register_activation(plugin_id, activate);
        return register_exclusive(plugin_id, exclusive_name, activate);
    });
}
