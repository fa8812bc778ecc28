// The host's provider through its real table, read the way the Mods view reads it: count
// first, then each index into a zeroed record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "launcher/ui/mods/mod_provider_access.h"
#include "modrt/vmod.h"
#include "tests/provider/provider_fixture.h"

namespace {

// Drives the host's provider table through changes, installs and commits, and checks both what the
// table reports back and which files land on disk. A test that needs packages calls add_package
// before open_mods and uses the table after that. The table's user_data is state, so a test can
// set a field of state directly and then act through the table. Four built-in features come first,
// so package features start at index 4. list_features leaves out records the provider refuses, so
// a position in its result equals the provider's index only while nothing before it was refused.
std::vector<VortiqLauncherCModFeature> list_features(const VortiqLauncherCModProvider& p) {
    std::vector<VortiqLauncherCModFeature> out;
    int n = mod_provider_feature_count(&p);
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f;
        if (mod_provider_feature_get(&p, i, &f)) out.push_back(f);
    }
    return out;
}

// Goes through mod_note_error rather than the table's own last_error, so the tests compare the
// text a user would be shown. The buffer holds 255 characters and a terminator, and a provider
// without a reason yields the library's fixed failure text instead of an empty string.
std::string last_error(const VortiqLauncherCModProvider& p) {
    char status[256];
    mod_note_error(&p, status, sizeof status);
    return status;
}

// alpha spells out its fields, while beta leaves out description, group and default_enabled so
// that the defaults can be checked. The option's step of 2 from a minimum of 0 matters too: 4 is
// accepted later, but 3 is refused although it lies between 0 and 10.
const char* kTwoFeatures = R"(
[[feature]]
id = "alpha"
name = "Alpha"
description = "First feature"
group = "Gameplay"
default_enabled = true
channel = "experimental"

[[feature]]
id = "beta"
name = "Beta"
channel = "developer"

[[option]]
feature = "alpha"
id = "speed"
label = "Speed"
type = "integer"
default = 2
min = 0
max = 10
step = 2
)";

TEST_F(ProviderTest, EmptyCatalogListsTheFourBuiltinsInOrder) {
    open_mods();
    ASSERT_EQ(mod_provider_feature_count(&table), 4);
    auto features = list_features(table);
    ASSERT_EQ(features.size(), 4u);
    // The order is part of the check, since other tests address package features by a fixed index
    // after these four. A new built-in would shift index 4 and the counts of 5 and 6 used further
    // down.
    const char* ids[] = {"widescreen", "zenko-controls", "hd-rendering", "diagnostics"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(features[i].id, ids[i]);
    VortiqLauncherCModFeature f;
    // Index 4 is one past the last built-in and -1 lies below the first, so both ends of the range
    // must be refused.
    EXPECT_FALSE(mod_provider_feature_get(&table, 4, &f));
    EXPECT_FALSE(mod_provider_feature_get(&table, -1, &f));
    VortiqLauncherCModOption o;
    VortiqLauncherCModResource r;
    VortiqLauncherCModDiagnostic d;
    // Unknown ids give a plain false from the gets and 0 from the counts, so a caller can ask
    // about a feature that has gone without checking first.
    EXPECT_FALSE(mod_provider_option_get(&table, "nope", "nope", 0, &o));
    EXPECT_FALSE(mod_provider_resource_get(&table, "nope", "nope", 0, &r));
    EXPECT_FALSE(mod_provider_diagnostic_get(&table, "nope", "nope", 0, &d));
    EXPECT_EQ(mod_provider_resource_count(&table, "nope", "nope"), 0);
    EXPECT_EQ(mod_provider_diagnostic_count(&table, "nope", "nope"), 0);
}

TEST_F(ProviderTest, RuntimeFeaturesFollowTheBuiltins) {
    add_package("pack", "1.0.0", kTwoFeatures, "Pack Name");
    open_mods();
    auto features = list_features(table);
    ASSERT_EQ(features.size(), 6u);
    // Index 4 is the first entry after the four built-ins, and the features of one package keep
    // the order of its manifest: alpha, then beta.
    const VortiqLauncherCModFeature& a = features[4];
    EXPECT_STREQ(a.id, "alpha");
    EXPECT_STREQ(a.package_id, "pack");
    EXPECT_STREQ(a.package_name, "Pack Name");
    EXPECT_STREQ(a.version, "1.0.0");
    EXPECT_STREQ(a.author, "Tester");
    EXPECT_STREQ(a.name, "Alpha");
    EXPECT_STREQ(a.description, "First feature");
    EXPECT_STREQ(a.category, "Gameplay");
    EXPECT_EQ(a.enabled, 1);
    EXPECT_EQ(a.option_count, 1);
    // The channel text reaches the record as a number: "experimental" becomes 1 here and
    // "developer" becomes 2 for beta.
    EXPECT_EQ(a.tier, 1);
    EXPECT_EQ(a.has_diagnostics, 0);
    EXPECT_STREQ(a.status, "");
    const VortiqLauncherCModFeature& b = features[5];
    EXPECT_STREQ(b.id, "beta");
    // beta names no group, so its category falls back to "General", and without default_enabled it
    // starts switched off.
    EXPECT_STREQ(b.category, "General");
    EXPECT_EQ(b.enabled, 0);
    EXPECT_EQ(b.tier, 2);

    VortiqLauncherCModOption o;
    ASSERT_TRUE(mod_provider_option_get(&table, "pack", "alpha", 0, &o));
    EXPECT_STREQ(o.id, "speed");
    // The record carries the value as text even for an integer option, so the manifest's 2 comes
    // back as "2", while the bounds and the step stay numbers.
    EXPECT_STREQ(o.value, "2");
    EXPECT_EQ(o.kind, VORTIQ_MOD_OPTION_INT);
    EXPECT_EQ(o.maximum, 10);
    EXPECT_EQ(o.step, 2);
    // alpha declares one option, so index 1 is already past the end.
    EXPECT_FALSE(mod_provider_option_get(&table, "pack", "alpha", 1, &o));
}

TEST_F(ProviderTest, TextsAreCutToCapacityAtWholeCharacters) {
    // 127 bytes of room in the package name: 63 two-byte characters fit, the 64th does not.
    std::string name;
    // Seventy characters of two bytes make 140 bytes, more than the field holds. Because 127 is
    // odd, a plain byte cut would keep the first half of the 64th character and leave invalid
    // UTF-8.
    for (int i = 0; i < 70; ++i) name += "\xC3\xA9";
    std::string description(700, 'd');
    add_package(
        "pack", "1.0.0",
        "[[feature]]\nid = \"alpha\"\nname = \"Alpha\"\ndescription = \"" + description + "\"\n",
        name);
    open_mods();
    VortiqLauncherCModFeature f;
    ASSERT_TRUE(mod_provider_feature_get(&table, 4, &f));
    // 63 characters of two bytes are 126 bytes, so one byte of room stays unused. The description
    // is plain ASCII and fills its field to the last usable byte, 511 of the 700 given.
    EXPECT_EQ(std::string(f.package_name), name.substr(0, 126));
    EXPECT_EQ(std::string(f.description), description.substr(0, 511));
}

TEST_F(ProviderTest, IdsThatDoNotFitTheirRecordAreNotHandedOut) {
    // A cut id would name a different feature on the way back: "p...p" (96 bytes) cut to 95
    // is the id of the second package.
    const std::string long_id(96, 'p');
    // The two ids differ by a single character at the end, so cutting the longer one would produce
    // exactly this one.
    const std::string short_id(95, 'p');
    const char* feature = "[[feature]]\nid = \"alpha\"\nname = \"Alpha\"\n";
    add_package(long_id, "1.0.0", feature);
    add_package(short_id, "1.0.0", feature);
    open_mods();
    // The count still includes the refused record: four built-ins and two packages make 6, while
    // only 5 can be fetched. A reader therefore has to skip a failed get and go on, as
    // list_features does, and must not take it for the end of the list.
    ASSERT_EQ(mod_provider_feature_count(&table), 6);
    auto features = list_features(table);
    ASSERT_EQ(features.size(), 5u);
    EXPECT_EQ(std::string(features[4].package_id), short_id);
}

// tex has no default_enabled, so it starts off. pack does not say whether it is required and is
// reported as required, while extra opts out. extra also gives no format and is reported as a
// file.
const char* kResources = R"(
[[feature]]
id = "tex"
name = "Textures"

[[resource]]
feature = "tex"
id = "pack"
label = "Texture pack"
format = "folder"

[[resource]]
feature = "tex"
id = "extra"
label = "Extra file"
required = false
file_patterns = "*.bin"
)";

// The steps share one table and build on each other: a path or an enabled state set in one row is
// still in force in the next. Reordering or removing a row changes what the later rows should
// expect.
TEST_F(ProviderTest, ResourceStatusFollowsSelectionStateAndFindings) {
    add_package("hd", "1.0.0", kResources);
    const std::string folder = utf8_of(dir / "textures");
    std::filesystem::create_directories(dir / "textures");
    const std::string extra = file("extra.bin", "x");
    open_mods();
    ASSERT_EQ(mod_provider_resource_count(&table, "hd", "tex"), 2);

    // The -1 and null entries mean "leave alone", which lets a row change one thing and still
    // check both resources afterwards.
    struct Step {
        const char* name;
        int enable;            // -1 leaves the feature as it is
        const char* pack_path; // null leaves the selection
        const char* extra_path;
        const char* pack_status;
        int pack_satisfied;
        const char* extra_status;
        int extra_satisfied;
    };
    const std::string missing = utf8_of(dir / "missing");
    // In the fourth row pack points at a missing folder, so pack shows the finding itself. extra
    // has an existing file but still counts as unsatisfied, because the feature as a whole has an
    // error. Switching the feature off in the fifth row drops the finding although the bad path
    // stays selected.
    const Step steps[] = {
        {"disabled, nothing chosen; a required folder still says file", -1, nullptr, nullptr,
         "Required: select a file", 0, "Not selected", 0},
        {"disabled with a path", -1, folder.c_str(), nullptr, "Selected; checked when enabled", 0,
         "Not selected", 0},
        {"enabled with a path", 1, nullptr, nullptr, "Selected", 1, "Not selected", 0},
        {"a finding that names the resource shows its message", -1, missing.c_str(), extra.c_str(),
         "Folder not found", 0, "Resolve this feature's validation errors", 0},
        {"disabled again: no findings", 0, nullptr, nullptr, "Selected; checked when enabled", 0,
         "Selected; checked when enabled", 0},
    };
    for (const Step& s : steps) {
        // Enabling comes before the paths are set, so a row that did both would have its paths
        // checked against the new state.
        if (s.enable >= 0) {
            ASSERT_EQ(table.feature_enable(table.user_data, "hd", "tex", s.enable), 1);
        }
        if (s.pack_path) {
            ASSERT_EQ(table.resource_set(table.user_data, "hd", "tex", "pack", s.pack_path), 1)
                << last_error(table);
        }
        if (s.extra_path) {
            ASSERT_EQ(table.resource_set(table.user_data, "hd", "tex", "extra", s.extra_path), 1);
        }
        VortiqLauncherCModResource pack, more;
        ASSERT_TRUE(mod_provider_resource_get(&table, "hd", "tex", 0, &pack)) << s.name;
        ASSERT_TRUE(mod_provider_resource_get(&table, "hd", "tex", 1, &more)) << s.name;
        EXPECT_STREQ(pack.status, s.pack_status) << s.name;
        EXPECT_EQ(pack.satisfied, s.pack_satisfied) << s.name;
        EXPECT_STREQ(more.status, s.extra_status) << s.name;
        EXPECT_EQ(more.satisfied, s.extra_satisfied) << s.name;
        EXPECT_STREQ(pack.kind, "folder");
        EXPECT_STREQ(more.kind, "file");
        EXPECT_STREQ(more.file_patterns, "*.bin");
        EXPECT_EQ(pack.required, 1);
        EXPECT_EQ(more.required, 0);
    }
}

TEST_F(ProviderTest, ResourcePathTooLongForTheRecordIsNotCut) {
    add_package("hd", "1.0.0", kResources);
    open_mods();
    // The name alone is 1100 bytes, too long for the record's path field. The selection itself is
    // still accepted, since the limit belongs to the record and not to the stored setting.
    const std::string long_path = utf8_of(dir) + "/" + std::string(1100, 'a');
    ASSERT_EQ(table.resource_set(table.user_data, "hd", "tex", "extra", long_path.c_str()), 1);
    VortiqLauncherCModResource r;
    ASSERT_TRUE(mod_provider_resource_get(&table, "hd", "tex", 1, &r));
    // An empty path with an explanation is returned instead of a shortened one, because a cut path
    // would name some other file.
    EXPECT_STREQ(r.path, "");
    EXPECT_STREQ(r.status, "The selected path is too long to show here.");
}

TEST_F(ProviderTest, ResourceSetRevalidatesAtOnce) {
    add_package("hd", "1.0.0", R"(
[[feature]]
id = "tex"
name = "Textures"
default_enabled = true

[[resource]]
feature = "tex"
id = "pack"
label = "Texture pack"
required = false
)");
    open_mods();
    // The baseline matters: the resource is optional and nothing is selected, so there is no
    // finding yet and the one counted below must come from the new path.
    EXPECT_EQ(mod_provider_diagnostic_count(&table, "hd", "tex"), 0);
    const std::string missing = utf8_of(dir / "nothing.bin");
    ASSERT_EQ(table.resource_set(table.user_data, "hd", "tex", "pack", missing.c_str()), 1);
    // Nothing is committed or reopened between the set and this count, so the set call itself has
    // to refresh the findings. Being optional does not excuse the resource: once a path is chosen,
    // it must exist.
    ASSERT_EQ(mod_provider_diagnostic_count(&table, "hd", "tex"), 1);
    VortiqLauncherCModFeature f;
    ASSERT_TRUE(mod_provider_feature_get(&table, 4, &f));
    // A finding marks the feature and fills its status, but does not switch it off.
    EXPECT_EQ(f.enabled, 1);
    EXPECT_EQ(f.has_diagnostics, 1);
    EXPECT_STREQ(f.status, "File not found");
}

TEST_F(ProviderTest, DiagnosticsAreNumberedPerFeature) {
    add_package("pack", "1.0.0", R"(
[[feature]]
id = "one"
name = "One"
default_enabled = true
requires = "ghost/a, ghost/b"

[[feature]]
id = "two"
name = "Two"
default_enabled = true
requires = "ghost/c"
)");
    open_mods();
    struct Case {
        const char* feature;
        int index;
        bool found;
        const char* key;
    };
    // The package has three findings in total, yet the index starts again at 0 for each feature:
    // ghost/c is index 0 of "two", not index 2. The comma-separated requires list of "one" gives
    // one finding per name, in the order written.
    const Case cases[] = {
        {"one", 0, true, "requires:ghost/a"}, {"one", 1, true, "requires:ghost/b"},
        {"one", 2, false, nullptr},           {"two", 0, true, "requires:ghost/c"},
        {"two", 1, false, nullptr},           {"two", -1, false, nullptr},
    };
    EXPECT_EQ(mod_provider_diagnostic_count(&table, "pack", "one"), 2);
    EXPECT_EQ(mod_provider_diagnostic_count(&table, "pack", "two"), 1);
    for (const Case& c : cases) {
        VortiqLauncherCModDiagnostic d;
        bool found = mod_provider_diagnostic_get(&table, "pack", c.feature, c.index, &d);
        EXPECT_EQ(found, c.found) << c.feature << c.index;
        // Rows that expect no record carry a null key, so they must leave the loop before the
        // string comparisons.
        if (!found) continue;
        EXPECT_EQ(d.severity, 2);
        EXPECT_STREQ(d.key, c.key);
        EXPECT_STREQ(d.message, "Required feature is not enabled.");
    }
    auto features = list_features(table);
    ASSERT_EQ(features.size(), 6u);
    EXPECT_STREQ(features[4].status, "Required feature is not enabled.");
    EXPECT_EQ(features[4].has_diagnostics, 1);
}

TEST_F(ProviderTest, CommitSavesModsIniFirstAndWritesState) {
    add_package("pack", "1.0.0", kTwoFeatures);
    open_mods();
    // Set straight on state, without any table call, to show that commit writes out the launcher's
    // current settings along with the package state.
    state.hd_rendering = false;
    ASSERT_EQ(table.commit(table.user_data, rom_path.c_str()), 1) << last_error(table);
    EXPECT_NE(read(state.settings_path).find("hd_rendering=false\n"), std::string::npos);
    std::string saved = read(mods_root / "state.toml");
    std::erase(saved, '\r'); // written in text mode: CR LF on Windows
    // rfind with position 0 can match only at the very start, so this checks that the version line
    // opens the file.
    EXPECT_EQ(saved.rfind("format_version = 1\n", 0), 0u);
    EXPECT_NE(saved.find("id = \"alpha\"\nenabled = true\n"), std::string::npos);
}

TEST_F(ProviderTest, CommitWithoutGamePathSavesSettingsOnly) {
    open_mods();
    const struct {
        const char* name;
        const char* path;
    } cases[] = {{"empty", ""}, {"null", nullptr}};
    for (const auto& c : cases) {
        // Removing the file first makes its later existence proof that this round wrote it, not
        // the round before.
        std::filesystem::remove(state.settings_path);
        EXPECT_EQ(table.commit(table.user_data, c.path), 1) << c.name;
        EXPECT_TRUE(std::filesystem::exists(state.settings_path)) << c.name;
        EXPECT_FALSE(std::filesystem::exists(mods_root / "state.toml")) << c.name;
    }
}

TEST_F(ProviderTest, FailedCommitLeavesTheRuntimeReasonInLastError) {
    open_mods();
    // The file exists but its content is not the expected cartridge, so the refusal comes from the
    // comparison with the catalog target and not from a missing file.
    const std::string other_rom = file("other.nds", "not the cartridge");
    ASSERT_EQ(table.commit(table.user_data, other_rom.c_str()), 0);
    EXPECT_EQ(last_error(table), "The selected ROM does not match this mod catalog target.");
    // mods.ini was written before the runtime refused.
    EXPECT_TRUE(std::filesystem::exists(state.settings_path));
    EXPECT_FALSE(std::filesystem::exists(mods_root / "state.toml"));
    // The match commit is the same routine.
    ASSERT_EQ(table.match_commit, table.commit);
}

TEST_F(ProviderTest, CommitStopsWhenSettingsCannotBeSaved) {
    open_mods();
    // A regular file stands where a folder is needed, so creating the directory fails. Saving the
    // settings comes first in a commit, so state.toml must not appear even though the game path is
    // the right one.
    file("blocker", "a file where the settings folder should be");
    state.settings_path = dir / "blocker" / "mods.ini";
    ASSERT_EQ(table.commit(table.user_data, rom_path.c_str()), 0);
    // Only the beginning of the message is compared, which leaves the text after the colon open.
    EXPECT_EQ(last_error(table).rfind("Could not create launcher settings directory: ", 0), 0u)
        << last_error(table);
    EXPECT_FALSE(std::filesystem::exists(mods_root / "state.toml"));
}

TEST_F(ProviderTest, FailedChangesReportTheRuntimeReason) {
    add_package("pack", "1.0.0", kTwoFeatures);
    open_mods();
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and receive the
        // table as an argument.
        int (*call)(const VortiqLauncherCModProvider&);
        const char* error;
    };
    const Case cases[] = {
        {"enable unknown feature",
         [](const VortiqLauncherCModProvider& p) {
             return p.feature_enable(p.user_data, "pack", "zeta", 1);
         },
         "Unknown package feature."},
        {"option out of range",
         [](const VortiqLauncherCModProvider& p) {
             return p.option_set(p.user_data, "pack", "alpha", "speed", "3");
         },
         "Speed is outside its allowed range"},
        {"resource of unknown package",
         [](const VortiqLauncherCModProvider& p) {
             return p.resource_set(p.user_data, "ghost", "tex", "pack", "x");
         },
         "Unknown feature resource"},
        {"install of a missing archive",
         [](const VortiqLauncherCModProvider& p) {
             return p.install(p.user_data, "/no/such/file.vmod");
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // Without clearing, a call that failed silently could pass on the message of the previous
        // row. This matters most for the row with a null error, which asks only that some text was
        // left.
        state.last_error.clear();
        EXPECT_EQ(c.call(table), 0) << c.name;
        if (c.error) {
            EXPECT_EQ(last_error(table), c.error) << c.name;
        } else {
            EXPECT_FALSE(state.last_error.empty()) << c.name;
        }
    }
    // A later success leaves the older message readable.
    const std::string older = state.last_error;
    // The value 4 sits on the step (0 + 2 * 2), so the change succeeds. Success does not clear the
    // message, which means last_error says something about a call only when that call returned 0.
    ASSERT_EQ(table.option_set(table.user_data, "pack", "alpha", "speed", "4"), 1);
    EXPECT_EQ(state.last_error, older);
}

// A .vmod archive of stored entries, enough for the install slot.
std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Local entries go into out while their directory entries collect in central, which is
    // appended once the offsets are known. For one entry named manifest.toml with N bytes of data,
    // the local part takes 30 + 13 + N bytes, so the directory starts at 43 + N.
    std::string out, central;
    // ZIP numbers are little-endian, so the low byte goes first, and u32 likewise writes its low
    // half first. Writing byte by byte keeps the result independent of the machine's own byte
    // order.
    auto u16 = [](std::string& s, uint32_t v) {
        s += char(v & 0xFF);
        s += char((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    for (const auto& [name, data] : entries) {
        uint32_t crc = vmod_crc32_compute(data.data(), data.size());
        // Has to be read before the header is appended, because the directory entry points at the
        // start of the local header and not at the data.
        uint32_t offset = static_cast<uint32_t>(out.size());
        u32(out, 0x04034b50);
        u16(out, 20);
        u16(out, 0);
        u16(out, 0);
        u16(out, 0);
        u16(out, 0);
        u32(out, crc);
        // Compressed and uncompressed size are equal because the data is stored as it is. The
        // directory entry below must repeat the same checksum and sizes.
        u32(out, uint32_t(data.size()));
        u32(out, uint32_t(data.size()));
        u16(out, uint32_t(name.size()));
        u16(out, 0);
        out += name + data;
        u32(central, 0x02014b50);
        u16(central, 20);
        u16(central, 20);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, crc);
        u32(central, uint32_t(data.size()));
        u32(central, uint32_t(data.size()));
        u16(central, uint32_t(name.size()));
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u16(central, 0);
        u32(central, 0);
        u32(central, offset);
        central += name;
    }
    // Taken before central is appended; afterwards out.size() would give the end of the directory
    // instead of its start.
    uint32_t central_offset = static_cast<uint32_t>(out.size());
    out += central;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, uint32_t(entries.size()));
    u16(out, uint32_t(entries.size()));
    u32(out, uint32_t(central.size()));
    u32(out, central_offset);
    u16(out, 0);
    return out;
}

TEST_F(ProviderTest, InstalledArchiveJoinsTheCatalogAfterTheBuiltins) {
    open_mods();
    // The target carries the fixture's own ROM hash, so the package belongs to the same game as
    // the open catalog.
    std::string manifest =
        "format_version = 1\nid = \"fresh\"\nversion = \"1.0.0\"\n"
        "name = \"Fresh\"\n\n[[target]]\ngame_id = \"CZQE\"\nrom_sha256 = \"" +
        rom_sha256 + "\"\n\n[[feature]]\nid = \"shine\"\nname = \"Shine\"\n";
    const std::string archive = file("fresh.vmod", stored_zip({{"manifest.toml", manifest}}));
    ASSERT_EQ(table.install(table.user_data, archive.c_str()), 1) << last_error(table);
    // The list is read again without another open_mods, so the install itself must refresh the
    // catalog.
    auto features = list_features(table);
    ASSERT_EQ(features.size(), 5u);
    EXPECT_STREQ(features[4].package_id, "fresh");
    EXPECT_STREQ(features[4].id, "shine");

    // The bytes are the same as in the accepted archive and only the file name differs, so the
    // refusal rests on the extension alone.
    const std::string zip = file("fresh.zip", stored_zip({{"manifest.toml", manifest}}));
    ASSERT_EQ(table.install(table.user_data, zip.c_str()), 0);
    EXPECT_EQ(last_error(table), "Vortiq mod archives must use the .vmod extension");
}

TEST_F(ProviderTest, ResourceSetWithoutIdsLeavesLastErrorAlone) {
    open_mods();
    state.last_error = "older";
    // A null id returns 0 like other failures but leaves no reason, so the older message stays. An
    // unknown package id, by contrast, does set one.
    EXPECT_EQ(table.resource_set(table.user_data, nullptr, "tex", "pack", "x"), 0);
    EXPECT_EQ(table.resource_set(table.user_data, "hd", nullptr, "pack", "x"), 0);
    EXPECT_EQ(state.last_error, "older");
}

TEST_F(ProviderTest, PersistSetupStoresPathsAndSaves) {
    open_mods();
    state.rom_path = "old.nds";
    struct Case {
        const char* game;
        const char* bios;
        const char* rom_after;
        const char* bios_after;
    };
    // An empty or null game path keeps the stored one, so new.nds survives the second and third
    // rows. The BIOS path is replaced in every row, and null clears it.
    const Case cases[] = {
        {"new.nds", "/bios", "new.nds", "/bios"},
        {"", "/other", "new.nds", "/other"},
        {nullptr, nullptr, "new.nds", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(state.settings_path);
        // Here 0 means success and 1 failure, the reverse of the table's calls, where 1 is
        // success.
        EXPECT_EQ(nds_persist_setup(&state, c.game, c.bios), 0);
        EXPECT_EQ(state.rom_path, c.rom_after);
        EXPECT_EQ(state.bios_path, c.bios_after);
        EXPECT_NE(read(state.settings_path).find(std::string("rom_path=") + c.rom_after + "\n"),
                  std::string::npos);
    }
    EXPECT_EQ(nds_persist_setup(nullptr, "a", "b"), 1);
    state.settings_path = dir / "game.nds" / "mods.ini"; // a file where the folder should be
    EXPECT_EQ(nds_persist_setup(&state, "a", "b"), 1);
}

TEST_F(ProviderTest, TableCarriesTheHostTextsAndOnlyItsSlots) {
    open_mods();
    EXPECT_STREQ(mod_provider_package_extension(&table), ".vmod");
    EXPECT_STREQ(mod_provider_package_description(&table), "Nintendo DS mod package");
    EXPECT_EQ(table.user_data, &state);
    EXPECT_TRUE(mod_provider_offers(&table, ModProviderPart::features));
    EXPECT_TRUE(mod_provider_offers(&table, ModProviderPart::files));
    EXPECT_FALSE(mod_provider_offers(&table, ModProviderPart::packages));
    EXPECT_FALSE(mod_provider_offers(&table, ModProviderPart::background_prepare));
    // With null user data the call must still return a real string, and the feature count still
    // answers with the four built-ins.
    EXPECT_EQ(table.last_error(nullptr), std::string());
    EXPECT_EQ(table.feature_count(nullptr), 4);
}

} // namespace
