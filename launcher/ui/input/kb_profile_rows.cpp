// The keyboard profile strip of the controller page: pick a saved set of the player's keys,
// load it, save the keys under a name, rename or delete a profile, see which profile the keys
// match, and load a keys file from anywhere. Every result becomes a timed note.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "launcher/input/kb_adapters.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"
#include "launcher/ui/media/media.h"
#include "platform/text_copy.h"

namespace {

// Draws the keyboard profile strip and its dialogs from one shared state, g_kb_profiles.
// draw_kb_profile_row refreshes that state through kb_profile_read when it is dirty, belongs to
// another player or the key stamp has changed. Buttons call the launcher_binds_* operations and
// pass the result code to kb_profile_note, which sets the timed message and marks the state dirty,
// so the next drawn row reads the list again. Loading a file has its own result flag and timer.
// Players are 0-based here and passed on as player + 1.
constexpr int kMaxNames = 64;
constexpr double kNoteSeconds = 3.0;

// One strip at a time: it serves whichever player's page is drawn.
struct KbProfiles {
    // No page has player -1, so the first row drawn always counts as a change of player.
    int player = -1;
    // The key stamp from the last read; a different one means the keys changed and in_use may be
    // out of date.
    uint32_t stamp = 0;
    bool dirty = true;
    VuiKbpName names[kMaxNames] = {};
    int count = 0;
    // The combo's choice, which Load, Rename and Delete act on. It may differ from in_use, the
    // profile the current keys match.
    char selected[kKbpNameMax + 1] = "";
    char in_use[kKbpNameMax + 1] = "";
    // Shared by the save and rename dialogs; the button that opens either one fills it first.
    char name_edit[kKbpNameMax + 1] = "";
    bool save_open = false, rename_open = false, delete_open = false;
    char note[200] = "";
    bool note_error = false;
    double note_until = 0;
};
KbProfiles g_kb_profiles;
bool s_kb_profile_load_ok = false;
double s_kb_profile_loaded_until = 0;

const char* tr(const char* text) { return launcher_i18n_text(text); }

// Without a Dear ImGui context the time reads as 0, so a note can be set before or without any
// drawing.
double now() { return ImGui::GetCurrentContext() ? ImGui::GetTime() : 0; }

void text_in(const VezColor& colour, const char* text) {
    ThemeScope scope;
    scope.text(colour);
    ImGui::TextUnformatted(text);
}

bool is_default(const char* name) { return kb_profile_same_name(name, "Default"); }

// Ignores the case of A-Z. The index holds only until the next kb_profile_read, which rewrites the
// names.
int listed(const char* name) {
    const KbProfiles& s = g_kb_profiles;
    for (int i = 0; i < s.count; ++i)
        if (kb_profile_same_name(s.names[i], name)) return i;
    return -1;
}

// Starts a modal once its flag is set; true while it is open.
bool modal(const char* title, bool* open) {
    // The flag asks for the popup and OpenPopup is called once, while it is not open yet.
    // BeginPopupModal clears the flag itself when the title bar's close button is used. After a
    // true result the caller must call EndPopup.
    if (*open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    if (!*open) return false;
    const ImGuiViewport* v = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(v->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal(title, open, ImGuiWindowFlags_AlwaysAutoResize)) return false;
    return true;
}

// Both steps are needed: with the flag left set, modal would open the popup again on the next
// frame.
void close(bool* open) {
    *open = false;
    ImGui::CloseCurrentPopup();
}

bool action_button(const char* label, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    const bool pressed = plain_button(tr(label), ImVec2(120, 0));
    ImGui::EndDisabled();
    return pressed && enabled;
}

void save_dialog(LauncherModel* m, const LauncherTheme& th, int player) {
    KbProfiles& s = g_kb_profiles;
    if (!modal(tr("Save keyboard profile"), &s.save_open)) return;
    char line[160];
    std::snprintf(line, sizeof line, tr("Save Player %d's keys as a profile. Every game lists it."),
                  player + 1);
    ImGui::TextUnformatted(line);
    char name[kKbpNameMax + 1];
    const bool ok =
        kb_profile_name_box(th, "##kb_profile_save", name,
                            tr("A profile of that name exists. Saving replaces its keys."), true);
    // A clash is not refused here: it turns the button into "Replace" and passes the overwrite
    // flag to the save.
    const int match = ok ? listed(name) : -1;
    if (action_button(match >= 0 ? "Replace" : "Save", ok)) {
        const int code = launcher_binds_kb_profile_save_as(m, player + 1, name, match >= 0);
        // On a replace the listed spelling is kept: typing "arrows" over a listed "Arrows" selects
        // "Arrows".
        if (code == kKbpDone) plat_text_copy(s.selected, match >= 0 ? s.names[match] : name);
        kb_profile_note(code, tr("Profile saved"), name);
        // Closes on failure too; the note then carries the reason.
        close(&s.save_open);
    }
    ImGui::SameLine();
    if (plain_button(tr("Cancel"), ImVec2(120, 0))) close(&s.save_open);
    ImGui::EndPopup();
}

void rename_dialog(LauncherModel* m, const LauncherTheme& th) {
    KbProfiles& s = g_kb_profiles;
    if (!modal(tr("Rename keyboard profile"), &s.rename_open)) return;
    char line[160];
    std::snprintf(line, sizeof line, tr("New name for the profile \"%s\":"), s.selected);
    ImGui::TextUnformatted(line);
    char name[kKbpNameMax + 1];
    const bool ok = kb_profile_name_box(th, "##kb_profile_rename", name,
                                        tr("A profile of that name exists."), false);
    if (action_button("Rename", ok)) {
        const int code = launcher_binds_kb_profile_rename(m, s.selected, name);
        // The selection must follow the new name before the list is read again. Otherwise the old
        // name would no longer be found and the selection would fall back to the name in use.
        if (code == kKbpDone) plat_text_copy(s.selected, name);
        kb_profile_note(code, tr("Profile renamed"), name);
        close(&s.rename_open);
    }
    ImGui::SameLine();
    if (plain_button(tr("Cancel"), ImVec2(120, 0))) close(&s.rename_open);
    ImGui::EndPopup();
}

void delete_dialog(LauncherModel* m, const LauncherTheme& th) {
    KbProfiles& s = g_kb_profiles;
    if (!modal(tr("Delete keyboard profile?"), &s.delete_open)) return;
    char line[160];
    std::snprintf(line, sizeof line, tr("Delete the profile \"%s\"? Every game loses it."),
                  s.selected);
    ImGui::TextUnformatted(line);
    text_in(th.text_muted, tr("The keys in use do not change."));
    if (action_button("Delete", true)) {
        char name[kKbpNameMax + 1];
        plat_text_copy(name, s.selected);
        // The selection still holds the deleted name here. The note marks the state dirty, and the
        // next read, no longer finding that name, moves to the name in use or "Default".
        kb_profile_note(launcher_binds_kb_profile_delete(m, name), tr("Profile deleted"), name);
        close(&s.delete_open);
    }
    ImGui::SameLine();
    if (plain_button(tr("Cancel"), ImVec2(120, 0))) close(&s.delete_open);
    ImGui::EndPopup();
}

// Moves the cursor onto a new line when an item of width w does not fit after the gap.
void same_line_or_wrap(float gap, float w) {
    // The space left can only be measured after SameLine has moved the cursor; NewLine then undoes
    // that move when the item is too wide.
    ImGui::SameLine(0, gap);
    if (w > ImGui::GetContentRegionAvail().x) ImGui::NewLine();
}

} // namespace

bool kb_profile_same_name(const char* a, const char* b) {
    // A null name equals nothing, not even another null.
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    // The loop stops at the shorter name's end, so this is true only when both ended: "Arrow"
    // against "Arrows" compares the terminator with 's' and fails.
    return *a == *b;
}

// Only success uses action and name, as in "Profile saved: Arrows"; any code without a case of its
// own gets the general read or write message.
std::string kb_profile_note_text(int code, const char* action, const char* name) {
    switch (code) {
    case kKbpDone: return std::string(action ? action : "") + ": " + (name ? name : "");
    case kKbpBadName: return tr("Not a profile name.");
    case kKbpReserved: return tr("Default is built in. It cannot be replaced, renamed or deleted.");
    case kKbpExists: return tr("A profile of that name exists.");
    case kKbpNotFound: return tr("That profile is no longer in the folder.");
    case kKbpUnreadable: return tr("That file holds no keys; keys unchanged.");
    default: return tr("The profile could not be read or written.");
    }
}

KbNameVerdict kb_profile_name_verdict(int check, bool empty, bool conflict, bool allow_existing) {
    // The order sets the priority: an empty field is reported as empty whatever the check
    // returned, and a reserved name is refused before allow_existing can let it through as a
    // replacement.
    if (empty) return KbNameVerdict::empty;
    if (check == 2) return KbNameVerdict::reserved;
    if (check != 0) return KbNameVerdict::invalid;
    if (conflict) return allow_existing ? KbNameVerdict::exists_ok : KbNameVerdict::exists_refused;
    return KbNameVerdict::ok;
}

void kb_profile_selection(const VuiKbpName* names, int count, const char* selected,
                          bool same_player, const char* in_use, char* out, size_t size) {
    // A selection belongs to the player it was made for; on a change of player it is dropped, even
    // if the name is still listed.
    if (same_player && selected)
        for (int i = 0; i < count; ++i)
            if (kb_profile_same_name(names[i], selected)) {
                plat_text_copy(out, size, names[i]);
                return;
            }
    plat_text_copy(out, size, in_use && in_use[0] ? in_use : "Default");
}

// A note set at second 10 shows until second 13, and a newer one replaces it at once. The state is
// marked dirty on failures as well, since the list may no longer match the folder.
void kb_profile_note(int code, const char* action, const char* name) {
    KbProfiles& s = g_kb_profiles;
    plat_text_copy(s.note, kb_profile_note_text(code, action, name).c_str());
    s.note_error = code != kKbpDone;
    s.note_until = now() + kNoteSeconds;
    s.dirty = true;
}

void kb_profile_read(LauncherModel* m, int player) {
    KbProfiles& s = g_kb_profiles;
    s.count = launcher_binds_kb_profile_list(m, s.names, kMaxNames);
    // A negative count is treated as an empty list, which keeps the loops over names valid.
    if (s.count < 0) s.count = 0;
    // Cleared first, so the previous player's name cannot remain if the call writes nothing.
    s.in_use[0] = '\0';
    launcher_binds_kb_profile_in_use(m, player + 1, s.in_use, sizeof s.in_use);
    // A separate buffer, because kb_profile_selection reads s.selected while it writes its result.
    char selection[kKbpNameMax + 1];
    kb_profile_selection(s.names, s.count, s.selected, s.player == player, s.in_use, selection,
                         sizeof selection);
    plat_text_copy(s.selected, selection);
    // Set only after the comparison above, which needs the player of the previous read.
    s.player = player;
    s.stamp = launcher_binds_kb_keys_stamp(m, player + 1);
    s.dirty = false;
}

bool kb_profile_name_box(const LauncherTheme& th, const char* id, char* out, const char* exists,
                         bool allow_existing) {
    KbProfiles& s = g_kb_profiles;
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(320);
    ImGui::InputText(id, s.name_edit, sizeof s.name_edit);
    // Trims a view and leaves the edit buffer alone, so a space typed in the middle of writing a
    // name is not taken away. "  My keys " gives "My keys" in out.
    std::string_view text = s.name_edit;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    plat_text_copy(out, kKbpNameMax + 1, text);
    const int match = listed(out);
    // When existing names are refused, as in a rename, the selected profile itself does not count
    // as a clash. That lets "arrows" be renamed to "Arrows".
    const bool conflict =
        match >= 0 && (allow_existing || !kb_profile_same_name(s.names[match], s.selected));
    // Checks the trimmed name in out, the same text the caller will use. Each verdict draws one
    // text item under the field, and the result enables or disables the dialog's action button.
    switch (
        kb_profile_name_verdict(vui_kbp_check_name(out), text.empty(), conflict, allow_existing)) {
    case KbNameVerdict::empty: text_in(th.warn, ""); return false;
    case KbNameVerdict::reserved:
        text_in(th.warn, tr("Default is built in and cannot be replaced."));
        return false;
    case KbNameVerdict::invalid:
        text_in(th.warn, tr("Use letters, digits, spaces and - _ . ( ) +  (32 at most)."));
        return false;
    case KbNameVerdict::exists_ok: text_in(th.text_muted, exists); return true;
    case KbNameVerdict::exists_refused: text_in(th.warn, exists); return false;
    case KbNameVerdict::ok: text_in(th.text_muted, ""); return true;
    }
    return false;
}

void draw_kb_profile_row(LauncherModel* m, const LauncherTheme& th, int player) {
    if (!m) return;
    KbProfiles& s = g_kb_profiles;
    // Without the stamp test, a key rebound elsewhere on the page would leave the "Keys in use"
    // text out of date.
    if (s.dirty || s.player != player || s.stamp != launcher_binds_kb_keys_stamp(m, player + 1))
        kb_profile_read(m, player);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The strip is measured before it is drawn so that it wraps as a whole: the label, the 220
    // wide combo and four buttons make six items with five gaps.
    float width = ImGui::CalcTextSize(tr("Profile")).x + 220 + 5 * style.ItemSpacing.x;
    for (const char* b : {"Load", "Save as...", "Rename", "Delete"})
        width += ImGui::CalcTextSize(tr(b)).x + 2 * style.FramePadding.x;
    same_line_or_wrap(18, width);
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(tr("Profile"));
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220);
    if (ImGui::BeginCombo("##kb_profile", s.selected)) {
        // True only on the frame the list opens, so the names are fetched anew once per opening.
        // The read has to come before the loop, as it rewrites names and count.
        if (ImGui::IsWindowAppearing()) {
            vui_kbp_invalidate();
            kb_profile_read(m, player);
        }
        for (int i = 0; i < s.count; ++i) {
            ImGui::PushID(i);
            const bool current = kb_profile_same_name(s.names[i], s.selected);
            // Picking a name only moves the selection; the player's keys stay as they are until
            // Load is pressed.
            if (ImGui::Selectable(s.names[i], current)) plat_text_copy(s.selected, s.names[i]);
            if (current) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    if (plain_button(tr("Load")))
        kb_profile_note(launcher_binds_kb_profile_load(m, player + 1, s.selected),
                        tr("Profile loaded"), s.selected);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(tr("Put the keys of \"%s\" on Player %d."), s.selected, player + 1);
    ImGui::SameLine();
    if (plain_button(tr("Save as..."))) {
        // "Default" is not offered as a starting name, since the name check would refuse it.
        plat_text_copy(s.name_edit, is_default(s.selected) ? "" : s.selected);
        s.save_open = true;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(tr("Save Player %d's keys under a name. Every game lists it.\n%s"),
                          player + 1, launcher_binds_kb_profiles_dir(m));
    // Worked out after the combo, so a name picked in this frame already decides whether Rename
    // and Delete are enabled.
    const bool fixed = is_default(s.selected);
    ImGui::SameLine();
    ImGui::BeginDisabled(fixed);
    if (plain_button(tr("Rename"))) {
        plat_text_copy(s.name_edit, s.selected);
        s.rename_open = true;
    }
    ImGui::SameLine();
    if (plain_button(tr("Delete"))) s.delete_open = true;
    ImGui::EndDisabled();
    // Tests the last item, the Delete button. The flag is required because hovering a disabled
    // item is otherwise not reported.
    if (fixed && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", tr("Default is built in. It cannot be renamed or deleted."));
    char in_use[96];
    if (s.in_use[0])
        std::snprintf(in_use, sizeof in_use, tr("Keys in use: %s"), s.in_use);
    else
        plat_text_copy(in_use, tr("Keys in use: not saved as a profile"));
    same_line_or_wrap(18, ImGui::CalcTextSize(in_use).x);
    {
        ThemeScope muted;
        muted.text(th.text_muted);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(in_use);
    }
    // The dialogs run every frame and return at once while their flags are clear. They are called
    // outside the combo and its pushed ids, so opening and drawing each popup use the same id
    // scope.
    save_dialog(m, th, player);
    rename_dialog(m, th);
    delete_dialog(m, th);
}

void draw_kb_profile_notes(const LauncherTheme& th) {
    const KbProfiles& s = g_kb_profiles;
    const double t = now();
    // The two timers are independent, so a profile note and a file note can show together.
    if (t < s.note_until) text_in(s.note_error ? th.warn : th.accent2, s.note);
    if (t < s_kb_profile_loaded_until) {
        if (s_kb_profile_load_ok)
            text_in(th.accent2, tr("Input Profile Loaded!"));
        else
            text_in(th.warn, tr("Not a keybinds profile; keys unchanged."));
    }
}

void draw_kb_load_file_button(LauncherModel* m, int player) {
    constexpr float kWidth = 140;
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < kWidth) ImGui::NewLine();
    // Moves the button to the right edge: with 500 left on the line, the cursor advances by 360.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - kWidth);
    if (!plain_button(tr("Load from file"), ImVec2(kWidth, 0))) return;
    // The callback keeps copies of m and player, so the file goes to the player whose button was
    // pressed even if another page is shown by then. The model must still exist when it runs.
    ui_pick_file(m, tr("Load keyboard profile"), {"*.ini"}, tr("Keybinds profile (*.ini)"),
                 [m, player](const char* path) {
                     // Without a path the keys, the note and the list stay untouched.
                     if (!path) return;
                     s_kb_profile_load_ok = launcher_binds_load_keyboard_file(m, player + 1, path);
                     s_kb_profile_loaded_until = now() + kNoteSeconds;
                     g_kb_profiles.dirty = true;
                 });
}
