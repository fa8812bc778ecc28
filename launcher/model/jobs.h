// launcher_model_* background preparation jobs: at most one at a time, on its own thread, each
// the work of a host callback (or the mod provider's import slot). Starters refuse without a
// change while a job runs or its callback is missing, and name other refusals in prep_error
// (mod_message, dlc_message for their kinds). launcher_model_poll_prepare_disc, called every
// frame, copies the progress and applies a finished job on the user-interface thread.
#pragma once

struct LauncherModel;

void launcher_model_start_rebuild(LauncherModel* m);
void launcher_model_request_pgo_optimize(LauncherModel* m);
void launcher_model_pgo_confirm_cancel(LauncherModel* m);
void launcher_model_pgo_confirm_accept(LauncherModel* m);
void launcher_model_request_fmv_timing_optimize(LauncherModel* m);
void launcher_model_fmv_timing_confirm_cancel(LauncherModel* m);
void launcher_model_fmv_timing_confirm_accept(LauncherModel* m);
// 1 for a null model.
int launcher_model_can_advance_toolchain(const LauncherModel* m);
void launcher_model_skip_toolchain_update(LauncherModel* m);
void launcher_model_start_ensure_toolchain(LauncherModel* m);
void launcher_model_start_prepare_disc(LauncherModel* m, const char* image_path);
// Queues the import; its thread starts on the next launcher_model_start_pending_mod_import.
void launcher_model_import_mod_resource(LauncherModel* m, const char* package_id,
                                        const char* feature_id, const char* resource_id,
                                        const char* source_path);
void launcher_model_start_pending_mod_import(LauncherModel* m);
void launcher_model_import_dlc(LauncherModel* m, const char* path);
void launcher_model_poll_prepare_disc(LauncherModel* m);
