// The in-window file browser: one request at a time, drawn by the shell's modal or the setup
// wizard. The folder's listing comes from the media services, which read a folder once per
// folder and pattern list and again only when it changes, so a huge folder costs a frame only
// the rows it shows.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"

namespace {
// The open request, its typed fields and its message all live here, so opening a second request
// replaces the first.
BuiltinPickerState s_picker;
namespace fs = std::filesystem;

const char* const kTooLong = "The chosen path is too long.";

// Paths travel as UTF-8; the conversion is the same on both targets whatever the code page.
// Text that names no path gives an empty one.
fs::path to_path(const std::string& s) {
    try {
        // A char8_t string makes the path constructor read the bytes as UTF-8; a plain char string
        // would be read in the platform's own narrow encoding.
        return fs::path(std::u8string(s.begin(), s.end()));
    } catch (...) {
        return fs::path();
    }
}

std::string from_path(const fs::path& p) {
    try {
        std::u8string u = p.u8string();
        return std::string(u.begin(), u.end());
    } catch (...) {
        return std::string();
    }
}

std::string parent_of(const std::string& s) { return from_path(to_path(s).parent_path()); }

// An empty path counts as missing without asking the media services.
PathKind kind(const std::string& s) {
    return s.empty() ? PathKind::missing : media_services().path_kind(s);
}

// Null clears the message, and text longer than the field is cut. The "%s" keeps a percent sign in
// a path or pattern from being read as a format.
void set_message(const char* text) {
    std::snprintf(s_picker.message, sizeof s_picker.message, "%s", text ? text : "");
}

// The path a save would write: the typed name taken in the browser's folder, with the
// request's extension when the name has none.
fs::path save_target(const BuiltinPickerState& g) {
    // With folder /home/a and extension "sav", "slot1" becomes /home/a/slot1.sav, while
    // "slot1.bin" keeps its own ending. An absolute name ignores the folder. The extension is
    // stored without its dot.
    const fs::path typed = to_path(g.selected);
    fs::path full = typed.is_absolute() ? typed : to_path(g.folder) / typed;
    // A name that is an existing folder gets no extension, so builtin_picker_action() can report
    // it as a folder instead of saving beside it.
    if (!g.default_ext.empty() && typed.has_filename() && !full.has_extension() &&
        kind(from_path(full)) != PathKind::folder)
        full += "." + g.default_ext;
    return full;
}

// Overwrite holds only for the very path it warned about: any other choice disarms it.
bool armed_now(const BuiltinPickerState& g) {
    // Compares against the final path, extension included, so "slot1" and "slot1.sav" count as the
    // same choice when the default extension is "sav".
    return g.overwrite_armed && g.armed_path == from_path(save_target(g));
}

} // namespace

// The field must hold kPickerPathSize bytes. A path of that length or more is refused because the
// terminating zero would not fit; the field then keeps its old text and the message says why.
bool builtin_picker_set(char* field, const std::string& path) {
    if (path.size() >= kPickerPathSize) {
        set_message(kTooLong);
        return false;
    }
    std::memcpy(field, path.c_str(), path.size() + 1);
    return true;
}

// Picks the first starting place that works: the requested path, the folder of a proposed save,
// the current game file, the AppImage's folder, HOME, then the current directory. The name to
// prefill goes to selected, which may be null and is left alone when there is none.
std::string builtin_picker_start(const LauncherModel* model, const PickRequest& request,
                                 std::string* selected) {
    const MediaServices& sv = media_services();
    std::string start, value;
    if (!request.start_path.empty() && kind(request.start_path) != PathKind::missing) {
        start = request.start_path;
    } else if (request.mode == kPickSave && !request.start_path.empty() &&
               kind(parent_of(request.start_path)) == PathKind::folder) {
        // A proposed new file: its folder, with its name filled in.
        if (selected) *selected = request.start_path;
        return parent_of(request.start_path);
    } else if (model && *launcher_model_rom_path(model) &&
               kind(launcher_model_rom_path(model)) == PathKind::file) {
        start = launcher_model_rom_path(model);
    } else if (sv.env("VORTIQ_APPIMAGE_PATH", &value) && !value.empty() &&
               kind(parent_of(value)) != PathKind::missing) {
        start = parent_of(value);
    } else if (sv.env("HOME", &value)) {
        start = value;
    } else {
        start = sv.current_dir();
    }
    // A start that is a file is split into its folder and a prefilled selection; a folder request
    // has no use for the file name and drops it.
    if (kind(start) == PathKind::file) {
        if (request.mode != kPickFolder && selected) *selected = start;
        start = parent_of(start);
    }
    // HOME is taken above without a check, so a value naming no folder is caught here.
    if (start.empty() || kind(start) != PathKind::folder) start = sv.current_dir();
    return start;
}

void open_builtin_picker(LauncherModel* model, PickRequest request) {
    // A callback still held from an earlier request goes without being called.
    s_picker = BuiltinPickerState{};
    BuiltinPickerState& g = s_picker;
    g.open = true;
    g.mode = request.mode;
    g.in_wizard = request.in_wizard;
    g.patterns = std::move(request.patterns);
    g.filter_text = picker_filter_text(request.filter_label, g.patterns);
    g.on_done = std::move(request.on_done);
    g.default_ext = std::move(request.default_ext);
    // The title may point into the request, so it is copied into the state's own buffer, cut to
    // fit if need be.
    const char* title = !request.title.empty()  ? request.title.c_str()
                        : g.mode == kPickFolder ? "Select folder"
                        : g.mode == kPickSave   ? "Save file"
                                                : "Select file";
    std::snprintf(g.title, sizeof g.title, "%s", title);
    request.patterns = g.patterns;
    std::string selected;
    std::string start = builtin_picker_start(model, request, &selected);
    // A start or prefilled path too long for the fields is left out rather than cut.
    if (!builtin_picker_set(g.folder, start)) g.folder[0] = '\0';
    if (!selected.empty() && !builtin_picker_set(g.selected, selected)) g.selected[0] = '\0';
    g.focus_name_field = true;
}

// Tests against the open request's patterns, so the answer changes with each request. Null is
// treated as an empty path.
bool builtin_picker_matches(const char* path) {
    return picker_matches(path ? path : "", s_picker.patterns);
}

// Ends the request; null tells the callback it was cancelled. The callback is moved out and called
// last, after the reset, so it can open a new picker without having that one wiped.
void builtin_picker_finish(const char* path) {
    std::function<void(const char*)> done = std::move(s_picker.on_done);
    // Held before the reset, since the path may point into the state's own fields.
    std::string held = path ? path : "";
    s_picker = BuiltinPickerState{};
    if (done) done(path ? held.c_str() : nullptr);
}

// Uses the same armed test as builtin_picker_action(), so the button reads "Overwrite" exactly
// when pressing it would replace the warned file.
const char* builtin_picker_action_label() {
    if (s_picker.mode == kPickFolder) return "Use this folder";
    if (s_picker.mode == kPickSave) return armed_now(s_picker) ? "Overwrite" : "Save here";
    return "Use selected file";
}

// Checks the current choice. True means out holds the accepted path; false leaves out untouched
// and puts the reason in the message. It does not close the picker, which is left to the caller.
bool builtin_picker_action(std::string* out) {
    BuiltinPickerState& g = s_picker;
    std::string folder = g.folder;
    if (g.mode == kPickFolder) {
        if (kind(folder) != PathKind::folder) {
            set_message("Open an existing folder first.");
            return false;
        }
        *out = folder;
        return true;
    }
    fs::path typed = to_path(g.selected);
    // A name typed without a folder is taken in the browser's folder, in both file modes.
    fs::path full = typed.is_absolute() ? typed : to_path(folder) / typed;
    std::string path = from_path(full);
    if (g.mode == kPickSave) {
        // A name ending in a separator, such as "saves/", has no file name part and is refused
        // like an empty one.
        if (!g.selected[0] || !typed.has_filename()) {
            set_message("Type a file name to save as.");
            return false;
        }
        // The check below must see the file that will be written, extension included.
        full = save_target(g);
        path = from_path(full);
        // The typed name may carry folders of its own, as in "old/slot1", so the parent checked
        // can differ from the folder being shown.
        std::string parent = full.has_parent_path() ? from_path(full.parent_path()) : folder;
        if (kind(parent) != PathKind::folder) {
            set_message("That folder does not exist.");
            return false;
        }
        const PathKind there = kind(path);
        if (there == PathKind::folder) {
            g.overwrite_armed = false;
            set_message("That is a folder. Type a file name to save as.");
            return false;
        }
        // The first press on an existing file only arms the overwrite and warns. A second press
        // with the same path finds it armed and goes through; a changed path warns afresh.
        if (there != PathKind::missing && !armed_now(g)) {
            g.overwrite_armed = true;
            g.armed_path = path;
            set_message("That file already exists. Press Overwrite to replace it.");
            return false;
        }
        *out = path;
        return true;
    }
    // The patterns are tested here as well as in the listing, since a name typed by hand never
    // passed through the listing's filter.
    if (g.selected[0] && kind(path) == PathKind::file && builtin_picker_matches(path.c_str())) {
        *out = path;
        return true;
    }
    if (!g.filter_text.empty()) {
        char text[sizeof g.message];
        std::snprintf(text, sizeof text, "Select an existing file matching: %s",
                      g.filter_text.c_str());
        set_message(text);
    } else {
        set_message("Select an existing file of the right type.");
    }
    return false;
}

// Must run inside an open ImGui window. Pass close_popup only when that window is a popup, because
// it closes the current one once the request ends.
void draw_builtin_rom_picker_contents(const LauncherTheme& th, bool close_popup) {
    BuiltinPickerState& g = s_picker;
    if (!g.open) return;
    const MediaServices& sv = media_services();
    ImGui::PushID("builtin_picker");
    {
        ThemeScope s;
        s.text(th.accent);
        ImGui::TextUnformatted(g.title);
    }
    {
        ThemeScope s;
        s.text(th.text_muted);
        ImGui::TextUnformatted("Built-in browser (no desktop file-picker service required)");
        if (!g.filter_text.empty()) ImGui::Text("Showing: %s", g.filter_text.c_str());
    }
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_i18n_text("Folder"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(500);
    // With this flag the field returns true only on Enter, so a half-typed folder does not raise
    // the error at each keystroke.
    if (ImGui::InputText("##builtin_picker_directory", g.folder, sizeof g.folder,
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        if (kind(g.folder) == PathKind::folder)
            g.message[0] = '\0';
        else
            set_message("That folder does not exist or cannot be opened.");
    }
    if (plain_button("Up", ImVec2(82, 30))) {
        // At a relative name with no parent the result is empty and nothing moves. The selection
        // is cleared only once the folder has really changed, as it belonged to the one being
        // left.
        std::string up = parent_of(g.folder);
        if (!up.empty() && builtin_picker_set(g.folder, up)) {
            g.selected[0] = '\0';
            g.message[0] = '\0';
        }
    }
    ImGui::SameLine();
    if (plain_button("Home", ImVec2(82, 30))) {
        std::string home;
        if (sv.env("HOME", &home) && builtin_picker_set(g.folder, home)) {
            g.selected[0] = '\0';
            g.message[0] = '\0';
        }
    }

    // Fetched after the folder field and the Up and Home buttons, so a move made in this frame
    // already shows its new entries.
    const FolderListing* listing = sv.listing(g.folder, g.mode, g.patterns);
    // A message that is already up is kept, so the more specific reason is not replaced by this
    // one.
    if (listing->failed && !g.message[0]) set_message("Unable to open this folder.");
    // A click is only noted inside the loop and acted on after the child window ends, so the
    // folder does not change while its entries are still being drawn.
    std::string clicked;
    bool clicked_folder = false;
    if (ImGui::BeginChild("##builtin_picker_entries", ImVec2(0, 300), ImGuiChildFlags_Borders)) {
        if (!listing->ready) {
            ThemeScope s;
            s.text(th.text_muted);
            ImGui::TextUnformatted("Reading this folder...");
        }
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(listing->entries.size()));
        std::string label;
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const PickerEntry& e = listing->entries[static_cast<size_t>(i)];
                label.assign(e.folder ? "[Folder] " : "");
                label += e.label;
                // The full path serves as the id, so entries with equal labels stay separate.
                ImGui::PushID(e.path.c_str());
                bool shown_selected = !e.folder && e.path == g.selected;
                if (ImGui::Selectable(label.c_str(), shown_selected,
                                      ImGuiSelectableFlags_AllowDoubleClick)) {
                    clicked = e.path;
                    clicked_folder = e.folder;
                }
                ImGui::PopID();
            }
        }
    }
    // EndChild is required even when BeginChild returned false.
    ImGui::EndChild();
    if (!clicked.empty()) {
        // Any click disarms, even one on the very file that was warned about, so the warning has
        // to be given again.
        g.overwrite_armed = false;
        // A folder click enters that folder and a file click fills the name field. If the path is
        // too long, neither field changes and the message set by the call stays up.
        if (builtin_picker_set(clicked_folder ? g.folder : g.selected, clicked)) {
            if (clicked_folder) g.selected[0] = '\0';
            g.message[0] = '\0';
        }
    }

    if (g.mode != kPickFolder) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(g.mode == kPickSave ? "Save as" : "File");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1);
        if (g.focus_name_field) {
            // Asked once per request; the flag is dropped at once so that the name field does not
            // take focus back on later frames.
            ImGui::SetKeyboardFocusHere();
            g.focus_name_field = false;
        }
        if (ImGui::InputText("##builtin_picker_selected", g.selected, sizeof g.selected))
            g.overwrite_armed = false;
    }
    // Any other path than the one warned about (a folder typed, Up, Home) disarms Overwrite.
    if (g.overwrite_armed && !armed_now(g)) {
        g.overwrite_armed = false;
        g.message[0] = '\0';
    }
    if (g.message[0]) {
        ThemeScope s;
        s.text(th.warn);
        ImGui::TextWrapped("%s", g.message);
    }
    ImGui::Dummy(ImVec2(0, 6));
    // The outcome is held until everything is drawn and the id stack is popped, since finishing
    // resets the state that g refers to and runs the caller's callback.
    bool finish = false;
    std::string chosen;
    if (plain_button(builtin_picker_action_label(), ImVec2(180, 34)))
        finish = builtin_picker_action(&chosen);
    ImGui::SameLine();
    bool cancel = plain_button(launcher_i18n_text("Cancel"), ImVec2(110, 34));
    ImGui::PopID();
    if (finish || cancel) {
        // The popup is closed first, while it is still the current one; the callback may go on to
        // change what is open.
        if (close_popup) ImGui::CloseCurrentPopup();
        builtin_picker_finish(finish ? chosen.c_str() : nullptr);
    }
}

// Gives out the live state, not a copy, so writes through it affect the next frame and a later
// request overwrites what it refers to.
BuiltinPickerState& builtin_picker() { return s_picker; }
