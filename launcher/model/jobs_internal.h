// The one preparation job record, its lock and the start sequence every starter shares. The
// job thread reads only the record (the host callbacks are copied into it) and never the
// model; the user-interface thread fills the record before the thread exists and reads the
// results only after it saw done under the lock.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "launcher/api/config.h"
#include "launcher/api/mod_provider.h"

struct LauncherModel;

enum : int32_t {
    kJobDisc = 0,
    kJobRebuild = 1,
    kJobToolchain = 2,
    kJobPgo = 3,
    kJobFmvTiming = 4,
    kJobBios = 5,
    kJobModImport = 6,
    kJobDlc = 7,
};

struct LauncherPrepJob {
    LauncherModel* model; // owner of the running job; null when the record is free
    char in_path[512];
    char out_path[512];
    char message[640];
    char progress_text[256];
    char tool_archive_path[512];
    char mod_package_id[96];
    char mod_feature_id[96];
    char mod_resource_id[96];
    char source_path[1024];
    float progress; // -1: unknown
    int32_t kind;
    int32_t tool_mode;
    int32_t ok;
    int32_t start_pending; // kind 6: filled, thread not started yet

    // The host's callbacks, copied by the starter.
    VortiqLauncherCJobFn disc_prepare_progress_fn;
    VortiqLauncherCDiscPrepareFn disc_prepare_fn;
    VortiqLauncherCJobFn rebuild_fn;
    VortiqLauncherCToolchainFn toolchain_fn;
    VortiqLauncherCJobFn pgo_fn;
    VortiqLauncherCJobFn fmv_timing_fn;
    VortiqLauncherCBiosPrepareFn bios_prepare_fn;
    const VortiqLauncherCModProvider* provider;
    VortiqLauncherCDlcJobFn dlc_job_fn;
    void* dlc_job_user;

    // Shared with the thread: written and read under lm_prep_lock().
    std::atomic<int32_t> done;
    std::atomic<int32_t> progress_dirty;
};

LauncherPrepJob& lm_prep_job();
std::mutex& lm_prep_lock();

// Steps 2 and 3 of the start sequence: the record cleared and filled for this model, and the
// model showing the job. A null or empty text gives the default status.
void lm_prep_fill(LauncherModel* m, int32_t kind, const char* in_path, const char* title,
                  const char* host_status, const char* default_status);
// Steps 4 to 6: the reveal state cleared and the thread started. False (with prep_error
// "Failed to start prepare thread.") when the thread could not be created.
bool lm_prep_launch(LauncherModel* m);

int prep_thread_main(LauncherPrepJob* job);
void prep_progress_cb(void* job, float fraction, const char* text);

// Starts prep_thread_main(job) on a new thread; false when none could be created. Tests put
// their own in place to see that failure; null restores the real one.
using LauncherPrepThreadStart = bool (*)(LauncherPrepJob* job);
void lm_prep_set_thread_start(LauncherPrepThreadStart start);

// Toolchain state at model creation.
void lm_toolchain_at_start(LauncherModel* m);
// DLC state at model creation, from the host's texts.
void lm_dlc_at_start(LauncherModel* m);
