// The Memory Card Manager's state, requests, guarded steps and player actions. Drawing is in
// card_manager_window.cpp and card_manager_prompts.cpp.
#include "launcher/ui/media/card_manager.h"

#include <cstring>

#include "launcher/model/model.h"
#include "platform/utf.h"

namespace card_manager_ui {

// The object stays at one address for the whole process; shutdown assigns a fresh State into it,
// so references to it remain valid but their contents are reset.
State& state() {
    static State s;
    return s;
}

namespace {

constexpr int32_t kMessageSize = 1024;
uint64_t s_generation = 0; // counts shutdowns, so an answer for an older manager is dropped

cardview::View& card(int slot) { return state().cards[size_t(slot & 1)]; }
int other(int slot) { return slot == 0 ? 1 : 0; }

// The index is checked against the current list as well, since a command can leave fewer saves
// than when it was selected. The sign is tested before the cast, which would turn -1 into a huge
// index.
bool has_selection(const cardview::View& v) {
    return v.selected >= 0 && size_t(v.selected) < v.card.saves.size();
}

// Runs an action; its failure becomes the status line.
template <class F>
void noted(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        state().notice = e.what();
    }
}

// A failed open leaves a card that was not loaded showing why, at the file that failed.
void note_open_failure(int slot, const Path& path, const std::string& message) {
    State& s = state();
    s.notice = message;
    cardview::View& v = card(slot);
    if (!v.loaded) {
        v.unavailable = message;
        v.path = path;
    }
}

// Starts a guarded open or refresh: at once when the card has no unsaved changes.
void start_guard(int32_t kind, int slot, const Path& path, std::function<void()> continuation) {
    // The step is stored before the dirty test: a clean card lets continue_guard run and clear it
    // at once, a dirty one leaves it waiting for the prompt's answer.
    State& s = state();
    s.guard = Guard{kind, slot, path, std::move(continuation), false};
    if (!card(slot).dirty) continue_guard();
}

std::string folder_of(const Path& file) { return cardview::utf8_bytes(file.parent_path()); }

// Windows names files in UTF-16 only: a text that is not UTF-8 names no file there, and gives
// no path rather than an exception out of the window.
bool to_path(const std::string& utf8, Path* out) {
    try {
        *out = plat_path(utf8);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The revision is the one seen when the save was chosen, not the current one, because a file
// dialog or a drag may lie between the choice and the copy.
void run_copy(int slot, uint64_t index, uint64_t revision, int target) {
    noted([&] {
        command(VORTIQ_CARD_COPY_SAVE, slot, index, target, Path(), false, revision);
        state().notice = "Save copied to the other card draft. Use Save Card to write it.";
    });
}

} // namespace

// The host hands over an untyped pointer, so the version is checked before anything else in the
// table is used.
const VortiqCardApi* service_table(const LauncherModel* model) {
    const auto* api = static_cast<const VortiqCardApi*>(model->host.memcard_manager_service);
    return api && api->version == 1 ? api : nullptr;
}

// The single way to the service. On failure it throws with the service's message and leaves both
// mirrors alone; on success it reads both cards again, since a copy changes the card that is not
// in slot.
void command(VortiqCardOp op, int slot, uint64_t index, int target_slot, const Path& path,
             bool confirmed, uint64_t revision) {
    State& s = state();
    if (!s.service || !s.api || !s.api->execute) throw CardError("No card service");
    // Must stay alive until execute returns, because r.path points into it.
    const std::string text = cardview::utf8_bytes(path);
    VortiqCardRequest r{};
    r.op = op;
    r.slot = slot;
    r.target_slot = target_slot;
    r.confirmed = confirmed ? 1 : 0;
    r.index = index;
    r.revision = revision == kCurrent ? card(slot).revision : revision;
    r.path = text.c_str();
    char message[kMessageSize] = {};
    if (s.api->execute(s.service, &r, message, kMessageSize) == 0) {
        // Ends the message even if the service filled the whole buffer.
        message[kMessageSize - 1] = 0;
        throw CardError(message);
    }
    for (int i = 0; i < 2; ++i) {
        const VortiqCardView* v = s.api->view ? s.api->view(s.service, i) : nullptr;
        if (!v) continue;
        // A card whose open failed keeps saying why until it is open, unless the service
        // says something of its own.
        cardview::View& m = card(i);
        const bool keep = !m.loaded && !m.unavailable.empty() && !v->loaded &&
                          !(v->unavailable && v->unavailable[0]);
        // Taken out before apply overwrites the mirror, then put back after it.
        std::string why = keep ? m.unavailable : std::string();
        const Path failed = keep ? m.path : Path();
        cardview::apply(&m, *v);
        if (keep) {
            m.unavailable = std::move(why);
            m.path = failed;
        }
    }
}

// Does nothing while the manager is open, without a usable service or during a game. A card that
// cannot be opened shows its reason in its pane and does not stop the window or the other card.
void open_manager(LauncherModel* model) {
    State& s = state();
    const VortiqCardApi* api = service_table(model);
    if (s.open || !api || model->host.game_running) return;
    // Destroys any service left from before and clears the state, so it has to come before the new
    // api, service and notices are stored.
    shutdown();
    s.api = api;
    s.service = api->create ? api->create() : nullptr;
    if (!s.service) {
        s.api = nullptr;
        s.notice = "Cannot create card service";
        return;
    }
    for (int slot = 0; slot < 2; ++slot) {
        Path file;
        if (!to_path(model->settings.memcard_path[slot], &file)) {
            note_open_failure(slot, Path(), "The memory card path is not valid text.");
            continue;
        }
        try {
            command(VORTIQ_CARD_OPEN, slot, 0, 0, file, false, kCurrent);
            card(slot).selected = -1;
        } catch (const std::exception& e) {
            note_open_failure(slot, file, e.what());
        }
    }
    s.open = true;
}

// One dialog at a time: pending lasts until take_picker removes the request, waiting until
// picker_answer. A second request throws, so the actions call this inside noted.
void pick(cardpicker::Kind kind, Path start, PathCallback callback) {
    Picker& p = state().picker;
    if (p.pending || p.waiting) throw CardError("A file selection is already pending");
    p.pending = true;
    p.kind = kind;
    p.start = std::move(start);
    p.callback = std::move(callback);
}

bool any_dirty() { return state().cards[0].dirty || state().cards[1].dirty; }

// Carries the held step as far as it can go and is called again after each answer. It either
// finishes and clears the guard, or returns with the guard in place so the prompt asks about
// g.slot.
void continue_guard() {
    State& s = state();
    Guard& g = s.guard;
    switch (g.kind) {
    case kGuardClose:
    case kGuardQuit:
        // With both cards dirty, slot 0 is asked about first; once it is saved or discarded the
        // next call stops at slot 1, and the one after that closes.
        if (s.cards[0].dirty) {
            g.slot = 0;
            return;
        }
        if (s.cards[1].dirty) {
            g.slot = 1;
            return;
        }
        s.open = false;
        s.details = false;
        // Only a quit sets this; a plain close ends with the launcher still running.
        s.exit_ready = g.kind == kGuardQuit;
        g = Guard{};
        return;
    case kGuardOpen:
    case kGuardRefresh: {
        const int slot = g.slot;
        const Path path = g.path;
        try {
            command(VORTIQ_CARD_OPEN, slot, 0, 0, path, false, kCurrent);
        } catch (const std::exception& e) {
            note_open_failure(slot, path, e.what()); // held: the prompt asks on the next frame
            return;
        }
        // The continuation is moved out and the guard cleared before it runs, so a new guarded
        // step it might start would not be wiped here.
        std::function<void()> then = std::move(g.continuation);
        g = Guard{};
        card(slot).selected = -1;
        if (then) then();
        return;
    }
    default: return;
    }
}

// An empty target writes the card's own file. The result tells save_and_continue whether the held
// step may go on.
bool save_now(int slot, const Path& target) {
    try {
        command(target.empty() ? VORTIQ_CARD_SAVE : VORTIQ_CARD_SAVE_AS, slot, 0, 0, target, true,
                kCurrent);
    } catch (const std::exception& e) {
        state().notice = e.what();
        return false;
    }
    state().notice = "Memory Card " + std::to_string(slot + 1) + " saved. Backups verified.";
    return true;
}

// The guard starts only once a file is chosen, so the question about unsaved changes comes after
// the dialog and cancelling the dialog asks nothing.
PathCallback request_open(int slot, std::function<void()> continuation) {
    return [slot, continuation](const Path& file) {
        start_guard(kGuardOpen, slot, file, continuation);
    };
}

PathCallback request_import(int slot) {
    return [slot](const Path& file) {
        noted([&] {
            command(VORTIQ_CARD_IMPORT_SAVE, slot, 0, 0, file, false, kCurrent);
            state().notice = "Save imported into the draft. Use Save Card to write changes.";
        });
    };
}

// Choosing a file writes nothing yet: it opens the confirmation with the revision of that moment,
// which save_prompt_save compares.
PathCallback request_save(int slot) {
    return [slot](const Path& target) {
        state().save_prompt = SavePrompt{true, false, slot, card(slot).revision, target};
    };
}

void open_card(int slot) {
    noted([&] { pick(cardpicker::Kind::OpenCard, card(slot).path, request_open(slot, nullptr)); });
}

// Reading a card again is an open of its own path, so it passes the same check for unsaved
// changes.
void refresh(int slot) { start_guard(kGuardRefresh, slot, card(slot).path, nullptr); }

void save_card(int slot) {
    state().save_prompt = SavePrompt{true, false, slot, card(slot).revision, Path()};
}

void save_card_as(int slot) {
    noted([&] { pick(cardpicker::Kind::SaveCardAs, card(slot).path, request_save(slot)); });
}

void import_save(int slot) {
    noted([&] {
        pick(cardpicker::Kind::ImportSave, plat_path(folder_of(card(slot).path)),
             request_import(slot));
    });
}

void request_export(int slot) {
    const cardview::View& v = card(slot);
    if (!has_selection(v)) return;
    // Copied by value into the callback, which may run in a later frame when the selection or the
    // draft has changed.
    const uint64_t index = uint64_t(v.selected), revision = v.revision;
    // A save name that names no file proposes the card's folder alone.
    Path proposal = v.path.parent_path(), name;
    if (to_path(v.card.saves[index].file_name + ".mcs", &name)) proposal /= name;
    noted([&] {
        pick(cardpicker::Kind::ExportSave, proposal, [slot, index, revision](const Path& file) {
            noted([&] {
                command(VORTIQ_CARD_EXPORT_SAVE, slot, index, 0, file, false, revision);
                state().notice = "MCS exported. No card changed and no backup created.";
            });
        });
    });
}

// With the other card not loaded, its file is asked for first and the copy runs as the
// continuation once that open succeeds. If the dialog is cancelled, nothing is copied.
void copy_selected(LauncherModel*, int slot) {
    const cardview::View& v = card(slot);
    if (!has_selection(v)) return;
    const int d = other(slot);
    const uint64_t index = uint64_t(v.selected), revision = v.revision;
    if (card(d).loaded) {
        run_copy(slot, index, revision, d);
        return;
    }
    noted([&] {
        pick(cardpicker::Kind::OpenCard, card(d).path,
             request_open(d, [slot, index, revision, d] { run_copy(slot, index, revision, d); }));
    });
}

void delete_selected(int slot) {
    const cardview::View& v = card(slot);
    if (!has_selection(v)) return;
    const cardview::Save& save = v.card.saves[size_t(v.selected)];
    // The names are copied so the prompt keeps naming the save that was selected, even if the
    // mirror changes while it is shown.
    state().delete_prompt = DeletePrompt{
        true, false, slot, uint64_t(v.selected), v.revision, save.file_name, save.title};
}

void close_requested() {
    state().guard = Guard{kGuardClose, 0, Path(), nullptr, false};
    continue_guard();
}

void drop_save(int source_slot, uint64_t index, uint64_t revision, int target_slot) {
    run_copy(source_slot, index, revision, target_slot);
}

// Index 0 is the primary folder; any other value sets the secondary one.
void set_backup_folder(int index, const Path& folder) {
    noted([&] {
        command(index == 0 ? VORTIQ_CARD_SET_BACKUP_PRIMARY : VORTIQ_CARD_SET_BACKUP_SECONDARY, 0,
                0, 0, folder, false, kCurrent);
    });
}

void save_prompt_cancel() { state().save_prompt.show = false; }

void save_prompt_save() {
    SavePrompt& p = state().save_prompt;
    // Confirmation holds only for the draft it was asked about: a prompt opened at revision 7
    // writes nothing if the card is now at 8. The prompt closes in both cases.
    if (card(p.slot).revision == p.revision)
        save_now(p.slot, p.target);
    else
        state().notice = "Draft changed after confirmation was opened; review and save again.";
    p.show = false;
}

void delete_prompt_cancel() { state().delete_prompt.show = false; }

void delete_prompt_delete() {
    DeletePrompt& p = state().delete_prompt;
    noted([&] {
        // The index means a given save only at the revision it was taken from; after a change it
        // could point at another one.
        if (card(p.slot).revision != p.revision)
            throw CardError("Save selection changed; select it again");
        command(VORTIQ_CARD_DELETE_SAVE, p.slot, p.index, 0, Path(), true, p.revision);
        state().notice = "Save removed from the draft. Use Save Card to write changes.";
    });
    p.show = false;
}

// Drops the held step with its continuation; the drafts stay as they are.
void keep_editing() { state().guard = Guard{}; }

// If the discard fails, continue_guard is not reached and the guard stays, so the step remains
// held.
void discard_changes() {
    const int n = state().guard.slot;
    noted([&] {
        command(VORTIQ_CARD_DISCARD, n, 0, 0, Path(), true, kCurrent);
        card(n).selected = -1;
        continue_guard();
    });
}

bool save_and_continue_enabled() {
    const cardview::View& v = card(state().guard.slot);
    return v.loaded && v.card.structure_ok && v.writable;
}

void save_and_continue() {
    // A failed save leaves the guard in place and its reason in the notice, so the step is not
    // carried out with unsaved changes.
    if (save_now(state().guard.slot, Path())) continue_guard();
}

// The guard stays held while the dialog is up. A cancelled dialog never reaches the callback, so
// the player is still asked about the same step.
void save_as_and_continue() {
    const int n = state().guard.slot;
    noted([&] {
        pick(cardpicker::Kind::SaveCardAs, card(n).path, [n](const Path& file) {
            noted([&] {
                command(VORTIQ_CARD_SAVE_AS, n, 0, 0, file, true, kCurrent);
                state().notice =
                    "Memory Card " + std::to_string(n + 1) + " saved. Backups verified.";
                continue_guard();
            });
        });
    });
}

// True means the quit must wait. The window is opened even if it was closed, and continue_guard
// picks the first dirty card to ask about; exit_ready is set once no card is dirty.
bool hold_quit() {
    State& s = state();
    if (!any_dirty()) return false;
    s.guard = Guard{kGuardQuit, 0, Path(), nullptr, false};
    s.open = true;
    continue_guard();
    return true;
}

bool take_picker(Picker* out) {
    Picker& p = state().picker;
    if (!p.pending) return false;
    *out = std::move(p);
    // Moving copies the flags without clearing them, so without this reset pending would stay true
    // and the same request would be handed out again.
    p = Picker{};
    return true;
}

uint64_t generation() { return s_generation; }

void picker_answer(uint64_t from, const PathCallback& callback, const Path& chosen,
                   const std::string& error) {
    // Tested before any state is touched, since that state now belongs to a newer manager.
    if (from != s_generation) return;
    // Cleared before the callback runs, so the callback can queue another dialog through pick.
    state().picker.waiting = false;
    if (!error.empty()) {
        state().notice = error;
        return;
    }
    // An empty path is a cancelled dialog and leaves the notice unchanged.
    if (chosen.empty() || !callback) return;
    noted([&] { callback(chosen); });
}

// The service goes first, because State has the manager's pointer to it. Its drafts are not saved
// here, so hold_quit has to be asked beforehand if changes matter.
void shutdown() {
    State& s = state();
    if (s.service && s.api && s.api->destroy) s.api->destroy(s.service);
    s = State{};
    // Kept outside State, where the reset above would set it back to zero and an old answer could
    // match again.
    ++s_generation;
}

} // namespace card_manager_ui
