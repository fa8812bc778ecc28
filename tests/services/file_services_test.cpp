// The browser's listing and the artwork scan on folder trees made for each test.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "launcher/services/file_services.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {
namespace fs = std::filesystem;

// Builds a small folder tree on disk for a test, calls the listing or artwork functions on it and
// compares the paths and labels they return. The fixture makes a fresh root, the tests fill it
// with files, folders and links, and a listing is flattened into plain strings so that one
// comparison covers kind, name and order. The polled listing keeps its state between calls, so it
// is reset before the tree is removed. The serial and rank checks at the end work on strings and
// need no tree.
std::string u8(const fs::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

class FileServices : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // The random suffix keeps test processes that run at the same time out of each other's
        // trees.
        root_ = fs::temp_directory_path() / ("vtr-files-" + std::to_string(rd()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        launcher_files_listing_reset();
        std::error_code ec;
        // One test takes all permissions from this folder, and without them remove_all could not
        // look inside it. In the other tests the folder does not exist and the error lands in ec,
        // unused.
        fs::permissions(root_ / "locked", fs::perms::owner_all, ec);
        fs::remove_all(root_, ec);
    }
    // Missing parent folders are made on the way, so a test can name a nested file directly.
    void touch(const fs::path& p, size_t size = 4) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
    }
    // A leading "+" marks a folder, so {"+Alpha", "b.nds"} states kind, label and order in one
    // value.
    std::vector<std::string> names(const FolderListing& l) {
        std::vector<std::string> out;
        for (const PickerEntry& e : l.entries) out.push_back((e.folder ? "+" : "") + e.label);
        return out;
    }
    fs::path root_;
};

TEST_F(FileServices, ListsFoldersFirstWithFoldedNamesAndTheMatchingFiles) {
    touch(root_ / "b.nds");
    touch(root_ / "A.NDS");
    touch(root_ / "notes.txt");
    fs::create_directories(root_ / "zeta");
    fs::create_directories(root_ / "Alpha");
    FolderListing l = launcher_files_list(u8(root_), 0, {"*.nds"});
    EXPECT_TRUE(l.ready);
    EXPECT_FALSE(l.failed);
    // The pattern is lower case, yet A.NDS is listed: matching ignores case. notes.txt fits no
    // pattern and drops out.
    EXPECT_EQ(names(l), (std::vector<std::string>{"+Alpha", "+zeta", "A.NDS", "b.nds"}));
    EXPECT_EQ(l.entries[2].path, u8(root_ / "A.NDS"));
    // With 2 instead of 0 as the second argument the same folder yields its subfolders alone, even
    // though two files match.
    EXPECT_EQ(names(launcher_files_list(u8(root_), 2, {"*.nds"})),
              (std::vector<std::string>{"+Alpha", "+zeta"}));
}

TEST_F(FileServices, MissingFolderFailsAndListsNothing) {
    FolderListing l = launcher_files_list(u8(root_ / "nope"), 0, {});
    EXPECT_TRUE(l.failed);
    EXPECT_TRUE(l.entries.empty());
}

#ifndef _WIN32
TEST_F(FileServices, LinksAreResolvedAndBrokenOnesSkipped) {
    touch(root_ / "real" / "game.nds");
    fs::create_directory_symlink(root_ / "real", root_ / "linked_folder");
    fs::create_symlink(root_ / "real" / "game.nds", root_ / "linked.nds");
    // gone.nds is never created, so this link points nowhere and must not appear below. The
    // working links are listed under their own names, and linked_folder counts as a folder because
    // its target is one.
    fs::create_symlink(root_ / "gone.nds", root_ / "broken.nds");
    FolderListing l = launcher_files_list(u8(root_), 0, {"*.nds"});
    EXPECT_EQ(names(l), (std::vector<std::string>{"+linked_folder", "+real", "linked.nds"}));
}

TEST_F(FileServices, NamesThatAreNotUtf8ShowSafelyAndKeepTheirPath) {
    // In UTF-8 the byte E9 must be followed by two continuation bytes, and "n" is not one, so the
    // name is invalid. The label shows U+FFFD (EF BF BD) in its place, while the path keeps the
    // raw byte, as the file can only be opened by its real name.
    std::string raw = u8(root_) + "/bad\xE9name.nds";
    std::ofstream(raw) << "x";
    FolderListing l = launcher_files_list(u8(root_), 0, {"*.nds"});
    ASSERT_EQ(l.entries.size(), 1u);
    EXPECT_EQ(l.entries[0].label, "bad\xEF\xBF\xBDname.nds");
    EXPECT_EQ(l.entries[0].path, raw);
}

// Root reads every folder, and CI runs as root: there the listing runs in a child that has
// given up root for the ids of "nobody", so the refused reading really happens.
TEST_F(FileServices, UnreadableFolderListsAsEmpty) {
    fs::create_directories(root_ / "locked");
    touch(root_ / "locked" / "inside.nds");
    fs::permissions(root_ / "locked", fs::perms::none);
    // Separate bits, because the forked child can report back only through its exit status. The
    // listing gives at most 1 + 2 + 4 = 7, so 8 cannot be mistaken for a result.
    enum : int { denied = 1, failed = 2, empty = 4, no_drop = 8 };
    auto list = [&] {
        FolderListing l = launcher_files_list(u8(root_ / "locked"), 0, {});
        return (l.denied ? denied : 0) | (l.failed ? failed : 0) | (l.entries.empty() ? empty : 0);
    };
    int got = 0;
    if (geteuid() != 0) {
        got = list();
    } else {
        // The unprivileged child must still reach the folder it is refused.
        fs::permissions(root_, fs::perms::others_exec, fs::perm_options::add);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const uid_t nobody = 65534;
            // The order matters: clearing the groups and changing the group id both need root, so
            // the user id goes last.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 ||
                getuid() == 0)
                _exit(no_drop);
            // _exit ends the child at once, without running TearDown on the tree it shares with
            // the parent or flushing copied test output a second time.
            _exit(list());
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        got = WEXITSTATUS(status);
        ASSERT_NE(got, no_drop) << "the child could not give up root";
    }
    // The expected value is 1 | 4 = 5: a refused folder is reported as denied, not as failed, and
    // has no entries.
    EXPECT_EQ(got, denied | empty) << "denied " << (got & denied) << ", failed " << (got & failed)
                                   << ", no entries " << (got & empty);
}
#endif

TEST_F(FileServices, KeptListingFollowsTheFolderAndItsChanges) {
    touch(root_ / "one.nds");
    const FolderListing* l = nullptr;
    // The listing may not be ready on the first call, so this asks again every 2 ms, up to 500
    // times, and leaves the latest pointer in l.
    auto settle = [&] {
        for (int i = 0; i < 500; ++i) {
            l = launcher_files_listing(u8(root_), 0, {"*.nds"});
            if (l->ready && !l->entries.empty()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    settle();
    ASSERT_EQ(names(*l), (std::vector<std::string>{"one.nds"}));
    // Same folder, same modification time: the same listing, not a new reading.
    EXPECT_EQ(launcher_files_listing(u8(root_), 0, {"*.nds"}), l);
    touch(root_ / "two.nds");
    // Adding a file moves the folder's time; a coarse clock may need the nudge.
    std::error_code ec;
    fs::last_write_time(root_, fs::last_write_time(root_, ec) + std::chrono::seconds(5), ec);
    // The old listing may still be returned for a while. The loop stops at two names or after
    // about 3 seconds, and the check below then reports what was there.
    for (int i = 0; i < 1500 && names(*l).size() != 2; ++i) {
        l = launcher_files_listing(u8(root_), 0, {"*.nds"});
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(names(*l), (std::vector<std::string>{"one.nds", "two.nds"}));
}

TEST_F(FileServices, ArtworkScanOrdersCoversAndSkipsWhatItMustNot) {
    fs::path d = root_ / "SLUS-01234";
    for (const char* n :
         {"disc.png", "back.jpg", "cover_front.png", "art.tga", "Front_Back.PNG", "notes.txt"})
        touch(d / n);
    fs::create_directories(d / "sub.png");
    {
        // Seeking to 40 MiB and writing one byte gives a file too large for the scan without
        // filling it by hand. The inner block closes the stream, so the size is on disk before the
        // scan runs.
        std::ofstream big(d / "huge.png", std::ios::binary);
        big.seekp(40 * 1024 * 1024);
        big << 'x';
    }
#ifndef _WIN32
    fs::create_symlink(d / "art.tga", d / "link.png");
#endif
    std::vector<std::string> got = launcher_artwork_scan(u8(root_), "SLUS-01234");
    std::vector<std::string> want;
    // Front_Back.PNG holds both words and counts as a front. It precedes cover_front.png, which
    // folded name order would put first. Missing here are the text file, the folder named like a
    // picture, the huge file and the link.
    for (const char* n : {"Front_Back.PNG", "cover_front.png", "back.jpg", "disc.png", "art.tga"})
        want.push_back(u8(fs::absolute(d / n).lexically_normal()));
    EXPECT_EQ(got, want);
}

TEST(ArtworkSerial, OnlyPlainNamesReachTheFileSystem) {
    struct Case {
        std::string serial;
        bool ok;
    };
    // A leading dot is refused, which also stops "../x", but dots further on are fine. Separators
    // of both kinds are refused, and the length limit lies between 64 and 65 characters.
    const Case cases[] = {{"SLUS-01234", true},
                          {"a.b_c", true},
                          {"", false},
                          {".hidden", false},
                          {"../x", false},
                          {"a/b", false},
                          {"a\\b", false},
                          {std::string(64, 'A'), true},
                          {std::string(65, 'A'), false}};
    for (const Case& c : cases) EXPECT_EQ(launcher_artwork_serial_ok(c.serial), c.ok) << c.serial;
    EXPECT_TRUE(launcher_artwork_scan("/nonexistent", "../etc").empty());
    // A lower rank means an earlier place in the scan. Case does not count, and a path with no
    // file name gets 3, behind the ordinary pictures.
    EXPECT_EQ(launcher_artwork_rank("/a/FRONT.png"), 0);
    EXPECT_EQ(launcher_artwork_rank("/a/Back.png"), 1);
    EXPECT_EQ(launcher_artwork_rank("/a/disc1.png"), 2);
    EXPECT_EQ(launcher_artwork_rank("/a/"), 3);
}
} // namespace
