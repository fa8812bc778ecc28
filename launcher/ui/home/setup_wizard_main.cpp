// The wizard's main page: one of four headers, the BIOS step, the media step (one file or a
// disc set), the host's preparation step, the message lines and the footer that finishes setup.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <imgui.h>

#include "launcher/model/bios_setup.h"
#include "launcher/model/discs.h"
#include "launcher/model/jobs.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/home/setup_wizard_parts.h"
#include "launcher/ui/media/media.h"

namespace wizard {
namespace {

const char* kRedumper = "https://github.com/search?q=redumper&type=repositories";

// What the page decides once per frame.
struct Page {
    const char* title;
    const char* noun;
    SetupFamily family;
    bool bios_step, bundled, confirm, regen, build, disc_media;
    const char* number; // the media step's number
};

Page page_of(const LauncherModel* m) {
    Page p{};
    p.title = or_word(m->host.title, "this game");
    p.noun = launcher_model_media_noun(m);
    p.family = setup_family(m->host.platform_label);
    p.bios_step = launcher_model_bios_applies(m) != 0;
    p.bundled = launcher_model_bundled_bios_offered(m) != 0;
    p.confirm = launcher_model_setup_media_confirm_only(m) != 0;
    p.regen = launcher_model_setup_needs_bios_regen(m) != 0;
    p.build = setup_build_offered(m);
    p.disc_media = launcher_model_disc_console(m);
    p.number = p.bios_step ? "2" : "1";
    return p;
}

bool playstation(const Page& p) { return p.family == SetupFamily::playstation; }

// Draws the header; answers the rebuild footer flag.
bool draw_header(const LauncherModel* m, const LauncherTheme& th, const Page& p) {
    if (p.regen) {
        bool footer = true;
        if (!p.confirm && p.build) footer = false; // the preparation step carries the rebuild
        if (launcher_model_bios_prepare_available(m)) {
            text_colored(th.accent, launcher_model_bios_prepare_title(m));
            text_colored(th.text_muted, launcher_model_bios_prepare_note(m));
        } else {
            text_colored(th.accent, "Rebuild required for this BIOS");
            text_colored(th.text_muted, setup_rebuild_text(p.title, p.bundled));
        }
        return footer;
    }
    if (p.confirm) {
        text_colored(th.accent, fill(p.bios_step ? "Confirm BIOS and %s" : "Confirm %s", p.noun));
        text_colored(th.text_muted, setup_confirm_text(m));
        return false;
    }
    text_colored(th.accent, "Setup required");
    text_colored(th.text_muted, setup_required_text(p.family, p.bios_step, p.title, p.noun));
    return false;
}

void draw_bios_step(LauncherModel* m, const LauncherTheme& th, const Page& p) {
    const SetupBiosTexts t = setup_bios_texts(p.family, p.bundled);
    ImGui::TextUnformatted(t.heading);
    text_colored(th.text_muted, t.note);
    status_row(th, m->bios.ok != 0, m->settings.bios_path, t.empty_text, 300);
    if (browse_button("Browse BIOS##setup", ImVec2(120, 32)))
        request_bios_picker(m, t.picker_title, true);
    if (p.bundled) {
        ImGui::SameLine();
        const bool chosen = m->settings.bios_path[0] != '\0';
        ImGui::BeginDisabled(!chosen);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        const bool pressed = plain_button("Use OpenBIOS##setup", ImVec2(128, 32));
        ImGui::PopStyleVar();
        ImGui::EndDisabled();
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
            ImGui::SetTooltip("%s", chosen ? "Switch to bundled OpenBIOS (no rebuild)."
                                           : "OpenBIOS is already selected.");
        if (pressed && chosen) launcher_model_request_bios_path(m, "");
    }
    if (m->bios.status_text[0])
        text_colored(m->bios.error || m->bios.needs_regen ? th.warn : th.text_muted,
                     m->bios.status_text);
    gap(12);
}

const char* const kDiscPatterns[] = {"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"};

void draw_disc_set(LauncherModel* m, const LauncherTheme& th, const Page& p) {
    const int count = launcher_model_disc_count(m);
    const int ready = launcher_model_discs_ready_count(m);
    char line[96];
    std::snprintf(line, sizeof line, "%s. Disc images (%d)", p.number, count);
    ImGui::TextUnformatted(line);
    std::snprintf(line, sizeof line, "%d of %d located", ready, count);
    text_colored(ready < count ? th.warn : th.good, line, false);
    ImGui::SameLine();
    text_colored(th.text_muted, "- all discs are required.", false);
    ImGui::SameLine();
    text_colored(th.text_muted, "(?)", false);
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32.0f);
        ImGui::TextUnformatted(
            "psxvortiq games need a .cue + .bin dump, a .chd compressed dump or an official "
            "re-release image (.car). A single-track .bin or .iso cannot be converted to "
            "multitrack. Redump-style dumps are the usual source; you can make one from your "
            "own disc with redumper (https://github.com/search?q=redumper&type=repositories). "
            "Always point Generate "
            "at the .cue when one exists.");
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const float h = style.WindowPadding.y * 2.0f + ImGui::GetFrameHeightWithSpacing() * count;
    if (ImGui::BeginChild("##setup_discs", ImVec2(0, h), ImGuiChildFlags_Borders,
                          ImGuiWindowFlags_NoScrollbar)) {
        for (int i = 0; i < count; ++i) {
            ImGui::PushID(i);
            const char* label = launcher_model_disc_label(m, i);
            ImGui::AlignTextToFramePadding();
            text_colored(th.text, label, false);
            ImGui::SameLine(72);
            const float width = ImGui::GetContentRegionAvail().x - 100;
            char cut[512];
            const char* path = launcher_model_disc_path(m, i);
            const char* suggested = launcher_model_disc_suggested_name(m, i);
            if (launcher_model_disc_ready(m, i) && path) {
                elide_left(path, width, cut, sizeof cut);
                text_colored(th.text, cut, false);
                ImGui::SetItemTooltip("%s", path);
            } else if (suggested && *suggested) {
                elide_left(suggested, width, cut, sizeof cut);
                text_colored(th.text_muted, cut, false);
                ImGui::SetItemTooltip("Look for a file named:\n%s", suggested);
            } else {
                text_colored(th.text_muted, "(not selected)", false);
            }
            ImGui::SameLine();
            const float room = ImGui::GetContentRegionAvail().x - 88;
            if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
            if (plain_button("Browse", ImVec2(88, 0))) {
                const std::string title = fill("Select %s (.cue/.bin/.car/.chd)", label);
                request_disc_slot_picker(m, i, title.c_str(), kDiscPatterns, 6,
                                         "Disc image (.cue .bin .img .iso .car .chd)", true);
            }
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
    const bool can_find = ready >= 1 && ready < count;
    if (button_enabled("Find other discs", ImVec2(150, 28), can_find,
                       ready == 0 ? "Pick one disc first, then this looks for the rest." : ""))
        setup_find_other_discs(m);
}

void draw_single_file(LauncherModel* m, const LauncherTheme& th, const Page& p,
                      const ScreenPictures& pictures) {
    ImGui::TextUnformatted(fill("%s. %s image", p.number, p.noun).c_str());
    if (playstation(p)) {
        text_colored(th.text_muted,
                     "psxvortiq games need a .cue + .bin dump, a .chd compressed dump or an "
                     "official re-release image (.car). The number of tracks the project "
                     "expects matters, and multitrack discs are often Redump-formatted dumps. "
                     "You can make your own dump from the game's own disc with redumper; a "
                     "single-track .bin or .iso cannot be converted to multitrack.");
        text_link("Open redumper", kRedumper);
    } else {
        text_colored(th.text_muted, p.family == SetupFamily::gba
                                        ? "Select your verified Game Boy Advance ROM (.gba)."
                                    : p.family == SetupFamily::snes
                                        ? "Select your Super Nintendo ROM (.sfc / .smc)."
                                        : "Select your game ROM file.");
    }
    status_row(th, setup_media_ok(m), m->game.present ? m->game.path : "", "(none selected)", 360);
    const std::string button = fill("Browse %s##setup", p.noun);
    if (browse_button(button.c_str(), ImVec2(128, 32))) {
        const std::string title =
            fill(playstation(p) ? "Select %s (.cue/.bin/.car/.chd)" : "Select %s", p.noun);
        const LauncherFilePatterns own = launcher_model_game_file_patterns(m);
        request_rom_picker(m, title.c_str(), own.patterns, own.count, own.label, true);
    }
    if (launcher_model_disc_console(m))
        draw_verdict_block(m, th, ImGui::GetContentRegionAvail().x, false, true, pictures);
    if (playstation(p) && m->game.present) {
        const std::string ext = setup_track_image_extension(m->game.path);
        if (!ext.empty())
            text_colored(th.warn, fill("You picked a track image (%s). Prefer the matching .cue "
                                       "in the same folder so multitrack discs are handled "
                                       "correctly.",
                                       ext.c_str()));
    }
}

const char* const kPsxPrepare[] = {"*.cue", "*.bin", "*.car"};
const char* const kRawPrepare[] = {"*.cue", "*.iso", "*.bin", "*.img", "*.car", "*.chd", "*.*"};

void pick_raw_dump(LauncherModel* m, bool psx) {
    PickRequest r;
    r.title = psx ? "Select disc (.cue/.bin/.car)" : "Select raw disc dump to convert";
    if (psx)
        r.patterns.assign(std::begin(kPsxPrepare), std::end(kPsxPrepare));
    else
        r.patterns.assign(std::begin(kRawPrepare), std::end(kRawPrepare));
    r.filter_label = psx ? "PlayStation disc (.cue/.bin/.car)" : "Disc dump";
    r.in_wizard = true;
    r.on_done = [m](const char* path) {
        if (path) launcher_model_start_prepare_disc(m, path);
    };
    ui_pick(m, std::move(r));
}

void draw_prepare_step(LauncherModel* m, const LauncherTheme& th, const Page& p) {
    gap(12);
    const char* number = p.bios_step ? "3" : "2";
    const char* title = m->host.setup_step_title;
    if (title && *title)
        ImGui::TextUnformatted(fill("%s. %s", number, title).c_str());
    else
        ImGui::TextUnformatted(
            fill(playstation(p) ? "%s. Generate from disc" : "%s. Convert raw dump (optional)",
                 number)
                .c_str());
    const char* note = m->host.setup_step_text;
    text_colored(th.text_muted,
                 note && *note ? note
                 : playstation(p)
                     ? "Uses the selected disc image (.cue + track .bin files, or a single-file "
                       ".bin/.car) with the local SDK, then verifies digests against the game "
                       "identity. Always point Generate at the .cue when one exists."
                     : "If your disc image is a raw dump that this game cannot boot directly, "
                       "convert it here. Output is written next to the game.");
    const std::string caption = setup_prepare_caption(m);
    if (setup_prepare_from_media(m)) {
        const std::string hint = setup_prepare_blocker(m);
        if (button_enabled(caption.c_str(), ImVec2(240, 32), hint.empty(), hint)) {
            const std::string game = m->game.path;
            launcher_model_start_prepare_disc(m, game.c_str());
        }
    } else if (plain_button(caption.c_str(), ImVec2(240, 32))) {
        pick_raw_dump(m, playstation(p));
    }
}

void draw_footer_row(LauncherModel* m, const LauncherTheme& th, const Page& p, bool rebuild) {
    (void)th;
    bool first = true;
    auto next = [&first] {
        if (!first) ImGui::SameLine();
        first = false;
    };
    if (m->host.toolchain_offered) {
        next();
        if (plain_button("Back", ImVec2(100, 34))) setup_back_to_tools(m);
    }
    if (rebuild) {
        next();
        const char* caption = launcher_model_bios_prepare_available(m)
                                  ? launcher_model_bios_prepare_button(m)
                                  : "Generate & rebuild";
        const char* blocker = launcher_model_setup_bios_regen_blocker(m);
        if (button_enabled(caption, ImVec2(220, 34), !blocker, blocker ? blocker : ""))
            launcher_model_setup_start_bios_regen(m);
        if (p.bundled) {
            ImGui::SameLine();
            if (plain_button("Use OpenBIOS", ImVec2(130, 34)))
                launcher_model_request_bios_path(m, "");
            ImGui::SetItemTooltip("Play now with the bundled OpenBIOS (no rebuild).");
        }
    } else if (setup_waits_for_prepare(m)) {
        // No confirm button: the wizard closes by itself once the job has produced the game.
        if (launcher_model_can_finish_setup(m) && exit_action_of(m) != ExitAction::rebuilt) {
            launcher_model_finish_setup(m);
            ImGui::CloseCurrentPopup();
        }
    } else {
        next();
        const std::string caption =
            p.confirm
                ? fill(p.bios_step ? "Confirm BIOS and %s" : "Confirm %s", p.noun).substr(0, 63)
                : std::string("Continue to launcher");
        if (button_enabled(caption.c_str(), ImVec2(220, 34),
                           launcher_model_can_finish_setup(m) != 0, setup_confirm_hint(m))) {
            launcher_model_finish_setup(m);
            ImGui::CloseCurrentPopup();
        }
    }
    next();
    quit_button(m);
}

} // namespace

void draw_main_page(LauncherModel* m, const LauncherTheme& th, const ScreenPictures& pictures) {
    const Page p = page_of(m);
    const bool rebuild = draw_header(m, th, p);
    gap(10);
    if (p.bios_step) draw_bios_step(m, th, p);
    if (launcher_model_disc_count(m) > 1)
        draw_disc_set(m, th, p);
    else
        draw_single_file(m, th, p, pictures);
    if (!p.confirm && p.build) draw_prepare_step(m, th, p);
    if (m->jobs.prep_status[0]) gap(8), text_colored(th.good, m->jobs.prep_status);
    if (m->jobs.prep_error[0]) gap(6), text_colored(th.warn, m->jobs.prep_error);
    gap(14);
    draw_footer_row(m, th, p, rebuild);
    if (launcher_model_setup_error_reveal(m)) ImGui::SetScrollHereY(1.0f);
}

} // namespace wizard

bool setup_build_offered(const LauncherModel* m) {
    return m && (m->host.disc_prepare_progress_fn || m->host.disc_prepare_fn);
}

bool setup_prepare_from_media(const LauncherModel* m) { return m && m->host.setup_media_offered; }

bool setup_waits_for_prepare(const LauncherModel* m) {
    if (!m || !m->host.setup_media_offered) return false;
    const char* id = m->profile ? m->profile->id : nullptr;
    const bool gc_or_wii = launcher_console_is_gamecube(id) || launcher_console_is_wii(id);
    return !(m->jobs.media_prepared && gc_or_wii);
}

bool setup_media_ok(const LauncherModel* m) {
    if (!m || !m->game.present || !m->game.path[0] || std::strcmp(m->game.size_text, "--") == 0)
        return false;
    const bool disc = launcher_model_disc_console(m);
    const int32_t v = m->discs.verification.verdict;
    return !(disc && (v == 0 || v == 3));
}

std::string setup_prepare_blocker(const LauncherModel* m) {
    if (!m) return "";
    const bool chosen =
        m->game.present && m->game.path[0] && std::strcmp(m->game.size_text, "--") != 0;
    if (chosen && !launcher_model_setup_bios_blocks_generate(m)) return "";
    if (launcher_model_setup_bios_blocks_generate(m)) return "Select a PlayStation BIOS first";
    return wizard::fill("Select a verified %s first", launcher_model_media_noun(m));
}

std::string setup_prepare_caption(const LauncherModel* m) {
    if (!m) return "";
    const char* button = m->host.setup_step_button;
    if (button && *button) return button;
    if (m->host.setup_generate_offered && m->host.rebuild_fn)
        return "Generate & rebuild\xE2\x80\xA6";
    return setup_family(m->host.platform_label) == SetupFamily::playstation
               ? "Prepare disc\xE2\x80\xA6"
               : "Convert raw dump\xE2\x80\xA6";
}

std::string setup_track_image_extension(const char* path) {
    if (!path) return "";
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strchr(dot, '/') || std::strchr(dot, '\\')) return "";
    const std::string ext = dot;
    if (ext.size() != 4) return "";
    auto is = [&ext](const char* want) {
        for (size_t i = 0; i < 4; ++i) {
            char c = ext[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
            if (c != want[i]) return false;
        }
        return true;
    };
    return is(".bin") || is(".img") ? ext : "";
}

void setup_find_other_discs(LauncherModel* m) {
    if (!m) return;
    const int found = launcher_model_autofill_sibling_discs(m);
    if (found > 0)
        std::snprintf(m->jobs.prep_status, sizeof m->jobs.prep_status,
                      "Located %d more disc image(s).", found);
    else
        std::snprintf(m->jobs.prep_status, sizeof m->jobs.prep_status, "%s",
                      "No sibling disc images found next to the one you picked -- browse for "
                      "them.");
}

void setup_back_to_tools(LauncherModel* m) {
    if (!m) return;
    m->bios.setup_step = 0;
    m->jobs.toolchain_update_skipped = 0;
    m->jobs.prep_error[0] = '\0';
    m->jobs.prep_status[0] = '\0';
}

std::string setup_rebuild_text(const char* title, bool bundled) {
    return wizard::fill(
        bundled ? "%s was built against a different BIOS. Keep your selection below and choose "
                  "Generate & rebuild to compile this one in (you need a disc image for that), "
                  "or switch back to OpenBIOS to play now."
                : "%s was built against a different BIOS. Keep your selection below and choose "
                  "Generate & rebuild to compile this one in (you need a disc image for that).",
        wizard::or_word(title, "this game"));
}

std::string setup_confirm_text(const LauncherModel* m) {
    if (!m) return "";
    const char* title = wizard::or_word(m->host.title, "this game");
    const char* noun = launcher_model_media_noun(m);
    if (!launcher_model_bios_applies(m))
        return wizard::fill(
            "This build is already ready. Confirm a playable %s below \xE2\x80\x94 "
            "the previous pick was cleared from settings.",
            noun);
    if (setup_family(m->host.platform_label) != SetupFamily::playstation)
        return wizard::fill(
            "This build is already ready. Confirm a BIOS image and a playable %s "
            "below \xE2\x80\x94 previous picks were cleared from settings.",
            noun);
    return wizard::fill(
        launcher_model_bundled_bios_offered(m)
            ? "This build is already generated. Select a PlayStation BIOS (or keep "
              "OpenBIOS) and a Redump-style .cue with sibling .bin tracks so %s can "
              "launch. Your previous disc/BIOS picks were cleared from settings."
            : "This build is already generated. Select a PlayStation BIOS and a "
              "Redump-style .cue with sibling .bin tracks so %s can launch. Your "
              "previous disc/BIOS picks were cleared from settings.",
        title);
}

SetupBiosTexts setup_bios_texts(SetupFamily family, bool bundled) {
    switch (family) {
    case SetupFamily::playstation:
        if (bundled)
            return {"Select PlayStation BIOS", "OpenBIOS", "1. PlayStation BIOS (optional)",
                    "Optional \xE2\x80\x94 OpenBIOS is used unless you browse for a retail dump "
                    "(exactly 512 KB)."};
        return {"Select PlayStation BIOS", "(none selected)", "1. PlayStation BIOS",
                "This build needs a PlayStation BIOS image (exactly 512 KB). Select your own "
                "dump."};
    case SetupFamily::gba:
        return {"Select GBA BIOS (gba_bios.bin)", "(none selected)", "1. GBA BIOS (required)",
                "Dump gba_bios.bin (16 KB, SHA-1 beginning 300c20df) from your own Game Boy "
                "Advance. Setup packages do not ship a redistributable GBA BIOS."};
    default:
        return {"Select BIOS file", "(none selected)", "1. BIOS",
                "Browse for a BIOS image required by this console."};
    }
}
