// The custom content importer's status as the model polls it, and the review the player
// answers before a pack is installed. The review arrays are the model's only heap memory.
#include <cstring>
#include <new>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

namespace {

// Drives the host's content importer through its table of optional function slots and keeps a
// local copy of its status. An import or a submitted review sets state 1 at once; later polls
// replace it, and a change to state 4 loads the review that the player must submit or cancel.
// Failures leave a text in the shared message field. Lookups for types, entries, options and music
// pass through one helper that clears and terminates the record. This limit bounds the review's
// allocation and its pairwise id check; exactly 256 items are still accepted.
constexpr int32_t kMaxReviewItems = 256;

// Frees both arrays and nulls the pointers, so calling it again, or with no review loaded, does
// nothing harmful. It must run before load_review, which overwrites the pointers without freeing
// them.
void drop_review(LauncherModel* m) {
    m->content.review_ready = 0;
    m->content.review_count = 0;
    delete[] m->content.review_items;
    delete[] m->content.review_choices;
    m->content.review_items = nullptr;
    m->content.review_choices = nullptr;
}

// Prefers the host's own error text and falls back when the slot is absent or returns null or
// empty text. The importer table must exist, so callers check it first.
void set_message_from_host(LauncherModel* m, const char* fallback) {
    const VortiqLauncherCCustomContent* t = m->host.custom_content_types;
    const char* why = t->last_error ? t->last_error(t->user_data) : nullptr;
    safe_copy(m->content.message, sizeof m->content.message, (why && *why) ? why : fallback);
}

// All four slots are required together, because a review that could be read but not submitted or
// cancelled would leave the player stuck. The option_get slot is demanded later, and only for
// items that need it.
bool has_review(const VortiqLauncherCCustomContent* t) {
    return t && t->review_count && t->review_get && t->review_submit && t->review_cancel;
}

// Builds the review completely before marking it ready, so a failure on any item discards the
// whole set. The model then stays in state 4 without a ready review: submitting is refused, but
// cancelling still works.
void load_review(LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m->host.custom_content_types;
    if (!has_review(t)) return;
    const char* failed = "Some import details could not be loaded. Cancel and try again.";
    int32_t count = t->review_count(t->user_data);
    if (count > kMaxReviewItems) {
        safe_copy(m->content.message, sizeof m->content.message,
                  "Too many import details to review. Cancel and try again.");
        return;
    }
    if (count < 0) count = 0;
    // At least one element is allocated, so an empty review still has non-null arrays and can be
    // submitted with a count of 0.
    size_t n = count ? static_cast<size_t>(count) : 1;
    // The trailing parentheses zero the records, so fields the host leaves unset read as zero. The
    // nothrow form turns a failed allocation into a null that is tested below.
    m->content.review_items = new (std::nothrow) LauncherContentReviewItem[n]();
    m->content.review_choices = new (std::nothrow) LauncherContentReviewChoice[n]();
    if (!m->content.review_items || !m->content.review_choices) {
        drop_review(m);
        safe_copy(m->content.message, sizeof m->content.message, failed);
        return;
    }
    for (int32_t j = 0; j < count; ++j) {
        LauncherContentReviewItem& item = m->content.review_items[j];
        bool ok = t->review_get(t->user_data, j, &item) != 0;
        // The host may fill a field to its last byte, so each text is terminated before the first
        // string call reads it.
        item.id[sizeof item.id - 1] = '\0';
        item.label[sizeof item.label - 1] = '\0';
        item.help[sizeof item.help - 1] = '\0';
        item.default_answer[sizeof item.default_answer - 1] = '\0';
        ok = ok && item.id[0] && item.kind >= 0 && item.kind <= 1;
        // Items of kind 1 offer a list of choices, which needs at least one choice and the slot
        // that fetches them.
        if (ok && item.kind == 1) ok = item.choice_count >= 1 && t->option_get;
        // Each id is compared with those before it, because answers go back to the host by item id
        // and a duplicate would be ambiguous. At the limit of 256 items this makes 32640
        // comparisons.
        for (int32_t k = 0; ok && k < j; ++k)
            if (std::strcmp(m->content.review_items[k].id, item.id) == 0) ok = false;
        if (!ok) {
            drop_review(m);
            safe_copy(m->content.message, sizeof m->content.message, failed);
            return;
        }
        // The answers start as the host's defaults, so submitting without any edit sends those
        // back.
        safe_copy(m->content.review_choices[j].item_id, sizeof m->content.review_choices[j].item_id,
                  item.id);
        safe_copy(m->content.review_choices[j].answer, sizeof m->content.review_choices[j].answer,
                  item.default_answer);
    }
    // Set only after the loop, so no reader that checks this flag sees a half-filled review.
    m->content.review_ready = 1;
    m->content.review_count = count;
}

// The importer's table when its entry slots are there; null otherwise.
const VortiqLauncherCCustomContent* available(const LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    return (t && t->entry_count && t->entry_get) ? t : nullptr;
}

// One overload per record type lets fetch pick the right one. A text field added to a record needs
// its terminator added here too.
void terminate_texts(VortiqLauncherCCustomContentType& r) {
    r.id[sizeof r.id - 1] = r.tooltip[sizeof r.tooltip - 1] = '\0';
    r.patterns[sizeof r.patterns - 1] = r.filter_label[sizeof r.filter_label - 1] = '\0';
    r.name[sizeof r.name - 1] = '\0';
}

void terminate_texts(LauncherContentEntry& r) {
    for (char* end : {&r.id[sizeof r.id - 1], &r.name[sizeof r.name - 1], &r.tag[sizeof r.tag - 1],
                      &r.description[sizeof r.description - 1],
                      &r.folder_hint[sizeof r.folder_hint - 1], &r.status[sizeof r.status - 1],
                      &r.error[sizeof r.error - 1], &r.error_detail[sizeof r.error_detail - 1]})
        *end = '\0';
}

void terminate_texts(LauncherContentOption& r) {
    r.value[sizeof r.value - 1] = r.label[sizeof r.label - 1] = '\0';
}

void terminate_texts(LauncherMusicChoice& r) {
    r.id[sizeof r.id - 1] = r.label[sizeof r.label - 1] = '\0';
}

// Clears the record, lets the slot fill it and terminates every text the slot may have left
// open; false when the slot failed.
template <typename Record, typename Fill>
bool fetch(Record* out, Fill fill) {
    // Tested before the fill callback runs, since that callback hands the same pointer to the
    // host.
    if (!out) return false;
    *out = Record{};
    // On failure the record may hold partly written, unterminated text, so callers must not read
    // it after a false result.
    if (!fill()) return false;
    terminate_texts(*out);
    return true;
}

// Marks the model busy at once, without waiting for the next poll. Progress of -1 is the one
// accepted value below the range of 0 to 100.
void start_importing(LauncherModel* m, const char* headline) {
    m->content.status = LauncherContentStatus{};
    m->content.status.state = 1;
    m->content.status.progress = -1;
    safe_copy(m->content.status.headline, sizeof m->content.status.headline, headline);
}

} // namespace

int launcher_model_custom_content_available(const LauncherModel* m) {
    return available(m) != nullptr;
}

int launcher_model_custom_content_busy(const LauncherModel* m) {
    if (!m || !m->host.custom_content_types) return 0;
    // An unanswered review (state 4) counts as busy just like a running import (state 1), because
    // the import is not finished until it is settled.
    return m->content.status.state == 1 || m->content.status.state == 4;
}

// Reads into a local status first, so a failed call or an unknown state leaves the last good
// status in place and only sets the message. The review is rebuilt only when the state changes;
// otherwise each poll would throw away answers the player is still editing.
void launcher_model_custom_content_poll(LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    if (!t || !t->poll) return;
    LauncherContentStatus status{};
    status.progress = -1;
    if (!t->poll(t->user_data, &status)) {
        set_message_from_host(m, "Could not read import status.");
        return;
    }
    status.headline[sizeof status.headline - 1] = '\0';
    status.detail[sizeof status.detail - 1] = '\0';
    // Progress is forced into range: -7 becomes -1 and 250 becomes 100.
    if (status.progress < -1) status.progress = -1;
    if (status.progress > 100) status.progress = 100;
    if (status.state < 0 || status.state > 4) {
        set_message_from_host(m, "The importer returned an unknown status.");
        return;
    }
    bool changed = status.state != m->content.status.state;
    m->content.status = status;
    if (!changed) return;
    drop_review(m);
    // The old review is dropped just above, so the new arrays do not leak the earlier ones. A load
    // that fails is not retried while the state stays at 4.
    if (status.state == 4) load_review(m);
}

int launcher_model_custom_content_review_available(const LauncherModel* m) {
    return m && has_review(m->host.custom_content_types);
}

// Returns 1 once the host has accepted the import, not when it is finished; polling reports the
// rest. Each refusal leaves its reason in the message field.
int launcher_model_custom_content_import(LauncherModel* m, const char* type_id, const char* path,
                                         const char* text) {
    const VortiqLauncherCCustomContent* t = available(m);
    if (!t) return 0;
    // Refreshes the status first, so an import that has just finished does not block a new one.
    launcher_model_custom_content_poll(m);
    const char* refusal = nullptr;
    if (m->content.status.state == 1)
        refusal = "Wait for the current import to finish.";
    else if (m->content.status.state == 4)
        refusal = "Complete or cancel the content review first.";
    else if (!t->import || !t->poll || !type_id || !*type_id || !path || !*path)
        refusal = "Choose a supported file or folder to import.";
    if (refusal) {
        safe_copy(m->content.message, sizeof m->content.message, refusal);
        return 0;
    }
    m->content.message[0] = '\0';
    drop_review(m);
    if (!t->import(t->user_data, type_id, path, m->game.path, text ? text : "")) {
        set_message_from_host(m, "The importer could not start.");
        return 0;
    }
    start_importing(m, "Importing custom content...");
    return 1;
}

bool launcher_model_custom_import_request(LauncherModel* m, const char* type_id, const char* source,
                                          const char* name) {
    // The dialog is drawn only where custom content is available: no flag it could not clear.
    if (!available(m) || !type_id || !*type_id || !source || !*source) return false;
    // A length equal to the field size is refused as well, since the terminator needs a byte. A
    // cut type or path would name something else.
    if (std::strlen(type_id) >= sizeof m->content.import_type ||
        std::strlen(source) >= sizeof m->content.import_source)
        return false;
    safe_copy(m->content.import_type, sizeof m->content.import_type, type_id);
    safe_copy(m->content.import_source, sizeof m->content.import_source, source);
    safe_copy(m->content.import_name, sizeof m->content.import_name, name ? name : "");
    m->content.message[0] = '\0';
    m->content.import_open = 1;
    return true;
}

// Accepts a name with at least one character other than a space or tab; null and empty names fail.
bool launcher_model_custom_import_name_ok(const char* name) {
    if (!name) return false;
    for (const char* c = name; *c; ++c)
        if (*c != ' ' && *c != '\t') return true;
    return false;
}

int launcher_model_custom_import_confirm(LauncherModel* m) {
    if (!m || !m->content.import_open ||
        !launcher_model_custom_import_name_ok(m->content.import_name))
        return 0;
    // A refused import leaves the dialog open with its fields intact, so the player can read the
    // message and try again.
    if (!launcher_model_custom_content_import(m, m->content.import_type, m->content.import_source,
                                              m->content.import_name))
        return 0;
    m->content.import_open = 0;
    return 1;
}

void launcher_model_custom_import_cancel(LauncherModel* m) {
    if (m) m->content.import_open = 0;
}

int launcher_model_custom_content_review_submit(LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    if (!has_review(t) || m->content.status.state != 4 || !m->content.review_ready) return 0;
    // On refusal the choices are kept, so the player corrects the answers instead of starting
    // over.
    if (!t->review_submit(t->user_data, m->content.review_choices, m->content.review_count)) {
        set_message_from_host(m, "Check the details below and try again.");
        return 0;
    }
    m->content.message[0] = '\0';
    drop_review(m);
    // Setting state 1 here also matters for the next poll: if the host answers with state 4 again,
    // that counts as a change and a fresh review is loaded.
    start_importing(m, "Importing...");
    return 1;
}

int launcher_model_custom_content_review_cancel(LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    // Does not ask for review_ready, so an import whose details could not be loaded can still be
    // cancelled.
    if (!has_review(t) || m->content.status.state != 4) return 0;
    if (!t->review_cancel(t->user_data)) {
        set_message_from_host(m, "This import could not be cancelled. Please try again.");
        return 0;
    }
    // Reached only after the host agreed. A refused cancel keeps both the review and state 4.
    drop_review(m);
    m->content.status = LauncherContentStatus{};
    m->content.status.progress = -1;
    m->content.message[0] = '\0';
    return 1;
}

int launcher_model_custom_content_open_folder(LauncherModel* m, const char* text) {
    const VortiqLauncherCCustomContent* t = available(m);
    if (!t || !t->open_folder) return 0;
    if (!t->open_folder(t->user_data, text ? text : "")) {
        set_message_from_host(m, "The content folder could not be opened.");
        return 0;
    }
    m->content.message[0] = '\0';
    return 1;
}

int launcher_model_custom_content_remove(LauncherModel* m, const char* entry_id) {
    const VortiqLauncherCCustomContent* t = available(m);
    if (!t || !t->remove || !entry_id || !entry_id[0]) return 0;
    // An import in flight may be writing the very entry.
    if (launcher_model_custom_content_busy(m)) {
        safe_copy(m->content.message, sizeof m->content.message,
                  "Wait for the import to finish before removing content.");
        return 0;
    }
    if (!t->remove(t->user_data, entry_id)) {
        set_message_from_host(m, "Could not remove this pack.");
        return 0;
    }
    m->content.message[0] = '\0';
    return 1;
}

bool launcher_model_custom_content_type_get(const LauncherModel* m, int index,
                                            VortiqLauncherCCustomContentType* out) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    // Needs only the type slot, so types can be read from a table that lacks the entry slots
    // available() asks for.
    if (!t || !t->type_get) return false;
    return fetch(out, [&] { return t->type_get(t->user_data, index, out) != 0; });
}

int launcher_model_custom_content_entry_get(const LauncherModel* m, int index,
                                            LauncherContentEntry* out) {
    const VortiqLauncherCCustomContent* t = available(m);
    if (!t) return 0;
    return fetch(out, [&] { return t->entry_get(t->user_data, index, out) != 0; });
}

bool launcher_model_custom_content_option_get(const LauncherModel* m, const char* key, int index,
                                              LauncherContentOption* out) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    if (!t || !t->option_get || !key) return false;
    return fetch(out, [&] { return t->option_get(t->user_data, key, index, out) != 0; });
}

bool launcher_model_music_choice_get(const LauncherModel* m, int index, LauncherMusicChoice* out) {
    const auto* music =
        m ? static_cast<const VortiqLauncherCMusicService*>(m->host.music_service) : nullptr;
    // Reading a choice needs only the get slot, while managed_music demands all four.
    if (!music || !music->get) return false;
    return fetch(out, [&] { return music->get(music->user_data, index, out) != 0; });
}

namespace {
// Returns the service only when it can list, count, report and change the music, so the functions
// below need no slot checks of their own.
const VortiqLauncherCMusicService* managed_music(const LauncherModel* m) {
    const auto* music =
        m ? static_cast<const VortiqLauncherCMusicService*>(m->host.music_service) : nullptr;
    return music && music->get && music->count && music->current && music->set ? music : nullptr;
}
} // namespace

bool launcher_model_music_managed(const LauncherModel* m) { return managed_music(m) != nullptr; }

int launcher_model_music_count(const LauncherModel* m) {
    const VortiqLauncherCMusicService* music = managed_music(m);
    const int n = music ? music->count(music->user_data) : 0;
    // A negative count from the service is reported as 0, so callers can use the result as a loop
    // bound.
    return n > 0 ? n : 0;
}

const char* launcher_model_music_current(const LauncherModel* m) {
    const VortiqLauncherCMusicService* music = managed_music(m);
    const char* id = music ? music->current(music->user_data) : nullptr;
    return id ? id : "";
}

void launcher_model_music_set(LauncherModel* m, const char* id) {
    const VortiqLauncherCMusicService* music = managed_music(m);
    if (music) music->set(music->user_data, id ? id : "");
}

// Must run before the model record is discarded or cleared, or the review arrays leak. A second
// call is harmless because the pointers are null by then.
void launcher_model_release(LauncherModel* m) {
    if (m) drop_review(m);
}
