// Hosts with features the DS host leaves off: disc slots and a disc verifier, subchannel files,
// and a custom content importer whose status the model polls.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher/api/content.h"
#include "launcher/api/media.h"
#include "launcher/model/game_file.h"
#include "model_fixture.h"

namespace {

using model_test::make_bytes;
using model_test::read_text;
using model_test::TempDirTest;
using model_test::write_file;

// Runs a launcher model against hosts that supply their own callbacks and checks what the model
// makes of the answers. The Discs fixture offers two disc images and a verifier, and its tests
// follow a chosen file through slot selection, verification, the launch gate and the saved sidecar
// files. The CustomContent fixture puts a scripted importer behind the content table: a test sets
// the next answer, polls, and reads the model. Callbacks reach test state through a user pointer
// or, where their signature has none, through static variables such as this verdict.
int32_t g_disc_verdict = 1;

// Reports the verdict the test has set and fills the whole note without a terminating zero, so the
// model has to end the string itself before anyone reads it as text.
int verify_disc(const char*, VortiqLauncherCDiscVerify* out) {
    out->verdict = g_disc_verdict;
    std::memset(out->note, 'n', sizeof out->note); // unterminated on purpose
    return 1;
}

// The configuration holds raw pointers to the path strings, the list and the fixture itself. All
// of them are members, so they stay valid until TearDown has released the model.
class Discs : public TempDirTest {
protected:
    std::string disc1, disc2;
    VortiqLauncherCDisc list[3] = {};
    VortiqLauncherCConfig c{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    int persisted_count = -1;
    std::vector<std::string> persisted;

    void SetUp() override {
        TempDirTest::SetUp();
        std::filesystem::create_directories(work() / "a");
        disc1 = (work() / "a" / "Game (Disc 1).cue").string();
        disc2 = (work() / "a" / "Game (Disc 2).cue").string();
        write_file(disc1, make_bytes(100, 1));
        write_file(disc2, make_bytes(100, 2));
        list[0] = {0, nullptr, disc1.c_str()};
        list[1] = {0, "Second", disc2.c_str()};
        list[2] = {0, nullptr, nullptr}; // ends the list
        c.title = "Disc game";
        c.platform_label = "PLAYSTATION";
        c.disc_list = list;
        // The count includes the closing entry without a path; the model is expected to stop there
        // and report two discs.
        c.disc_count = 3;
        c.disc_verify_fn = verify_disc;
        c.persist_user = this;
        // A lambda without captures converts to the plain function pointer the host interface
        // needs, so the fixture travels through persist_user. The paths are copied into strings,
        // which keeps the later checks independent of how long the caller's array lives.
        c.persist_setup_discs = [](void* user, const char* const* paths, int32_t count,
                                   const char*) {
            auto* self = static_cast<Discs*>(user);
            self->persisted_count = count;
            self->persisted.assign(paths, paths + count);
            return 0;
        };
        // The verdict is global and outlives a test, so a refusal set by one test has to be undone
        // before the next.
        g_disc_verdict = 1;
    }
    void TearDown() override {
        // The model goes first, while its files and the current folder still exist.
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

TEST_F(Discs, SlotsFollowTheChosenFile) {
    VortiqLauncherCSettings s{};
    s.disc_number = 2;
    // The stored disc_number 2 would mean index 1, but the path given here is the first slot's.
    // Indexes count from 0 and disc_number from 1, hence selected 0 beside disc_number 1.
    launcher_model_init(m.get(), &s, &c, disc1.c_str());
    EXPECT_EQ(m->discs.count, 2);
    EXPECT_EQ(m->discs.selected, 0); // the game file's slot wins over the stored number
    EXPECT_EQ(m->settings.disc_number, 1);
    EXPECT_STREQ(m->game.size_text, "0.00 MB (0 Mbit)");
    EXPECT_STREQ(m->game.sha1_hex, ""); // disc images are not hashed
    EXPECT_EQ(m->discs.verification.verdict, 1);
    // The verifier filled the note to its last byte, so a zero here must come from the model.
    EXPECT_EQ(m->discs.verification.note[sizeof m->discs.verification.note - 1], '\0');
    EXPECT_EQ(launcher_model_can_launch(m.get()), 1);

    // A copy elsewhere with the same name follows its slot by stem.
    std::filesystem::create_directories(work() / "b");
    // Differs from the second slot's file in folder, letter case and extension, so a match shows
    // that the comparison ignores all three.
    std::string copy = (work() / "b" / "game (disc 2).bin").string();
    write_file(copy, make_bytes(10, 3));
    launcher_model_set_rom(m.get(), copy.c_str());
    EXPECT_EQ(m->discs.selected, 1);
    EXPECT_EQ(m->settings.disc_number, 2);
    // Matching by stem selects the slot but leaves the slot's own path in effect; the copy does
    // not replace it.
    EXPECT_STREQ(lm_disc_effective_path(m.get(), 1), disc2.c_str());

    // An unrelated file becomes the selected slot's choice.
    std::string other = (work() / "b" / "other.cue").string();
    write_file(other, make_bytes(10, 4));
    launcher_model_set_rom(m.get(), other.c_str());
    EXPECT_EQ(m->discs.selected, 1);
    // Without a matching stem the selection stays at index 1, and that slot now resolves to the
    // new file instead of disc2.
    EXPECT_STREQ(lm_disc_effective_path(m.get(), 1), other.c_str());
}

TEST_F(Discs, RefusedDiscCannotLaunch) {
    g_disc_verdict = 3;
    launcher_model_init(m.get(), nullptr, &c, disc1.c_str());
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
}

// What the disc check leaves for the gate and the window, by who judged the image.
TEST_F(Discs, DiscVerdictWithAndWithoutAHostVerifier) {
    // One row holds a verifier, a configured region and what the model must show afterwards.
    // Without a verifier, or when it returns 0, the built-in result applies. When it returns 1 its
    // own fields count: the region it left empty stays empty although the host is configured for
    // "USA", and its region_ok of 7 becomes 1. The region field has 8 bytes, so "Europe-and-more"
    // is cut to the seven characters "Europe-" and a zero.
    struct Case {
        const char* name;
        VortiqLauncherCDiscVerifyFn verifier;
        const char* region;
        int32_t verdict;
        const char* serial;
        const char* shown_region;
        int32_t region_ok;
        uint8_t exit_request;
        int32_t exit_action;
    };
    const Case cases[] = {
        {"no verifier: the built-in default", nullptr, "Europe-and-more", 1, "VQZX-31870",
         "Europe-", 1, 0, 0},
        {"no verifier, no region", nullptr, nullptr, 1, "VQZX-31870", "NTSC-U", 1, 0, 0},
        {"host verifier that ends the launcher",
         [](const char*, VortiqLauncherCDiscVerify* out) -> int {
             out->verdict = 3;
             out->region_ok = 7;
             out->end_launcher = 1;
             std::strcpy(out->serial, "SLUS-00001");
             return 1;
         },
         "USA", 3, "SLUS-00001", "", 1, 1, 2},
        {"host verifier that gives no verdict",
         [](const char*, VortiqLauncherCDiscVerify*) -> int { return 0; }, "USA", 1, "VQZX-31870",
         "USA", 1, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The configuration must be changed before init, which already judges the first disc with
        // it.
        c.disc_verify_fn = k.verifier;
        c.region = k.region;
        launcher_model_init(m.get(), nullptr, &c, disc1.c_str());
        // The start-up game is judged too, and its request to end survives the start-up.
        EXPECT_EQ(m->exit_action, k.exit_action) << "after start-up";
        launcher_model_set_rom(m.get(), disc2.c_str()); // a choice made in the window
        EXPECT_EQ(m->discs.verification.verdict, k.verdict);
        EXPECT_STREQ(m->discs.verification.serial, k.serial);
        EXPECT_STREQ(m->discs.verification.region, k.shown_region);
        EXPECT_EQ(m->discs.verification.region_ok, k.region_ok);
        EXPECT_EQ(m->exit_request, k.exit_request);
        EXPECT_EQ(m->exit_action, k.exit_action);
        EXPECT_EQ(launcher_model_can_launch(m.get()), k.verdict == 1 ? 1 : 0);
        // Each row starts from a released model. TearDown releases once more after the last row,
        // so a second release in a row has to be harmless.
        launcher_model_release(m.get());
    }
}

// The sidecars land in the current folder, which the fixture has set to work().
TEST_F(Discs, SetupSidecarsListEveryDisc) {
    launcher_model_init(m.get(), nullptr, &c, disc1.c_str());
    lm_persist_setup_sidecars(m.get());
    EXPECT_EQ(read_text(work() / "disc.cfg"), disc1 + "\n" + disc2 + "\n");
    EXPECT_EQ(read_text(work() / "rom.cfg"), disc1 + "\n");
    // Two paths, not three: the closing list entry is not handed to the host.
    EXPECT_EQ(persisted_count, 2);
    EXPECT_EQ(persisted, (std::vector<std::string>{disc1, disc2}));
    // A disc profile never remembers a cartridge.
    std::filesystem::remove(work() / "rom.cfg");
    // The file written above was removed first; otherwise its presence would say nothing about
    // what commit does.
    launcher_model_commit(m.get(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(work() / "rom.cfg"));
}

TEST_F(Discs, SubchannelFileAsksTheHostForItsImage) {
    // The callback can't capture, and its signature shows no user pointer, so the answer lives in
    // a static that the lambda can see.
    static std::string answer;
    c.sbi_offered = [](const char*, const char*, char* out, size_t out_size, char* msg,
                       size_t msg_size) -> int {
        if (answer.empty()) {
            std::snprintf(msg, msg_size, "%s", "No matching disc.");
            return 0;
        }
        std::snprintf(out, out_size, "%s", answer.c_str());
        return 1;
    };
    launcher_model_init(m.get(), nullptr, &c, disc1.c_str());
    // A static keeps its value when the test is repeated in one process, so it is emptied
    // explicitly. An empty answer makes the host refuse with its own message, and the current game
    // stays.
    answer.clear();
    // The upper-case ending shows that the file type is recognised in either letter case.
    launcher_model_set_rom(m.get(), "track.SBI");
    EXPECT_STREQ(m->jobs.prep_error, "No matching disc.");
    EXPECT_STREQ(m->game.path, disc1.c_str());

    answer = disc2;
    launcher_model_set_rom(m.get(), "track.sbi");
    EXPECT_STREQ(m->game.path, disc2.c_str());

    // Accepting this would mean asking the host again about its own answer. The model keeps the
    // previous disc and shows its own message, since the host reported success and gave none.
    answer = "again.sbi"; // an answer that is another subchannel file is refused
    launcher_model_set_rom(m.get(), "track.sbi");
    EXPECT_STREQ(m->game.path, disc2.c_str());
    EXPECT_STREQ(m->jobs.prep_error, "The disc image for that SBI file could not be found.");
}

// With no disc chosen there is nothing to match the subchannel file against, so the user gets an
// instruction and no game becomes present.
TEST_F(Discs, SubchannelFileWithoutADiscIsExplained) {
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    launcher_model_set_rom(m.get(), "");
    launcher_model_set_rom(m.get(), "track.sbi");
    EXPECT_STREQ(m->jobs.prep_error,
                 "Select a supported disc first, then select its matching SBI file.");
    EXPECT_EQ(m->game.present, 0);
}

// An importer whose answers the test sets.
struct FakeImporter {
    VortiqLauncherCCustomContent table{};
    int ok = 1;
    LauncherContentStatus next{};
    int32_t review_items = 0;
    bool duplicate = false;
    const char* error = nullptr;

    FakeImporter() {
        table.user_data = this;
        table.entry_count = [](void*) -> int32_t { return 0; };
        table.entry_get = [](void*, int32_t, LauncherContentEntry*) -> int32_t { return 0; };
        table.poll = [](void* u, LauncherContentStatus* out) -> int32_t {
            auto* self = static_cast<FakeImporter*>(u);
            // The model has to preset progress to -1 before asking, which lets an importer that
            // leaves the field alone be told from one that reports 0.
            EXPECT_EQ(out->progress, -1);
            *out = self->next;
            return self->ok;
        };
        table.last_error = [](void* u) { return static_cast<FakeImporter*>(u)->error; };
        table.review_count = [](void* u) { return static_cast<FakeImporter*>(u)->review_items; };
        table.review_get = [](void* u, int32_t i, LauncherContentReviewItem* out) -> int32_t {
            auto* self = static_cast<FakeImporter*>(u);
            // Ids run q0, q1 and so on; with duplicate set, all items are q0.
            std::snprintf(out->id, sizeof out->id, "q%d", self->duplicate ? 0 : i);
            std::snprintf(out->default_answer, sizeof out->default_answer, "answer %d", i);
            return 1;
        };
        table.review_submit = [](void*, const LauncherContentReviewChoice*, int32_t) -> int32_t {
            return 1;
        };
        table.review_cancel = [](void*) -> int32_t { return 1; };
    }
};

class CustomContent : public TempDirTest {
protected:
    // Declared before the model and therefore destroyed after it, since the configuration points
    // into this importer's table.
    FakeImporter importer;
    VortiqLauncherCConfig c{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    void SetUp() override {
        TempDirTest::SetUp();
        c.title = "T";
        c.custom_content_types = &importer.table;
    }
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

// State 1 means busy here and state 2 finished.
TEST_F(CustomContent, StartUpPollsOnceAndABusyImportHoldsPlay) {
    importer.next.state = 1;
    importer.next.progress = 250;
    std::vector<uint8_t> game = make_bytes(64, 5);
    write_file(work() / "g.sfc", game);
    c.platform_label = "SUPER NINTENDO";
    launcher_model_init(m.get(), nullptr, &c, (work() / "g.sfc").string().c_str());
    // No poll was called by the test, so this status came from init. The reported 250 percent is
    // limited to 100.
    EXPECT_EQ(m->content.status.state, 1);
    EXPECT_EQ(m->content.status.progress, 100);
    EXPECT_EQ(launcher_model_custom_content_busy(m.get()), 1);
    EXPECT_EQ(launcher_model_can_launch(m.get()), 0);
    importer.next.state = 2;
    // Changing the importer's answer has no effect on the gate until a poll fetches it.
    launcher_model_custom_content_poll(m.get());
    EXPECT_EQ(launcher_model_can_launch(m.get()), 1);
    launcher_model_set_view(m.get(), 10);
    EXPECT_EQ(m->view, 10);
}

// Init polls in state 0, so the poll below is the one that enters state 4 and loads the items.
// Each choice starts with its item's id and default answer, ready to submit unchanged.
TEST_F(CustomContent, ReviewLoadsOnEnteringItsState) {
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    importer.next.state = 4;
    importer.review_items = 2;
    launcher_model_custom_content_poll(m.get());
    ASSERT_EQ(m->content.review_ready, 1);
    EXPECT_EQ(m->content.review_count, 2);
    EXPECT_STREQ(m->content.review_choices[1].item_id, "q1");
    EXPECT_STREQ(m->content.review_choices[1].answer, "answer 1");
    launcher_model_release(m.get());
    // Release must clear the pointer as well as free the items, because TearDown calls it again.
    EXPECT_EQ(m->content.review_items, nullptr);
    EXPECT_EQ(m->content.review_ready, 0);
}

struct ReviewFault {
    const char* name;
    int32_t items;
    bool duplicate;
    const char* message;
};

// A review is loaded whole or not at all: too many items or an id that occurs twice leaves
// review_ready at 0 and puts an explanation in the message.
TEST_F(CustomContent, FaultyReviewIsNotLoaded) {
    const ReviewFault faults[] = {
        {"too many", 300, false, "Too many import details to review. Cancel and try again."},
        {"repeated id", 3, true, "Some import details could not be loaded. Cancel and try again."},
    };
    for (const ReviewFault& f : faults) {
        launcher_model_init(m.get(), nullptr, &c, nullptr);
        importer.next.state = 4;
        importer.review_items = f.items;
        importer.duplicate = f.duplicate;
        launcher_model_custom_content_poll(m.get());
        EXPECT_EQ(m->content.review_ready, 0) << f.name;
        EXPECT_STREQ(m->content.message, f.message) << f.name;
        launcher_model_release(m.get());
        // The next init polls too. Going back to state 0 makes the explicit poll the one that
        // enters state 4 in each round.
        importer.next.state = 0;
    }
}

// A status that can't be understood is dropped, so the last good state 1 stays, and just the
// message tells of the problem. When poll itself returns 0, the importer's last_error text is
// shown instead.
TEST_F(CustomContent, UnknownStateKeepsTheOldStatus) {
    importer.next.state = 1;
    launcher_model_init(m.get(), nullptr, &c, nullptr);
    importer.next.state = 9;
    launcher_model_custom_content_poll(m.get());
    EXPECT_EQ(m->content.status.state, 1);
    EXPECT_STREQ(m->content.message, "The importer returned an unknown status.");
    importer.ok = 0;
    importer.error = "Importer crashed.";
    launcher_model_custom_content_poll(m.get());
    EXPECT_STREQ(m->content.message, "Importer crashed.");
}

} // namespace
