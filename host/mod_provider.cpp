// The provider merges the built-in features (numbers 0 to 3) with the runtime's features
// (number n + 4) into one catalog. Runtime records point into the runtime and are copied at
// once; ids that would not fit their record are never handed out, since a cut id could name
// another package's feature on the way back.
#include "host/mod_provider.h"

#include <climits>
#include <cstring>
#include <string>

#include "host/builtin_features.h"
#include "modrt/vmod.h"
#include "platform/text_copy.h"

namespace {

// The table's user data is the ModState pointer stored by mod_provider_fill. The cast keeps null
// as null, so the slots test the result before using it.
ModState* state_of(void* ud) { return static_cast<ModState*>(ud); }

std::string text(const char* s) { return s ? std::string(s) : std::string(); }
// Null and "" compare equal, so a runtime record with no feature id matches a caller that passes
// an empty one, and strcmp is not handed a null pointer.
bool same(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

template <size_t N>
bool fits(const char (&)[N], const char* s) {
    // The comparison is strict to leave room for the terminating NUL: an array of 4 takes "abc"
    // but not "abcd". A null text fits, since it is treated as empty.
    return !s || std::strlen(s) < N;
}

// Copies the runtime's error text into the state, replacing the previous reason, and answers 0 so
// that a slot can end with "return fail(s)". Call it right after the runtime call that failed,
// before another one can change the error.
int fail(ModState* s) {
    s->last_error = text(vmod_error(s->runtime));
    return 0;
}

int clamp_count(uint64_t n) {
    // The comparison is made in 64 bits before narrowing: a count of 3,000,000,000 becomes
    // 2,147,483,647 instead of a negative number.
    return n > static_cast<uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// The enabled state of a runtime feature as the feature list reports it; missing counts as
// disabled.
bool runtime_enabled(vmod_runtime* rt, const char* package_id, const char* feature_id) {
    uint64_t n = vmod_feature_count(rt);
    // A linear search that stops at the first matching pair; an entry the runtime cannot deliver
    // is skipped.
    for (uint64_t i = 0; i < n; ++i) {
        vmod_feature f{};
        if (vmod_feature_at(rt, i, &f) && same(f.package_id, package_id) &&
            same(f.feature_id, feature_id))
            return f.enabled != 0;
    }
    return false;
}

// Calls visit(diagnostic) for each runtime finding of the pair, in order, until it answers
// false.
template <typename Visit>
void each_finding(vmod_runtime* rt, const char* package_id, const char* feature_id, Visit visit) {
    // The count is read once, so a visitor must not change the runtime's findings. The texts in
    // the record it receives belong to the runtime, and a visitor that needs one later has to copy
    // it.
    uint64_t n = vmod_diagnostic_count(rt);
    for (uint64_t i = 0; i < n; ++i) {
        vmod_diagnostic d{};
        if (!vmod_diagnostic_at(rt, i, &d)) continue;
        if (same(d.package_id, package_id) && same(d.feature_id, feature_id) && !visit(d)) return;
    }
}

int mod_feature_count(void* ud) {
    ModState* s = state_of(ud);
    // Without a runtime the catalog still lists the built-in features.
    if (!s || !s->runtime) return kBuiltinListedCount;
    uint64_t n = vmod_feature_count(s->runtime);
    // The limit is tested before the addition so that the sum cannot overflow. With four
    // built-ins, 10 runtime features give 14, and from 2,147,483,643 upwards the answer stays at
    // INT_MAX.
    return n >= static_cast<uint64_t>(INT_MAX - kBuiltinListedCount)
               ? INT_MAX
               : static_cast<int>(n) + kBuiltinListedCount;
}

int mod_feature_get(void* ud, int index, VortiqLauncherCModFeature* out) {
    ModState* s = state_of(ud);
    // The state is tested before the count is asked for. Without a runtime the count covers the
    // built-ins alone, so an index that gets past them below implies that a runtime exists.
    if (!out || !s || index < 0 || index >= mod_feature_count(ud)) return 0;
    if (index < kBuiltinListedCount) {
        builtin_feature_get(*s, builtin_listed(index), out);
        return 1;
    }
    vmod_feature f{};
    // Catalog index 6 is runtime feature 2 when four built-ins come first.
    if (!vmod_feature_at(s->runtime, static_cast<uint64_t>(index - kBuiltinListedCount), &f))
        return 0;
    // Checked before the record is zeroed, so a refused feature leaves the caller's record as it
    // was.
    if (!fits(out->id, f.feature_id) || !fits(out->package_id, f.package_id)) return 0;
    // Own copies of both ids, because the details and findings calls below still need them after
    // further calls into the runtime.
    const std::string package_id = text(f.package_id), feature_id = text(f.feature_id);
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->id, feature_id);
    plat_text_copy(out->package_id, package_id);
    plat_text_copy(out->name, f.name);
    plat_text_copy(out->description, f.description);
    // The package id and the general category are fallbacks; they stay when the runtime has no
    // details for the feature, and the details below replace them otherwise.
    plat_text_copy(out->package_name, package_id);
    plat_text_copy(out->category, "Installed mods");
    out->enabled = f.enabled ? 1 : 0;
    vmod_feature_details d{};
    if (vmod_feature_details_get(s->runtime, package_id.c_str(), feature_id.c_str(), &d)) {
        plat_text_copy(out->package_name, d.package_name);
        plat_text_copy(out->category, d.group);
        plat_text_copy(out->version, d.package_version);
        plat_text_copy(out->author, d.package_author);
        out->option_count = clamp_count(d.option_count);
        // A channel other than these two, or none at all, gives tier 0.
        out->tier = same(d.channel, "developer") ? 2 : same(d.channel, "experimental") ? 1 : 0;
    }
    // Answering false stops the walk after one finding, so the status line shows the first one and
    // the rest are read through the diagnostic slots.
    each_finding(s->runtime, package_id.c_str(), feature_id.c_str(), [&](const vmod_diagnostic& g) {
        out->has_diagnostics = 1;
        plat_text_copy(out->status, g.message);
        return false;
    });
    return 1;
}

int catalog_option_get(void* ud, const char* package_id, const char* feature_id, int index,
                       VortiqLauncherCModOption* out) {
    ModState* s = state_of(ud);
    if (!s || !out || index < 0) return 0;
    // Built-ins are asked first here, as in the other option, choice and enable slots; the runtime
    // is reached when that lookup declines.
    if (builtin_option_get(*s, builtin_match(package_id, feature_id), index, out)) return 1;
    vmod_option o{};
    if (!vmod_option_at(s->runtime, package_id, feature_id, static_cast<uint64_t>(index), &o))
        return 0;
    if (!fits(out->id, o.id)) return 0;
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->id, o.id);
    plat_text_copy(out->label, o.label);
    plat_text_copy(out->description, o.description);
    plat_text_copy(out->group, o.group);
    plat_text_copy(out->value, o.value);
    plat_text_copy(out->default_value, o.default_value);
    // Every type other than boolean and choice is presented as an integer.
    out->kind = o.type == VMOD_OPTION_BOOLEAN  ? VORTIQ_MOD_OPTION_BOOL
                : o.type == VMOD_OPTION_CHOICE ? VORTIQ_MOD_OPTION_CHOICE
                                               : VORTIQ_MOD_OPTION_INT;
    out->minimum = o.minimum;
    out->maximum = o.maximum;
    out->step = o.step;
    out->choice_count = clamp_count(o.choice_count);
    return 1;
}

int catalog_choice_get(void* ud, const char* package_id, const char* feature_id,
                       const char* option_id, int index, VortiqLauncherCModChoice* out) {
    if (!out || index < 0) return 0;
    // Built-in choices do not depend on the ModState, so they are answered before it is tested.
    if (package_id && feature_id && option_id &&
        builtin_choice_get(builtin_match(package_id, feature_id), option_id, index, out))
        return 1;
    ModState* s = state_of(ud);
    if (!s) return 0;
    vmod_choice c{};
    if (!vmod_choice_at(s->runtime, package_id, feature_id, option_id, static_cast<uint64_t>(index),
                        &c))
        return 0;
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->value, c.value);
    plat_text_copy(out->label, c.label);
    return 1;
}

int mod_enable_with_catalog(void* ud, const char* package_id, const char* feature_id, int enabled) {
    ModState* s = state_of(ud);
    if (!s) return 0;
    if (builtin_enable(*s, builtin_match(package_id, feature_id), enabled != 0)) return 1;
    if (!vmod_enable(s->runtime, package_id, feature_id, enabled != 0)) return fail(s);
    return 1;
}

int catalog_set_option(void* ud, const char* package_id, const char* feature_id,
                       const char* option_id, const char* value) {
    ModState* s = state_of(ud);
    if (!s) return 0;
    // A built-in value that fails its check goes on to the runtime, whose refusal is the one
    // the player sees.
    if (option_id && value &&
        builtin_set_option(*s, builtin_match(package_id, feature_id), option_id, value))
        return 1;
    if (!vmod_option_set(s->runtime, package_id, feature_id, option_id, value)) return fail(s);
    return 1;
}

int catalog_diagnostic_count(void* ud, const char* package_id, const char* feature_id) {
    ModState* s = state_of(ud);
    if (!s || !package_id || !feature_id) return 0;
    int n = 0;
    each_finding(s->runtime, package_id, feature_id, [&](const vmod_diagnostic&) {
        ++n;
        // Stops the walk at INT_MAX, before another increment could overflow.
        return n < INT_MAX;
    });
    return n;
}

int catalog_diagnostic_get(void* ud, const char* package_id, const char* feature_id, int index,
                           VortiqLauncherCModDiagnostic* out) {
    ModState* s = state_of(ud);
    if (!s || !package_id || !feature_id || !out || index < 0) return 0;
    int seen = 0;
    bool found = false;
    each_finding(s->runtime, package_id, feature_id, [&](const vmod_diagnostic& d) {
        // Skips as many findings as the index says: for index 2 the first two raise seen to 2 and
        // the third is copied. If the list ends sooner, the record is untouched and the slot
        // answers 0.
        if (seen++ < index) return true;
        std::memset(out, 0, sizeof *out);
        // The severity is the same for every finding; it is not taken from the runtime's record.
        out->severity = 2;
        plat_text_copy(out->key, d.key);
        plat_text_copy(out->message, d.message);
        plat_text_copy(out->other_package_id, d.other_package_id);
        plat_text_copy(out->other_feature_id, d.other_feature_id);
        found = true;
        return false;
    });
    return found ? 1 : 0;
}

int catalog_resource_count(void* ud, const char* package_id, const char* feature_id) {
    ModState* s = state_of(ud);
    if (!s) return 0;
    vmod_feature_details d{};
    // A feature without details counts as having no resources, and last_error is left alone.
    if (!vmod_feature_details_get(s->runtime, package_id, feature_id, &d)) return 0;
    return clamp_count(d.resource_count);
}

int catalog_resource_get(void* ud, const char* package_id, const char* feature_id, int index,
                         VortiqLauncherCModResource* out) {
    ModState* s = state_of(ud);
    if (!out || index < 0 || !s) return 0;
    vmod_resource r{};
    if (!vmod_resource_at(s->runtime, package_id, feature_id, static_cast<uint64_t>(index), &r))
        return 0;
    if (!fits(out->id, r.id)) return 0;
    // Both texts are used after the later runtime calls, the id for the finding key and the path
    // for the selection test, so they are copied first.
    const std::string id = text(r.id), path = text(r.path);
    std::memset(out, 0, sizeof *out);
    plat_text_copy(out->id, id);
    plat_text_copy(out->label, r.label);
    plat_text_copy(out->description, r.description);
    plat_text_copy(out->file_patterns, r.file_patterns);
    plat_text_copy(out->file_description, r.file_description);
    plat_text_copy(out->kind, r.format && r.format[0] ? r.format : "file");
    out->required = r.required ? 1 : 0;
    // A path is shown whole or not at all: a cut one would name another file or folder.
    bool path_shown = plat_text_copy(out->path, path);
    if (!path_shown) out->path[0] = '\0';

    const bool selected = !path.empty();
    const bool enabled = runtime_enabled(s->runtime, package_id, feature_id);
    // The status before findings are considered. A required resource without a path reads
    // "Required: select a file" whether or not the feature is enabled.
    const char* status = enabled && selected ? "Selected"
                         : selected          ? "Selected; checked when enabled"
                         : out->required     ? "Required: select a file"
                                             : "Not selected";
    // Provisional: any finding of the feature, even one about another resource, resets this to 0
    // below.
    out->satisfied = enabled && selected ? 1 : 0;
    // Declared outside the visitor because status may point into this string until it is copied at
    // the end; a string local to the visitor would be gone by then.
    std::string finding;
    const std::string own_key = "resource:" + id;
    // A finding keyed to this resource wins over the general text. For id "font", a finding with
    // another key sets the general line and the walk goes on; a later "resource:font" replaces it
    // with its own message and ends the walk.
    each_finding(s->runtime, package_id, feature_id, [&](const vmod_diagnostic& d) {
        out->satisfied = 0;
        if (same(d.key, own_key.c_str())) {
            finding = text(d.message);
            status = finding.c_str();
            return false;
        }
        status = "Resolve this feature's validation errors";
        return true;
    });
    // The length notice replaces the general texts, but gives way to a message about this very
    // resource.
    if (!path_shown && selected && finding.empty())
        status = "The selected path is too long to show here.";
    plat_text_copy(out->status, status);
    return 1;
}

int catalog_resource_set(void* ud, const char* package_id, const char* feature_id,
                         const char* resource_id, const char* path) {
    ModState* s = state_of(ud);
    if (!s || !package_id || !feature_id) return 0;
    // Read before the path changes, so that the call below restores the state the feature had
    // beforehand.
    const bool enabled = runtime_enabled(s->runtime, package_id, feature_id);
    // Re-enabling with the same state makes it explicit and runs the validation that a path
    // change alone does not.
    if (!vmod_resource_set(s->runtime, package_id, feature_id, resource_id, path) ||
        !vmod_enable(s->runtime, package_id, feature_id, enabled ? 1 : 0))
        return fail(s);
    return 1;
}

int mod_install(void* ud, const char* archive_path) {
    ModState* s = state_of(ud);
    if (!s) return 0;
    int r = vmod_install(s->runtime, archive_path);
    // The runtime's non-zero answer is passed on unchanged rather than reduced to 1.
    return r ? r : fail(s);
}

int mod_commit(void* ud, const char* game_path) {
    ModState* s = state_of(ud);
    if (!s) return 0;
    // The host's settings are saved before the runtime commits. A failed save returns without
    // fail, which would overwrite the reason for it with the runtime's error text.
    if (!save_mod_state(*s)) return 0;
    // With no game chosen, saving the settings is the whole job and counts as success.
    if (!game_path || !game_path[0]) return 1;
    if (!vmod_commit(s->runtime, game_path)) return fail(s);
    return 1;
}

const char* mod_last_error(void* ud) {
    ModState* s = state_of(ud);
    // The pointer leads into last_error itself, so the caller must read or copy it before another
    // call changes that string.
    return s ? s->last_error.c_str() : "";
}

} // namespace

void mod_provider_fill(VortiqLauncherCModProvider* table, ModState* state) {
    // Zeroing first leaves every slot this host does not provide null.
    std::memset(table, 0, sizeof *table);
    table->user_data = state;
    table->install = mod_install;
    table->commit = mod_commit;
    table->last_error = mod_last_error;
    table->feature_count = mod_feature_count;
    table->feature_get = mod_feature_get;
    table->option_get = catalog_option_get;
    table->choice_get = catalog_choice_get;
    table->feature_enable = mod_enable_with_catalog;
    table->option_set = catalog_set_option;
    table->diagnostic_count = catalog_diagnostic_count;
    table->diagnostic_get = catalog_diagnostic_get;
    table->package_extension = ".vmod";
    table->package_description = "Nintendo DS mod package";
    // The same function as the commit slot, so both save the settings before the runtime commits.
    table->match_commit = mod_commit;
    table->resource_count = catalog_resource_count;
    table->resource_get = catalog_resource_get;
    table->resource_set = catalog_resource_set;
}

int nds_persist_setup(void* user_data, const char* game_path, const char* bios_path) {
    ModState* s = state_of(user_data);
    if (!s) return 1;
    // An empty or null game path keeps the stored one, whereas the BIOS path is replaced each
    // time, so null clears it.
    if (game_path && game_path[0]) s->rom_path = game_path;
    s->bios_path = text(bios_path);
    // The result runs opposite to the table's slots: 0 means success here.
    return save_mod_state(*s) ? 0 : 1;
}
