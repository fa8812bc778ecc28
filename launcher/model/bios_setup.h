// launcher_model_* BIOS choice and the first-run setup wizard: requesting, confirming and
// reverting a BIOS path, the Play gate and play prompt for the BIOS, the wizard's blockers and
// the chain that runs after a BIOS decision. Queries answer false (texts their default) for a
// null model. A refused path never changes the settings; its reason is bios_status_text.
#pragma once

struct LauncherModel;

// Takes a path without checking it ("" or null: the built-in BIOS).
void launcher_model_set_bios_path(LauncherModel* m, const char* path);
// Checks a path through the host and takes it, refuses it, or holds it for confirmation.
void launcher_model_request_bios_path(LauncherModel* m, const char* path);
void launcher_model_bios_confirm_accept(LauncherModel* m);
void launcher_model_bios_confirm_cancel(LauncherModel* m);

int launcher_model_bios_applies(const LauncherModel* m);
int launcher_model_bundled_bios_offered(const LauncherModel* m);
int launcher_model_bios_missing(const LauncherModel* m);
int launcher_model_setup_bios_blocks_generate(const LauncherModel* m);
int launcher_model_setup_media_confirm_only(const LauncherModel* m);
int launcher_model_setup_needs_bios_regen(const LauncherModel* m);
int launcher_model_bios_prepare_available(const LauncherModel* m);
int launcher_model_can_start_bios_regen(const LauncherModel* m);
int launcher_model_bios_blocks_play(const LauncherModel* m);
int launcher_model_can_finish_setup(const LauncherModel* m);
int launcher_model_can_open_mods(const LauncherModel* m);
int launcher_model_disc_refused_by_setup(const LauncherModel* m);

const char* launcher_model_bios_prepare_title(const LauncherModel* m);
const char* launcher_model_bios_prepare_note(const LauncherModel* m);
const char* launcher_model_bios_prepare_button(const LauncherModel* m);
// Why the wizard's generate step cannot start, or null.
const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* m);

void launcher_model_bios_play_prompt(LauncherModel* m);
void launcher_model_bios_play_use_openbios(LauncherModel* m);
void launcher_model_bios_play_cancel(LauncherModel* m);
void launcher_model_bios_play_generate(LauncherModel* m);

void launcher_model_setup_start_bios_regen(LauncherModel* m);
void launcher_model_finish_setup(LauncherModel* m);
// True on two consecutive calls for each new job error, then false until it changes.
int launcher_model_setup_error_reveal(LauncherModel* m);
void launcher_model_begin_bios_prepare(LauncherModel* m);
