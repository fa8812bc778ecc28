// Chat sending, the report modal's fields and the player menu's moderation choices.
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/netplay/netplay_rules.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "platform/text_copy.h"

// Prepares chat messages and reports for sending and decides what the moderation toggles switch
// to. A report passes through the shared netplay state: np_open_report fills it, np_report_enabled
// checks that it can be sent, and np_send_report delivers it. The chosen reason is an index into
// this table, and its key is what the host receives.
const NpReason kNpReasons[kNpReasonCount] = {
    {"harassment", "Harassment"},
    {"hate_speech", "Hate speech"},
    {"threats", "Threats"},
    {"sexual_content", "Sexual content"},
    {"spam", "Spam"},
    {"cheating_claim", "Cheating claim"},
    {"other", "Something else"},
};

// Strips spaces at both ends but no tabs or line breaks: "  hi " becomes "hi". Returns false with
// `out` empty when nothing remains or the text is null.
bool np_chat_trim(const char* text, std::string* out) {
    out->clear();
    if (!text) return false;
    while (*text == ' ') ++text;
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') --n;
    out->assign(text, n);
    return n > 0;
}

void np_open_report(LauncherModel* m, const char* message_id, const char* name) {
    if (!m) return;
    NetplayState& s = np_state();
    plat_text_copy(s.report_message_id, message_id);
    plat_text_copy(s.report_name, name && *name ? name : "Player");
    // The reason, note and error are reset so that nothing from an earlier report shows up in this
    // one.
    s.report_reason = 0;
    s.report_note[0] = '\0';
    s.report_error[0] = '\0';
    s.report_open = 1;
}

bool np_report_enabled(const LauncherModel* m) {
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    return np && np->report_message && np_state().report_message_id[0];
}

bool np_send_report(LauncherModel* m) {
    if (!np_report_enabled(m)) return false;
    const VortiqLauncherCNetplayCallbacks* np = np_table(m);
    NetplayState& s = np_state();
    // Keeps the index inside kNpReasons; a value out of range falls back to the first entry.
    if (s.report_reason < 0 || s.report_reason >= kNpReasonCount) s.report_reason = 0;
    const char* ids[1] = {s.report_message_id};
    // Sends a list of one message id. A non-zero result leaves report_open set, so the note is
    // still there for another try.
    if (np->report_message(np->user_data, ids, 1, kNpReasons[s.report_reason].key, s.report_note) !=
        0) {
        plat_text_copy(s.report_error, "Could not send the report. Are you still connected?");
        return false;
    }
    s.report_open = 0;
    np_set_status("Report sent to the moderation queue.");
    return true;
}

// Ignoring a blocked player sets the level to ignored, not to none; just a repeat of the same
// choice clears it.
int np_ignore_toggle_level(int level) {
    return level == kModerationIgnored ? kModerationNone : kModerationIgnored;
}

int np_block_toggle_level(int level) {
    return level == kModerationBlocked ? kModerationNone : kModerationBlocked;
}
