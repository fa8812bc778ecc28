// The BIOS status the launch gate reads: worked out afresh from the chosen BIOS path through the
// host's check, or, without one, from whether the file opens.
#include <cstring>

#include "launcher/api/bios.h"
#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

namespace {

// Runs the host's check on one path; false when the host has none or the check refused.
bool check(LauncherModel* m, const char* bios, VortiqLauncherCBiosVerify* out, bool* has_check) {
    // Cleared for each call, since the caller reuses one verdict for two checks and fields from
    // the first must not show in the second.
    std::memset(out, 0, sizeof *out);
    const char* game = m->game.present ? m->game.path : "";
    bool filled = false;
    *has_check = true;
    if (m->host.bios_status_fn)
        filled = m->host.bios_status_fn(m->host.bios_status_user, bios, game, out) != 0;
    else if (m->host.bios_verify)
        filled = m->host.bios_verify(bios, out) != 0;
    else
        *has_check = false;
    out->message[sizeof out->message - 1] = '\0';
    return filled;
}

} // namespace

// Resets the flags, then checks the built-in BIOS before the chosen one, so builtin_usable is
// known whichever is set. An early return leaves the flags it did not reach at their reset values,
// so a failed check ends with ok 0.
void launcher_model_refresh_bios_status(LauncherModel* m) {
    if (!m) return;
    m->bios.status_text[0] = '\0';
    m->bios.ok = m->bios.fatal = m->bios.needs_regen = m->bios.not_required = m->bios.error = 0;
    m->bios.builtin_usable = 1;
    // A host without a BIOS counts as ok, so callers can test ok alone.
    if (!m->host.uses_bios) {
        m->bios.ok = 1;
        return;
    }
    const char* path = m->settings.bios_path;
    VortiqLauncherCBiosVerify v;
    bool has_check = false;
    bool builtin = check(m, "", &v, &has_check);
    // With no check to ask, a chosen file that can be opened is good enough.
    if (!has_check) {
        if (!path[0]) {
            m->bios.ok = 1;
            safe_copy(m->bios.status_text, sizeof m->bios.status_text, "Using OpenBIOS.");
        } else if (lm_file_readable(path)) {
            m->bios.ok = 1;
        } else {
            safe_copy(m->bios.status_text, sizeof m->bios.status_text, "BIOS file not found.");
        }
        return;
    }
    // A failed check says nothing about the built-in BIOS, so the default of 1 stands.
    if (builtin) m->bios.builtin_usable = (v.ok || v.not_required) ? 1 : 0;
    if (!path[0]) {
        if (!builtin) {
            safe_copy(m->bios.status_text, sizeof m->bios.status_text, "BIOS verification failed.");
            return;
        }
        // The verdict in v is already the one for the empty path, so no second check is needed.
        m->bios.ok = m->bios.builtin_usable;
        m->bios.not_required = v.not_required != 0;
        m->bios.fatal = v.fatal != 0;
        if (v.message[0])
            safe_copy(m->bios.status_text, sizeof m->bios.status_text, v.message);
        else if (m->bios.ok && !m->host.bios_file_label)
            safe_copy(m->bios.status_text, sizeof m->bios.status_text, "Using OpenBIOS.");
        return;
    }
    if (!check(m, path, &v, &has_check)) {
        safe_copy(m->bios.status_text, sizeof m->bios.status_text, "BIOS verification failed.");
        return;
    }
    m->bios.not_required = v.not_required != 0;
    // A BIOS that is not required counts as ok: ok 0 with not_required 1 gives 1.
    m->bios.ok = (v.ok || v.not_required) ? 1 : 0;
    m->bios.fatal = v.fatal != 0;
    // Independent of ok: when both are 1, launcher_model_bios_blocks_play can still hold Play
    // back.
    m->bios.needs_regen = v.needs_regen != 0;
    safe_copy(m->bios.status_text, sizeof m->bios.status_text, v.message);
}
