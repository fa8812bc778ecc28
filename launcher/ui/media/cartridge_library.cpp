// The "Cartridges" section of the netplay room: the host's cartridge library with a Browse per
// slot, the player's cartridge and its battery save (the Transfer Pak cartridge save in that
// mode). Every frame reads the host's table again and writes every choice back to it.
#include <imgui.h>

#include <cstdio>

#include "launcher/api/cartridge.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/media/media_draw.h"

namespace {

// Draws a browse row for each slot the host's table returns and, below the rows, either the host's
// own account of the chosen game or a combo with a save picker. draw_cartridge_library takes the
// table from m->host.pak_service and gives up without a get function; game_choice runs only when
// the table has no game_and_save. Both read entries through get into a Slot, and both loops skip
// an index it fails for. Choices go straight back through the table's select, set_cartridge and
// set_save, so no copy of the selection is kept here.
struct Slot {
    char name[96];
    char path[4096];
    int32_t verified;
};

// The last byte of each buffer is forced to zero after a successful call, so a host that fills a
// buffer whole still leaves a terminated string.
bool get(const VortiqLauncherCCartridgeLibrary* lib, int index, Slot* s) {
    s->name[0] = s->path[0] = '\0';
    s->verified = 0;
    if (!lib->get(lib->user_data, index, s->name, sizeof s->name, s->path, sizeof s->path,
                  &s->verified))
        return false;
    s->name[sizeof s->name - 1] = '\0';
    s->path[sizeof s->path - 1] = '\0';
    return true;
}

void wrapped(const char* text) {
    if (!text) return;
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

void game_choice(LauncherModel* m, const VortiqLauncherCCartridgeLibrary* lib) {
    const int selection = lib->selection ? lib->selection(lib->user_data) : 0;
    Slot s{};
    const char* preview = "No cartridge";
    // Selection 0 stands for no cartridge and n for slot n - 1: a selection of 3 reads index 2.
    if (selection > 0 && get(lib, selection - 1, &s)) preview = s.name;
    // Copied because preview may point into s.name, which the loop below overwrites.
    std::string shown = preview;
    if (ImGui::BeginCombo("My game", shown.c_str())) {
        if (ImGui::Selectable("No cartridge", selection == 0) && lib->select)
            lib->select(lib->user_data, 0);
        for (int i = 0; i < lib->count; ++i) {
            if (!get(lib, i, &s)) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(s.name, selection == i + 1) && lib->select)
                lib->select(lib->user_data, i + 1);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // selection was read before the combo, so a cartridge picked just now gets its save lines on
    // the next frame.
    if (selection == 0) return;
    const char* save = lib->save_path ? lib->save_path(lib->user_data) : nullptr;
    const bool has_save = save && save[0];
    if (lib->tpak_mode) {
        ImGui::TextUnformatted("My Transfer Pak cartridge save");
        wrapped(has_save ? save : "Select your Game Boy cartridge's battery save");
    } else if (has_save) {
        ImGui::Text("My save: %s", save);
    } else {
        ImGui::TextUnformatted("Select a battery save");
    }
    if (plain_button(lib->tpak_mode ? "Select Transfer Pak save" : "Select my save"))
        ui_pick_file(
            m,
            lib->tpak_mode ? "Select your Transfer Pak cartridge save" : "Select your battery save",
            {"*.sav", "*.srm"}, "Game Boy battery save", [m](const char* p) {
                // The table is looked up again when the picker answers, not captured with the
                // callback.
                auto* l = static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
                if (p && l && l->set_save) l->set_save(l->user_data, p);
            });
}

} // namespace

void draw_cartridge_library(LauncherModel* m, bool always_open) {
    if (!m) return;
    auto* lib = static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
    if (!lib || !lib->get) return;
    ImGui::PushID("room_cartridges");
    if (!always_open && !ImGui::CollapsingHeader("Cartridges", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The early return has to pop the id pushed above, or the id stack stays unbalanced.
        ImGui::PopID();
        return;
    }
    const bool busy = lib->busy && lib->busy(lib->user_data);
    ImGui::BeginDisabled(busy);
    Slot s{};
    for (int i = 0; i < lib->count; ++i) {
        if (!get(lib, i, &s)) continue;
        // The rows share the label "Browse", so the index keeps their button ids apart.
        ImGui::PushID(i);
        ImGui::Text("%s: %s", s.name, s.verified ? "Verified" : "Select cartridge");
        ImGui::SameLine();
        if (ImGui::SmallButton("Browse"))
            ui_pick_file(m, s.name, {"*.gb", "*.gbc"}, "Game Boy cartridge", [m, i](const char* p) {
                auto* l = static_cast<const VortiqLauncherCCartridgeLibrary*>(m->host.pak_service);
                if (p && l && l->set_cartridge) l->set_cartridge(l->user_data, i, p);
            });
        ImGui::PopID();
    }
    if (lib->game_and_save) {
        ImGui::Spacing();
        ImGui::TextUnformatted("My game and save");
        const char* text = lib->game_and_save(lib->user_data);
        wrapped(text ? text : "");
    } else {
        game_choice(m, lib);
    }
    wrapped("Cartridge saves are updated only when you disconnect.");
    wrapped(lib->note && lib->note[0] ? lib->note : nullptr);
    ImGui::EndDisabled();
    // Comes after EndDisabled so the status text is not dimmed while the host is busy.
    if (lib->status) wrapped(lib->status(lib->user_data));
    ImGui::PopID();
}
