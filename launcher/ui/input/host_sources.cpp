// Player 1's source while the host owns it: the host's current choice through its table, the
// label and liveness the player screens show, and the combo items that offer None, Keyboard and
// every pad the host can name by path and GUID.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/input/host_controls.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/input/input.h"

namespace {
// Ownership is tested before the table is used, so set is not called while the host leaves the
// source to the launcher. A nonzero answer means the host took the choice.
bool offer(const VortiqLauncherCHostInput& in) {
    const VortiqLauncherCHostControls* t = launcher_host_controls();
    return launcher_host_controls_own_source() && t->set(t->user_data, &in) != 0;
}

// The host's texts may come unterminated; every read of them stays inside the record.
void terminate(VortiqLauncherCHostInput& in) {
    in.guid[sizeof in.guid - 1] = '\0';
    in.device_path[sizeof in.device_path - 1] = '\0';
    in.display_name[sizeof in.display_name - 1] = '\0';
}
} // namespace

// Returns a zeroed record when the host does not own the source. Reading can also write: kinds 0
// and 2 are offered back to the host as Keyboard, and the changed record is returned if accepted.
VortiqLauncherCHostInput host_input() {
    VortiqLauncherCHostInput in{};
    if (!launcher_host_controls_own_source()) return in;
    const VortiqLauncherCHostControls* t = launcher_host_controls();
    t->get(t->user_data, &in);
    terminate(in);
    if (in.kind == 0 || in.kind == 2) {
        // Changing a copy leaves the original record to return if the host refuses.
        VortiqLauncherCHostInput keyboard = in;
        keyboard.kind = kHostInputKeyboard;
        if (t->set(t->user_data, &keyboard)) return keyboard;
    }
    return in;
}

const char* host_source_label() {
    // The text must outlive the local record it may come from, so it is copied to a static buffer.
    // The next call overwrites it.
    static char label[256];
    const VortiqLauncherCHostInput in = host_input();
    const char* text = "Keyboard";
    if (in.kind == kHostInputController)
        text = in.display_name[0] ? in.display_name : "Selected controller";
    else if (in.kind == kHostInputNone)
        text = "None";
    std::snprintf(label, sizeof label, "%s", text);
    return label;
}

// Path and GUID must both agree. An empty device path matches no pad, not even one whose own path
// is empty.
bool host_pad_matches(const VortiqLauncherCHostInput& in, const LauncherGamepad& pad) {
    return in.device_path[0] && std::strcmp(pad.path, in.device_path) == 0 &&
           std::strcmp(pad.guid, in.guid) == 0;
}

bool host_selected_pad_live(InputPads pads) {
    const VortiqLauncherCHostInput in = host_input();
    if (in.kind == kHostInputNone) return false;
    // Kinds other than None and Controller have no pad to look for and count as live.
    if (in.kind != kHostInputController) return true;
    for (int i = 0; i < pads.count; ++i)
        if (host_pad_matches(in, pads.pads[i])) return true;
    return false;
}

// Bounded lengths keep the reads inside the pad's arrays even without a terminator. The GUID must
// have exactly 32 characters because draw_host_sources copies that many.
bool host_pad_offered(const LauncherGamepad& pad) {
    const size_t path = strnlen(pad.path, sizeof pad.path);
    return path > 0 && path <= 1024 && strnlen(pad.guid, sizeof pad.guid) == 32 &&
           strnlen(pad.name, sizeof pad.name) <= 255;
}

void draw_host_sources(LauncherModel* m, InputPads pads) {
    if (!m) return;
    const VortiqLauncherCHostInput current = host_input();
    // The host is asked first and the model's source for player 0 changes only if it accepts, so
    // the two do not part over a refused choice. The record is read again and only its kind
    // replaced.
    auto simple = [&](const char* label, int32_t kind, int source) {
        if (!ImGui::Selectable(launcher_i18n_text(label), current.kind == kind)) return;
        VortiqLauncherCHostInput in = host_input();
        in.kind = kind;
        if (offer(in)) launcher_model_set_source(m, 0, source, 0, nullptr, nullptr);
    };
    simple("None", kHostInputNone, 0);
    simple("Keyboard", kHostInputKeyboard, 1);
    int offered = 0;
    for (int i = 0; i < pads.count; ++i) {
        const LauncherGamepad& pad = pads.pads[i];
        if (!host_pad_offered(pad)) continue;
        ++offered;
        // Pads of the same model can share a name, so the path supplies the ID.
        ImGui::PushID(pad.path);
        const bool selected =
            current.kind == kHostInputController && host_pad_matches(current, pad);
        if (ImGui::Selectable(pad.name, selected)) {
            // Starting from the current record carries over the fields not set below.
            VortiqLauncherCHostInput in = current;
            in.kind = kHostInputController;
            std::memcpy(in.guid, pad.guid, 32); // an offered pad's GUID has 32 digits
            in.guid[32] = '\0';
            std::snprintf(in.device_path, sizeof in.device_path, "%s", pad.path);
            std::snprintf(in.display_name, sizeof in.display_name, "%s", pad.name);
            if (offer(in))
                launcher_model_set_source(m, 0, 2, int(pad.instance_id), pad.name, pad.guid);
        }
        ImGui::PopID();
    }
    // Counts the pads that passed the filter, so the note also appears when pads are present but
    // none can be offered.
    if (offered) return;
    ImGui::BeginDisabled();
    ImGui::TextUnformatted(launcher_i18n_text("(no gamepad connected)"));
    ImGui::EndDisabled();
}
