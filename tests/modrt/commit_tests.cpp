// The commit: game-file proof, state.toml bytes, the active-mods identity and its limits, and
// the old state kept whole after any failure.
#include <functional>

#include "modrt/runtime_state.h"
#include "modrt_test_support.h"
#include "tests/support/os_links.h"

using namespace VortiqMod;
using namespace modrt_test;

namespace {

// The content tests below all expect this one text, so each of them has to arrange that only the
// limit or link under test can cause the refusal.
const char* const kContent =
    "Active mod contents are linked, unsupported, unreadable or exceed package limits";

// Turns the expected state text into what the file holds on this platform: on Windows each '\n'
// gains a '\r' before it, so "a\nb" becomes "a\r\nb". Elsewhere the text is returned unchanged.
std::string platform_lines(std::string text) {
#ifdef _WIN32
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
#else
    return text;
#endif
}

// Doubles each backslash, so that a Windows path can be compared inside a quoted TOML string: C:\a
// is expected as C:\\a. Quotes are not escaped, so it suits only paths without them.
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// alpha: main (on by default) with an integer option, a choice option and a file resource,
// extra (off); beta: one feature, off.
const std::string kAlphaExtra =
    "[[option]]\nfeature = \"main\"\nid = \"speed\"\nlabel = \"Speed\"\ntype = \"integer\"\nmax = "
    "10\ndefault = 0\n"
    "[[option]]\nfeature = \"main\"\nid = \"tag\"\nlabel = \"Tag\"\ntype = \"choice\"\ndefault = "
    "\"plain\"\n"
    "[[option.choice]]\nvalue = \"plain\"\nlabel = \"Plain\"\n"
    "[[option.choice]]\nvalue = \"q\\\"b\\\\s\\tt\"\nlabel = \"Odd\"\n"
    "[[resource]]\nfeature = \"main\"\nid = \"bank\"\nlabel = \"Bank\"\nrequired = false\n"
    "[[feature]]\nid = \"extra\"\nname = \"Extra\"\n";

// Tests here install packages first and call open() afterwards, then make their selections through
// rt_ and commit. A fatal assertion inside either helper returns from that helper only, and the
// test body carries on after it.
class Commit : public TempDir {
protected:
    // The file a.bin is added next to the manifest before open(). It is the second file of alpha's
    // folder and therefore part of the identity that IdentityOfTheFixtureCatalog spells out.
    void fixture() {
        install("alpha", "1.0.0", manifest("alpha", "1.0.0", kAlphaExtra, true));
        write_file(package_dir("alpha", "1.0.0") / "data" / "a.bin", "alpha data");
        install("beta", "2.0.0", manifest("beta", "2.0.0"));
        bank_ = root_ / "bank.bin";
        write_file(bank_, "bank bytes");
        ASSERT_EQ(open(), 1) << error();
    }
    // A folder resource on a fresh package, enabled and selected, for the limit tests.
    void folder_fixture(const fs::path& folder) {
        // The resource is chosen by path while the folder is still empty. Tests fill the folder
        // later and commit again without another vmod_resource_set, so each commit has to look at
        // the folder's current contents.
        install("big", "1.0.0",
                manifest("big", "1.0.0",
                         "[[resource]]\nfeature = \"main\"\nid = \"pack\"\nlabel = \"P\"\nformat = "
                         "\"directory\"\n",
                         true));
        fs::create_directories(folder);
        ASSERT_EQ(open(), 1) << error();
        ASSERT_EQ(vmod_resource_set(rt_, "big", "main", "pack", u8(folder).c_str()), 1);
    }
    // Set by fixture() only; it stays empty in tests that use folder_fixture().
    fs::path bank_;
};

// The first commit runs on a runtime that was created but not opened, and it must give the same
// message as an empty path does after open(). A missing file and a folder both count as
// unreadable, while a readable file with other contents is reported as the wrong game.
TEST_F(Commit, RefusesWithoutAVerifiedGameFile) {
    rt_ = vmod_create();
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), "A verified original ROM is required before activating mods.");
    ASSERT_EQ(open(), 1);
    write_file(root_ / "other.nds", "not the game");
    fs::create_directories(root_ / "folder.nds");
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"", "A verified original ROM is required before activating mods."},
        {u8(root_ / "missing.nds"), "Cannot read original image or resource"},
        {u8(root_ / "folder.nds"), "Cannot read original image or resource"},
        {u8(root_ / "other.nds"), "The selected ROM does not match this mod catalog target."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vmod_commit(rt_, c.path.c_str()), 0) << c.path;
        EXPECT_EQ(error(), c.message) << c.path;
    }
    // A null path is checked for refusal only, not for its message. After all these refusals there
    // must be neither a state file nor a plan.
    EXPECT_EQ(vmod_commit(rt_, nullptr), 0);
    EXPECT_FALSE(fs::exists(mods_ / "state.toml"));
    EXPECT_FALSE(runtime_of(rt_)->has_plan);
}

TEST_F(Commit, RefusesUnresolvedConflicts) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0", "requires = \"nobody/none\"\n"));
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(vmod_diagnostic_count(rt_), 0u);
    // Writing the selection straight into the runtime leaves the diagnostic count from open() at
    // 0. The 1 seen afterwards can then only come from commit() checking the requirement on
    // "nobody/none" again.
    runtime_of(rt_)->selections["pkg"].features["main"] = FeatureSelection{true, true, {}, {}};
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), "Resolve the highlighted mod conflicts before Play.");
    EXPECT_EQ(vmod_diagnostic_count(rt_), 1u); // the fresh findings are shown
    EXPECT_FALSE(fs::exists(mods_ / "state.toml"));
}

TEST_F(Commit, WritesStateTomlExactly) {
    fixture();
    ASSERT_EQ(vmod_option_set(rt_, "alpha", "main", "speed", "5"), 1);
    ASSERT_EQ(vmod_option_set(rt_, "alpha", "main", "tag", "q\"b\\s\tt"), 1);
    ASSERT_EQ(vmod_resource_set(rt_, "alpha", "main", "bank", u8(bank_).c_str()), 1);
    // The feature "extra" declares no such resource, so the call fails. The exact comparison below
    // also proves that the refused value leaves no trace in the file.
    ASSERT_EQ(vmod_resource_set(rt_, "alpha", "extra", "unused", "x"), 0);
    ASSERT_EQ(commit(), 1) << error();
    EXPECT_EQ(error(), "");
    // Packages come first, then features ordered by package and id, which puts "extra" before
    // "main". A feature's values follow it directly and its resources come after those. Features
    // that are off are written too, and the quote, backslash and tab in the "tag" value appear
    // escaped.
    EXPECT_EQ(
        state_toml(),
        platform_lines("format_version = 1\n"
                       "\n[[package]]\nid = \"alpha\"\nversion = \"1.0.0\"\n"
                       "\n[[package]]\nid = \"beta\"\nversion = \"2.0.0\"\n"
                       "\n[[feature]]\npackage_id = \"alpha\"\nid = \"extra\"\nenabled = false\n"
                       "\n[[feature]]\npackage_id = \"alpha\"\nid = \"main\"\nenabled = true\n"
                       "\n[feature.values]\nspeed = \"5\"\ntag = \"q\\\"b\\\\s\\tt\"\n"
                       "\n[[resource]]\npackage_id = \"alpha\"\nfeature_id = \"main\"\nid = "
                       "\"bank\"\npath = \"" +
                       escaped(u8(bank_)) +
                       "\"\n"
                       "\n[[feature]]\npackage_id = \"beta\"\nid = \"main\"\nenabled = false\n"));
    EXPECT_TRUE(runtime_of(rt_)->has_plan);

    // Read back, the same selections come out, now explicitly set.
    auto before = runtime_of(rt_)->selections;
    ASSERT_EQ(open(), 1);
    const auto& after = runtime_of(rt_)->selections;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at("alpha").features.at("main").values,
              before.at("alpha").features.at("main").values);
    EXPECT_EQ(after.at("alpha").features.at("main").resources,
              before.at("alpha").features.at("main").resources);
    // The test never touched beta's feature. It counts as set now because the commit wrote its
    // "enabled = false" and open() read that back.
    EXPECT_TRUE(after.at("beta").features.at("main").set);
}

// The identity buffer written out item by item, independently of the runtime.
std::string item(const std::string& text) {
    std::string out;
    uint64_t n = text.size();
    for (int i = 0; i < 8; ++i) out.push_back(char(n >> (8 * i)));
    return out + text;
}

TEST_F(Commit, IdentityOfTheFixtureCatalog) {
    fixture();
    ASSERT_EQ(vmod_option_set(rt_, "alpha", "main", "speed", "5"), 1);
    ASSERT_EQ(vmod_resource_set(rt_, "alpha", "main", "bank", u8(bank_).c_str()), 1);
    ASSERT_EQ(commit(), 1) << error();
    // Read back from disk, because the identity hashes the manifest file as it was installed.
    std::string manifest_text = read_file(package_dir("alpha", "1.0.0") / "manifest.toml");
    // After three leading items comes the enabled package with its folder: the number of files,
    // then each path and content hash in byte order. The enabled feature follows with its options
    // and resources. "tag" was never set, yet its default "plain" is included, while beta and
    // "extra" are off and add nothing.
    std::string expected =
        item("qk-active-mods-v1") + item("CZQE") + item(rom_sha()) + item("package") +
        item("alpha") + item("1.0.0") + item("directory") + item("2") + item("data/a.bin") +
        item(sha256_hex("alpha data")) + item("manifest.toml") + item(sha256_hex(manifest_text)) +
        item("feature") + item("main") + item("option") + item("speed") + item("5") +
        item("option") + item("tag") + item("plain") + item("resource") + item("bank") +
        item("file") + item(sha256_hex("bank bytes"));
    auto id = identity();
    EXPECT_EQ(dg_hex(id.data(), 32), sha256_hex(expected));
    // Pinned: the fixture is deterministic, so is its identity.
    EXPECT_EQ(dg_hex(id.data(), 32),
              "2f060c677f9833748faefada9e32983a53f4fcfff33cba96e4440ade6fca08b5");
}

TEST_F(Commit, NeverWritesALineBreakFromAHandEditedKey) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0"));
    // The \r is a real carriage return in the middle of a key. The file must still open, and after
    // the commit the other value of the same table must survive, so only the bad entry is lost and
    // not the whole table.
    write_file(mods_ / "state.toml",
               "[[feature]]\npackage_id = \"pkg\"\nid = \"main\"\nenabled = false\n"
               "[feature.values]\nbad\rkey = \"1\"\ngood = \"2\"\n");
    ASSERT_EQ(open(), 1) << error();
    ASSERT_EQ(commit(), 1) << error();
    std::string text = state_toml();
    EXPECT_EQ(text.find("bad"), std::string::npos) << text;
    EXPECT_NE(text.find("good = \"2\""), std::string::npos) << text;
}

// A package whose features are all off is still listed in state.toml but adds nothing to the
// identity. Installing such a package therefore leaves the identity as it was.
TEST_F(Commit, NothingEnabledCoversOnlyTheLeadingItems) {
    install("pkg", "1.0.0", manifest("pkg", "1.0.0"));
    ASSERT_EQ(open(), 1);
    ASSERT_EQ(commit(), 1) << error();
    auto id = identity();
    EXPECT_EQ(dg_hex(id.data(), 32),
              sha256_hex(item("qk-active-mods-v1") + item("CZQE") + item(rom_sha())));
    EXPECT_EQ(
        state_toml(),
        platform_lines("format_version = 1\n\n[[package]]\nid = \"pkg\"\nversion = \"1.0.0\"\n"
                       "\n[[feature]]\npackage_id = \"pkg\"\nid = \"main\"\nenabled = false\n"));
}

TEST_F(Commit, IdentityFollowsContentsNotTimes) {
    fixture();
    ASSERT_EQ(commit(), 1) << error();
    auto first = identity();
    fs::path data = package_dir("alpha", "1.0.0") / "data" / "a.bin";
    // Moves the write time back two days while name and bytes stay the same, so only an identity
    // that used the time would change.
    fs::last_write_time(data, fs::last_write_time(data) - std::chrono::hours(48));
    ASSERT_EQ(commit(), 1) << error();
    EXPECT_EQ(identity(), first) << "a touched file changed the identity";

    // The same bytes under another name must give another identity, because the relative path is
    // hashed along with the contents.
    fs::rename(data, data.parent_path() / "b.bin");
    ASSERT_EQ(commit(), 1) << error();
    auto renamed = identity();
    EXPECT_NE(renamed, first);

    // "alpha dat4" is as long as "alpha data", ten bytes, so the change cannot be noticed from the
    // file size.
    write_file(data.parent_path() / "b.bin", "alpha dat4");
    ASSERT_EQ(commit(), 1) << error();
    EXPECT_NE(identity(), renamed);
    EXPECT_NE(identity(), first);
}

TEST_F(Commit, FolderEntryLimit) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    fs::create_directories(folder / "sub");
    // Counting from 1 makes 4,095 files and leaves one place for "sub". The files are empty, so
    // the size limit cannot interfere.
    for (int i = 1; i < 4096; ++i) write_file(folder / "sub" / std::to_string(i), "");
    ASSERT_EQ(commit(), 1) << error(); // 4,096 entries, the folder "sub" included
    write_file(folder / "one-more", "");
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
}

TEST_F(Commit, FolderDepthLimit) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    fs::path deep = folder;
    // Builds the folders 0 to 15 below the resource folder, 16 levels in all. A file in the last
    // one is still accepted, and one more folder, "16", goes over the limit.
    for (int i = 0; i < 16; ++i) deep /= std::to_string(i);
    write_file(deep / "file", "depth 16");
    ASSERT_EQ(commit(), 1) << error();
    write_file(deep / "16" / "file", "depth 17");
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
}

TEST_F(Commit, FolderSizeLimit) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    std::ofstream(folder / "big").close();
    // Sets the length to 268,435,455 bytes without writing them one by one. The single byte in
    // "small" brings the sum to exactly 268,435,456. With two bytes there the sum is one too many
    // although neither file is over the limit alone, so it is the total that counts.
    fs::resize_file(folder / "big", 268435456 - 1);
    write_file(folder / "small", "x");
    ASSERT_EQ(commit(), 1) << error(); // exactly 256 MiB
    write_file(folder / "small", "xy");
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
}

TEST_F(Commit, RefusesLinksAndTheRootOfADrive) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    // The root of the drive that holds the test folder is accepted as a selection and refused only
    // at commit.
    ASSERT_EQ(vmod_resource_set(rt_, "big", "main", "pack", u8(folder.root_path()).c_str()), 1);
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
    // The valid folder is selected again, so that the link is the only thing wrong in the next
    // commit.
    ASSERT_EQ(vmod_resource_set(rt_, "big", "main", "pack", u8(folder).c_str()), 1);
    write_file(root_ / "outside.txt", "outside");
    // The drive root has already been checked at this point, so a machine that cannot make links
    // skips only the rest.
    if (!make_symlink(root_ / "outside.txt", folder / "link.txt", false))
        GTEST_SKIP() << "links cannot be made here";
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
    // Without the link inside it the folder is valid again, so the last refusal is due to the
    // selected path being a link itself.
    fs::remove(folder / "link.txt");
    ASSERT_TRUE(make_symlink(folder, root_ / "pack-link", true));
    ASSERT_EQ(vmod_resource_set(rt_, "big", "main", "pack", u8(root_ / "pack-link").c_str()), 1);
    EXPECT_EQ(commit(), 0);
    EXPECT_EQ(error(), kContent);
}

// The same refusals decided from what the platform layer says, as a Windows reparse point
// reads, so they are tested where no link can be made; the state file too.
TEST_F(Commit, RefusesWhatThePlatformCallsALink) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    write_file(folder / "inner" / "a.txt", "a");
    ASSERT_EQ(commit(), 1) << error();
    const std::string saved = state_toml();
    struct Case {
        const char* name;
        fs::path path;
        const char* message;
    };
    const Case cases[] = {
        {"a file of the resource", folder / "inner" / "a.txt", kContent},
        {"a folder of the resource", folder / "inner", kContent},
        {"the resource folder", folder, kContent},
        {"the state file", mods_ / "state.toml", "Mod state paths cannot be links"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so that the mark on the path ends with the iteration. The
        // successful commit after the loop shows that nothing stays marked.
        OsLinks links;
        links.mark(c.path);
        EXPECT_EQ(commit(), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
        EXPECT_EQ(state_toml(), saved) << c.name;
    }
    EXPECT_EQ(commit(), 1) << error();
}

TEST_F(Commit, KeepsOldStateOnFailedCommit) {
    fs::path folder = root_ / "pack";
    folder_fixture(folder);
    write_file(folder / "a", "a");
    ASSERT_EQ(commit(), 1) << error();
    std::string saved = state_toml();
    auto saved_identity = identity();
    // A link to a target that does not exist, made only to learn whether links work here. Rows
    // that need links are left out when they do not.
    const bool links = make_symlink(root_ / "nowhere", root_ / "probe", false);

    // Each spoil has a matching repair that must restore the files exactly, because the saved
    // state is compared afterwards and the next row starts from the result.
    struct Case {
        const char* name;
        bool needs_links;
        std::function<void()> spoil;
        std::function<void()> repair;
        const char* message;
    };
    const Case cases[] = {
        {"content refused", false, [&] { fs::resize_file(folder / "a", 268435457); },
         [&] { write_file(folder / "a", "a"); }, kContent},
        {"state file is a link", true,
         [&] {
             // The link leads to the intact old state file, so the commit must refuse it for being
             // a link and not because it cannot be read.
             fs::rename(mods_ / "state.toml", root_ / "state.saved");
             ASSERT_TRUE(make_symlink(root_ / "state.saved", mods_ / "state.toml", false));
         },
         [&] {
             fs::remove(mods_ / "state.toml");
             fs::rename(root_ / "state.saved", mods_ / "state.toml");
         },
         "Mod state paths cannot be links"},
        {"temporary file is a link", true,
         [&] { make_symlink(root_ / "nowhere", mods_ / "state.toml.tmp", false); },
         [&] { fs::remove(mods_ / "state.toml.tmp"); }, "Mod state paths cannot be links"},
    };
    for (const Case& c : cases) {
        if (c.needs_links && !links) continue;
        c.spoil();
        EXPECT_EQ(commit(), 0) << c.name;
        EXPECT_EQ(error(), c.message) << c.name;
        c.repair();
        // Compared after the repair, since one row moves the state file away. Identity and plan
        // must still be those of the first commit.
        EXPECT_EQ(state_toml(), saved) << c.name;
        EXPECT_EQ(identity(), saved_identity) << c.name;
        EXPECT_TRUE(runtime_of(rt_)->has_plan) << c.name;
    }
}

TEST_F(Commit, ReportsAStateFileThatCannotBeReplaced) {
    fixture();
    ASSERT_EQ(commit(), 1) << error();
    auto saved_identity = identity();
    // Enabling beta would give a new identity if the commit went through, which makes the
    // comparison with the saved one meaningful.
    ASSERT_EQ(vmod_enable(rt_, "beta", "main", 1), 1);
    fs::remove(mods_ / "state.toml");
    write_file(mods_ / "state.toml" / "keep", "kept"); // a folder in the way of the replace
    EXPECT_EQ(commit(), 0);
    // rfind with position 0 tests whether the message starts with this text. What follows the
    // prefix is left open.
    EXPECT_EQ(error().rfind("cannot publish mod state: ", 0), 0u) << error();
    EXPECT_EQ(read_file(mods_ / "state.toml" / "keep"), "kept");
    EXPECT_EQ(identity(), saved_identity);
    // Searches for the name anywhere in each entry, so a temporary file with something added to
    // its name is found too.
    for (const auto& e : fs::directory_iterator(mods_))
        EXPECT_EQ(e.path().filename().string().find("state.toml.tmp"), std::string::npos)
            << "temporary file left";
}

TEST(ContentIdentity, OrdersKeysByBytesNotComponents) {
    // The random suffix keeps test runs at the same time from sharing a folder.
    fs::path folder =
        fs::temp_directory_path() / ("vtr-modrt-order-" + std::to_string(std::random_device{}()));
    write_file(folder / "a" / "b", "in sub");
    write_file(folder / "a.b", "dot");
    std::string buffer;
    std::string error;
    ASSERT_TRUE(identity_content(folder, buffer, &error)) << error;
    // '.' is 0x2E and '/' is 0x2F, so "a.b" comes before "a/b" when whole keys are compared.
    // Comparing component by component would put "a" first and swap them. The count is 2 because
    // the folder "a" is no item of its own, unlike in the entry limit, where folders count.
    EXPECT_EQ(buffer, item("directory") + item("2") + item("a.b") + item(sha256_hex("dot")) +
                          item("a/b") + item(sha256_hex("in sub")));
    fs::remove_all(folder);
}

TEST(ContentIdentity, QuotesTomlStrings) {
    // Quotes, backslashes, tabs and line breaks become escapes, while the two UTF-8 bytes pass
    // through unchanged. The 'g' after \x01 is needed to end the hex escape in the C++ literal.
    EXPECT_EQ(quote_toml("a\"b\\c\td\ne\rf\x01g\xC3\xA9"),
              "\"a\\\"b\\\\c\\td\\ne\\rf\x01g\xC3\xA9\"");
    EXPECT_EQ(quote_toml(""), "\"\"");
}

TEST(ContentIdentity, Containment) {
    fs::path root = fs::temp_directory_path();
    // The lower path is not created here, so it need not exist. The root does not count as inside
    // itself, ".." is resolved before comparing, and a root that does not exist contains nothing.
    EXPECT_TRUE(inside(root, root / "x" / "y"));
    EXPECT_FALSE(inside(root, root));
    EXPECT_FALSE(inside(root, root / ".." / "x"));
    EXPECT_FALSE(inside(root / "no-such-root-vtr", root / "no-such-root-vtr" / "x"));
}

} // namespace
