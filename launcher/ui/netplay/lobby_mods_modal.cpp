// The "Lobby Mods" modal (the host picks the room's mods from its catalog; guests see the
// room's plan with downloads from the host) and the "Mod files needed" popup. Mods from a
// host arrive only through the table's downloads, which install them with the normal package
// checks; nothing here registers a plugin.
#include <imgui.h>

#include <cfloat>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/modal_owner.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mods.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay.h"
#include "launcher/ui/netplay/netplay_widgets.h"

namespace {
// Draws two modals whose open flags outlive the frame: one in the netplay state, one in the lobby
// room state. Both ask the modal owner for their turn, step aside while a file picker is up, and
// report themselves done when closed. The mods modal shows the host a checklist that writes to the
// mod provider, and a guest the room's plan with download buttons that call the netplay table. The
// files popup rebuilds its list each frame and lets the signature rule decide on opening. Messages
// about downloads go through the model's mod message line.
bool picker_open() { return builtin_picker().open || ui_pick_desktop_pending(); }

// format must be one of the literals here with a single %s; names arrive as arg, so a percent sign
// in a mod title is harmless. A null arg prints as empty, and long texts are cut to the message
// buffer.
void mod_status(LauncherModel* m, const char* format, const char* arg) {
    std::snprintf(m->jobs.mod_message, sizeof m->jobs.mod_message, format, arg ? arg : "");
}

// Reads the features from the provider on each frame, so the checkboxes follow its state and not a
// local copy.
void draw_host_list(LauncherModel* m, const LauncherTheme& th,
                    const VortiqLauncherCNetplayCallbacks* np) {
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    ImGui::BeginChild("##lobby_mod_list", ImVec2(520, 300), ImGuiChildFlags_Borders);
    int drawn = 0;
    const int n = mod_provider_feature_count(p);
    for (int i = 0; i < n; ++i) {
        VortiqLauncherCModFeature f{};
        if (!mod_provider_feature_get(p, i, &f) || !launcher_mod_feature_listed(p, &f)) continue;
        ++drawn;
        // Package and feature id go on the ID stack together, since two packages may use the same
        // feature id and the checkbox label is the same in each row. Two pops at the end of the
        // row match them.
        ImGui::PushID(f.package_id);
        ImGui::PushID(f.id);
        bool on = f.enabled != 0;
        // change_mod_feature runs just on a click. When it succeeds the room is told, and the
        // local record is updated so that the options below appear or vanish in this frame;
        // otherwise the next frame shows the provider's value again.
        if (ImGui::Checkbox("##en", &on) && change_mod_feature(m, f, on)) {
            if (np->lobby_mods_changed) np->lobby_mods_changed(np->user_data);
            f.enabled = on;
        }
        if (f.has_diagnostics) {
            ImGui::SameLine();
            np_ink(th.warn, "!");
            if (f.status[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.status);
        }
        ImGui::SameLine();
        ImGui::TextUnformatted(f.name);
        if (f.package_name[0] || f.version[0]) {
            ImGui::SameLine();
            char line[300];
            // The package id stands in for a missing package name, and a row with neither name nor
            // version gets no brackets at all.
            std::snprintf(line, sizeof line, "(%s %s)",
                          f.package_name[0] ? f.package_name : f.package_id, f.version);
            np_ink(th.text_muted, line);
        }
        // Options are drawn for enabled features, indented under their row; a slot the provider
        // cannot fill is skipped.
        if (f.enabled && f.option_count > 0) {
            ImGui::Indent(24);
            for (int j = 0; j < f.option_count; ++j) {
                VortiqLauncherCModOption o{};
                if (mod_provider_option_get(p, f.package_id, f.id, j, &o))
                    draw_mod_feature_option(m, f, o);
            }
            ImGui::Unindent(24);
        }
        ImGui::Separator();
        ImGui::PopID();
        ImGui::PopID();
    }
    if (drawn == 0)
        np_label(th.text_muted, launcher_mod_listed_feature_count(p) > 0
                                    ? "No mods enabled — vanilla match."
                                    : "No mod features installed.");
    ImGui::EndChild();
}

// j is the entry's index in the host's plan and goes to download_one unchanged. A pct of 0 to 99
// replaces the button with a progress box; other values, such as -1 or -2, leave the arrow, so a
// failed download can be tried again.
void draw_get_button(LauncherModel* m, const LauncherTheme& th,
                     const VortiqLauncherCNetplayCallbacks* np,
                     const VortiqLauncherCNetplayModPlanEntry& e, int j, int pct, bool can) {
    const float side = ImGui::GetTextLineHeight() + 4;
    ImGui::SameLine();
    // Pushes the square to the right edge: with 300 pixels left and a side of 20 it moves by 280.
    // When the row's text leaves no room it stays right after the text.
    const float room = ImGui::GetContentRegionAvail().x - side;
    if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
    char tip[300];
    if (pct >= 0 && pct <= 99) {
        ImGui::ProgressBar(pct / 100.0f, ImVec2(side, side), "");
        std::snprintf(tip, sizeof tip, "Downloading… %d%%", pct);
        np_tooltip(tip);
        return;
    }
    // Taken before the button is submitted, because the button moves the cursor and the arrow is
    // painted by hand at this spot.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* list = ImGui::GetWindowDrawList();
    bool hovered = false;
    if (can) {
        if (ImGui::InvisibleButton("##get", ImVec2(side, side))) {
            // A missing member gives -1 and ends in the general failure message; -2 is told apart
            // because another download is still running. Success clears an older message.
            const int32_t r = np->download_one ? np->download_one(np->user_data, j) : -1;
            if (r == -2)
                mod_status(m, "Already downloading — let it finish, then get %s.", e.title);
            else if (r != 0)
                mod_status(m, "Could not start the download for %s.", e.title);
            else
                m->jobs.mod_message[0] = '\0';
        }
        hovered = ImGui::IsItemHovered();
        if (hovered)
            list->AddRectFilled(at, ImVec2(at.x + side, at.y + side), vez_u32(th.good, 0.14f), 3);
        // An installed mod can be fetched again, and the tooltip warns that this replaces the
        // local copy.
        if (e.installed)
            std::snprintf(tip, sizeof tip,
                          "Get %s %s from the host again (replaces your copy — use this if the "
                          "mod is not working)",
                          e.title, e.version);
        else
            std::snprintf(tip, sizeof tip, "Download %s %s from the host", e.title, e.version);
    } else {
        // The dummy takes the button's place, which keeps the row's layout and gives the tooltip
        // something to hover.
        ImGui::Dummy(ImVec2(side, side));
        std::snprintf(tip, sizeof tip, "%s %s cannot be downloaded from the host in this build",
                      e.title, e.version);
    }
    const ImU32 c = can ? vez_u32(hovered ? th.accent : th.text) : vez_u32(th.text_muted, 0.45f);
    const float cx = at.x + side / 2;
    // Shaft and head of a download arrow: with a side of 20 the shaft runs from 3 to 15 below the
    // top and the head from 11 to 17.
    list->AddLine(ImVec2(cx, at.y + 3), ImVec2(cx, at.y + side - 5), c, 2);
    list->AddTriangleFilled(ImVec2(cx - 5, at.y + side - 9), ImVec2(cx + 5, at.y + side - 9),
                            ImVec2(cx, at.y + side - 3), c);
    // Drawing into the list creates no ImGui item, so this still asks about the button or the
    // dummy above.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(tip);
        ImGui::EndTooltip();
    }
}

// Shows the host's plan entry by entry, then a summary, the download controls and the last
// transfer error. Missing members fall back to zero counts, no download running or no support, so
// the modal also works with a reduced table.
void draw_guest_plan(LauncherModel* m, const LauncherTheme& th,
                     const VortiqLauncherCNetplayCallbacks* np) {
    void* u = np->user_data;
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    const int32_t count = np->mod_plan_count ? np->mod_plan_count(u) : 0;
    const int32_t missing = np->mods_missing_count ? np->mods_missing_count(u) : 0;
    const int32_t overall = np->download_percent ? np->download_percent(u) : -1;
    const bool can = np->downloads_supported && np->downloads_supported(u) != 0;
    bool other_dump = false;
    ImGui::BeginChild("##lobby_plan_list", ImVec2(520, 260), ImGuiChildFlags_Borders);
    if (count <= 0) np_label(th.text_muted, "The host has not enabled any mods — vanilla match.");
    for (int32_t j = 0; j < count; ++j) {
        VortiqLauncherCNetplayModPlanEntry e{};
        if (!np->mod_plan_get || !np->mod_plan_get(u, j, &e)) continue;
        // The texts come from the host table in fixed arrays, so they are terminated before the
        // searches and prints below.
        e.package_id[sizeof e.package_id - 1] = e.version[sizeof e.version - 1] = '\0';
        e.title[sizeof e.title - 1] = e.status[sizeof e.status - 1] = '\0';
        e.host_runs[sizeof e.host_runs - 1] = '\0';
        // The status text of a missing mod is searched for "image"; one hit is enough for the disc
        // image warning under the list.
        if (!e.installed && std::strstr(e.status, "image")) other_dump = true;
        // Hides installed packages that the mod list does not show either. Missing ones stay
        // visible whatever they are, because they keep the match from starting.
        if (e.installed && !launcher_mod_package_listed(p, e.package_id)) continue;
        ImGui::PushID(j);
        // -1 means no transfer is known for this entry; -2 marks a failed one.
        const int32_t pct = np->download_entry_percent ? np->download_entry_percent(u, j) : -1;
        np_ink(e.installed ? th.good : th.warn, e.installed ? "OK" : "--");
        ImGui::SameLine();
        ImGui::TextUnformatted(e.title);
        ImGui::SameLine();
        const char* sep = "";
        const char* what = "";
        // One remark per row: a failed download comes before the status text, and "not installed"
        // is used when there is neither.
        if (pct == -2) {
            sep = "  — ";
            what = "download failed";
        } else if (e.status[0]) {
            sep = "  — ";
            what = e.status;
        } else if (!e.installed) {
            sep = "  — ";
            what = "not installed";
        }
        char line[300];
        std::snprintf(line, sizeof line, "%s%s%s%s", e.version, sep, what,
                      e.builtin ? "  [built-in]" : "");
        np_ink(th.text_muted, line);
        draw_get_button(m, th, np, e, j, pct, can);
        if (e.host_runs[0]) {
            ImGui::Indent(24);
            const char* at = e.host_runs;
            // Prints one line per newline-separated item. For "a\nb" the first step advances 2,
            // over the newline, and the second 1, onto the terminator, which ends the loop. The
            // precision keeps snprintf within the current item.
            while (*at) {
                const char* end = std::strchr(at, '\n');
                const int len = static_cast<int>(end ? end - at : std::strlen(at));
                char run[240];
                std::snprintf(run, sizeof run, "host runs: %.*s", len, at);
                np_wrapped(th.text_muted, run, 460);
                at += len + (end ? 1 : 0);
            }
            ImGui::Unindent(24);
        }
        ImGui::Separator();
        ImGui::PopID();
    }
    ImGui::EndChild();
    char line[400];
    // The missing count is the table's own answer and is not worked out from the rows. With an
    // empty plan nothing is printed here, as the list already says the match is vanilla.
    if (missing <= 0) {
        if (count >= 1) {
            ImGui::Spacing();
            np_label(th.good, "You have every mod this lobby needs.");
        }
    } else {
        ImGui::Spacing();
        std::snprintf(line, sizeof line,
                      "%d mod(s) unavailable. The match cannot start until they are.",
                      static_cast<int>(missing));
        np_wrapped(th.warn, line, 520);
        if (other_dump)
            np_wrapped(th.warn,
                       "One or more mods target a different dump of this game than yours. "
                       "Downloading will not help — the host and you need the same disc image.",
                       520);
        if (can) {
            std::snprintf(line, sizeof line,
                          "Download All fetches the %d missing mod(s) one after another; the "
                          "arrow beside a row fetches just that one. Downloading runs the host's "
                          "code on your machine — only accept mods from a host you trust.",
                          static_cast<int>(missing));
            np_wrapped(th.text_muted, line, 520);
            // While a transfer runs, progress and Cancel take the place of the download button, so
            // a second Download All cannot be pressed.
            if (overall >= 0 && overall <= 99) {
                ImGui::ProgressBar(overall / 100.0f, ImVec2(320, 0));
                ImGui::SameLine();
                if (plain_button(launcher_i18n_text("Cancel"), ImVec2(100, 0)) &&
                    np->download_cancel)
                    np->download_cancel(u);
            } else if (plain_button(launcher_i18n_text(missing == 1 ? "Download" : "Download All"),
                                    ImVec2(200, 0))) {
                // A missing member and a nonzero answer are treated alike: the message tells the
                // player how else to get the mods.
                if (!np->download_all || np->download_all(u) != 0)
                    mod_status(m, "%s",
                               "The download did not start. Leave and re-join to be offered these "
                               "mods, or install them yourself.");
                else
                    m->jobs.mod_message[0] = '\0';
            }
        } else {
            np_wrapped(th.text_muted,
                       "This build cannot download mods from the host yet. Install them yourself "
                       "to play. You can stay in the lobby — the match simply will not start "
                       "until every player has them.",
                       520);
        }
    }
    // Starts zeroed and is terminated again after the fill, so a table that reports an error
    // without text prints nothing.
    char error[256] = {};
    if (np->download_error && np->download_error(u, error, sizeof error)) {
        error[sizeof error - 1] = '\0';
        if (error[0]) {
            std::snprintf(line, sizeof line, "Transfer failed: %s", error);
            np_ink(th.warn, line);
        }
    }
}
} // namespace

// Call it every frame while the lobby view is shown: the open flag drives it, and the calls that
// find the flag cleared are what give the title back to the modal owner.
void draw_lobby_mods_modal(LauncherModel* m, const LauncherTheme& th,
                           const VortiqLauncherCNetplayCallbacks* np, bool local_is_host) {
    NetplayState& st = np_state();
    const char* title = "Lobby Mods";
    if (!m || !np || !st.lobby_mods_open || !m->host.mod_provider) return ui_modal_done(title);
    // While a file picker is up the modal withdraws its request but keeps its open flag, so it
    // returns when the picker closes.
    if (!ui_modal_ask(title, !picker_open())) return;
    bool open = true;
    if (!ImGui::BeginPopupModal(title, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        // The title bar's close button makes BeginPopupModal answer false with open cleared;
        // without this the flag would bring the modal back next frame. EndPopup must not be called
        // on this path.
        if (!open) st.lobby_mods_open = 0;
        return;
    }
    np_wrapped(th.text_muted,
               launcher_i18n_text(local_is_host
                                      ? "Everyone in this lobby runs the mods you pick here."
                                      : "The host picks this lobby's mods. You will run this set "
                                        "when the match starts."),
               520);
    ImGui::Spacing();
    if (local_is_host)
        draw_host_list(m, th, np);
    else
        draw_guest_plan(m, th, np);
    // The line is shared with the other mod actions through the model, so it also shows what their
    // last step left there.
    if (m->jobs.mod_message[0]) np_wrapped(th.warn, m->jobs.mod_message, 520);
    ImGui::Spacing();
    if (plain_button(launcher_i18n_text("Close"), ImVec2(120, 0)) || !open) st.lobby_mods_open = 0;
    // Closes the popup and frees its title in the frame of the press; EndPopup still has to
    // follow, since the popup was begun.
    if (!st.lobby_mods_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}

// Runs each frame even while nothing is shown, because the opening rule compares this frame's list
// with the one seen before.
void draw_lobby_mod_files_popup(LauncherModel* m, const LauncherTheme& th,
                                const VortiqLauncherCNetplayCallbacks* np, bool local_is_host) {
    if (!m || !np || !m->host.mod_provider) return;
    LobbyRoomState& r = np_lobby_room();
    // Computed anew each frame, so a file chosen a moment ago drops out of the list without
    // further bookkeeping.
    const std::vector<LobbyMissingFile> files = lobby_local_missing_files(m, np);
    lobby_files_open_decision(lobby_missing_signature(files), &r.files_seen, &r.files_open);
    const char* title = "Mod files needed";
    // The title is released once the popup is neither wanted nor still open in ImGui.
    if (!r.files_open && !ImGui::IsPopupOpen(title)) return ui_modal_done(title);
    // Choosing a file opens a picker, and the popup steps back for that time; files_open stays
    // set, so it comes back with the remaining files.
    if (!ui_modal_ask(title, r.files_open && !picker_open())) return;
    bool open = true;
    if (!ImGui::BeginPopupModal(title, &open, ImGuiWindowFlags_AlwaysAutoResize)) {
        if (!open) r.files_open = false;
        return;
    }
    np_wrapped(th.text,
               launcher_i18n_text(local_is_host
                                      ? "Mods enabled for this lobby use files from your own copy "
                                        "of other games. Select them before you start the match."
                                      : "The host enabled mods that use files from your own copy "
                                        "of other games. Select them so the match can start."),
               520);
    ImGui::Spacing();
    for (const LobbyMissingFile& f : files) {
        // The same three parts as in the signature, which keeps the buttons of different slots
        // apart.
        const std::string id = f.package_id + "/" + f.feature_id + "/" + f.resource.id;
        ImGui::PushID(id.c_str());
        ImGui::Separator();
        ImGui::TextUnformatted(f.resource.label);
        ImGui::SameLine();
        const std::string title_text = "(" + f.mod_title + ")";
        np_ink(th.text_muted, title_text.c_str());
        if (f.resource.description[0]) np_wrapped(th.text_muted, f.resource.description, 520);
        // The provider's own status is preferred; the fixed text covers a slot that reports none.
        np_wrapped(th.warn, f.resource.status[0] ? f.resource.status : "Not selected", 520);
        if (plain_button(launcher_i18n_text(f.resource.path[0] ? "Change file" : "Select file")))
            pick_mod_feature_resource(m, f.package_id.c_str(), f.feature_id.c_str(), f.resource,
                                      nullptr);
        ImGui::PopID();
    }
    ImGui::Separator();
    ImGui::Spacing();
    // "Later" clears the open flag but leaves files_seen as it is, so the same list does not
    // reopen the popup on the next frame, while a longer one does.
    if (plain_button(launcher_i18n_text("Later"), ImVec2(120, 0)) || !open) r.files_open = false;
    if (!r.files_open) {
        ImGui::CloseCurrentPopup();
        ui_modal_done(title);
    }
    ImGui::EndPopup();
}
