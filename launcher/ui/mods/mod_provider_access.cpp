// The provider is outside code: a host may leave texts unterminated, answer counts below
// zero or claim more author links than the record holds, so every record is terminated here
// after each fill and counts are clamped.
#include "launcher/ui/mods/mod_provider_access.h"

#include <cstring>

#include "platform/text_copy.h"

// Calls the host's table of function pointers for the mod screens and keeps no state of its own. A
// count wrapper returns zero when its pointer is missing, otherwise the host's answer with
// unusable values turned into zero. A get wrapper tests its pointer and hands fetch a lambda;
// fetch clears the caller's record, runs the lambda and then the end_texts overload that matches
// the record type, so control returns to the caller after the repair. mod_provider_offers answers
// from which members are set, without calling the host. The last functions supply default texts
// where the host gives none.
template <size_t N>
static void end_text(char (&text)[N]) {
    // N is deduced from the array itself, so a plain pointer does not compile here. A shorter text
    // is unchanged; an array of 4 filled with "abcd" loses its last byte and reads "abc".
    text[N - 1] = '\0';
}

static void end_texts(VortiqLauncherCModAuthorLink& r) {
    end_text(r.name);
    end_text(r.url);
}

// The view walks author_links up to this count.
template <size_t N>
static void bound_links(int32_t& count, const VortiqLauncherCModAuthorLink (&)[N]) {
    // N comes from the record's own array, so the limit follows its declaration: with 8 entries, a
    // claim of 12 becomes 8 and -1 becomes 0.
    if (count < 0) count = 0;
    if (count > static_cast<int32_t>(N)) count = static_cast<int32_t>(N);
}

// Nothing checks that this list is complete: a text array added to the record needs its own
// end_text line here, or it reaches the views as the host left it. The same holds for the other
// overloads.
static void end_texts(VortiqLauncherCModFeature& r) {
    end_text(r.id);
    end_text(r.package_id);
    end_text(r.version);
    end_text(r.package_name);
    end_text(r.name);
    end_text(r.author);
    // Walks the whole array rather than the claimed count, so the links are terminated whatever
    // the count says and the order of this loop and bound_links does not matter.
    for (auto& link : r.author_links) end_texts(link);
    bound_links(r.author_link_count, r.author_links);
    end_text(r.description);
    end_text(r.source_name);
    end_text(r.source_url);
    end_text(r.category);
    end_text(r.status);
}

// Serves both feature options and package options, which share this record type.
static void end_texts(VortiqLauncherCModOption& r) {
    end_text(r.id);
    end_text(r.label);
    end_text(r.description);
    end_text(r.group);
    end_text(r.value);
    end_text(r.default_value);
}

static void end_texts(VortiqLauncherCModChoice& r) {
    end_text(r.value);
    end_text(r.label);
}

static void end_texts(VortiqLauncherCModResource& r) {
    end_text(r.id);
    end_text(r.label);
    end_text(r.description);
    end_text(r.path);
    end_text(r.status);
    end_text(r.file_patterns);
    end_text(r.file_description);
    end_text(r.kind);
}

// Also used for the entries of mod_provider_unloadable_get, which come in the same record type.
static void end_texts(VortiqLauncherCModDiagnostic& r) {
    end_text(r.key);
    end_text(r.message);
    end_text(r.other_package_id);
    end_text(r.other_feature_id);
}

static void end_texts(VortiqLauncherCModPackage& r) {
    end_text(r.id);
    end_text(r.version);
    end_text(r.name);
    end_text(r.author);
    for (auto& link : r.author_links) end_texts(link);
    bound_links(r.author_link_count, r.author_links);
    end_text(r.description);
    end_text(r.license);
    end_text(r.source_name);
    end_text(r.source_url);
    end_text(r.problem);
}

static void end_texts(VortiqLauncherCModVersion& r) { end_text(r.version); }

static void end_texts(VortiqLauncherCModPreset& r) {
    end_text(r.id);
    end_text(r.label);
    end_text(r.description);
}

// Zero the record, let the host fill it, terminate it. The host's answer decides the result.
template <typename Record, typename Fill>
static bool fetch(Record* out, Fill fill) {
    // A null record ends the call before the host is reached, so the host is not handed a null out
    // pointer through fetch.
    if (out == nullptr) return false;
    // Callers may reuse one record over many indexes, as diagnostic_sibling does; without the
    // clearing, fields the host leaves unwritten would show the previous entry. Clearing by bytes
    // requires the records to stay plain C structs.
    std::memset(out, 0, sizeof *out);
    // The answer is kept rather than returned at once, so that the texts are terminated after a
    // refusal too; a host may have written part of the record before answering 0. Any nonzero
    // answer counts as success.
    bool ok = fill() != 0;
    end_texts(*out);
    return ok;
}

// Turns -3 into 0 and leaves 12 as 12. There is no upper limit, so a loop over the result runs as
// long as the host claims.
static int count_of(int n) { return n > 0 ? n : 0; }

// A part is offered when the members it needs are set together; half a set, such as a count
// without its get, counts as not offered. This says nothing about whether a later call will
// succeed.
bool mod_provider_offers(const VortiqLauncherCModProvider* p, ModProviderPart part) {
    if (p == nullptr) return false;
    switch (part) {
    // Stricter than the feature wrappers: a host without feature_enable does not offer this part,
    // yet its features can still be counted and fetched.
    case ModProviderPart::features: return p->feature_count && p->feature_get && p->feature_enable;
    case ModProviderPart::install: return p->install != nullptr;
    case ModProviderPart::options: return p->option_get && p->option_set;
    case ModProviderPart::files:
        // One way of supplying a file is enough, either resource_set or import_resource; listing
        // the files is needed in both cases.
        return p->resource_count && p->resource_get && (p->resource_set || p->import_resource);
    case ModProviderPart::validation: return p->diagnostic_count && p->diagnostic_get;
    case ModProviderPart::packages: return p->package_count && p->package_get;
    case ModProviderPart::package_options:
        return p->package_option_get && p->package_choice_get && p->package_set_option;
    case ModProviderPart::versions:
        return p->package_version_count && p->package_version_get && p->package_select_version;
    case ModProviderPart::remove: return p->package_remove != nullptr;
    case ModProviderPart::load_failures: return p->unloadable_count && p->unloadable_get;
    case ModProviderPart::quick_switch: return p->set_quick != nullptr;
    case ModProviderPart::presets:
        return p->preset_count && p->preset_get && p->preset_current && p->preset_apply;
    case ModProviderPart::commit: return p->commit != nullptr;
    case ModProviderPart::background_prepare:
        // Either a progress-reporting prepare function or a nonzero prepare_ahead will do, but
        // commit is required with both.
        return p->commit && (p->prepare_with_progress || p->prepare_ahead != 0);
    case ModProviderPart::eager_prepare:
        // Builds on the background_prepare test, so commit is required here as well; a change to
        // that case changes this one.
        return mod_provider_offers(p, ModProviderPart::background_prepare) && p->prepare_status &&
               p->catalog_revision;
    case ModProviderPart::managed_import: return p->import_resource != nullptr;
    case ModProviderPart::match_commit: return p->match_commit != nullptr;
    }
    // Reached for a value outside the enumerators. Leaving out a default case lets compilers warn
    // when a new part has no case.
    return false;
}

int mod_provider_feature_count(const VortiqLauncherCModProvider* p) {
    return p && p->feature_count ? count_of(p->feature_count(p->user_data)) : 0;
}

// The index goes to the host as it is, without a comparison with the count, so a false answer is
// how a bad index shows. The other get wrappers do the same.
bool mod_provider_feature_get(const VortiqLauncherCModProvider* p, int index,
                              VortiqLauncherCModFeature* out) {
    if (!p || !p->feature_get) return false;
    return fetch(out, [&] { return p->feature_get(p->user_data, index, out); });
}

bool mod_provider_option_get(const VortiqLauncherCModProvider* p, const char* package_id,
                             const char* feature_id, int index, VortiqLauncherCModOption* out) {
    if (!p || !p->option_get) return false;
    return fetch(out,
                 [&] { return p->option_get(p->user_data, package_id, feature_id, index, out); });
}

// The options part does not test choice_get, so a host can offer options and still have no choices
// here; each index then gives false.
bool mod_provider_choice_get(const VortiqLauncherCModProvider* p, const char* package_id,
                             const char* feature_id, const char* option_id, int index,
                             VortiqLauncherCModChoice* out) {
    if (!p || !p->choice_get) return false;
    return fetch(out, [&] {
        return p->choice_get(p->user_data, package_id, feature_id, option_id, index, out);
    });
}

int mod_provider_diagnostic_count(const VortiqLauncherCModProvider* p, const char* package_id,
                                  const char* feature_id) {
    if (!p || !p->diagnostic_count) return 0;
    return count_of(p->diagnostic_count(p->user_data, package_id, feature_id));
}

bool mod_provider_diagnostic_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                 const char* feature_id, int index,
                                 VortiqLauncherCModDiagnostic* out) {
    if (!p || !p->diagnostic_get) return false;
    return fetch(
        out, [&] { return p->diagnostic_get(p->user_data, package_id, feature_id, index, out); });
}

int mod_provider_resource_count(const VortiqLauncherCModProvider* p, const char* package_id,
                                const char* feature_id) {
    if (!p || !p->resource_count) return 0;
    return count_of(p->resource_count(p->user_data, package_id, feature_id));
}

bool mod_provider_resource_get(const VortiqLauncherCModProvider* p, const char* package_id,
                               const char* feature_id, int index, VortiqLauncherCModResource* out) {
    if (!p || !p->resource_get) return false;
    return fetch(out,
                 [&] { return p->resource_get(p->user_data, package_id, feature_id, index, out); });
}

int mod_provider_package_count(const VortiqLauncherCModProvider* p) {
    return p && p->package_count ? count_of(p->package_count(p->user_data)) : 0;
}

bool mod_provider_package_get(const VortiqLauncherCModProvider* p, int index,
                              VortiqLauncherCModPackage* out) {
    if (!p || !p->package_get) return false;
    return fetch(out, [&] { return p->package_get(p->user_data, index, out); });
}

bool mod_provider_package_option_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                     int index, VortiqLauncherCModOption* out) {
    if (!p || !p->package_option_get) return false;
    return fetch(out, [&] { return p->package_option_get(p->user_data, package_id, index, out); });
}

bool mod_provider_package_choice_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                     const char* option_id, int index,
                                     VortiqLauncherCModChoice* out) {
    if (!p || !p->package_choice_get) return false;
    return fetch(out, [&] {
        return p->package_choice_get(p->user_data, package_id, option_id, index, out);
    });
}

int mod_provider_package_version_count(const VortiqLauncherCModProvider* p,
                                       const char* package_id) {
    if (!p || !p->package_version_count) return 0;
    return count_of(p->package_version_count(p->user_data, package_id));
}

bool mod_provider_package_version_get(const VortiqLauncherCModProvider* p, const char* package_id,
                                      int index, VortiqLauncherCModVersion* out) {
    if (!p || !p->package_version_get) return false;
    return fetch(out, [&] { return p->package_version_get(p->user_data, package_id, index, out); });
}

int mod_provider_unloadable_count(const VortiqLauncherCModProvider* p) {
    return p && p->unloadable_count ? count_of(p->unloadable_count(p->user_data)) : 0;
}

bool mod_provider_unloadable_get(const VortiqLauncherCModProvider* p, int index,
                                 VortiqLauncherCModDiagnostic* out) {
    if (!p || !p->unloadable_get) return false;
    return fetch(out, [&] { return p->unloadable_get(p->user_data, index, out); });
}

int mod_provider_preset_count(const VortiqLauncherCModProvider* p) {
    if (!p || !p->preset_count) return 0;
    int n = p->preset_count(p->user_data);
    // Unlike count_of, an excessive answer is dropped, not cut: 64 stays 64, but 65 gives 0.
    return n >= 1 && n <= 64 ? n : 0;
}

bool mod_provider_preset_get(const VortiqLauncherCModProvider* p, int index,
                             VortiqLauncherCModPreset* out) {
    if (!p || !p->preset_get) return false;
    return fetch(out, [&] { return p->preset_get(p->user_data, index, out); });
}

// Returns the host's own pointer or a literal, not a copy, so the caller must neither free nor
// change it. The test of the first character makes an empty text fall back to the default too.
const char* mod_provider_package_extension(const VortiqLauncherCModProvider* p) {
    if (p && p->package_extension && p->package_extension[0]) return p->package_extension;
    return ".psxbundle";
}

const char* mod_provider_package_description(const VortiqLauncherCModProvider* p) {
    if (p && p->package_description && p->package_description[0]) return p->package_description;
    return "PSXVortiq mod package (.psxbundle)";
}

void mod_note_error(const VortiqLauncherCModProvider* p, char* status, size_t cap) {
    // The host is asked at the time of this call, so report a failure before making another
    // provider call that may replace its text. The pointer stays the host's and is copied on the
    // next line.
    const char* why = p && p->last_error ? p->last_error(p->user_data) : nullptr;
    plat_text_copy(status, cap, why && why[0] ? why : "The mod operation failed.");
}
