// launcher_model_* start-from list and psx_start_*: starting the game from one of the save
// states or input replays its runtime wrote, instead of a normal boot, and the switch that
// records a replay of the next run. The list is offered only when the model was built for a
// profile that allows it; otherwise the list operations answer "none". The scanner never fails
// as a whole: a file it cannot use is left out.
#pragma once
#include <cstdint>

struct LauncherModel;
struct LauncherStartEntry;
struct StartScanInfo;
struct StartFromVars;

int launcher_model_start_from_available(const LauncherModel* m);
void launcher_model_set_start_entries(LauncherModel* m, const LauncherStartEntry* entries,
                                      int count, const StartScanInfo* info);
int launcher_model_start_count(const LauncherModel* m);
const LauncherStartEntry* launcher_model_start_entry(const LauncherModel* m, int index);
int launcher_model_start_selected(const LauncherModel* m);
int launcher_model_select_start(LauncherModel* m, int index);
void launcher_model_start_sync(LauncherModel* m);
// 1 a save-state slot (in *slot_out), 2 a replay (its path in *replay_out), 0 a normal start.
int launcher_model_start_handover(const LauncherModel* m, int* slot_out, const char** replay_out);
int launcher_model_record_replay_available(const LauncherModel* m);
const char* launcher_model_record_replay_tooltip(const LauncherModel* m);
void launcher_model_toggle_record_replay(LauncherModel* m);

// The scanner and the hand-over, for hosts.
int psx_start_codegen_hash(const char* base_dir, uint32_t* out);
int psx_start_scan(const char* states_dir, const char* base_dir, LauncherStartEntry* entries,
                   int max, StartScanInfo* info);
void psx_start_from_load(LauncherModel* m, const char* base_dir, const char* states_dir);
void psx_start_from_vars(const LauncherModel* m, int clear, StartFromVars* out);
// Sets the two variables for the current choice; removes only those this process set.
void psx_start_from_apply(const LauncherModel* m, int clear);
