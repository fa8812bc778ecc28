// The custom content importer's status as the model polls it, and the review the player
// answers before a pack is installed. The review arrays are the model's only heap memory.
#include <cstring>
#include <new>

#include "launcher/model/helpers.h"
#include "launcher/model/model.h"

namespace {

constexpr int32_t kMaxReviewItems = 256;

void drop_review(LauncherModel* m) {
    m->review_ready = 0;
    m->review_count = 0;
    delete[] m->review_items;
    delete[] m->review_choices;
    m->review_items = nullptr;
    m->review_choices = nullptr;
}

void set_message_from_host(LauncherModel* m, const char* fallback) {
    const VortiqLauncherCCustomContent* t = m->host.custom_content_types;
    const char* why = t->last_error ? t->last_error(t->user_data) : nullptr;
    safe_copy(m->content_message, sizeof m->content_message, (why && *why) ? why : fallback);
}

void load_review(LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m->host.custom_content_types;
    if (!t->review_count || !t->review_get || !t->review_submit || !t->review_cancel) return;
    const char* failed = "Some import details could not be loaded. Cancel and try again.";
    int32_t count = t->review_count(t->user_data);
    if (count > kMaxReviewItems) {
        safe_copy(m->content_message, sizeof m->content_message,
                  "Too many import details to review. Cancel and try again.");
        return;
    }
    if (count < 0) count = 0;
    size_t n = count ? static_cast<size_t>(count) : 1;
    m->review_items = new (std::nothrow) LauncherContentReviewItem[n]();
    m->review_choices = new (std::nothrow) LauncherContentReviewChoice[n]();
    if (!m->review_items || !m->review_choices) {
        drop_review(m);
        safe_copy(m->content_message, sizeof m->content_message, failed);
        return;
    }
    for (int32_t j = 0; j < count; ++j) {
        LauncherContentReviewItem& item = m->review_items[j];
        bool ok = t->review_get(t->user_data, j, &item) != 0;
        item.id[sizeof item.id - 1] = '\0';
        item.label[sizeof item.label - 1] = '\0';
        item.help[sizeof item.help - 1] = '\0';
        item.default_answer[sizeof item.default_answer - 1] = '\0';
        ok = ok && item.id[0] && item.kind >= 0 && item.kind <= 1;
        if (ok && item.kind == 1) ok = item.choice_count >= 1 && t->option_get;
        for (int32_t k = 0; ok && k < j; ++k)
            if (std::strcmp(m->review_items[k].id, item.id) == 0) ok = false;
        if (!ok) {
            drop_review(m);
            safe_copy(m->content_message, sizeof m->content_message, failed);
            return;
        }
        safe_copy(m->review_choices[j].item_id, sizeof m->review_choices[j].item_id, item.id);
        safe_copy(m->review_choices[j].answer, sizeof m->review_choices[j].answer,
                  item.default_answer);
    }
    m->review_ready = 1;
    m->review_count = count;
}

} // namespace

int launcher_model_custom_content_available(const LauncherModel* m) {
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    return t && t->entry_count && t->entry_get;
}

int launcher_model_custom_content_busy(const LauncherModel* m) {
    if (!m || !m->host.custom_content_types) return 0;
    return m->content_status.state == 1 || m->content_status.state == 4;
}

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
    if (status.progress < -1) status.progress = -1;
    if (status.progress > 100) status.progress = 100;
    if (status.state < 0 || status.state > 4) {
        set_message_from_host(m, "The importer returned an unknown status.");
        return;
    }
    bool changed = status.state != m->content_status.state;
    m->content_status = status;
    if (!changed) return;
    drop_review(m);
    if (status.state == 4) load_review(m);
}

void launcher_model_release(LauncherModel* m) {
    if (m) drop_review(m);
}
