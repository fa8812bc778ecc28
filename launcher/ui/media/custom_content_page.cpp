// The Custom Content page (view 10): importing a pack or folder through the host's importer,
// the review of the host's questions before it installs, the import's progress and the list
// of what is installed. The model runs the import and polls it; this page starts it and reads.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/api/content.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

using media_draw::tr;

// Draws the page where content is picked, reviewed, imported and removed; draw_custom_content lays
// it out from top to bottom. The import buttons go through content_pick and the picker to
// take_pick, which hands the path to the model as a request. After that status_block and
// review_block follow the model's state: 1 to 3 for progress and result, 4 for open questions.
// Removal takes its own way: a row calls content_remove_ask, which fills one static RemoveRequest,
// and remove_modal asks the player and passes the id to the model.
bool is_sep(char c) { return c == '/' || c == '\\'; }

constexpr const char* kRemoveModal = "Remove content";

const VortiqLauncherCCustomContent* provider(const LauncherModel* m) {
    return m->host.custom_content_types;
}

bool has_import(const VortiqLauncherCCustomContent* t) {
    return t->type_count && t->type_get && t->import && t->poll;
}

void take_pick(LauncherModel* m, const std::string& type_id, bool folder, const char* path) {
    if (!path || !path[0]) return;
    // The longest path passed on has 1023 bytes. A longer one is refused with a message, since a
    // shortened path would name something else.
    if (std::strlen(path) >= 1024) {
        std::snprintf(m->content.message, sizeof m->content.message, "%s",
                      "The selected path is too long to import.");
        return;
    }
    // The player names the content in the import dialog before anything starts.
    const std::string label = content_import_label(path, folder);
    launcher_model_custom_import_request(m, type_id.c_str(), path, label.c_str());
}

void import_buttons(LauncherModel* m, const VortiqLauncherCCustomContent* t) {
    // Without all four functions nothing is drawn, not even the Open folder button further down.
    if (!has_import(t)) return;
    const int count = t->type_count(t->user_data);
    if (count <= 0) return;
    VortiqLauncherCCustomContentType file{}, folder{};
    bool have_file = false, have_folder = false;
    // Keeps the first file type and the first folder type and stops once it has both. Of the types
    // folder, file A, file B, the buttons get folder and file A, and B is not looked at.
    for (int i = 0; i < count && !(have_file && have_folder); ++i) {
        VortiqLauncherCCustomContentType ty{};
        if (!launcher_model_custom_content_type_get(m, i, &ty) || !ty.id[0]) continue;
        if (ty.folder && !have_folder) {
            folder = ty;
            have_folder = true;
        } else if (!ty.folder && !have_file) {
            file = ty;
            have_file = true;
        }
    }
    // An open built-in picker counts as busy as well, so a second pick cannot be started over the
    // first.
    const bool busy = launcher_model_custom_content_busy(m) || builtin_picker().open;
    ImGui::BeginDisabled(busy);
    bool first = true;
    // first records whether a button is already on the line. SameLine is called only then, and
    // Open folder below relies on the same flag.
    auto button = [&](const char* label, float w, const VortiqLauncherCCustomContentType& ty) {
        if (!first) ImGui::SameLine();
        first = false;
        if (plain_button(tr(label), ImVec2(w, 34))) content_pick(m, ty);
        if (ty.tooltip[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", ty.tooltip);
    };
    if (have_file) button("Import...", 140, file);
    if (have_folder) button("Import folder...", 160, folder);
    ImGui::EndDisabled();
    // Stands outside the disabled block, so the folder can be opened while an import runs.
    if (t->open_folder) {
        if (!first) ImGui::SameLine();
        if (plain_button(tr("Open folder"), ImVec2(140, 34)))
            launcher_model_custom_content_open_folder(m, "");
    }
}

void status_block(LauncherModel* m, const LauncherTheme& th) {
    const LauncherContentStatus& s = m->content.status;
    // State 1 is a running import, 2 a finished one and 3 a failed one. State 4 belongs to
    // review_block.
    if (s.state < 1 || s.state > 3) return;
    ImGui::Spacing();
    const VezColor& c = s.state == 3 ? th.warn : s.state == 2 ? th.good : th.accent;
    const char* fallback = launcher_model_custom_content_busy(m) ? "Importing custom content..."
                           : s.state == 2                        ? "Import complete."
                                                                 : "Import failed.";
    media_draw::text(c, s.headline[0] ? s.headline : tr(fallback), true);
    if (s.state == 1) {
        char overlay[16];
        std::snprintf(overlay, sizeof overlay, "%d%%", s.progress);
        // A negative progress means the share is not known: the bar stays empty and reads
        // "Working...". Otherwise 45 fills 0.45 of the bar and reads "45%".
        if (s.progress < 0)
            ImGui::ProgressBar(0, ImVec2(-1, 22), tr("Working..."));
        else
            ImGui::ProgressBar(static_cast<float>(s.progress) / 100.0f, ImVec2(-1, 22), overlay);
    }
    if (s.detail[0]) media_draw::text(th.text, s.detail, true);
}

// value refers to the model's own choice entry, so a selection here is stored in the model at
// once.
void choice_field(LauncherModel* m, const LauncherContentReviewItem& item,
                  LauncherContentReviewChoice& value) {
    const float w = std::min(ImGui::GetContentRegionAvail().x, 620.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0, 2));
    if (ImGui::BeginTable("##review_choice_row", 2, 0, ImVec2(w, 0))) {
        // The label column takes 45 percent of the row but at most 240: a width of 400 gives it
        // 180, while 620 would give 279 and is held at 240.
        ImGui::TableSetupColumn("##label", ImGuiTableColumnFlags_WidthFixed,
                                std::min(0.45f * w, 240.0f));
        ImGui::TableSetupColumn("##choice", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(item.label[0] ? item.label : item.id);
        ImGui::PopTextWrapPos();
        ImGui::TableSetColumnIndex(1);
        // Starts as the raw answer, so an answer that matches none of the options is still shown
        // as it is.
        std::string preview = value.answer;
        LauncherContentOption opt{};
        for (int k = 0; k < item.choice_count; ++k)
            if (launcher_model_custom_content_option_get(m, item.id, k, &opt) &&
                std::strcmp(opt.value, value.answer) == 0) {
                preview = opt.label[0] ? opt.label : opt.value;
                break;
            }
        ImGui::SetNextItemWidth(-1);
        if (ImGui::BeginCombo("##review_choice", preview.c_str())) {
            for (int k = 0; k < item.choice_count; ++k) {
                if (!launcher_model_custom_content_option_get(m, item.id, k, &opt)) continue;
                ImGui::PushID(k);
                const bool on = std::strcmp(opt.value, value.answer) == 0;
                if (ImGui::Selectable(opt.label[0] ? opt.label : opt.value, on))
                    std::snprintf(value.answer, sizeof value.answer, "%s", opt.value);
                if (on) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void review_block(LauncherModel* m, const LauncherTheme& th) {
    if (m->content.status.state != 4 || !launcher_model_custom_content_review_available(m)) return;
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    const LauncherContentStatus& s = m->content.status;
    media_draw::text(th.accent2, s.headline[0] ? s.headline : tr("Review your content"));
    media_draw::text(
        th.text, s.detail[0] ? s.detail : tr("Check the details below, then choose Import."), true);
    ImGui::Spacing();
    // review_items and review_choices run in parallel: the answer to item i is choice i.
    for (int i = 0; m->content.review_items && i < m->content.review_count; ++i) {
        const LauncherContentReviewItem& item = m->content.review_items[i];
        LauncherContentReviewChoice& value = m->content.review_choices[i];
        // Every item uses the same hidden labels for its field, so the item's id is what keeps the
        // fields apart.
        ImGui::PushID(item.id);
        // Kind 1 picks from a list of options; every other kind is typed in as free text.
        if (item.kind == 1) {
            choice_field(m, item, value);
        } else {
            media_draw::text(th.text, item.label[0] ? item.label : item.id, true);
            ImGui::SetNextItemWidth(std::min(ImGui::GetContentRegionAvail().x, 620.0f));
            ImGui::InputText("##review_text", value.answer, sizeof value.answer);
        }
        if (item.help[0]) media_draw::text(th.text_muted, item.help, true);
        ImGui::Spacing();
        ImGui::PopID();
    }
    if (m->content.message[0]) media_draw::text(th.warn, m->content.message, true);
    if (neon_cta("##review_import", tr("Import"), ImVec2(180, 36), m->content.review_ready != 0,
                 false))
        launcher_model_custom_content_review_submit(m);
    ImGui::SameLine();
    if (plain_button(tr("Cancel"), ImVec2(120, 36))) launcher_model_custom_content_review_cancel(m);
}

// The entry the player asked to remove; the page's "Remove content" modal asks once more.
struct RemoveRequest {
    bool pending = false;
    std::string id, name;
};
RemoveRequest& remove_request() {
    static RemoveRequest r;
    return r;
}

void entry_error(const LauncherTheme& th, const LauncherContentEntry& e) {
    const std::string line = content_entry_error_line(e);
    if (line.empty()) return;
    media_draw::text(th.warn, line.c_str(), true);
    // Tests the error line just drawn, so nothing may be drawn between the two.
    if (e.error_detail[0] && ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        // The wrap width follows the font: at a size of 16 the tooltip wraps at 512 pixels.
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32);
        ImGui::TextUnformatted(e.error_detail);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
}

void entry_remove_button(LauncherModel* m, const VortiqLauncherCCustomContent* t,
                         const LauncherContentEntry& e) {
    // The entry has to allow removal, the host has to offer it, and an id is needed to say what to
    // remove.
    if (!e.removable || !t->remove || !e.id[0]) return;
    ImGui::BeginDisabled(launcher_model_custom_content_busy(m) != 0);
    if (ImGui::SmallButton(tr("Remove..."))) content_remove_ask(e.id, e.name);
    ImGui::EndDisabled();
}

void entry_row(LauncherModel* m, const LauncherTheme& th, const VortiqLauncherCCustomContent* t,
               int index) {
    LauncherContentEntry e{};
    // Returns before the ids are pushed, so a failed entry leaves the id stack balanced.
    if (!launcher_model_custom_content_entry_get(m, index, &e)) return;
    ImGui::PushID(e.id);
    // The index keeps rows apart even when two entries have the same id or none.
    ImGui::PushID(index);
    ImGui::TextUnformatted(e.name[0] ? e.name : e.id);
    if (e.tag[0]) {
        ImGui::SameLine();
        char tag[112];
        std::snprintf(tag, sizeof tag, "(%s)", e.tag);
        media_draw::text(th.text_muted, tag);
    }
    if (e.description[0]) media_draw::text(th.text, e.description, true);
    if (e.status[0]) media_draw::text(e.status_warning ? th.warn : th.text_muted, e.status, true);
    // An empty id is what the page's general Open folder button passes, so a row without an id
    // gets no button of its own.
    if (t->open_folder && e.id[0]) {
        if (ImGui::SmallButton(tr("Open folder")))
            launcher_model_custom_content_open_folder(m, e.id);
        if (e.folder_hint[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", e.folder_hint);
    }
    entry_error(th, e);
    entry_remove_button(m, t, e);
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    ImGui::PopID();
    ImGui::PopID();
}

// Opened here, outside the entries' id scopes, so one request opens one modal. Its texts are
// the system's own and stay untranslated.
void remove_modal(LauncherModel* m) {
    RemoveRequest& r = remove_request();
    if (r.pending && !ImGui::IsPopupOpen(kRemoveModal)) ImGui::OpenPopup(kRemoveModal);
    if (!ImGui::BeginPopupModal(kRemoveModal, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // If the modal is not drawn, the request lapses instead of trying to open it again on the
        // next frame.
        r.pending = false;
        return;
    }
    ImGui::TextUnformatted(content_remove_question(r.name.c_str()).c_str());
    ImGui::TextUnformatted("The installed copy will be deleted.");
    if (plain_button("Remove")) {
        // Must come before the request is reset, because the pointer passed points into r.id.
        launcher_model_custom_content_remove(m, r.id.c_str());
        r = RemoveRequest{};
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    // Keys land on Cancel first: a deletion is never one stray Enter away.
    if (plain_button("Cancel")) {
        r = RemoveRequest{};
        ImGui::CloseCurrentPopup();
    }
    ImGui::SetItemDefaultFocus();
    ImGui::EndPopup();
}

} // namespace

// Splits at commas, trims spaces and tabs and drops empty pieces, keeping the order: "*.zip,
// *.7z," gives "*.zip" and "*.7z". Null gives an empty list.
std::vector<std::string> content_patterns(const char* text) {
    std::vector<std::string> out;
    if (!text) return out;
    const char* p = text;
    while (true) {
        const char* end = std::strchr(p, ',');
        std::string_view piece(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t'))
            piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        if (!piece.empty()) out.emplace_back(piece);
        if (!end) break;
        p = end + 1;
    }
    return out;
}

// Suggests a name from the last part of the path. A file "Forest.v2.zip" becomes "Forest.v2",
// while a folder of that name keeps it whole. If nothing is left, as for a path of separators
// only, the name is "Custom content".
std::string content_import_label(const char* path, bool folder) {
    std::string p = path ? path : "";
    // A path ending in a separator names its parent folder.
    while (!p.empty() && is_sep(p.back())) p.pop_back();
    std::string name(picker_file_name(p));
    if (!folder) {
        size_t dot = name.rfind('.');
        // A dot in first place does not count as an extension, so ".pack" keeps its name instead
        // of becoming empty.
        if (dot != std::string::npos && dot > 0) name.resize(dot);
    }
    if (name.size() > 127) name.resize(127);
    return name.empty() ? "Custom content" : name;
}

// Either of the table's two music type names may be null and is then passed over, so a table with
// neither matches nothing.
bool content_type_is_music(const VortiqLauncherCCustomContent* table, const char* type_id) {
    if (!table || !type_id || !type_id[0]) return false;
    for (const char* music : {table->music_pack_type, table->music_folder_type})
        if (music && std::strcmp(music, type_id) == 0) return true;
    return false;
}

const char* content_pick_title(const VortiqLauncherCCustomContent* table,
                               const VortiqLauncherCCustomContentType& type) {
    const bool folder = type.folder != 0;
    if (content_type_is_music(table, type.id))
        return folder ? "Import music folder" : "Import music pack";
    return folder ? "Import custom content folder" : "Import custom content";
}

// The " (?)" tells the player that there is a detail to read, which entry_error shows on hover. It
// appears even when the short error text is empty.
std::string content_entry_error_line(const LauncherContentEntry& e) {
    if (!e.error[0] && !e.error_detail[0]) return {};
    return std::string(e.error) + (e.error_detail[0] ? " (?)" : "");
}

std::string content_remove_question(const char* name) {
    return std::string("Remove ") + (name ? name : "") + "?";
}

// An empty or null id cancels the request instead of raising one. Both strings are copied because
// entry_row passes pointers into an entry that lives only as long as the row, and the name falls
// back to the id so that the question still names something.
void content_remove_ask(const char* entry_id, const char* name) {
    RemoveRequest& r = remove_request();
    r.pending = entry_id && entry_id[0];
    r.id = r.pending ? entry_id : "";
    r.name = name && name[0] ? name : r.id;
}

void content_pick(LauncherModel* m, const VortiqLauncherCCustomContentType& type) {
    if (!m) return;
    const bool folder = type.folder != 0;
    PickRequest r;
    r.mode = folder ? kPickFolder : kPickOpen;
    r.title = content_pick_title(m->host.custom_content_types, type);
    r.filter_label = type.filter_label;
    r.patterns = content_patterns(type.patterns);
    // The callback takes its own copy of the id, because type may be a local of import_buttons
    // that is gone by the time the picker answers.
    std::string id = type.id;
    r.on_done = [m, id, folder](const char* path) { take_pick(m, id, folder, path); };
    ui_pick(m, std::move(r));
}

void draw_custom_content(LauncherModel* m, const LauncherTheme& th) {
    // What follows uses the host's table without testing it for null, so it depends on this check.
    if (!m || !launcher_model_custom_content_available(m)) return;
    const VortiqLauncherCCustomContent* t = provider(m);
    media_draw::text(th.accent2, tr("Custom Content"));
    if (t->page_text && t->page_text[0]) media_draw::text(th.text, t->page_text, true);
    ImGui::Spacing();
    import_buttons(m, t);
    status_block(m, th);
    // Taken before review_block runs, since its Import and Cancel buttons may change the state
    // within this frame.
    const bool reviewing =
        m->content.status.state == 4 && launcher_model_custom_content_review_available(m);
    review_block(m, th);
    // During a review the message is drawn by review_block, so it is drawn here only otherwise and
    // does not appear twice.
    if (!reviewing && m->content.message[0]) {
        ImGui::Spacing();
        media_draw::text(th.warn, m->content.message, true);
    }
    ImGui::Dummy(ImVec2(0, 12));
    ImGui::Separator();
    ImGui::Spacing();
    media_draw::text(th.accent2, tr("Installed content"));
    ImGui::Spacing();
    // Runs before the return for an empty list, so the modal does not depend on there being rows.
    // A request made by a row below opens it on the next frame.
    remove_modal(m);
    const int count = t->entry_count(t->user_data);
    if (count <= 0) {
        media_draw::text(th.text_muted, tr("No custom content installed yet."));
        return;
    }
    for (int i = 0; i < count; ++i) entry_row(m, th, t, i);
}
