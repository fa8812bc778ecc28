// The dashboard's game panel: a picture of the game (box art, the disc gallery or a drawn
// cartridge), the verdict on the chosen game file, the file rows and the buttons that choose
// it, then what the host adds (DLC, a missing BIOS, the error line, the MSU-1 offer). The
// picture gets what the rows under it leave of the column.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/media/media.h"

namespace {
const char* tr(const char* s) { return launcher_i18n_text(s); }

// True for either cause, a dialog that failed when it ran or none on this system.
// game_panel_reserve adds 84 on the same two conditions, so the notice and second button drawn on
// this answer have room; change both together.
bool desktop_missing() { return ui_pick_desktop_failed() || !media_services().desktop_available(); }

// The game file patterns: the host's own list with its label, else the profile's, or none.
void rom_patterns(const LauncherModel* m, const char* const** patterns, int* count,
                  const char** label) {
    *patterns = nullptr;
    *count = 0;
    *label = nullptr;
    // The host's list counts only with a non-null pointer and a positive count. Otherwise its
    // label is dropped too, so patterns and label come from the same source.
    if (m->host.rom_patterns && m->host.rom_pattern_count > 0) {
        *patterns = m->host.rom_patterns;
        *count = m->host.rom_pattern_count;
        *label = m->host.rom_filter_label;
    } else {
        const LauncherFilePatterns own = launcher_model_game_file_patterns(m);
        *patterns = own.patterns;
        *count = own.count;
        *label = own.label;
    }
}

// The number to put in button and dialog texts, or 0 for "show no number": a single-disc game
// gives 0, and so does a model answer that is not positive.
int disc_number(const LauncherModel* m) {
    if (launcher_model_disc_count(m) <= 1) return 0;
    int n = launcher_model_disc_number(m, launcher_model_disc_selected(m));
    return n > 0 ? n : 0;
}

// Empty text must give 0 here because CalcTextSize returns a full line's height even for an empty
// string, and game_panel_reserve would then set room aside for a message that is not drawn.
float wrapped_height(const char* text, float width) {
    if (!text || !*text) return 0;
    return ImGui::CalcTextSize(text, nullptr, false, width).y;
}

// The text goes through "%s" or TextUnformatted, so a percent sign in a file name or host message
// is printed and not read as a format. With wrapped false the text still wraps when the caller has
// pushed a wrap position, which several callers rely on.
void text_in(const VezColor& c, const char* text, bool wrapped) {
    ThemeScope s;
    s.text(c);
    if (wrapped)
        ImGui::TextWrapped("%s", text);
    else
        ImGui::TextUnformatted(text);
}

void draw_cartridge(ImDrawList* dl, ImVec2 p, float w, float h, const LauncherTheme& th) {
    dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), vez_u32(th.panel_hovered), 6);
    dl->AddRect(p, ImVec2(p.x + w, p.y + h), vez_u32(th.border), 6, 0, 1);
    // The label is sized from the width alone and centred both ways. For w = 100 and h = 140, lw
    // is 52 and lh about 54, so the label starts 24 from the left and about 43 from the top.
    float lw = 0.52f * w, lh = 1.04f * lw;
    ImVec2 l(p.x + (w - lw) * 0.5f, p.y + (h - lh) * 0.5f);
    dl->AddRectFilled(l, ImVec2(l.x + lw, l.y + lh), vez_u32(th.accent_dim), 0.1f * lw);
    // Three bars across the label's top edge, starting at 0.20, 0.44 and 0.68 of its width. Each
    // is 0.12 wide, so the last ends at 0.80 and the margins match. They start above the label and
    // must be drawn after it to overlap its edge.
    for (int i = 0; i < 3; ++i) {
        float x = l.x + (0.2f + 0.24f * static_cast<float>(i)) * lw;
        dl->AddRectFilled(ImVec2(x, l.y - 0.05f * lh), ImVec2(x + 0.12f * lw, l.y + 0.1f * lh),
                          vez_u32(th.accent), 0.03f * lw);
    }
    dl->AddRectFilled(ImVec2(l.x + 0.16f * lw, l.y + 0.3f * lh),
                      ImVec2(l.x + lw - 0.16f * lw, l.y + lh - 0.16f * lh), vez_u32(th.panel),
                      0.04f * lw);
}

void draw_ps2_disc(float w, float h, const LauncherTheme& th) {
    // The height is held to 0.8 of the width so the circle cannot outgrow a narrow column. With w
    // = 300 and h = 368, bh is 240 and the outer radius about 115; the rows below then move up,
    // since only bh is claimed.
    float bh = std::min(0.8f * w, h);
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImVec2 c(p.x + w * 0.5f, p.y + bh * 0.5f);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddCircleFilled(c, 0.48f * bh, vez_u32(th.panel_hovered), 80);
    dl->AddCircle(c, 0.48f * bh, vez_u32(th.border), 80, 2);
    dl->AddCircle(c, 0.40f * bh, vez_u32(th.accent_dim), 80, 1);
    dl->AddCircleFilled(c, 0.07f * bh, vez_u32(th.panel), 32);
    dl->AddCircle(c, 0.07f * bh, vez_u32(th.border), 32, 1);
    // Draw-list shapes do not move the layout cursor. This empty item claims their area, and
    // without it the next row would be drawn over the disc.
    ImGui::Dummy(ImVec2(w, bh));
}

void draw_meta_table(const LauncherModel* m, const LauncherTheme& th, bool with_region) {
    // EndTable may be called only after BeginTable returned true, hence the return here.
    if (!ImGui::BeginTable("meta", 2)) return;
    ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76);
    ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
    if (with_region && m->host.region && *m->host.region)
        kv_row("Region", m->host.region, th, false, false, nullptr);
    kv_row("File", m->game.name, th, false, false, nullptr);
    // The remembered dump may lie in any folder: the full path says which copy plays.
    if (m->game.path[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", m->game.path);
    ImGui::EndTable();
}

// Draws the mark and headline centred as one unit, then the note with its copy button when the
// model has a report. This is the verdict of consoles without discs; draw_verdict_block serves the
// others.
void draw_verdict_line(LauncherModel* m, const LauncherTheme& th, float w) {
    bool ok = launcher_model_rom_verified(m) != 0;
    char headline[64];
    launcher_model_rom_headline(m, headline, sizeof headline);
    float line = ImGui::GetTextLineHeight();
    // The mark is counted as one text line wide, and the 6 must equal the SameLine gap below. With
    // w = 300, a line of 16 and a headline of 120, width is 142 and the pair moves right by 79. A
    // headline too wide for the column starts at the left edge.
    float width = line + 6 + ImGui::CalcTextSize(headline).x;
    if (w > width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w - width) * 0.5f);
    state_mark(ok, th, nullptr);
    ImGui::SameLine(0, 6);
    text_in(ok ? th.good : th.warn, headline, false);
    if (m->game.report[0]) {
        ImGui::Dummy(ImVec2(0, 4));
        // Wrap positions are measured from the window's left edge, not from the cursor, so the
        // cursor's x is added to get a column w wide.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
        text_in(th.text_muted, m->game.report, false);
        ImGui::PopTextWrapPos();
        if (ImGui::SmallButton(tr("Copy details"))) {
            char report[2048];
            // The clipboard text is built by the model at the click and is separate from the note
            // shown above, so it can hold more than the panel displays.
            launcher_model_rom_report(m, report, sizeof report);
            media_services().set_clipboard(report);
        }
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", tr("Copy this file's checksums and the required ROM"));
    }
}

void draw_choose_buttons(LauncherModel* m, const LauncherTheme& th, float w) {
    // A fixed choice leaves only the notice: the return also skips the disc selector at the end,
    // so a tabbed dashboard offers no disc change here either.
    if (m->game.choice_fixed) {
        ImGui::BeginDisabled();
        ImGui::TextWrapped("%s", tr("This disc was chosen before the game started. To change it, "
                                    "quit and start again."));
        ImGui::EndDisabled();
        return;
    }
    const char* const* patterns = nullptr;
    int count = 0;
    const char* label = nullptr;
    rom_patterns(m, &patterns, &count, &label);
    std::string browse = game_panel_browse_label(m);
    // Both buttons are greyed while a browser is open or a desktop dialog is still unanswered, so
    // a second request cannot be started over the first.
    bool held = builtin_picker().open || ui_pick_desktop_pending();
    ImGui::BeginDisabled(held);
    if (plain_button(browse.c_str(), ImVec2(w, 34))) {
        char title[96];
        int disc = disc_number(m);
        if (disc > 0)
            std::snprintf(title, sizeof title, "Select %s %d", launcher_model_media_noun(m), disc);
        else
            std::snprintf(title, sizeof title, "Select %s%s", launcher_model_media_noun(m),
                          m->host.sbi_offered ? " / SBI" : "");
        request_rom_picker(m, title, patterns, count, label, false);
    }
    if (desktop_missing()) {
        text_in(th.text_muted,
                ui_pick_desktop_failed() ? tr("The desktop file picker could not run.")
                : media_services().desktop_missing_text ? tr(media_services().desktop_missing_text)
                                                        : tr("No desktop file picker found."),
                true);
        std::string builtin = browse + " (built-in)";
        if (builtin.size() > 63) builtin.resize(63);
        if (plain_button(builtin.c_str(), ImVec2(w, 28))) {
            char title[96];
            std::snprintf(title, sizeof title, "Select %s", launcher_model_media_noun(m));
            // This button goes to the in-window browser directly, where ui_pick would first try a
            // desktop dialog. The answer comes in a later frame, so the model must outlive the
            // request; a null path means cancel and leaves the present game file as it is.
            PickRequest r = rom_pick_request(m, title, patterns, count, label, false);
            r.on_done = [m](const char* path) {
                if (path) launcher_model_set_rom(m, path);
            };
            open_builtin_picker(m, std::move(r));
        }
    }
    ImGui::EndDisabled();
    // A tabbed dashboard has no selector in its verdict block: the boxed one stands here.
    if (launcher_model_dashboard_tabbed(m)) draw_disc_selector(m, th, w, true);
}

void draw_dlc(LauncherModel* m, const LauncherTheme& th, float w) {
    ImGui::Dummy(ImVec2(0, 8));
    ImGui::Separator();
    text_in(th.text_muted, tr("DLC (optional)"), false);
    ImGui::BeginDisabled(m->jobs.prep_running || builtin_picker().open);
    if (plain_button(tr("Add DLC pack..."), ImVec2(w, 28))) request_dlc_picker(m);
    ImGui::EndDisabled();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    if (m->jobs.dlc_location[0])
        text_in(th.text_muted, std::string(picker_file_name(m->jobs.dlc_location)).c_str(), false);
    if (m->jobs.dlc_message[0])
        text_in(m->jobs.dlc_message_is_error ? th.warn : th.text_muted, m->jobs.dlc_message, false);
    ImGui::PopTextWrapPos();
}

// Each block here appears on its own condition, and game_panel_reserve repeats those conditions to
// keep room for it. A block added, removed or made taller here needs the same change there, or the
// picture takes space the rows need.
void draw_after_buttons(LauncherModel* m, const LauncherTheme& th, float w) {
    if (m->host.dlc_job_fn) draw_dlc(m, th, w);
    if (m->host.bios_file_label && launcher_model_bios_missing(m)) {
        ImGui::Dummy(ImVec2(0, 10));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
        char line[256];
        std::snprintf(line, sizeof line, "%s %s", m->host.bios_file_label, tr("required"));
        text_in(th.warn, line, false);
        if (m->bios.status_text[0]) text_in(th.text_muted, m->bios.status_text, false);
        text_in(th.text_muted, tr("Select it in Settings > System."), false);
        ImGui::PopTextWrapPos();
    }
    if (m->jobs.prep_error[0]) text_in(th.warn, m->jobs.prep_error, true);
    if (m->game.msu1_offer_pending) {
        ImGui::Dummy(ImVec2(0, 10));
        ThemeScope s;
        s.color(ImGuiCol_ChildBg, th.panel_hovered).color(ImGuiCol_Border, th.warn);
        // The child grows with its content because its height is 0 with AutoResizeY. EndChild must
        // run whatever BeginChild returns, so it stands outside the if.
        if (ImGui::BeginChild("msu1_patch_block", ImVec2(w, 0),
                              ImGuiChildFlags_Borders | ImGuiChildFlags_AutoResizeY,
                              ImGuiWindowFlags_NoScrollbar)) {
            text_in(th.warn, "MSU-1 patch available", false);
            const char* prompt = m->host.msu1_text && *m->host.msu1_text
                                     ? m->host.msu1_text
                                     : "An MSU-1 patch exists for this game. Patch a copy beside "
                                       "your ROM (the original is never modified)?";
            text_in(th.text_muted, prompt, true);
            // Why the last try failed; the offer stays so the player can try again.
            if (m->game.msu1_status[0]) text_in(th.warn, m->game.msu1_status, true);
            ImGui::Dummy(ImVec2(0, 8));
            if (plain_button(tr("Patch ROM"), ImVec2(-1, 32))) launcher_model_apply_msu1_patch(m);
            ImGui::Dummy(ImVec2(0, th.spacing_xs));
            if (plain_button(tr("Skip (Play Unpatched)"), ImVec2(-1, 32)))
                launcher_model_skip_msu1_patch(m);
        }
        ImGui::EndChild();
    }
    // One draw_save_row call serves both the battery save and the password, so either is enough to
    // open the section. The reserve counts 96 for each of them.
    if (save_row_offered(m) || m->host.password_text_path || m->host.password_record_path) {
        ImGui::Dummy(ImVec2(0, 8));
        {
            ThemeScope border;
            border.color(ImGuiCol_Separator, th.border);
            ImGui::Separator();
        }
        ImGui::Dummy(ImVec2(0, 6));
        draw_save_row(m, th);
    }
}

// Stands in for the verdict, file table and choose buttons when the profile asks for the facts
// panel; draw_game_panel returns right after it.
void draw_facts(LauncherModel* m, const LauncherTheme& th, float w) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::TextUnformatted(m->host.title ? m->host.title : "");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    if (ImGui::BeginTable("ps2_game_facts", 3)) {
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 84);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("status", ImGuiTableColumnFlags_WidthFixed, 1);
        const char* platform = m->host.platform_label && *m->host.platform_label
                                   ? m->host.platform_label
                                   : "PLAYSTATION 2";
        kv_row("Platform", platform, th, false, false, nullptr);
        if (m->host.region && *m->host.region)
            kv_row("Region", m->host.region, th, false, false, nullptr);
        if (m->game.present) kv_row("Game ID", m->game.name, th, false, false, nullptr);
        ImGui::EndTable();
    }
    const char* const* patterns = nullptr;
    int count = 0;
    const char* label = nullptr;
    rom_patterns(m, &patterns, &count, &label);
    // Without patterns no button is drawn, unlike draw_choose_buttons, which offers its browse
    // button whatever the count.
    if (!m->game.choice_fixed && count > 0) {
        ImGui::Dummy(ImVec2(0, 12));
        if (plain_button(tr("Change Game..."), ImVec2(w, 34)))
            request_rom_picker(m, "Select game image", patterns, count, label, false);
    }
}

// A drawn system menu: a grid of tiles, a disc in the first, a button and a bar below.
void draw_system_menu_art(float w) {
    // At most 192 wide and 1.6 times as wide as high, so a wide column gives 192 by 120, centred.
    // The measures below are fractions of these two, which lets the drawing shrink as a whole in a
    // narrow column.
    const float c = std::min(192.0f, w), d = c / 1.6f;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (w - c) * 0.5f));
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 body = IM_COL32(0xCF, 0xDD, 0xE4, 255), tile = IM_COL32(0xEF, 0xF6, 0xF9, 255),
                line = IM_COL32(0x36, 0xB7, 0xDD, 255);
    dl->AddRectFilled(p, ImVec2(p.x + c, p.y + d), body, 0.045f * c);
    // Four tiles and five gaps fill the width exactly: for c = 192, e is 4.8 and tw is 42. With d
    // = 120, th is 26.4, so three rows and their gaps end at 98.4 and leave the strip below for
    // the button and the bar.
    const float e = 0.025f * c, tw = (c - 5 * e) / 4, th = 0.22f * d;
    const float stroke = std::max(1.0f, 0.003f * c);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) {
            const ImVec2 a(p.x + e + static_cast<float>(j) * (tw + e),
                           p.y + e + static_cast<float>(i) * (th + e));
            const ImVec2 b(a.x + tw, a.y + th);
            dl->AddRectFilled(a, b, tile, 0.018f * c);
            dl->AddRect(a, b, line, 0.018f * c, 0, stroke);
            if (i == 0 && j == 0) {
                const ImVec2 mid((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
                dl->AddCircle(mid, 0.31f * th, line, 24, std::max(1.0f, 0.005f * c));
                dl->AddCircleFilled(mid, 0.08f * th, line, 16);
                continue;
            }
            // The fill shifts by column and row so neighbouring tiles differ. The largest values,
            // at j = 3 and i = 2, are 186, 210 and 232; a bigger grid must keep each channel
            // within 255.
            const ImU32 inner = IM_COL32(126 + 20 * j, 180 + 15 * i, 208 + 8 * j, 255);
            dl->AddRectFilled(ImVec2(a.x + 0.2f * tw, a.y + 0.28f * th),
                              ImVec2(b.x - 0.2f * tw, b.y - 0.28f * th), inner, 0.015f * c);
        }
    const ImVec2 knob(p.x + 0.08f * c, p.y + 0.9f * d);
    dl->AddCircleFilled(knob, 0.045f * d, tile, 24);
    dl->AddCircle(knob, 0.045f * d, line, 24, 0.003f * c);
    dl->AddRectFilled(ImVec2(p.x + 0.76f * c, p.y + 0.87f * d),
                      ImVec2(p.x + 0.94f * c, p.y + 0.93f * d), tile, 0.015f * c);
    ImGui::Dummy(ImVec2(c, d));
}

// Cancel arrives as null and keeps the current path. Clearing is a separate act, done by the Clear
// button with an empty string.
void keys_pick_done(LauncherModel* m, const char* path) {
    if (path) launcher_model_set_system_keys_path(m, path);
}

// The optional key backup of an encrypted NAND image, kept in the host's buffer.
void draw_console_keys(LauncherModel* m, const LauncherTheme& th, float w) {
    // A null buffer means the host does not offer keys, so the section is absent; an empty one
    // means it does but none is chosen yet.
    if (!m->host.system_keys_path) return;
    if (!ImGui::TreeNode(tr("Console keys (optional)"))) return;
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    text_in(th.text_muted,
            tr("For an encrypted NAND backup without embedded keys, select its matching "
               "keys.bin. Extracted folders do not need this."),
            true);
    const char* chosen = m->host.system_keys_path;
    ImGui::TextWrapped("%s", *chosen ? chosen : tr("No separate key backup selected."));
    ImGui::PopTextWrapPos();
    if (plain_button(tr("Select keys backup..."))) {
        PickRequest r;
        r.mode = kPickOpen;
        r.title = "Select console keys backup";
        r.patterns = {"*.bin"};
        r.filter_label = "Console keys backup (keys.bin)";
        r.on_done = [m](const char* path) { keys_pick_done(m, path); };
        ui_pick(m, std::move(r));
    }
    if (*chosen) {
        ImGui::SameLine();
        if (plain_button(tr("Clear"))) launcher_model_set_system_keys_path(m, "");
    }
    ImGui::TreePop();
}

// The whole panel body for a host that names system files: draw_game_panel draws this and returns,
// so no game verdict, file table or DLC row follows. The status takes the good colour from the
// same verified answer the game verdict uses.
void draw_system_files(LauncherModel* m, const LauncherTheme& th, float w) {
    if (m->host.system_image_flag) {
        draw_system_menu_art(w);
        ImGui::Dummy(ImVec2(0, 16));
    }
    text_in(th.accent, m->host.system_files_label, false);
    const char* status = m->host.system_files_status && *m->host.system_files_status
                             ? m->host.system_files_status
                             : "System files have not been imported.";
    text_in(launcher_model_rom_verified(m) ? th.good : th.text_muted, status, false);
    if (m->host.system_files_note && *m->host.system_files_note)
        ImGui::TextWrapped("%s", m->host.system_files_note);
    ImGui::Dummy(ImVec2(0, 12));
    // Imports need a host prepare function, no preparation already running and a choice still
    // open. The keys section lies inside the same disabled span, while the explanation after it is
    // outside and stays undimmed.
    ImGui::BeginDisabled(m->jobs.prep_running || m->game.choice_fixed || !m->host.disc_prepare_fn);
    if (plain_button("Import NAND backup...", ImVec2(w, 34))) request_system_media(m, false);
    if (m->host.system_folder_import && plain_button("Import extracted folder...", ImVec2(w, 34)))
        request_system_media(m, true);
    draw_console_keys(m, th, w);
    ImGui::EndDisabled();
    if (m->game.choice_fixed)
        text_in(th.text_muted, tr("System files can be changed from the startup launcher."), true);
    if (m->host.system_media_message && *m->host.system_media_message)
        ImGui::TextWrapped("%s", m->host.system_media_message);
    if (m->jobs.prep_error[0]) text_in(th.warn, m->jobs.prep_error, true);
    if (m->game.present && ImGui::TreeNode("System file details")) {
        ImGui::TextWrapped("%s", m->game.path);
        ImGui::TreePop();
    }
}
} // namespace

// Estimates the height of all rows below the picture before they are drawn, because the picture
// comes first and takes what is left. The figures must follow the draw functions. A console
// without discs, with one disc and no extras, needs 198; an untabbed disc console with several
// discs and a save row needs 434 + 96 = 530.
float game_panel_reserve(const LauncherModel* m, const GamePanelMetrics& k) {
    bool disc = launcher_model_disc_console(m);
    float r = disc ? 372.0f : 198.0f;
    // Several discs replace the base figure and do not add to it. On disc consoles the tabbed
    // layout needs 30 more.
    if (launcher_model_disc_count(m) > 1)
        r = !disc ? 260.0f : (launcher_model_dashboard_tabbed(m) ? 464.0f : 434.0f);
    if (m && m->host.dlc_job_fn) {
        r += 88;
        if (m->jobs.dlc_location[0]) r += k.line_height;
        r += k.dlc_status_h;
    }
    if (save_row_offered(m)) r += 96;
    if (m && (m->host.password_text_path || m->host.password_record_path)) r += 96;
    if (m && m->host.bios_file_label && launcher_model_bios_missing(m)) r += 110;
    if (m && m->game.msu1_offer_pending)
        r += m->game.msu1_status[0] ? 198 + 2 * k.line_height : 198;
    if (ui_pick_desktop_failed() || !k.desktop_available) r += 84;
    if (k.status_error_h > 0) r += k.status_error_h + k.item_spacing_y;
    // Only draw_verdict_line, used for consoles without discs, draws this note with a gap and the
    // copy button under it, so the extra is not counted for disc consoles.
    if (!disc && k.rom_note_h > 0) r += k.rom_note_h + 40;
    return r;
}

// The picture is capped at 368 and dropped below 96. With visible_h 800, padding 8 and reserve
// 198, 586 is left and becomes 368; with visible_h 560 and reserve 464, 80 is left and no picture
// is drawn. A visible_h of 0 also ends at 0.
float game_panel_picture_height(float visible_h, float padding_y, float reserve) {
    float h = std::min(visible_h - 2 * padding_y - reserve, 368.0f);
    return h < 96 ? 0 : h;
}

std::string game_panel_browse_label(const LauncherModel* m) {
    std::string out = std::string(tr("Browse For")) + " " + tr(launcher_model_media_noun(m));
    int disc = disc_number(m);
    if (disc > 0) out += " " + std::to_string(disc);
    if (m->host.sbi_offered) {
        out += " / SBI";
        // The limit is in bytes and applies only to labels that received the SBI suffix, so a long
        // translation loses its end, suffix first.
        if (out.size() > 47) out.resize(47);
    }
    return out;
}

void image_fit(LauncherTexture t, float max_w, float max_h) {
    if (t.id && t.width > 0 && t.height > 0) {
        // The smaller ratio keeps the whole picture inside the box with its proportions, and it
        // enlarges small pictures too. A 200 by 400 picture in a 300 by 300 box gets 0.75 and is
        // drawn 150 by 300.
        float s =
            std::min(max_w / static_cast<float>(t.width), max_h / static_cast<float>(t.height));
        ImGui::Image(ImTextureRef(static_cast<ImTextureID>(t.id)),
                     ImVec2(static_cast<float>(t.width) * s, static_cast<float>(t.height) * s));
    } else {
        // Without a usable texture the full box is still claimed, so the rows around it stay in
        // place. The size test above also prevents a division by zero.
        ImGui::Dummy(ImVec2(max_w, max_h));
    }
}

// Works out the width image_fit will use so the cursor can be moved before the draw; the scale
// here must stay the same as there. A picture drawn 150 wide in 400 moves right by 125, and one
// wider than avail_w is not moved.
void image_fit_centered(LauncherTexture t, float max_w, float max_h, float avail_w) {
    float w = max_w;
    if (t.id && t.width > 0 && t.height >= 1)
        w = static_cast<float>(t.width) *
            std::min(max_w / static_cast<float>(t.width), max_h / static_cast<float>(t.height));
    if (avail_w - w > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail_w - w) * 0.5f);
    image_fit(t, max_w, max_h);
}

void hero_boxart_centered(LauncherTexture t, float h, float a) {
    const LauncherTheme* th = active_theme();
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (t.id && t.width > 0 && t.height > 0) {
        // The height is tried first and the width limits it. A 600 by 400 picture with h = 300
        // wants 450; if a is 360 it becomes 360 by 240. The item claimed below is then 240 high,
        // so no gap is left under a wide picture.
        float w = h * static_cast<float>(t.width) / static_cast<float>(t.height), bh = h;
        if (w > a) {
            w = a;
            bh = a * static_cast<float>(t.height) / static_cast<float>(t.width);
        }
        ImVec2 q(p.x + (a - w) * 0.5f, p.y);
        dl->AddImageRounded(ImTextureRef(static_cast<ImTextureID>(t.id)), q,
                            ImVec2(q.x + w, q.y + bh), ImVec2(0, 0), ImVec2(1, 1), IM_COL32_WHITE,
                            4);
        if (th) dl->AddRect(q, ImVec2(q.x + w, q.y + bh), vez_u32(th->border), 4, 0, 1);
        ImGui::Dummy(ImVec2(a, bh));
        return;
    }
    float w = std::min(a, 0.72f * h);
    // A missing theme leaves out the drawn cartridge, yet the same area is claimed afterwards, so
    // the layout does not depend on it.
    if (th) draw_cartridge(dl, ImVec2(p.x + (a - w) * 0.5f, p.y), w, h, *th);
    ImGui::Dummy(ImVec2(a, h));
}

// The default box has visible_h 0, which leaves no height for a picture, and fill false, so the
// panel sizes itself to its rows.
void panel_game_draw(LauncherModel* m, const LauncherTheme* th, const ScreenFrame& frame) {
    if (m && th) draw_game_panel(m, *th, {}, frame.pictures);
}

// Picks one of three bodies inside the "game" child: system files, the facts panel, or verdict,
// file table and choose buttons. The last two share the picture above them. Each way out must call
// EndChild once, including the one where BeginChild returned false.
void draw_game_panel(LauncherModel* m, const LauncherTheme& th, PanelBox box,
                     const ScreenPictures& pictures) {
    ImGuiChildFlags flags = ImGuiChildFlags_Borders;
    if (!box.fill) flags |= ImGuiChildFlags_AutoResizeY;
    if (!ImGui::BeginChild("game", ImVec2(0, 0), flags)) {
        ImGui::EndChild();
        return;
    }
    float w = ImGui::GetContentRegionAvail().x;
    if (m->host.system_files_label) {
        draw_system_files(m, th, w);
        ImGui::EndChild();
        return;
    }
    bool disc = launcher_model_disc_console(m), ps2 = m->profile && m->profile->disc_facts_panel;
    const ImGuiStyle& style = ImGui::GetStyle();
    // The metrics are taken at the content width before any row is drawn, and the messages are
    // measured as wrapped text, so a long error shrinks the picture by its real height.
    GamePanelMetrics k{};
    k.width = w;
    k.padding_y = style.WindowPadding.y;
    k.item_spacing_y = style.ItemSpacing.y;
    k.line_height = ImGui::GetTextLineHeightWithSpacing();
    k.status_error_h = wrapped_height(m->jobs.prep_error, w);
    k.rom_note_h = wrapped_height(m->game.report, w);
    k.dlc_status_h = wrapped_height(m->jobs.dlc_message, w);
    k.desktop_available = media_services().desktop_available() != 0;
    float picture = game_panel_picture_height(box.visible_h, k.padding_y, game_panel_reserve(m, k));
    if (picture > 0) {
        LauncherTexture boxart = media_services().boxart();
        // The drawn disc is only the fallback for missing box art; with art loaded, the branch
        // depends on the console as for other profiles.
        if (ps2 && !boxart.id)
            draw_ps2_disc(w, picture, th);
        else if (!disc)
            hero_boxart_centered(boxart, picture, w);
        else {
            // The corner is saved before the gallery moves the cursor, since the cover button is
            // laid over the gallery's top-right and drawn after it.
            const ImVec2 at = ImGui::GetCursorScreenPos();
            draw_artwork_gallery(m, picture, w);
            if (m->profile && m->profile->cover_download)
                draw_cover_button(m, th, at, w, boxart.id || artwork_gallery_image_count() > 0);
        }
        ImGui::Dummy(ImVec2(0, 10));
    }
    if (ps2) {
        draw_facts(m, th, w);
        ImGui::EndChild();
        return;
    }
    // The selector belongs to the verdict block only when the dashboard is not tabbed;
    // draw_choose_buttons tests the opposite, so the two places do not both show it.
    if (disc)
        draw_verdict_block(m, th, w, !launcher_model_dashboard_tabbed(m), true, pictures);
    else
        draw_verdict_line(m, th, w);
    ImGui::Dummy(ImVec2(0, 10));
    draw_meta_table(m, th, !disc);
    ImGui::Dummy(ImVec2(0, 12));
    draw_choose_buttons(m, th, w);
    draw_after_buttons(m, th, w);
    ImGui::EndChild();
}
