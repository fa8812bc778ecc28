// The shell's decisions without a window: the assets folder and asset names, the window size
// file, the first window size, boot timing, the launch switches, the mod rules and text-path
// registry, the automation script's parsing and the limits of its verbs, and the font builder's
// colour emoji glyphs.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <imgui.h>
#include <imgui_internal.h>
#include <string>
#include <vector>

#include "launcher/api/config.h"
#include "launcher/api/content.h"
#include "launcher/api/launcher.h"
#include "launcher/api/launch_options.h"
#include "launcher/api/start_from.h"
#include "launcher/model/extras.h"
#include "launcher/model/model.h"
#include "launcher/model/start_from.h"
#include "launcher/shell/assets.h"
#include "launcher/services/boot_timing.h"
#include "launcher/services/emoji.h"
#include "launcher/shell/emoji_text.h"
#include "launcher/shell/fonts.h"
#include "launcher/services/mod_rules.h"
#include "launcher/shell/pictures.h"
#include "launcher/shell/script.h"
#include "launcher/shell/shell.h"
#include "platform/env.h"
#include "tests/support/headless_imgui.h"
#include "tests/support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// One frame's draw data: a line of text in a colour, inside a clip rectangle, and a picture.
struct SignedFrame {
    // The text is a plain pointer, so copying a SignedFrame copies the pointer and not the
    // letters. That holds here because the values given to it are string literals, which live for
    // the whole run.
    const char* text = "Vantaris";
    ImU32 colour = IM_COL32(230, 179, 0, 255);
    // The corners are given as left, top, right, bottom. The text at (20, 20) and the picture from
    // (20, 60) to (84, 124) lie well inside, so moving the right edge from 300 to 299 cuts nothing
    // off and changes the clip rectangle alone.
    ImVec4 clip{10, 10, 300, 200};
    ImTextureID texture = 7;
};

// Draws one whole frame and hashes its draw data. The window's place, size and flags are
// constants, so two calls on the same context differ only by what `f` holds. The draw data belongs
// to Dear ImGui and is replaced by the next frame, so the signature is taken before another frame
// begins.
uint64_t signature_of(HeadlessImgui& ui, const SignedFrame& f) {
    ui.begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("##signed", nullptr, ImGuiWindowFlags_NoTitleBar);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The push must be paired with the pop before the window ends, and it has to come before the
    // text and the picture, since a draw command takes the clip rectangle in force when it is
    // added.
    list->PushClipRect(ImVec2(f.clip.x, f.clip.y), ImVec2(f.clip.z, f.clip.w));
    list->AddText(ImVec2(20, 20), f.colour, f.text);
    list->AddImage(ImTextureRef(f.texture), ImVec2(20, 60), ImVec2(84, 124));
    list->PopClipRect();
    ImGui::End();
    ui.end_frame();
    return launcher_draw_data_signature(ImGui::GetDrawData());
}

// The frame loop skips drawing a frame whose signature matches the one on screen: a change of
// what the frame shows must change the signature, and the same frame must keep it.
TEST(DrawDataSignature, SameFrameSameSignatureAndEveryVisibleChangeAnother) {
    // One context serves all the calls, so the font atlas and the window's state carry over from
    // frame to frame, as they do in a running launcher.
    HeadlessImgui ui;
    const SignedFrame base;
    signature_of(ui, base); // the window's first frame still settles its size and the glyphs
    const uint64_t first = signature_of(ui, base);
    EXPECT_EQ(signature_of(ui, base), first) << "the same frame drawn again";
    struct Case {
        const char* name;
        SignedFrame frame;
    };
    // Each variant starts as a copy of `base` and then changes one field, so a failing case points
    // at the one input that the signature ignored.
    SignedFrame text = base, last_letter = base, colour = base, clip = base, texture = base;
    // This text has as many letters as the base, so the amount of geometry stays equal and only
    // the last glyph differs; `last_letter` covers the other way, with less geometry.
    text.text = "Vantarix";
    last_letter.text = "Vantari";
    // Blue goes from 0 to 1, the smallest step a colour channel can take, so a signature that
    // dropped low bits would be caught.
    colour.colour = IM_COL32(230, 179, 1, 255);
    clip.clip.z = 299;
    texture.texture = 8;
    const Case cases[] = {{"text", text},
                          {"a letter fewer", last_letter},
                          {"colour", colour},
                          {"clip rectangle", clip},
                          {"texture", texture}};
    for (const Case& c : cases) {
        // The changed frame is compared with `first` and then drawn a second time. Without the
        // repeat, a signature that varied from frame to frame by itself would pass the inequality
        // for each case.
        const uint64_t changed = signature_of(ui, c.frame);
        EXPECT_NE(changed, first) << c.name;
        EXPECT_EQ(signature_of(ui, c.frame), changed) << c.name << ", drawn again";
    }
}

// The range is 200 to 16384 with both ends included, and 0 stands for a refusal. Blanks and a plus
// sign may lead, and blanks, tabs and line ends may trail, but any other character after the
// digits refuses the whole text: "1300abc" is 0, not 1300. The twenty-digit case must also give 0
// instead of wrapping into the range.
TEST(WindowDimension, AcceptsDecimalsInRangeWithTrailingLineEnds) {
    struct Case {
        const char* text;
        unsigned want;
    } cases[] = {{"1300\r\n", 1300}, {"900 \n", 900},  {"  +640", 640},
                 {"200", 200},       {"16384", 16384}, {"199", 0},
                 {"16385", 0},       {"1300abc", 0},   {"", 0},
                 {"x", 0},           {"-500", 0},      {"99999999999999999999", 0},
                 {"1300\t\t", 1300}, {"12 34", 0}};
    for (const Case& c : cases) EXPECT_EQ(launcher_window_dimension(c.text), c.want) << c.text;
    EXPECT_EQ(launcher_window_dimension(nullptr), 0u);
}

// The folder ends at the last separator of either kind, whichever system runs the test. In
// "/a/b\\c/config.ini" that is the final slash, so the backslash before it stays part of the
// folder. A bare file name has no folder and gives the bare ini name.
TEST(WindowIni, PathIsTheConfigFolderAndNothingWithoutOne) {
    EXPECT_EQ(launcher_window_ini_path("C:\\games\\x\\config.ini"),
              "C:\\games\\x\\launcher-window.ini");
    EXPECT_EQ(launcher_window_ini_path("/a/b\\c/config.ini"), "/a/b\\c/launcher-window.ini");
    EXPECT_EQ(launcher_window_ini_path("/a\\b/c\\config.ini"), "/a\\b/c\\launcher-window.ini");
    EXPECT_EQ(launcher_window_ini_path("config.ini"), "launcher-window.ini");
    EXPECT_EQ(launcher_window_ini_path(""), "");
    EXPECT_EQ(launcher_window_ini_path(nullptr), "");
    // The folder and the 20 bytes of the name and its NUL must fit 1,024 bytes.
    EXPECT_NE(launcher_window_ini_path((std::string(1003, 'a') + "/c").c_str()), "");
    // With 1004 letters the folder and its slash take 1005 bytes, and 20 more make 1025, one too
    // many. The call above has 1003 letters and comes to exactly 1024. An overlong path is refused
    // with an empty string, not shortened to some other file's name.
    EXPECT_EQ(launcher_window_ini_path((std::string(1004, 'a') + "/c").c_str()), "");
}

// A width and a height count only together: when either is absent or refused, both fall back to
// 1100 x 880, so a valid 1300 is not paired with a default height. When a key comes twice the
// later value wins, which gives 1200 in the fifth case. A blank before a key makes the line
// unknown.
TEST(WindowIni, BothValuesOrTheDefaultSize) {
    struct Case {
        const char* text;
        int w, h;
    } cases[] = {
        {"logical_width=1300\r\nlogical_height=900 \n", 1300, 900},
        {"# c\nlogical_width=1300abc\nlogical_height=900\n", 1100, 880},
        {"logical_width=199\nlogical_height=900\n", 1100, 880},
        {"logical_width=1300\n", 1100, 880},
        {"logical_width=1000\nlogical_height=700\nlogical_width=1200\n", 1200, 700},
        {"other=5\n logical_width=1300\nlogical_height=900", 1100, 880},
        {"", 1100, 880},
    };
    for (const Case& c : cases) {
        LauncherSize s = launcher_window_ini_parse(c.text);
        EXPECT_EQ(s.width, c.w) << c.text;
        EXPECT_EQ(s.height, c.h) << c.text;
    }
}

// The file is compared as a whole, so the comment line, the order of the keys and the final line
// end are part of the format. The read that follows shows that the writer's form is one the parser
// accepts.
TEST(WindowIni, WrittenFormIsExactAndOutOfRangeSizesAreNotWritten) {
    TempDir dir;
    const std::string path = (dir.path() / "launcher-window.ini").string();
    ASSERT_TRUE(launcher_window_ini_write(path, 1234, 777));
    EXPECT_EQ(
        read_file(dir.path() / "launcher-window.ini"),
        "# Launcher dimensions in logical UI units.\nlogical_width=1234\nlogical_height=777\n");
    LauncherSize back = launcher_window_ini_read(path);
    EXPECT_EQ(back.width, 1234);
    EXPECT_EQ(back.height, 777);
    // The writer holds to the same limits as the reader: 199 is one below the smallest dimension
    // and 16385 one above the largest. Either side out of range refuses the write as a whole, even
    // though the other side is valid.
    EXPECT_FALSE(launcher_window_ini_write(path, 199, 777));
    EXPECT_FALSE(launcher_window_ini_write(path, 1234, 16385));
    EXPECT_EQ(launcher_window_ini_read((dir.path() / "missing.ini").string()).width, 1100);
}

// The file is read only up to its limit and only when it is a plain file: a FIFO would hold
// the start of the window.
TEST(WindowIni, OverLongFilesAndFifosGiveTheDefaultSize) {
    TempDir dir;
    const std::string path = (dir.path() / "launcher-window.ini").string();
    const std::string lines = "logical_width=1234\nlogical_height=777\n";
    // The filler brings the file to exactly 65536 bytes, the largest size still read. It follows
    // the last line end as one long line of '#', so both values stand complete before it.
    write_file(dir.path() / "launcher-window.ini", lines + std::string(65536 - lines.size(), '#'));
    EXPECT_EQ(launcher_window_ini_read(path).width, 1234);
    // One byte more and the default comes back, although both values are still in the first bytes.
    // So an overlong file is turned down as a whole; reading only its first 65536 bytes would give
    // 1234 here.
    write_file(dir.path() / "launcher-window.ini", lines + std::string(65537 - lines.size(), '#'));
    EXPECT_EQ(launcher_window_ini_read(path).width, 1100);
#ifndef _WIN32
    const std::string fifo = (dir.path() / "fifo.ini").string();
    // Nothing opens the writing end, so an ordinary blocking open for reading would wait without
    // end. A regression here therefore shows as a hanging test, not as a failed expectation.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(launcher_window_ini_read(fifo).width, 1100);
#endif
}

TEST(EntryEnd, AHostThatAskedToEndGetsFourWithNothingCommitted) {
    struct Case {
        int action;
        bool exit_request;
        int32_t result;
        bool commit, hand_back;
    };
    // Without a request, only actions 1 and 3 hand something back, while all four commit. With a
    // request, all four actions give the same answer and neither commit nor hand back, so the
    // action no longer matters.
    const Case cases[] = {
        {0, false, VORTIQ_LAUNCHER_RESULT_CLOSED, true, false},
        {1, false, VORTIQ_LAUNCHER_RESULT_LAUNCH, true, true},
        {2, false, VORTIQ_LAUNCHER_RESULT_CLOSED, true, false},
        {3, false, VORTIQ_LAUNCHER_RESULT_REBUILT, true, true},
        // The request wins over whatever the loop ended with.
        {2, true, VORTIQ_LAUNCHER_RESULT_ENDED, false, false},
        {1, true, VORTIQ_LAUNCHER_RESULT_ENDED, false, false},
        {3, true, VORTIQ_LAUNCHER_RESULT_ENDED, false, false},
        {0, true, VORTIQ_LAUNCHER_RESULT_ENDED, false, false},
    };
    for (const Case& c : cases) {
        const LauncherEntryEnd end = launcher_entry_end(c.action, c.exit_request);
        // The message is the action followed by the request as a digit, so "21" means action 2
        // with the request set.
        EXPECT_EQ(end.result, c.result) << c.action << c.exit_request;
        EXPECT_EQ(end.commit, c.commit) << c.action << c.exit_request;
        EXPECT_EQ(end.hand_back, c.hand_back) << c.action << c.exit_request;
    }
}

// The label is compared as a whole and without regard to case: "Super Nintendo" sets the flag, but
// "SUPER NINTENDO 2" does not, so a longer label that merely begins with a known one is not taken
// for it. An empty label, a null label and a null config all give 0.
TEST(EntryStart, SettingsStoreFlagOnlyForTheStoreHosts) {
    struct Case {
        const char* label;
        uint8_t flag;
    };
    const Case cases[] = {
        {"SUPER NINTENDO", 1}, {"Super Nintendo", 1},   {"nintendo wii", 1},
        {"NINTENDO DS", 0},    {"SUPER NINTENDO 2", 0}, {"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        VortiqLauncherCConfig config{};
        config.platform_label = c.label;
        EXPECT_EQ(launcher_entry_settings_store_flag(&config), c.flag)
            << (c.label ? c.label : "null");
    }
    EXPECT_EQ(launcher_entry_settings_store_flag(nullptr), 0);
}

// The expected sizes follow from a room that is 64 smaller than the usable area each way. The
// request is shrunk by one factor to fit that room, and then a side below 820 x 600 is raised to
// it, but only where the room has space for it. With no room at all the request is kept as it is.
TEST(WindowFit, RequestShrinksToTheUsableAreaNeverBelowTheMinimumWhereThereIsRoom) {
    // The fields are the requested size, the usable area and the size wanted. For 900 x 640 the
    // room is 836 x 576; the height sets the factor, 576 / 880, which gives 720 x 576. The width
    // can rise to 820 within 836, but the height cannot reach 600 within 576 and stays.
    struct Case {
        int rw, rh, uw, uh, w, h;
    } cases[] = {
        {1100, 880, 1024, 768, 880, 704},   // factor 0.8
        {1100, 880, 900, 640, 820, 576},    // width rises to 820, height stays short of room
        {1100, 880, 1920, 1080, 1100, 880}, // fits: kept
        {1100, 880, 820, 600, 670, 536},    // no room for 820 x 600
        {1100, 880, 64, 600, 1100, 880},    // no usable width: kept
        {3840, 2160, 3904, 2224, 3840, 2160}, {3840, 2160, 1280, 800, 1216, 684},
        {1100, 880, 1300, 700, 820, 636}, // narrow: width rises to 820
    };
    for (const Case& c : cases) {
        // For 1300 x 700 the room is 1236 x 636, the factor 636 / 880 gives 795 x 636, and only
        // the width needs raising, to 820. For 820 x 600 the room is 756 wide, so the width stays
        // at the scaled 670.
        LauncherSize s = launcher_fit_to_usable(c.rw, c.rh, c.uw, c.uh);
        EXPECT_EQ(s.width, c.w) << c.rw << "x" << c.rh << " in " << c.uw << "x" << c.uh;
        EXPECT_EQ(s.height, c.h) << c.rw << "x" << c.rh << " in " << c.uw << "x" << c.uh;
    }
}

// Sets an environment variable for one scope. The environment belongs to the whole process, so a
// value left behind would reach later tests; the destructor puts back what was there, also when a
// failed assertion leaves the test early.
class EnvVar {
public:
    // The old value is saved in the initializer list, which runs before the constructor's body
    // sets the new one. The other way round, the forced value would be saved and later restored.
    EnvVar(const char* name, const char* value) : saved_(plat_env_save(name)) {
        plat_env_set(name, value);
    }
    ~EnvVar() { plat_env_restore(saved_); }

private:
    PlatEnvSaved saved_;
};

TEST(WindowFit, ForcedBoundsAndScaleTakeOnlyValidValues) {
    struct Case {
        const char* value;
        bool ok;
        int w, h;
    } bounds[] = {
        {"1280x720", true, 1280, 720}, {"820x600", true, 820, 600}, {"1280 720", false, 0, 0},
        {"0x720", false, 0, 0},        {"", false, 0, 0},           {"x", false, 0, 0}};
    for (const Case& c : bounds) {
        // The object lives for one pass of the loop, so each case starts from the environment as
        // it was before the test, not from the value of the case before.
        EnvVar v("VEZ_FORCE_USABLE_BOUNDS", c.value);
        int w = 0, h = 0;
        EXPECT_EQ(launcher_forced_usable_bounds(&w, &h), c.ok) << c.value;
        // The outputs are compared only for accepted values; what a refused text leaves in them is
        // no part of what this test promises.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.value;
            EXPECT_EQ(h, c.h) << c.value;
        }
    }
    // `display` is the scale the display reports, used when the variable gives nothing usable. "5"
    // with a display of 1 gives 1, so a value above 4 is dropped and not cut to 4. A forced "1"
    // does not lower a display of 1.25, and a display scale of 0 ends as 1.
    struct Scale {
        const char* value;
        float display, want;
    } scales[] = {{"1.5", 1, 1.5f},    {"2", 1, 2}, {"4", 1, 4}, {"0.5", 1, 1},
                  {"1", 1.25f, 1.25f}, {"5", 1, 1}, {"", 2, 2},  {"abc", 0, 1}};
    for (const Scale& s : scales) {
        EnvVar v("VEZ_FORCE_SCALE", s.value);
        EXPECT_FLOAT_EQ(launcher_choose_scale(s.display), s.want) << s.value;
    }
}

// A variable that is unset or empty passes the decision on, but "0" is a decision: "0" with "1"
// behind it stays off. Any other text tried here turns timing on, so "yes" wins over the second
// variable's "0". With neither set, timing is off.
TEST(BootTiming, TheFirstNonEmptyVariableDecides) {
    struct Case {
        const char* psx;
        const char* vez;
        bool on;
    } cases[] = {{"0", "1", false},     {"", "1", true},      {nullptr, "1", true},
                 {nullptr, "0", false}, {"1", nullptr, true}, {nullptr, nullptr, false},
                 {"", "", false},       {"yes", "0", true}};
    for (const Case& c : cases)
        EXPECT_EQ(launcher_boot_timing_wanted(c.psx, c.vez), c.on)
            << (c.psx ? c.psx : "unset") << " / " << (c.vez ? c.vez : "unset");
}

class Assets : public ::testing::Test {
public:
    TempDir dir;
    // The assets directory is state of the whole process. It is cleared after each test, since the
    // temporary folder it may name goes away together with the fixture.
    void TearDown() override { launcher_backend_set_assets_directory(nullptr); }
};

TEST_F(Assets, ResolveTakesTheAssetsFolderWhenThereIsOneAndCachesIt) {
    fs::create_directories(dir.path() / "x" / "assets");
    fs::create_directories(dir.path() / "y");
    const std::string x = (dir.path() / "x").generic_string(),
                      y = (dir.path() / "y").generic_string();
    char out[4096];
    // The answer is the length without the closing NUL: the folder plus 7 for "/assets". The slash
    // already at the end of the input is not doubled.
    ASSERT_EQ(launcher_assets_dir_resolve((x + "/").c_str(), out, sizeof out), x.size() + 7);
    EXPECT_EQ(std::string(out), x + "/assets");
    // The cached answer stands even once the folder is gone.
    fs::remove_all(dir.path() / "x" / "assets");
    // Both arguments are evaluated before the string is built, so the call has already filled
    // `out` when its bytes are copied, and the returned length decides how many are taken.
    EXPECT_EQ(std::string(out, launcher_assets_dir_resolve((x + "/").c_str(), out, sizeof out)),
              x + "/assets");
    // A folder without an "assets" folder inside is itself the answer, at its own length. This is
    // also a different input from the one before, so the remembered answer must not be given for
    // it.
    EXPECT_EQ(launcher_assets_dir_resolve(y.c_str(), out, sizeof out), y.size());
    EXPECT_EQ(std::string(out), y);
    // One byte too small: nothing.
    char small[64];
    std::string tiny = "/t";
    // "/t" needs three bytes with its NUL and gets two. The result is 0 and an empty string, not a
    // shortened path. `small` is not initialized beforehand, so the empty string shows that the
    // call writes the buffer on failure too.
    EXPECT_EQ(launcher_assets_dir_resolve(tiny.c_str(), small, tiny.size()), 0u);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(launcher_assets_dir_resolve("", out, sizeof out), 0u);
    EXPECT_EQ(launcher_assets_dir_resolve(nullptr, out, sizeof out), 0u);
    // 4096 letters leave no byte for the NUL in a buffer of 4096, so even a path that needs no
    // "/assets" added is refused.
    EXPECT_EQ(launcher_assets_dir_resolve(std::string(4096, 'a').c_str(), out, sizeof out), 0u);
}

TEST_F(Assets, NamesMapIntoTheAssetsFolderOrBesideIt) {
    fs::create_directories(dir.path() / "with" / "assets");
    fs::create_directories(dir.path() / "without");
    const std::string with = (dir.path() / "with").generic_string();
    const std::string without = (dir.path() / "without").generic_string();
    // Here the assets folder is "with/assets". A name that begins with "assets/" goes into it,
    // with either kind of slash, and any other relative name goes beside it, into "with". Names
    // that are already absolute come back unchanged, a drive letter included, on both systems.
    launcher_backend_set_assets_directory(with.c_str());
    EXPECT_EQ(asset("assets/img/boxart.tga"), with + "/assets/img/boxart.tga");
    EXPECT_EQ(asset("assets\\img\\boxart.tga"), with + "/assets/img/boxart.tga");
    EXPECT_EQ(asset("moderation.ini"), with + "/moderation.ini");
    EXPECT_EQ(asset("D:/art/box.png"), "D:/art/box.png");
    EXPECT_EQ(asset("/abs/box.png"), "/abs/box.png");
    // Without an inner folder, "without" is the assets folder itself, so the "assets/" part of a
    // name falls away and "beside it" means its parent, the temporary folder.
    launcher_backend_set_assets_directory(without.c_str());
    EXPECT_EQ(asset("assets/img/boxart.tga"), without + "/img/boxart.tga");
    EXPECT_EQ(asset("other.png"), dir.path().generic_string() + "/other.png");
    launcher_backend_set_assets_directory(nullptr);
    // With no directory set, names start from the program's own folder. SDL gives that with
    // backslashes on Windows while `asset` answers with forward slashes, so the expected base is
    // brought to the same form before the comparison.
    std::string base = SDL_GetBasePath();
    for (char& c : base)
        if (c == '\\') c = '/';
    if (base.back() != '/') base += '/';
    EXPECT_EQ(asset("assets/img/boxart.tga"), base + "assets/img/boxart.tga");
    EXPECT_STREQ(launcher_backend_name(), "Dear ImGui");
}

// A screenshot whose buffer cannot be had is a failed shot the script reports, not the end of
// the program.
TEST(Screenshot, ABufferThatCannotBeHadFailsTheShotOnly) {
    // None of these pixel counts fits a signed 32-bit integer: 2^20 by 2^20 is 2^40, and even the
    // last one, two rows high, is 4,294,967,294. A size worked out in int could wrap to a small
    // buffer that a full-size capture would overrun.
    const struct {
        int w, h;
    } sizes[] = {{1 << 20, 1 << 20}, {INT32_MAX, INT32_MAX}, {INT32_MAX, 2}};
    for (const auto& z : sizes) {
        // Capturing starts anew for each size, so the comparison below is with one shot's output:
        // exactly the one line, and nothing else printed on the way.
        testing::internal::CaptureStderr();
        EXPECT_EQ(launcher_capture_png("never.png", z.w, z.h), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "[dbg] shot FAILED -> never.png\n");
    }
}

// The decision needs at least 18 bytes, the length of a TGA header, whose byte 16 holds the bits
// per pixel. A PNG is known by its eight-byte signature instead. At 17 bytes the signature is
// still whole, yet the answer turns to keyed, so the length is judged as well as the content.
TEST(PadPicture, KeyedUnlessPngOrThirtyTwoBitTga) {
    unsigned char png[18] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char tga32[18] = {};
    tga32[16] = 32;
    unsigned char tga24[18] = {};
    tga24[16] = 24;
    EXPECT_FALSE(launcher_pad_picture_needs_key(png, 18));
    EXPECT_FALSE(launcher_pad_picture_needs_key(tga32, 18));
    EXPECT_TRUE(launcher_pad_picture_needs_key(tga24, 18));
    EXPECT_TRUE(launcher_pad_picture_needs_key(png, 17));
    EXPECT_TRUE(launcher_pad_picture_needs_key(nullptr, 0));
}

// The result is 1 when --launcher came last, 2 when --skip-launcher did, and 0 when no switch
// stood before "--". Switches before the mark are taken out of the list; in the first case the
// --no-launcher after it stays as an ordinary argument and does not change the result.
TEST(LaunchSwitches, RemovedBeforeTheEndMarkAndTheLastOneWins) {
    struct Case {
        std::vector<const char*> in;
        int result;
        std::vector<std::string> out;
    } cases[] = {
        {{"prog", "--launcher", "-x", "--", "--no-launcher"},
         1,
         {"prog", "-x", "--", "--no-launcher"}},
        {{"prog", "--no-launcher", "--launcher"}, 1, {"prog"}},
        {{"prog", "--launcher", "--skip-launcher"}, 2, {"prog"}},
        {{"prog", "game.nds"}, 0, {"prog", "game.nds"}},
        {{"prog"}, 0, {"prog"}},
    };
    for (const Case& c : cases) {
        // This builds the array the way main receives it, with a null after the last argument that
        // `argc` does not count. The cast only fits the parameter's type: the strings are
        // literals, so the pointers may be moved but the letters must not be written.
        std::vector<char*> argv;
        for (const char* a : c.in) argv.push_back(const_cast<char*>(a));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.in.size());
        EXPECT_EQ(vortiq_launcher_parse_cli_args(&argc, argv.data()), c.result);
        ASSERT_EQ(argc, static_cast<int>(c.out.size()));
        for (int i = 0; i < argc; ++i) EXPECT_EQ(c.out[i], argv[i]);
        // Closing the gaps has to bring the null along: after two switches are removed from three
        // arguments, argv[1] must be null, or code that walks to the null would meet leftover
        // pointers.
        EXPECT_EQ(argv[argc], nullptr);
    }
    // A null inside the counted part leaves everything as it was. The --launcher behind it is
    // neither applied nor removed, and the count stays at 3.
    char* holes[] = {const_cast<char*>("prog"), nullptr, const_cast<char*>("--launcher")};
    int three = 3;
    EXPECT_EQ(vortiq_launcher_parse_cli_args(&three, holes), 0);
    EXPECT_EQ(three, 3);
    EXPECT_EQ(vortiq_launcher_parse_cli_args(nullptr, holes), 0);
}

TEST(LaunchSwitches, SkipDecisionAndGameVersion) {
    // The first argument is the switch result and the second the setting. A switch overrides the
    // setting both ways, 1 for showing the launcher and 2 for skipping it; only with 0 does the
    // setting decide.
    EXPECT_EQ(vortiq_launcher_cli_should_skip(0, 1), 1);
    EXPECT_EQ(vortiq_launcher_cli_should_skip(1, 1), 0);
    EXPECT_EQ(vortiq_launcher_cli_should_skip(2, 0), 1);
    EXPECT_EQ(vortiq_launcher_cli_should_skip(0, 0), 0);
    // The version is cut to 127 characters without an error. It is kept for the whole process, so
    // the null at the end of the test also clears it for whatever runs next.
    vortiq_launcher_set_game_version(std::string(200, 'v').c_str());
    EXPECT_EQ(std::string(vortiq_launcher_get_game_version()), std::string(127, 'v'));
    vortiq_launcher_set_game_version(nullptr);
    EXPECT_STREQ(vortiq_launcher_get_game_version(), "");
}

// A provider over a fixed list of features.
struct FakeMods {
    std::vector<VortiqLauncherCModFeature> features;
    std::vector<std::string> stored;
    VortiqLauncherCModProvider p{};

    // The callbacks are lambdas without captures, because only those convert to C function
    // pointers; each finds its object through `user_data`. That pointer is this object's own
    // address, so a FakeMods has to stay where it was built: a copy's provider would still lead to
    // the original.
    explicit FakeMods(bool hide) {
        p.user_data = this;
        p.hide_concealed = hide;
        p.feature_count = [](void* ud) { return int(static_cast<FakeMods*>(ud)->features.size()); };
        p.feature_get = [](void* ud, int i, VortiqLauncherCModFeature* out) {
            auto* self = static_cast<FakeMods*>(ud);
            // An index outside the list answers 0 and leaves `out` untouched, so a caller has to
            // check the result before it reads the feature.
            if (i < 0 || i >= int(self->features.size())) return 0;
            *out = self->features[size_t(i)];
            return 1;
        };
        // Each accepted value is written down as "package/feature/option=value", so a test can see
        // both what reached the host and how often it was called.
        p.option_set = [](void* ud, const char* pkg, const char* f, const char* o, const char* v) {
            static_cast<FakeMods*>(ud)->stored.push_back(std::string(pkg) + "/" + f + "/" + o +
                                                         "=" + v);
            return 1;
        };
    }
    // The feature starts zeroed, so fields not named here are 0 or empty, and snprintf keeps the
    // ids within their arrays with a closing NUL. Adding may move the vector's storage, so
    // pointers to features are to be taken after the last call.
    void add(const char* pkg, const char* id, int enabled, int concealed) {
        VortiqLauncherCModFeature f{};
        std::snprintf(f.id, sizeof f.id, "%s", id);
        std::snprintf(f.package_id, sizeof f.package_id, "%s", pkg);
        f.enabled = enabled;
        f.concealed = concealed;
        features.push_back(f);
    }
};

// Both providers hold the same five features and differ only in `hide_concealed`. A concealed
// feature is listed when it is enabled and the provider does not hide; one that is off is unlisted
// even in the open provider. Features of "psx.runtime.settings" are not listed, enabled or not
// concealed as this one is.
TEST(ModRules, ConcealedFeaturesAndPackages) {
    FakeMods open(false), hiding(true);
    for (FakeMods* m : {&open, &hiding}) {
        m->add("pkg.a", "shown", 0, 0);
        m->add("pkg.a", "secret-on", 1, 1);
        m->add("pkg.a", "secret-off", 0, 1);
        m->add("pkg.b", "only-secret", 1, 1);
        m->add("psx.runtime.settings", "runtime", 1, 0);
    }
    EXPECT_EQ(launcher_mod_feature_listed(&open.p, &open.features[1]), 1);
    EXPECT_EQ(launcher_mod_feature_listed(&hiding.p, &hiding.features[1]), 0);
    EXPECT_EQ(launcher_mod_feature_listed(&open.p, &open.features[2]), 0);
    // Without a provider there is no hiding rule to apply, so an enabled concealed feature counts
    // as listed, while a null feature does not.
    EXPECT_EQ(launcher_mod_feature_listed(nullptr, &open.features[1]), 1);
    EXPECT_EQ(launcher_mod_feature_listed(&open.p, &open.features[4]), 0);
    EXPECT_EQ(launcher_mod_feature_listed(&open.p, nullptr), 0);
    EXPECT_EQ(launcher_mod_feature_concealed(&hiding.p, &hiding.features[1]), 1);
    EXPECT_EQ(launcher_mod_feature_concealed(&open.p, &open.features[1]), 0);
    // The open provider lists "shown", "secret-on" and "only-secret", which makes 3. The hiding
    // one loses both enabled secrets and keeps "shown" alone.
    EXPECT_EQ(launcher_mod_listed_feature_count(&open.p), 3);
    EXPECT_EQ(launcher_mod_listed_feature_count(&hiding.p), 1);
    EXPECT_EQ(launcher_mod_package_listed(&hiding.p, "pkg.a"), 1);
    EXPECT_EQ(launcher_mod_package_listed(&hiding.p, "pkg.b"), 0);
    // A package is unlisted when it has features and all are hidden, as "pkg.b" is here. One with
    // no features at all has nothing to conceal, so it stays listed.
    EXPECT_EQ(launcher_mod_package_listed(&hiding.p, "pkg.none"), 1);
    EXPECT_EQ(launcher_mod_package_listed(&open.p, "pkg.b"), 1);
}

TEST(ModRules, TextValuesUnder128CharactersGoThroughTheFeatureSetter) {
    FakeMods mods(false);
    EXPECT_EQ(
        launcher_mod_text_path_set(&mods.p, "pkg", "feat", "opt", std::string(127, 'p').c_str()),
        1);
    EXPECT_EQ(
        launcher_mod_text_path_set(&mods.p, "pkg", "feat", "opt", std::string(128, 'p').c_str()),
        0);
    EXPECT_EQ(launcher_mod_text_path_set(&mods.p, "pkg", "", "opt", "v"), 0); // no package setter
    EXPECT_EQ(launcher_mod_text_path_set(nullptr, "pkg", "feat", "opt", "v"), 0);
    // Four calls were made and one value arrived, so the refusals happened before the setter was
    // called. An overlong value is refused outright and not stored cut to 127.
    ASSERT_EQ(mods.stored.size(), 1u);
    EXPECT_EQ(mods.stored[0].substr(0, 14), "pkg/feat/opt=p");
}

// The registry is shared by the whole process, and an entry is found by provider, package, feature
// and option together. The steps build on each other: the later counts depend on which earlier
// registrations were accepted.
TEST(ModTextPaths, RegistryLimits) {
    FakeMods owner(false), other(false);
    VortiqLauncherCModTextPath text_path{};
    std::snprintf(text_path.label, sizeof text_path.label, "%s", "Images");
    text_path.pattern_count = 1;
    std::snprintf(text_path.patterns[0], sizeof text_path.patterns[0], "%s", "*.png");
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "o", &text_path), 1);
    VortiqLauncherCModTextPath got{};
    EXPECT_EQ(vortiq_launcher_get_mod_text_path_v1(&owner.p, "m", "f", "o", &got), 1);
    EXPECT_STREQ(got.patterns[0], "*.png");
    // The same names under another provider find nothing. `got` still holds the pattern from the
    // successful lookup, so the zero count afterwards proves that a miss clears it.
    EXPECT_EQ(vortiq_launcher_get_mod_text_path_v1(&other.p, "m", "f", "o", &got), 0);
    EXPECT_EQ(got.pattern_count, 0) << "the output is cleared first";

    VortiqLauncherCModTextPath bad = text_path;
    bad.pattern_count = 9;
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "o2", &bad), 0);
    bad.pattern_count = 2; // the second pattern is empty
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "o2", &bad), 0);
    VortiqLauncherCModTextPath empty{};
    // A null feature and a text path without patterns are both acceptable, so this takes a second
    // entry beside "o". The refused calls around it take none, which leaves 126 of the 128 free.
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", nullptr, "o3", &empty), 1);
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, std::string(96, 'm').c_str(), "f",
                                                        "o", &text_path),
              0);
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "", "f", "o", &text_path), 0);

    // 128 entries at most; replacing and removing still work when full.
    for (int i = 0; i < 200; ++i)
        vortiq_launcher_register_mod_text_path_v1(&other.p, "m", "f", std::to_string(i).c_str(),
                                                  &text_path);
    // A null output asks only whether the entry exists, so adding up the answers counts what was
    // kept: the first 126 names found room and the other 74 were turned away.
    int stored = 0;
    for (int i = 0; i < 200; ++i)
        stored += vortiq_launcher_get_mod_text_path_v1(&other.p, "m", "f",
                                                       std::to_string(i).c_str(), nullptr);
    EXPECT_EQ(stored, 128 - 2);
    // Registering a key that exists replaces it in place and needs no free entry, while a new key
    // is refused. A null text path means removal and answers 1, after which the lookup fails.
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "o", &empty), 1);
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "new", &text_path), 0);
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "o", nullptr), 1);
    EXPECT_EQ(vortiq_launcher_get_mod_text_path_v1(&owner.p, "m", "f", "o", nullptr), 0);
    // Entries are tied to a provider's address, and these providers are local objects. Taking them
    // out before the test ends keeps the registry from holding addresses that no longer belong to
    // them.
    vortiq_launcher_unregister_mod_text_paths(&other.p);
    vortiq_launcher_unregister_mod_text_paths(&owner.p);
    EXPECT_EQ(vortiq_launcher_register_mod_text_path_v1(&owner.p, "m", "f", "new", &text_path), 1);
    vortiq_launcher_unregister_mod_text_paths(&owner.p);
}

// Blanks before a command are dropped and those after it are kept, so "shot:a b.png " retains its
// last space. Pieces that are empty or blank are not counted. A 65th command and what follows are
// left out, and a single command is cut to 2047 characters, both without an error.
TEST(ScriptSplit, CommandsAreCutAtSemicolonsAndSixtyFour) {
    ScriptState s{};
    EXPECT_EQ(launcher_script_split("view:settings; wait:2;;shot:a b.png ;quit", &s), 4);
    EXPECT_STREQ(s.cmds[0], "view:settings");
    EXPECT_STREQ(s.cmds[1], "wait:2");
    EXPECT_STREQ(s.cmds[2], "shot:a b.png ");
    EXPECT_STREQ(s.cmds[3], "quit");
    EXPECT_EQ(launcher_script_split(";;  ;", &s), 0);
    EXPECT_EQ(launcher_script_split(nullptr, &s), 0);
    std::string seventy;
    for (int i = 0; i < 70; ++i) seventy += "wait:0;";
    EXPECT_EQ(launcher_script_split(seventy.c_str(), &s), 64);
    std::string longer(3000, 'x');
    EXPECT_EQ(launcher_script_split(longer.c_str(), &s), 1);
    EXPECT_EQ(std::strlen(s.cmds[0]), 2047u);
}

// The script against a model without a host and SDL's event queue alone: what each command
// pushes, and what it refuses.
class Script : public ::testing::Test {
public:
    // The model is made on the heap, zeroed, and owned by the fixture, which releases and deletes
    // it in TearDown. The platform beside it stays zeroed and has no window, so commands can only
    // be seen through the event queue and the model.
    LauncherModel* model = new LauncherModel{};
    LauncherPlatform platform{};

    // Only SDL's events are started, so no display is needed. The play and netplay handlers are
    // process-wide, and one test installs its own, so both are cleared before each test. The final
    // drain removes events already waiting, which would otherwise be counted as the first
    // command's.
    void SetUp() override {
        ASSERT_TRUE(SDL_InitSubSystem(SDL_INIT_EVENTS));
        launcher_model_init(model, nullptr, nullptr, nullptr);
        launcher_debug_set_play_handler(nullptr);
        launcher_debug_set_netplay_handler(nullptr);
        drain();
    }
    // The script goes first, so no commands stay behind for the next test. The model is released
    // before it is deleted, since deleting it does not call launcher_model_release.
    void TearDown() override {
        launcher_debug_init_script(nullptr);
        launcher_model_release(model);
        delete model;
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    // Takes events out one at a time until none is left. The poll sentinel is a marker SDL puts in
    // the queue for its own polling, so it is left out to keep the counts exact.
    std::vector<SDL_Event> drain() {
        std::vector<SDL_Event> out;
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_EVENT_FIRST, SDL_EVENT_LAST) == 1)
            if (e.type != SDL_EVENT_POLL_SENTINEL) out.push_back(e);
        return out;
    }
    // Runs one command and answers the events it pushed.
    std::vector<SDL_Event> one(const char* command) {
        // Setting a script replaces the one before, and a single step runs a single command, so
        // the events returned belong to `command` alone. No second step is taken, as that would
        // end the run for a finished script.
        launcher_debug_init_script(command);
        launcher_debug_step(&platform, model);
        return drain();
    }
};

// A click is three events in order: motion, press and release. The motion has to come first so
// that the interface has the pointer over the target when the press arrives. The button is 1
// unless a third number is given, and a refused command pushes nothing, not even the motion.
TEST_F(Script, ClickNeedsXAndYAndAButtonOfOneToFive) {
    auto e = one("click:10,20");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].type, SDL_EVENT_MOUSE_MOTION);
    EXPECT_EQ(e[1].type, SDL_EVENT_MOUSE_BUTTON_DOWN);
    EXPECT_EQ(e[1].button.button, 1);
    EXPECT_FLOAT_EQ(e[2].button.x, 10);
    EXPECT_FLOAT_EQ(e[2].button.y, 20);
    EXPECT_EQ(one("click:10,20,3")[1].button.button, 3);
    EXPECT_TRUE(one("click:10,20,6").empty());
    EXPECT_TRUE(one("click:10").empty());
}

// A button gives a press and a release and an axis a single event. 31 and 5 are the last valid
// numbers, and an axis value must fit 16 signed bits: -32768 passes, while 40000 is refused
// instead of wrapping to a negative value.
TEST_F(Script, PadButtonsAndAxesWithinTheirRanges) {
    auto b = one("padbutton:31");
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].type, SDL_EVENT_GAMEPAD_BUTTON_DOWN);
    EXPECT_EQ(b[0].gbutton.which, kScriptPadInstance);
    EXPECT_EQ(b[0].gbutton.button, 31);
    EXPECT_TRUE(one("padbutton:32").empty());
    auto a = one("padaxis:5,-32768");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].gaxis.value, -32768);
    EXPECT_TRUE(one("padaxis:6,0").empty());
    EXPECT_TRUE(one("padaxis:0,40000").empty());
    EXPECT_TRUE(one("padaxis:0").empty());
}

TEST_F(Script, KeysTextAndUnknownNames) {
    auto k = one("key:Return");
    ASSERT_EQ(k.size(), 2u);
    EXPECT_EQ(k[0].type, SDL_EVENT_KEY_DOWN);
    EXPECT_EQ(k[0].key.key, SDLK_RETURN);
    EXPECT_EQ(k[1].type, SDL_EVENT_KEY_UP);
    // Key names are matched without regard to case: "escape" works as "Return" does.
    EXPECT_EQ(one("key:escape")[0].key.key, SDLK_ESCAPE);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(one("key:NoSuchKey").empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[dbg] unknown key: NoSuchKey\n"),
              std::string::npos);
    // Text is cut to 255 characters. The SDL event carries a pointer and not the letters, so the
    // text must still exist after the command has run, since it is read here after the queue was
    // drained.
    auto t = one(("text:" + std::string(300, 'a')).c_str());
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(std::strlen(t[0].text.text), 255u);
}

TEST_F(Script, ViewsPlayersAndTheEndOfTheScript) {
    // One step runs one command, so the model is checked after each. Player numbers are brought
    // into 0 to 7 instead of being refused: 12 becomes 7 and -3 becomes 0. An unknown view leaves
    // the view as it was.
    launcher_debug_init_script("view:settings;player:12;player:-3;view:nowhere;wait:2;quit");
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->view, 1);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->config_player, 7);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->config_player, 0);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->view, 1);
    // "wait:2" takes three steps: the one that reads it and two more. Only the step after those
    // reaches "quit", which is why the exit action is still 0 just before it.
    launcher_debug_step(&platform, model); // wait:2
    launcher_debug_step(&platform, model);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->exit_action, 0);
    launcher_debug_step(&platform, model); // quit
    EXPECT_EQ(model->exit_action, 2);
    // A finished script ends the run on the following step.
    model->exit_action = 0;
    launcher_debug_init_script("view:dashboard");
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->exit_action, 0);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->exit_action, 2);
}

// A script that comes back to the netplay view gets the lobbies listed again: the flag the
// browse view sets once it has asked for the list is cleared first.
TEST_F(Script, ReturningToTheNetplayViewListsTheLobbiesAgain) {
    // Starting from view 3 matters because the view number does not change then, so clearing the
    // flag cannot depend on a change of view.
    for (int32_t from : {7, 3}) { // from the lobby, and again from the browse view itself
        model->view = from;
        model->netplay.room_list_requested = 1;
        launcher_debug_init_script("view:netplay");
        launcher_debug_step(&platform, model);
        EXPECT_EQ(model->view, 3);
        EXPECT_EQ(model->netplay.room_list_requested, 0) << "from view " << from;
    }
}

TEST_F(Script, RefusedPlayAndNetplayEndTheRunWithTheirLines) {
    testing::internal::CaptureStderr();
    // No play handler is set and the model has no host, so the launch is refused. A refusal ends
    // the run with action 2, which keeps an unattended script from going on as though the game had
    // started.
    launcher_debug_init_script("play;view:settings");
    launcher_debug_step(&platform, model);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[dbg] Play refused by the normal launch gate\n"), std::string::npos) << err;
    EXPECT_EQ(model->exit_action, 2);
    // The action is set back so that the second refusal has to set it itself; the 2 left by the
    // first would satisfy the check.
    model->exit_action = 0;
    testing::internal::CaptureStderr();
    launcher_debug_init_script("netplay:panel=chat");
    launcher_debug_step(&platform, model);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[dbg] netplay command refused: panel=chat\n"), std::string::npos) << err;
    EXPECT_EQ(model->exit_action, 2);
}

TEST_F(Script, NetplayWaitsWhileTheHandlerSaysNotYet) {
    // The handler must be a plain function pointer, so it cannot capture a local counter and uses
    // a static one. A static keeps its value when tests are repeated in one process, hence the
    // reset on the next line.
    static int calls = 0;
    calls = 0;
    launcher_debug_set_netplay_handler(
        [](LauncherModel*, const char*) { return ++calls < 3 ? 0 : 1; });
    launcher_debug_init_script("netplay:wait-players=2;view:settings");
    // The handler answers 0, 0 and then 1. A 0 leaves the command in place to be asked again at
    // the next step, and the third call completes it. The view is still 0 then, because the
    // following command waits for a step of its own.
    for (int i = 0; i < 3; ++i) launcher_debug_step(&platform, model);
    EXPECT_EQ(model->view, 0);
    launcher_debug_step(&platform, model);
    EXPECT_EQ(model->view, 1);
    EXPECT_EQ(model->exit_action, 0);
}

// The result says whether the run should end, so it is true for "quit" alone here. A command that
// needs the model is not skipped: it holds the script, and the second Tab must not overtake it.
TEST_F(Script, StepsWithoutAModelRunOnlyWindowCommands) {
    launcher_debug_init_script("key:Tab;view:settings;key:Tab");
    EXPECT_FALSE(launcher_debug_step_pending(&platform));
    EXPECT_EQ(drain().size(), 2u);
    // The view command blocks the script there.
    EXPECT_FALSE(launcher_debug_step_pending(&platform));
    EXPECT_FALSE(launcher_debug_step_pending(&platform));
    EXPECT_TRUE(drain().empty());
    launcher_debug_init_script("quit");
    EXPECT_TRUE(launcher_debug_step_pending(&platform));
}

TEST_F(Script, UnknownCommandsArePrintedAndSkipped) {
    testing::internal::CaptureStderr();
    launcher_debug_init_script("jump:high;view:settings");
    // The first step is used up by the unknown command and the second runs the view. A misspelled
    // command therefore costs a step and a printed line but does not end the run, unlike a refused
    // play.
    launcher_debug_step(&platform, model);
    launcher_debug_step(&platform, model);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[dbg] unknown command: jump:high\n"),
              std::string::npos);
    EXPECT_EQ(model->view, 1);
}

// The custom content importer a host offers: what it was asked, and the state its poll reports.
struct ContentFake {
    // Each import is recorded as its type, path and text joined with bars. `state` is what the
    // poll hands out, so a test moves the importer along by setting it and polling.
    std::vector<std::string> imports;
    int state = 0, cancels = 0;
};
ContentFake* content(void* user) { return static_cast<ContentFake*>(user); }

TEST_F(Script, StartEntriesAndCustomContentReachTheModel) {
    ContentFake f;
    VortiqLauncherCCustomContent t{};
    t.user_data = &f;
    t.entry_count = [](void*) -> int32_t { return 0; };
    t.entry_get = [](void*, int32_t, LauncherContentEntry*) -> int32_t { return 0; };
    t.import = [](void* u, const char* type, const char* path, const char*,
                  const char* text) -> int32_t {
        content(u)->imports.push_back(std::string(type) + "|" + path + "|" + text);
        return 1;
    };
    t.poll = [](void* u, LauncherContentStatus* out) -> int32_t {
        out->state = content(u)->state;
        return 1;
    };
    t.review_count = [](void*) -> int32_t { return 0; };
    t.review_get = [](void*, int32_t, LauncherContentReviewItem*) -> int32_t { return 0; };
    t.review_submit = [](void*, const LauncherContentReviewChoice*, int32_t) -> int32_t {
        return 1;
    };
    // The count after the increment is also the return value, so it is never 0 here and the cancel
    // reads as accepted.
    t.review_cancel = [](void* u) -> int32_t { return ++content(u)->cancels; };
    VortiqLauncherCConfig config{};
    config.custom_content_types = &t;
    VortiqLauncherCSettings settings{};
    // This test builds its own model because the importer comes in through the config given at
    // initialization, and the fixture's model was initialized without one. It is released and
    // deleted at the end of the test, apart from the fixture's.
    LauncherModel* m = new LauncherModel{};
    launcher_model_init(m, &settings, &config, nullptr);
    auto run = [&](const std::string& command) {
        launcher_debug_init_script(command.c_str());
        launcher_debug_step(&platform, m);
    };

    // Two bars are needed to separate type, path and text. With one, nothing is imported and the
    // view does not change either.
    run("content-import:music|only one bar");
    EXPECT_TRUE(f.imports.empty());
    EXPECT_EQ(m->view, 0);
    // Only the first two bars divide the argument, so the text may contain bars itself:
    // "Title|with a bar" arrives whole. An accepted import also moves to view 10.
    run("content-import:music|/songs/a.ogg|Title|with a bar");
    EXPECT_EQ(m->view, 10);
    ASSERT_EQ(f.imports.size(), 1u);
    EXPECT_EQ(f.imports[0], "music|/songs/a.ogg|Title|with a bar");
    // The argument is cut to 1,399 characters before it is split.
    f.state = 2;
    // Changing the fake's state does not reach the model by itself; the poll brings it in, so it
    // has to come before the next command.
    launcher_model_custom_content_poll(m);
    run("content-import:music|/a|" + std::string(1500, 'x'));
    ASSERT_EQ(f.imports.size(), 2u);
    // "music|/a|" takes 9 of the 1399 characters, which leaves 1390 of the 1500 letters for the
    // text.
    EXPECT_EQ(f.imports[1], "music|/a|" + std::string(1399 - 9, 'x'));
    // A review waiting: the script cancels it through the importer.
    f.state = 4;
    launcher_model_custom_content_poll(m);
    run("content-cancel");
    EXPECT_EQ(f.cancels, 1);

    LauncherStartEntry entries[2]{};
    entries[0].kind = 1;
    entries[1].kind = 2;
    // The offer is a fact about the host and is set by hand here, as this config does not give it.
    // With two entries, 1 is a valid choice, while 5 is beyond the list and leaves nothing
    // selected, given as -1, instead of keeping the earlier choice.
    m->host_facts.start_from_offered = 1;
    launcher_model_set_start_entries(m, entries, 2, nullptr);
    run("start:1");
    EXPECT_EQ(launcher_model_start_selected(m), 1);
    run("start:5");
    EXPECT_EQ(launcher_model_start_selected(m), -1);
    launcher_model_release(m);
    delete m;
}

// A fake colour renderer (the real one answers "none" here): a square, opaque orange.
int orange_square(const char*, size_t, int px, VortiqEmojiImage* out) {
    // Fills a px by px image with four bytes a pixel in the order red, green, blue, alpha. The
    // size is worked out in size_t, since the first factor is converted before multiplying. The
    // buffer is handed over through `out`, and no pointer to it is kept here.
    out->width = out->height = px;
    out->pixels = static_cast<uint8_t*>(std::malloc(size_t(px) * px * 4));
    for (int i = 0; i < px * px; ++i) {
        uint8_t* p = out->pixels + i * 4;
        p[0] = 255, p[1] = 128, p[2] = 0, p[3] = 255;
    }
    return 1;
}

// The files a fake assets folder holds, for the face choice.
std::vector<std::string> g_font_files;
// The chooser takes a plain function, so the list of files it consults has to be a global, filled
// by the test before each call.
bool font_file(const std::string& name) {
    return std::find(g_font_files.begin(), g_font_files.end(), name) != g_font_files.end();
}

TEST(FontFaces, HostNamesFirstThenOursAndAMissingFaceIsReported) {
    const std::string dir = "assets/fonts/";
    struct Case {
        std::vector<std::string> files;
        LauncherFontPaths chosen;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        // The host's layout.
        {{dir + "LatoLatin-Regular.ttf", dir + "NotoSansJP-Subset.ttf",
          dir + "NotoSansSymbols2-Regular.ttf", dir + "OpenMoji-black-glyf.ttf"},
         {dir + "LatoLatin-Regular.ttf", dir + "NotoSansJP-Subset.ttf",
          dir + "NotoSansSymbols2-Regular.ttf", dir + "OpenMoji-black-glyf.ttf"},
         {}},
        // What this project ships.
        {{dir + "Lato-Regular.ttf", dir + "NotoSansJP-Subset.otf",
          dir + "NotoSansSymbols2-Regular.ttf", dir + "Symbola.ttf"},
         {dir + "Lato-Regular.ttf", dir + "NotoSansJP-Subset.otf",
          dir + "NotoSansSymbols2-Regular.ttf", dir + "Symbola.ttf"},
         {}},
        // Both: the host's name wins.
        {{dir + "Lato-Regular.ttf", dir + "LatoLatin-Regular.ttf"},
         {dir + "LatoLatin-Regular.ttf", "", "", ""},
         {"japanese", "symbols", "emoji"}},
        {{}, {"", "", "", ""}, {"main", "japanese", "symbols", "emoji"}},
    };
    for (const Case& c : cases) {
        // Each role is settled alone: in the third case the main face is found while the other
        // three are reported. The names are compared in order, main, japanese, symbols, emoji, and
        // the vector is new for each case so that earlier reports do not add up.
        g_font_files = c.files;
        std::vector<std::string> missing;
        const LauncherFontPaths f = launcher_font_choose(font_file, &missing);
        EXPECT_EQ(f.main, c.chosen.main);
        EXPECT_EQ(f.japanese, c.chosen.japanese);
        EXPECT_EQ(f.symbols, c.chosen.symbols);
        EXPECT_EQ(f.emoji, c.chosen.emoji);
        EXPECT_EQ(missing, c.missing);
    }
}

TEST(FontBuilder, EmojiSpritesBecomeGlyphsOfTheInterfaceFont) {
    HeadlessImgui ui;
    // The renderer is process-wide and is set before the emoji is first shown, so the sprite comes
    // from this known image. It is taken away again at the end, as later tests expect none.
    emoji_set_renderer(orange_square);
    const LauncherTheme theme = launcher_theme_for_game("nds");
    apply_scale(theme, 1.0f, LauncherFontPaths{}); // no face files: Dear ImGui's own face
    EXPECT_EQ(emoji_pixel_height(), static_cast<int>(std::lround(theme.font_size)));
    char shown[32];
    emoji_display("\xF0\x9F\x9A\x80", shown, sizeof shown); // U+1F680
    // The emoji is replaced by a code point from a private-use plane: these bytes are U+F0000 in
    // UTF-8. It is the first sprite, and the glyph lookup further down uses the same number.
    EXPECT_STREQ(shown, "\xF3\xB0\x80\x80");
    // Showing a new emoji makes its sprite but does not put it into the font atlas, hence the
    // dirty mark. Building the fonts again takes it in and clears the mark.
    EXPECT_TRUE(emoji_atlas_dirty());
    apply_scale(theme, 1.0f, LauncherFontPaths{}); // what the frame loop does for a new sprite
    EXPECT_FALSE(emoji_atlas_dirty());
    ui.begin_frame();
    // The lookup runs inside a frame, because the current font exists only there. Dear ImGui
    // answers an unknown character with a fallback glyph, so a non-null result proves little, and
    // the code point check is what shows that the sprite has its own glyph.
    ImFontGlyph* g = ImGui::GetFontBaked()->FindGlyph(0xF0000);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Codepoint, 0xF0000u);
    // A coloured glyph keeps its own colours instead of taking the text colour, so without this
    // mark the orange would be tinted by whatever text surrounds it.
    EXPECT_TRUE(g->Colored);
    // The glyph's pack id leads to its rectangle in the atlas, and the pointer is to that
    // rectangle's top left pixel. Since the square is one opaque colour, any pixel of it would do,
    // and 255, 128 and alpha 255 show that the channels arrived in order.
    const unsigned char* px =
        static_cast<const unsigned char*>(ImGui::GetIO().Fonts->TexData->GetPixelsAt(
            ImFontAtlasPackGetRect(ImGui::GetIO().Fonts, g->PackId)->x,
            ImFontAtlasPackGetRect(ImGui::GetIO().Fonts, g->PackId)->y));
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 128);
    EXPECT_EQ(px[3], 255);
    ui.end_frame();
    emoji_set_renderer(nullptr);
}

} // namespace
