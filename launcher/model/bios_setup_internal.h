// The BIOS setup flow's steps that the job poll applies after a job ends.
#pragma once

struct LauncherModel;

// A tentative BIOS change from the setup flow kept: the pending path and revert mark cleared,
// the setup sidecars written. Nothing without a tentative change.
void lm_bios_keep_change(LauncherModel* m);
// A tentative BIOS change put back to the earlier path, refreshed and written.
void lm_bios_revert_change(LauncherModel* m);
// After a job: the wizard reopens at step 1 when the change came from it or the host offers
// the media step; the setup-chain mark is cleared.
void lm_setup_follow_up(LauncherModel* m);
// The wizard's state at model creation, after the BIOS status was worked out.
void lm_setup_at_start(LauncherModel* m);
