// The card file dialog and the frame loop's service of the manager's queued request.
#include "launcher/shell/card_dialog.h"

#include <system_error>

#include "launcher/shell/pickers.h"
#include "launcher/ui/media/card_manager.h"
#include "platform/utf.h"

namespace {

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

bool exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) || ec.value() != 0;
}

} // namespace

namespace cardpicker {

Result choose(const Request& request, DialogFn dialog, ErrorFn extended_error) {
    const PlatFileDialog setup_ = setup(request, is_folder(request.path));
    std::string chosen;
    if ((dialog ? dialog : plat_file_dialog)(setup_, &chosen)) return {plat_path(chosen), {}};
    const uint32_t code = extended_error ? extended_error() : 0;
    if (code == 0) return {};
    return {{}, failure_text(code)};
}

} // namespace cardpicker

void launcher_card_dialog_pump(LauncherModel* model) {
    using namespace card_manager_ui;
    Picker p;
    if (!take_picker(&p)) return;
    const uint64_t from = generation();
    const cardpicker::Request request{p.kind, p.start};
    try {
#ifdef _WIN32
        if (launcher_native_file_picker_available()) {
            const cardpicker::Result r =
                cardpicker::choose(request, nullptr, plat_file_dialog_error);
            picker_answer(from, p.callback, r.path, r.error);
            return;
        }
#endif
        // The desktop runs one dialog at a time and drops a second request unanswered, which
        // would leave this one waiting for good.
        if (ui_pick_desktop_pending())
            throw card_manager_ui::CardError("A file selection is already pending");
        PickRequest pick = cardpicker::pick_request(request, is_folder(request.path));
        const bool save = pick.mode == kPickSave;
        const std::string ext = cardpicker::setup(request, false).default_ext;
        pick.on_done = [from, callback = p.callback, save, ext](const char* chosen) {
            std::filesystem::path path = chosen ? plat_path(chosen) : std::filesystem::path();
            // The system dialog adds its default extension to a name typed without one.
            std::string error;
            if (save) path = cardpicker::save_answer(path, ext, exists, &error);
            picker_answer(from, callback, path, error);
        };
        state().picker.waiting = true;
        ui_pick(model, std::move(pick));
    } catch (const std::exception& e) {
        state().picker.waiting = false;
        state().notice = e.what();
    }
}
