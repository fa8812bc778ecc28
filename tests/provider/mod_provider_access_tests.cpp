// The library's side of the provider table: which members switch which parts on, the
// zero-fill and terminator rule of every get, and the error note.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/ui/mods/mod_provider_access.h"

namespace {

// Checks the library's wrappers against a made-up host whose C callbacks are plugged into a
// provider table. A Host object travels through user_data: tests set its counts and error text,
// the callbacks read them, and the feature getters count their calls in it. ds_like_table builds
// the usual starting table, and a test then replaces or clears single members before asking a
// wrapper. The callbacks for author links read g_claimed_links instead of the Host, so that value
// must be set before the get.
struct Host {
    const char* error = nullptr;
    int features = 0;
    int presets = 0;
    int gets = 0;
};

// Valid only while user_data really points at a live Host, so each test declares its Host before
// the table that refers to it.
Host* host_of(void* ud) { return static_cast<Host*>(ud); }

int count_features(void* ud) { return host_of(ud)->features; }
int count_presets(void* ud) { return host_of(ud)->presets; }
const char* error_text(void* ud) { return host_of(ud)->error; }

// A careless host: fills every byte and leaves no terminator anywhere.
int fill_without_terminators(void* ud, int index, VortiqLauncherCModFeature* out) {
    ++host_of(ud)->gets;
    // This overwrites the number fields as well as the texts, so the record handed back depends
    // entirely on what the wrapper repairs afterwards.
    std::memset(out, 'x', sizeof *out);
    // Index 1 is refused after the record has already been filled, which gives the tests a failed
    // get with a dirty record.
    return index == 0;
}

// Reports through its return value: 1 if the record arrived zeroed, 0 at the first other byte. It
// looks at raw bytes, padding included, so clearing the fields one by one might not be enough to
// pass.
int peek_zeroed(void* ud, int, VortiqLauncherCModFeature* out) {
    ++host_of(ud)->gets;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(out);
    for (size_t i = 0; i < sizeof *out; ++i)
        if (bytes[i] != 0) return 0;
    return 1;
}

// These stubs exist to make a member non-null with the right signature. The tests of offered parts
// ask which members are filled, so the arguments are ignored and the answers are fixed.
int any_enable(void*, const char*, const char*, int) { return 1; }
int any_commit(void*, const char*) { return 1; }
int any_option_get(void*, const char*, const char*, int, VortiqLauncherCModOption*) { return 1; }
int any_option_set(void*, const char*, const char*, const char*, const char*) { return 1; }
int any_resource_count(void*, const char*, const char*) { return 1; }
int any_resource_get(void*, const char*, const char*, int, VortiqLauncherCModResource*) {
    return 1;
}
int any_resource_set(void*, const char*, const char*, const char*, const char*) { return 1; }
int any_diag_count(void*, const char*, const char*) { return 1; }
int any_diag_get(void*, const char*, const char*, int, VortiqLauncherCModDiagnostic*) { return 1; }
int any_install(void*, const char*) { return 1; }
int any_package_count(void*) { return 1; }
int any_package_get(void*, int, VortiqLauncherCModPackage*) { return 1; }
int any_prepare(void*, const char*, VortiqLauncherCModReportFn, void*) { return 1; }
int any_prepare_status(void*, const char*) { return 1; }
uint64_t any_revision(void*) { return 1; }
int any_preset_get(void*, int, VortiqLauncherCModPreset*) { return 1; }
// Returns null, and the presets part is still expected to be offered, so a missing current preset
// is not the same as a missing member.
const char* any_preset_current(void*) { return nullptr; }
int any_preset_apply(void*, const char*, VortiqLauncherCSettings*) { return 1; }

// The members the DS host fills.
VortiqLauncherCModProvider ds_like_table(Host* h) {
    // The braces set every member to null or zero. The tests depend on that, since a null member
    // is how a host says it lacks a part.
    VortiqLauncherCModProvider p{};
    p.user_data = h;
    p.install = any_install;
    p.commit = any_commit;
    p.last_error = error_text;
    p.feature_count = count_features;
    // The default getter is the strict one, so it accepts a get only if the wrapper cleared the
    // record first. Tests that need other behavior replace it.
    p.feature_get = peek_zeroed;
    p.option_get = any_option_get;
    p.feature_enable = any_enable;
    p.option_set = any_option_set;
    p.diagnostic_count = any_diag_count;
    p.diagnostic_get = any_diag_get;
    p.package_extension = ".vmod";
    p.package_description = "Nintendo DS mod package";
    p.match_commit = any_commit;
    p.resource_count = any_resource_count;
    p.resource_get = any_resource_get;
    p.resource_set = any_resource_set;
    return p;
}

TEST(ModProviderOffers, DsHostTableSwitchesOnItsPartsOnly) {
    // The Host reports zero features, yet the features part is expected to be on. Parts depend on
    // which members are filled, not on how much the host has to list.
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    struct Case {
        ModProviderPart part;
        bool offered;
    };
    const Case cases[] = {
        {ModProviderPart::features, true},
        {ModProviderPart::install, true},
        {ModProviderPart::options, true},
        {ModProviderPart::files, true},
        {ModProviderPart::validation, true},
        {ModProviderPart::commit, true},
        {ModProviderPart::match_commit, true},
        {ModProviderPart::packages, false},
        {ModProviderPart::package_options, false},
        {ModProviderPart::versions, false},
        {ModProviderPart::remove, false},
        {ModProviderPart::load_failures, false},
        {ModProviderPart::quick_switch, false},
        {ModProviderPart::presets, false},
        {ModProviderPart::background_prepare, false},
        {ModProviderPart::eager_prepare, false},
        {ModProviderPart::managed_import, false},
    };
    // The loop has no names to print, so a failure shows the part's number in the enum.
    for (const auto& c : cases)
        EXPECT_EQ(mod_provider_offers(&p, c.part), c.offered) << static_cast<int>(c.part);
}

TEST(ModProviderOffers, MissingMemberHidesItsPart) {
    Host h;
    struct Case {
        const char* name;
        // Edits the fresh table of its row. Null has a special meaning: that row tests a missing
        // table, not an unchanged one.
        void (*change)(VortiqLauncherCModProvider&);
        ModProviderPart part;
        bool offered;
    };
    const Case cases[] = {
        {"no table", nullptr, ModProviderPart::features, false},
        {"features without enable",
         [](VortiqLauncherCModProvider& p) { p.feature_enable = nullptr; },
         ModProviderPart::features, false},
        {"options without set", [](VortiqLauncherCModProvider& p) { p.option_set = nullptr; },
         ModProviderPart::options, false},
        {"files through import alone",
         [](VortiqLauncherCModProvider& p) {
             p.resource_set = nullptr;
             // The files part needs one way to store a choice, either resource_set or
             // import_resource. This row removes the first and supplies the second; the next row
             // removes the first alone and the part goes off.
             p.import_resource = [](void*, const char*, const char*, const char*, const char*,
                                    const char*, VortiqLauncherCModImportProgressFn, void*, char*,
                                    int) { return 1; };
         },
         ModProviderPart::files, true},
        {"files with neither set nor import",
         [](VortiqLauncherCModProvider& p) { p.resource_set = nullptr; }, ModProviderPart::files,
         false},
        {"packages pane",
         [](VortiqLauncherCModProvider& p) {
             p.package_count = any_package_count;
             p.package_get = any_package_get;
         },
         ModProviderPart::packages, true},
        {"background with prepare_ahead alone",
         [](VortiqLauncherCModProvider& p) { p.prepare_ahead = 1; },
         ModProviderPart::background_prepare, true},
        {"background with prepare_with_progress",
         [](VortiqLauncherCModProvider& p) { p.prepare_with_progress = any_prepare; },
         ModProviderPart::background_prepare, true},
        {"background needs commit",
         [](VortiqLauncherCModProvider& p) {
             // prepare_ahead is enough by itself in an earlier row, so clearing commit is what
             // switches the part off here.
             p.prepare_ahead = 1;
             p.commit = nullptr;
         },
         ModProviderPart::background_prepare, false},
        {"eager needs status and revision",
         [](VortiqLauncherCModProvider& p) { p.prepare_with_progress = any_prepare; },
         ModProviderPart::eager_prepare, false},
        {"eager with status and revision",
         [](VortiqLauncherCModProvider& p) {
             // The row before this one sets prepare_with_progress alone and is refused, so the
             // status and revision members are what make the difference.
             p.prepare_with_progress = any_prepare;
             p.prepare_status = any_prepare_status;
             p.catalog_revision = any_revision;
         },
         ModProviderPart::eager_prepare, true},
        {"presets need all four",
         [](VortiqLauncherCModProvider& p) {
             // The one left out is preset_current. Three of four members are not enough, even
             // though the missing one only tells which preset is active.
             p.preset_count = count_presets;
             p.preset_get = any_preset_get;
             p.preset_apply = any_preset_apply;
         },
         ModProviderPart::presets, false},
        {"presets with all four",
         [](VortiqLauncherCModProvider& p) {
             p.preset_count = count_presets;
             p.preset_get = any_preset_get;
             p.preset_current = any_preset_current;
             p.preset_apply = any_preset_apply;
         },
         ModProviderPart::presets, true},
    };
    for (const auto& c : cases) {
        // Built anew in each round, so a member cleared for one row is back for the next.
        VortiqLauncherCModProvider p = ds_like_table(&h);
        if (c.change) c.change(p);
        EXPECT_EQ(mod_provider_offers(c.change ? &p : nullptr, c.part), c.offered) << c.name;
    }
}

TEST(ModProviderGet, ZeroFillsTheRecordBeforeTheHostSeesIt) {
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    VortiqLauncherCModFeature f;
    // Fills the record with a non-zero pattern, so the zeros that peek_zeroed looks for can come
    // only from the wrapper.
    std::memset(&f, 0x5A, sizeof f);
    EXPECT_TRUE(mod_provider_feature_get(&p, 0, &f));
    // The host is asked once per get, without a trial call.
    EXPECT_EQ(h.gets, 1);
}

TEST(ModProviderGet, ForcesTerminatorsAfterAHostThatLeftNone) {
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    p.feature_get = fill_without_terminators;
    VortiqLauncherCModFeature f;
    ASSERT_TRUE(mod_provider_feature_get(&p, 0, &f));
    // The host wrote no terminator, so a length of exactly the field size minus one shows that the
    // last byte was set and nothing before it was lost.
    EXPECT_EQ(std::strlen(f.id), sizeof f.id - 1);
    EXPECT_EQ(std::strlen(f.status), sizeof f.status - 1);
    // The last of the eight link slots, nested inside an array, which shows that the rule reaches
    // beyond the top-level text fields.
    EXPECT_EQ(std::strlen(f.author_links[7].url), sizeof f.author_links[7].url - 1);
    // A refused index is terminated too, so a caller that draws it anyway stays in bounds.
    EXPECT_FALSE(mod_provider_feature_get(&p, 1, &f));
    EXPECT_EQ(std::strlen(f.category), sizeof f.category - 1);
}

// Shared by the two callbacks below, which ignore their user data. It keeps its value between
// calls, so a test has to set it before each use.
int g_claimed_links = 0;

int claim_feature_links(void*, int, VortiqLauncherCModFeature* out) {
    out->author_link_count = g_claimed_links;
    return 1;
}

int claim_package_links(void*, int, VortiqLauncherCModPackage* out) {
    out->author_link_count = g_claimed_links;
    return 1;
}

TEST(ModProviderGet, AuthorLinkCountStaysWithinTheRecord) {
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    p.feature_get = claim_feature_links;
    p.package_get = claim_package_links;
    struct Case {
        int claimed;
        int kept;
    };
    // The record has room for 8 links. A claim of 9 is cut to 8 and -1 becomes 0, so a loop up to
    // author_link_count cannot run past the array.
    const Case cases[] = {{0, 0}, {3, 3}, {8, 8}, {9, 8}, {0x7FFFFFFF, 8}, {-1, 0}};
    for (const Case& c : cases) {
        g_claimed_links = c.claimed;
        VortiqLauncherCModFeature f;
        VortiqLauncherCModPackage pkg;
        ASSERT_TRUE(mod_provider_feature_get(&p, 0, &f));
        ASSERT_TRUE(mod_provider_package_get(&p, 0, &pkg));
        EXPECT_EQ(f.author_link_count, c.kept) << c.claimed;
        EXPECT_EQ(pkg.author_link_count, c.kept) << c.claimed;
    }
}

TEST(ModProviderGet, MissingMemberCallsNothing) {
    // The table has no members and no user data, so a wrapper that called through without checking
    // would jump to a null pointer. A null table gets the same answers: false from a get, 0 from a
    // count.
    VortiqLauncherCModProvider p{};
    VortiqLauncherCModFeature f;
    VortiqLauncherCModPreset preset;
    EXPECT_FALSE(mod_provider_feature_get(&p, 0, &f));
    EXPECT_FALSE(mod_provider_preset_get(&p, 0, &preset));
    EXPECT_FALSE(mod_provider_feature_get(nullptr, 0, &f));
    EXPECT_EQ(mod_provider_feature_count(&p), 0);
    EXPECT_EQ(mod_provider_resource_count(nullptr, "a", "b"), 0);
}

TEST(ModProviderCounts, NegativeAndOutOfRangeAnswersCountAsNone) {
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    p.preset_count = count_presets;
    struct Case {
        int host_features;
        int features;
        int host_presets;
        int presets;
    };
    // Negative counts become 0 for both lists. Presets have an upper limit as well: 64 passes, but
    // 65 gives 0 and not 64, unlike the author link count, which is cut to its limit. Features
    // show no such limit here.
    const Case cases[] = {
        {4, 4, 1, 1}, {-3, 0, 0, 0}, {0, 0, 64, 64}, {7, 7, 65, 0}, {1, 1, -1, 0},
    };
    for (const auto& c : cases) {
        // The table holds a pointer to h, so new numbers take effect without building it again.
        h.features = c.host_features;
        h.presets = c.host_presets;
        EXPECT_EQ(mod_provider_feature_count(&p), c.features);
        EXPECT_EQ(mod_provider_preset_count(&p), c.presets);
    }
}

TEST(ModProviderTexts, EmptyExtensionFallsBackToTheLibraryDefault) {
    Host h;
    VortiqLauncherCModProvider p = ds_like_table(&h);
    EXPECT_STREQ(mod_provider_package_extension(&p), ".vmod");
    EXPECT_STREQ(mod_provider_package_description(&p), "Nintendo DS mod package");
    // An empty text and a null pointer lead to the same fallback. The default extension differs
    // from this host's, so a host with its own archive type has to fill both members.
    p.package_extension = "";
    p.package_description = nullptr;
    EXPECT_STREQ(mod_provider_package_extension(&p), ".psxbundle");
    EXPECT_STREQ(mod_provider_package_description(&p), "PSXVortiq mod package (.psxbundle)");
}

TEST(ModNoteError, UsesLastErrorOrTheFixedText) {
    // Both tables point at this one Host, so setting h.error once per row is enough, and the table
    // without last_error must ignore that text.
    Host h;
    VortiqLauncherCModProvider with = ds_like_table(&h);
    VortiqLauncherCModProvider without = ds_like_table(&h);
    without.last_error = nullptr;
    // Needs to outlive the cases, because the last row keeps a pointer into it. Its 400 characters
    // exceed the 256-byte buffer, which leaves 255 and the terminator.
    const std::string long_reason(400, 'r');
    struct Case {
        const char* name;
        const VortiqLauncherCModProvider* p;
        const char* error;
        std::string expected;
    };
    const Case cases[] = {
        {"reason shown", &with, "Unknown package feature.", "Unknown package feature."},
        {"null text", &with, nullptr, "The mod operation failed."},
        {"empty text", &with, "", "The mod operation failed."},
        {"no member", &without, "ignored", "The mod operation failed."},
        {"no provider", nullptr, "ignored", "The mod operation failed."},
        {"long reason cut to 255", &with, long_reason.c_str(), std::string(255, 'r')},
    };
    for (const auto& c : cases) {
        h.error = c.error;
        char status[256];
        // With no zero byte left in the buffer, the string built below ends in the right place
        // only if mod_note_error writes its own terminator.
        std::memset(status, 'x', sizeof status);
        mod_note_error(c.p, status, sizeof status);
        EXPECT_EQ(std::string(status), c.expected) << c.name;
    }
}

} // namespace
