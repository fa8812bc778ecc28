// The card of a controller the host fixes to a port: its device choice, notes, microphone boost
// and the host's microphone test, polled every frame while the card shows.
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "launcher/api/peripheral.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"

namespace {
const char* tr(const char* text) { return launcher_i18n_text(text); }
bool given(const char* text) { return text && text[0]; }
} // namespace

// An empty list gives 0, which is not a valid index there, so callers must test the count before
// indexing. With three entries, 5 becomes 2 and -1 becomes 0.
int32_t fixed_choice_clamped(int32_t value, int32_t count) {
    return count > 0 ? std::clamp(value, 0, count - 1) : 0;
}

// The card sends op 0 each frame to poll, 1 to start and 2 to stop. The host fills the two texts,
// so their last bytes are set to zero before they are read as strings. Without a test function the
// status is left as it was.
void fixed_mic_test(const VortiqLauncherCFixedController& fc, int32_t op, int32_t choice,
                    VortiqLauncherCMicTestStatus* status) {
    if (!fc.test || !status) return;
    fc.test(fc.user_data, op, choice, status);
    status->message[sizeof status->message - 1] = 0;
    status->note[sizeof status->note - 1] = 0;
}

void draw_fixed_controller(const VortiqLauncherCFixedController& fc, const LauncherTheme& th,
                           float width, const ScreenPictures& pictures) {
    if (ImGui::BeginChild("fixed_controller", ImVec2(width, 0),
                          ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY)) {
        eyebrow_tracked(tr(fc.title ? fc.title : ""));
        const LauncherTexture picture = pictures.fixed_controller;
        if (picture.id) {
            image_fit_centered(picture, 120, 78, ImGui::GetContentRegionAvail().x);
            ImGui::Dummy(ImVec2(0, 6));
        }
        const float a = ImGui::GetContentRegionAvail().x;
        if (fc.choice_labels && fc.choice_count > 0 && fc.current_choice) {
            if (given(fc.choice_heading))
                ImGui::TextColored(vez_vec4(th.text_muted), "%s", tr(fc.choice_heading));
            // Clamping comes before the labels are indexed, and the result is written back through
            // the host's pointer even if the user touches nothing.
            const int32_t current = fixed_choice_clamped(*fc.current_choice, fc.choice_count);
            *fc.current_choice = current;
            const char* preview = fc.choice_labels[current] ? fc.choice_labels[current] : "";
            ImGui::SetNextItemWidth(a);
            if (ImGui::BeginCombo("##fixed_device_choice", preview)) {
                for (int32_t i = 0; i < fc.choice_count; ++i) {
                    // Host labels may repeat or be empty, so the index supplies the ID that tells
                    // the entries apart.
                    ImGui::PushID(i);
                    const char* label = fc.choice_labels[i] ? fc.choice_labels[i] : "";
                    if (ImGui::Selectable(label, i == current)) *fc.current_choice = i;
                    if (i == current) ImGui::SetItemDefaultFocus();
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
        }
        if (given(fc.note)) ImGui::TextColored(vez_vec4(th.text_muted), "%s", tr(fc.note));
        if (given(fc.description)) ImGui::TextWrapped("%s", tr(fc.description));
        if (fc.mic_boost_db) {
            ImGui::Spacing();
            ImGui::TextColored(vez_vec4(th.text_muted), "%s", tr("Microphone boost"));
            ImGui::SetNextItemWidth(a);
            ImGui::SliderInt("##fixed_input_gain", fc.mic_boost_db, 0, 30, "+%d dB");
            *fc.mic_boost_db = std::clamp(*fc.mic_boost_db, 0, 30);
        }
        if (fc.test) {
            VortiqLauncherCMicTestStatus status{};
            const int32_t choice = fc.current_choice ? *fc.current_choice : 0;
            // Polling before the button is drawn gives it the right caption for this frame.
            fixed_mic_test(fc, 0, choice, &status);
            ImGui::Spacing();
            // Kept apart from status because a press below refills that record. Caption, op and
            // bar follow the polled state, while the note and message already show the host's
            // answer to the press.
            const bool running = status.running != 0;
            if (plain_button(tr(running ? "Stop microphone test" : "Test microphone")))
                fixed_mic_test(fc, running ? 2 : 1, choice, &status);
            if (running)
                ImGui::ProgressBar(
                    std::isfinite(status.level) ? std::clamp(status.level, 0.0f, 1.0f) : 0.0f,
                    ImVec2(-1, 10), "");
            if (status.note[0]) ImGui::TextColored(vez_vec4(th.text_muted), "%s", status.note);
            if (status.message[0]) ImGui::TextWrapped("%s", status.message);
        }
    }
    ImGui::EndChild();
}
