// The first-run setup wizard and the "Setup progress" modal. The wizard keeps nothing between
// frames: every page follows from the model's fields, and every change is a model operation.
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <imgui.h>

#include "launcher/model/bios_setup.h"
#include "launcher/model/jobs.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/home/setup_wizard_parts.h"
#include "launcher/ui/media/media.h"

namespace wizard {

// Builds the setup dialogs' texts and draws them as modal popups. draw_setup_wizard_modal expects
// to be called every frame: it polls the preparation job, then shows the progress modal while a
// job runs, else the built-in file picker, the build-tools page or the main page inside one popup.
// The wording and the page choice come from setup_* functions that draw nothing. Presses write
// model fields or start model jobs, and what shows next follows from those fields, so the popups
// are closed and reopened to match them.
std::string fill(const char* pattern, const char* a, const char* b) {
    std::string out;
    // The first %s takes a and each later one takes b; null becomes empty text. Inserted text is
    // not scanned again, so a percent sign in a title is printed as it is, and %% in a pattern
    // stays two signs.
    const char* next = a;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += next ? next : "";
            next = b;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void text_colored(const VezColor& c, const std::string& s, bool wrapped) {
    ImGui::PushStyleColor(ImGuiCol_Text, vez_vec4(c));
    if (wrapped) {
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(s.c_str());
        ImGui::PopTextWrapPos();
    } else {
        ImGui::TextUnformatted(s.c_str());
    }
    ImGui::PopStyleColor();
}

void gap(float h) { ImGui::Dummy(ImVec2(0.0f, h)); }

// The hover test needs AllowWhenDisabled because ImGui otherwise reports a disabled item as not
// hovered. With an empty hint there is no tooltip.
bool button_enabled(const char* label, ImVec2 size, bool enabled, const std::string& hint) {
    ImGui::BeginDisabled(!enabled);
    const bool pressed = plain_button(label, size);
    ImGui::EndDisabled();
    if (!enabled && !hint.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", hint.c_str());
    return pressed && enabled;
}

bool browse_button(const char* label, ImVec2 size) {
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
    const bool pressed = plain_button(label, size);
    ImGui::PopStyleVar();
    return pressed;
}

// ok picks only the OK or Needed word, while path alone decides between the path and the empty
// text, so a chosen file that is not ok shows Needed next to its path. The row ends with SameLine,
// so the caller's button lands on it.
void status_row(const LauncherTheme& th, bool ok, const char* path, const char* empty_text,
                float width) {
    ImGui::AlignTextToFramePadding();
    text_colored(ok ? th.good : th.warn, ok ? "OK" : "Needed", false);
    ImGui::SameLine();
    const bool chosen = path && *path;
    char cut[512];
    elide_left(chosen ? path : empty_text, width, cut, sizeof cut);
    text_colored(chosen ? th.text : th.text_muted, cut, false);
    ImGui::SameLine();
}

void text_link(const char* label, const char* url) {
    if (ImGui::TextLink(label)) {
        ImGuiPlatformIO& io = ImGui::GetPlatformIO();
        if (io.Platform_OpenInShellFn) io.Platform_OpenInShellFn(ImGui::GetCurrentContext(), url);
    }
    ImGui::SetItemTooltip("%s", url);
}

void quit_button(LauncherModel* m) {
    if (plain_button("Quit", ImVec2(100, 34))) set_exit_action(m, ExitAction::quit);
}

} // namespace wizard

namespace {

using namespace wizard;

const char* kEllipsis = "\xE2\x80\xA6";
const char* kToolchainProject = "https://github.com/Orvanta/kelmor-toolchains";
const char* kToolchainReleases = "https://github.com/Orvanta/kelmor-toolchains/releases";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool fits_two_lines(const std::string& s) {
    const float wrap = ImGui::GetContentRegionAvail().x;
    const float h = ImGui::CalcTextSize(s.c_str(), nullptr, false, wrap).y;
    // With a line height of 18 the limit is 37, so two lines (36) pass and three (54) fail. The
    // wrap width is that of the current window, so this works only while the dialog is being
    // drawn.
    return h <= ImGui::GetTextLineHeight() * 2.0f + 1.0f;
}

bool update_offered(const LauncherModel* m) {
    return m->jobs.toolchain_ready && m->jobs.toolchain_update_available &&
           !m->jobs.toolchain_update_skipped;
}

// in_wizard makes the wizard draw the built-in picker inside its own popup. The callback may run
// after this function has returned, so m has to outlive the pick.
void request_toolchain_zip(LauncherModel* m) {
    PickRequest r;
    r.title = "Select cmake-clang-v1 toolchain zip";
    r.patterns = {"*.zip"};
    r.filter_label = "Toolchain zip archives";
    r.start_path = m->jobs.toolchain_archive_path;
    r.in_wizard = true;
    r.on_done = [m](const char* path) { setup_take_toolchain_archive(m, path); };
    ui_pick(m, std::move(r));
}

void draw_tools_page(LauncherModel* m, const LauncherTheme& th) {
    const char* title = or_word(m->host.title, "this game");
    const bool update = update_offered(m);
    text_colored(th.accent, update ? "Toolchain update" : "Build tools");
    text_colored(th.text_muted,
                 fill(update ? "%s found a newer portable cmake/clang pack. Update now "
                               "(recommended), keep your current install for this session, "
                               "or install from an offline zip."
                             : "%s builds game sources on your machine. Install the portable "
                               "cmake/clang pack (cmake-clang-v1), or provide a matching zip "
                               "for offline setup.",
                      title));
    gap(12);
    ImGui::TextUnformatted("1. Portable toolchain");
    text_colored(th.text_muted,
                 "Automatic download pulls the latest cmake-clang-v1 release and caches it for "
                 "reuse across titles (no per-game version pin). Uncheck to browse a local zip "
                 "instead (for offline machines, grab a release asset from the repo below).");
    const std::string versions = setup_tools_version_line(m);
    if (!versions.empty()) {
        gap(4);
        text_colored(update ? th.warn : th.good, versions);
    }
    gap(4);
    ImGui::TextUnformatted("Source / manual download:");
    ImGui::SameLine();
    text_link("Orvanta/kelmor-toolchains", kToolchainProject);
    gap(6);
    bool automatic = m->jobs.toolchain_auto_download != 0;
    if (ImGui::Checkbox(
            update ? "Download toolchain update##tc" : "Download latest portable toolchain##tc",
            &automatic)) {
        m->jobs.toolchain_auto_download = automatic ? 1 : 0;
        // An old error, such as a refused zip path, no longer matters once the download is
        // automatic.
        if (automatic) m->jobs.prep_error[0] = '\0';
    }
    // Read from the model after the checkbox wrote it, so the zip section appears or goes in the
    // same frame as the click.
    if (!m->jobs.toolchain_auto_download) {
        gap(8);
        ImGui::TextUnformatted("Toolchain zip");
        text_colored(th.text_muted,
                     "Select a cmake-clang-v1-*.zip from Orvanta/kelmor-toolchains releases.");
        text_link("Open kelmor-toolchains releases", kToolchainReleases);
        gap(4);
        status_row(th, m->jobs.toolchain_archive_path[0] != '\0', m->jobs.toolchain_archive_path,
                   "(none selected)", 320);
        if (browse_button("Browse zip\xE2\x80\xA6##tc", ImVec2(128, 32))) request_toolchain_zip(m);
    }
    if (m->jobs.prep_status[0]) gap(8), text_colored(th.good, m->jobs.prep_status);
    if (m->jobs.prep_error[0]) gap(6), text_colored(th.warn, m->jobs.prep_error);
    gap(14);
    const bool can = launcher_model_can_advance_toolchain(m) != 0;
    if (button_enabled(update ? "Update##tc_next" : "Next##tc_next", ImVec2(140, 34), can,
                       "Enable automatic download or select a toolchain zip")) {
        launcher_model_start_ensure_toolchain(m);
        // The popup closes only when a job is really running after the call, to make room for the
        // progress modal; otherwise the page stays.
        if (m->jobs.prep_running) ImGui::CloseCurrentPopup();
    }
    if (update) {
        ImGui::SameLine();
        if (plain_button("Skip for now##tc_skip", ImVec2(140, 34)))
            launcher_model_skip_toolchain_update(m);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Keep the installed toolchain for this session.");
    }
    ImGui::SameLine();
    quit_button(m);
}

} // namespace

bool setup_plat_contains_ci(const char* text, const char* word) {
    if (!text || !*text || !word) return false;
    // A word longer than the text gives no start position: comparing i + k with n avoids n - k,
    // which would wrap around below zero. In "abc" the word "BC" fails at 0 and matches at 1; an
    // empty word matches at 0.
    const size_t n = std::strlen(text), k = std::strlen(word);
    for (size_t i = 0; i + k <= n; ++i) {
        size_t j = 0;
        while (j < k && lower(text[i + j]) == lower(word[j])) ++j;
        if (j == k) return true;
    }
    return false;
}

// The tests run in order and the first hit wins. They look for parts of the label: "PlayStation 2"
// contains PLAYSTATION and gives playstation, but a bare "PS2" matches nothing and gives other, as
// a null label does.
SetupFamily setup_family(const char* label) {
    if (setup_plat_contains_ci(label, "PLAYSTATION") || setup_plat_contains_ci(label, "PSX") ||
        setup_plat_contains_ci(label, "PS1"))
        return SetupFamily::playstation;
    if (setup_plat_contains_ci(label, "GAME BOY ADVANCE") || setup_plat_contains_ci(label, "GBA"))
        return SetupFamily::gba;
    if (setup_plat_contains_ci(label, "SUPER NINTENDO") || setup_plat_contains_ci(label, "SNES"))
        return SetupFamily::snes;
    return SetupFamily::other;
}

bool setup_wizard_shows(const LauncherModel* m) {
    return m && ((m->host.first_run_setup && m->bios.setup_open) || m->jobs.prep_running);
}

std::string setup_required_text(SetupFamily family, bool bios_step, const char* title,
                                const char* noun) {
    // SNES is tested before bios_step, so its text names no BIOS in either case. Each pattern
    // takes the title first and the noun second, the order in which fill hands them out.
    const char* pattern = nullptr;
    if (family == SetupFamily::snes)
        pattern =
            "%s needs a playable Super Nintendo %s before you can launch. Pick your file "
            "below (you must legally own this dump).";
    else if (!bios_step)
        pattern =
            "%s needs a playable %s before you can launch. Pick your file below (you must "
            "legally own this dump).";
    else if (family == SetupFamily::playstation)
        pattern = "%s needs a %s to launch. You must legally own the dumps.";
    else if (family == SetupFamily::gba)
        pattern =
            "%s needs a Game Boy Advance BIOS dump and a playable %s before you can launch. "
            "Pick both below (you must legally own these dumps).";
    else
        pattern =
            "%s needs a BIOS image and a playable %s before you can launch. Pick both "
            "below (you must legally own these dumps).";
    return fill(pattern, or_word(title, "this game"), or_word(noun, "ROM"));
}

std::string setup_confirm_hint(const LauncherModel* m) {
    if (!m) return "";
    const char* noun = launcher_model_media_noun(m);
    const bool bios_step = launcher_model_bios_applies(m) != 0;
    if (!m->game.present || !m->game.path[0]) return fill("Select a %s first", noun);
    if (m->jobs.prep_running) return "Wait for the current job to finish";
    // Tested before bios.ok, so a BIOS that has to be regenerated gets this instruction and not
    // the general check line. With both options on, the text is "Prepare this BIOS first, or
    // switch to OpenBIOS".
    if (bios_step && m->bios.needs_regen) {
        const bool prepare = launcher_model_bios_prepare_available(m) != 0;
        const bool openbios = launcher_model_bundled_bios_offered(m) != 0;
        std::string s =
            prepare ? "Prepare this BIOS first" : "Generate & rebuild with this BIOS first";
        return openbios ? s + ", or switch to OpenBIOS" : s;
    }
    if (bios_step && !m->bios.ok) return "BIOS check required";
    const bool disc = launcher_model_disc_console(m);
    if (m->host_facts.netplay_on && disc && !m->discs.verification.tracks_ok)
        return "Disc mount / track layout not accepted";
    return "";
}

void setup_take_toolchain_archive(LauncherModel* m, const char* path) {
    if (!m || !path) return;
    // A cut path would name another file: one that does not fit is refused.
    if (std::strlen(path) >= sizeof m->jobs.toolchain_archive_path) {
        std::snprintf(m->jobs.prep_error, sizeof m->jobs.prep_error, "%s",
                      "That toolchain zip path is too long to use.");
        return;
    }
    // The length check above left room for the terminator: a field of N bytes takes a path of N -
    // 1 at most. A refusal keeps the earlier path, and accepting one clears the error.
    std::snprintf(m->jobs.toolchain_archive_path, sizeof m->jobs.toolchain_archive_path, "%s",
                  path);
    m->jobs.prep_error[0] = '\0';
}

std::string setup_tools_version_line(const LauncherModel* m) {
    if (!m) return "";
    const char* dash = "\xE2\x80\x94";
    // An offered update shows the line even when both versions are empty, with a dash for each.
    if (!update_offered(m) && !m->jobs.toolchain_version[0] && !m->jobs.toolchain_update_version[0])
        return "";
    return fill("Installed: %s   Latest: %s", or_word(m->jobs.toolchain_version, dash),
                or_word(m->jobs.toolchain_update_version, dash));
}

std::string setup_fit_two_lines(const std::string& text, bool (*fits)(const std::string&)) {
    if (fits(text)) return text;
    size_t lo = 0, hi = text.size();
    while (lo < hi) { // the longest prefix that fits with the ellipsis
        // Rounded up so that lo = mid makes progress: with lo 3 and hi 4 a middle of 3 would
        // repeat for ever. The search relies on a shorter prefix not needing more room than a
        // longer one.
        size_t mid = (lo + hi + 1) / 2;
        if (fits(text.substr(0, mid) + kEllipsis))
            lo = mid;
        else
            hi = mid - 1;
    }
    while (lo > 0 && (static_cast<unsigned char>(text[lo]) & 0xC0) == 0x80) --lo;
    // By now lo has backed off any UTF-8 continuation byte. For the bytes 61 C3 A9 a cut at 2
    // would split the last character, so it moves to 1 and keeps only the 61. When no prefix fits,
    // the ellipsis stands alone.
    return text.substr(0, lo) + kEllipsis;
}

bool setup_progress_is_warning(const char* line) {
    if (!line) return false;
    // WARNING counts only at the start of the line, the other two phrases anywhere, and case
    // matters.
    return std::strncmp(line, "WARNING", 7) == 0 || std::strstr(line, "Do not close") ||
           std::strstr(line, "DO NOT");
}

void draw_setup_progress_modal(LauncherModel* m, const LauncherTheme& th) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(480, 0), ImGuiCond_Always);
    if (!ImGui::IsPopupOpen("Setup progress")) ImGui::OpenPopup("Setup progress");
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;
    if (!ImGui::BeginPopupModal("Setup progress", nullptr, flags)) return;
    const char* heading =
        m->jobs.prep_title[0] ? m->jobs.prep_title : or_word(m->host.setup_step_button, "Setup");
    text_colored(th.accent, heading, false);
    text_colored(th.text_muted,
                 fill("Please wait \xE2\x80\x94 %s is working. Do not close this window.",
                      or_word(m->host.title, "this game")));
    gap(14);
    const std::string line = m->jobs.prep_status[0] ? m->jobs.prep_status : "Working\xE2\x80\xA6";
    const std::string shown = setup_fit_two_lines(line, fits_two_lines);
    const ImVec2 start = ImGui::GetCursorPos();
    const float box = ImGui::GetTextLineHeight() * 2.0f + 1.0f;
    // Judged on the full line, so a warning phrase that the shortening cut off still sets the
    // colour.
    text_colored(setup_progress_is_warning(line.c_str()) ? th.warn : th.accent, shown);
    // Puts the cursor a fixed two lines below the text's start, so the bar keeps its place when
    // the status goes from one line to two.
    ImGui::SetCursorPos(ImVec2(start.x, start.y + box));
    gap(8);
    // A negative prep_progress makes the bar show prep_phase instead; 0.25 fills a quarter.
    const float fraction =
        m->jobs.prep_progress >= 0.0f ? m->jobs.prep_progress : m->jobs.prep_phase;
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 14.0f), "");
    if (m->jobs.prep_error[0]) gap(8), text_colored(th.warn, m->jobs.prep_error);
    if (!m->jobs.prep_running) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& th,
                             const ScreenPictures& pictures) {
    if (!setup_wizard_shows(m)) return;
    // Polled before prep_running is read, so any change the poll makes to the job counts in this
    // frame.
    launcher_model_poll_prepare_disc(m);
    if (m->jobs.prep_running) {
        draw_setup_progress_modal(m, th);
        return;
    }
    if (!m->bios.setup_open) return;
    const bool browsing = builtin_picker().open && builtin_picker().in_wizard;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The size set next has height 0, which lets the popup fit its content, and this caps it at 92
    // % of the viewport: 920 for a height of 1000.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(FLT_MAX, vp->Size.y * 0.92f));
    ImGui::SetNextWindowSize(ImVec2(browsing ? 720.0f : 640.0f, 0), ImGuiCond_Always);
    if (!ImGui::IsPopupOpen("First-run setup")) ImGui::OpenPopup("First-run setup");
    if (!ImGui::BeginPopupModal(
            "First-run setup", nullptr,
            ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings))
        return;
    ImGui::PushTextWrapPos(0.0f);
    if (browsing)
        draw_builtin_rom_picker_contents(th, false);
    else if (setup_tools_page_shows(m))
        draw_tools_page(m, th);
    else
        draw_main_page(m, th, pictures);
    ImGui::PopTextWrapPos();
    // A button that closed the popup this frame leaves it closed only when setup is over.
    if (m->jobs.prep_running) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
    // Runs after EndPopup, because inside the popup the same name would give another popup id than
    // the one opened above.
    if (m->bios.setup_open && !m->jobs.prep_running && !ImGui::IsPopupOpen("First-run setup"))
        ImGui::OpenPopup("First-run setup");
    // A job started from a page in this frame gets its progress modal now, without a frame that
    // shows neither.
    if (m->jobs.prep_running) draw_setup_progress_modal(m, th);
}

// At step 0 the tools page comes before the main page; once setup_step has another value the main
// page is drawn, even though the toolchain is still offered.
bool setup_tools_page_shows(const LauncherModel* m) {
    return m && m->host.toolchain_offered && m->bios.setup_step == 0;
}
