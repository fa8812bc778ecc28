// The commit of the mods at Play: the direct commit, the background job with its progress,
// cancel and close, the checks after a preparation and the eager preparation, each against a
// fake provider that records its calls. The job states run on a real worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "launcher/api/mod_provider.h"
#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_binding_capture.h"
#include "launcher/ui/mods/mod_preparation.h"
#include "tests/support/temp_dir.h"

namespace {

// The fake provider's behaviour and what it saw. Members the provider lacks stay null.
struct Fake {
    // In all three results 1 is success. A 0 from the commit or the job is a failure, explained by
    // the text in error, while a 0 from the status check means there is still work to prepare and
    // 5 stands for a check that fails.
    int commit_result = 1;
    int status_result = 1;
    int job_result = 1;
    bool job_waits_for_cancel = false;
    // Two kinds of throw are kept apart because their messages differ: a std::exception shows its
    // own text, such as "disk full", while a thrown int has no text and gives a fixed sentence.
    bool job_throws = false, job_throws_other = false, revision_throws = false;
    // Atomic because the test thread sets it while the worker polls it in f_job. It starts true,
    // so a job ends by itself unless a test holds it back first.
    std::atomic<bool> job_may_end{true};
    uint64_t revision = 7;
    std::string error = "the package is broken";
    // Plain vectors without a lock. The worker appends to jobs, so a test that starts a job reads
    // that list only after finish has returned.
    std::vector<std::string> commits, statuses, jobs;
    int revisions = 0;
    std::atomic<int> reports_refused{0};
};
Fake* fake(void* ud) { return static_cast<Fake*>(ud); }

int f_commit(void* ud, const char* path) {
    fake(ud)->commits.push_back(path);
    return fake(ud)->commit_result;
}
// The pointer leads into the fake's own string, so it holds only until error is next changed.
const char* f_error(void* ud) { return fake(ud)->error.c_str(); }
int f_status(void* ud, const char* path) {
    fake(ud)->statuses.push_back(path);
    return fake(ud)->status_result;
}
uint64_t f_revision(void* ud) {
    // Counted before the throw, so a failing read shows up in revisions too; the eager tests rely
    // on that to prove that no second read took place.
    ++fake(ud)->revisions;
    if (fake(ud)->revision_throws) throw std::runtime_error("catalog unreadable");
    return fake(ud)->revision;
}
// Runs on the worker: reports progress, and when asked waits until the report says stop.
int f_job(void* ud, const char* path, VortiqLauncherCModReportFn report, void* job) {
    Fake* f = fake(ud);
    f->jobs.push_back(path);
    // Both throws come before the first report, so a job that throws leaves no progress behind.
    if (f->job_throws) throw std::runtime_error("disk full");
    if (f->job_throws_other) throw 42;
    report(job, 0.5f, "Converting textures");
    while (f->job_waits_for_cancel) {
        // A zero from report is the only way out of this loop. A test that sets
        // job_waits_for_cancel must therefore set the job's cancel flag, or the worker never ends.
        if (!report(job, 0.6f, "Still converting")) {
            ++f->reports_refused;
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (!f->job_may_end.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return f->job_result;
}

// The provider points at f and the config points at the provider, so a Host has to stay where it
// was built. The declared destructor and the unique_ptr member rule out both moving and copying
// it. The directory comes before game because game's initializer uses it.
struct Host {
    TempDir dir{"prep"};
    Fake f;
    VortiqLauncherCModProvider provider{};
    VortiqLauncherCSettings settings{};
    VortiqLauncherCConfig config{};
    std::unique_ptr<LauncherModel> m = std::make_unique<LauncherModel>();
    std::string game = (dir / "Vantaris.nds").string();

    Host() {
        write_file(dir / "Vantaris.nds", std::string(4096, 'v'));
        provider.user_data = &f;
        // Only the commit and its error text are set here. Each test adds the preparation members
        // it needs, and which ones are present decides whether Play commits directly, checks first
        // or queues a job.
        provider.commit = f_commit;
        provider.last_error = f_error;
        config.title = "Vantaris";
        config.platform_label = "NINTENDO DS";
        config.mod_provider = &provider;
    }
    // The destructor body runs before any member is destroyed, so the provider, config and fake
    // still exist while the model is released.
    ~Host() { launcher_model_release(m.get()); }
    // Kept apart from the constructor so that a test can still change the config, for instance
    // drop the provider or set game_running, before the model sees it.
    LauncherModel* init() {
        launcher_model_init(m.get(), &settings, &config, game.c_str());
        return m.get();
    }
};

// Waits for the worker, then collects as the frame loop does at its next loop head.
ModJobOutcome finish(LauncherModPreparation& prep, LauncherModel* m, bool close = false) {
    // Play only queues the job; this call starts the worker. The false means no close was asked
    // for in this frame.
    mod_preparation_start_pending(&prep, false);
    // At least 5000 waits of a millisecond, so a stuck job costs some seconds and then fails the
    // caller's check on the outcome, as collect reports a job that is not done as running.
    for (int i = 0; i < 5000 && !prep.job.done.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return mod_preparation_collect(&prep, m, close);
}

// The frame loop's handling of a due launch, as launch_play_now ends it.
bool play(LauncherModPreparation* prep, LauncherModel* m) {
    launcher_model_launch_request(m);
    // The result of the first call is ignored; the launch has to be due by the second one, which
    // is checked.
    launcher_model_launch_due(m);
    EXPECT_TRUE(launcher_model_launch_due(m));
    // True means that nothing failed, not that the game starts: a queued job also gives true while
    // exit_action stays 0. Tests that care look at exit_action or job.running as well.
    const bool go_on = mod_preparation_play(prep, m);
    launcher_model_launch_finish(m, go_on);
    return go_on;
}

TEST(DirectCommit, CommitsTheChosenGameAndLaunches) {
    Host h;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    EXPECT_TRUE(play(&prep, m));
    EXPECT_EQ(m->exit_action, 1);
    EXPECT_EQ(h.f.commits, std::vector<std::string>{h.game});
    EXPECT_FALSE(prep.job.running) << "a provider with only commit never starts a job";
    EXPECT_STREQ(m->jobs.mod_message, "");
}

TEST(DirectCommit, FailureShowsWhyOnceAndPlayCommitsAgain) {
    Host h;
    LauncherModel* m = h.init();
    h.f.commit_result = 0;
    LauncherModPreparation prep;
    EXPECT_FALSE(play(&prep, m));
    EXPECT_EQ(m->exit_action, 0);
    EXPECT_STREQ(m->jobs.mod_message, "the package is broken");
    // A failed commit leaves the model on view 4, as failed jobs and a throwing revision do in the
    // tests below.
    EXPECT_EQ(m->view, 4);
    EXPECT_FALSE(launcher_model_launch_announced(m)) << "Play can be pressed again";
    // The following frames do not try again by themselves.
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_FALSE(launcher_model_launch_due(m));
        mod_preparation_eager(&prep, m);
    }
    EXPECT_EQ(h.f.commits.size(), 1u);
    h.f.commit_result = 1;
    EXPECT_TRUE(play(&prep, m));
    EXPECT_EQ(h.f.commits.size(), 2u);
    EXPECT_EQ(m->exit_action, 1);
    // The message of the first failure must be gone after a commit that works.
    EXPECT_STREQ(m->jobs.mod_message, "");
}

TEST(DirectCommit, TheCatalogGetsTheOriginalFileEvenWithAPatchedCopy) {
    Host h;
    LauncherModel* m = h.init();
    // The patched copy the game runs from; the catalog checks the original's digest.
    std::snprintf(m->game.patch_cache_path, sizeof m->game.patch_cache_path, "%s",
                  (h.dir / "cache" / "patched.nds").string().c_str());
    // Makes sure the two paths really differ; if they were equal, the checks below would pass
    // whichever path was committed.
    EXPECT_STRNE(launcher_model_effective_rom_path(m), h.game.c_str());
    LauncherModPreparation prep;
    EXPECT_TRUE(play(&prep, m));
    EXPECT_EQ(h.f.commits, std::vector<std::string>{h.game});
    EXPECT_TRUE(mod_commit_launch(m));
    EXPECT_EQ(h.f.commits.back(), h.game);
}

TEST(DirectCommit, WithoutARecordOrProvider) {
    Host h;
    LauncherModel* m = h.init();
    h.f.commit_result = 0;
    // With no text from the provider, the message falls back to a general sentence instead of
    // staying empty.
    h.f.error.clear();
    // A null preparation record is allowed here, since a provider with only a commit never needs a
    // job.
    EXPECT_FALSE(play(nullptr, m));
    EXPECT_STREQ(m->jobs.mod_message, "The mod operation failed.");
    // Without a model there is nothing to commit, and that counts as success.
    EXPECT_TRUE(mod_commit_launch(nullptr));

    Host none;
    none.config.mod_provider = nullptr;
    LauncherModel* n = none.init();
    LauncherModPreparation prep;
    EXPECT_TRUE(play(&prep, n));
    EXPECT_EQ(n->exit_action, 1);
}

TEST(DirectCommit, ThrowingProviderBecomesAMessage) {
    Host h;
    // An int is thrown rather than a std::exception, so there is no text to pass on. The exception
    // must end inside the commit call and turn into a failed Play.
    h.provider.commit = [](void*, const char*) -> int { throw 1; };
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    EXPECT_FALSE(play(&prep, m));
    EXPECT_STREQ(m->jobs.mod_message, "The mod commit callback raised an exception.");
}

// A window closed with no action chosen: over a running game the mods are committed and the
// game resumes even when the commit fails; otherwise the launcher was simply closed.
TEST(DirectCommit, CloseOverARunningGameCommitsAndResumes) {
    struct Case {
        const char* name;
        int game_running, commit_result;
        // The expected return value: 2 closes the launcher, 1 goes on to the game, the same value
        // a successful launch leaves in exit_action.
        int action;
        size_t commits;
        const char* line; // on standard error, "" for none
    };
    const Case cases[] = {
        {"plain close", 0, 1, 2, 0, ""},
        {"over a running game", 1, 1, 1, 1, ""},
        {"over a running game, commit fails", 1, 0, 1, 1,
         "[launcher] the mods could not be committed: the package is broken\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host h;
        h.config.game_running = c.game_running;
        h.f.commit_result = c.commit_result;
        LauncherModel* m = h.init();
        // Capturing starts after init, so only what mod_close_action prints is compared.
        testing::internal::CaptureStderr();
        EXPECT_EQ(mod_close_action(m), c.action);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        EXPECT_EQ(h.f.commits.size(), c.commits);
        // Guards the index below, as the plain close row expects no commit at all.
        if (c.commits) {
            EXPECT_EQ(h.f.commits[0], h.game);
        }
    }
    EXPECT_EQ(mod_close_action(nullptr), 2);
}

TEST(Job, PreparationWithoutACheckQueuesThenCommitsAndLaunches) {
    Host h;
    // With no prepare_status there is no way to ask whether work is needed, so Play queues the job
    // every time.
    h.provider.prepare_with_progress = f_job;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    EXPECT_TRUE(play(&prep, m));
    EXPECT_TRUE(prep.job.running);
    EXPECT_TRUE(prep.job.start_pending);
    // Still 0 although play returned true: the launch is decided only when the finished job is
    // collected.
    EXPECT_EQ(m->exit_action, 0);
    EXPECT_TRUE(mod_preparation_cancellable(&prep));
    EXPECT_TRUE(mod_preparation_play(&prep, m)) << "a running job decides; no second one starts";
    EXPECT_EQ(finish(prep, m), ModJobOutcome::launch);
    EXPECT_EQ(h.f.jobs, std::vector<std::string>{h.game});
    EXPECT_EQ(h.f.commits, std::vector<std::string>{h.game});
    EXPECT_EQ(m->exit_action, 1);
    float fraction = 0;
    char text[64];
    // The last report stays readable after the job has been collected.
    prep.job.snapshot(&fraction, text, sizeof text);
    EXPECT_FLOAT_EQ(fraction, 0.5f);
    EXPECT_STREQ(text, "Converting textures");
}

TEST(Job, ReadyAtPlayCommitsAtOnce) {
    Host h;
    h.provider.prepare_with_progress = f_job;
    // The fake's status starts at 1, ready, so Play skips the job even though the provider offers
    // one.
    h.provider.prepare_status = f_status;
    h.provider.catalog_revision = f_revision;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    EXPECT_TRUE(play(&prep, m));
    EXPECT_FALSE(prep.job.running);
    EXPECT_EQ(m->exit_action, 1);
    EXPECT_EQ(h.f.commits.size(), 1u);
    EXPECT_TRUE(h.f.jobs.empty());
}

TEST(Job, OutcomesAfterThePreparation) {
    struct Case {
        const char* name;
        // Runs after Play has queued the job but before finish starts the worker, so the fake's
        // plain fields are never changed while the worker reads them.
        void (*arrange)(Fake&);
        ModJobOutcome outcome;
        const char* message;
    };
    // The status is asked at Play and again after the job. In "media changed" it is 0 both times:
    // the first 0 queues the job, the second means the finished work no longer fits, so nothing is
    // committed. A 5 at the second check shows the provider's error text instead.
    const Case cases[] = {
        {"media changed", [](Fake& f) { f.status_result = 0; }, ModJobOutcome::failed,
         "Selected media changed. Choose Play to prepare it again."},
        {"check fails", [](Fake& f) { f.status_result = 5; }, ModJobOutcome::failed,
         "the package is broken"},
        {"commit fails", [](Fake& f) { f.commit_result = 0; }, ModJobOutcome::failed,
         "the package is broken"},
        {"job fails", [](Fake& f) { f.job_result = 0; }, ModJobOutcome::failed,
         "the package is broken"},
        {"job throws", [](Fake& f) { f.job_throws = true; }, ModJobOutcome::failed, "disk full"},
        {"job throws something else", [](Fake& f) { f.job_throws_other = true; },
         ModJobOutcome::failed, "The mod operation raised an exception."},
        {"all well", [](Fake&) {}, ModJobOutcome::launch, ""},
    };
    for (const Case& c : cases) {
        Host h;
        h.provider.prepare_with_progress = f_job;
        h.provider.prepare_status = f_status;
        h.provider.catalog_revision = f_revision;
        LauncherModel* m = h.init();
        h.f.status_result = 0; // work needed at Play: the job is queued
        LauncherModPreparation prep;
        ASSERT_TRUE(play(&prep, m)) << c.name;
        ASSERT_TRUE(prep.job.running) << c.name;
        h.f.status_result = 1;
        c.arrange(h.f);
        EXPECT_EQ(finish(prep, m), c.outcome) << c.name;
        EXPECT_STREQ(m->jobs.mod_message, c.message) << c.name;
        EXPECT_EQ(m->exit_action, c.outcome == ModJobOutcome::launch ? 1 : 0) << c.name;
        if (c.outcome == ModJobOutcome::failed) {
            EXPECT_EQ(m->view, 4) << c.name;
            EXPECT_FALSE(launcher_model_launch_announced(m)) << c.name;
        }
    }
}

TEST(Job, CancelStopsTheJobAndSaysSo) {
    Host h;
    h.provider.prepare_with_progress = f_job;
    h.f.job_waits_for_cancel = true;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    ASSERT_TRUE(play(&prep, m));
    mod_preparation_start_pending(&prep, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Certain whatever the 5 ms wait brought, because the fake cannot end before the cancel flag
    // is set.
    EXPECT_EQ(mod_preparation_collect(&prep, m, false), ModJobOutcome::running);
    prep.job.cancel.store(true);
    EXPECT_EQ(finish(prep, m), ModJobOutcome::failed);
    // The fake returns 0 here just as a failed job does, yet the cancel message wins over the
    // provider's error text.
    EXPECT_STREQ(m->jobs.mod_message, "Preparation canceled.");
    EXPECT_EQ(h.f.reports_refused.load(), 1);
    EXPECT_TRUE(h.f.commits.empty());
}

TEST(Job, CloseDuringTheJobEndsWithoutLaunching) {
    Host h;
    h.provider.prepare_with_progress = f_job;
    // Holds the worker, so the close surely arrives while the job is unfinished.
    h.f.job_may_end = false;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    ASSERT_TRUE(play(&prep, m));
    mod_preparation_start_pending(&prep, true); // the close came in the frame it started
    EXPECT_TRUE(prep.close_pending);
    h.f.job_may_end = true;
    // finish passes no close of its own, so this outcome comes from the close_pending remembered
    // above.
    EXPECT_EQ(finish(prep, m), ModJobOutcome::closed);
    EXPECT_EQ(m->exit_action, 0);
    EXPECT_TRUE(h.f.commits.empty());
}

TEST(Job, QueueRefusesASecondJobAndKeepsTheFirstOnesState) {
    Host h;
    h.provider.prepare_with_progress = f_job;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    // A result of 2 means queued and 3 means refused because a job is already there. The last
    // argument ends up in commit_now, which decides between launching and only preparing.
    ASSERT_EQ(prep.queue(&h.provider, "first.nds", true), 2);
    EXPECT_EQ(prep.queue(&h.provider, "second.nds", false), 3);
    EXPECT_EQ(prep.saved_path, "first.nds");
    EXPECT_TRUE(prep.commit_now);
    EXPECT_EQ(finish(prep, m), ModJobOutcome::launch);
    // The commit uses the path saved with the job, not the model's game, which is Vantaris.nds
    // here. The fake opens no file, so first.nds need not exist.
    EXPECT_EQ(h.f.commits, std::vector<std::string>{"first.nds"});
}

TEST(Job, ReportKeepsFractionsInRangeAndStopsAfterCancel) {
    LauncherModCommitJob job;
    struct Case {
        float in, out;
    };
    // Both ends of the range are kept, while 1.5, -0.1 and NaN are stored as -1. A bad fraction
    // does not stop the job: report still returns 1.
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, -1}, {-0.1f, -1}, {NAN, -1}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(LauncherModCommitJob::report(&job, c.in, nullptr), 1);
        float f = 0;
        char text[8];
        job.snapshot(&f, text, sizeof text);
        EXPECT_FLOAT_EQ(f, c.out) << c.in;
        EXPECT_STREQ(text, "");
    }
    job.cancel.store(true);
    EXPECT_EQ(LauncherModCommitJob::report(&job, 0.5f, "late"), 0);
    float f = 0;
    char text[8];
    job.snapshot(&f, text, sizeof text);
    // The last row above stored 0, so a late 0.5 that got through would show here.
    EXPECT_FLOAT_EQ(f, 0) << "a report after the cancel stores nothing";
}

TEST(Eager, PreparesOncePerGameFileAndRevision) {
    Host h;
    h.provider.prepare_with_progress = f_job;
    h.provider.prepare_status = f_status;
    h.provider.catalog_revision = f_revision;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    h.f.status_result = 0;
    mod_preparation_eager(&prep, m);
    ASSERT_TRUE(prep.job.running);
    // An eager job only prepares, so it ends as prepared, with no launch, and exit_action stays 0.
    EXPECT_FALSE(prep.commit_now);
    EXPECT_EQ(finish(prep, m), ModJobOutcome::prepared);
    EXPECT_EQ(m->exit_action, 0);
    for (int frame = 0; frame < 5; ++frame) mod_preparation_eager(&prep, m);
    EXPECT_EQ(h.f.statuses.size(), 1u) << "the same revision is not checked again";
    // A new revision makes the earlier answer stale: the status is asked a second time and, being
    // still 0, queues another job.
    h.f.revision = 8;
    mod_preparation_eager(&prep, m);
    EXPECT_EQ(h.f.statuses.size(), 2u);
    EXPECT_TRUE(prep.job.running);
    EXPECT_EQ(finish(prep, m), ModJobOutcome::prepared);
}

TEST(Eager, AThrowingRevisionIsReportedOnceUntilTheGameChanges) {
    Host h;
    // This flag lets the eager path run without prepare_with_progress.
    h.provider.prepare_ahead = 1;
    h.provider.prepare_status = f_status;
    h.provider.catalog_revision = f_revision;
    LauncherModel* m = h.init();
    h.f.revision_throws = true;
    LauncherModPreparation prep;
    mod_preparation_eager(&prep, m);
    EXPECT_STREQ(m->jobs.mod_message, "catalog unreadable");
    EXPECT_EQ(m->view, 4);
    // Cleared by hand, so that a repeated report in the next frames would be noticed.
    m->jobs.mod_message[0] = '\0';
    for (int frame = 0; frame < 5; ++frame) mod_preparation_eager(&prep, m);
    EXPECT_EQ(h.f.revisions, 1);
    EXPECT_STREQ(m->jobs.mod_message, "");
    write_file(h.dir / "Other.nds", std::string(4096, 'o'));
    launcher_model_set_rom(m, (h.dir / "Other.nds").string().c_str());
    mod_preparation_eager(&prep, m);
    // The new game file lifts the block, so the revision is read once more, and it throws again.
    EXPECT_EQ(h.f.revisions, 2);
}

TEST(Eager, StaysAwayFromNetplayViewsAndPlainProviders) {
    Host h;
    LauncherModel* m = h.init();
    LauncherModPreparation prep;
    mod_preparation_eager(&prep, m); // commit only: nothing to prepare ahead
    EXPECT_TRUE(h.f.statuses.empty());
    h.provider.prepare_with_progress = f_job;
    h.provider.prepare_status = f_status;
    h.provider.catalog_revision = f_revision;
    // The provider now has all that eager preparation needs, so only the view can hold it back. It
    // must do so before the revision is even read.
    for (int view : {3, 7, 8, 9}) {
        m->view = view;
        mod_preparation_eager(&prep, m);
    }
    EXPECT_EQ(h.f.revisions, 0);
}

TEST(BindingCapture, TakesTheEventsOfAnArmedCaptureOnly) {
    // The capture is shared by the whole process, so anything left by an earlier test has to be
    // cleared first.
    mod_binding_capture_reset();
    ModCaptureEvent key{ModCaptureInput::key_down, 4, false, false, 0};
    EXPECT_FALSE(mod_binding_capture_offer(key)) << "nothing armed";
    struct Case {
        ModCaptureEvent e;
        // Taken and stored are separate results. Key 600, mouse button 9, a key release and an
        // unwanted wheel turn are swallowed with an empty result, while a key repeat is passed on.
        // For the wheel only the sign counts, so -2 is simply "wheel:down".
        bool wheel, taken;
        const char* result;
    };
    const Case cases[] = {
        {{ModCaptureInput::key_down, 4, false, false, 0}, false, true, "key:4"},
        {{ModCaptureInput::key_down, 4, true, false, 0}, false, false, ""},   // repeat
        {{ModCaptureInput::key_down, 600, false, false, 0}, false, true, ""}, // dropped
        {{ModCaptureInput::key_up, 4, false, false, 0}, false, true, ""},
        {{ModCaptureInput::mouse_down, 3, false, false, 0}, false, true, "mouse:3"},
        {{ModCaptureInput::mouse_down, 9, false, false, 0}, false, true, ""},
        {{ModCaptureInput::wheel, 0, false, false, 1}, true, true, "wheel:up"},
        {{ModCaptureInput::wheel, 0, false, false, -2}, true, true, "wheel:down"},
        {{ModCaptureInput::wheel, 0, false, false, 1}, false, true, ""},
        {{ModCaptureInput::other, 0, false, false, 0}, false, false, ""},
    };
    for (const Case& c : cases) {
        mod_binding_capture_reset();
        // Setting a row is what arms the capture; the reset before it drops the previous case's
        // result.
        mod_binding_capture().row = 77;
        mod_binding_capture().accept_wheel = c.wheel;
        EXPECT_EQ(mod_binding_capture_offer(c.e), c.taken) << c.result;
        EXPECT_STREQ(mod_binding_capture().result, c.result);
    }
    // Uses the capture left armed by the last row, whose event was not taken. Escape is swallowed
    // too, but it ends the capture instead of being bound as key 41.
    ModCaptureEvent escape{ModCaptureInput::key_down, 41, false, true, 0};
    EXPECT_TRUE(mod_binding_capture_offer(escape));
    EXPECT_FALSE(mod_binding_capture_armed());
}

} // namespace
