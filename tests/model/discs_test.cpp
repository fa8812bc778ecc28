// Disc slots over files made by the test: counting, numbers and labels, selection, a slot's own
// image and its SBI pairing, sibling discs found by name, the serial notes and scrolling.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "launcher/api/media.h"
#include "model_fixture.h"

namespace {

using model_test::DsHost;
using model_test::make_bytes;
using model_test::TempDirTest;
using model_test::write_file;
namespace fs = std::filesystem;

// The model is not initialised in SetUp: a test first edits the list or the count, then calls
// init, so one fixture serves lists of different shapes.
class DiscSlots : public TempDirTest {
protected:
    // Ten records, two more than the model accepts, so that the upper limit can be tested.
    VortiqLauncherCDisc list[10] = {};
    // Owns the text that the list records point to. A string changed here after SetUp could leave
    // its record with a dangling pointer.
    std::string paths[10];
    VortiqLauncherCConfig c{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();

    void SetUp() override {
        TempDirTest::SetUp();
        // Number 0 and a null label ask for the defaults, which come from the position. The paths
        // are only names at this point: a slot is ready once a test has created its file.
        for (int i = 0; i < 10; ++i) {
            paths[i] = (work() / ("Game (Disc " + std::to_string(i + 1) + ").cue")).string();
            list[i] = {0, nullptr, paths[i].c_str()};
        }
        c.title = "Disc game";
        c.platform_label = "PLAYSTATION";
        c.disc_list = list;
        c.disc_count = 2;
    }
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
    // The game argument is the image loaded at the start. Passing paths[0] makes slot 0 the
    // selected one; null starts with no image.
    void init(const char* game = nullptr) { launcher_model_init(m.get(), nullptr, &c, game); }
    // Returns the full path of the new file. For "Game (Disc 1).cue" that is the same text as
    // paths[0], so making the file is enough to make slot 0 ready.
    std::string make(const std::string& name) {
        write_file(work() / name, make_bytes(16, 9));
        return (work() / name).string();
    }
};

TEST_F(DiscSlots, WithoutADiscListEverythingAnswersNone) {
    DsHost ds(std::string(40, 'a'));
    launcher_model_init(m.get(), &ds.defaults, &ds.config, nullptr);
    EXPECT_EQ(launcher_model_disc_count(m.get()), 0);
    EXPECT_EQ(launcher_model_disc_selected(m.get()), -1);
    EXPECT_STREQ(launcher_model_disc_label(m.get(), 0), "");
    EXPECT_STREQ(launcher_model_disc_path(m.get(), 0), "");
    EXPECT_EQ(launcher_model_discs_ready_count(m.get()), 0);
    EXPECT_EQ(launcher_model_autofill_sibling_discs(m.get()), 0);
    // Both calls have to be harmless without slots: the image named here must not be loaded as the
    // game, so present stays 0.
    launcher_model_select_disc(m.get(), 0);
    launcher_model_set_disc_path(m.get(), 0, "x.cue");
    EXPECT_EQ(m->game.present, 0);
    EXPECT_EQ(launcher_model_disc_count(nullptr), 0);
    EXPECT_EQ(launcher_model_disc_selected(nullptr), -1);
}

TEST_F(DiscSlots, TheListEndsAtTheFirstRecordWithoutAPathAndAtEight) {
    c.disc_count = 5;
    // A null path ends the list early: five records are announced, but the two before this one are
    // all that count.
    list[2].path = nullptr;
    init();
    EXPECT_EQ(launcher_model_disc_count(m.get()), 2);
    // The list is repaired and lengthened between two inits, so the first model is released before
    // that. Ten valid records then come down to eight slots.
    launcher_model_release(m.get());
    list[2].path = paths[2].c_str();
    c.disc_count = 10;
    init();
    EXPECT_EQ(launcher_model_disc_count(m.get()), 8);
}

// A record with number 0 gets its index + 1, so index 2 is disc 3, while an explicit 7 at index 3
// wins. The default label uses the resulting number, and an index past the list gives number 0.
TEST_F(DiscSlots, NumbersLabelsAndSuggestedNames) {
    c.disc_count = 4;
    list[1].label = "Second";
    list[3].number = 7;
    // The suggested name is what follows the last separator of either kind. This path has
    // backslashes alone; the other one mixes both, and its last separator is a slash.
    list[0].path = "C:\\games\\set\\First disc.bin";
    list[3].path = "/srv/a\\b/last.bin";
    init();
    EXPECT_EQ(launcher_model_disc_number(m.get(), 2), 3);
    EXPECT_STREQ(launcher_model_disc_label(m.get(), 2), "Disc 3");
    EXPECT_STREQ(launcher_model_disc_label(m.get(), 1), "Second");
    EXPECT_EQ(launcher_model_disc_number(m.get(), 3), 7);
    EXPECT_STREQ(launcher_model_disc_label(m.get(), 3), "Disc 7");
    EXPECT_EQ(launcher_model_disc_number(m.get(), 4), 0);
    EXPECT_STREQ(launcher_model_disc_suggested_name(m.get(), 0), "First disc.bin");
    EXPECT_STREQ(launcher_model_disc_suggested_name(m.get(), 3), "last.bin");
    EXPECT_STREQ(launcher_model_disc_suggested_name(m.get(), -1), "");
}

TEST_F(DiscSlots, SelectingASlotChoosesItsImage) {
    make("Game (Disc 1).cue");
    make("Game (Disc 2).cue");
    init(paths[0].c_str());
    EXPECT_EQ(launcher_model_disc_selected(m.get()), 0);
    EXPECT_EQ(launcher_model_discs_ready_count(m.get()), 2);
    launcher_model_select_disc(m.get(), 1);
    EXPECT_EQ(launcher_model_disc_selected(m.get()), 1);
    EXPECT_EQ(m->game.path, paths[1]);
    EXPECT_EQ(m->settings.disc_number, 2);
    // Loading the image of slot 0 by path selects that slot without a call to select_disc, since
    // the selection follows the loaded image.
    launcher_model_set_rom(m.get(), paths[0].c_str());
    // A marker value: a selection that really ran would overwrite it with the number of slot 0,
    // which is 1.
    m->settings.disc_number = 9;
    launcher_model_select_disc(m.get(), 0); // already selected: nothing happens
    EXPECT_EQ(m->settings.disc_number, 9);
    launcher_model_select_disc(m.get(), 2); // outside the list
    EXPECT_EQ(launcher_model_disc_selected(m.get()), 0);
}

TEST_F(DiscSlots, ASlotsOwnImageAndItsReset) {
    make("Game (Disc 1).cue");
    std::string own = make("Other two.cue");
    init(paths[0].c_str());
    // A slot's own image takes the place of the path in the host's list until null is passed,
    // which brings the list's path back. Slot 1 is then not ready again, because the file of
    // paths[1] was not created.
    launcher_model_set_disc_path(m.get(), 1, own.c_str());
    EXPECT_EQ(launcher_model_disc_path(m.get(), 1), own);
    EXPECT_EQ(launcher_model_disc_ready(m.get(), 1), 1);
    EXPECT_EQ(m->game.path, paths[0]); // not the selected slot
    launcher_model_set_disc_path(m.get(), 1, nullptr);
    EXPECT_EQ(launcher_model_disc_path(m.get(), 1), paths[1]);
    EXPECT_EQ(launcher_model_disc_ready(m.get(), 1), 0);
    // Changing the image of the selected slot also changes the loaded game; the same change to
    // slot 1 above left the game alone.
    launcher_model_set_disc_path(m.get(), 0, own.c_str()); // the selected slot
    EXPECT_EQ(m->game.path, own);
    // A file name of 520 characters is refused with a message, and the slot keeps the path it had
    // rather than a shortened one.
    std::string too_long = (work() / std::string(520, 'x')).string();
    launcher_model_set_disc_path(m.get(), 1, too_long.c_str());
    EXPECT_STREQ(m->jobs.prep_error, "That file path is too long to use.");
    EXPECT_EQ(launcher_model_disc_path(m.get(), 1), paths[1]);
}

// The callback has no user pointer, so the test hands it the answer through this global. Empty
// makes it refuse.
std::string g_sbi_answer;
// Returns 1 with the paired image's path in out, or 0 with the reason in message. The model shows
// that reason as its preparation error.
int pair_sbi(const char*, const char*, char* out, size_t out_size, char* message, size_t size) {
    if (g_sbi_answer.empty()) {
        std::snprintf(message, size, "%s", "That SBI belongs to another disc.");
        return 0;
    }
    std::snprintf(out, out_size, "%s", g_sbi_answer.c_str());
    return 1;
}

TEST_F(DiscSlots, AnSbiFileIsPairedThroughTheHost) {
    make("Game (Disc 1).cue");
    std::string paired = make("Game (Disc 1) paired.cue");
    init(paths[0].c_str());
    // The upper-case extension is recognised as an SBI file too. Without a host callback the file
    // cannot be paired, so a message appears and the slot does not take it as an image.
    launcher_model_set_disc_path(m.get(), 0, "sub.SBI");
    EXPECT_STREQ(m->jobs.prep_error,
                 "Select a supported disc first, then select its matching SBI file.");
    launcher_model_release(m.get());

    c.sbi_offered = pair_sbi;
    init(paths[0].c_str());
    // The global outlives a single test, so it is cleared before the refusal is tried.
    g_sbi_answer.clear();
    launcher_model_set_disc_path(m.get(), 0, "sub.sbi");
    EXPECT_STREQ(m->jobs.prep_error, "That SBI belongs to another disc.");
    EXPECT_EQ(launcher_model_disc_path(m.get(), 0), paths[0]);
    // On success the slot takes the path returned by the host, not the SBI file. The earlier error
    // is cleared, and the game follows because slot 0 is selected.
    g_sbi_answer = paired;
    launcher_model_set_disc_path(m.get(), 0, "sub.sbi");
    EXPECT_STREQ(m->jobs.prep_error, "");
    EXPECT_EQ(launcher_model_disc_path(m.get(), 0), paired);
    EXPECT_EQ(m->game.path, paired);
}

TEST_F(DiscSlots, SiblingDiscsAreFoundByTheirNumber) {
    struct Case {
        const char* name;
        const char* first;   // the ready reference's file name
        const char* sibling; // a file that exists, or null
        // 0 lets the second slot be disc 2 by its position. With 1 it has the reference's own
        // number, so there is no other disc to look for.
        int32_t second_number;
        int filled;
        const char* second_after; // the second slot's file name afterwards
    };
    // In the digit case, replacing the first 1 of "Disc 12" would give "Disc 22", a file that does
    // exist here. The result of 0 therefore shows that the name was rejected, not that the file
    // was absent.
    const Case cases[] = {
        {"word, blank, number", "Quest (Disc 1).cue", "Quest (Disc 2).cue", 0, 1,
         "Quest (Disc 2).cue"},
        {"letter case kept", "quest DISC 1.cue", "quest DISC 2.cue", 0, 1, "quest DISC 2.cue"},
        {"word and number together", "Quest Disc1.cue", "Quest Disc2.cue", 0, 1, "Quest Disc2.cue"},
        {"the second word", "Quest CD1.cue", "Quest CD2.cue", 0, 1, "Quest CD2.cue"},
        {"a 1 followed by a digit is not the number", "Quest Disc 12.cue", "Quest Disc 22.cue", 0,
         0, nullptr},
        {"no sibling on disk", "Quest (Disc 1).cue", nullptr, 0, 0, nullptr},
        {"same number as the reference", "Quest (Disc 1).cue", "Quest (Disc 2).cue", 1, 0, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fs::path folder = work() / "set";
        // The folder is emptied for each case; otherwise a sibling left by an earlier case could
        // be found where none is expected.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::string first = (folder / k.first).string();
        std::string missing = (folder / "not here.cue").string();
        write_file(first, make_bytes(8, 1));
        if (k.sibling) write_file(folder / k.sibling, make_bytes(8, 2));
        list[0] = {0, nullptr, first.c_str()};
        // The second slot points to a file that is not created, so it is not ready and is open to
        // being filled.
        list[1] = {k.second_number, nullptr, missing.c_str()};
        init(first.c_str());
        EXPECT_EQ(launcher_model_autofill_sibling_discs(m.get()), k.filled);
        std::string second = launcher_model_disc_path(m.get(), 1);
        EXPECT_EQ(second, k.second_after ? (folder / k.second_after).string() : missing);
        // Each pass ends its own model before the next init. TearDown releases it once more after
        // the last pass, so the test depends on a second release being accepted.
        launcher_model_release(m.get());
    }
}

TEST_F(DiscSlots, TheSerialNoteIsWordedAndRevealedTwice) {
    struct Case {
        const char* serial;
        const char* expected;
        const char* note;
    };
    const Case cases[] = {
        {"SLUS-1", "SLUS-2", "This disc is SLUS-1. This build needs SLUS-2."},
        {"SLUS-1", "", "This disc is SLUS-1. This build is made for another disc."},
        {"", "SLUS-2", "No serial was found on this disc. This build needs SLUS-2."},
    };
    init(make("Game (Disc 1).cue").c_str());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.note);
        VortiqLauncherCDiscVerify& v = m->discs.verification;
        safe_copy(v.serial, sizeof v.serial, k.serial);
        safe_copy(v.expected_serial, sizeof v.expected_serial, k.expected);
        // Written straight into the model, so the wording is tested without reading a disc. The
        // check value 2 is what makes the note a serial note and the disc refused.
        v.serial_check = 2;
        v.verdict = 3;
        char buffer[256];
        int serial_note = -1;
        EXPECT_STREQ(launcher_model_disc_note(m.get(), buffer, sizeof buffer, &serial_note),
                     k.note);
        EXPECT_EQ(serial_note, 1);
        EXPECT_EQ(launcher_model_disc_serial_refused(m.get()), 1);
        // The note may be revealed twice, then the answer is 0. The next case has another text and
        // gets two reveals again.
        EXPECT_EQ(launcher_model_disc_note_reveal(m.get()), 1);
        EXPECT_EQ(launcher_model_disc_note_reveal(m.get()), 1);
        EXPECT_EQ(launcher_model_disc_note_reveal(m.get()), 0);
    }
    // The last case left the serial empty. A serial alone is not enough either: the check still
    // says 2 until it is set to 0 below.
    EXPECT_EQ(launcher_model_disc_serial_ok(m.get()), 0); // no serial read
    safe_copy(m->discs.verification.serial, sizeof m->discs.verification.serial, "SLUS-1");
    EXPECT_EQ(launcher_model_disc_serial_ok(m.get()), 0); // the wrong serial
    m->discs.verification.serial_check = 0;
    EXPECT_EQ(launcher_model_disc_serial_ok(m.get()), 1);
    // Without a serial note there is nothing to reveal, and the remembered text is emptied.
    EXPECT_EQ(launcher_model_disc_note_reveal(m.get()), 0);
    EXPECT_STREQ(m->discs.note_revealed, "");
    char small[8];
    // The pointer for the serial flag may be null, and so may the buffer when its size is 0; both
    // calls still return an empty string.
    EXPECT_STREQ(launcher_model_disc_note(m.get(), small, sizeof small, nullptr), "");
    EXPECT_STREQ(launcher_model_disc_note(m.get(), nullptr, 0, nullptr), "");
}

TEST_F(DiscSlots, NetplayNeedsAVerifiedDiscWithItsTracksAndHash) {
    init(make("Game (Disc 1).cue").c_str());
    // The conditions are added one at a time, so each 0 has one known cause: first netplay is off,
    // then the image hash is missing.
    EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 0); // netplay off
    m->host_facts.netplay_on = 1;
    VortiqLauncherCDiscVerify& v = m->discs.verification;
    v.verdict = 1;
    v.tracks_ok = 1;
    EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 0); // no image hash
    safe_copy(v.image_hash, sizeof v.image_hash, "ab");
    EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 1);
    // The profile is swapped on the same model. For a cartridge system the verdict is not asked
    // for, so even 0 passes.
    m->profile = &kSystemProfileNds; // cartridges need nothing more
    v.verdict = 0;
    EXPECT_EQ(launcher_model_netplay_disc_ok(m.get()), 1);
}

TEST(ScrollIntoView, BringsTheSpanIntoViewWithoutPassingItsTop) {
    struct Case {
        float top, bottom, view_top, view_bottom, margin, scroll;
    };
    // With the margin, the second span ends at 430 + 10 = 440, which is 40 below the view. The
    // third would need 900 + 10 - 400 = 510, but its top allows 300 - 10 = 290. The fourth starts
    // at -50 - 10 = -60. The fifth reaches past both edges, so scrolling cannot show more of it.
    const Case cases[] = {
        {100, 150, 0, 400, 10, 0},   // already inside
        {380, 430, 0, 400, 10, 40},  // below: by the overhang
        {300, 900, 0, 400, 10, 290}, // taller than the view: top stops at the view's top
        {-50, 0, 0, 400, 10, -60},   // above: a negative change
        {-50, 500, 0, 400, 10, 0},   // covers the whole view
    };
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(
            launcher_model_scroll_into_view(k.top, k.bottom, k.view_top, k.view_bottom, k.margin),
            k.scroll)
            << k.top << ".." << k.bottom;
}

} // namespace
