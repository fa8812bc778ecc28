// The player's selections and the catalog queries over them. Queries answer 0 for a missing
// item and leave the last error alone; the changing entries set or clear it.
#include "modrt/runtime_state.h"

namespace VortiqMod {

// Decides which installed version of a package is in force and serves its features, options,
// resources and stored choices by id or index. The item queries go through selected_package, then
// filter the package's flat option and resource lists by feature id. The changing entries check
// the ids, and an option's value too, before pin_selection finds or creates the entry they write.
// Enable and option changes then rebuild rt.current through revalidate, which the diagnostic
// queries read; a resource path is only stored. What they share is the Runtime, reached through
// the handle or as the active runtime.
const Package* selected_package(const Runtime& rt, const std::string& package_id) {
    auto versions = rt.catalog.find(package_id);
    // An id whose version map is empty counts as unknown, which also keeps the rbegin() below
    // valid.
    if (versions == rt.catalog.end() || versions->second.empty()) return nullptr;
    auto chosen = rt.selections.find(package_id);
    // The chosen version wins only while it is still installed. With 1.0 and 2.0 in the map, a
    // choice of 1.0 gives 1.0; a choice of 1.5, or none, falls through to the last entry in the
    // map's order.
    if (chosen != rt.selections.end() && !chosen->second.version.empty()) {
        auto installed = versions->second.find(chosen->second.version);
        if (installed != versions->second.end()) return &installed->second;
    }
    return &versions->second.rbegin()->second;
}

// Finds or creates the selection entry of a feature, and its package entry with it. The operator[]
// calls create what is missing, so anything that only wants to look must use stored() instead. The
// ids are not checked here; callers resolve them first.
FeatureSelection& pin_selection(Runtime& rt, const Package& package,
                                const std::string& feature_id) {
    PackageSelection& chosen = rt.selections[package.id];
    // Only an empty version is filled in. A version already recorded stays, even when
    // selected_package had to fall back to another one because it is not installed.
    if (chosen.version.empty()) chosen.version = package.version;
    return chosen.features[feature_id];
}

// The manifest default is copied into the selection on each call until set is true, so
// selection.enabled holds the effective state afterwards and state_text can write it without
// looking at the catalog.
bool feature_enabled(Runtime& rt, const Package& package, const Feature& feature) {
    FeatureSelection& selection = pin_selection(rt, package, feature.id);
    if (!selection.set) selection.enabled = feature.default_enabled;
    return selection.enabled;
}

// An empty result means no path was chosen, whether the entry is missing or holds an empty text.
// The lookup goes through pin_selection, so it records the feature in the selections as a side
// effect.
std::string resource_path(Runtime& rt, const Package& package, const Feature& feature,
                          const Resource& resource) {
    FeatureSelection& selection = pin_selection(rt, package, feature.id);
    auto path = selection.resources.find(resource.id);
    return path == selection.resources.end() ? std::string() : path->second;
}

// The n-th option (resource) of a feature, in manifest order.
template <class Item>
static const Item* nth_of_feature(const std::vector<Item>& items, const std::string& feature_id,
                                  uint64_t index) {
    // The index goes down only on items of this feature, because && skips the decrement for the
    // others. With owners a, b, a and index 1 for a, the first item lowers it to 0, b is passed
    // over and the third is returned.
    for (const Item& item : items)
        if (item.feature == feature_id && index-- == 0) return &item;
    return nullptr;
}

// Gives the upper bound for nth_of_feature on the same list: indexes from 0 to the count minus 1
// find an item.
template <class Item>
static uint64_t count_of_feature(const std::vector<Item>& items, const std::string& feature_id) {
    uint64_t n = 0;
    for (const Item& item : items) n += item.feature == feature_id;
    return n;
}

// Matches on both ids, since two features of one package may use the same item id.
template <class Item>
static const Item* find_item(const std::vector<Item>& items, const std::string& feature_id,
                             const std::string& id) {
    for (const Item& item : items)
        if (item.feature == feature_id && item.id == id) return &item;
    return nullptr;
}

// The stored text for package/feature/key in one of a feature selection's maps, by plain
// lookups that create nothing.
template <class Member>
static const std::string* stored(const Runtime& rt, const std::string& package_id,
                                 const std::string& feature_id, const std::string& key,
                                 Member member) {
    auto p = rt.selections.find(package_id);
    if (p == rt.selections.end()) return nullptr;
    auto f = p->second.features.find(feature_id);
    if (f == p->second.features.end()) return nullptr;
    // The member pointer picks the map to read: values for options, resources for paths. The
    // pointer returned leads into that map, so a record may carry its text after the call.
    const auto& map = f->second.*member;
    auto v = map.find(key);
    return v == map.end() ? nullptr : &v->second;
}

// The selected package and declared feature for a pair of ids, or null.
static const Feature* declared(const Runtime& rt, const char* package_id, const char* feature_id,
                               const Package** package) {
    // On a null id *package is left untouched, so callers start it at null. It may also be set
    // while the result is null, when the package exists but the feature does not; test the result,
    // not the package.
    if (!package_id || !feature_id) return nullptr;
    *package = selected_package(rt, package_id);
    return *package ? find_feature(**package, feature_id) : nullptr;
}

// Findings do not make the change fail: they land in rt.current and the entry still answers 1.
// Enabling a feature that conflicts with another therefore succeeds and shows up through the
// diagnostic queries.
static bool revalidate(Runtime& rt) {
    rt.current = validate(rt);
    rt.last_error.clear();
    return true;
}

} // namespace VortiqMod

using namespace VortiqMod;

// Counts over the same selected versions that vmod_feature_at walks, so each index below this
// count names a feature there as long as the catalog and selections stay the same.
extern "C" uint64_t vmod_feature_count(vmod_runtime* handle) {
    if (!handle) return 0;
    ActiveScope scope(runtime_of(handle));
    const Runtime& rt = *runtime_of(handle);
    uint64_t count = 0;
    for (const auto& entry : rt.catalog)
        if (const Package* p = selected_package(rt, entry.first)) count += p->features.size();
    return count;
}

extern "C" int32_t vmod_feature_at(vmod_runtime* handle, uint64_t index, vmod_feature* out) {
    return guarded(handle, [&]() -> int32_t {
        if (!out) return 0;
        Runtime& rt = state();
        for (const auto& entry : rt.catalog) {
            const Package* p = selected_package(rt, entry.first);
            if (!p) continue;
            // The index runs through the packages as one list. With packages of 3 and 2 features,
            // index 4 is not below 3, becomes 1 and picks the second feature of the second
            // package; index 5 ends at 0 past the last package and the call answers 0.
            if (index >= p->features.size()) {
                index -= p->features.size();
                continue;
            }
            const Feature& f = p->features[index];
            bool enabled = feature_enabled(rt, *p, f);
            *out = vmod_feature{p->id.c_str(), f.id.c_str(), f.name.c_str(), f.description.c_str(),
                                enabled ? 1 : 0};
            return 1;
        }
        return 0;
    });
}

// The two counts cover this feature only, not the whole package, and bound the index for
// vmod_option_at and vmod_resource_at.
extern "C" int32_t vmod_feature_details_get(vmod_runtime* handle, const char* package_id,
                                            const char* feature_id, vmod_feature_details* out) {
    return guarded(handle, [&]() -> int32_t {
        const Package* p = nullptr;
        const Feature* f = declared(state(), package_id, feature_id, &p);
        if (!out || !f) return 0;
        *out = vmod_feature_details{p->name.c_str(),
                                    p->version.c_str(),
                                    p->author.c_str(),
                                    f->group.c_str(),
                                    f->channel.c_str(),
                                    count_of_feature(p->options, f->id),
                                    count_of_feature(p->resources, f->id)};
        return 1;
    });
}

extern "C" int32_t vmod_option_at(vmod_runtime* handle, const char* package_id,
                                  const char* feature_id, uint64_t index, vmod_option* out) {
    return guarded(handle, [&]() -> int32_t {
        const Package* p = nullptr;
        const Feature* f = declared(state(), package_id, feature_id, &p);
        if (!out || !f) return 0;
        const Option* o = nth_of_feature(p->options, f->id, index);
        if (!o) return 0;
        // Read through stored() so that listing options adds no selection entries; null means the
        // player chose nothing and the manifest default is shown.
        const std::string* value =
            stored(state(), package_id, feature_id, o->id, &FeatureSelection::values);
        // The numbers must agree with VMOD_OPTION_BOOLEAN, VMOD_OPTION_CHOICE and
        // VMOD_OPTION_INTEGER in vmod.h; whatever is neither boolean nor choice is reported as an
        // integer.
        int32_t type = o->type == option_boolean ? 0 : o->type == option_choice ? 1 : 2;
        *out = vmod_option{o->id.c_str(),
                           o->label.c_str(),
                           o->description.c_str(),
                           o->group.c_str(),
                           type,
                           (value ? *value : o->default_value).c_str(),
                           o->default_value.c_str(),
                           o->min,
                           o->max,
                           o->step,
                           o->choices.size()};
        return 1;
    });
}

// The index counts within one option's own choices, so it is compared with choices.size() directly
// and needs no filtering by feature.
extern "C" int32_t vmod_choice_at(vmod_runtime* handle, const char* package_id,
                                  const char* feature_id, const char* option_id, uint64_t index,
                                  vmod_choice* out) {
    return guarded(handle, [&]() -> int32_t {
        if (!package_id || !feature_id || !option_id || !out) return 0;
        const Package* p = selected_package(state(), package_id);
        if (!p) return 0;
        const Option* o = find_item(p->options, feature_id, option_id);
        if (!o || index >= o->choices.size()) return 0;
        const Choice& c = o->choices[index];
        *out = vmod_choice{c.value.c_str(), c.label.c_str()};
        return 1;
    });
}

extern "C" int32_t vmod_resource_at(vmod_runtime* handle, const char* package_id,
                                    const char* feature_id, uint64_t index, vmod_resource* out) {
    return guarded(handle, [&]() -> int32_t {
        const Package* p = nullptr;
        const Feature* f = declared(state(), package_id, feature_id, &p);
        if (!out || !f) return 0;
        const Resource* r = nth_of_feature(p->resources, f->id, index);
        if (!r) return 0;
        const std::string* path =
            stored(state(), package_id, feature_id, r->id, &FeatureSelection::resources);
        // The record keeps a pointer to this text after the call returns, so it has to be static.
        // Both arms of the conditional below are const lvalues, so no temporary string is made
        // whose pointer would dangle.
        static const std::string empty;
        *out = vmod_resource{r->id.c_str(),
                             r->label.c_str(),
                             r->description.c_str(),
                             r->format.c_str(),
                             r->sha256.c_str(),
                             r->file_patterns.c_str(),
                             r->file_description.c_str(),
                             (path ? *path : empty).c_str(),
                             r->size,
                             r->required ? 1 : 0};
        return 1;
    });
}

extern "C" uint64_t vmod_diagnostic_count(vmod_runtime* handle) {
    return handle ? runtime_of(handle)->current.diagnostics.size() : 0;
}

// The texts point into rt.current.diagnostics, which revalidate replaces as a whole, so an index
// or record taken before an enable or option change does not carry over.
extern "C" int32_t vmod_diagnostic_at(vmod_runtime* handle, uint64_t index, vmod_diagnostic* out) {
    if (!handle || !out) return 0;
    const auto& list = runtime_of(handle)->current.diagnostics;
    if (index >= list.size()) return 0;
    const Diagnostic& d = list[index];
    *out = vmod_diagnostic{
        d.package_id.c_str(),       d.feature_id.c_str(), d.other_package_id.c_str(),
        d.other_feature_id.c_str(), d.key.c_str(),        d.message.c_str()};
    return 1;
}

namespace VortiqMod {

static int32_t enable(const char* package_id, const char* feature_id, int32_t enabled) {
    if (!package_id || !feature_id) return 0;
    Runtime& rt = state();
    const Package* p = nullptr;
    if (!declared(rt, package_id, feature_id, &p)) return fail(rt, "Unknown package feature.");
    FeatureSelection& selection = pin_selection(rt, *p, feature_id);
    // From here on the player's choice outranks default_enabled, even when the two are equal,
    // because feature_enabled copies the default only while set is false.
    selection.set = true;
    selection.enabled = enabled != 0;
    return revalidate(rt);
}

static int32_t set_option(const char* package_id, const char* feature_id, const char* option_id,
                          const char* value) {
    if (!package_id || !feature_id || !option_id || !value) return 0;
    Runtime& rt = state();
    const Package* p = selected_package(rt, package_id);
    const Option* o = p ? find_item(p->options, feature_id, option_id) : nullptr;
    if (!o) return fail(rt, "Unknown feature option.");
    std::string message;
    // The value is checked before pin_selection runs, so a refused one leaves the earlier value in
    // place and creates no entry.
    if (!validate_option_value(*o, value, &message)) return fail(rt, message);
    pin_selection(rt, *p, feature_id).values[option_id] = value;
    return revalidate(rt);
}

// The path is stored as given and not looked at on disk. An empty path amounts to clearing the
// choice: validation treats it as unselected and state_text leaves it out.
static int32_t set_resource(const char* package_id, const char* feature_id, const char* resource_id,
                            const char* path) {
    if (!package_id || !feature_id || !resource_id || !path) return 0;
    Runtime& rt = state();
    const Package* p = selected_package(rt, package_id);
    if (!p || !find_item(p->resources, feature_id, resource_id))
        return fail(rt, "Unknown feature resource");
    pin_selection(rt, *p, feature_id).resources[resource_id] = path;
    rt.last_error.clear();
    return 1;
}

} // namespace VortiqMod

// The active runtime is tested first because the shared helper works on state(). The vmod_ entry
// runs the same helper inside guarded, so both routes follow the same rules.
extern "C" int32_t internal_mod_enable(const char* package_id, const char* feature_id,
                                       int32_t enabled) {
    return active_runtime() ? VortiqMod::enable(package_id, feature_id, enabled) : 0;
}

extern "C" int32_t internal_mod_set_option(const char* package_id, const char* feature_id,
                                           const char* option_id, const char* value) {
    return active_runtime() ? VortiqMod::set_option(package_id, feature_id, option_id, value) : 0;
}

extern "C" int32_t vmod_enable(vmod_runtime* handle, const char* package_id, const char* feature_id,
                               int32_t enabled) {
    return guarded(handle, [&] { return VortiqMod::enable(package_id, feature_id, enabled); });
}

extern "C" int32_t vmod_option_set(vmod_runtime* handle, const char* package_id,
                                   const char* feature_id, const char* option_id,
                                   const char* value) {
    return guarded(handle,
                   [&] { return VortiqMod::set_option(package_id, feature_id, option_id, value); });
}

extern "C" int32_t vmod_resource_set(vmod_runtime* handle, const char* package_id,
                                     const char* feature_id, const char* resource_id,
                                     const char* path) {
    return guarded(
        handle, [&] { return VortiqMod::set_resource(package_id, feature_id, resource_id, path); });
}
