// Host memory-card slots: cards in the host's own format, chosen, created, imported and
// inspected through the host's card service. Every service operation answers 0 on success and
// writes its reason into the slot's status otherwise; the status is always terminated.
#include <cstring>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"

namespace {

// Size of the path buffers handed to the service, terminator included, so a path of up to 511
// bytes is accepted.
constexpr size_t kCardPath = 512;

const VortiqLauncherCHostCardService* service(const LauncherModel* m) {
    return static_cast<const VortiqLauncherCHostCardService*>(m->host.host_card_service);
}

// Save kind 3 with a usable service: present, a select operation and one or two slots.
const VortiqLauncherCHostCardService* usable(const LauncherModel* m) {
    // Checks select alone among the operations; inspect, create, import and prepare_default are
    // optional and tested where they are used.
    const VortiqLauncherCHostCardService* s = service(m);
    if (!m->profile || m->profile->save_kind != 3 || !s || !s->present || !s->select)
        return nullptr;
    return (s->slot_count == 1 || s->slot_count == 2) ? s : nullptr;
}

bool can_prepare(const VortiqLauncherCHostCardService* s) { return s && s->prepare_default; }

// Without a switch a slot counts as on, whatever the stored setting says.
bool switched_on(const LauncherModel* m, const VortiqLauncherCHostCardService* s, int slot) {
    return !s->switchable || m->settings.memcard_enabled[slot] > 0;
}

// Returns 0 so that a caller can record the reason and report failure in one statement.
int fail(LauncherModel* m, int slot, const char* why) {
    safe_copy(m->cards.host_card_status[slot], sizeof m->cards.host_card_status[slot], why);
    return 0;
}

// The host left a reason or it gets the generic one.
int rejected(LauncherModel* m, int slot) {
    // The service gets this buffer as 256 bytes, so the last one is terminated here before the
    // text is read. A reason written by the host is kept.
    char* status = m->cards.host_card_status[slot];
    status[255] = '\0';
    return status[0] ? 0 : fail(m, slot, "The host rejected this memory card.");
}

} // namespace

// Works in two ways. A slot with a path is described by the service's inspect; a slot without one
// may first get a default card, which is then chosen through launcher_model_select_card_path. That
// function stores the path and calls back here, and the inner call finds the path set, so the
// recursion ends.
void lm_inspect_host_card(LauncherModel* m, int slot) {
    if (!m || slot < 0 || slot > 1) return;
    // Clearing first means each early return leaves the slot marked as not inspected, and
    // launcher_model_host_card_blocking_slot passes over such a slot.
    m->cards.host_card_info[slot] = LauncherHostCardInfo{};
    m->cards.host_card_inspected[slot] = 0;
    const VortiqLauncherCHostCardService* s = service(m);
    if (!s || slot >= s->slot_count) return;
    const char* path = m->settings.memcard_path[slot];
    if (!path[0] && !m->host.game_running && usable(m) && can_prepare(s)) {
        // A switched-off slot gets no default card and stays uninspected, so it cannot block the
        // start.
        if (s->switchable && m->settings.memcard_enabled[slot] <= 0) return;
        char out[kCardPath] = {};
        char* status = m->cards.host_card_status[slot];
        int32_t rc = s->prepare_default(s->user_data, slot, out, sizeof out, status, 256);
        out[sizeof out - 1] = '\0';
        status[255] = '\0';
        // A successful select has already inspected the new card.
        if (rc == 0 && out[0] && launcher_model_select_card_path(m, slot, out, 0)) return;
        // When the select step failed, its reason is already in status and is kept; the generic
        // text fills an empty one.
        if (!status[0]) safe_copy(status, 256, "The default memory card could not be prepared.");
        safe_copy(m->cards.host_card_info[slot].message,
                  sizeof m->cards.host_card_info[slot].message, status);
        // Marked as inspected although ready is still 0: this pair is what makes the slot count as
        // blocking.
        m->cards.host_card_inspected[slot] = 1;
        return;
    }
    if (!s->inspect || !path[0]) return;
    LauncherHostCardInfo info{};
    if (s->inspect(s->user_data, slot, path, &info) != 0) return;
    info.ready = info.ready ? 1 : 0;
    info.message[sizeof info.message - 1] = '\0';
    if (info.block_count < 0) info.block_count = 0;
    // The host's numbers are brought into order for display: 20 used of 15 blocks becomes 15, and
    // a count of 0 forces 0 used.
    info.blocks_used = info.block_count == 0 ? 0 : lm_clamp(info.blocks_used, 0, info.block_count);
    m->cards.host_card_info[slot] = info;
    m->cards.host_card_inspected[slot] = 1;
}

int lm_host_cards_switchable(const LauncherModel* m) {
    return launcher_model_host_card_has_switch(m);
}

int launcher_model_host_card_slot_count(const LauncherModel* m) {
    const VortiqLauncherCHostCardService* s = m ? usable(m) : nullptr;
    return s ? s->slot_count : 0;
}

// Mode 1 creates the card first, mode 2 imports it first, and other modes go straight to the
// service's select. The stored path changes after select has accepted the card, so a refusal
// leaves the previous choice in place.
int launcher_model_select_card_path(LauncherModel* m, int slot, const char* path, int mode) {
    if (!m || slot < 0 || slot > 1) return 0;
    char* status = m->cards.host_card_status[slot];
    status[0] = '\0';
    const VortiqLauncherCHostCardService* s = usable(m);
    if (!s || slot >= s->slot_count)
        return fail(m, slot, "Host memory-card paths are unavailable.");
    if (m->host.game_running) return fail(m, slot, "Close the game before changing memory cards.");
    if (!path) path = "";
    // Refused here, so the copy below is not cut and the service sees the full path.
    if (std::strlen(path) >= kCardPath) return fail(m, slot, "The memory-card path is too long.");
    char chosen[kCardPath];
    safe_copy(chosen, sizeof chosen, path);
    // Without an import operation, mode 2 falls through to a plain select of the given path. The
    // import may answer with a different path, which replaces the chosen one.
    if (mode == 2 && chosen[0] && s->import) {
        char out[kCardPath] = {};
        int32_t rc = s->import(s->user_data, slot, chosen, out, sizeof out, status, 256);
        out[sizeof out - 1] = '\0';
        // A successful answer with an empty path also counts as a rejection, because there would
        // be nothing to select.
        if (rc != 0 || !out[0]) return rejected(m, slot);
        safe_copy(chosen, sizeof chosen, out);
    }
    if (mode == 1) {
        if (!s->create || !chosen[0]) return fail(m, slot, "Creating memory cards is unavailable.");
        if (s->create(s->user_data, slot, chosen, status, 256) != 0) return rejected(m, slot);
    }
    if (s->select(s->user_data, slot, chosen, status, 256) != 0) return rejected(m, slot);
    safe_copy(m->settings.memcard_path[slot], sizeof m->settings.memcard_path[slot], chosen);
    // Text the service left on success is dropped before the inspection, which may write its own
    // reason when the path is empty and a default is prepared.
    status[0] = '\0';
    lm_inspect_host_card(m, slot);
    return 1;
}

int launcher_model_import_card_path(LauncherModel* m, int slot, const char* path) {
    return launcher_model_select_card_path(m, slot, path, 2);
}

int launcher_model_host_card_has_switch(const LauncherModel* m) {
    const VortiqLauncherCHostCardService* s = m ? usable(m) : nullptr;
    return s && s->switchable;
}

// A slot without a switch reports 1, also under other save kinds; a slot index outside 0 and 1
// reports 0.
int launcher_model_host_card_enabled(const LauncherModel* m, int slot) {
    if (!m || slot < 0 || slot > 1) return 0;
    if (!m->profile || m->profile->save_kind != 3 || !launcher_model_host_card_has_switch(m))
        return 1;
    return m->settings.memcard_enabled[slot] > 0;
}

// Switching off keeps the stored path, so switching on again returns to the same card.
void launcher_model_toggle_host_card(LauncherModel* m, int slot) {
    if (!m || !launcher_model_host_card_has_switch(m) || m->host.game_running) return;
    const VortiqLauncherCHostCardService* s = usable(m);
    if (slot < 0 || slot >= s->slot_count) return;
    int32_t& on = m->settings.memcard_enabled[slot];
    on = on <= 0 ? 1 : 0;
    // The setting must already be 1 here, because lm_inspect_host_card gives up on a switched-off
    // slot before preparing a default.
    if (on && !m->settings.memcard_path[slot][0] && can_prepare(s)) lm_inspect_host_card(m, slot);
}

// Both slots are visited even when the service has one; the inspection of the extra slot just
// clears it.
void launcher_model_refresh_host_cards(LauncherModel* m) {
    if (!m || m->host.game_running) return;
    lm_inspect_host_card(m, 0);
    lm_inspect_host_card(m, 1);
}

// Returns the first slot that is on, was inspected and is not ready, or -1. A slot without a path
// is considered when the service can prepare a default, since that preparation may have failed.
int launcher_model_host_card_blocking_slot(const LauncherModel* m) {
    if (!m || m->host.game_running) return -1;
    const VortiqLauncherCHostCardService* s = usable(m);
    if (!s) return -1;
    for (int slot = 0; slot < s->slot_count; ++slot) {
        bool checked =
            switched_on(m, s, slot) && (m->settings.memcard_path[slot][0] || can_prepare(s));
        if (checked && m->cards.host_card_inspected[slot] && !m->cards.host_card_info[slot].ready)
            return slot;
    }
    return -1;
}
