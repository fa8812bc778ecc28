// The start-from list as the interface sees it: the entries a scan produced, the chosen one
// (a save state picks its disc), the record-replay switch that excludes a choice, and the
// hand-over of the choice to the game runtime through two environment variables.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"
#include "launcher/model/model_internal.h"
#include "platform/env.h"

namespace {

// Holds the player's choice as one index into the scanned list and turns it into environment
// variables. psx_start_from_load fills the list, launcher_model_select_start stores an index, and
// launcher_model_start_handover resolves it to a slot number or a path. values() writes that
// result as text for both psx_start_from_vars and psx_start_from_apply, so the two report the same
// thing. Replacing the list, changing the disc or syncing with the recording switch can each drop
// the choice.
constexpr const char* kSlotVar = "PSX_LOAD_SLOT";
constexpr const char* kReplayVar = "PSX_REPLAY_FILE";
// Both buffers handed to values() must hold this many bytes, the terminating zero included.
constexpr size_t kValueSize = 520;

// Which of the two variables this process put into its environment; a variable the user set
// outside the launcher is never removed.
struct HandoverMarks {
    bool slot = false;
    bool replay = false;
};

// One set of marks for the process, not one per model, because the environment belongs to the
// process.
HandoverMarks& marks() {
    static HandoverMarks state;
    return state;
}

bool offered(const LauncherModel* m) { return m && m->host_facts.start_from_offered; }

bool record_replay_possible(const LauncherModel* m) {
    return m && m->host.record_replay_offered && !m->host.game_running;
}

// At most one of the two texts comes back non-empty, and an empty text means "do not set this
// variable". A choice of slot 3 gives "3" and an empty replay; with clear set, both are empty.
void values(const LauncherModel* m, int clear, char* slot, char* replay) {
    slot[0] = replay[0] = '\0';
    if (clear) return;
    int slot_no = -1;
    const char* path = nullptr;
    int kind = launcher_model_start_handover(m, &slot_no, &path);
    if (kind == 1) std::snprintf(slot, kValueSize, "%d", slot_no);
    // A path that does not fit is dropped whole, since a cut path would name a different file: 519
    // characters fit, 520 do not.
    if (kind == 2 && std::strlen(path) < kValueSize) safe_copy(replay, kValueSize, path);
}

// An empty value removes the variable only if an earlier call here marked it; otherwise the
// environment is left alone. The mark is raised only after a successful set.
void apply_one(const char* name, const char* value, bool& set_by_us) {
    if (value[0]) {
        if (plat_env_set(name, value)) set_by_us = true;
    } else if (set_by_us) {
        plat_env_set(name, nullptr);
        set_by_us = false;
    }
}

} // namespace

// A state of disc 2 stays chosen when number is 2 and is dropped when it is 1. Replays, and states
// whose disc is 0, are tied to no disc and stay chosen.
void lm_start_disc_changed(LauncherModel* m, int number) {
    int sel = launcher_model_start_selected(m);
    if (sel < 0) return;
    const LauncherStartEntry& e = m->host_facts.start_entries[sel];
    if (e.kind == 1 && e.disc > 0 && e.disc != number) m->host_facts.start_selected = -1;
}

int launcher_model_start_from_available(const LauncherModel* m) { return offered(m); }

void launcher_model_set_start_entries(LauncherModel* m, const LauncherStartEntry* entries,
                                      int count, const StartScanInfo* info) {
    if (!m) return;
    int n = (!entries || count < 0) ? 0 : (count > kLauncherMaxStartEntries ? 48 : count);
    for (int i = 0; i < n; ++i) {
        m->host_facts.start_entries[i] = entries[i];
        LauncherStartEntry& e = m->host_facts.start_entries[i];
        // The last byte of each buffer is forced to zero, so later readers can treat the copies as
        // C strings whatever the caller passed.
        e.label[sizeof e.label - 1] = e.path[sizeof e.path - 1] = '\0';
        e.thumb_path[sizeof e.thumb_path - 1] = '\0';
    }
    m->host_facts.start_count = n;
    // The old index would point at an unrelated entry of the new list.
    m->host_facts.start_selected = -1;
    m->host_facts.start_scan_info = info ? *info : StartScanInfo{};
}

int launcher_model_start_count(const LauncherModel* m) {
    return offered(m) ? m->host_facts.start_count : 0;
}

const LauncherStartEntry* launcher_model_start_entry(const LauncherModel* m, int index) {
    if (!offered(m) || index < 0 || index >= m->host_facts.start_count) return nullptr;
    return &m->host_facts.start_entries[index];
}

int launcher_model_start_selected(const LauncherModel* m) {
    if (!offered(m) || m->host_facts.start_selected < 0 ||
        m->host_facts.start_selected >= m->host_facts.start_count)
        return -1;
    return m->host_facts.start_selected;
}

// An index without a usable entry, such as -1, clears the choice. The index is returned unchanged
// either way, so the result does not tell whether it was accepted.
int launcher_model_select_start(LauncherModel* m, int index) {
    if (!m) return index;
    const LauncherStartEntry* e = launcher_model_start_entry(m, index);
    if (!e || (e->kind != 1 && e->kind != 2)) {
        m->host_facts.start_selected = -1;
        return index;
    }
    if (e->kind == 1 && e->disc > 0) {
        for (int i = 0; i < m->discs.count; ++i)
            if (launcher_model_disc_number(m, i) == e->disc) launcher_model_select_disc(m, i);
    }
    // Starting from an entry and recording a replay exclude each other.
    m->settings.record_replay = 0;
    // Stored after the disc selection, so that a clear of the old choice on the way cannot undo
    // the new one.
    m->host_facts.start_selected = index;
    return index;
}

// The toggle flips only the setting; this call is what drops a choice once recording is on.
void launcher_model_start_sync(LauncherModel* m) {
    if (m && m->settings.record_replay) m->host_facts.start_selected = -1;
}

int launcher_model_start_handover(const LauncherModel* m, int* slot_out, const char** replay_out) {
    if (slot_out) *slot_out = -1;
    if (replay_out) *replay_out = nullptr;
    int sel = launcher_model_start_selected(m);
    if (sel < 0) return 0;
    const LauncherStartEntry& e = m->host_facts.start_entries[sel];
    // Slot 0 is valid, hence the test against zero. An entry lacking its slot or path falls
    // through to a normal start.
    if (e.kind == 1 && e.slot >= 0) {
        if (slot_out) *slot_out = e.slot;
        return 1;
    }
    if (e.kind == 2 && e.path[0]) {
        if (replay_out) *replay_out = e.path;
        return 2;
    }
    return 0;
}

int launcher_model_record_replay_available(const LauncherModel* m) {
    return record_replay_possible(m);
}

const char* launcher_model_record_replay_tooltip(const LauncherModel* m) {
    const char* t = m ? m->host.record_replay_tooltip : nullptr;
    return (t && *t) ? t : nullptr;
}

void launcher_model_toggle_record_replay(LauncherModel* m) {
    if (record_replay_possible(m)) m->settings.record_replay = m->settings.record_replay ? 0 : 1;
}

void psx_start_from_load(LauncherModel* m, const char* base_dir, const char* states_dir) {
    if (!offered(m)) return;
    std::string base = base_dir ? base_dir : "";
    // With neither folder given, the states are looked for in "saves" under the working directory.
    std::string states = states_dir ? states_dir : (base.empty() ? "saves" : base + "/saves");
    std::vector<LauncherStartEntry> found(kLauncherMaxStartEntries);
    StartScanInfo info{};
    int n =
        psx_start_scan(states.c_str(), base.c_str(), found.data(), kLauncherMaxStartEntries, &info);
    launcher_model_set_start_entries(m, found.data(), n, &info);
}

void psx_start_from_vars(const LauncherModel* m, int clear, StartFromVars* out) {
    if (!out) return;
    out->slot_name = kSlotVar;
    out->replay_name = kReplayVar;
    values(m, clear, out->slot_value, out->replay_value);
}

// Worth calling without a choice too: the empty values then take back what an earlier call set, so
// an old slot does not reach the next run.
void psx_start_from_apply(const LauncherModel* m, int clear) {
    char slot[kValueSize], replay[kValueSize];
    values(m, clear, slot, replay);
    apply_one(kSlotVar, slot, marks().slot);
    apply_one(kReplayVar, replay, marks().replay);
}
