// The BIOS choice and the first-run setup flow: the DS host's real folder check, then synthetic
// verdicts for the confirmation, the tentative change inside the wizard, the Play gate, the
// wizard's blockers and the BIOS preparation job.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "host/bios.h"
#include "launcher/model/jobs_internal.h"
#include "model_fixture.h"

namespace {

using model_test::DsHost;
using model_test::make_bytes;
using model_test::read_text;
using model_test::sha1_hex_of;
using model_test::TempDirTest;
using model_test::write_file;
namespace fs = std::filesystem;

// The DS host's check, with dumps the test made.
NdsDumps g_dumps;
// The bios_verify callback carries no user pointer, so the digests of the test's dumps reach it
// through g_dumps. SetUp has to fill that global before launcher_model_init, which already runs
// the check.
int ds_check(const char* setting, VortiqLauncherCBiosVerify* out) {
    return nds_bios_verify_with(g_dumps, "", setting, out);
}

// Fixture for a DS host whose dumps are made up: SetUp gives g_dumps the digests of these bytes,
// folder() writes the same bytes to disk, and the host's real check compares the two. The counters
// record what the model hands to persist_setup.
class DsBios : public TempDirTest {
protected:
    std::vector<uint8_t> rom = make_bytes(4096, 21);
    // Built from the digest of rom, so rom has to stay declared above it: members are initialised
    // in the order of their declaration.
    DsHost ds{sha1_hex_of(rom.data(), rom.size())};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    // Different sizes and seeds give each dump its own digest, so one file can't pass for another.
    std::vector<uint8_t> bios9 = make_bytes(4096, 1), bios7 = make_bytes(16384, 2),
                         firmware = make_bytes(262144, 3);
    int persisted = 0;
    // Starts as a text no test stores, which tells a callback that was not called from one called
    // with an empty path.
    std::string persisted_bios = "unset";

    void SetUp() override {
        TempDirTest::SetUp();
        g_dumps = nds_dumps(sha1_hex_of(bios9.data(), bios9.size()),
                            sha1_hex_of(bios7.data(), bios7.size()),
                            sha1_hex_of(firmware.data(), firmware.size()));
        ds.config.bios_verify = ds_check;
        ds.config.persist_user = this;
        // A lambda without captures converts to a plain function pointer, so the fixture comes in
        // through persist_user. The path is copied into a std::string, which keeps it readable
        // after the callback returns.
        ds.config.persist_setup = [](void* user, const char*, const char* bios) {
            auto* self = static_cast<DsBios*>(user);
            ++self->persisted;
            self->persisted_bios = bios;
            return 0;
        };
        // These are the bytes whose digest DsHost received. The file must exist before the model
        // is started with its path.
        write_file(work() / "game.nds", rom);
        launcher_model_init(m.get(), &ds.defaults, &ds.config,
                            (work() / "game.nds").string().c_str());
    }
    void TearDown() override {
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
    // Makes a dump folder under the work directory and returns its path. Without the firmware two
    // of the three files are there, which is where the "(1 missing)" in the refusal comes from.
    fs::path folder(const char* name, bool with_firmware) {
        fs::create_directories(work() / name);
        write_file(work() / name / "biosnds9.rom", bios9);
        write_file(work() / name / "biosnds7.rom", bios7);
        if (with_firmware) write_file(work() / name / "firmware.bin", firmware);
        return work() / name;
    }
};

// No path is requested here: the verdict and its text are those launcher_model_init got by
// checking the empty setting.
TEST_F(DsBios, NoFolderUsesTheBuiltInBiosWithTheHostsText) {
    EXPECT_EQ(m->bios.ok, 1);
    EXPECT_EQ(m->bios.builtin_usable, 1);
    EXPECT_STREQ(m->bios.status_text,
                 "Using built-in FreeBIOS + generated firmware (no dumps required).");
    EXPECT_EQ(launcher_model_bios_blocks_play(m.get()), 0);
    EXPECT_EQ(launcher_model_bios_missing(m.get()), 0);
    EXPECT_EQ(launcher_model_bundled_bios_offered(m.get()), 1);
    EXPECT_EQ(m->bios.setup_open, 0); // the DS host has no wizard
}

// A refusal leaves no trace but the message and the error flag: the setting stays empty, nothing
// is held for confirmation, and the host is not asked to store anything.
TEST_F(DsBios, AFolderMissingADumpIsRefusedWithTheHostsMessage) {
    fs::path partial = folder("partial", false);
    launcher_model_request_bios_path(m.get(), partial.string().c_str());
    EXPECT_STREQ(m->bios.status_text,
                 "Folder must contain biosnds9.rom, biosnds7.rom and firmware.bin (1 missing). "
                 "Clear the selection to use FreeBIOS.");
    EXPECT_EQ(m->bios.error, 1);
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_EQ(m->bios.confirm_open, 0);
    EXPECT_STREQ(m->bios.pending_path, "");
    EXPECT_EQ(persisted, 0);
    launcher_model_refresh_bios_status(m.get());
    EXPECT_EQ(m->bios.error, 0); // a refresh forgets the refusal
}

// The persisted count follows the changes: 1 after the folder is taken, 2 after it is cleared,
// still 2 when an empty path is cleared again. The setting, bios.cfg and the host's copy must
// agree after each step.
TEST_F(DsBios, AVerifiedFolderIsTakenAndTheEmptyPathClearsItAndTheSidecars) {
    fs::path full = folder("retail", true);
    launcher_model_request_bios_path(m.get(), full.string().c_str());
    EXPECT_EQ(m->settings.bios_path, fs::absolute(full).string());
    EXPECT_EQ(m->bios.ok, 1);
    EXPECT_STREQ(m->bios.status_text, "Retail BIOS + firmware dumps verified (SHA-1 ok).");
    EXPECT_EQ(read_text(work() / "bios.cfg"), m->settings.bios_path + std::string("\n"));
    EXPECT_EQ(persisted, 1);
    EXPECT_EQ(persisted_bios, m->settings.bios_path);

    launcher_model_request_bios_path(m.get(), "");
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_FALSE(fs::exists(work() / "bios.cfg"));
    EXPECT_EQ(persisted, 2);
    EXPECT_EQ(persisted_bios, "");
    EXPECT_STREQ(m->bios.status_text,
                 "Using built-in FreeBIOS + generated firmware (no dumps required).");
    launcher_model_request_bios_path(m.get(), ""); // already empty: nothing happens
    EXPECT_EQ(persisted, 2);
}

// The first request sets the count to 1, so a second store would show as 2. Whichever branch
// applies, the setting keeps the spelling of the first request.
TEST_F(DsBios, ThePathAgainInAnotherCaseIsTheSameOnlyOnWindows) {
    fs::path full = folder("Retail", true);
    launcher_model_request_bios_path(m.get(), full.string().c_str());
    ASSERT_EQ(persisted, 1);
    std::string other = (work() / "RETAIL").string();
    launcher_model_request_bios_path(m.get(), other.c_str());
#if defined(_WIN32)
    EXPECT_EQ(persisted, 1); // nothing happened
    EXPECT_EQ(m->bios.error, 0);
#else
    EXPECT_EQ(m->bios.error, 1); // another folder, and it does not exist
#endif
    EXPECT_EQ(m->settings.bios_path, fs::absolute(full).string());
}

// A folder of this name doesn't exist either, so the error flag alone would prove little. The text
// shows that the length was the reason, and the empty setting that no shortened path was stored.
TEST_F(DsBios, APathTooLongForTheSettingIsRefusedNotCut) {
    std::string path = (work() / std::string(600, 'b')).string();
    launcher_model_request_bios_path(m.get(), path.c_str());
    EXPECT_EQ(m->bios.error, 1);
    EXPECT_STREQ(m->bios.status_text, "That BIOS path is too long to use.");
    EXPECT_STREQ(m->settings.bios_path, "");
}

// Synthetic verdicts by the last component of the path.
int g_zero_for_builtin = 0;
// Stands in for a host's check without touching the disk: the verdict follows from the name alone.
// "good", "regen" and "fatal" each set their own flag. A name without a branch, such as "bad",
// returns 1 with no flag set, meaning the check ran and found nothing usable. "zero" returns 0,
// meaning the check itself failed.
int synthetic(const char* path, VortiqLauncherCBiosVerify* out) {
    std::string name = fs::path(path).filename().string();
    if (!*path) {
        out->ok = 1;
        // ok is set even when 0 is returned, so a model that read the result without looking at
        // the return value would wrongly report a usable BIOS.
        return g_zero_for_builtin ? 0 : 1;
    }
    if (name == "good") out->ok = 1;
    if (name == "regen") out->needs_regen = 1;
    if (name == "fatal") {
        out->fatal = 1;
        std::snprintf(out->message, sizeof out->message, "%s", "Dumps fail their check.");
    }
    if (name == "zero") return 0;
    return 1;
}

int g_prepare_result = 1;
// On failure the message is left empty, which makes the model fall back on its own "BIOS prepare
// failed." text. The result is read when the job runs, so a test sets g_prepare_result before
// starting it.
int fake_prepare(const char*, char* message, size_t size, VortiqLauncherCProgressFn, void*) {
    if (!g_prepare_result) std::snprintf(message, size, "%s", "");
    return g_prepare_result;
}

// Fixture for a host with made-up verdicts. SetUp fills the config but doesn't start the model:
// each test first changes c as it needs, then calls init.
class Setup : public TempDirTest {
protected:
    VortiqLauncherCConfig c{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    std::string game, good, regen, fatal, bad, zero;

    void SetUp() override {
        TempDirTest::SetUp();
        // These globals outlive a test, so they are put back here; otherwise a value set by one
        // test would reach the next in the same process.
        g_zero_for_builtin = 0;
        g_prepare_result = 1;
        game = (work() / "game.bin").string();
        write_file(game, make_bytes(64, 5));
        // Just the game is written to disk. The BIOS paths are bare names for synthetic() to
        // judge, so no file stands behind them.
        good = (work() / "good").string();
        regen = (work() / "regen").string();
        fatal = (work() / "fatal").string();
        bad = (work() / "bad").string();
        zero = (work() / "zero").string();
        c.title = "Setup host";
        c.uses_bios = 1;
        c.bios_verify = synthetic;
    }
    // A null path starts the model without a game, which opens the wizard when first_run_setup is
    // set.
    void init(const char* path) { launcher_model_init(m.get(), nullptr, &c, path); }
    void finish_job() { model_test::poll_until_done(m.get()); }
    void TearDown() override {
        // A job a test left running has to end before the model it reports to is released.
        finish_job();
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

// The rows share one model and build on each other. The first row stores the good path, and the
// others expect to find it still there, whether their request was refused or held.
TEST_F(Setup, RequestsAreTakenRefusedOrHeldByTheVerdict) {
    struct Case {
        const std::string* path;
        const char* taken; // settings' path afterwards, relative to the good path
        bool confirm;
        bool error;
        const char* status;
    };
    init(game.c_str());
    // "bad" and "zero" both lack a usable verdict but end differently: a check that ran and found
    // nothing refuses the path, while a check that failed holds it for confirmation. The good row
    // has to stay first.
    const Case cases[] = {
        {&good, "good", false, false, ""},
        {&bad, "good", false, true, "That file is not a usable BIOS."},
        {&fatal, "good", false, true, "Dumps fail their check."},
        {&regen, "good", true, false,
         "This retail BIOS is not compiled into the current build. Generate & rebuild to add it "
         "(or Use OpenBIOS)."},
        {&zero, "good", true, false, "BIOS verification failed."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(*k.path);
        launcher_model_refresh_bios_status(m.get()); // an earlier refusal is forgotten
        // The last two rows both expect the confirmation to be open. Without this reset, the flag
        // left by "regen" would satisfy the check for "zero".
        m->bios.confirm_open = 0;
        launcher_model_request_bios_path(m.get(), k.path->c_str());
        EXPECT_EQ(fs::path(m->settings.bios_path).filename().string(), k.taken);
        EXPECT_EQ(m->bios.confirm_open, k.confirm ? 1 : 0);
        EXPECT_EQ(m->bios.error, k.error ? 1 : 0);
        EXPECT_STREQ(m->bios.status_text, k.status);
        if (k.confirm) {
            EXPECT_EQ(m->bios.pending_path, *k.path);
        }
    }
}

// This host has neither a BIOS nor a disc preparation function, so accepting has no job to start.
// The model goes back to the good path and its verdict, and bios.cfg still names it.
TEST_F(Setup, AcceptingWithoutTheWizardKeepsTheEarlierPath) {
    init(game.c_str());
    launcher_model_request_bios_path(m.get(), good.c_str());
    launcher_model_request_bios_path(m.get(), regen.c_str());
    ASSERT_EQ(m->bios.confirm_open, 1);
    EXPECT_EQ(m->settings.bios_path, good); // unchanged while waiting
    launcher_model_bios_confirm_accept(m.get());
    EXPECT_EQ(m->bios.confirm_open, 0);
    EXPECT_EQ(m->settings.bios_path, good);
    EXPECT_STREQ(m->bios.pending_path, "");
    EXPECT_EQ(m->bios.revert_pending, 0);
    EXPECT_EQ(m->bios.ok, 1);
    EXPECT_EQ(read_text(work() / "bios.cfg"), good + "\n");
}

// Outside the wizard a path that needs preparation waits in pending_path. Inside, it enters the
// settings at once, with revert_pending set and previous_path holding what to go back to, here the
// empty path.
TEST_F(Setup, InsideTheWizardAChangeIsTentativeAndCancelReopensIt) {
    c.first_run_setup = 1;
    init(nullptr); // no game: the wizard opens
    ASSERT_EQ(m->bios.setup_open, 1);
    launcher_model_request_bios_path(m.get(), regen.c_str());
    EXPECT_EQ(m->settings.bios_path, regen);
    EXPECT_EQ(m->bios.revert_pending, 1);
    EXPECT_STREQ(m->bios.previous_path, "");
    EXPECT_EQ(m->bios.needs_regen, 1);
    EXPECT_FALSE(fs::exists(work() / "bios.cfg")); // nothing written for a tentative change

    // A confirmation started from the wizard and cancelled brings the wizard back.
    m->bios.setup_open = 0;
    // The fields are set by hand to the state of a confirmation opened from the wizard.
    // setup_chain marks that origin, and the cancel uses it up: it is 0 again once the wizard is
    // back.
    m->bios.setup_chain = 1;
    m->bios.setup_step = 0;
    m->bios.confirm_open = 1;
    launcher_model_bios_confirm_cancel(m.get());
    EXPECT_EQ(m->bios.setup_open, 1);
    EXPECT_EQ(m->bios.setup_step, 0);
    EXPECT_EQ(m->bios.setup_chain, 0);
    EXPECT_STREQ(m->bios.pending_path, "");
}

// Every row starts and releases the model anew, since the file label and the game are given at
// init. The same bad path blocks without a label and passes with one, while needs_regen blocks in
// both cases.
TEST_F(Setup, ThePlayGateStopsOnlyForAChosenPathThatIsNotReady) {
    struct Case {
        const char* name;
        const char* bios_file_label;
        const std::string* path;
        bool game;
        bool blocks;
    };
    const Case cases[] = {
        {"unusable path blocks", nullptr, &bad, true, true},
        {"needs preparation blocks", nullptr, &regen, true, true},
        {"usable path plays", nullptr, &good, true, false},
        {"with a file label only preparation blocks", "bios.bin", &bad, true, false},
        {"with a file label preparation still blocks", "bios.bin", &regen, true, true},
        {"no game never blocks", nullptr, &bad, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.bios_file_label = k.bios_file_label;
        init(k.game ? game.c_str() : nullptr);
        // Written straight into the settings, because a request would refuse "bad" and hold
        // "regen" for confirmation. The refresh that follows brings the verdict in line with the
        // new path.
        safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, k.path->c_str());
        launcher_model_refresh_bios_status(m.get());
        EXPECT_EQ(launcher_model_bios_blocks_play(m.get()), k.blocks ? 1 : 0);
        launcher_model_release(m.get());
    }
    c.bios_file_label = nullptr;
    init(game.c_str());
    EXPECT_EQ(launcher_model_bios_blocks_play(m.get()), 0); // empty path: the launch gate decides
    // The file doesn't exist, which shows as a size of "--". The bad path that blocks a readable
    // game in the first row then no longer blocks.
    launcher_model_set_rom(m.get(), (work() / "missing.bin").string().c_str());
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, bad.c_str());
    launcher_model_refresh_bios_status(m.get());
    EXPECT_STREQ(m->game.size_text, "--");
    EXPECT_EQ(launcher_model_bios_blocks_play(m.get()), 0); // unreadable game
}

TEST_F(Setup, PlayPromptOpensAndUseOpenBiosClearsThePath) {
    init(game.c_str());
    launcher_model_request_bios_path(m.get(), good.c_str());
    launcher_model_bios_play_prompt(m.get());
    EXPECT_EQ(m->bios.play_prompt_open, 1);
    launcher_model_bios_play_cancel(m.get());
    EXPECT_EQ(m->bios.play_prompt_open, 0);
    launcher_model_bios_play_prompt(m.get());
    // Ends like a request for the empty path. synthetic() writes no message for that path, so the
    // status text is the model's own.
    launcher_model_bios_play_use_openbios(m.get());
    EXPECT_EQ(m->bios.play_prompt_open, 0);
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_STREQ(m->bios.status_text, "Using OpenBIOS.");
}

// The BIOS is fine from the start, as the empty path passes the check, so the missing game is what
// holds the wizard open. Finishing too early changes nothing.
TEST_F(Setup, TheWizardFinishesOnlyWhenEverythingIsInPlace) {
    c.first_run_setup = 1;
    init(nullptr);
    EXPECT_EQ(m->bios.setup_open, 1);
    EXPECT_EQ(m->bios.setup_step, 1);
    EXPECT_EQ(launcher_model_can_finish_setup(m.get()), 0); // no game
    launcher_model_finish_setup(m.get());
    EXPECT_EQ(m->bios.setup_open, 1);
    launcher_model_set_rom(m.get(), game.c_str());
    // An error left from an earlier job must not keep the wizard from finishing, and finishing
    // clears it.
    safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, "old error");
    EXPECT_EQ(launcher_model_can_finish_setup(m.get()), 1);
    launcher_model_finish_setup(m.get());
    EXPECT_EQ(m->bios.setup_open, 0);
    EXPECT_STREQ(m->jobs.prep_error, "");
    EXPECT_EQ(read_text(work() / "rom.cfg"), game + "\n");
}

TEST_F(Setup, TheGenerateStepNamesWhatBlocksIt) {
    c.first_run_setup = 1;
    // With a game present the wizard stays closed, so the next request is held for confirmation
    // instead of being tentative.
    init(game.c_str());
    launcher_model_request_bios_path(m.get(), regen.c_str());
    launcher_model_bios_confirm_accept(m.get()); // no job can run: the chain reverts
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_EQ(m->bios.setup_open, 1);
    EXPECT_EQ(m->bios.setup_step, 1);
    // The path goes directly into the settings to get a BIOS that needs preparation on a host that
    // has no job for it.
    safe_copy(m->settings.bios_path, sizeof m->settings.bios_path, regen.c_str());
    launcher_model_refresh_bios_status(m.get());
    EXPECT_EQ(launcher_model_setup_needs_bios_regen(m.get()), 1);
    EXPECT_STREQ(launcher_model_setup_bios_regen_blocker(m.get()),
                 "Generate is unavailable (project/SDK not found)");
    EXPECT_EQ(launcher_model_can_start_bios_regen(m.get()), 0);
    // No job is behind this flag. While it is set, the message about waiting takes the place of
    // the one about the missing project.
    m->jobs.prep_running = 1;
    EXPECT_STREQ(launcher_model_setup_bios_regen_blocker(m.get()),
                 "Wait for the current job to finish");
    // TearDown runs finish_job, and no real job exists that would clear the flag.
    m->jobs.prep_running = 0;
}

// For "First" the answers are 1, 1, 0, 0, and the new text "Second" starts the count again. An
// empty error answers 0 and empties setup_error_seen as well.
TEST_F(Setup, TheErrorRevealAnswersTwiceForEachNewText) {
    init(game.c_str());
    const bool expected[] = {true, true, false, false};
    safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, "First");
    for (bool e : expected) EXPECT_EQ(launcher_model_setup_error_reveal(m.get()), e ? 1 : 0);
    safe_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, "Second");
    for (bool e : expected) EXPECT_EQ(launcher_model_setup_error_reveal(m.get()), e ? 1 : 0);
    m->jobs.prep_error[0] = '\0';
    EXPECT_EQ(launcher_model_setup_error_reveal(m.get()), 0);
    EXPECT_STREQ(m->bios.setup_error_seen, "");
}

TEST_F(Setup, BiosPreparationKeepsTheChangeOnSuccessAndRevertsOnFailure) {
    c.first_run_setup = 1;
    c.bios_prepare_fn = fake_prepare;
    c.bios_prepare_done_text = "Your BIOS is ready.";
    init(nullptr);
    EXPECT_EQ(launcher_model_bios_prepare_available(m.get()), 1);
    EXPECT_STREQ(launcher_model_bios_prepare_title(m.get()), "Prepare this BIOS");
    EXPECT_STREQ(launcher_model_bios_prepare_button(m.get()), "Prepare BIOS");
    launcher_model_begin_bios_prepare(m.get()); // empty path: refused
    EXPECT_EQ(m->jobs.prep_running, 0);

    // Success comes first and leaves regen in the settings, so the second round also shows that
    // the failure starts from a cleared path.
    for (int result : {1, 0}) {
        SCOPED_TRACE(result);
        g_prepare_result = result;
        // Clears the path kept by the round before. Otherwise the request for regen would name the
        // path already set and there would be no change to revert.
        launcher_model_request_bios_path(m.get(), "");
        m->bios.setup_open = 1;
        launcher_model_request_bios_path(m.get(), regen.c_str()); // tentative inside the wizard
        ASSERT_EQ(m->bios.revert_pending, 1);
        launcher_model_setup_start_bios_regen(m.get());
        EXPECT_EQ(m->bios.setup_open, 0);
        EXPECT_EQ(m->jobs.prep_running, 1);
        EXPECT_STREQ(m->jobs.prep_status, "Compiling your BIOS for this build…");
        EXPECT_STREQ(m->jobs.prep_title, "Prepare this BIOS");
        finish_job();
        EXPECT_EQ(m->bios.revert_pending, 0);
        EXPECT_EQ(m->bios.setup_open, 1); // the wizard comes back at step 1
        EXPECT_EQ(m->bios.setup_step, 1);
        if (result) {
            EXPECT_EQ(m->settings.bios_path, regen);
            EXPECT_STREQ(m->jobs.prep_status, "Your BIOS is ready.");
            // bios.cfg is written once the job has succeeded; while the change was tentative the
            // file was left alone.
            EXPECT_EQ(read_text(work() / "bios.cfg"), regen + "\n");
        } else {
            EXPECT_STREQ(m->settings.bios_path, "");
            EXPECT_STREQ(m->jobs.prep_error, "BIOS prepare failed.");
        }
    }
}

int32_t g_disc_verdict = 1;
// The return value says that the check ran; the judgement on the disc is in verdict. Reading a
// global lets a test change the answer between two looks at the same disc.
int verify_disc(const char*, VortiqLauncherCDiscVerify* out) {
    out->verdict = g_disc_verdict;
    return 1;
}
// Fails at once and writes to neither text buffer, so the error shown afterwards is the model's
// own "Disc prepare failed."
int failing_disc_job(const char*, char*, size_t, char*, size_t, VortiqLauncherCProgressFn, void*) {
    return 0;
}

TEST_F(Setup, AFailedDiscPreparationRevertsTheBiosAndMarksTheRefusedDisc) {
    c.platform_label = "PLAYSTATION";
    c.first_run_setup = 1;
    c.disc_prepare_progress_fn = failing_disc_job;
    c.disc_verify_fn = verify_disc;
    // Setup::SetUp doesn't reset this global, so the test sets its own starting value before init
    // looks at the disc.
    g_disc_verdict = 1;
    init(game.c_str());
    ASSERT_EQ(m->bios.setup_open, 0);
    EXPECT_EQ(launcher_model_can_open_mods(m.get()), 1);
    // No wizard is open, so the path is held first. Accepting then makes it tentative, because
    // this host does have a job to run: the disc preparation.
    launcher_model_request_bios_path(m.get(), regen.c_str());
    ASSERT_EQ(m->bios.confirm_open, 1);
    launcher_model_bios_confirm_accept(m.get()); // the chain prepares the disc
    EXPECT_EQ(m->jobs.prep_running, 1);
    EXPECT_EQ(m->settings.bios_path, regen); // tentative while the job runs
    EXPECT_STREQ(m->jobs.prep_status, "Preparing disc image…");
    g_disc_verdict = 3; // the disc is looked at again after the failure
    finish_job();
    EXPECT_STREQ(m->settings.bios_path, "");
    EXPECT_EQ(m->bios.revert_pending, 0);
    EXPECT_STREQ(m->jobs.prep_error, "Disc prepare failed.");
    EXPECT_STREQ(m->jobs.prep_status, "");
    // The second look gave verdict 3, which marks the disc as refused and closes the mods that
    // were open under verdict 1.
    EXPECT_EQ(m->bios.setup_disc_refused, 1);
    EXPECT_EQ(launcher_model_disc_refused_by_setup(m.get()), 1);
    EXPECT_EQ(launcher_model_can_open_mods(m.get()), 0);
    EXPECT_EQ(m->bios.setup_open, 0); // neither the wizard nor the host's media step asked for it
}

TEST_F(Setup, ModsOpenOnlyWhenNoJobRunsAndTheHostKeepsTheLauncher) {
    init(game.c_str());
    EXPECT_EQ(launcher_model_can_open_mods(m.get()), 1);
    m->jobs.prep_running = 1;
    EXPECT_EQ(launcher_model_can_open_mods(m.get()), 0);
    // Cleared before exit_request is set, so that each of the two conditions is seen to close the
    // mods by itself. A null model answers 0 too.
    m->jobs.prep_running = 0;
    m->exit_request = 1;
    EXPECT_EQ(launcher_model_can_open_mods(m.get()), 0);
    EXPECT_EQ(launcher_model_can_open_mods(nullptr), 0);
}

TEST_F(Setup, ABuiltInProbeThatAnswersZeroSaysVerificationFailed) {
    // Set after SetUp has cleared it and before init, which makes the probe. synthetic() still
    // sets ok here, so an ok of 0 shows that the model drops the result of a failed check.
    g_zero_for_builtin = 1;
    init(game.c_str());
    EXPECT_EQ(m->bios.ok, 0);
    EXPECT_STREQ(m->bios.status_text, "BIOS verification failed.");
    EXPECT_EQ(launcher_model_bios_missing(m.get()), 1);
}

} // namespace
