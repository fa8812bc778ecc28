// The INI key writer: one line changes, everything else stays byte for byte.
#include "launcher/input/ini_kv_write.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

#ifdef _WIN32
// The target held open by a reader that does not share deletion: the one-step replace is
// refused.
class ReplaceBlocked {
public:
    // The size is not needed here; it is taken so that the test can build either class in the same
    // way. The file stays open until the object is destroyed.
    ReplaceBlocked(const std::filesystem::path& file, size_t) : reader_(file) {}

private:
    std::ifstream reader_;
};
#else
// No file may grow past the old one's size, which stops the temporary copy for any user, root
// included.
class ReplaceBlocked {
public:
    ReplaceBlocked(const std::filesystem::path&, size_t limit) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // A write past the limit raises this signal, which by default ends the process. Ignored,
        // it lets the write fail with an error the writer can handle, so this has to come before
        // the limit is lowered.
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be
        // restored without privileges.
        r.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~ReplaceBlocked() {
        // The limit applies to the whole process, so it must not outlast the test's block. It is
        // lifted before the signal handler returns, so no write can meet the limit with the
        // default action in force.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit old_{};
    void (*handler_)(int) = nullptr;
};
#endif

// One call of the editor: the text before, its arguments and the exact text expected after. The
// value may be null, which writes an empty one.
struct EditCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// A match replaces the whole line, so a comment behind the value goes with it: "k=1 ; tail"
// becomes "k = 2". An active line is preferred to a commented one, even a commented one above it.
// A new section is set off by one empty line, and a last line of only blanks does not count as
// empty: "[A]" and two blanks gain a line feed, then an empty line, then "[B]".
const EditCase kEdits[] = {
    {"MissingFileGetsHeaderAndLine", "", "KeyMap", "Fullscreen", "Alt+Return",
     "[KeyMap]\nFullscreen = Alt+Return\n"},
    {"CrlfBecomesLf", "[KeyMap]\r\nPause = P\r\n", "KeyMap", "Pause", "Shift+P",
     "[KeyMap]\nPause = Shift+P\n"},
    {"LastLineGainsLineFeed", "[A]\nx = 1", "A", "y", "2", "[A]\nx = 1\ny = 2\n"},
    {"SectionCaseAndLeadingBlanks", "  [keymap]\nTurbo = Tab\n", "KeyMap", "Turbo", "F1",
     "  [keymap]\nTurbo = F1\n"},
    {"BlanksInsideBracketsAreAnotherSection", "[ KeyMap ]\nTurbo = Tab\n", "KeyMap", "Turbo", "F1",
     "[ KeyMap ]\nTurbo = Tab\n\n[KeyMap]\nTurbo = F1\n"},
    {"KeyCaseAndNoBlanksReplacedInCallersSpelling", "[KeyMap]\nfullscreen=F11\n", "KeyMap",
     "Fullscreen", "Alt+Return", "[KeyMap]\nFullscreen = Alt+Return\n"},
    {"LongerKeyWithSamePrefixUntouched", "[KeyMap]\nFullscreenMode = 1\n", "KeyMap", "Fullscreen",
     "F", "[KeyMap]\nFullscreenMode = 1\nFullscreen = F\n"},
    {"CommentedKeyReplacedInPlace", "[KeyMap]\n#Reset = Ctrl+R\nPause = P\n", "KeyMap", "Reset",
     "F2", "[KeyMap]\nReset = F2\nPause = P\n"},
    {"ActiveLineWinsOverCommented", "[KeyMap]\n# Reset = old\nReset = Ctrl+R\n", "KeyMap", "Reset",
     "F2", "[KeyMap]\n# Reset = old\nReset = F2\n"},
    {"InsertedBeforeTrailingBlankLines", "[A]\nx = 1\n\n\n[B]\ny = 2\n", "A", "z", "3",
     "[A]\nx = 1\nz = 3\n\n\n[B]\ny = 2\n"},
    {"BlankBodyGetsLineAfterHeader", "[A]\n\n[B]\n", "A", "z", "3", "[A]\nz = 3\n\n[B]\n"},
    {"NewSectionAfterOneEmptyLine", "[A]\nx = 1\n", "B", "y", "2", "[A]\nx = 1\n\n[B]\ny = 2\n"},
    {"NoExtraEmptyLineWhenLastIsEmpty", "[A]\nx = 1\n\n", "B", "y", "2",
     "[A]\nx = 1\n\n[B]\ny = 2\n"},
    {"BlankOnlyLastLineCountsAsNotEmpty", "[A]\n  ", "B", "y", "2", "[A]\n  \n\n[B]\ny = 2\n"},
    {"OnlyFirstActiveDuplicateChanges", "[A]\nk = 1\nk = 2\n", "A", "k", "9",
     "[A]\nk = 9\nk = 2\n"},
    {"OnlyFirstSectionOfTheNameIsEdited", "[A]\nx = 1\n[A]\nk = 2\n", "A", "k", "9",
     "[A]\nx = 1\nk = 9\n[A]\nk = 2\n"},
    {"ForeignLinesAndCommentsKept", "; top\n[Other]\nodd line\n[A]\n# note\nk=1 ; tail\n", "A", "k",
     "2", "; top\n[Other]\nodd line\n[A]\n# note\nk = 2\n"},
    {"NullValueIsEmpty", "", "A", "k", nullptr, "[A]\nk = \n"},
    {"MiddleEmptyLinesKept", "[A]\n\nx = 1\n\ny = 2\n", "A", "y", "3", "[A]\n\nx = 1\n\ny = 3\n"},
};

class IniEdit : public testing::TestWithParam<EditCase> {};

TEST_P(IniEdit, GivesTheExpectedText) {
    const EditCase& c = GetParam();
    // The editor works on text alone, so these cases need no file.
    EXPECT_EQ(launcher_ini_kv_edit(c.before, c.section, c.key, c.value), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniEdit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniEditLimits, LongLineAndHeaderAreCut) {
    const std::string value(1000, 'v');
    std::string out = launcher_ini_kv_edit("[A]\n", "A", "k", value.c_str());
    // The line is cut to 767 characters before its line feed: "k = " takes 4, which leaves 763 of
    // the 1000.
    EXPECT_EQ(out, "[A]\nk = " + std::string(763, 'v') + "\n");
    const std::string section(100, 's');
    out = launcher_ini_kv_edit("", section.c_str(), "k", "1");
    // The header is cut to 95 characters: the opening bracket and 94 of the 100 letters, so the
    // closing bracket falls away too.
    EXPECT_EQ(out, "[" + std::string(94, 's') + "\nk = 1\n");
}

TEST(IniWrite, WritesAndKeepsOtherLines) {
    TempDir dir("kv");
    const auto file = dir / "config.ini";
    write_file(file, "# mine\r\n[Sound]\r\nVolume = 50\r\nExtra = keep\r\n");
    // Section and key match regardless of case. The header keeps the file's spelling, while the
    // key line takes the caller's.
    launcher_ini_kv_write(file.string().c_str(), "sound", "volume", "70");
    EXPECT_EQ(read_file(file), "# mine\n[Sound]\nvolume = 70\nExtra = keep\n");
    // A file that does not exist counts as empty text, so it is created with just the header and
    // the line.
    launcher_ini_kv_write((dir / "new.ini").string().c_str(), "KeyMap", "Fullscreen", "Alt+Return");
    EXPECT_EQ(read_file(dir / "new.ini"), "[KeyMap]\nFullscreen = Alt+Return\n");
}

TEST(IniWrite, RefusesLineBreaksInValue) {
    TempDir dir("kv");
    const auto file = dir / "config.ini";
    write_file(file, "[A]\nk = 1\n");
    testing::internal::CaptureStderr();
    // Written as it stands, this value would add a section and a key of its own. The next call
    // shows that a lone carriage return is refused too.
    launcher_ini_kv_write(file.string().c_str(), "A", "k", "2\n[Evil]\nx = 1");
    launcher_ini_kv_write(file.string().c_str(), "A", "k", "2\r3");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line break"), std::string::npos);
    // Covers both calls, as either one would have changed the line.
    EXPECT_EQ(read_file(file), "[A]\nk = 1\n");
}

TEST(IniWrite, UnreadableFileIsNeverReplaced) {
    TempDir dir("kv");
    // A folder where the file should be: it exists but cannot be read as a file.
    const auto folder = dir / "config.ini";
    // The inner folder gives the check at the end something to find: it would be gone if the path
    // had been cleared or replaced.
    std::filesystem::create_directories(folder / "inside");
    testing::internal::CaptureStderr();
    launcher_ini_kv_write(folder.string().c_str(), "A", "k", "1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
}

TEST(IniWrite, FailedWriteKeepsTheOldFile) {
    TempDir dir("kv");
    // The file sits in a folder that is gone: nothing can be written, nothing is created.
    const auto file = dir / "missing" / "config.ini";
    testing::internal::CaptureStderr();
    // The missing file is no read error, as it counts as empty, so the failure comes only at the
    // write and the message differs from that of the test above.
    launcher_ini_kv_write(file.string().c_str(), "A", "k", "1");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(IniWrite, FailedReplaceLeavesTheOldFileWhole) {
    TempDir dir("kv");
    const auto file = dir / "config.ini";
    // The new text must be longer than the old one for the size limit to bite: the old is 4023
    // bytes, and 100000 in place of 50 makes it 4027, so the copy fails near its end.
    const std::string old = "# " + std::string(4000, 'c') + "\n[Sound]\nVolume = 50\n";
    write_file(file, old);
    testing::internal::CaptureStderr();
    {
        // Lives only in this block, so the old limits are back, or the reader is closed, before
        // the file is checked.
        const ReplaceBlocked blocked(file, old.size());
        launcher_ini_kv_write(file.string().c_str(), "Sound", "Volume", "100000");
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);
    // The old text must be complete: a write in place that stopped at the limit would have left
    // the new value or a cut one.
    EXPECT_EQ(read_file(file), old);
    // Nor is the temporary copy left beside it.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1);
}

} // namespace
