// The peripherals card of the controller panel: each host peripheral row's device kind, its
// storage image (mounted, changed, read-only, ejected). Every change is applied through the
// model, which asks the host; refusals come back in the row's message.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

using media_draw::tr;

// An index out of range falls back to kind 0, so the row must have at least one kind; draw_row
// checks that before calling.
const char* kind_label(const VortiqLauncherCPeripheral& row, int kind) {
    if (kind < 0 || kind >= row.kind_count) kind = 0;
    const char* l = row.kinds[kind].label;
    return l ? l : "";
}

// Unlike kind_label, an index out of range is not mapped to kind 0: it simply needs no image.
bool kind_needs_image(const VortiqLauncherCPeripheral& row, int kind) {
    return kind >= 0 && kind < row.kind_count && row.kinds[kind].needs_image != 0;
}

void apply(LauncherModel* m, int row, const VortiqLauncherCPeripheralConfig& c) {
    launcher_model_set_peripheral(m, row, &c);
}

// Edits a copy, so row.config keeps its old value until the model applies the change. With "a.img"
// mounted, moving to another image kind keeps "a.img", and moving to a kind without an image
// clears the path.
void choose_kind(LauncherModel* m, int index, const VortiqLauncherCPeripheral& row, int kind) {
    VortiqLauncherCPeripheralConfig c = row.config;
    c.kind = kind;
    switch (peripheral_choice(kind_needs_image(row, kind), c.image_path)) {
    case PeripheralChoice::apply:
        c.image_path[0] = '\0';
        apply(m, index, c);
        break;
    case PeripheralChoice::apply_kept_image: apply(m, index, c); break;
    // The new kind travels inside c and is applied only with a chosen file, so a cancel leaves the
    // old kind in place.
    case PeripheralChoice::pick_image: request_peripheral_image(m, index, c); break;
    }
}

void draw_row(LauncherModel* m, const LauncherTheme& th, int index) {
    VortiqLauncherCPeripheral& row = m->host.peripheral_list[index];
    // Leaving before PushID keeps the ImGui ID stack balanced.
    if (!row.kinds || row.kind_count <= 0) return;
    ImGui::PushID(index);
    ImGui::Separator();
    // When the host prepares discs, the label and the combo share a line, the combo starting 64
    // units after the label's left edge. Otherwise the combo goes on the line below.
    const bool prepares = m->host.disc_prepare_fn != nullptr;
    const float x = ImGui::GetCursorPosX();
    if (prepares) ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(row.label ? row.label : "Device");
    if (prepares) ImGui::SameLine(x + 64);
    ImGui::SetNextItemWidth(-1);
    const int current =
        row.config.kind >= 0 && row.config.kind < row.kind_count ? row.config.kind : 0;
    if (ImGui::BeginCombo("##kind", kind_label(row, current))) {
        for (int j = 0; j < row.kind_count; ++j) {
            // The index as ID keeps two kinds with the same label apart.
            ImGui::PushID(j);
            if (ImGui::Selectable(kind_label(row, j), j == current)) choose_kind(m, index, row, j);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // The kind was read before the combo, so a choice made there changes these controls from the
    // next frame.
    if (kind_needs_image(row, current)) {
        media_draw::text(th.text, std::string(picker_file_name(row.config.image_path)).c_str(),
                         true);
        // ro is only this frame's copy; on the next frame the box again shows what row.config
        // holds.
        bool ro = row.config.read_only != 0;
        if (ImGui::Checkbox(tr("Read only"), &ro)) {
            VortiqLauncherCPeripheralConfig c = row.config;
            c.read_only = ro ? 1 : 0;
            apply(m, index, c);
        }
        if (plain_button(tr("Change image..."))) request_peripheral_image(m, index, row.config);
        ImGui::SameLine();
        if (plain_button(tr("Eject"))) {
            // Ejecting means kind 0 with no image path; the read-only flag is carried over
            // unchanged.
            VortiqLauncherCPeripheralConfig c = row.config;
            c.kind = 0;
            c.image_path[0] = '\0';
            apply(m, index, c);
        }
    }
    // Both buffers are read as C strings below, so the last byte is forced to a terminator in case
    // the text fills them.
    row.status[sizeof row.status - 1] = '\0';
    row.message[sizeof row.message - 1] = '\0';
    if (peripheral_status_shown(prepares, current, row.status))
        media_draw::text(th.text_muted, row.status, true);
    if (row.message[0]) media_draw::text(th.warn, row.message, true);
    ImGui::PopID();
}

} // namespace

// A null path and an empty one both count as having no image.
PeripheralChoice peripheral_choice(bool needs_image, const char* current_path) {
    if (!needs_image) return PeripheralChoice::apply;
    return current_path && current_path[0] ? PeripheralChoice::apply_kept_image
                                           : PeripheralChoice::pick_image;
}

// A host that prepares discs gets a quieter row: status is hidden for kind 0 and for text
// containing "connects at launch". "Ready" shows for kind 1 but not for kind 0; with other hosts
// it shows for both.
bool peripheral_status_shown(bool host_prepares_discs, int kind, const char* status) {
    if (!status || !status[0]) return false;
    if (!host_prepares_discs) return true;
    return kind != 0 && !std::strstr(status, "connects at launch");
}

// The terminator has to fit too: a field of 256 bytes would take 255 characters and refuse 256. A
// refusal leaves config untouched and puts the reason in the row's message, which draw_row shows.
// The path must not be null.
bool peripheral_take_path(VortiqLauncherCPeripheral* row, VortiqLauncherCPeripheralConfig* config,
                          const char* path) {
    if (std::strlen(path) >= sizeof config->image_path) {
        std::snprintf(row->message, sizeof row->message, "%s", "The image path is too long.");
        return false;
    }
    std::memcpy(config->image_path, path, std::strlen(path) + 1);
    return true;
}

// The config is taken by value because the callback needs it after the caller's local copy is
// gone.
void request_peripheral_image(LauncherModel* m, int row, VortiqLauncherCPeripheralConfig config) {
    if (!m || !m->host.peripheral_list || row < 0 || row >= m->host.peripheral_count) return;
    PickRequest r;
    r.mode = kPickOpen;
    r.title = "Mount storage image";
    r.patterns = {"*.img", "*.raw", "*.bin", "*.sd"};
    r.filter_label = "Raw storage image (.img, .raw, .bin, .sd)";
    config.image_path[sizeof config.image_path - 1] = '\0';
    r.start_path = config.image_path;
    // The lambda is mutable because the chosen path is written into its own copy of config. It
    // keeps the row's index and looks the row up again when the picker answers.
    r.on_done = [m, row, config](const char* path) mutable {
        if (!path) return;
        if (!peripheral_take_path(&m->host.peripheral_list[row], &config, path)) return;
        launcher_model_set_peripheral(m, row, &config);
    };
    ui_pick(m, std::move(r));
}

// A host without an apply function gets no card at all, as none of the controls could take effect.
void draw_peripherals(LauncherModel* m, const LauncherTheme& th) {
    if (!m || !m->host.peripheral_list || m->host.peripheral_count <= 0 ||
        !m->host.peripheral_apply_fn)
        return;
    ImGui::Dummy(ImVec2(0, th.spacing_md));
    if (ImGui::BeginChild("peripherals", ImVec2(0, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        const char* title = m->host.peripheral_title;
        // A title from the host is shown as given; only the default is translated.
        media_draw::text(th.accent, title && *title ? title : tr("Peripherals"));
        for (int i = 0; i < m->host.peripheral_count; ++i) draw_row(m, th, i);
    }
    // ImGui requires EndChild even when BeginChild returns false, so it stays outside the if.
    ImGui::EndChild();
}
