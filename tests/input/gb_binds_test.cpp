// The Game Boy keyboard store: loading its sixteen lines, resolving duplicates, and the merge
// save that keeps every line of runtime_prefs.ini it does not own.
#include "launcher/input/gb_binds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

// Checks a keyboard store of eight actions with two slots each, whose cells live in memory and can
// be backed by a preferences file. The numbers here are the action indices the store expects, in
// the order it writes its lines. The fixture resets the cells through an init without a path; load
// tests then write a file and init again from it, while other tests pass a null path to work on
// memory alone. Calls that change a cell with a path also save, and the merge tests compare the
// resulting text.
enum { kUp, kDown, kLeft, kRight, kA, kB, kStart, kSelect };

class GbBinds : public testing::Test {
protected:
    TempDir dir{"gbbinds"};
    // Built from dir, so it must be declared after it: members are initialised in the order of
    // declaration.
    std::string path = (dir / "runtime_prefs.ini").string();
    // The cells outlive a fixture object, so each test has to put the defaults back before it
    // starts.
    void SetUp() override { vui_gb_binds_init(nullptr); }
    const char* p() const { return path.c_str(); }
};

// A file's text and the cells it leaves, after duplicates are resolved.
struct LoadCase {
    const char* name;
    const char* text;
    int action, slot;
    int32_t code;
};

// A code of 0 means an empty cell. Key 82 is the default of up slot 0: when the file gives it to
// a, the line from the file wins and up is emptied. Between two lines of the file, the order of
// the actions decides and not that of the lines: with key 50 on both, up keeps it even where the
// line for a comes first.
const LoadCase kLoadCases[] = {
    {"DefaultsWithoutLines", "", kA, 0, 29},
    {"KeyValue", "keyboard.a.0=key:50\n", kA, 0, 50},
    {"BlanksAroundTheEquals", "  keyboard.a.0 \t=  key:50 \r\n", kA, 0, 50},
    {"None", "keyboard.start.0=none\n", kStart, 0, 0},
    {"KeyWithLettersIsZero", "keyboard.a.0=key:abc\n", kA, 0, 0},
    {"PrefixCaseDiffersKeepsTheCell", "keyboard.a.0=Key:50\n", kA, 0, 29},
    {"KeyCaseMatters", "Keyboard.a.0=key:50\n", kA, 0, 29},
    {"CommentSkipped", "# keyboard.a.0=key:50\n;keyboard.a.0=key:51\n", kA, 0, 29},
    {"CodeAbove511IsNone", "keyboard.a.0=key:512\n", kA, 0, 0},
    {"NegativeCodeIsNone", "keyboard.a.0=key:-4\n", kA, 0, 0},
    {"HugeCodeIsNone", "keyboard.a.0=key:99999999999999999999\n", kA, 0, 0},
    {"CustomBeatsTheDefaultHolder", "keyboard.a.0=key:82\n", kUp, 0, 0},
    {"CustomKeepsItsCell", "keyboard.a.0=key:82\n", kA, 0, 82},
    {"EarlierCustomWins", "keyboard.up.0=key:50\nkeyboard.a.0=key:50\n", kA, 0, 0},
    {"EarlierCustomKeeps", "keyboard.a.0=key:50\nkeyboard.up.0=key:50\n", kUp, 0, 50},
    {"LongLineSkippedWhole",
     "keyboard.b.1=key:5" /* then 300 blanks and a line that would be read if it were cut */
     "                                                                                        "
     "                                                                                        "
     "                                                                                        "
     "keyboard.a.0=key:50\n",
     kA, 0, 29},
    {"LastLineWithoutLineFeed", "keyboard.select.1=key:60", kSelect, 1, 60},
};

// GbBinds is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GbLoad : public GbBinds, public testing::WithParamInterface<LoadCase> {};

TEST_P(GbLoad, FileCells) {
    write_file(path, GetParam().text);
    // Init is what reads the file, so the text must be on disk before this call.
    vui_gb_binds_init(p());
    EXPECT_EQ(vui_gb_binds_get_slot(p(), GetParam().action, GetParam().slot), GetParam().code);
}

// The case names become test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GbLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GbBinds, SetClearsTheKeyElsewhere) {
    // Key 29 is the default of a slot 0, so giving it to up leaves that cell empty.
    vui_gb_binds_set_slot(nullptr, kUp, 1, 29);
    EXPECT_EQ(vui_gb_binds_get_slot(nullptr, kUp, 1), 29);
    EXPECT_EQ(vui_gb_binds_get_slot(nullptr, kA, 0), 0);
    vui_gb_binds_set(nullptr, kB, 0); // clearing clears nothing else
    EXPECT_EQ(vui_gb_binds_get(nullptr, kB), 0);
    // The calls without a slot work on slot 0, so slot 1 of b still has its default.
    EXPECT_EQ(vui_gb_binds_get_slot(nullptr, kB, 1), 14);
}

TEST_F(GbBinds, OutOfRangeIsRefused) {
    // The highest code is 511. A refused set keeps the old key, here 29, whereas a code out of
    // range in a file empties the cell.
    for (int32_t code : {-1, 512, 600}) vui_gb_binds_set_slot(nullptr, kA, 0, code);
    vui_gb_binds_set_slot(nullptr, 8, 0, 5);
    vui_gb_binds_set_slot(nullptr, kA, 2, 5);
    EXPECT_EQ(vui_gb_binds_get(nullptr, kA), 29);
    // Reading a cell that does not exist gives 0, the same answer as an empty one.
    EXPECT_EQ(vui_gb_binds_get_slot(nullptr, kA, 2), 0);
    EXPECT_EQ(vui_gb_binds_get(nullptr, -1), 0);
    EXPECT_EQ(vui_gb_binds_default(kSelect, 1), 229);
    EXPECT_EQ(vui_gb_binds_default(kSelect, 2), 0);
    EXPECT_STREQ(vui_gb_binds_action_name(7), "select");
    EXPECT_STREQ(vui_gb_binds_action_name(8), "?");
}

TEST_F(GbBinds, MergeKeepsForeignLinesAndRewritesOwnedOnesInPlace) {
    write_file(path, "video.scale=3\r\n  keyboard.up.0  =  key:82\nkeyboard.up.0=key:9\naudio=on");
    vui_gb_binds_init(p());
    vui_gb_binds_set_slot(p(), kUp, 0, 26);
    // The first line for up slot 0 is rewritten where it stands and the second stays as it was.
    // The fifteen cells without a line are appended in action order, empty ones as none, after the
    // unfinished last line has gained its line feed.
    std::string expected =
        "video.scale=3\nkeyboard.up.0=key:26\nkeyboard.up.0=key:9\naudio=on\n"
        "keyboard.up.1=none\nkeyboard.down.0=key:81\nkeyboard.down.1=key:22\n"
        "keyboard.left.0=key:80\nkeyboard.left.1=key:4\nkeyboard.right.0=key:79\n"
        "keyboard.right.1=key:7\nkeyboard.a.0=key:29\nkeyboard.a.1=key:13\n"
        "keyboard.b.0=key:27\nkeyboard.b.1=key:14\nkeyboard.start.0=key:40\n"
        "keyboard.start.1=none\nkeyboard.select.0=key:42\nkeyboard.select.1=key:229\n";
    EXPECT_EQ(read_file(path), expected); // W moved from up slot 1 to up slot 0
}

TEST_F(GbBinds, FirstSaveCreatesTheSixteenLines) {
    // The reset saves at once, although no file exists yet.
    vui_gb_binds_reset(p());
    const std::string text = read_file(path);
    // Sixteen line feeds also show that the last line is ended.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 16);
    EXPECT_TRUE(text.starts_with("keyboard.up.0=key:82\nkeyboard.up.1=key:26\n"));
}

#ifndef _WIN32
TEST_F(GbBinds, UnreadableFileIsLeftAloneWithOneLine) {
    // A folder where the file should be: it exists and cannot be read as a file.
    std::filesystem::create_directories(path);
    testing::internal::CaptureStderr();
    vui_gb_binds_init(p());
    vui_gb_binds_set(p(), kA, 50);
    const std::string err = testing::internal::GetCapturedStderr();
    // Both the load and the save after the change meet the folder, yet only one message is printed
    // for the two.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("is not rewritten"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(vui_gb_binds_get(nullptr, kA), 50); // memory keeps the change
}
#endif

} // namespace
