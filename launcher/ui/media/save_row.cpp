// The game password row and the battery save row (Import, Clear) that the game panel and the
// save panel draw. The file work is the model's; the row shows its state and its status line.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"
#include "platform/text_copy.h"

namespace {

using media_draw::tr;

constexpr const char* kEllipsis = "\xE2\x80\xA6";
// The row widths below write two buttons as 168, so a change to kButtonW has to be carried into
// those figures.
constexpr float kButtonW = 84, kButtonH = 30;

// One edit state for the program: the field stays open across frames and both callers.
struct PasswordEdit {
    // Holds up to 127 bytes and a terminator. The model sees the text only when Save is pressed.
    bool editing = false;
    char buf[128] = {};
};
PasswordEdit& pw() {
    static PasswordEdit s;
    return s;
}

const char* nonempty(const char* s) { return s && *s ? s : nullptr; }

// Shows either the stored password with Edit, or the field with Save and Cancel. The caption wins
// over the label, and a null or empty one is passed over.
void password_row(LauncherModel* m, const LauncherTheme& th) {
    const char* label = nonempty(m->host.password_caption);
    if (!label) label = nonempty(m->host.password_label);
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(label ? label : "Password");
    }
    ImGui::SameLine(0, th.spacing_lg);
    PasswordEdit& e = pw();
    if (e.editing) {
        // Leaves room for two buttons and two gaps, but keeps at least 80 pixels: 500 with a
        // spacing of 8 gives 316.
        float w = std::max(80.0f, ImGui::GetContentRegionAvail().x - 168 - 2 * th.spacing_sm);
        ImGui::SetNextItemWidth(w);
        ImGui::InputText("##pwedit", e.buf, sizeof e.buf);
        ImGui::SameLine(0, th.spacing_sm);
        if (plain_button(tr("Save"), ImVec2(kButtonW, kButtonH))) {
            launcher_model_password_commit(m, e.buf);
            e.editing = false;
        }
        ImGui::SameLine(0, th.spacing_sm);
        if (plain_button(tr("Cancel"), ImVec2(kButtonW, kButtonH))) e.editing = false;
        return;
    }
    if (m->password_text[0])
        ImGui::TextUnformatted(m->password_text);
    else
        media_draw::text(th.text_muted, "(Not set)");
    media_draw::same_line_right(kButtonW);
    if (plain_button(tr("Edit"), ImVec2(kButtonW, kButtonH))) {
        // Refilled on each Edit, so text left by a cancelled edit does not come back. A longer
        // password is cut to fit the buffer.
        std::snprintf(e.buf, sizeof e.buf, "%s", m->password_text);
        e.editing = true;
    }
}

// A negative size stands for no save. Import needs only a path to write to, while Clear also needs
// an existing save.
void battery_row(LauncherModel* m, const LauncherTheme& th) {
    const char* path = launcher_model_native_save_path(m);
    const bool has_path = path && *path;
    const int64_t size = launcher_native_save_size(has_path ? path : nullptr);
    const float x0 = ImGui::GetCursorPosX();
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tr("Save"));
    }
    ImGui::SameLine(x0 + 76);
    if (size < 0) {
        media_draw::text(th.text_muted, "no save yet");
    } else {
        const std::string name = save_shown_name(path);
        // Subtracts the button pair with its gap, plus a margin, so the name is shortened before
        // it can run under the buttons.
        float room = ImGui::GetContentRegionAvail().x - (th.spacing_sm + 168) - th.spacing_md;
        ImGui::TextUnformatted(save_name_fit(name, room, media_draw::measure, nullptr).c_str());
    }
    media_draw::same_line_right(168 + th.spacing_sm);
    ImGui::BeginDisabled(!has_path);
    if (plain_button("Import", ImVec2(kButtonW, kButtonH)))
        ui_pick_file(m, "Import SRAM save", {"*.srm", "*.sav"}, "Battery save (.srm .sav)",
                     [m](const char* p) {
                         if (p) launcher_model_import_sram(m, p);
                     });
    ImGui::EndDisabled();
    ImGui::SameLine(0, th.spacing_sm);
    ImGui::BeginDisabled(!has_path || size < 0);
    if (plain_button(tr("Clear"), ImVec2(kButtonW, kButtonH))) launcher_model_clear_sram(m);
    ImGui::EndDisabled();
    if (m->cards.save_status[0]) media_draw::text(th.text, m->cards.save_status, true);
}

} // namespace

bool save_row_offered(const LauncherModel* m) {
    return m && (m->host.native_save_path || m->host.native_save_path_fn);
}

std::string save_shown_name(const char* path) {
    char cut[128];
    plat_text_copy(cut, picker_display_text(picker_file_name(path)));
    return cut;
}

// Tries ever shorter prefixes, each with an ellipsis, and returns the first that fits. At 10
// pixels a character, "progress" in 60 pixels becomes "progr…". With no room at all the name comes
// back whole; if no prefix fits, the ellipsis stands alone.
std::string save_name_fit(const std::string& name, float room, float (*width)(const char*, void*),
                          void* user) {
    if (room <= 0 || width(name.c_str(), user) <= room) return name;
    for (size_t k = name.size(); k > 0; --k) {
        // Skips cuts that would land inside a UTF-8 character. The first pass reads the terminator
        // at name[size], which std::string allows.
        if ((static_cast<unsigned char>(name[k]) & 0xC0) == 0x80) continue;
        std::string candidate = name.substr(0, k) + kEllipsis;
        if (width(candidate.c_str(), user) <= room) return candidate;
    }
    return kEllipsis;
}

void draw_save_row(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const bool password = m->host.password_text_path || m->host.password_record_path;
    if (password) {
        password_row(m, th);
        // A host with a password but no save path gets the password row alone.
        if (!save_row_offered(m)) return;
        ImGui::Dummy(ImVec2(0, 4));
    }
    battery_row(m, th);
}
