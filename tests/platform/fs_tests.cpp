/*
 * Runs the platform layer's file calls against real folders: atomic replacement, creation that
 * never overwrites, unflushed writes followed by one tree flush, whole and limited reads, and the
 * kind of a path. Each test works in its own Utf8TempDir, whose entry count shows whether a
 * temporary was left behind. Contents are mostly read back with a plain stream, so a fault in
 * plat_file_read_all cannot hide one in the writers. The two tests that need symbolic links make
 * them last and skip from there when the system refuses.
 */
#include "platform/fs.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/utf.h"
#include "utf8_temp_dir.h"

namespace {

// The contents go from 5 bytes to 100000 and then to none, so a write that reused the old file
// without truncating it would show here.
TEST(AtomicWrite, ReplacesWholeFileAndLeavesNoTemporary) {
    Utf8TempDir dir("replace");
    std::string target = dir.path + "/settings \xc3\xa9.ini";
    ASSERT_TRUE(plat_file_write_atomic(target, "first", nullptr));
    ASSERT_TRUE(plat_file_write_atomic(target, std::string(100000, 'x'), nullptr));
    EXPECT_EQ(read_utf8_file(target), std::string(100000, 'x'));
    ASSERT_TRUE(plat_file_write_atomic(target, "", nullptr));
    EXPECT_EQ(read_utf8_file(target), "");
    EXPECT_EQ(dir.entries(), 1u);
}

// The name is 250 + 4 = 254 bytes, one short of the 255 that common file systems allow. A
// temporary named by adding a suffix to the whole target name would not fit.
TEST(AtomicWrite, TargetNameAtTheLengthLimitWorks) {
    Utf8TempDir dir("long");
    std::string target = dir.path + "/" + std::string(250, 'n') + ".ini";
    std::string why;
    ASSERT_TRUE(plat_file_write_atomic(target, "x", &why)) << why;
    EXPECT_EQ(read_utf8_file(target), "x");
    EXPECT_EQ(dir.entries(), 1u);
}

TEST(AtomicWrite, ReadersSeeOldOrNewNeverTorn) {
    Utf8TempDir dir("torn");
    std::string target = dir.path + "/state.toml";
    // The two contents differ in both letter and length, so a mixture, a truncated a or a b cut to
    // the size of a matches neither.
    const std::string a(256 * 1024, 'a'), b(300 * 1024, 'b');
    ASSERT_TRUE(plat_file_write_atomic(target, a, nullptr));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0}, reads{0};
    std::thread reader([&] {
        while (!done) {
            std::string s = read_utf8_file(target);
            if (s.empty()) continue; // Windows may refuse the open while the move happens
            if (s != a && s != b) ++torn;
            ++reads;
            // A reader that never lets go would hold the file through every retry of a replace
            // on Windows, where an open without delete sharing refuses it; real readers pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    // Failures are counted here and checked after the join: an ASSERT that returned early would
    // destroy a running std::thread, which ends the whole process.
    int failed = 0;
    // Round 0 writes b over the a already there and the rounds then alternate, so each write
    // changes the contents.
    for (int i = 0; i < 60; ++i) failed += !plat_file_write_atomic(target, i % 2 ? a : b, nullptr);
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn.load(), 0);
    // Without this the test would also pass if the reader had found nothing but empty reads.
    EXPECT_GT(reads.load(), 0);
}

// Covers a failure before any data can be written (no parent folder) and one at the final move.
// The single entry left is "taken"; the missing folders must not have been created.
TEST(AtomicWrite, FailureKeepsOldFileAndRemovesTemporary) {
    Utf8TempDir dir("fail");
    std::string why;
    EXPECT_FALSE(plat_file_write_atomic(dir.path + "/missing/folder/x.ini", "data", &why));
    EXPECT_FALSE(why.empty());
    // A folder in the way: the move fails and nothing is left behind.
    std::filesystem::create_directories(plat_path(dir.path + "/taken/inner"));
    EXPECT_FALSE(plat_file_write_atomic(dir.path + "/taken", "data", &why));
    EXPECT_TRUE(std::filesystem::is_directory(plat_path(dir.path + "/taken/inner")));
    EXPECT_EQ(dir.entries(), 1u);
}

// Both a file and a folder count as being there. The two entries at the end are the card and the
// folder, so neither refused call left a temporary.
TEST(NewFile, NeverReplacesWhatIsThere) {
    Utf8TempDir dir("new");
    std::string target = dir.path + "/card.mcd";
    std::string why;
    ASSERT_TRUE(plat_file_write_new(target, "first", &why)) << why;
    EXPECT_FALSE(plat_file_write_new(target, "second", &why));
    EXPECT_EQ(read_utf8_file(target), "first");
    std::filesystem::create_directories(plat_path(dir.path + "/folder"));
    EXPECT_FALSE(plat_file_write_new(dir.path + "/folder", "x", &why));
    EXPECT_TRUE(std::filesystem::is_directory(plat_path(dir.path + "/folder")));
    EXPECT_EQ(dir.entries(), 2u);
}

// The good tree is flushed first and the link added last, because a single link anywhere makes the
// whole flush fail.
TEST(FlushTree, UnflushedWritesThenOneFlushOfTheWholeTree) {
    Utf8TempDir dir("flush");
    const std::string tree = dir.path + "/tree \xc3\xa9";
    std::filesystem::create_directories(plat_path(tree + "/a/b"));
    std::string why;
    ASSERT_TRUE(plat_file_write_unflushed(tree + "/a/b/f.bin", std::string(70000, 'f'), &why))
        << why;
    ASSERT_TRUE(plat_file_write_unflushed(tree + "/top", "longer text", &why)) << why;
    ASSERT_TRUE(plat_file_write_unflushed(tree + "/top", "short", &why)) << why; // truncates
    ASSERT_TRUE(plat_file_write_unflushed(tree + "/a/empty", "", &why)) << why;
    EXPECT_TRUE(plat_file_flush_tree(plat_path(tree), &why)) << why;
    EXPECT_EQ(read_utf8_file(tree + "/top"), "short");
    EXPECT_EQ(read_utf8_file(tree + "/a/b/f.bin"), std::string(70000, 'f'));

    EXPECT_FALSE(plat_file_write_unflushed(tree + "/missing/x", "x", &why));
    EXPECT_NE(why.find("missing"), std::string::npos) << why;
    // The text of the previous failure is still in here and would satisfy the check below by
    // itself.
    why.clear();
    EXPECT_FALSE(plat_file_flush_tree(plat_path(tree + "/missing"), &why));
    EXPECT_FALSE(why.empty());

    std::error_code ec;
    std::filesystem::create_symlink(plat_path(tree + "/top"), plat_path(tree + "/a/link"), ec);
    if (ec) GTEST_SKIP() << "links cannot be made here: " << ec.message();
    EXPECT_FALSE(plat_file_flush_tree(plat_path(tree), &why));
    EXPECT_NE(why.find("link"), std::string::npos) << why;
}

// On failure the caller's text must stay as it was; on success it is replaced, not appended to, as
// the read into "kept" shows.
TEST(ReadAll, WholeFileOrNothing) {
    Utf8TempDir dir("read");
    std::string text = "kept";
    EXPECT_FALSE(plat_file_read_all(plat_path(dir.path + "/missing"), &text));
    EXPECT_FALSE(plat_file_read_all(plat_path(dir.path), &text)); // a folder is not a file
    EXPECT_EQ(text, "kept");
    std::string big(200000, 'z');
    ASSERT_TRUE(plat_file_write_atomic(dir.path + "/f", big, nullptr));
    ASSERT_TRUE(plat_file_read_all(plat_path(dir.path + "/f"), &text));
    EXPECT_EQ(text, big);
#ifdef __linux__
    // Opens fine, then fails on the first read: must not pass for an empty file.
    text = "kept";
    EXPECT_FALSE(plat_file_read_all("/proc/self/mem", &text));
    EXPECT_EQ(text, "kept");
#endif
}

TEST(ReadAll, LimitReadsTheFirstBytesAndSaysWhetherMoreFollowed) {
    Utf8TempDir dir("limit");
    const std::string body(70000, 'q');
    ASSERT_TRUE(plat_file_write_atomic(dir.path + "/f", body, nullptr));
    struct Case {
        size_t limit;
        size_t read;
        bool cut;
    };
    const Case cases[] = {
        {0, 0, true},          {1, 1, true},
        {65536, 65536, true},                         // a whole piece, then more
        {69999, 69999, true},  {70000, 70000, false}, // exactly the file
        {70001, 70000, false},
    };
    for (const Case& c : cases) {
        std::string text;
        // Starts as the opposite of the expected answer, so the call has to write the flag in both
        // directions. With 70000 bytes in the file, limit 69999 reports a cut and 70000 does not.
        bool cut = !c.cut;
        ASSERT_TRUE(plat_file_read_all(plat_path(dir.path + "/f"), &text, c.limit, &cut))
            << c.limit;
        EXPECT_EQ(text, body.substr(0, c.read)) << c.limit;
        EXPECT_EQ(cut, c.cut) << c.limit;
    }
}

TEST(FileKind, TellsFilesFoldersMissingAndLinks) {
    Utf8TempDir dir("kind");
    ASSERT_TRUE(plat_file_write_atomic(dir.path + "/f", "x", nullptr));
    EXPECT_EQ(plat_file_kind(dir.path + "/f"), PlatFileKind::file);
    EXPECT_EQ(plat_file_kind(dir.path), PlatFileKind::folder);
    EXPECT_EQ(plat_file_kind(dir.path + "/none"), PlatFileKind::missing);
    std::error_code ec;
    // The link points to an existing folder, so a check that followed it would answer folder
    // instead of link.
    std::filesystem::create_directory_symlink(plat_path(dir.path), plat_path(dir.path + "/link"),
                                              ec);
    if (ec) GTEST_SKIP() << "links cannot be made here: " << ec.message();
    EXPECT_EQ(plat_file_kind(dir.path + "/link"), PlatFileKind::link);
}

} // namespace
