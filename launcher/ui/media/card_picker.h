// cardpicker::*: what the Memory Card Manager's file dialog asks for. A request names a kind
// (card image or single save, open or save) and a start path; setup turns it into the system
// dialog's set-up and pick_request into the launcher's own pickers' request where the system
// has no such dialog. Pure: the caller says whether the start path is a folder.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "launcher/ui/media/media.h"
#include "platform/file_dialog.h"

namespace cardpicker {

enum class Kind : int32_t { OpenCard = 0, SaveCardAs = 1, ExportSave = 2, ImportSave = 3 };

struct Request {
    Kind kind = Kind::OpenCard;
    std::filesystem::path path; // the proposed file, or a folder to start in
};

struct Result {
    std::filesystem::path path; // empty on cancel or failure
    std::string error;          // empty unless the dialog failed
};

constexpr size_t kNameCapacity = 32768; // characters, terminator included
constexpr uint32_t kOpenFlags = 0x81808, kSaveFlags = 0x8080A;

// Throws std::runtime_error when the start path is not valid text.
PlatFileDialog setup(const Request& request, bool path_is_folder);
PickRequest pick_request(const Request& request, bool path_is_folder);
// A save answer of the launcher's pickers: ext added to a name chosen without an extension.
// A desktop dialog asked about the name as typed, so a file that the added extension names and
// that exists (exists says) is refused with *error rather than replaced unasked: empty result.
std::filesystem::path save_answer(const std::filesystem::path& chosen, const std::string& ext,
                                  bool (*exists)(const std::filesystem::path&), std::string* error);
// "The Windows file dialog failed (code N). No card was changed."
std::string failure_text(uint32_t code);

} // namespace cardpicker
