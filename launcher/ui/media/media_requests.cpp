// The requests behind the buttons that choose the game's own media: each builds one
// PickRequest and hands the chosen path to one model operation. Cancel changes nothing.
#include <utility>

#include "launcher/model/model.h"
#include "launcher/ui/media/media.h"

namespace {
// Copies the patterns into strings the request owns, so it does not lean on the host's array once
// built. A null array gives an empty list and null entries are skipped: {"*.a", null, "*.b"} with
// count 3 yields two patterns.
std::vector<std::string> pattern_list(const char* const* patterns, int count) {
    std::vector<std::string> out;
    if (!patterns) return out;
    for (int i = 0; i < count; ++i)
        if (patterns[i]) out.emplace_back(patterns[i]);
    return out;
}

// Null and empty paths are answered here, before the path service is asked; a folder does not
// count as a file.
bool is_file(const char* path) {
    return path && *path && media_services().path_kind(path) == PathKind::file;
}
} // namespace

// Only fills in the request: nothing opens, and on_done is left for request_rom_picker and
// request_disc_slot_picker to set. The model may be null; the start path can then come only from
// the environment hint.
PickRequest rom_pick_request(const LauncherModel* model, const char* title,
                             const char* const* patterns, int count, const char* label,
                             bool in_wizard) {
    PickRequest r;
    r.mode = kPickOpen;
    r.title = title && *title ? title : "Select game file";
    r.patterns = pattern_list(patterns, count);
    r.filter_label = label ? label : "";
    std::string hint;
    // The current ROM wins while it is still a file. Otherwise the hint is tried under the same
    // test, and if both fail start_path stays empty.
    if (model && is_file(launcher_model_rom_path(model)))
        r.start_path = launcher_model_rom_path(model);
    else if (media_services().env("VORTIQ_DISC_HINT", &hint) && is_file(hint.c_str()))
        r.start_path = hint;
    r.in_wizard = in_wizard;
    return r;
}

void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns,
                        int count, const char* label, bool in_wizard) {
    PickRequest r = rom_pick_request(model, title, patterns, count, label, in_wizard);
    // The callback holds the bare model pointer, so the model must still exist when the picker
    // answers. A null path is a cancel.
    r.on_done = [model](const char* path) {
        if (path) launcher_model_set_rom(model, path);
    };
    ui_pick(model, std::move(r));
}

void request_disc_slot_picker(LauncherModel* model, int slot, const char* title,
                              const char* const* patterns, int count, const char* label,
                              bool in_wizard) {
    // A disc slot starts from the same place as the ROM picker, not from the path the slot already
    // holds.
    PickRequest r = rom_pick_request(model, title, patterns, count, label, in_wizard);
    r.on_done = [model, slot](const char* path) {
        if (path) launcher_model_set_disc_path(model, slot, path);
    };
    ui_pick(model, std::move(r));
}

PickRequest bios_pick_request(const LauncherModel* model, const char* title, bool in_wizard) {
    PickRequest r;
    r.mode = kPickOpen;
    r.title = title && *title ? title : "Select BIOS file";
    // The host's label is used only together with the host's patterns, so it can't end up
    // describing the default ones. Patterns without a label get "BIOS image"; a null array or a
    // count of 0 brings in the whole default pair.
    if (model && model->host.bios_picker_patterns && model->host.bios_picker_pattern_count > 0) {
        r.patterns =
            pattern_list(model->host.bios_picker_patterns, model->host.bios_picker_pattern_count);
        r.filter_label =
            model->host.bios_picker_label ? model->host.bios_picker_label : "BIOS image";
    } else {
        r.patterns = {"*.bin", "*.rom"};
        r.filter_label = "BIOS image (.bin .rom)";
    }
    if (model && model->settings.bios_path[0]) r.start_path = model->settings.bios_path;
    r.in_wizard = in_wizard;
    return r;
}

void request_bios_picker(LauncherModel* model, const char* title, bool in_wizard) {
    PickRequest r = bios_pick_request(model, title, in_wizard);
    r.on_done = [model](const char* path) {
        if (path) launcher_model_request_bios_path(model, path);
    };
    ui_pick(model, std::move(r));
}

PickRequest system_media_request(const LauncherModel* model, bool folder) {
    PickRequest r;
    // A folder request returns before the patterns and label are set, since those filter files.
    if (folder) {
        r.mode = kPickFolder;
        r.title = "Select extracted system folder";
        return r;
    }
    r.mode = kPickOpen;
    r.title = "Select system NAND backup";
    if (model) {
        r.patterns =
            pattern_list(model->host.system_media_patterns, model->host.system_media_pattern_count);
        if (model->host.system_media_label) r.filter_label = model->host.system_media_label;
    }
    // Testing the finished label covers a null model, a null host label and an empty one alike.
    if (r.filter_label.empty()) r.filter_label = "System backup";
    return r;
}

// Folder and backup file differ only in how they are picked; both paths go to the same prepare
// operation.
void request_system_media(LauncherModel* model, bool folder) {
    PickRequest r = system_media_request(model, folder);
    r.on_done = [model](const char* path) {
        if (path) launcher_model_start_prepare_disc(model, path);
    };
    ui_pick(model, std::move(r));
}

PickRequest dlc_pick_request(const LauncherModel* model) {
    PickRequest r;
    r.mode = kPickOpen;
    r.title = "Select DLC pack";
    if (model) {
        r.patterns = pattern_list(model->host.dlc_patterns, model->host.dlc_pattern_count);
        if (model->host.dlc_label) r.filter_label = model->host.dlc_label;
        if (model->host.dlc_path) r.start_path = model->host.dlc_path;
    }
    if (r.filter_label.empty()) r.filter_label = "DLC pack";
    return r;
}

void request_dlc_picker(LauncherModel* model) {
    // The null test must come first because the other two read through the model. No picker opens
    // while a preparation is running or when the host has no DLC job.
    if (!model || !model->host.dlc_job_fn || model->jobs.prep_running) return;
    PickRequest r = dlc_pick_request(model);
    // The model ignores a cancel (null) itself.
    r.on_done = [model](const char* path) { launcher_model_import_dlc(model, path); };
    ui_pick(model, std::move(r));
}
