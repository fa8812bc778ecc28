// Choosing a BIOS path (checked, confirmed, tentative inside the wizard), the BIOS Play gate
// and prompt, and the first-run setup wizard's model side with the chain that runs after a
// BIOS decision. Paths that do not fit the settings' field are refused, never cut.
#include "launcher/model/bios_setup.h"

#include <cstring>
#include <string>

#include "launcher/api/bios.h"
#include "launcher/model/bios_setup_internal.h"
#include "launcher/model/game_file.h"
#include "launcher/model/helpers.h"
#include "launcher/model/jobs.h"
#include "launcher/model/jobs_internal.h"
#include "launcher/model/model.h"
#include "platform/text_copy.h"

namespace {

// Turns BIOS choices into changes of the launcher model and decides which job or wizard step
// follows. A requested path is taken, refused, or held in pending_path; a held path becomes a
// tentative setting with previous_path as the way back, and bios_chain then picks what runs next.
// revert_pending marks the setting as tentative until the change is kept, reverted or settled by
// another choice. The queries work from the flags that launcher_model_refresh_bios_status fills
// in, so that refresh has to follow a change of bios_path.
constexpr size_t kPathField = sizeof(VortiqLauncherCSettings{}.bios_path);

bool has_text(const char* s) { return s && *s; }

const char* host_or(const char* host, const char* fallback) {
    return has_text(host) ? host : fallback;
}

// Verdicts 0 and 3 count as not accepted and every other value passes, whereas
// launcher_model_can_open_mods asks for exactly 1.
bool disc_unaccepted(const LauncherModel* m) {
    int32_t v = m->discs.verification.verdict;
    return v == 0 || v == 3;
}

bool game_chosen(const LauncherModel* m) { return m->game.present && m->game.path[0]; }

// A chosen path is not enough: the size text "--" marks a game that cannot be used, so whatever
// fills size_text must keep that exact spelling.
bool game_readable(const LauncherModel* m) {
    return game_chosen(m) && std::strcmp(m->game.size_text, "--") != 0;
}

bool disc_job_offered(const LauncherModel* m) {
    return m->host.disc_prepare_progress_fn || m->host.disc_prepare_fn;
}

void set_status(LauncherModel* m, const char* text) {
    plat_text_copy(m->bios.status_text, sizeof m->bios.status_text, text);
}

// The full path of a chosen BIOS, or "" for none. False when it does not fit the setting.
bool new_bios_path(const char* path, std::string* out) {
    out->clear();
    if (!has_text(path)) return true;
    // When no full path can be worked out, the text is kept as it was given.
    if (!lm_full_path(path, out)) *out = path;
    // Strictly smaller, because the field also holds the terminating zero.
    return out->size() < kPathField;
}

void refuse_long_path(LauncherModel* m) {
    set_status(m, "That BIOS path is too long to use.");
    m->bios.error = 1;
}

// The host's check of one path into a zero-filled verdict; -1 without any check.
int check(const LauncherModel* m, const char* bios, VortiqLauncherCBiosVerify* v) {
    std::memset(v, 0, sizeof *v);
    const char* game = m->game.present ? m->game.path : "";
    // Three answers are possible: -1 when the host has no check, 0 when its check failed, 1 when
    // the verdict was filled in. bios_status_fn wins over bios_verify because it also gets the
    // game path.
    int answer = -1;
    if (m->host.bios_status_fn)
        answer = m->host.bios_status_fn(m->host.bios_status_user, bios, game, v) != 0;
    else if (m->host.bios_verify)
        answer = m->host.bios_verify(bios, v) != 0;
    // The message is read as a string later, so it is ended here even if the host filled the whole
    // field.
    v->message[sizeof v->message - 1] = '\0';
    return answer;
}

void clear_pending(LauncherModel* m) {
    m->bios.pending_path[0] = '\0';
    m->bios.revert_pending = 0;
    m->bios.previous_path[0] = '\0';
}

// Makes the current bios_path final. The tentative mark goes first, so a later revert cannot undo
// this path, and the status is worked out before the sidecars are written.
void settle(LauncherModel* m) {
    clear_pending(m);
    launcher_model_refresh_bios_status(m);
    lm_persist_setup_sidecars(m);
}

void revert_if_pending(LauncherModel* m) {
    if (m->bios.revert_pending) lm_bios_revert_change(m);
}

// What runs after a BIOS decision: prepare the BIOS, install tools, prepare the disc, or go
// back to the wizard.
void bios_chain(LauncherModel* m) {
    const VortiqLauncherCConfig& h = m->host;
    // Without the setup flow no job can follow, so a tentative path is put back at once.
    if (!h.first_run_setup) {
        revert_if_pending(m);
        m->bios.setup_chain = 0;
        return;
    }
    // All three dialogs close before a job starts; the branches below reopen the wizard where it
    // is needed.
    m->bios.setup_open = 0;
    m->bios.confirm_open = 0;
    m->bios.play_prompt_open = 0;
    // Preparing the BIOS comes first and needs neither tools nor a disc. The revert mark stays
    // set, so the change can still be kept or undone when the job ends.
    if (h.bios_prepare_fn && m->settings.bios_path[0]) {
        launcher_model_begin_bios_prepare(m);
        return;
    }
    if (h.toolchain_offered) {
        // The check can only raise the flag: a negative answer leaves an earlier toolchain_ready
        // of 1 in place.
        if (h.toolchain_check_fn && h.toolchain_check_fn()) m->jobs.toolchain_ready = 1;
        if (!m->jobs.toolchain_ready) {
            if (m->bios.setup_chain || h.setup_media_offered) {
                // The wizard returns to the tools step with the tentative BIOS still in place, so
                // the user can go on from there. Without a wizard to return to, the change is
                // undone instead.
                m->bios.setup_open = 1;
                m->bios.setup_step = 0;
                m->bios.setup_chain = 0;
            } else {
                revert_if_pending(m);
            }
            return;
        }
    }
    if (game_chosen(m) && disc_job_offered(m)) {
        // The sidecars are written while the change may still be tentative; lm_bios_revert_change
        // writes them again if it is undone.
        lm_persist_setup_sidecars(m);
        // A copy, so the argument does not point into the model that the call is free to change.
        std::string game = m->game.path;
        launcher_model_start_prepare_disc(m, game.c_str());
        return;
    }
    // No job could be started, so the change is undone and the wizard waits at step 1 for a disc.
    revert_if_pending(m);
    m->bios.setup_open = 1;
    m->bios.setup_step = 1;
    m->bios.setup_chain = 0;
}

} // namespace

void lm_bios_keep_change(LauncherModel* m) {
    if (!m->bios.revert_pending) return;
    // Clears only the marks and leaves bios_path alone, which is what keeps the new path.
    clear_pending(m);
    lm_persist_setup_sidecars(m);
}

void lm_bios_revert_change(LauncherModel* m) {
    if (!m->bios.revert_pending) return;
    // Must come before settle, which empties previous_path.
    plat_text_copy(m->settings.bios_path, sizeof m->settings.bios_path, m->bios.previous_path);
    settle(m);
}

void lm_setup_follow_up(LauncherModel* m) {
    if (m->bios.setup_chain || m->host.setup_media_offered) {
        m->bios.setup_open = 1;
        m->bios.setup_step = 1;
    }
    m->bios.setup_chain = 0;
}

void lm_setup_at_start(LauncherModel* m) {
    const VortiqLauncherCConfig& h = m->host;
    m->bios.setup_open = 0;
    m->bios.setup_step = 1;
    lm_toolchain_at_start(m);
    if (!h.first_run_setup) return;
    // The wizard is skipped for a readable game unless its BIOS is neither ok nor waiting to be
    // generated. With ok 0 and needs_regen 1 it stays closed, and launcher_model_bios_blocks_play
    // holds Play back instead. setup_always overrides the skip.
    if (game_readable(m) && !(h.uses_bios && !m->bios.ok && !m->bios.needs_regen) &&
        !h.setup_always)
        return;
    m->bios.setup_open = 1;
    if (!h.toolchain_offered) {
        // With no tools on offer there is nothing to wait for, so they count as ready.
        m->jobs.toolchain_ready = 1;
        return;
    }
    // An available update counts as pending work until the user skips it, even when the installed
    // tools are ready.
    bool tools_pending = !m->jobs.toolchain_ready ||
                         (m->jobs.toolchain_update_available && !m->jobs.toolchain_update_skipped);
    if (h.setup_media_offered && tools_pending) m->bios.setup_step = 0;
}

void launcher_model_set_bios_path(LauncherModel* m, const char* path) {
    if (!m) return;
    std::string full;
    if (!new_bios_path(path, &full)) return refuse_long_path(m);
    plat_text_copy(m->settings.bios_path, sizeof m->settings.bios_path, full.c_str());
    settle(m);
}

void launcher_model_request_bios_path(LauncherModel* m, const char* path) {
    if (!m) return;
    std::string full;
    if (!new_bios_path(path, &full)) return refuse_long_path(m);
    char* bios = m->settings.bios_path;
    // Choosing what is already set ends here, without a check, a status change or a write.
    if (full.empty() && !bios[0]) return;
    if (!full.empty() && bios[0] && lm_same_path_text(full.c_str(), bios)) return;

    VortiqLauncherCBiosVerify v;
    int answer = check(m, full.c_str(), &v);
    // Without a host check there is no verdict to wait for, and the built-in BIOS is taken
    // whatever the verdict says.
    if (answer < 0 || full.empty()) {
        plat_text_copy(bios, kPathField, full.c_str());
        return settle(m);
    }
    // A failed check is treated as needs_regen, so the path is held for confirmation rather than
    // refused. The verdict is wiped first because the host may have filled part of it.
    if (answer == 0) {
        std::memset(&v, 0, sizeof v);
        v.needs_regen = 1;
        plat_text_copy(v.message, sizeof v.message, "BIOS verification failed.");
    }
    if (!v.needs_regen) {
        if (v.ok) {
            plat_text_copy(bios, kPathField, full.c_str());
            return settle(m);
        }
        // The setting keeps its earlier path; only the status text and the error mark change.
        set_status(m, host_or(v.message, "That file is not a usable BIOS."));
        m->bios.error = 1;
        return;
    }
    plat_text_copy(m->bios.pending_path, sizeof m->bios.pending_path, full.c_str());
    set_status(m, host_or(v.message,
                          "This retail BIOS is not compiled into the current build. Generate & "
                          "rebuild to add it (or Use OpenBIOS)."));
    // Outside the wizard bios_path stays untouched until the user accepts the dialog.
    if (!m->bios.setup_open) {
        m->bios.confirm_open = 1;
        return;
    }
    // Inside the wizard the change is made at once and undone if what follows fails.
    if (!m->bios.revert_pending)
        plat_text_copy(m->bios.previous_path, sizeof m->bios.previous_path, bios);
    plat_text_copy(bios, kPathField, full.c_str());
    m->bios.revert_pending = 1;
    char remembered[256];
    // The refresh empties status_text, so the verdict's message is saved and put back if the
    // refresh finds nothing to say.
    plat_text_copy(remembered, sizeof remembered, m->bios.status_text);
    launcher_model_refresh_bios_status(m);
    if (!m->bios.status_text[0]) set_status(m, remembered);
}

void launcher_model_bios_confirm_accept(LauncherModel* m) {
    // While a job runs nothing is touched, so the dialog and its pending path remain for a later
    // try.
    if (!m || m->jobs.prep_running) return;
    m->bios.confirm_open = 0;
    plat_text_copy(m->bios.previous_path, sizeof m->bios.previous_path, m->settings.bios_path);
    plat_text_copy(m->settings.bios_path, kPathField, m->bios.pending_path);
    m->bios.revert_pending = 1;
    launcher_model_refresh_bios_status(m);
    bios_chain(m);
}

void launcher_model_bios_confirm_cancel(LauncherModel* m) {
    if (!m) return;
    m->bios.confirm_open = 0;
    m->bios.pending_path[0] = '\0';
    // A dialog reached through the setup chain returns to the wizard. The refresh afterwards
    // replaces the status text of the dropped path with that of the current one.
    if (m->bios.setup_chain) {
        m->bios.setup_chain = 0;
        m->bios.setup_open = 1;
    }
    launcher_model_refresh_bios_status(m);
}

int launcher_model_bios_applies(const LauncherModel* m) {
    return m && m->host.uses_bios && !m->bios.not_required;
}

int launcher_model_bundled_bios_offered(const LauncherModel* m) {
    return m && m->bios.builtin_usable;
}

int launcher_model_bios_missing(const LauncherModel* m) {
    return m && m->host.uses_bios && !m->bios.not_required && !m->bios.ok;
}

// needs_regen does not block, since generating is exactly what resolves it, and neither does a
// missing BIOS when the built-in one is usable.
int launcher_model_setup_bios_blocks_generate(const LauncherModel* m) {
    return m && m->host.uses_bios && !m->bios.builtin_usable && !m->bios.ok && !m->bios.needs_regen;
}

int launcher_model_setup_media_confirm_only(const LauncherModel* m) {
    return m && m->host.first_run_setup && !m->host.setup_media_offered && disc_job_offered(m);
}

int launcher_model_setup_needs_bios_regen(const LauncherModel* m) {
    return m && m->host.first_run_setup && m->host.uses_bios && m->settings.bios_path[0] &&
           m->bios.needs_regen;
}

int launcher_model_bios_prepare_available(const LauncherModel* m) {
    return m && m->host.first_run_setup && m->host.bios_prepare_fn;
}

int launcher_model_can_start_bios_regen(const LauncherModel* m) {
    return launcher_model_setup_needs_bios_regen(m) && !launcher_model_setup_bios_regen_blocker(m);
}

int launcher_model_bios_blocks_play(const LauncherModel* m) {
    if (!m || !m->host.uses_bios || m->jobs.prep_running || !game_readable(m)) return 0;
    // An unaccepted disc is not for the BIOS gate to judge, so it answers 0 here.
    if (launcher_model_disc_console(m) && disc_unaccepted(m)) return 0;
    if (!m->settings.bios_path[0]) return 0;
    // With ok 0 and needs_regen 0, Play is blocked only when the host gives no bios_file_label;
    // needs_regen blocks in both cases.
    return m->bios.needs_regen || (!m->host.bios_file_label && !m->bios.ok);
}

int launcher_model_can_finish_setup(const LauncherModel* m) {
    if (!m || m->jobs.prep_running || !game_chosen(m)) return 0;
    if (m->host.uses_bios && !m->bios.ok) return 0;
    // Only a set of several discs is counted; a single disc is judged by its verdict below.
    if (m->discs.count > 1 && lm_discs_ready_count(m) < m->discs.count) return 0;
    if (m->host.setup_media_offered && !m->jobs.media_prepared) return 0;
    if (launcher_model_disc_console(m)) {
        if (disc_unaccepted(m)) return 0;
        // Netplay asks for more than an accepted disc: its tracks must have been verified too.
        if (m->host_facts.netplay_on && !m->discs.verification.tracks_ok) return 0;
    }
    return 1;
}

int launcher_model_can_open_mods(const LauncherModel* m) {
    if (!m || m->exit_request || m->jobs.prep_running) return 0;
    if (!launcher_model_disc_console(m)) return 1;
    return game_chosen(m) && m->discs.verification.verdict == 1;
}

int launcher_model_disc_refused_by_setup(const LauncherModel* m) {
    return m && m->game.present && m->bios.setup_disc_refused && m->discs.verification.verdict == 3;
}

const char* launcher_model_bios_prepare_title(const LauncherModel* m) {
    return host_or(m ? m->host.bios_prepare_title : nullptr, "Prepare this BIOS");
}

const char* launcher_model_bios_prepare_note(const LauncherModel* m) {
    return host_or(m ? m->host.bios_prepare_note : nullptr,
                   "This BIOS is not part of the build yet. Preparing it compiles a backend from "
                   "your own image on this machine, once; no disc or rebuild is needed. Or switch "
                   "back to OpenBIOS to play now.");
}

const char* launcher_model_bios_prepare_button(const LauncherModel* m) {
    return host_or(m ? m->host.bios_prepare_button : nullptr, "Prepare BIOS");
}

// Null means either that nothing blocks or that no generation is needed, so
// launcher_model_can_start_bios_regen asks both questions.
const char* launcher_model_setup_bios_regen_blocker(const LauncherModel* m) {
    if (!launcher_model_setup_needs_bios_regen(m)) return nullptr;
    if (m->jobs.prep_running) return "Wait for the current job to finish";
    // The host's own BIOS job works without a disc, so the disc checks below do not apply to it.
    if (m->host.bios_prepare_fn) return nullptr;
    if (!disc_job_offered(m)) return "Generate is unavailable (project/SDK not found)";
    if (!game_readable(m)) return "Select a disc image first";
    if (m->discs.count > 1 && lm_discs_ready_count(m) < m->discs.count)
        return "Locate every disc of the set first";
    if (launcher_model_disc_console(m) && disc_unaccepted(m)) return "Disc image not accepted";
    return nullptr;
}

void launcher_model_bios_play_prompt(LauncherModel* m) {
    if (m) m->bios.play_prompt_open = 1;
}

void launcher_model_bios_play_use_openbios(LauncherModel* m) {
    if (!m) return;
    m->bios.play_prompt_open = 0;
    // The empty path goes through the normal request, which saves it, or does nothing when no path
    // was set.
    launcher_model_request_bios_path(m, "");
}

void launcher_model_bios_play_cancel(LauncherModel* m) {
    if (m) m->bios.play_prompt_open = 0;
}

void launcher_model_bios_play_generate(LauncherModel* m) {
    if (!m || m->jobs.prep_running) return;
    m->bios.play_prompt_open = 0;
    bios_chain(m);
}

void launcher_model_setup_start_bios_regen(LauncherModel* m) {
    if (!launcher_model_can_start_bios_regen(m)) return;
    // Marked before bios_chain closes the wizard, so lm_setup_follow_up knows to reopen it after
    // the job.
    if (m->bios.setup_open) m->bios.setup_chain = 1;
    if (m->jobs.prep_running) return;
    bios_chain(m);
}

void launcher_model_finish_setup(LauncherModel* m) {
    if (!launcher_model_can_finish_setup(m)) return;
    lm_persist_setup_sidecars(m);
    m->bios.setup_open = 0;
    m->jobs.prep_status[0] = '\0';
    m->jobs.prep_error[0] = '\0';
}

int launcher_model_setup_error_reveal(LauncherModel* m) {
    if (!m) return 0;
    if (!m->jobs.prep_error[0]) {
        // Forgetting the text lets the same message count as new when it is cleared and then
        // raised again.
        m->bios.setup_error_seen[0] = '\0';
        m->bios.setup_error_frames = 0;
        return 0;
    }
    if (std::strcmp(m->jobs.prep_error, m->bios.setup_error_seen) != 0) {
        plat_text_copy(m->bios.setup_error_seen, sizeof m->bios.setup_error_seen,
                       m->jobs.prep_error);
        // One further call is owed after this one: the next lowers the count to 0 and still
        // answers 1, and the one after answers 0.
        m->bios.setup_error_frames = 1;
        return 1;
    }
    if (m->bios.setup_error_frames > 0) {
        --m->bios.setup_error_frames;
        return 1;
    }
    return 0;
}

void launcher_model_begin_bios_prepare(LauncherModel* m) {
    if (!m || m->jobs.prep_running || !m->host.bios_prepare_fn || !m->settings.bios_path[0]) return;
    // The job gets bios_path as it stands, which may be a tentative path.
    lm_prep_fill(m, kJobBios, m->settings.bios_path, launcher_model_bios_prepare_title(m),
                 m->host.bios_prepare_running_text, "Compiling your BIOS for this build…");
    lm_prep_launch(m);
}
