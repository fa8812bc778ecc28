// Archive installation through vmod_install: the extension and size rules, the root manifest,
// the versioned catalog, identical and conflicting reinstalls, older versions, and that no
// staging folder survives a failure. Archives are built by the fixture writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "digest/digest.h"
#include "modrt/vmod.h"
#include "tests/modrt/archive_fixtures.h"
#include "tests/support/os_links.h"
#include "tests/support/test_manifest.h"

using namespace archive_fixtures;
namespace fs = std::filesystem;

namespace {

// The fixture's runtime and the by-hand runtime of the limits test are both initialized for this
// game, so the same archive is judged on equal terms in either catalog.
const char* const kGame = "CZQE";

const std::string& rom() {
    static const std::string bytes(1000, 'r');
    return bytes;
}

// Computed from rom() instead of kept as a literal, so a change to the ROM bytes reaches the
// manifests and the runtime together.
std::string rom_sha() {
    uint8_t d[32];
    dg_sha256(rom().data(), rom().size(), d);
    return dg_hex(d, 32);
}

// The text depends on nothing but the id, the version and the fixed ROM digest. Tests rely on that
// when they compare an installed manifest with a second call, or plant a hand-made copy that must
// match the archive's.
std::string manifest(const std::string& id, const std::string& version) {
    return test_manifest_head(id, version, rom_sha()) + test_manifest_main_feature();
}

// In the ZIP format method 8 is deflate and 0 is stored. Folder entries and the empty files of the
// limits test pass 0, since they have no data to compress.
ZipMember member(std::string name, std::string data, uint16_t method = 8) {
    ZipMember m;
    m.name = std::move(name);
    m.data = std::move(data);
    m.method = method;
    return m;
}

// The order matters: index 2 must stay assets/a.bin, because the BadCrc row patches the member by
// position.
std::vector<ZipMember> package(const std::string& id, const std::string& version,
                               const std::string& payload = "data") {
    return {member("manifest.toml", manifest(id, version)), member("assets/", "", 0),
            member("assets/a.bin", payload)};
}

// The C interface takes char strings, while u8string returns char8_t in C++20, hence the copy.
// Calling string() instead would give the native narrow encoding, which on Windows need not be
// UTF-8.
std::string u8(const fs::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        mods_ = dir_.path() / "mods";
        rom_ = dir_.path() / "game.nds";
        write_file(rom_, rom());
        rt_ = vmod_create();
        ASSERT_EQ(vmod_initialize(rt_, u8(mods_).c_str(), kGame, rom_sha().c_str()), 1)
            << vmod_error(rt_);
    }
    // gtest runs this even when the assertion in SetUp fails. The runtime is destroyed here,
    // before the members go, so it no longer exists when dir_ is destructed.
    void TearDown() override { vmod_destroy(rt_); }

    // Two calls with the default name write to the same path, so a test that builds a second,
    // different archive gives it a name of its own.
    fs::path archive(const std::vector<ZipMember>& members, const std::string& name = "pkg.vmod") {
        const fs::path p = dir_.path() / name;
        write_file(p, make_zip(members).bytes);
        return p;
    }
    int install(const fs::path& p) { return vmod_install(rt_, u8(p).c_str()); }
    // Returns a copy, so a message taken before another runtime call keeps its text.
    std::string error() const { return vmod_error(rt_); }
    fs::path version_dir(const std::string& id, const std::string& v) const {
        return mods_ / "packages" / id / v;
    }
    // Nothing of a failed installation may remain in the mods folder.
    void expect_no_staging() const {
        // With a start position of 0, rfind can match only at the front, so a result of 0 means
        // the name begins with the prefix. Only direct children of the mods folder are looked at,
        // and a missing mods folder makes the iterator throw.
        for (const auto& e : fs::directory_iterator(mods_))
            EXPECT_NE(e.path().filename().string().rfind(".staging-", 0), 0u) << e.path();
    }
    // Reports the version the runtime currently offers for pkg/main. A failed lookup gives an
    // empty string, which matches no version a test expects, so the unfilled struct is never read.
    std::string selected_version() {
        vmod_feature_details d{};
        if (!vmod_feature_details_get(rt_, "pkg", "main", &d)) return "";
        return d.package_version;
    }

    // Declared first, so it is constructed before the other members and destructed after them.
    TempDir dir_;
    fs::path mods_, rom_;
    vmod_runtime* rt_ = nullptr;
};

TEST_F(Install, InstallsIntoVersionedCatalogAndSelects) {
    ASSERT_EQ(install(archive(package("pkg", "1.0.0"))), 1) << error();
    EXPECT_EQ(error(), "");
    // Comparing with freshly generated text checks the whole path through deflate and extraction
    // byte for byte, not just that a file exists.
    EXPECT_EQ(read_file(version_dir("pkg", "1.0.0") / "manifest.toml"), manifest("pkg", "1.0.0"));
    EXPECT_EQ(read_file(version_dir("pkg", "1.0.0") / "assets" / "a.bin"), "data");
    EXPECT_EQ(selected_version(), "1.0.0");
    expect_no_staging();
}

TEST_F(Install, RefusesWrongExtensionBeforeOpening) {
    // None of these files is created, so a runtime that tried to open the path first would report
    // something other than the extension. The upper-case and mixed-case names show that the
    // comparison is case-sensitive.
    for (const char* name : {"pkg.VMOD", "pkg.zip", "pkg.vmod.zip", "pkg.Vmod", "pkg"}) {
        EXPECT_EQ(install(dir_.path() / name), 0) << name;
        EXPECT_EQ(error(), "Vortiq mod archives must use the .vmod extension") << name;
    }
}

TEST_F(Install, RefusesMissingArchive) {
    const fs::path p = dir_.path() / "absent.vmod";
    EXPECT_EQ(install(p), 0);
    EXPECT_EQ(error(), "cannot open " + u8(p));
}

TEST_F(Install, RefusesFolderNamedLikeArchive) {
    // The name passes the extension rule, so the refusal has to come from the attempt to open a
    // folder as a file.
    fs::create_directories(dir_.path() / "folder.vmod");
    EXPECT_EQ(install(dir_.path() / "folder.vmod"), 0);
    EXPECT_EQ(error(), "cannot open " + u8(dir_.path() / "folder.vmod"));
    expect_no_staging();
}

// An archive of exactly 256 MiB is read and installed: the package sits behind leading
// padding, which the absolute offsets of the directory step over.
TEST_F(Install, ReadsArchiveExactlyAtSizeLimit) {
    ZipImage z = make_zip(package("pkg", "1.0.0"));
    // 256 MiB is 268,435,456 bytes; the padding is whatever the finished archive leaves of that,
    // so the two together hit the limit exactly.
    const uint64_t pad = (256ull << 20) - z.bytes.size();
    // Bytes 42 to 45 of a central directory record hold the offset of its local header. Each one
    // is moved by the padding, otherwise it would point into the leading zeros.
    for (size_t i = 0; i < z.central.size(); ++i)
        z.put32(z.central[i] + 42, static_cast<uint32_t>(pad + z.local[i]));
    // Bytes 16 to 19 of the end record hold the start of the central directory, which is where its
    // first record lies.
    z.put32(z.end + 16, static_cast<uint32_t>(pad + z.central[0]));
    const fs::path p = dir_.path() / "big.vmod";
    {
        std::ofstream out(p, std::ios::binary);
        // The padding is written from one reused 1 MiB block so that it never sits in memory as a
        // whole. With an archive smaller than 1 MiB that makes 255 full blocks and a shorter last
        // one.
        const std::string chunk(1 << 20, '\0');
        for (uint64_t left = pad; left > 0;) {
            const uint64_t n = std::min<uint64_t>(left, chunk.size());
            out.write(chunk.data(), static_cast<std::streamsize>(n));
            left -= n;
        }
        out.write(z.bytes.data(), static_cast<std::streamsize>(z.bytes.size()));
    }
    // The stream was closed at the end of the block above, so all bytes have been flushed before
    // the size is read. A wrong size would make both halves of the test meaningless, hence the
    // fatal assertion.
    ASSERT_EQ(fs::file_size(p), 256ull << 20);
    EXPECT_EQ(install(p), 1) << error();
    EXPECT_EQ(read_file(version_dir("pkg", "1.0.0") / "assets" / "a.bin"), "data");

    // Growing the same file by one byte crosses the limit. The expected message names the size, so
    // the check must come before any complaint about what follows the end record.
    fs::resize_file(p, (256ull << 20) + 1);
    EXPECT_EQ(install(p), 0);
    EXPECT_EQ(error(), "archive is too large");
}

// One row of the refusal table, run as a test of its own by InstallRefusal.
struct RefusalCase {
    const char* name;
    // A function rather than a ready list, so the members are built when the row runs and not
    // during static initialization.
    std::function<std::vector<ZipMember>()> members;
    // Three cases: a text must match exactly, an empty string accepts any non-empty error, and
    // nullptr means that the file is plain junk and members is not called.
    const char* message;
};

const RefusalCase kRefusals[] = {
    {"ManifestOnlyInSubfolder",
     [] { return std::vector<ZipMember>{member("sub/manifest.toml", manifest("pkg", "1.0.0"))}; },
     "archive has no root manifest.toml"},
    {"ManifestAsFolderEntry",
     [] {
         return std::vector<ZipMember>{member("manifest.toml/", "", 0), member("x", "y")};
     },
     "archive has no root manifest.toml"},
    {"NotAZipArchive", [] { return std::vector<ZipMember>{}; }, nullptr},
    {"BadCrc",
     [] {
         auto m = package("pkg", "1.0.0");
         // Flipping one bit of the true checksum guarantees a mismatch while the data itself stays
         // intact.
         m[2].crc = crc32("data") ^ 0x80;
         return m;
     },
     "ZIP entry checksum failed: assets/a.bin"},
    {"UnsafeEntryName",
     [] {
         auto m = package("pkg", "1.0.0");
         m.push_back(member("assets/../../evil", "x"));
         return m;
     },
     "unsafe ZIP path: assets/../../evil"},
    {"BrokenManifest",
     [] {
         return std::vector<ZipMember>{
             member("manifest.toml", "format_version = 1\nid = \"pkg\"\n")};
     },
     ""},
};

// Install already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class InstallRefusal : public Install, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(InstallRefusal, LeavesNoStagingAndNoPackage) {
    const RefusalCase& c = GetParam();
    fs::path p;
    // The junk row bypasses make_zip, because even an empty member list would go through the ZIP
    // writer.
    if (c.message) {
        p = archive(c.members());
    } else {
        p = dir_.path() / "junk.vmod";
        write_file(p, "this is not an archive at all");
    }
    EXPECT_EQ(install(p), 0);
    if (!c.message)
        EXPECT_EQ(error(), "ZIP end record is missing");
    else if (*c.message)
        EXPECT_EQ(error(), c.message);
    else
        EXPECT_NE(error(), "");
    expect_no_staging();
    // The refusal has to leave no trace in either place: no package folder on disk, and no feature
    // listed by the runtime.
    EXPECT_FALSE(fs::exists(mods_ / "packages" / "pkg"));
    EXPECT_FALSE(fs::exists(dir_.path() / "evil"));
    EXPECT_EQ(vmod_feature_count(rt_), 0u);
}

// gtest allows only letters, digits and underscores in parameterized test names, which is why the
// row names are written without spaces and must be unique.
INSTANTIATE_TEST_SUITE_P(Rows, InstallRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Install, IdenticalReinstallLeavesFolderUntouched) {
    const fs::path p = archive(package("pkg", "1.0.0"));
    ASSERT_EQ(install(p), 1) << error();
    const fs::path file = version_dir("pkg", "1.0.0") / "assets" / "a.bin";
    // The file time would reveal a rewritten payload, and the folder time an entry added, removed
    // or replaced. Both are taken after the first install, so the second is the only thing that
    // could move them.
    const auto before = fs::last_write_time(file);
    const auto folder_before = fs::last_write_time(version_dir("pkg", "1.0.0"));
    ASSERT_EQ(install(p), 1) << error();
    EXPECT_EQ(fs::last_write_time(file), before);
    EXPECT_EQ(fs::last_write_time(version_dir("pkg", "1.0.0")), folder_before);
    EXPECT_EQ(error(), "");
    expect_no_staging();
}

TEST_F(Install, RefusesSameVersionWithOneChangedByte) {
    ASSERT_EQ(install(archive(package("pkg", "1.0.0", "data"))), 1) << error();
    // Id and version stay the same and the payload grows from four bytes to five, so only a
    // comparison of contents can tell the archives apart.
    EXPECT_EQ(install(archive(package("pkg", "1.0.0", "data!"), "other.vmod")), 0);
    EXPECT_EQ(error(), "pkg 1.0.0 is already installed with different or invalid contents");
    EXPECT_EQ(read_file(version_dir("pkg", "1.0.0") / "assets" / "a.bin"), "data");
    expect_no_staging();
}

TEST_F(Install, OlderVersionInstallsBesideNewerAndIsSelected) {
    ASSERT_EQ(install(archive(package("pkg", "2.0.0"))), 1) << error();
    EXPECT_EQ(selected_version(), "2.0.0");
    ASSERT_EQ(install(archive(package("pkg", "1.0.0"), "old.vmod")), 1) << error();
    EXPECT_TRUE(fs::is_directory(version_dir("pkg", "2.0.0")));
    EXPECT_TRUE(fs::is_directory(version_dir("pkg", "1.0.0")));
    // Selection follows the latest installation, not the highest version number: 1.0.0 replaces
    // 2.0.0 although both folders remain.
    EXPECT_EQ(selected_version(), "1.0.0");
}

// Reading the message does not clear it; the next successful call does.
TEST_F(Install, FailedInstallKeepsLastErrorUntilNextSuccess) {
    EXPECT_EQ(install(dir_.path() / "x.zip"), 0);
    EXPECT_NE(error(), "");
    EXPECT_EQ(install(archive(package("pkg", "1.0.0"))), 1);
    EXPECT_EQ(error(), "");
}

TEST_F(Install, RefusesNullPathAndUninitializedHandleWithoutMessage) {
    EXPECT_EQ(vmod_install(rt_, nullptr), 0);
    EXPECT_EQ(error(), "");
    // A null handle has nowhere to keep a message, so only the result is checked.
    EXPECT_EQ(vmod_install(nullptr, "x.vmod"), 0);
    vmod_runtime* fresh = vmod_create();
    // The archive is valid, which leaves the missing vmod_initialize as the sole reason to refuse.
    EXPECT_EQ(vmod_install(fresh, u8(archive(package("pkg", "1.0.0"))).c_str()), 0);
    EXPECT_STREQ(vmod_error(fresh), "");
    vmod_destroy(fresh);
}

TEST_F(Install, RefusesPathThatIsNotUtf8) {
    // The byte 0xFF cannot occur in UTF-8. The extension is correct, so the name is not refused
    // for that, and the exact wording is left open.
    EXPECT_EQ(vmod_install(rt_, "bad\xFF.vmod"), 0);
    EXPECT_NE(error(), "");
}

TEST_F(Install, RefusesPackageFolderThatIsALink) {
    // The link target is a real, empty folder, so a single file written through the link would
    // show up in the is_empty check below.
    fs::create_directories(dir_.path() / "elsewhere");
    std::error_code ec;
    fs::create_directory_symlink(dir_.path() / "elsewhere", mods_ / "packages" / "pkg", ec);
    if (ec) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(install(archive(package("pkg", "1.0.0"))), 0);
    EXPECT_EQ(error(), "package destination escapes the catalog");
    EXPECT_TRUE(fs::is_empty(dir_.path() / "elsewhere"));
    expect_no_staging();
}

// A linked version folder is never compared through: pointing outside the catalog it is an
// escape, pointing inside it is a version that cannot be proven identical.
TEST_F(Install, RefusesVersionFolderThatIsALink) {
    const fs::path outside = dir_.path() / "elsewhere",
                   within = mods_ / "packages" / "pkg" / "copy";
    // Both targets get exactly the files the archive holds. A comparison that followed the link
    // would find them identical and succeed, so a refusal can only come from the link. Writing the
    // inner copy also creates the package folder that the link is placed in.
    for (const fs::path& target : {outside, within}) {
        write_file(target / "manifest.toml", manifest("pkg", "1.0.0"));
        write_file(target / "assets" / "a.bin", "data");
    }
    std::error_code ec;
    fs::create_directory_symlink(outside, version_dir("pkg", "1.0.0"), ec);
    if (ec) GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(install(archive(package("pkg", "1.0.0"))), 0);
    EXPECT_EQ(error(), "package destination escapes the catalog");
    // Removes the link itself and leaves its target in place, freeing the name for the second
    // link.
    fs::remove(version_dir("pkg", "1.0.0"));
    fs::create_directory_symlink(within, version_dir("pkg", "1.0.0"));
    EXPECT_EQ(install(archive(package("pkg", "1.0.0"))), 0);
    EXPECT_EQ(error(), "pkg 1.0.0 is already installed with different or invalid contents");
    expect_no_staging();
}

// The same refusals decided from what the platform layer says, as a Windows reparse point
// reads, so they are tested where no link can be made.
TEST_F(Install, RefusesWhatThePlatformCallsALink) {
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case cases[] = {
        {"packages folder", mods_ / "packages", "package destination escapes the catalog"},
        {"package folder", mods_ / "packages" / "pkg", "package destination escapes the catalog"},
        {"version folder", version_dir("pkg", "1.0.0"),
         "pkg 1.0.0 is already installed with different or invalid contents"},
    };
    const fs::path vmod = archive(package("pkg", "1.0.0"));
    for (const Case& c : cases) {
        // Every row starts from real, unlinked folders with an empty version folder, so nothing of
        // an earlier row can influence the result.
        fs::remove_all(mods_ / "packages" / "pkg");
        fs::create_directories(version_dir("pkg", "1.0.0"));
        // Declared inside the loop, so each row has its own object and it is gone before the next
        // row clears the folders.
        OsLinks links;
        links.mark(c.path);
        EXPECT_EQ(install(vmod), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
        expect_no_staging();
    }
}

// One table of trees through both doors: what installation accepts, a commit enabling the
// package accepts too, and what one refuses the other does. Names without folder entries
// still make folders on the disk, and those count.
struct LimitCase {
    const char* name;
    int files;                   // besides manifest.toml
    // Takes the file index, though the two depth rows ignore it because they hold a single file.
    std::string (*path)(int);    // of the i-th file
    const char* install_message; // nullptr: installs
};

std::string flat(int i) { return "f" + std::to_string(i); }
std::string in_one_folder(int i) { return "d/" + std::to_string(i); }
// Each file brings one folder along, so 2,048 files make 4,096 entries on disk, and the manifest
// is the one too many. The archive itself lists only 2,049.
std::string own_folder(int i) { return "d" + std::to_string(i) + "/f"; }
// nested(2) gives "0/1/f": the depth counts the folders, not the file.
std::string nested(int depth) {
    std::string p;
    for (int i = 0; i < depth; ++i) p += std::to_string(i) + "/";
    return p + "f";
}

// The manifest counts too. 4,094 files, the manifest and folder d make 4,096 and pass; one more
// file still gives 4,096 archive entries, but 4,097 on disk. The last row has no folders and
// exceeds the archive's own limit with 4,096 files plus the manifest, hence its different message.
const LimitCase kLimits[] = {
    {"4,096 entries, one of them a folder the names imply", 4094, in_one_folder, nullptr},
    {"4,096 archive entries and the folder they imply", 4095, in_one_folder,
     "package has more than 4,096 files and folders"},
    {"2,048 files each in its own folder", 2048, own_folder,
     "package has more than 4,096 files and folders"},
    {"a file 16 folders deep", 1, [](int) { return nested(16); }, nullptr},
    {"a file 17 folders deep", 1, [](int) { return nested(17); },
     "package has entries more than 16 folders deep"},
    {"4,097 archive entries", 4096, flat, "archive has more than 4,096 entries"},
};

TEST_F(Install, InstallAndCommitAgreeOnPackageLimits) {
    int row = 0;
    for (const LimitCase& c : kLimits) {
        SCOPED_TRACE(c.name);
        const std::string version = "1.0." + std::to_string(row++); // each row its own folder
        std::vector<ZipMember> members{member("manifest.toml", manifest("pkg", version))};
        for (int i = 0; i < c.files; ++i) members.push_back(member(c.path(i), "", 0));
        const fs::path p = archive(members);
        const bool installs = install(p) == 1;
        EXPECT_EQ(installs, c.install_message == nullptr);
        if (c.install_message) {
            EXPECT_EQ(error(), c.install_message);
        }
        expect_no_staging();

        // An installed tree is committed where it landed; a refused one is placed in a
        // catalog by hand, to show that activation would have refused it as well.
        if (installs) {
            // The check for an identical reinstall has to cope with trees right at the limits as
            // well.
            EXPECT_EQ(install(p), 1) << "an identical reinstall: " << error();
            ASSERT_EQ(vmod_enable(rt_, "pkg", "main", 1), 1) << error();
            EXPECT_EQ(vmod_commit(rt_, u8(rom_).c_str()), 1) << error();
            continue;
        }
        const fs::path other = dir_.path() / ("by-hand-" + version);
        // The members are written out directly, past the installer, so its limits cannot interfere
        // with building the tree.
        for (const ZipMember& m : members)
            write_file(other / "packages" / "pkg" / version / m.name, m.data);
        vmod_runtime* rt = vmod_create();
        ASSERT_EQ(vmod_initialize(rt, u8(other).c_str(), kGame, rom_sha().c_str()), 1);
        // Enabling succeeds even for an oversized tree; the limits are applied at commit.
        ASSERT_EQ(vmod_enable(rt, "pkg", "main", 1), 1) << vmod_error(rt);
        EXPECT_EQ(vmod_commit(rt, u8(rom_).c_str()), 0);
        EXPECT_STREQ(vmod_error(rt),
                     "Active mod contents are linked, unsupported, unreadable or exceed package "
                     "limits");
        vmod_destroy(rt);
    }
}

TEST_F(Install, InstalledFeaturesCommitToStateFile) {
    ASSERT_EQ(install(archive(package("pkg", "1.0.0"))), 1) << error();
    ASSERT_EQ(vmod_feature_count(rt_), 1u);
    vmod_feature f{};
    ASSERT_EQ(vmod_feature_at(rt_, 0, &f), 1);
    EXPECT_STREQ(f.package_id, "pkg");
    EXPECT_STREQ(f.feature_id, "main");
    ASSERT_EQ(vmod_enable(rt_, "pkg", "main", 1), 1) << error();
    ASSERT_EQ(vmod_commit(rt_, u8(rom_).c_str()), 1) << error();
    // The state file is searched for single lines, not compared as a whole, so further keys or
    // another order do not break the test.
    const std::string state = read_file(mods_ / "state.toml");
    EXPECT_NE(state.find("id = \"pkg\""), std::string::npos) << state;
    EXPECT_NE(state.find("version = \"1.0.0\""), std::string::npos) << state;
    EXPECT_NE(state.find("enabled = true"), std::string::npos) << state;
}

} // namespace
