// vmod_commit: prove the game file, refuse an unresolved selection, compute the active-mods
// identity and publish state.toml in one atomic replace.
#include <system_error>

#include "modrt/runtime_state.h"
#include "platform/fs.h"
#include "platform/utf.h"

namespace fs = std::filesystem;

namespace VortiqMod {

// The identity buffer: every active package version with its files, enabled feature, option
// value and resource content, in catalog and manifest order.
static bool identity_items(Runtime& rt, std::string& buffer, std::string* error) {
    // Field order and tags are part of the result. Adding, dropping or moving one call here
    // changes the identity of a selection that is otherwise the same.
    identity_text(buffer, "qk-active-mods-v1");
    identity_text(buffer, rt.game_id);
    identity_text(buffer, rt.rom_sha256);
    for (const auto& entry : rt.catalog) {
        const Package* p = selected_package(rt, entry.first);
        if (!p || p->features.empty()) continue;
        std::vector<const Feature*> enabled;
        for (const Feature& f : p->features)
            if (feature_enabled(rt, *p, f)) enabled.push_back(&f);
        // A package with nothing enabled leaves no trace, so installing one without turning on a
        // feature keeps the identity as it was.
        if (enabled.empty()) continue;
        identity_text(buffer, "package");
        identity_text(buffer, p->id);
        identity_text(buffer, p->version);
        if (!identity_content(p->directory, buffer, error)) return false;
        for (const Feature* f : enabled) {
            identity_text(buffer, "feature");
            identity_text(buffer, f->id);
            const FeatureSelection& selection = pin_selection(rt, *p, f->id);
            for (const Option& o : p->options) {
                if (o.feature != f->id) continue;
                // An option without a stored value enters with its default. Leaving it alone and
                // choosing the default by hand therefore give the same identity.
                auto value = selection.values.find(o.id);
                identity_text(buffer, "option");
                identity_text(buffer, o.id);
                identity_text(buffer,
                              value == selection.values.end() ? o.default_value : value->second);
            }
            for (const Resource& r : p->resources) {
                if (r.feature != f->id) continue;
                identity_text(buffer, "resource");
                identity_text(buffer, r.id);
                std::string path = resource_path(rt, *p, *f, r);
                // An empty path is recorded and not skipped, so the identity changes once a file
                // is chosen for this resource.
                if (path.empty())
                    identity_text(buffer, "unselected");
                else if (!identity_content(utf8_path(path), buffer, error))
                    return false;
            }
        }
    }
    return true;
}

// Works in order: file digest, validation, identity, state file, then the fields in memory. A
// failure at any step leaves committed, has_plan and identity as they were, though current may
// already be replaced.
static bool commit(const fs::path& game_path) {
    Runtime& rt = state();
    if (!rt.initialized || game_path.empty())
        return fail(rt, "A verified original ROM is required before activating mods.");
    std::string digest;
    if (!sha256_file(game_path, digest, &rt.last_error)) return false;
    // The digests are compared as hex text, so rom_sha256 must use the same letter case as dg_hex.
    if (digest != rt.rom_sha256)
        return fail(rt, "The selected ROM does not match this mod catalog target.");
    // Validated afresh here, so a selection changed since an earlier check is not taken on its old
    // result. The new result stays in current even when it is refused.
    rt.current = validate(rt);
    if (!rt.current.ok) return fail(rt, "Resolve the highlighted mod conflicts before Play.");

    std::array<uint8_t, 32> identity{};
    // Building the buffer allocates strings and paths and may throw; the exception becomes an
    // ordinary failure. File contents enter as digests, so large mods do not make the buffer
    // large.
    try {
        std::string buffer;
        if (!identity_items(rt, buffer, &rt.last_error)) return false;
        vmod_sha256_compute(buffer.data(), buffer.size(), identity.data());
    } catch (const std::exception&) {
        return fail(rt, "Cannot allocate or inspect active mod identity");
    }

    std::error_code ignored; // a folder that cannot be made shows up as a failed write below
    fs::create_directories(rt.mods_root, ignored);
    fs::path target = rt.mods_root / "state.toml";
    // A write through a link could land outside the mods folder, so both names are tested before
    // anything is written.
    if (is_link(target) || is_link(rt.mods_root / "state.toml.tmp"))
        return fail(rt, "Mod state paths cannot be links");
    std::string why;
    if (!plat_file_write_atomic(plat_path_utf8(target), state_text(rt), &why))
        return fail(rt, "cannot publish mod state: " + why);

    // Reached only once the state file has been published, so a failed write leaves the earlier
    // plan in force.
    rt.committed = rt.current;
    rt.has_plan = true;
    rt.last_error.clear();
    rt.identity = identity;
    return true;
}

// The reason travels through the shared last_error; a caller that does not want it passes null.
bool mod_runtime_commit(const fs::path& game_path, std::string* error) {
    if (commit(game_path)) return true;
    if (error) *error = state().last_error;
    return false;
}

} // namespace VortiqMod

using namespace VortiqMod;

// A null path becomes an empty one, which commit refuses with a message. The local copy of that
// message is dropped, while last_error keeps it.
extern "C" int32_t internal_mod_runtime_commit_c(const char* game_path) {
    if (!active_runtime()) return 0;
    std::string discarded;
    return mod_runtime_commit(utf8_path(game_path ? game_path : ""), &discarded) ? 1 : 0;
}

extern "C" int32_t vmod_commit(vmod_runtime* handle, const char* game_path) {
    return guarded(handle, [&] { return internal_mod_runtime_commit_c(game_path); });
}
