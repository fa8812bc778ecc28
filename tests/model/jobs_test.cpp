// The background preparation jobs with fake host callbacks: refusals, the progress channel,
// results applied by the poll, a build chained after a disc preparation, and a thread that
// cannot be created.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "launcher/api/mod_provider.h"
#include "launcher/model/jobs_internal.h"
#include "model_fixture.h"

namespace {

using model_test::make_bytes;
using model_test::TempDirTest;
using model_test::write_file;

// Holds a job callback on its thread until the test lets it go.
struct Gate {
    // Guards open. Both writers and the waiting thread take it, so a release between the waiter's
    // check and its sleep cannot be missed.
    std::mutex mu;
    std::condition_variable cv;
    // Starts open, so a callback runs straight through unless a test has closed the gate before
    // starting the job.
    bool open = true;
    void close() {
        std::lock_guard<std::mutex> hold(mu);
        open = false;
    }
    void release() {
        {
            // The inner scope drops the lock before notify_all, so a woken thread can take mu at
            // once.
            std::lock_guard<std::mutex> hold(mu);
            open = true;
        }
        cv.notify_all();
    }
    void wait() {
        std::unique_lock<std::mutex> hold(mu);
        // The predicate makes an already open gate return immediately and sends a spurious wakeup
        // back to sleep.
        cv.wait(hold, [this] { return open; });
    }
};

// The fakes are plain functions that never see the fixture, so their switches live at namespace
// scope. They outlast a test, which is why SetUp puts them back.
Gate g_gate;
std::atomic<int> g_calls{0};
std::atomic<int> g_succeed{1};
std::atomic<int> g_report{0}; // progress reports before the gate
// Not atomic, unlike the counters: change it only while no callback can be reading it, which means
// before a start or after wait_done or finish.
std::string g_out;            // the out path the fake writes; set before a start

void copy_out(char* out, size_t size, const std::string& text) {
    safe_copy(out, size, text.c_str());
}

// Serves as both the rebuild and the FMV optimisation callback. Depending on g_report it reports
// before the gate, after it, or not at all.
int fake_job(const char* in, char* out, size_t out_size, char* message, size_t message_size,
             VortiqLauncherCProgressFn progress, void* job) {
    ++g_calls;
    // Sent before the gate, so a test that closed the gate can see the report while the job is
    // still running.
    if (g_report.load()) progress(job, 0.5f, "Half way");
    g_gate.wait();
    if (g_report.load() > 1) progress(job, 0.75f, "Almost");
    if (!g_succeed.load()) {
        // An empty message on failure leaves the choice of error text to the model, which then
        // shows its default such as "Rebuild failed."
        safe_copy(message, message_size, "");
        return 0;
    }
    // With g_out empty the result derives from the input: "game.bin" gives "game.bin.built".
    copy_out(out, out_size, g_out.empty() ? std::string(in) + ".built" : g_out);
    (void)message;
    return 1;
}

// Unlike fake_job it has no fallback path: an empty g_out is passed on as it is, together with the
// answer from g_succeed. That gives the tests a success without a result.
int fake_disc(const char* in, char* out, size_t out_size, char* message, size_t message_size,
              VortiqLauncherCProgressFn progress, void* job) {
    (void)in;
    (void)message;
    (void)message_size;
    (void)progress;
    (void)job;
    ++g_calls;
    g_gate.wait();
    copy_out(out, out_size, g_out);
    return g_succeed.load();
}

int fake_dlc(void*, const char*, char* message, size_t message_size) {
    ++g_calls;
    g_gate.wait();
    // Text is written only on failure, so any message shown after a successful import comes from
    // the model.
    if (!g_succeed.load()) safe_copy(message, message_size, "The pack is damaged.");
    return g_succeed.load();
}

// Fails every time and leaves the message buffer untouched, so the text a test sees afterwards is
// the model's own.
int fake_import(void*, const char*, const char*, const char*, const char*, const char*,
                VortiqLauncherCModImportProgressFn, void*, char*, int) {
    ++g_calls;
    return 0;
}

// Stands in for the thread starter. Returning false reports that no thread was created, and no
// callback runs.
bool no_thread(LauncherPrepJob*) { return false; }

class Jobs : public TempDirTest {
protected:
    VortiqLauncherCConfig c{};
    VortiqLauncherCModProvider provider{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    std::string game;

    void SetUp() override {
        TempDirTest::SetUp();
        // Opens the gate before anything else, so a job in this test blocks only if the test
        // itself closes it.
        g_gate.release();
        g_calls = 0;
        g_succeed = 1;
        g_report = 0;
        g_out.clear();
        game = (work() / "game.bin").string();
        write_file(game, make_bytes(64, 3));
        c.title = "Job host";
        c.first_run_setup = 1;
        c.rebuild_fn = fake_job;
        c.pgo_fn = fake_job;
        c.disc_prepare_progress_fn = fake_disc;
        c.dlc_job_fn = fake_dlc;
        provider.import_resource = fake_import;
        c.mod_provider = &provider;
    }
    // Kept out of SetUp so that each test can first change c, for example to drop a callback or
    // set a flag.
    void init() { launcher_model_init(m.get(), nullptr, &c, game.c_str()); }
    // Polls like the window does after its frame loop, until the job was taken.
    void finish() {
        // Must come before the polling: a callback still held at the gate would never set done.
        g_gate.release();
        model_test::poll_until_done(m.get());
    }
    // Waits until the thread has set done, without taking the result.
    void wait_done() {
        // Allows 5000 tries with a sleep of at least 1 ms each, so a stuck job fails the test
        // after roughly five seconds or more.
        for (int i = 0; i < 5000; ++i) {
            {
                // The lock covers just the check and is released before the sleep, so it is not
                // held while waiting.
                std::lock_guard<std::mutex> hold(lm_prep_lock());
                if (lm_prep_job().done.load()) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the job never finished";
    }
    void TearDown() override {
        // Comes first because a job may still be running for this model; its result has to be
        // taken before the model is released.
        finish();
        // The starter is set outside the model, so a replacement would otherwise stay in force for
        // the next test.
        lm_prep_set_thread_start(nullptr);
        launcher_model_release(m.get());
        TempDirTest::TearDown();
    }
};

TEST_F(Jobs, SecondStartWhileRunningChangesNothing) {
    init();
    // Holds the first job in its callback, so the four calls after the first start all meet a
    // running job.
    g_gate.close();
    launcher_model_start_rebuild(m.get());
    ASSERT_EQ(m->jobs.prep_running, 1);
    EXPECT_STREQ(m->jobs.prep_status, "Building game…");
    EXPECT_STREQ(m->jobs.prep_title, "");
    launcher_model_start_rebuild(m.get());
    launcher_model_start_prepare_disc(m.get(), game.c_str());
    launcher_model_import_dlc(m.get(), "pack.dlc");
    launcher_model_request_pgo_optimize(m.get());
    // A refused request leaves no trace: no confirmation opens, DLC is not marked busy, and the
    // first job's status stays without an error.
    EXPECT_EQ(m->jobs.pgo_confirm_open, 0);
    EXPECT_EQ(m->jobs.dlc_busy, 0);
    EXPECT_STREQ(m->jobs.prep_status, "Building game…");
    EXPECT_STREQ(m->jobs.prep_error, "");
    finish();
    // One call in total proves that none of the refused starts was queued to run later.
    EXPECT_EQ(g_calls.load(), 1);
    EXPECT_EQ(m->jobs.built_program_path, game + ".built");
    EXPECT_STREQ(m->jobs.prep_status, "Build complete.");
    EXPECT_EQ(m->jobs.media_prepared, 1);
    // Taking the result puts progress back to -1, the indeterminate value.
    EXPECT_EQ(m->jobs.prep_progress, -1.0f);
}

TEST_F(Jobs, ProgressIsCopiedOnceAndAnEmptyReportChangesNothing) {
    init();
    g_gate.close();
    g_report = 1;
    launcher_model_start_rebuild(m.get());
    // Polls until the report from the job thread arrives. Progress is negative until then, and the
    // loop gives up after 5000 tries.
    for (int i = 0; i < 5000 && m->jobs.prep_progress < 0; ++i) {
        launcher_model_poll_prepare_disc(m.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m->jobs.prep_progress, 0.5f);
    EXPECT_STREQ(m->jobs.prep_status, "Half way");
    EXPECT_EQ(lm_prep_job().progress_dirty.load(), 0);
    // An indeterminate report without text is consumed but shows nothing new.
    prep_progress_cb(&lm_prep_job(), -1.0f, "");
    // The callback raises the flag even for an empty report; it is the poll that finds nothing to
    // show. The job thread sits at the gate and g_report is 1, so no other report can raise the
    // flag here.
    EXPECT_EQ(lm_prep_job().progress_dirty.load(), 1);
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_EQ(lm_prep_job().progress_dirty.load(), 0);
    EXPECT_EQ(m->jobs.prep_progress, 0.5f);
    EXPECT_STREQ(m->jobs.prep_status, "Half way");
    prep_progress_cb(nullptr, 1.0f, "ignored"); // no job: nothing to do
    finish();
}

TEST_F(Jobs, AJobThatFinishesBetweenTwoFramesIsTakenInOnePoll) {
    c.dlc_job_fn = nullptr;
    init();
    g_report = 2; // reports, then finishes before the next frame
    launcher_model_start_rebuild(m.get());
    wait_done();
    // Both reports, 0.5 and 0.75, arrived without a poll in between, so unread progress and a
    // finished result now wait together.
    EXPECT_EQ(lm_prep_job().progress_dirty.load(), 1);
    // One poll must consume both, and the final status has to win over the pending "Almost".
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_EQ(m->jobs.prep_running, 0);
    EXPECT_EQ(lm_prep_job().progress_dirty.load(), 0);
    // Taking the result also detaches the record from the model.
    EXPECT_EQ(lm_prep_job().model, nullptr);
    EXPECT_STREQ(m->jobs.prep_status, "Build complete.");
    EXPECT_EQ(m->jobs.prep_progress, -1.0f);
}

TEST_F(Jobs, DiscPreparationChainsTheBuildAndOnlyItsSuccessMarksTheMedia) {
    c.rebuild_after_sources = 1;
    init();
    std::string prepared = (work() / "prepared.bin").string();
    write_file(prepared, make_bytes(32, 4));
    // fake_disc will hand this back as the prepared image, which must then become both the
    // selected game and the input of the build.
    g_out = prepared;
    g_gate.close();
    launcher_model_start_prepare_disc(m.get(), game.c_str());
    EXPECT_STREQ(m->jobs.prep_status, "Preparing disc image…");
    g_gate.release();
    // Once done is set the disc callback has passed the gate and read g_out, so closing the gate
    // and clearing the string can affect only the chained build.
    wait_done();
    g_gate.close(); // hold the chained build
    g_out.clear();
    // This poll takes the disc result and starts the build in the same call, so prep_running is
    // still 1 afterwards, now for the second job.
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_EQ(m->jobs.prep_running, 1);
    EXPECT_STREQ(m->jobs.prep_status, "Building game…");
    EXPECT_STREQ(m->game.path, prepared.c_str());
    EXPECT_EQ(m->jobs.media_prepared, 0);
    finish();
    EXPECT_EQ(m->jobs.media_prepared, 1);
    // The suffix on the prepared path shows that the build received the prepared image and not the
    // original game.
    EXPECT_EQ(m->jobs.built_program_path, prepared + ".built");
    EXPECT_EQ(g_calls.load(), 2);
}

TEST_F(Jobs, BuildWithRestartAsksForTheRebuiltProgram) {
    // The only difference from a plain build, which ends with "Build complete." and is started the
    // same way.
    c.restart_after_build = 1;
    init();
    launcher_model_start_rebuild(m.get());
    finish();
    EXPECT_STREQ(m->jobs.prep_status, "Build complete — restarting…");
    EXPECT_EQ(m->exit_action, 3);
}

TEST_F(Jobs, SuccessWithoutAnOutPathIsAFailure) {
    init();
    // Accepting starts the job directly; the confirmation need not have been opened by a request
    // first.
    launcher_model_pgo_confirm_accept(m.get());
    EXPECT_STREQ(m->jobs.prep_title, "Optimize FMV Playback");
    EXPECT_STREQ(m->jobs.prep_status, "Optimizing FMV (instrument → train → rebuild)…");
    finish();
    EXPECT_STREQ(m->jobs.prep_status, "FMV optimize complete.");

    g_out = ""; // the disc fake writes no out path but answers success
    // The same switches that let the optimisation succeed now lead to an error, because fake_job
    // fills in a path of its own and fake_disc does not.
    launcher_model_start_prepare_disc(m.get(), game.c_str());
    finish();
    EXPECT_STREQ(m->jobs.prep_error, "Disc prepare failed.");
    EXPECT_STREQ(m->jobs.prep_status, "");
    EXPECT_EQ(m->jobs.media_prepared, 1); // from the optimisation only
}

TEST_F(Jobs, FailedCallbacksGiveTheirKindsDefaultError) {
    init();
    g_succeed = 0;
    launcher_model_start_rebuild(m.get());
    finish();
    EXPECT_STREQ(m->jobs.prep_error, "Rebuild failed.");
    launcher_model_request_fmv_timing_optimize(m.get());
    EXPECT_EQ(m->jobs.fmv_timing_confirm_open, 0); // no callback for it
    launcher_model_import_dlc(m.get(), "pack.dlc");
    EXPECT_EQ(m->jobs.dlc_busy, 1);
    EXPECT_STREQ(m->jobs.prep_title, "Importing DLC");
    finish();
    EXPECT_EQ(m->jobs.dlc_busy, 0);
    EXPECT_EQ(m->jobs.dlc_message_is_error, 1);
    // Text supplied by the callback is shown as it is; a default steps in only when the callback
    // gives none, as in the rebuild above.
    EXPECT_STREQ(m->jobs.dlc_message, "The pack is damaged.");
}

TEST_F(Jobs, DlcInstalledOverARunningGameAsksForARestart) {
    c.game_running = 1;
    c.dlc_path = "old.dlc";
    c.dlc_status = "Installed earlier.";
    init();
    EXPECT_STREQ(m->jobs.dlc_location, "old.dlc");
    EXPECT_STREQ(m->jobs.dlc_message, "Installed earlier.");
    // The test never creates this file. The import still reaches the callback, which ignores the
    // path, and success replaces the location "old.dlc".
    launcher_model_import_dlc(m.get(), "new.dlc");
    finish();
    EXPECT_STREQ(m->jobs.dlc_message, "DLC installed. Restart the game to use it.");
    EXPECT_STREQ(m->jobs.dlc_location, "new.dlc");
    EXPECT_EQ(m->jobs.dlc_message_is_error, 0);
}

TEST_F(Jobs, ModImportStartsItsThreadOnALaterFrame) {
    init();
    launcher_model_import_mod_resource(m.get(), "pkg", "feat", "res", "music.zip");
    EXPECT_EQ(m->jobs.prep_running, 1);
    EXPECT_STREQ(m->jobs.prep_title, "Importing game content");
    EXPECT_STREQ(m->jobs.prep_status, "Checking your files and preparing content...");
    // The import only fills in the job record and marks it pending. The thread begins with
    // launcher_model_start_pending_mod_import, so prep_running is 1 before any callback has run.
    EXPECT_EQ(lm_prep_job().start_pending, 1);
    EXPECT_EQ(g_calls.load(), 0);
    launcher_model_poll_prepare_disc(m.get()); // not started: nothing to take
    EXPECT_EQ(m->jobs.prep_running, 1);
    launcher_model_start_pending_mod_import(m.get());
    EXPECT_EQ(lm_prep_job().start_pending, 0);
    finish();
    EXPECT_EQ(g_calls.load(), 1);
    // fake_import fails without a message, so this is the model's default. It appears in
    // mod_message, while prep_status is cleared.
    EXPECT_STREQ(m->jobs.mod_message, "Content import failed; previous selection retained.");
    EXPECT_STREQ(m->jobs.prep_status, "");
}

TEST_F(Jobs, AThreadThatCannotStartIsReportedWhereEachKindShowsIt) {
    init();
    lm_prep_set_thread_start(no_thread);
    launcher_model_start_rebuild(m.get());
    EXPECT_EQ(m->jobs.prep_running, 0);
    // A build reports the failure in prep_error, a DLC import in dlc_message with its error flag,
    // and a mod import in mod_message. In each case the busy state must be undone as well.
    EXPECT_STREQ(m->jobs.prep_error, "Failed to start prepare thread.");
    EXPECT_STREQ(m->jobs.prep_status, "");

    launcher_model_import_dlc(m.get(), "pack.dlc");
    EXPECT_EQ(m->jobs.dlc_busy, 0);
    EXPECT_EQ(m->jobs.dlc_message_is_error, 1);
    EXPECT_STREQ(m->jobs.dlc_message, "Failed to start prepare thread.");

    launcher_model_import_mod_resource(m.get(), "pkg", "feat", "res", "music.zip");
    // For a mod import the failure can only show up here, since the call before it does not try to
    // create a thread.
    launcher_model_start_pending_mod_import(m.get());
    EXPECT_EQ(m->jobs.prep_running, 0);
    EXPECT_STREQ(m->jobs.mod_message, "Failed to start prepare thread.");
    EXPECT_EQ(g_calls.load(), 0);

    // The next start overwrites the record that was never taken.
    lm_prep_set_thread_start(nullptr);
    launcher_model_start_rebuild(m.get());
    EXPECT_EQ(m->jobs.prep_running, 1);
    finish();
    EXPECT_STREQ(m->jobs.prep_status, "Build complete.");
}

TEST_F(Jobs, StarterRefusalsNameTheirReason) {
    init();
    // An empty path clears the game chosen at init, so the starters that need one must refuse.
    launcher_model_set_rom(m.get(), "");
    launcher_model_start_rebuild(m.get());
    EXPECT_STREQ(m->jobs.prep_error, "Select a ROM before rebuilding.");
    launcher_model_pgo_confirm_accept(m.get());
    EXPECT_STREQ(m->jobs.prep_error, "Select a disc image before optimizing FMV.");

    // The two sides of the limit: 511 characters are accepted and 512 refused, as fits a 512-byte
    // buffer with its terminator.
    std::string longest(511, 'd'), too_long(512, 'd');
    launcher_model_start_prepare_disc(m.get(), too_long.c_str());
    EXPECT_STREQ(m->jobs.prep_error, "The system source path is too long.");
    EXPECT_EQ(m->jobs.prep_running, 0);
    launcher_model_start_prepare_disc(m.get(), longest.c_str());
    EXPECT_EQ(m->jobs.prep_running, 1);
    // Take this job before going on, because a running job would make the next import be ignored
    // instead of refused with a reason.
    finish();

    launcher_model_import_dlc(m.get(), too_long.c_str());
    EXPECT_STREQ(m->jobs.dlc_message, "DLC path is too long.");
    EXPECT_EQ(m->jobs.dlc_message_is_error, 1);

    launcher_model_set_rom(m.get(), "");
    launcher_model_import_mod_resource(m.get(), "p", "f", "r", "x");
    EXPECT_STREQ(m->jobs.mod_message, "Select your game image before importing content.");
    // Selects a game again so that the next refusal can come only from the arguments.
    launcher_model_set_rom(m.get(), game.c_str());
    // An identifier of 96 characters is refused, with the same message field as the missing game
    // above.
    launcher_model_import_mod_resource(m.get(), std::string(96, 'p').c_str(), "f", "r", "x");
    EXPECT_STREQ(m->jobs.mod_message, "The selected resource path is too long or invalid.");
    EXPECT_EQ(m->jobs.prep_running, 0);
}

TEST_F(Jobs, BusyPhaseAdvancesEachFrameAndWraps) {
    init();
    // Keeps the job running, so every poll below advances the phase instead of taking a result.
    g_gate.close();
    launcher_model_start_rebuild(m.get());
    for (int i = 0; i < 50; ++i) launcher_model_poll_prepare_disc(m.get());
    // Fifty polls bring the phase to about 1, which is 0.02 a poll. The tolerance absorbs the
    // float rounding of the repeated additions.
    EXPECT_NEAR(m->jobs.prep_phase, 1.0f, 1e-4);
    // Two more polls get past the wrap even if rounding left the phase just short of it; without a
    // wrap it would be near 1.04.
    launcher_model_poll_prepare_disc(m.get());
    launcher_model_poll_prepare_disc(m.get());
    EXPECT_LT(m->jobs.prep_phase, 0.05f);
    finish();
}

// Build tools: which step the wizard may leave and what the ensure step starts.
int tools_present() { return 1; }
int no_tools() { return 0; }
int g_tool_mode = -1;
// Records the mode and succeeds without writing an out path, which for build tools, unlike a disc
// preparation, still counts as success.
int fake_tools(int32_t mode, const char*, char*, size_t, VortiqLauncherCProgressFn, void*) {
    g_tool_mode = mode;
    return 1;
}
int update_offered(char* current, size_t, char* offered, size_t) {
    safe_copy(current, 64, "1.0");
    safe_copy(offered, 64, "1.1");
    return 1;
}

TEST_F(Jobs, BuildToolsAreCheckedInstalledOrUpdated) {
    c.toolchain_offered = 1;
    c.toolchain_check_fn = no_tools;
    c.toolchain_fn = fake_tools;
    init();
    EXPECT_EQ(m->jobs.toolchain_ready, 0);
    EXPECT_EQ(m->jobs.toolchain_auto_download, 1);
    // Missing tools do not block the wizard while automatic download is on; with it off and no zip
    // chosen, the step holds.
    EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()), 1);
    m->jobs.toolchain_auto_download = 0;
    EXPECT_EQ(launcher_model_can_advance_toolchain(m.get()), 0);
    // With no download allowed and no zip selected there is no source to install from, so this
    // ends in an error and not a job.
    launcher_model_start_ensure_toolchain(m.get());
    EXPECT_STREQ(m->jobs.prep_error,
                 "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
    m->jobs.toolchain_auto_download = 1;
    launcher_model_start_ensure_toolchain(m.get());
    EXPECT_STREQ(m->jobs.prep_title, "Installing build tools…");
    EXPECT_STREQ(m->jobs.prep_status, "Downloading portable cmake/clang…");
    finish();
    EXPECT_EQ(g_tool_mode, 1);
    // The check callback still answers 0, so readiness here comes from the job's success.
    EXPECT_EQ(m->jobs.toolchain_ready, 1);
    EXPECT_EQ(m->bios.setup_step, 1);
    EXPECT_STREQ(m->jobs.prep_status, "Build tools ready — continue with BIOS and disc.");

    launcher_model_start_ensure_toolchain(m.get()); // ready and current: no job
    EXPECT_EQ(m->jobs.prep_running, 0);
    EXPECT_STREQ(m->jobs.prep_status, "Using existing portable toolchain.");
}

TEST_F(Jobs, AnOfferedUpdateCanBeSkipped) {
    c.toolchain_offered = 1;
    // Tools that are present count as ready even though an update is offered; the two flags are
    // independent.
    c.toolchain_check_fn = tools_present;
    c.toolchain_update_check_fn = update_offered;
    c.toolchain_fn = fake_tools;
    c.setup_media_offered = 1;
    c.setup_always = 1;
    init();
    EXPECT_EQ(m->jobs.toolchain_ready, 1);
    EXPECT_EQ(m->jobs.toolchain_update_available, 1);
    EXPECT_STREQ(m->jobs.toolchain_version, "1.0");
    EXPECT_STREQ(m->jobs.toolchain_update_version, "1.1");
    EXPECT_EQ(m->bios.setup_open, 1); // opened: no BIOS gate, but the tools update waits
    EXPECT_EQ(m->bios.setup_step, 0);
    // Declining the update moves the wizard from step 0 to step 1, the same step a finished
    // install leads to.
    launcher_model_skip_toolchain_update(m.get());
    EXPECT_EQ(m->jobs.toolchain_update_skipped, 1);
    EXPECT_EQ(m->bios.setup_step, 1);
    EXPECT_STREQ(m->jobs.prep_status, "Keeping current toolchain — continue with BIOS and disc.");
}

} // namespace
