// The Mods view's visibility rules, the registry of browse rules for mod text options,
// and the text option setter.
#include "launcher/services/mod_rules.h"

#include <cstring>
#include <string>
#include <vector>

#include "launcher/api/launch_options.h"

namespace {
// Counts the terminator, so an id has at most 95 bytes.
constexpr size_t kIdLimit = 96;
constexpr size_t kMaxEntries = 128;

bool hides(const VortiqLauncherCModProvider* p) { return p && p->hide_concealed; }
bool can_list(const VortiqLauncherCModProvider* p) {
    return p && p->feature_count && p->feature_get;
}

// Reads one feature into a zeroed record, so members the provider leaves unset read as zero. The
// last byte of both ids is then forced to null, because callers compare them as C strings and the
// provider may have filled the arrays completely.
bool feature_at(const VortiqLauncherCModProvider* p, int i, VortiqLauncherCModFeature* f) {
    *f = VortiqLauncherCModFeature{};
    if (!p->feature_get(p->user_data, i, f)) return false;
    f->id[sizeof f->id - 1] = '\0';
    f->package_id[sizeof f->package_id - 1] = '\0';
    return true;
}

// One registered browse rule. The owner is compared by address only and never dereferenced here;
// the ids are copied, so the caller's strings need not outlive the registration.
struct TextPathEntry {
    const VortiqLauncherCModProvider* owner;
    std::string mod, feature, option;
    VortiqLauncherCModTextPath path;
};
// Built on first use, so a registration made during another unit's static initialisation still
// finds a constructed vector.
std::vector<TextPathEntry>& registry() {
    static std::vector<TextPathEntry> r;
    return r;
}

// strnlen stops at the limit, so an overlong or unterminated id is refused without reading
// further. Null counts as empty and passes only where empty is allowed.
bool id_ok(const char* id, bool may_be_empty) {
    if (!id) return may_be_empty;
    size_t n = strnlen(id, kIdLimit);
    return n < kIdLimit && (may_be_empty || n > 0);
}

bool key_ok(const VortiqLauncherCModProvider* owner, const char* mod, const char* feature,
            const char* option) {
    // Only the feature may be null or empty; that names an option of the package itself.
    return owner && id_ok(mod, false) && id_ok(feature, true) && id_ok(option, false);
}

bool path_ok(const VortiqLauncherCModTextPath& s) {
    if (s.pattern_count < 0 || s.pattern_count > 8) return false;
    // strnlen returning the full array size means there is no terminator, so the label could not
    // be read as a C string later. The patterns get the same test and may not be empty either.
    if (strnlen(s.label, sizeof s.label) == sizeof s.label) return false;
    for (int i = 0; i < s.pattern_count; ++i) {
        size_t n = strnlen(s.patterns[i], sizeof s.patterns[i]);
        if (n == 0 || n == sizeof s.patterns[i]) return false;
    }
    return true;
}

// Call only after key_ok: mod and option are compared with std::string and must not be null. A
// null feature matches an entry stored with an empty one. The pointer goes stale once the registry
// grows or loses an entry.
TextPathEntry* find(const VortiqLauncherCModProvider* owner, const char* mod, const char* feature,
                    const char* option) {
    for (TextPathEntry& e : registry())
        if (e.owner == owner && e.mod == mod && e.feature == (feature ? feature : "") &&
            e.option == option)
            return &e;
    return nullptr;
}
} // namespace

int launcher_mod_feature_concealed(const VortiqLauncherCModProvider* p,
                                   const VortiqLauncherCModFeature* f) {
    return f && f->concealed && hides(p);
}

int launcher_mod_feature_listed(const VortiqLauncherCModProvider* p,
                                const VortiqLauncherCModFeature* f) {
    if (!f) return 0;
    // The settings package is left out before concealment is looked at, whatever the provider
    // says.
    if (std::strncmp(f->package_id, "psx.runtime.settings", sizeof f->package_id) == 0) return 0;
    if (!f->concealed) return 1;
    return !hides(p) && f->enabled;
}

int launcher_mod_package_listed(const VortiqLauncherCModProvider* p, const char* package_id) {
    // Without hiding, or without the means to enumerate, no package can be ruled out.
    if (!can_list(p) || !package_id || !hides(p)) return 1;
    bool found = false;
    int n = p->feature_count(p->user_data);
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f;
        if (!feature_at(p, i, &f) || std::strcmp(f.package_id, package_id) != 0) continue;
        // One visible feature is enough to keep the package, so the scan stops here.
        if (!f.concealed) return 1;
        found = true;
    }
    // A package with no readable feature stays listed; 0 needs at least one match, all of them
    // concealed.
    return found ? 0 : 1;
}

int launcher_mod_listed_feature_count(const VortiqLauncherCModProvider* p) {
    if (!can_list(p)) return 0;
    int n = p->feature_count(p->user_data), listed = 0;
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f;
        if (feature_at(p, i, &f) && launcher_mod_feature_listed(p, &f)) ++listed;
    }
    return listed;
}

int launcher_mod_text_path_set(const VortiqLauncherCModProvider* p, const char* mod_id,
                               const char* feature_id, const char* option_id, const char* value) {
    // The longest value accepted has 127 bytes, leaving room for a terminator in 128.
    if (!p || !mod_id || !option_id || !value || std::strlen(value) >= 128) return 0;
    if (feature_id && *feature_id)
        return p->option_set && p->option_set(p->user_data, mod_id, feature_id, option_id, value);
    return p->package_set_option && p->package_set_option(p->user_data, mod_id, option_id, value);
}

extern "C" int vortiq_launcher_register_mod_text_path_v1(const VortiqLauncherCModProvider* owner,
                                                         const char* mod_id, const char* feature_id,
                                                         const char* option_id,
                                                         const VortiqLauncherCModTextPath* path) {
    if (!key_ok(owner, mod_id, feature_id, option_id)) return 0;
    std::vector<TextPathEntry>& r = registry();
    TextPathEntry* e = find(owner, mod_id, feature_id, option_id);
    // A null path removes the rule, and removing one that does not exist also succeeds.
    if (!path) {
        if (e) r.erase(r.begin() + (e - r.data()));
        return 1;
    }
    if (!path_ok(*path)) return 0;
    // Replacing comes before the size check, so existing rules can still be changed when all 128
    // entries are taken.
    if (e) {
        e->path = *path;
        return 1;
    }
    if (r.size() >= kMaxEntries) return 0;
    r.push_back({owner, mod_id, feature_id ? feature_id : "", option_id, *path});
    return 1;
}

extern "C" int vortiq_launcher_get_mod_text_path_v1(const VortiqLauncherCModProvider* owner,
                                                    const char* mod_id, const char* feature_id,
                                                    const char* option_id,
                                                    VortiqLauncherCModTextPath* out) {
    // Cleared before any check, so a failed lookup never leaves an older rule in the caller's
    // record. With a null out the call only tells whether a rule exists.
    if (out) *out = VortiqLauncherCModTextPath{};
    if (!key_ok(owner, mod_id, feature_id, option_id)) return 0;
    const TextPathEntry* e = find(owner, mod_id, feature_id, option_id);
    if (!e) return 0;
    if (out) *out = e->path;
    return 1;
}

extern "C" void vortiq_launcher_unregister_mod_text_paths(const VortiqLauncherCModProvider* owner) {
    std::erase_if(registry(), [owner](const TextPathEntry& e) { return e.owner == owner; });
}
