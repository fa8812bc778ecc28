// Every writer of a player's file over the files players keep: a symbolic link (its target is
// replaced, the link stays), a file of mode 0600 (the mode and owner stay), a folder that
// refuses new files (the file is written in place) and, on Windows, a hidden file (it stays
// hidden). And every reader over what may stand at its path instead: a FIFO (refused at once,
// never waited on), a file one byte over its limit (refused and never rewritten), noise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "host/host_settings.h"
#include "launcher/input/ini_kv_write.h"
#include "launcher/input/keybinds.h"
#include "launcher/input/pad_binds.h"
#include "launcher/input/pad_layouts.h"
#include "launcher/input/psx_binds.h"
#include "launcher/input/store_files.h"
#include "launcher/services/settings_store.h"
#include "platform/fs.h"
#include "tests/support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// Runs the same checks over each way a settings file is written or read, by looping over two
// tables of callbacks. A row wraps the calls of one store behind a single function of a path, so a
// new row joins each test that loops over its table. Each pass makes a fresh temporary folder,
// puts a prepared file at the path, runs the row and then inspects the file system rather than any
// return value. The writer rows end in a save, and the reader rows load first and then try a
// change, so a refused file is also tested against the write that follows.
struct Writer {
    const char* name;
    std::function<void(const std::string& path)> write;
};

// Some stores keep the path from their init call: set_button and save of keybinds.ini take none,
// so init_path has to come first in that row. Others are handed the path on each call.
const Writer kWriters[] = {
    {"atomic write", [](const std::string& p) { plat_file_write_atomic(p, "new\n", nullptr); }},
    {"INI key writer",
     [](const std::string& p) { launcher_ini_kv_write(p.c_str(), "KeyMap", "Fullscreen", "F11"); }},
    {"keybinds.ini",
     [](const std::string& p) {
         vortiqui_keybinds_init_path(p.c_str());
         vortiqui_keybinds_set_button(1, 0, 20);
         vortiqui_keybinds_save();
     }},
    {"PSX keybinds.ini",
     [](const std::string& p) {
         vui_psx_binds_init(p.c_str());
         vui_psx_binds_set(p.c_str(), 1, 0, 20);
         vui_psx_binds_save(p.c_str());
     }},
    {"input.ini",
     [](const std::string& p) {
         vui_pad_binds_set(&kPsxPadLayout, p.c_str(), "030000005e0400008e02000010010000", 0, 1, 3,
                           0);
     }},
    {"mods.ini",
     [](const std::string& p) {
         ModState s;
         s.settings_path = fs::path(p);
         save_mod_state(s);
     }},
};

// A lone comment line that holds no setting, so a file still equal to it was not written.
constexpr const char* kOld = "; kept by hand\n";

// The file at path was rewritten by the writer: its text is no longer the old one alone.
void expect_rewritten(const Writer& w, const fs::path& path) {
    const std::string text = read_file(path);
    EXPECT_NE(text, kOld) << w.name;
    // A file that was truncated and never filled also differs from the old text, so emptiness is
    // checked on its own.
    EXPECT_FALSE(text.empty()) << w.name;
}

TEST(FileWriters, ReplaceTheTargetOfASymbolicLinkAndKeepTheLink) {
    for (const Writer& w : kWriters) {
        TempDir dir("writer-link");
        write_file(dir / "real" / "target.ini", kOld);
        std::error_code ec;
        // The link's target is relative, so it resolves against the folder of the link and not the
        // working directory. A writer that opened the link's text as it stands would miss the
        // file.
        fs::create_symlink(fs::path("real") / "target.ini", dir / "link.ini", ec);
        // Making links can need a privilege on Windows. The skip leaves the whole test, not just
        // this writer.
        if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
        w.write((dir / "link.ini").string());
        // is_symlink does not follow the link, so a rename over the link itself, which would leave
        // a regular file there, fails here.
        EXPECT_TRUE(fs::is_symlink(dir / "link.ini")) << w.name;
        expect_rewritten(w, dir / "real" / "target.ini");
        EXPECT_EQ(read_file(dir / "link.ini"), read_file(dir / "real" / "target.ini")) << w.name;
        size_t entries = 0;
        // Counts the folder of the target, where only target.ini may remain; the cast quiets the
        // unused variable.
        for (auto& e : fs::directory_iterator(dir / "real")) (void)e, ++entries;
        EXPECT_EQ(entries, 1u) << w.name << ": a temporary file was left";
    }
}

// The limit is the largest size the reader still accepts; only the one-byte-over test uses it.
struct Reader {
    const char* name;
    size_t limit;
    std::function<void(const std::string& path)> read; // reads, then writes what it may
};

const Reader kReaders[] = {
    {"INI key writer", kLauncherIniFileLimit,
     [](const std::string& p) { launcher_ini_kv_write(p.c_str(), "KeyMap", "Fullscreen", "F11"); }},
    {"config.ini settings store", kLauncherIniFileLimit,
     [](const std::string& p) {
         VortiqLauncherCConfig config{};
         config.platform_label = "SUPER NINTENDO";
         // This field is given the path of the file itself. The pointer stays valid because p
         // outlives the calls below.
         config.config_dir = p.c_str();
         VortiqLauncherCSettings settings{}, snapshot{};
         launcher_settings_load(&settings, &config);
         snapshot = settings;
         // The save gets both the settings and the snapshot, so the two must differ for there to
         // be a change: a loaded 7 becomes 8, anything else becomes 7.
         settings.volume = snapshot.volume == 7 ? 8 : 7;
         launcher_settings_save(&settings, &snapshot, &config);
     }},
    {"keybinds.ini", kStoreFileLimit,
     [](const std::string& p) {
         vortiqui_keybinds_init_path(p.c_str());
         vortiqui_keybinds_set_button(1, 0, 20);
     }},
    {"PSX keybinds.ini", kStoreFileLimit,
     [](const std::string& p) {
         vui_psx_binds_init(p.c_str());
         vui_psx_binds_set(p.c_str(), 1, 0, 20);
     }},
    {"input.ini", kStoreFileLimit,
     [](const std::string& p) {
         vui_pad_binds_init(&kPsxPadLayout, p.c_str());
         vui_pad_binds_set(&kPsxPadLayout, p.c_str(), "030000005e0400008e02000010010000", 0, 1, 3,
                           0);
     }},
    {"mods.ini", kModsIniLimit,
     [](const std::string& p) {
         ModState s;
         s.settings_path = fs::path(p);
         // The same state object goes through load and save, so the save sees whatever the load
         // left in it.
         load_mod_state(s);
         save_mod_state(s);
     }},
};

TEST(FileReaders, AFileOneByteOverTheLimitIsRefusedAndKept) {
    for (const Reader& r : kReaders) {
        TempDir dir("reader-limit");
        const fs::path path = dir / "big.ini";
        // The opening is 11 characters and the line feed one more: with a limit of 100 this gives
        // 11 + 89 + 1 = 101.
        const std::string big = "[KeyMap]\n; " + std::string(r.limit - 11, 'x') + "\n";
        ASSERT_EQ(big.size(), r.limit + 1);
        write_file(path, big);
        // Keeps the readers' messages out of the test log; the text is dropped. Each capture must
        // be ended before the next one starts.
        testing::internal::CaptureStderr();
        r.read(path.string());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(fs::file_size(path), r.limit + 1) << r.name;
        // A plain comparison, because EXPECT_EQ would print both large texts on failure.
        EXPECT_TRUE(read_file(path) == big) << r.name;
    }
}

TEST(FileReaders, NoiseIsReadWithoutHarm) {
    // The standard fixes this generator's output, so the seed gives the same bytes on each run and
    // platform.
    std::mt19937 random(37);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    for (const Reader& r : kReaders) {
        TempDir dir("reader-noise");
        const fs::path path = dir / "noise.ini";
        write_file(path, noise);
        testing::internal::CaptureStderr();
        r.read(path.string());
        testing::internal::GetCapturedStderr();
        // The content is not compared, since a reader may rewrite the noise when it saves; the row
        // has to return and leave a regular file.
        EXPECT_TRUE(fs::is_regular_file(path)) << r.name;
    }
}

#ifndef _WIN32
// A FIFO would hold the interface thread until some other program wrote to it.
TEST(FileReaders, AFifoIsRefusedAtOnceAndLeftAlone) {
    for (const Reader& r : kReaders) {
        TempDir dir("reader-fifo");
        const fs::path path = dir / "fifo.ini";
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        testing::internal::CaptureStderr();
        r.read(path.string());
        testing::internal::GetCapturedStderr();
        // The type is read without opening the FIFO. A save that renamed a new file over it would
        // show up as a regular file.
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::fifo) << r.name;
    }
}
#endif

#ifndef _WIN32
constexpr uid_t kOther = 65534; // "nobody"

TEST(FileWriters, KeepTheModeAndOwnerOfTheOldFile) {
    for (const Writer& w : kWriters) {
        TempDir dir("writer-mode");
        const fs::path path = dir / "private.ini";
        write_file(path, kOld);
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
        // Only root can give a file away. As another user the test checks the mode alone; as root
        // it also catches a replacement left owned by root.
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(path.c_str(), kOther, kOther), 0);
        }
        w.write(path.string());
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << w.name;
        if (root) {
            EXPECT_EQ(st.st_uid, kOther) << w.name;
        }
        expect_rewritten(w, path);
    }
}

// The folder refuses a temporary file but the file may be written: the change is saved in
// place. Root passes every permission, so the writer then runs as another user in a child.
TEST(FileWriters, WriteInPlaceWhenTheFolderRefusesTheTemporaryFile) {
    // In this style the child starts the program anew and runs this test from the top, so it
    // repeats the setup and works on its own folder.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Writer& w : kWriters) {
        TempDir dir("writer-rofolder");
        const fs::path folder = dir / "locked";
        const fs::path path = folder / "settings.ini";
        write_file(path, kOld);
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(folder.c_str(), kOther, kOther), 0);
            ASSERT_EQ(chown(path.c_str(), kOther, kOther), 0);
        }
        // Without write permission no entry can be added or renamed in the folder, yet an existing
        // file still opens for writing under its own mode.
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
        auto run = [&] {
            // The group goes first, since the process may no longer change it once it has given up
            // root.
            if (root && (setgid(kOther) != 0 || setuid(kOther) != 0)) std::_Exit(2);
            w.write(path.string());
            const std::string text = read_file(path);
            // Expectations failing in the child would not reach the parent, so the exit code
            // carries the result: 0 rewritten, 1 unchanged or empty, 2 user not changed.
            std::_Exit(text != kOld && !text.empty() ? 0 : 1);
        };
        EXPECT_EXIT(run(), testing::ExitedWithCode(0), "") << w.name;
        // Gives write permission back so that the folder's content can be deleted.
        chmod(folder.c_str(), 0755);
        size_t entries = 0;
        for (auto& e : fs::directory_iterator(folder)) (void)e, ++entries;
        EXPECT_EQ(entries, 1u) << w.name;
    }
}
#else
TEST(FileWriters, KeepTheAttributesOfTheOldFile) {
    for (const Writer& w : kWriters) {
        TempDir dir("writer-attr");
        const fs::path path = dir / "hidden.ini";
        write_file(path, kOld);
        ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
        w.write(path.string());
        const DWORD a = GetFileAttributesW(path.c_str());
        // The error value has all bits set, so the hidden test below would pass on a missing file
        // without this check.
        ASSERT_NE(a, INVALID_FILE_ATTRIBUTES) << w.name;
        EXPECT_TRUE(a & FILE_ATTRIBUTE_HIDDEN) << w.name;
        expect_rewritten(w, path);
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}
#endif

} // namespace
