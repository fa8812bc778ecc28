/*
 * Commits the player's mods before the game starts, either directly or after a prepare step on a
 * worker thread. mod_preparation_play and mod_preparation_eager go through request, which asks the
 * provider's prepare_status and answers ready, queued or failed. queue only fills in the job;
 * mod_preparation_start_pending starts the thread, and mod_preparation_collect joins it and
 * decides what follows. running stays set from queue to collect and keeps a second job out. The
 * observed_ members let the eager path skip a state it has already handled, and the saved_ members
 * carry the callbacks needed to commit after a prepare-only job.
 */
#include "launcher/ui/mods/mod_preparation.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>

#include "launcher/model/model.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "platform/text_copy.h"

namespace {
// A borrowed pointer: nothing here deletes the record, so it must be cleared before the record is
// destroyed.
LauncherModPreparation* s_window_prep = nullptr;
} // namespace

void mod_preparation_set_window(LauncherModPreparation* prep) { s_window_prep = prep; }

LauncherModPreparation* mod_preparation_window() { return s_window_prep; }

namespace {
constexpr const char* kPrepareThrew = "The mod preparation callback raised an exception.";
constexpr const char* kCommitThrew = "The mod commit callback raised an exception.";
constexpr const char* kJobThrew = "The mod operation raised an exception.";
constexpr const char* kCanceled = "Preparation canceled.";
constexpr const char* kMediaChanged = "Selected media changed. Choose Play to prepare it again.";

using LastErrorFn = const char* (*)(void*);
using CommitFn = int (*)(void*, const char*);

// Yields the general failure text when the callback is null or returns null or an empty string. An
// empty error would make the final report look elsewhere for its text.
void last_error_text(LastErrorFn last_error, void* ud, char* out, size_t cap) {
    const char* why = last_error ? last_error(ud) : nullptr;
    plat_text_copy(out, cap, why && why[0] ? why : kModOperationFailed);
}

void exception_text(const std::exception& e, char* out, size_t cap) {
    const char* what = e.what();
    plat_text_copy(out, cap, what && what[0] ? what : kModOperationFailed);
}

// One synchronous commit through the provider; on failure error holds why.
bool run_commit(CommitFn commit, LastErrorFn last_error, void* ud, const char* path, char* error,
                size_t cap) {
    try {
        // Nonzero means success, and a null path reaches the provider as an empty string.
        // Exceptions stop here because the callers run on the interface thread and expect only
        // true or false.
        if (commit(ud, path ? path : "")) return true;
        last_error_text(last_error, ud, error, cap);
    } catch (const std::exception& e) {
        exception_text(e, error, cap);
    } catch (...) {
        plat_text_copy(error, cap, kCommitThrew);
    }
    return false;
}

// While a game is running, Play takes the direct commit and eager preparation does nothing.
bool locked(const LauncherModel* m) { return m->host.game_running != 0; }

// Clears the status line first, so the message of an earlier failed try does not outlive a
// successful one.
void launch(LauncherModel* m) {
    m->jobs.mod_message[0] = '\0';
    set_exit_action(m, ExitAction::start_game);
}

// Every failure of the preparation ends here: the record's error, else the job's.
void report(LauncherModPreparation* prep, LauncherModel* m) {
    // prep->error goes first because it holds failures found outside the worker, such as in the
    // commit after a prepare. When it is empty the worker's own error is shown, which is why a new
    // try clears prep->error at its start.
    plat_text_copy(m->jobs.mod_message, prep->error[0] ? prep->error : prep->job.error);
    launcher_model_set_view(m, View::mods);
}
} // namespace

// Runs on the worker, called back by job_fn with the job as context. The cancel flag is read again
// at the end because a cancel may arrive while the lock is awaited or the text copied.
int LauncherModCommitJob::report(void* context, float fraction, const char* text) {
    auto* job = static_cast<LauncherModCommitJob*>(context);
    if (job->cancel.load()) return 0;
    {
        std::lock_guard<std::mutex> hold(job->lock);
        // NaN, infinities and values outside 0 to 1 become -1, the value a job also starts with:
        // 0.25 is kept, 1.5 becomes -1.
        job->progress = (std::isfinite(fraction) && fraction >= 0 && fraction <= 1) ? fraction : -1;
        plat_text_copy(job->message, text ? text : "");
    }
    return job->cancel.load() ? 0 : 1;
}

// One lock covers both copies, so the fraction and the text come from the same report.
void LauncherModCommitJob::snapshot(float* fraction, char* text, size_t size) {
    std::lock_guard<std::mutex> hold(lock);
    *fraction = progress;
    plat_text_copy(text, size, message);
}

// The thread captures this, so the job must stay at its address until the worker is joined.
void LauncherModCommitJob::start() {
    try {
        worker = std::thread([this] {
            // Everything is caught inside the thread, because an exception leaving a std::thread
            // function ends the whole process.
            try {
                // job_fn wins when set and gets the reporter with this job as its context. The
                // plain commit has no reporter, so it shows no progress and cannot notice a
                // cancel.
                int r = job_fn ? job_fn(user_data, game_path.c_str(), &LauncherModCommitJob::report,
                                        this)
                               : commit(user_data, game_path.c_str());
                ok = r != 0;
                if (!ok) last_error_text(last_error, user_data, error, sizeof error);
            } catch (const std::exception& e) {
                ok = false;
                exception_text(e, error, sizeof error);
            } catch (...) {
                ok = false;
                plat_text_copy(error, kJobThrew);
            }
            // Must stay the last write: the interface reads ok and error only after it has seen
            // done.
            done.store(true);
        });
    } catch (const std::system_error& e) {
        // When no thread could be created, the job is marked as finished and failed, so collect
        // handles it like any other failure. worker is not joinable then.
        ok = false;
        exception_text(e, error, sizeof error);
        done.store(true);
    }
}

LauncherModPreparation::~LauncherModPreparation() {
    // Destroying a joinable std::thread would end the process, so the join is required and may
    // block. The cancel shortens the wait only if the job function heeds the reporter's 0; a plain
    // commit runs to its end.
    if (job.job_fn) job.cancel.store(true);
    if (job.worker.joinable()) job.worker.join();
}

bool LauncherModPreparation::read_revision(const VortiqLauncherCModProvider* p,
                                           uint64_t* revision) {
    try {
        *revision = p->catalog_revision(p->user_data);
        return true;
    } catch (const std::exception& e) {
        exception_text(e, error, sizeof error);
    } catch (...) {
        plat_text_copy(error, kPrepareThrew);
    }
    // failed is set here, but a later successful observe clears it again, so a caller that records
    // the state afterwards has to set it once more.
    failed = true;
    return false;
}

bool LauncherModPreparation::observe(const VortiqLauncherCModProvider* p, const char* path,
                                     uint64_t revision) {
    try {
        // The string copy is the only step that can throw, so it comes first: on failure the
        // provider, revision and flags keep their earlier values.
        observed_path = path ? path : "";
    } catch (const std::exception& e) {
        exception_text(e, error, sizeof error);
        return false;
    }
    observed_provider = p;
    observed_revision = revision;
    observed = true;
    failed = false;
    return true;
}

int LauncherModPreparation::queue(const VortiqLauncherCModProvider* p, const char* path, bool now) {
    // Refused before anything is saved, so a running job keeps what it belongs to.
    if (job.running || !p || !p->commit) return 3;
    try {
        // The worker reads the path later, on its own thread, so the job keeps its own copy
        // instead of the caller's pointer.
        job.game_path = path ? path : "";
        if (p->prepare_with_progress) saved_path = job.game_path;
    } catch (const std::exception& e) {
        exception_text(e, error, sizeof error);
        return 3;
    }
    // A provider with prepare_with_progress only prepares in the job, so collect must still
    // commit. With commit_with_progress or the plain commit, the job is the commit.
    prepare_only = p->prepare_with_progress != nullptr;
    commit_now = now;
    if (prepare_only) {
        // Copied now so that collect finishes with the callbacks and user data that did the
        // preparing, even if the model's provider has changed by then.
        saved_commit = p->commit;
        saved_prepare_status = p->prepare_status;
        saved_last_error = p->last_error;
        saved_user_data = p->user_data;
    }
    job.commit = p->commit;
    job.job_fn = p->prepare_with_progress ? p->prepare_with_progress : p->commit_with_progress;
    job.last_error = p->last_error;
    job.user_data = p->user_data;
    // Resets what the previous job left behind. A cancel flag still set would make the new job's
    // first report answer 0 and collect treat it as canceled.
    job.cancel.store(false);
    {
        std::lock_guard<std::mutex> hold(job.lock);
        job.progress = -1;
        job.message[0] = '\0';
    }
    job.error[0] = '\0';
    job.ok = false;
    job.done.store(false);
    job.running = true;
    // The thread does not start here. Until mod_preparation_start_pending runs, done is false and
    // collect answers running.
    job.start_pending = true;
    return 2;
}

// Turns prepare_status into the result: 1 is ready, 0 needs a job, and anything else is a failure
// described by last_error.
int LauncherModPreparation::request(const VortiqLauncherCModProvider* p, const char* path,
                                    bool now) {
    error[0] = '\0';
    int status = -1;
    try {
        status = p->prepare_status(p->user_data, path);
    } catch (const std::exception& e) {
        exception_text(e, error, sizeof error);
        failed = true;
        return 3;
    } catch (...) {
        plat_text_copy(error, kPrepareThrew);
        failed = true;
        return 3;
    }
    if (status == 1) {
        // Ready means prepared but not committed for a provider with prepare_with_progress, so
        // Play commits here. An eager request passes now as false and leaves the commit to Play.
        if (now && p->prepare_with_progress &&
            !run_commit(p->commit, p->last_error, p->user_data, path, error, sizeof error))
            return 3;
        return 1;
    }
    if (status == 0) {
        if (queue(p, path, now) == 2) return 2;
        // queue can refuse without giving a reason, for example while a job is running, so a
        // general text is filled in.
        if (!error[0]) plat_text_copy(error, kModOperationFailed);
        return 3;
    }
    last_error_text(p->last_error, p->user_data, error, sizeof error);
    return 3;
}

const char* mod_commit_game_path(const LauncherModel* m) { return launcher_model_rom_path(m); }

bool mod_commit_launch(LauncherModel* m) {
    if (!m) return true;
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    if (p && p->commit &&
        !run_commit(p->commit, p->last_error, p->user_data, mod_commit_game_path(m),
                    m->jobs.mod_message, sizeof m->jobs.mod_message))
        return false;
    // The BIOS status is refreshed after the commit, so the launch is judged by the state the
    // commit left.
    if (m->host.uses_bios && m->host.bios_verify) {
        launcher_model_refresh_bios_status(m);
        if (!m->bios.ok) {
            plat_text_copy(m->jobs.mod_message, m->bios.status_text);
            return false;
        }
    }
    return true;
}

int mod_close_action(LauncherModel* m) {
    if (!m || !locked(m)) return code_of(ExitAction::quit);
    if (!mod_commit_launch(m))
        std::fprintf(stderr, "[launcher] the mods could not be committed: %s\n",
                     m->jobs.mod_message);
    return code_of(ExitAction::start_game);
}

bool mod_preparation_play(LauncherModPreparation* prep, LauncherModel* m) {
    if (!m) return false;
    if (!prep) {
        if (mod_commit_launch(m)) {
            set_exit_action(m, ExitAction::start_game);
            return true;
        }
        // After a failed commit the answer depends on whether the start action had already been
        // set earlier.
        return exit_action_of(m) == ExitAction::start_game;
    }
    if (prep->job.running) return true; // the running job decides
    prep->error[0] = '\0';
    prep->failed = false;
    const char* path = mod_commit_game_path(m);
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    if (!p || !p->commit) {
        launch(m);
        return true;
    }
    // r starts as failed, so each branch below has to earn a 1 or 2, and a step that fails early
    // ends in report.
    int r = 3;
    // Three ways: commit at once when a game runs or the provider prepares neither with progress
    // nor ahead; queue unasked when it lacks the calls to check its state; otherwise ask through
    // request. A provider with only commit and prepare_ahead 0 takes the first and launches within
    // this call.
    if (locked(m) || (!p->prepare_with_progress && p->prepare_ahead == 0)) {
        if (run_commit(p->commit, p->last_error, p->user_data, path, prep->error,
                       sizeof prep->error))
            r = 1;
    } else if (!p->prepare_status || (!p->prepare_with_progress && !p->catalog_revision)) {
        r = prep->queue(p, path, true);
    } else {
        uint64_t revision = 0;
        // Without catalog_revision there is nothing to record and the request goes ahead. With it,
        // both the read and the record must succeed.
        bool observed = !p->catalog_revision ||
                        (prep->read_revision(p, &revision) && prep->observe(p, path, revision));
        if (observed) r = prep->request(p, path, true);
    }
    if (r == 1) {
        launch(m);
        return true;
    }
    if (r == 2) return true;
    report(prep, m);
    return false;
}

ModJobOutcome mod_preparation_collect(LauncherModPreparation* prep, LauncherModel* m,
                                      bool window_close) {
    LauncherModCommitJob& job = prep->job;
    if (!job.running || !job.done.load()) return ModJobOutcome::running;
    if (job.worker.joinable()) job.worker.join();
    job.running = false;
    // Tested before cancel and ok, so no result of the job can launch a game from a window that is
    // closing.
    if (prep->close_pending || window_close) return ModJobOutcome::closed;

    // A null why means the reason is already in prep->error or job.error and must not be
    // overwritten.
    auto fail = [&](const char* why) {
        if (why) plat_text_copy(prep->error, why);
        report(prep, m);
        launcher_model_launch_finish(m, false);
        return ModJobOutcome::failed;
    };
    // Comes before ok: a job that finished well after a cancel was asked still counts as canceled.
    if (job.cancel.load()) return fail(kCanceled);
    if (!job.ok) return fail(nullptr);
    if (!prep->commit_now) {
        m->jobs.mod_message[0] = '\0';
        return ModJobOutcome::prepared;
    }
    if (prep->prepare_only) {
        const char* path = prep->saved_path.c_str();
        // Asks again because the media may have changed while the worker prepared it. 0 now means
        // the finished work no longer fits, so Play has to be pressed again instead of committing
        // it.
        if (prep->saved_prepare_status) {
            int status = -1;
            try {
                status = prep->saved_prepare_status(prep->saved_user_data, path);
            } catch (const std::exception& e) {
                exception_text(e, prep->error, sizeof prep->error);
                return fail(nullptr);
            } catch (...) {
                return fail(kPrepareThrew);
            }
            if (status == 0) return fail(kMediaChanged);
            if (status != 1) {
                last_error_text(prep->saved_last_error, prep->saved_user_data, prep->error,
                                sizeof prep->error);
                return fail(nullptr);
            }
        }
        if (!run_commit(prep->saved_commit, prep->saved_last_error, prep->saved_user_data, path,
                        prep->error, sizeof prep->error))
            return fail(nullptr);
    }
    launch(m);
    return ModJobOutcome::launch;
}

void mod_preparation_start_pending(LauncherModPreparation* prep, bool close_asked) {
    if (!prep->job.start_pending) return;
    // Cleared before start so one queued job is started once. A close asked meanwhile does not
    // hold the worker back; it makes collect answer closed.
    prep->job.start_pending = false;
    if (close_asked) prep->close_pending = true;
    prep->job.start();
}

bool mod_preparation_cancellable(const LauncherModPreparation* prep) {
    return prep && prep->job.job_fn != nullptr;
}

void mod_preparation_eager(LauncherModPreparation* prep, LauncherModel* m) {
    if (!prep || !m || prep->job.running || exit_action_of(m) != ExitAction::keep_running ||
        !m->game.present || m->jobs.prep_running || locked(m))
        return;
    if (view_is_netplay(view_of(m))) return;
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    if (!mod_provider_offers(p, ModProviderPart::eager_prepare)) return;
    const char* path = mod_commit_game_path(m);
    if (!path || !path[0]) return;

    const bool same = prep->observed && prep->observed_provider == p && prep->observed_path == path;
    if (prep->failed && same) return; // not retried until the game file or provider changes
    uint64_t revision = 0;
    if (!prep->read_revision(p, &revision)) {
        // Records provider and path even though the revision is unknown, so the next frame finds
        // the same state and stops at the failed test. observe clears failed, so it is set after
        // the call.
        prep->observe(p, path, 0);
        prep->failed = true;
        report(prep, m);
        return;
    }
    // A revision going from 7 to 8 passes this test and is requested once. The new revision is
    // recorded before the request, so even a failing request is not repeated each frame.
    if (same && prep->observed_revision == revision) return;
    if (!prep->observe(p, path, revision)) {
        report(prep, m);
        return;
    }
    int r = prep->request(p, path, false);
    if (r == 1)
        m->jobs.mod_message[0] = '\0';
    else if (r == 3)
        report(prep, m);
}
