// The background preparation jobs: the one job record, its starters, the worker thread, the
// progress channel and the per-frame poll that applies a result on the user-interface thread.
#include "launcher/model/jobs.h"

#include <cstddef>
#include <cstring>
#include <system_error>
#include <thread>

#include "launcher/api/mod_provider.h"
#include "launcher/model/bios_setup_internal.h"
#include "launcher/model/game_file.h"
#include "launcher/model/jobs_internal.h"
#include "launcher/model/model.h"
#include "platform/text_copy.h"

namespace {

constexpr const char* kThreadFailed = "Failed to start prepare thread.";

// The single job record, shared by both threads. A starter fills it before the thread exists.
// After that the worker owns its result fields until it sets done, and the poll reads them only
// once it has seen done. g_prep_lock covers the progress fields and that handover.
LauncherPrepJob g_prep_job;
std::mutex g_prep_lock;

// The thread is detached, so nothing joins it and the done flag is the sole sign that it ended.
// The job pointer must outlive the thread, which holds because g_prep_job has static storage.
// std::thread throws std::system_error when the system can't create a thread, and that becomes
// false here.
bool start_detached(LauncherPrepJob* job) {
    try {
        std::thread(prep_thread_main, job).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// The function lm_prep_launch uses to get prep_thread_main running. lm_prep_set_thread_start can
// replace it, and passing null there puts start_detached back.
LauncherPrepThreadStart g_thread_start = start_detached;

bool has_text(const char* s) { return s && *s; }

// A host text when it says something, else the default.
const char* host_or(const char* host, const char* fallback) {
    return has_text(host) ? host : fallback;
}

// The record's plain fields are everything before the two shared flags.
static_assert(offsetof(LauncherPrepJob, done) > offsetof(LauncherPrepJob, dlc_job_user));

// The memset stops at done, so both flags are reset through store() instead of being overwritten
// as raw bytes. A plain field declared after done would keep its value from the previous job, so
// new fields belong before it.
void clear_record(LauncherPrepJob* job) {
    std::memset(static_cast<void*>(job), 0, offsetof(LauncherPrepJob, done));
    job->done.store(0);
    job->progress_dirty.store(0);
}

// Takes a snapshot of the host's callbacks so the worker reads them from the record and not from
// the model. For the provider only the pointer is copied, so the object behind it must stay alive
// until the job ends.
void copy_callbacks(LauncherPrepJob* job, const VortiqLauncherCConfig& h) {
    job->disc_prepare_progress_fn = h.disc_prepare_progress_fn;
    job->disc_prepare_fn = h.disc_prepare_fn;
    job->rebuild_fn = h.rebuild_fn;
    job->toolchain_fn = h.toolchain_fn;
    job->pgo_fn = h.pgo_fn;
    job->fmv_timing_fn = h.fmv_timing_fn;
    job->bios_prepare_fn = h.bios_prepare_fn;
    job->provider = h.mod_provider;
    job->dlc_job_fn = h.dlc_job_fn;
    job->dlc_job_user = h.dlc_job_user;
}

// The whole start sequence for kinds whose in path is already known to fit.
bool start_job(LauncherModel* m, int32_t kind, const char* in_path, const char* title,
               const char* host_status, const char* default_status) {
    lm_prep_fill(m, kind, in_path, title, host_status, default_status);
    return lm_prep_launch(m);
}

// Shared by the user's rebuild request and by apply_disc, which chains a build onto a finished
// disc job. It checks neither prep_running nor game.present, so the caller must have settled both.
void start_build(LauncherModel* m) {
    start_job(m, kJobRebuild, m->game.path, "", m->host.building_text, "Building game…");
}

// Accepting the confirmation of an optimisation job (kinds 3 and 4).
void accept_optimisation(LauncherModel* m, VortiqLauncherCJobFn fn, uint8_t* confirm_open,
                         int32_t kind, const char* no_game, const char* title,
                         const char* host_status, const char* default_status) {
    // Checked again here because a job may have started while the confirmation was open. This
    // refusal leaves the dialog open, whereas the missing-game refusal below closes it and reports
    // through prep_error.
    if (m->jobs.prep_running || !fn) return;
    *confirm_open = 0;
    if (!m->game.present) {
        plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, no_game);
        return;
    }
    start_job(m, kind, m->game.path, title, host_status, default_status);
}

// Finishes the toolchain step without a job: the tools count as ready and setup moves to step 1,
// with a status that says which kind of tools is being kept.
void use_existing_tools(LauncherModel* m) {
    m->jobs.toolchain_ready = 1;
    m->bios.setup_step = 1;
    m->jobs.prep_error[0] = '\0';
    plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                   m->jobs.toolchain_system_tools ? "Using existing build tools."
                                                  : "Using existing portable toolchain.");
}

// A skipped update stays recorded as available. The skipped flag merely masks it here, so the
// callers treat the installed tools as good enough.
bool update_pending(const LauncherModel* m) {
    return m->jobs.toolchain_update_available && !m->jobs.toolchain_update_skipped;
}

// Result of a finished job, applied by kind on the user-interface thread.
struct Result {
    int32_t ok;
    int32_t kind;
    char out_path[512];
    char message[640];
};

const char* message_or(const Result& r, const char* fallback) {
    return r.message[0] ? r.message : fallback;
}

void apply_disc(LauncherModel* m, const Result& r) {
    const VortiqLauncherCConfig& h = m->host;
    if (r.ok) {
        if (h.system_files_job_fn) h.system_files_job_fn(r.out_path);
        // Comes before the build below, because start_build takes its input from m->game.path and
        // not from r.out_path.
        launcher_model_set_rom(m, r.out_path);
        m->jobs.prep_error[0] = '\0';
        if (h.rebuild_after_sources && h.rebuild_fn) {
            start_build(m); // the BIOS change and the setup-chain mark wait for the build
            return;
        }
        lm_bios_keep_change(m);
        m->bios.setup_chain = 0;
        m->jobs.media_prepared = 1;
        plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                       host_or(h.sources_ready_text, "Disc ready."));
        return;
    }
    // Failure undoes the BIOS change that the success path would have kept. After a chained build
    // this decision falls to apply_build instead.
    lm_bios_revert_change(m);
    m->jobs.prep_status[0] = '\0';
    plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                   message_or(r, "Disc prepare failed."));
    lm_setup_follow_up(m);
    if (launcher_model_disc_console(m)) {
        // The verdict is read on both sides of the verify run so that a new refusal can be told
        // from an old one. With verdict 3 now: a previous verdict of 1 gives setup_disc_refused 1;
        // a previous 3 keeps the mark at 1 if it was 1, otherwise it gives 0. With a verdict other
        // than 3 now, the mark is 0.
        int32_t before = m->discs.verification.verdict;
        lm_run_disc_verify(m);
        int32_t now = m->discs.verification.verdict;
        m->bios.setup_disc_refused =
            (now == 3 && (before != 3 || m->bios.setup_disc_refused == 1)) ? 1 : 0;
    }
}

void apply_build(LauncherModel* m, const Result& r) {
    const VortiqLauncherCConfig& h = m->host;
    // Index into the three text tables below, which must keep the same order: 0 for a rebuild, 1
    // for kJobPgo and 2 for kJobFmvTiming.
    int i = r.kind == kJobRebuild ? 0 : (r.kind == kJobPgo ? 1 : 2);
    if (r.ok) {
        const char* done[] = {host_or(h.build_done_text, "Build complete."),
                              host_or(h.fmv_done_text, "FMV optimize complete."),
                              host_or(h.fmv_timing_done_text, "FMV timing applied.")};
        const char* restarting[] = {"Build complete — restarting…",
                                    "FMV optimize complete — restarting…",
                                    "FMV timing applied — restarting…"};
        plat_text_copy(m->jobs.built_program_path, sizeof m->jobs.built_program_path, r.out_path);
        lm_bios_keep_change(m);
        m->bios.setup_chain = 0;
        lm_persist_setup_sidecars(m);
        m->jobs.media_prepared = 1;
        plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status, done[i]);
        m->jobs.prep_error[0] = '\0';
        // With a restart requested, the restarting text replaces the done text just written,
        // including one supplied by the host, and the exit action is set. built_program_path has
        // been filled by then.
        if (h.restart_after_build) {
            plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status, restarting[i]);
            set_exit_action(m, ExitAction::rebuilt);
        }
        return;
    }
    const char* failed[] = {"Rebuild failed.", "FMV optimize failed.", "FMV timing apply failed."};
    lm_bios_revert_change(m);
    m->jobs.prep_status[0] = '\0';
    plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, message_or(r, failed[i]));
    lm_setup_follow_up(m);
}

// Success clears both update flags, so update_pending turns false and the next request takes the
// existing-tools path. Failure leaves toolchain_ready and the flags alone, so a failed update does
// not discard tools that were already ready.
void apply_toolchain(LauncherModel* m, const Result& r) {
    m->jobs.prep_title[0] = '\0';
    if (r.ok) {
        plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                       "Build tools ready — continue with BIOS and disc.");
        m->jobs.toolchain_ready = 1;
        m->jobs.toolchain_update_available = 0;
        m->jobs.toolchain_update_skipped = 0;
        m->bios.setup_step = 1;
        m->jobs.prep_error[0] = '\0';
        return;
    }
    m->jobs.prep_status[0] = '\0';
    plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                   message_or(r, "Toolchain install failed."));
}

// Keeps or reverts the BIOS change according to the outcome. The setup follow-up runs in both
// cases, while apply_disc and apply_build call it on failure only.
void apply_bios(LauncherModel* m, const Result& r) {
    m->jobs.prep_title[0] = '\0';
    if (r.ok) {
        lm_bios_keep_change(m);
        launcher_model_refresh_bios_status(m);
        m->jobs.prep_error[0] = '\0';
        plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                       host_or(m->host.bios_prepare_done_text, "BIOS ready."));
    } else {
        lm_bios_revert_change(m);
        m->jobs.prep_status[0] = '\0';
        plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                       message_or(r, "BIOS prepare failed."));
    }
    lm_setup_follow_up(m);
}

// Success and failure both report through mod_message. The shared title and status are cleared so
// that the import's running text does not linger.
void apply_mod_import(LauncherModel* m, const Result& r) {
    m->jobs.prep_title[0] = '\0';
    m->jobs.prep_status[0] = '\0';
    plat_text_copy(m->jobs.mod_message, sizeof m->jobs.mod_message,
                   r.ok ? "Content imported. Changes apply on PLAY."
                        : message_or(r, "Content import failed; previous selection retained."));
}

// The outcome goes to the DLC fields and the shared texts are emptied. On failure dlc_location is
// left as it was, so it still names the earlier pack, if there was one.
void apply_dlc(LauncherModel* m, const Result& r) {
    m->jobs.dlc_busy = 0;
    m->jobs.prep_title[0] = '\0';
    m->jobs.prep_error[0] = '\0';
    m->jobs.prep_status[0] = '\0';
    if (!r.ok) {
        m->jobs.dlc_message_is_error = 1;
        plat_text_copy(m->jobs.dlc_message, sizeof m->jobs.dlc_message,
                       message_or(r, "DLC import failed."));
        return;
    }
    m->jobs.dlc_message_is_error = 0;
    plat_text_copy(m->jobs.dlc_location, sizeof m->jobs.dlc_location, r.out_path);
    plat_text_copy(
        m->jobs.dlc_message, sizeof m->jobs.dlc_message,
        m->host.game_running ? "DLC installed. Restart the game to use it." : "DLC installed.");
}

} // namespace

LauncherPrepJob& lm_prep_job() { return g_prep_job; }

std::mutex& lm_prep_lock() { return g_prep_lock; }

void lm_prep_set_thread_start(LauncherPrepThreadStart start) {
    g_thread_start = start ? start : start_detached;
}

// First half of a start. It wipes the record, so fields special to one kind, such as tool_mode or
// the mod ids, must be written after this call and before lm_prep_launch. Setting prep_running
// here makes the other starters refuse from this point, even if the thread starts later.
void lm_prep_fill(LauncherModel* m, int32_t kind, const char* in_path, const char* title,
                  const char* host_status, const char* default_status) {
    LauncherPrepJob* job = &g_prep_job;
    clear_record(job);
    job->model = m;
    // A negative value means that no fraction is known. The poll copies fractions of 0 or more and
    // leaves prep_progress alone otherwise.
    job->progress = -1.0f;
    job->kind = kind;
    plat_text_copy(job->in_path, sizeof job->in_path, in_path);
    copy_callbacks(job, m->host);
    m->jobs.prep_running = 1;
    m->jobs.prep_phase = 0.0f;
    m->jobs.prep_progress = -1.0f;
    m->jobs.prep_error[0] = '\0';
    plat_text_copy(m->jobs.prep_title, sizeof m->jobs.prep_title, title);
    plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                   host_or(host_status, default_status));
}

// Second half of a start. Once it returns true the worker may already be using the record, so the
// caller must not write to it any more.
bool lm_prep_launch(LauncherModel* m) {
    m->bios.setup_error_seen[0] = '\0';
    m->bios.setup_error_frames = 0;
    if (g_thread_start(&g_prep_job)) return true;
    // No worker will ever set done, so prep_running has to be taken back here. Otherwise the poll
    // would wait forever and the starters would keep refusing.
    m->jobs.prep_running = 0;
    plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error, kThreadFailed);
    m->jobs.prep_status[0] = '\0';
    return false;
}

// Runs on the worker thread and works through the record alone, without touching the model. Each
// case calls the one callback for its kind, or names the absent one in missing, which leaves ok at
// 0. The lock must not be held around these calls, because prep_progress_cb takes the same
// non-recursive mutex.
int prep_thread_main(LauncherPrepJob* job) {
    job->out_path[0] = '\0';
    job->message[0] = '\0';
    job->ok = 0;
    const char* missing = nullptr;
    constexpr size_t kOut = sizeof job->out_path, kMsg = sizeof job->message;
    switch (job->kind) {
    case kJobRebuild:
    case kJobPgo:
    case kJobFmvTiming: {
        VortiqLauncherCJobFn fn = job->kind == kJobRebuild
                                      ? job->rebuild_fn
                                      : (job->kind == kJobPgo ? job->pgo_fn : job->fmv_timing_fn);
        if (fn)
            job->ok = fn(job->in_path, job->out_path, kOut, job->message, kMsg, prep_progress_cb,
                         job) != 0;
        else
            missing = job->kind == kJobRebuild ? "No rebuild callback."
                      : job->kind == kJobPgo   ? "No PGO optimize callback."
                                               : "No FMV timing optimize callback.";
        break;
    }
    // An empty archive path reaches the callback as a null pointer, which is how a job without a
    // chosen zip arrives there.
    case kJobToolchain:
        if (job->toolchain_fn)
            job->ok =
                job->toolchain_fn(job->tool_mode,
                                  job->tool_archive_path[0] ? job->tool_archive_path : nullptr,
                                  job->message, kMsg, prep_progress_cb, job) != 0;
        else
            missing = "No toolchain ensure callback.";
        break;
    case kJobBios:
        if (job->bios_prepare_fn)
            job->ok =
                job->bios_prepare_fn(job->in_path, job->message, kMsg, prep_progress_cb, job) != 0;
        else
            missing = "No BIOS prepare callback.";
        break;
    case kJobModImport: {
        // The starter required the slot.
        const VortiqLauncherCModProvider* p = job->provider;
        // in_path carries the base game image here, while source_path is the file the user picked.
        job->ok =
            p->import_resource(p->user_data, job->mod_package_id, job->mod_feature_id,
                               job->mod_resource_id, job->source_path, job->in_path,
                               prep_progress_cb, job, job->message, static_cast<int>(kMsg)) != 0;
        break;
    }
    case kJobDlc:
        // This callback is given no output buffer and no progress function. On success the input
        // path is therefore copied to out_path, from where apply_dlc takes dlc_location.
        if (job->dlc_job_fn) {
            job->ok = job->dlc_job_fn(job->dlc_job_user, job->in_path, job->message, kMsg) != 0;
            if (job->ok) plat_text_copy(job->out_path, kOut, job->in_path);
        } else {
            missing = "No DLC import callback.";
        }
        break;
    default: // kind 0 and anything unknown
        // The variant that reports progress wins when the host supplies both.
        if (job->disc_prepare_progress_fn)
            job->ok = job->disc_prepare_progress_fn(job->in_path, job->out_path, kOut, job->message,
                                                    kMsg, prep_progress_cb, job) != 0;
        else if (job->disc_prepare_fn)
            job->ok =
                job->disc_prepare_fn(job->in_path, job->out_path, kOut, job->message, kMsg) != 0;
        else
            missing = "No prepare callback.";
        break;
    }
    // The callbacks fill these buffers themselves, so the last byte is forced to zero before
    // anything reads them as strings.
    job->out_path[kOut - 1] = '\0';
    job->message[kMsg - 1] = '\0';
    if (missing) plat_text_copy(job->message, kMsg, missing);
    // The results are complete before done is set, and the poll checks done under the same lock. A
    // poll that sees 1 therefore also sees the finished out_path, message and ok.
    std::lock_guard<std::mutex> hold(g_prep_lock);
    job->done.store(1);
    return 0;
}

// Called by the host's callback during the job, with the record as its handle. It keeps just the
// latest report, so several calls between two polls show up as one. Empty or null text keeps the
// previous text, and a negative fraction leaves the shown progress unchanged.
void prep_progress_cb(void* handle, float fraction, const char* text) {
    auto* job = static_cast<LauncherPrepJob*>(handle);
    if (!job) return;
    std::lock_guard<std::mutex> hold(g_prep_lock);
    job->progress = fraction;
    if (has_text(text)) plat_text_copy(job->progress_text, sizeof job->progress_text, text);
    job->progress_dirty.store(1);
}

// Resets the toolchain fields, then settles on one of three states: no toolchain offered, which
// marks it ready and moves setup to step 1; tools found, which marks it ready and may look for an
// update; or tools not found, where a host notice may become the status.
void lm_toolchain_at_start(LauncherModel* m) {
    m->jobs.toolchain_auto_download = 1;
    m->jobs.toolchain_system_tools = 0;
    m->jobs.toolchain_ready = m->jobs.toolchain_update_available =
        m->jobs.toolchain_update_skipped = 0;
    m->jobs.toolchain_version[0] = m->jobs.toolchain_update_version[0] =
        m->jobs.toolchain_archive_path[0] = '\0';
    const VortiqLauncherCConfig& h = m->host;
    if (!h.toolchain_offered) {
        m->jobs.toolchain_ready = 1;
        m->bios.setup_step = 1;
        return;
    }
    if (h.toolchain_check_fn && h.toolchain_check_fn()) {
        m->jobs.toolchain_ready = 1;
        if (h.toolchain_update_check_fn) {
            char current[64] = {}, offered[64] = {};
            int update =
                h.toolchain_update_check_fn(current, sizeof current, offered, sizeof offered);
            // Both buffers hold 64 bytes, so index 63 is the last one. It is zeroed in case the
            // host filled a buffer completely.
            current[63] = offered[63] = '\0';
            if (update) m->jobs.toolchain_update_available = 1;
            // Versions are recorded even without an update if the host supplied them. For example,
            // a result of 0 with a current version filled in sets toolchain_version but leaves
            // toolchain_update_available at 0. With an update, both are copied even when empty.
            if (update || current[0])
                plat_text_copy(m->jobs.toolchain_version, sizeof m->jobs.toolchain_version,
                               current);
            if (update || offered[0])
                plat_text_copy(m->jobs.toolchain_update_version,
                               sizeof m->jobs.toolchain_update_version, offered);
        }
        return;
    }
    if (h.host_notice_fn) {
        const char* notice = h.host_notice_fn();
        if (has_text(notice))
            plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status, notice);
    }
}

void lm_dlc_at_start(LauncherModel* m) {
    plat_text_copy(m->jobs.dlc_location, sizeof m->jobs.dlc_location, m->host.dlc_path);
    plat_text_copy(m->jobs.dlc_message, sizeof m->jobs.dlc_message, m->host.dlc_status);
}

void launcher_model_start_rebuild(LauncherModel* m) {
    if (!m || m->jobs.prep_running || !m->host.rebuild_fn) return;
    if (!m->game.present) {
        plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                       "Select a ROM before rebuilding.");
        return;
    }
    start_build(m);
}

// Only opens the confirmation; the job starts in launcher_model_pgo_confirm_accept, which checks
// the conditions again.
void launcher_model_request_pgo_optimize(LauncherModel* m) {
    if (m && !m->jobs.prep_running && m->host.pgo_fn) m->jobs.pgo_confirm_open = 1;
}

void launcher_model_pgo_confirm_cancel(LauncherModel* m) {
    if (m) m->jobs.pgo_confirm_open = 0;
}

void launcher_model_pgo_confirm_accept(LauncherModel* m) {
    if (!m) return;
    accept_optimisation(m, m->host.pgo_fn, &m->jobs.pgo_confirm_open, kJobPgo,
                        "Select a disc image before optimizing FMV.", "Optimize FMV Playback",
                        m->host.pgo_running_text, "Optimizing FMV (instrument → train → rebuild)…");
}

void launcher_model_request_fmv_timing_optimize(LauncherModel* m) {
    if (m && !m->jobs.prep_running && m->host.fmv_timing_fn) m->jobs.fmv_timing_confirm_open = 1;
}

void launcher_model_fmv_timing_confirm_cancel(LauncherModel* m) {
    if (m) m->jobs.fmv_timing_confirm_open = 0;
}

void launcher_model_fmv_timing_confirm_accept(LauncherModel* m) {
    if (!m) return;
    accept_optimisation(m, m->host.fmv_timing_fn, &m->jobs.fmv_timing_confirm_open, kJobFmvTiming,
                        "Select a disc image before applying FMV timing.", "Apply FMV Timing Opt",
                        m->host.fmv_timing_running_text, "Regenerating sources and rebuilding…");
}

// Tells whether the toolchain step can go forward, either because nothing is left to do or because
// an install could start. With ready tools and a pending update, automatic download gives 1;
// without it the answer depends on a chosen archive, so an empty path gives 0.
int launcher_model_can_advance_toolchain(const LauncherModel* m) {
    if (!m || !m->host.toolchain_offered) return 1;
    if (m->jobs.prep_running) return 0;
    if (m->jobs.toolchain_ready && !update_pending(m)) return 1;
    return m->jobs.toolchain_auto_download ? 1 : (m->jobs.toolchain_archive_path[0] != '\0');
}

// Needs ready tools as well as an available update, since skipping means going on with what is
// installed.
void launcher_model_skip_toolchain_update(LauncherModel* m) {
    if (!m || !m->host.toolchain_offered || !m->jobs.toolchain_ready ||
        !m->jobs.toolchain_update_available)
        return;
    m->jobs.toolchain_update_skipped = 1;
    m->bios.setup_step = 1;
    m->jobs.prep_error[0] = '\0';
    plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status,
                   "Keeping current toolchain — continue with BIOS and disc.");
}

// Tries the cheap ways out first: no toolchain offered, tools already ready, or tools found by a
// fresh check. Only then does it need toolchain_fn and start a job.
void launcher_model_start_ensure_toolchain(LauncherModel* m) {
    if (!m || m->jobs.prep_running) return;
    const VortiqLauncherCConfig& h = m->host;
    if (!h.toolchain_offered) {
        m->jobs.toolchain_ready = 1;
        m->bios.setup_step = 1;
        return;
    }
    // The mode passed to the callback starts as 2 for an update and 1 for an install, and drops to
    // 0 for system tools or a chosen archive. A pending update with automatic download and no
    // system tools thus runs with mode 2 and no archive; switching automatic download off makes it
    // mode 0 with the zip path.
    bool updating = update_pending(m);
    int32_t mode = updating ? 2 : 1;
    if (!updating && m->jobs.toolchain_ready) return use_existing_tools(m);
    // Asks the host again, because tools may have appeared since lm_toolchain_at_start ran.
    if (!m->jobs.toolchain_ready && h.toolchain_check_fn && h.toolchain_check_fn() && !updating)
        return use_existing_tools(m);
    if (!h.toolchain_fn) {
        plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                       "Toolchain install is not available in this build.");
        return;
    }
    const char* archive = nullptr;
    if (m->jobs.toolchain_auto_download) {
        if (m->jobs.toolchain_system_tools) mode = 0;
    } else {
        if (!m->jobs.toolchain_archive_path[0]) {
            plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                           "Select a cmake-clang-v1 toolchain zip, or enable automatic download.");
            return;
        }
        archive = m->jobs.toolchain_archive_path;
        mode = 0;
    }
    const char* title = m->jobs.toolchain_system_tools ? "Checking build tools…"
                        : updating                     ? "Updating build tools…"
                                                       : "Installing build tools…";
    const char* status =
        m->jobs.toolchain_system_tools
            ? "Checking for CMake, Ninja, Python 3 and Clang or GCC…"
            : (m->jobs.toolchain_auto_download ? (updating ? "Downloading toolchain update…"
                                                           : "Downloading portable cmake/clang…")
                                               : "Installing toolchain from zip…");
    lm_prep_fill(m, kJobToolchain, "", title, nullptr, status);
    // These two fields are written after the fill, which would have cleared them, and before the
    // launch, after which the worker reads them.
    g_prep_job.tool_mode = mode;
    plat_text_copy(g_prep_job.tool_archive_path, sizeof g_prep_job.tool_archive_path, archive);
    lm_prep_launch(m);
}

void launcher_model_start_prepare_disc(LauncherModel* m, const char* image_path) {
    if (!m || m->jobs.prep_running) return;
    const VortiqLauncherCConfig& h = m->host;
    if ((!h.disc_prepare_progress_fn && !h.disc_prepare_fn) || !has_text(image_path)) return;
    // 511 characters and the terminator make 512 bytes. A longer path is refused here instead of
    // being cut short and naming a different file.
    if (std::strlen(image_path) > 511) {
        plat_text_copy(m->jobs.prep_error, sizeof m->jobs.prep_error,
                       "The system source path is too long.");
        return;
    }
    // Without a system files label the picked image becomes the current game before the job runs,
    // unless it is already selected, and the setup sidecars are saved. With a label the model's
    // game stays as it is until apply_disc sets the result.
    if (!h.system_files_label) {
        if (!m->game.present || std::strcmp(m->game.path, image_path) != 0)
            launcher_model_set_rom(m, image_path);
        lm_persist_setup_sidecars(m);
    }
    start_job(m, kJobDisc, image_path, "", h.disc_prepare_text, "Preparing disc image…");
}

// Prepares the record but starts no thread. prep_running is already 1 when it returns, so other
// starters refuse while the import waits, and polls find done at 0 and only move the animation on.
void launcher_model_import_mod_resource(LauncherModel* m, const char* package_id,
                                        const char* feature_id, const char* resource_id,
                                        const char* source_path) {
    if (!m || m->jobs.prep_running) return;
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    if (!p || !p->import_resource) return;
    const char* base = launcher_model_effective_rom_path(m);
    if (!base[0]) {
        plat_text_copy(m->jobs.mod_message, sizeof m->jobs.mod_message,
                       "Select your game image before importing content.");
        return;
    }
    // Each id may have at most 95 characters, the source path 1023 and the base path 511. Checking
    // all of them before the fill means a refused import leaves the job record and prep_running
    // untouched.
    if (!package_id || !feature_id || !resource_id || !has_text(source_path) ||
        std::strlen(package_id) > 95 || std::strlen(feature_id) > 95 ||
        std::strlen(resource_id) > 95 || std::strlen(source_path) > 1023 ||
        std::strlen(base) > 511) {
        plat_text_copy(m->jobs.mod_message, sizeof m->jobs.mod_message,
                       "The selected resource path is too long or invalid.");
        return;
    }
    lm_prep_fill(m, kJobModImport, base, "Importing game content", nullptr,
                 "Checking your files and preparing content...");
    LauncherPrepJob& job = g_prep_job;
    plat_text_copy(job.mod_package_id, sizeof job.mod_package_id, package_id);
    plat_text_copy(job.mod_feature_id, sizeof job.mod_feature_id, feature_id);
    plat_text_copy(job.mod_resource_id, sizeof job.mod_resource_id, resource_id);
    plat_text_copy(job.source_path, sizeof job.source_path, source_path);
    // Set last, once every field the worker needs is in place.
    // launcher_model_start_pending_mod_import looks for this mark.
    job.start_pending = 1;
}

void launcher_model_start_pending_mod_import(LauncherModel* m) {
    // Does nothing unless this model's own import is waiting, so it can be called repeatedly.
    if (!m || !m->jobs.prep_running || g_prep_job.model != m || !g_prep_job.start_pending) return;
    // Cleared before the launch so that a later call can't start a second thread on the same
    // record.
    g_prep_job.start_pending = 0;
    if (!lm_prep_launch(m))
        plat_text_copy(m->jobs.mod_message, sizeof m->jobs.mod_message, kThreadFailed);
}

void launcher_model_import_dlc(LauncherModel* m, const char* path) {
    if (!m || !m->host.dlc_job_fn || m->jobs.prep_running || !has_text(path)) return;
    if (std::strlen(path) > 511) {
        m->jobs.dlc_message_is_error = 1;
        plat_text_copy(m->jobs.dlc_message, sizeof m->jobs.dlc_message, "DLC path is too long.");
        return;
    }
    // Marked busy before the launch. If the thread can't start, no poll will reach apply_dlc to
    // clear the mark, so the lines after the failed start undo it and report the error.
    m->jobs.dlc_busy = 1;
    m->jobs.dlc_message_is_error = 0;
    if (start_job(m, kJobDlc, path, "Importing DLC", nullptr,
                  "Checking and installing the DLC pack..."))
        return;
    m->jobs.dlc_busy = 0;
    m->jobs.dlc_message_is_error = 1;
    plat_text_copy(m->jobs.dlc_message, sizeof m->jobs.dlc_message, kThreadFailed);
}

void launcher_model_poll_prepare_disc(LauncherModel* m) {
    if (!m || !m->jobs.prep_running) return;
    // Drives an animation that does not depend on reported progress. It grows by 0.02 per poll and
    // wraps to 0 after passing 1, so one cycle takes about 50 polls.
    m->jobs.prep_phase += 0.02f;
    if (m->jobs.prep_phase > 1.0f) m->jobs.prep_phase = 0.0f;
    Result r;
    {
        std::lock_guard<std::mutex> hold(g_prep_lock);
        LauncherPrepJob& job = g_prep_job;
        // The model pointer is set to null when a result is taken, and it also keeps a different
        // model from picking up this job's result.
        if (job.model != m) return;
        // Handled before the done check, so a last report made just before the end still reaches
        // the model.
        if (job.progress_dirty.load()) {
            if (job.progress >= 0.0f) m->jobs.prep_progress = job.progress;
            if (job.progress_text[0])
                plat_text_copy(m->jobs.prep_status, sizeof m->jobs.prep_status, job.progress_text);
            job.progress_dirty.store(0);
        }
        if (!job.done.load()) return;
        r.ok = job.ok;
        r.kind = job.kind;
        plat_text_copy(r.out_path, sizeof r.out_path, job.out_path);
        plat_text_copy(r.message, sizeof r.message, job.message);
        // Marks the result as taken. The lock is released right after this, so the appliers run
        // without it and may start another job.
        job.model = nullptr;
    }
    // Must come before the appliers. apply_disc may start a build that sets prep_running to 1
    // again, and clearing it afterwards would make the polls ignore that build.
    m->jobs.prep_running = 0;
    m->jobs.prep_progress = -1.0f;
    // Kinds whose result is a file, including unknown values, which the worker and the switch
    // below both treat as disc jobs. If such a job reports success with an empty out_path, it is
    // turned into a failure. The toolchain, BIOS, mod and DLC kinds are exempt.
    bool needs_out = r.kind == kJobDisc || r.kind == kJobRebuild || r.kind == kJobPgo ||
                     r.kind == kJobFmvTiming || r.kind < 0 || r.kind > kJobDlc;
    if (needs_out && !r.out_path[0]) r.ok = 0;
    switch (r.kind) {
    case kJobRebuild:
    case kJobPgo:
    case kJobFmvTiming: apply_build(m, r); break;
    case kJobToolchain: apply_toolchain(m, r); break;
    case kJobBios: apply_bios(m, r); break;
    case kJobModImport: apply_mod_import(m, r); break;
    case kJobDlc: apply_dlc(m, r); break;
    default: apply_disc(m, r); break;
    }
}
