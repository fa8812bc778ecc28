// Initialization: the target identity, the catalog scan with its link refusals, and the
// state.toml reader.
#include "modrt/runtime_state.h"
#include "modrt_test_support.h"
#include "tests/support/os_links.h"

using namespace VortiqMod;
using namespace modrt_test;

namespace {

class Catalog : public TempDir {};

// A missing mods folder is a first start, not an error: it is created, and the runtime comes up
// with no features and no diagnostics.
TEST_F(Catalog, CreatesAMissingModsFolderWithItsPackagesFolder) {
    ASSERT_EQ(open(), 1) << error();
    EXPECT_TRUE(fs::is_directory(mods_ / "packages"));
    EXPECT_EQ(vmod_feature_count(rt_), 0u);
    EXPECT_TRUE(runtime_of(rt_)->initialized);
    EXPECT_EQ(vmod_diagnostic_count(rt_), 0u);
}

// The digest must be lower-case hex of full length, and the game id neither null nor empty. Since
// the mods folder still does not exist at the end, the identity must be checked before anything is
// created on disk.
TEST_F(Catalog, RefusesABadTargetIdentityBeforeScanning) {
    rt_ = vmod_create();
    std::string upper = rom_sha();
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* game;
        std::string digest;
    };
    const Case cases[] = {{"CZQE", upper},
                          {"", rom_sha()},
                          {nullptr, rom_sha()},
                          {"CZQE", rom_sha().substr(1)},
                          {"CZQE", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(vmod_initialize(rt_, u8(mods_).c_str(), c.game, c.digest.c_str()), 0);
        EXPECT_EQ(error(), "Invalid mod target identity");
    }
    // Tested outside the table because Case keeps the digest in a std::string, which cannot be
    // built from a null pointer.
    EXPECT_EQ(vmod_initialize(rt_, u8(mods_).c_str(), "CZQE", nullptr), 0);
    EXPECT_EQ(error(), "Invalid mod target identity");
    EXPECT_FALSE(fs::exists(mods_));
    EXPECT_FALSE(runtime_of(rt_)->initialized);
}

// A version folder counts only when it holds manifest.toml as a regular file. Both 2.0.0, which
// has none, and 3.0.0, where that name is a folder, are skipped without an error, and so are stray
// files at either level.
TEST_F(Catalog, PassesOverStrayFilesAndFoldersWithoutAManifest) {
    install("good", "1.0.0", manifest("good", "1.0.0"));
    write_file(mods_ / "packages" / "README.txt", "stray");
    write_file(mods_ / "packages" / "good" / "notes.txt", "stray");
    fs::create_directories(mods_ / "packages" / "good" / "2.0.0" / "data");
    fs::create_directories(mods_ / "packages" / "good" / "3.0.0" /
                           "manifest.toml"); // a folder, not a file
    fs::create_directories(mods_ / "packages" / "empty");
    fs::create_directories(mods_ / ".staging-123");
    ASSERT_EQ(open(), 1) << error();
    ASSERT_EQ(runtime_of(rt_)->catalog.size(), 1u);
    // The catalog is keyed by package id and then by version, so one entry at each level means
    // that only 1.0.0 was taken.
    EXPECT_EQ(runtime_of(rt_)->catalog.at("good").size(), 1u);
    EXPECT_EQ(runtime_of(rt_)->catalog.at("good").at("1.0.0").directory,
              package_dir("good", "1.0.0"));
    EXPECT_EQ(vmod_feature_count(rt_), 1u);
}

// Names are compared exactly: "Good" differs from the id "good" only in case, and "1.0" is not
// accepted for "1.0.0".
TEST_F(Catalog, RefusesAFolderThatDoesNotMatchItsManifest) {
    struct Case {
        const char* folder;
        const char* version_folder;
    };
    const Case cases[] = {{"Good", "1.0.0"}, {"good", "1.0"}};
    for (const Case& c : cases) {
        // The folder left by the previous case would fail the scan as well, so each case starts
        // from an empty mods root.
        fs::remove_all(mods_);
        install(c.folder, c.version_folder, manifest("good", "1.0.0"));
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(error(), "package directory does not match manifest: " +
                               u8(package_dir(c.folder, c.version_folder) / "manifest.toml"));
    }
}

// The scan is all or nothing. The valid package does not rescue it, and the runtime stays
// uninitialized, so a caller never works with part of a catalog.
TEST_F(Catalog, OneBrokenManifestFailsTheScan) {
    install("good", "1.0.0", manifest("good", "1.0.0"));
    install("bad", "1.0.0", "format_version = 1\nnonsense\n");
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(error(), "invalid manifest line 2");
    EXPECT_FALSE(runtime_of(rt_)->initialized);
}

TEST_F(Catalog, RefusesALinkAtEachLevel) {
    // The linked files form a valid package, with folder names that match its manifest. The
    // refusals below are therefore due to the link and not to what lies behind it.
    fs::path elsewhere = root_ / "elsewhere";
    write_file(elsewhere / "pkg" / "1.0.0" / "manifest.toml", manifest("pkg", "1.0.0"));
    struct Case {
        const char* name;
        fs::path link;
        fs::path target;
        bool folder;
        const char* message;
    };
    const Case cases[] = {
        {"catalog", mods_ / "packages", elsewhere, true,
         "package catalog must be inside the mods directory"},
        {"package", mods_ / "packages" / "pkg", elsewhere / "pkg", true,
         "package directories cannot be links"},
        {"version", mods_ / "packages" / "pkg" / "1.0.0", elsewhere / "pkg" / "1.0.0", true,
         "package versions cannot be links"},
        {"manifest", mods_ / "packages" / "pkg" / "1.0.0" / "manifest.toml",
         elsewhere / "pkg" / "1.0.0" / "manifest.toml", false, "manifest cannot be a link"},
    };
    for (const Case& c : cases) {
        // remove_all deletes a link without following it, so the package in elsewhere survives for
        // the next case.
        fs::remove_all(mods_);
        // Only the parent is created, because the link itself has to take the last name of the
        // path.
        fs::create_directories(c.link.parent_path());
        if (!make_symlink(c.target, c.link, c.folder)) GTEST_SKIP() << "links cannot be made here";
        EXPECT_EQ(open(), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
    }
}

// The same refusals decided from what the platform layer says, as a Windows reparse point
// reads, so they are tested where no link can be made.
TEST_F(Catalog, RefusesWhatThePlatformCallsALinkAtEachLevel) {
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const fs::path version = mods_ / "packages" / "pkg" / "1.0.0";
    const Case cases[] = {
        {"catalog", mods_ / "packages", "package catalog must be inside the mods directory"},
        {"package", mods_ / "packages" / "pkg", "package directories cannot be links"},
        {"version", version, "package versions cannot be links"},
        {"manifest", version / "manifest.toml", "manifest cannot be a link"},
    };
    write_file(version / "manifest.toml", manifest("pkg", "1.0.0"));
    // The package opens normally first, which shows that the failures in the loop come from the
    // mark alone.
    ASSERT_EQ(open(), 1) << error();
    for (const Case& c : cases) {
        // Declared inside the loop, so each case has an object of its own with a single path
        // marked.
        OsLinks links;
        links.mark(c.path);
        vmod_destroy(rt_);
        // The old runtime is gone, so the pointer must be emptied before open() or the fixture can
        // touch it again.
        rt_ = nullptr;
        EXPECT_EQ(open(), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
    }
}

TEST_F(Catalog, ReportsAModsRootThatIsAFile) {
    write_file(mods_, "not a folder");
    EXPECT_EQ(open(), 0);
    // rfind with position 0 can only match at the start, so this is a prefix test; the text after
    // the prefix is left open.
    EXPECT_EQ(error().rfind("cannot create mods root: ", 0), 0u) << error();
}

TEST_F(Catalog, ReportsAPackagesFolderThatIsAFile) {
    write_file(mods_ / "packages", "not a folder");
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(error().rfind("cannot create mods directory: ", 0), 0u) << error();
}

// The byte 0xFF never occurs in valid UTF-8. Both entry points that take a path report it, and
// vmod_commit does so even though this runtime was never initialized.
TEST_F(Catalog, RefusesAModsFolderThatIsNotUtf8) {
    rt_ = vmod_create();
    EXPECT_EQ(vmod_initialize(rt_, "mods\xff", kGame, rom_sha().c_str()), 0);
    EXPECT_EQ(error(), "path is not valid UTF-8");
    EXPECT_EQ(vmod_commit(rt_, "game\xff.nds"), 0);
    EXPECT_EQ(error(), "path is not valid UTF-8");
}

// A state file that is absent is normal, as the other tests show by opening without one. One that
// is present but unreadable must stop the start, or the saved selections would silently count as
// empty.
TEST_F(Catalog, ReportsAStateFileThatIsAFolder) {
    fs::create_directories(mods_ / "state.toml");
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(error(), "cannot read mod state");
    EXPECT_FALSE(runtime_of(rt_)->initialized);
}

TEST_F(Catalog, ReportsAStateFileThatFailsWhileReading) {
#ifdef __linux__
    // The process's own memory file opens for reading, and reading its first page fails.
    fs::create_directories(mods_);
    if (!make_symlink("/proc/self/mem", mods_ / "state.toml", false))
        GTEST_SKIP() << "links cannot be made here";
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(error(), "cannot read mod state");
    EXPECT_FALSE(runtime_of(rt_)->initialized);
#else
    GTEST_SKIP() << "needs a file that opens and then fails to read";
#endif
}

// A valid callback for the plugin registration; the test only looks at whether the plugin stays
// registered.
void noop() {}

// Plugins belong to the running program, so they survive a second initialization, while the
// catalog and the selections are built again from disk. The enable is never committed and the
// package is deleted in between, so both end up empty.
TEST_F(Catalog, ReinitializingKeepsPluginsAndEmptiesTheRest) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0"));
    rt_ = vmod_create();
    ASSERT_EQ(vmod_register_plugin(rt_, "nds.memory-plan", "", noop), 1);
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(vmod_enable(rt_, "pkg", "main", 1), 1);
    EXPECT_FALSE(runtime_of(rt_)->selections.empty());
    fs::remove_all(mods_ / "packages" / "pkg");
    ASSERT_EQ(open(), 1);
    EXPECT_TRUE(runtime_of(rt_)->selections.empty());
    EXPECT_TRUE(runtime_of(rt_)->catalog.empty());
    EXPECT_EQ(runtime_of(rt_)->plugins.count("nds.memory-plan"), 1u);
}

// Reset callbacks take no arguments, so the count has to live in a global, and the test sets it
// back to 0 before use.
int g_late_resets = 0;
void late_reset() { ++g_late_resets; }
// Registers a second reset callback from inside the first, so the list grows during the walk.
void growing_reset() { internal_mod_register_reset_callback(late_reset); }

TEST_F(Catalog, SurvivesAResetCallbackThatRegistersAnother) {
    rt_ = vmod_create();
    g_late_resets = 0;
    // The registration function takes no runtime argument, so it is called inside guarded, which
    // is given rt_.
    ASSERT_EQ(guarded(rt_, [] { return internal_mod_register_reset_callback(growing_reset); }), 1);
    ASSERT_EQ(open(), 1) << error();
    EXPECT_EQ(runtime_of(rt_)->reset_callbacks.size(), 2u);
    EXPECT_EQ(g_late_resets, 1); // the one added during the walk runs in the same pass
    ASSERT_EQ(open(), 1) << error();
    // The second open runs growing_reset again, which registers late_reset once more. The total
    // rises only from 1 to 2, so a callback already in the list is not added twice; a duplicate
    // would have made it 3.
    EXPECT_EQ(g_late_resets, 2);
}

// The message of a failed call must not linger, or a caller that reads the error after a success
// would report an old fault.
TEST_F(Catalog, ClearsTheErrorOnTheNextSuccessfulChange) {
    rt_ = vmod_create();
    EXPECT_EQ(vmod_initialize(rt_, u8(mods_).c_str(), "", rom_sha().c_str()), 0);
    EXPECT_EQ(error(), "Invalid mod target identity");
    EXPECT_EQ(open(), 1);
    EXPECT_EQ(error(), "");
}

// The state.toml reader over a catalog with one package (features a and b; resource r of b).
struct StateCase {
    const char* name;
    const char* text;
    const char* expect; // the selections, one line per entry, as dump() prints them
};

// Prints selections as compact text. After a feature id, + means enabled, - disabled and ? that no
// enabled value was read; values follow as key=value and resources as key:path. A package known
// only by its id prints as "pkg@;", with nothing after the @.
std::string dump(const Runtime& rt) {
    std::string out;
    for (const auto& [pid, p] : rt.selections) {
        out += pid + "@" + p.version + ";";
        for (const auto& [fid, f] : p.features) {
            out += fid + (f.set ? (f.enabled ? "+" : "-") : "?");
            for (const auto& [k, v] : f.values) out += " " + k + "=" + v;
            for (const auto& [k, v] : f.resources) out += " " + k + ":" + v;
            out += ";";
        }
    }
    return out;
}

// The reader never reports an error: a line it cannot use is passed over, and the rest of the text
// still counts. Each case pins down what is kept and what is dropped.
TEST(StateReader, ReadsWhatTheWriterProducesAndSkipsTheRest) {
    // Order matters within a section. With enabled before id there is no feature yet to hold the
    // value, so it is lost and the result is "a?". A # inside quotes belongs to the value, so
    // "1#2" stays whole, while one after the closing quote starts a comment. In the first case the
    // file holds C:\\x, which is unescaped to C:\x. A package absent from the catalog keeps its
    // selection.
    const StateCase cases[] = {
        {"writer output",
         "format_version = 1\n\n[[package]]\nid = \"pkg\"\nversion = "
         "\"1.0.0\"\n\n[[feature]]\npackage_id = \"pkg\"\n"
         "id = \"a\"\nenabled = true\n\n[feature.values]\nspeed = "
         "\"5\"\n\n[[resource]]\npackage_id = \"pkg\"\n"
         "feature_id = \"a\"\nid = \"r\"\npath = \"C:\\\\x\"\n",
         "pkg@1.0.0;a+ speed=5 r:C:\\x;"},
        {"crlf lines", "[[package]]\r\nid = \"pkg\"\r\nversion = \"2\"\r\n", "pkg@2;"},
        {"lines before a section", "id = \"pkg\"\nversion = \"1\"\n", ""},
        {"unknown key", "[[package]]\nid = \"pkg\"\ncolour = \"red\"\n", "pkg@;"},
        {"unquoted value", "[[package]]\nid = pkg\n", ""},
        {"unknown section", "[[packages]]\nid = \"pkg\"\n", ""},
        {"enabled before id", "[[feature]]\npackage_id = \"pkg\"\nenabled = true\nid = \"a\"\n",
         "pkg@;a?;"},
        {"enabled not boolean",
         "[[feature]]\npackage_id = \"pkg\"\nid = \"a\"\nenabled = \"true\"\n", "pkg@;a?;"},
        {"values keep the feature",
         "[[feature]]\npackage_id = \"pkg\"\nid = \"a\"\n[feature.values]\nx = \"1\"\ny = 2\n",
         "pkg@;a? x=1;"},
        {"new section empties ids",
         "[[feature]]\npackage_id = \"pkg\"\nid = \"a\"\n[[package]]\nenabled = false\n",
         "pkg@;a?;"},
        {"resource without feature finds its owner",
         "[[resource]]\npackage_id = \"pkg\"\nid = \"r\"\npath = \"/p\"\n", "pkg@;b? r:/p;"},
        {"resource of nobody", "[[resource]]\npackage_id = \"pkg\"\nid = \"zz\"\npath = \"/p\"\n",
         "pkg@;"},
        {"comment after value", "[[package]]\nid = \"pkg\" # the package\nversion = \"1#2\"\n",
         "pkg@1#2;"},
        {"unknown package stays",
         "[[feature]]\npackage_id = \"gone\"\nid = \"x\"\nenabled = true\n", "gone@;x+;"},
    };
    // Resource r is declared under feature b, which lets the reader place a resource entry that
    // names no feature: it looks up r in the catalog and files it under b.
    Package pkg;
    std::string error;
    ASSERT_TRUE(parse_manifest(
        manifest("pkg", "1.0.0",
                 "[[feature]]\nid = \"a\"\nname = \"A\"\n[[feature]]\nid = \"b\"\nname = \"B\"\n"
                 "[[resource]]\nfeature = \"b\"\nid = \"r\"\nlabel = \"R\"\n"),
        pkg, &error))
        << error;
    for (const StateCase& c : cases) {
        // A new runtime for each case keeps selections from leaking into the next. The catalog is
        // filled by hand, so the reader is tested without a folder scan.
        Runtime rt;
        rt.catalog["pkg"]["1.0.0"] = pkg;
        read_state(rt, c.text);
        EXPECT_EQ(dump(rt), c.expect) << c.name;
    }
}

} // namespace
