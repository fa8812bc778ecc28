// The commit of the player's mods at Play: the direct commit, and for providers that prepare in
// the background one job at a time on a worker thread with its progress, the state the eager
// preparation last looked at, and what the frame loop does with a finished job.
//
// mod_*: plain functions on the interface thread; true / 1 means the launch may go on. Every
// failure ends in the model's Mods status line (mod_message) and the Mods view, and leaves the
// launch gate idle so Play can be pressed again; a failed request is never retried by itself.
// The worker touches only its LauncherModCommitJob: progress and message under the lock, and
// ok, error and done, which the interface reads only after it has seen done and joined.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "launcher/api/mod_provider.h"

struct LauncherModel;

constexpr const char* kModOperationFailed = "The mod operation failed.";

class LauncherModCommitJob {
public:
    std::thread worker;
    std::atomic<bool> done{false};
    std::atomic<bool> cancel{false};
    std::mutex lock; // progress and message
    float progress = -1;
    char message[1024] = {};
    bool running = false;
    bool start_pending = false;
    bool ok = false;
    int (*commit)(void*, const char*) = nullptr;
    int (*job_fn)(void*, const char*, VortiqLauncherCModReportFn, void*) = nullptr;
    const char* (*last_error)(void*) = nullptr;
    void* user_data = nullptr;
    std::string game_path;
    char error[1024] = {};

    // The progress reporter handed to the job function: 0 once a cancel was asked.
    static int report(void* job, float fraction, const char* text);
    // Starts the worker (the frame loop does it after a frame's render).
    void start();
    // Progress and message copied under the lock.
    void snapshot(float* fraction, char* text, size_t size);
};

class LauncherModPreparation {
public:
    LauncherModCommitJob job;
    const VortiqLauncherCModProvider* observed_provider = nullptr;
    std::string observed_path;
    uint64_t observed_revision = 0;
    bool observed = false;
    bool commit_now = false;
    bool failed = false;
    bool prepare_only = false;
    int (*saved_commit)(void*, const char*) = nullptr;
    int (*saved_prepare_status)(void*, const char*) = nullptr;
    const char* (*saved_last_error)(void*) = nullptr;
    void* saved_user_data = nullptr;
    std::string saved_path;
    char error[1024] = {};
    bool close_pending = false;

    LauncherModPreparation() = default;
    LauncherModPreparation(const LauncherModPreparation&) = delete;
    LauncherModPreparation& operator=(const LauncherModPreparation&) = delete;
    // Asks a cancellable job to stop and joins the worker.
    ~LauncherModPreparation();

    bool read_revision(const VortiqLauncherCModProvider* p, uint64_t* revision);
    bool observe(const VortiqLauncherCModProvider* p, const char* path, uint64_t revision);
    // 1 ready, 2 queued, 3 failed (error says why).
    int request(const VortiqLauncherCModProvider* p, const char* path, bool commit_now);
    // 2 queued, 3 refused.
    int queue(const VortiqLauncherCModProvider* p, const char* path, bool commit_now);
};

// The preparation record of the running window, null outside one; the interface frame holds
// its dialogs back while a job runs. The window sets it at its start and clears it at its end.
void mod_preparation_set_window(LauncherModPreparation* prep);
LauncherModPreparation* mod_preparation_window();

// The game file the mod catalog checks: always the chosen original, never a patched copy.
const char* mod_commit_game_path(const LauncherModel* m);
// The direct commit, for a launch without a preparation record. True for a null model.
bool mod_commit_launch(LauncherModel* m);
// The action of a window closed with none chosen: over a running game the mods are committed
// and the game resumes (1) even when the commit fails, which is one [launcher] line; else 2.
int mod_close_action(LauncherModel* m);
// The mod part of the Play step: true when the launch goes on (started, or waiting for the
// queued job), false when it failed (mod_message says why, the view is Mods).
bool mod_preparation_play(LauncherModPreparation* prep, LauncherModel* m);

// What the frame loop does with a job whose worker reported done.
enum class ModJobOutcome {
    running,  // not done yet
    launch,   // the mods are committed: the model's action is 1
    prepared, // an eager preparation ended well
    failed,   // mod_message and the Mods view say why; Play works again
    closed,   // a close was asked meanwhile: end without launching
};
// At the loop head while job.running is set; window_close is the window's close flag.
ModJobOutcome mod_preparation_collect(LauncherModPreparation* prep, LauncherModel* m,
                                      bool window_close);
// After a frame's render: starts the queued worker.
void mod_preparation_start_pending(LauncherModPreparation* prep, bool close_asked);
// After a frame's render, when no item is active, no popup is open and no close was asked:
// prepares ahead for a provider that offers it, once per provider, game file and revision.
void mod_preparation_eager(LauncherModPreparation* prep, LauncherModel* m);
// True while the worker's job can be canceled (it reports progress).
bool mod_preparation_cancellable(const LauncherModPreparation* prep);
