// The system section of a host that registered an input-controls table with folder rows: each
// row edits the host's own path buffer in place, typed or chosen, and tells the host, whose
// answer may name the game file to use.
#include <imgui.h>

#include <cstring>

#include "launcher/input/host_controls.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {
constexpr int kHostRowsMax = 16;

// The row's folder changed: the host may answer with the game file to use.
void folder_changed(LauncherModel* m, int row) {
    const VortiqLauncherCHostControls* t = launcher_host_controls();
    if (!t || !t->folder_changed) return;
    const char* game = t->folder_changed(t->user_data, row);
    if (game && game[0]) launcher_model_set_rom(m, game);
}

void wrapped(const char* text) {
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}
} // namespace

bool host_system_row_drawn(const VortiqLauncherCHostSystemRow& row) {
    return row.label && row.path && row.path_size >= 2 && row.path_size <= 65537;
}

bool host_system_path_fits(const char* path, size_t size) {
    return path && size > 0 && std::strlen(path) < size;
}

PickRequest host_system_folder_request(LauncherModel* m, int row) {
    PickRequest r;
    r.mode = kPickFolder;
    const VortiqLauncherCHostControls* t = launcher_host_controls();
    if (!t || row < 0 || row >= launcher_host_controls_row_count()) return r;
    const VortiqLauncherCHostSystemRow& source = t->rows[row];
    r.title = source.label ? source.label : "";
    if (host_system_row_drawn(source))
        r.start_path.assign(source.path, strnlen(source.path, source.path_size));
    // The table is looked up again at the answer: it may have changed meanwhile.
    r.on_done = [m, row](const char* path) {
        const VortiqLauncherCHostControls* now = launcher_host_controls();
        if (!path || !now || row >= launcher_host_controls_row_count()) return;
        const VortiqLauncherCHostSystemRow& target = now->rows[row];
        if (!host_system_row_drawn(target) || !host_system_path_fits(path, target.path_size))
            return;
        std::memcpy(target.path, path, std::strlen(path) + 1);
        folder_changed(m, row);
    };
    return r;
}

void draw_host_system(LauncherModel* m) {
    const VortiqLauncherCHostControls* t = launcher_host_controls();
    if (!m || !t) return;
    if (t->title) ImGui::TextUnformatted(t->title);
    if (t->help) wrapped(t->help);
    const int count = launcher_host_controls_row_count();
    for (int i = 0; i < count && i < kHostRowsMax; ++i) {
        const VortiqLauncherCHostSystemRow& row = t->rows[i];
        if (!host_system_row_drawn(row)) continue;
        ImGui::PushID(i);
        if (row.help) wrapped(row.help);
        ImGui::BeginDisabled(row.disabled != 0);
        // The host's buffer may come unterminated; the edit keeps inside it.
        row.path[row.path_size - 1] = '\0';
        if (ImGui::InputText(row.label, row.path, row.path_size,
                             ImGuiInputTextFlags_EnterReturnsTrue))
            folder_changed(m, i);
        if (plain_button(media_draw::tr("Choose folder")))
            ui_pick(m, host_system_folder_request(m, i));
        ImGui::EndDisabled();
        ImGui::PopID();
    }
}
