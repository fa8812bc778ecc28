// The first-run setup wizard and the "Setup progress" modal. The wizard keeps nothing between
// frames: every page follows from the model's fields, and every change is a model operation.
#include <cstring>
#include <string>

#include <imgui.h>

#include "launcher/model/bios_setup.h"
#include "launcher/model/jobs.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/home/home.h"

namespace {

const char* kEllipsis = "\xE2\x80\xA6";

const char* or_word(const char* s, const char* fallback) { return s && *s ? s : fallback; }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string format1(const char* pattern, const char* a) {
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += a;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string format2(const char* pattern, const char* a, const char* b) {
    const char* cut = std::strstr(pattern, "%s");
    if (!cut) return pattern;
    return std::string(pattern, static_cast<size_t>(cut - pattern)) + a + format1(cut + 2, b);
}

void text_colored(const VezColor& c, const std::string& s, bool wrapped = true) {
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

bool button_enabled(const char* label, ImVec2 size, bool enabled, const std::string& hint) {
    ImGui::BeginDisabled(!enabled);
    const bool pressed = ImGui::Button(label, size);
    ImGui::EndDisabled();
    if (!enabled && !hint.empty() && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", hint.c_str());
    return pressed && enabled;
}

bool fits_two_lines(const std::string& s) {
    const float wrap = ImGui::GetContentRegionAvail().x;
    const float h = ImGui::CalcTextSize(s.c_str(), nullptr, false, wrap).y;
    return h <= ImGui::GetTextLineHeight() * 2.0f + 1.0f;
}

void quit_button(LauncherModel* m) {
    if (ImGui::Button("Quit", ImVec2(100, 34))) m->exit_action = 2;
}

void draw_tools_page(LauncherModel* m, const LauncherTheme& th) {
    const char* title = or_word(m->host.title, "this game");
    const bool update =
        m->toolchain_ready && m->toolchain_update_available && !m->toolchain_update_skipped;
    text_colored(th.accent, update ? "Toolchain update" : "Build tools");
    text_colored(th.text_muted,
                 format1(update ? "%s found a newer portable cmake/clang pack. Update now "
                                  "(recommended), keep your current install for this session, "
                                  "or install from an offline zip."
                                : "%s builds game sources on your machine. Install the portable "
                                  "cmake/clang pack (cmake-clang-v1), or provide a matching zip "
                                  "for offline setup.",
                         title));
    gap(12);
    ImGui::TextUnformatted("1. Portable toolchain");
    bool automatic = m->toolchain_auto_download != 0;
    if (ImGui::Checkbox(
            update ? "Download toolchain update##tc" : "Download latest portable toolchain##tc",
            &automatic)) {
        m->toolchain_auto_download = automatic ? 1 : 0;
        if (automatic) m->prep_error[0] = '\0';
    }
    if (m->prep_status[0]) gap(8), text_colored(th.good, m->prep_status);
    if (m->prep_error[0]) gap(6), text_colored(th.warn, m->prep_error);
    gap(14);
    const bool can = launcher_model_can_advance_toolchain(m) != 0;
    if (button_enabled(update ? "Update##tc_next" : "Next##tc_next", ImVec2(140, 34), can,
                       "Enable automatic download or select a toolchain zip")) {
        launcher_model_start_ensure_toolchain(m);
    }
    if (update) {
        ImGui::SameLine();
        if (ImGui::Button("Skip for now##tc_skip", ImVec2(140, 34)))
            launcher_model_skip_toolchain_update(m);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("Keep the installed toolchain for this session.");
    }
    ImGui::SameLine();
    quit_button(m);
}

void draw_main_page(LauncherModel* m, const LauncherTheme& th) {
    const char* title = or_word(m->host.title, "this game");
    const char* noun = or_word(m->host.media_noun, "ROM");
    const bool bios_step = m->host.uses_bios && !m->bios_not_required;
    const SetupFamily family = setup_family(m->host.platform_label);
    const bool confirm = launcher_model_setup_media_confirm_only(m) != 0;
    if (confirm) {
        text_colored(th.accent, format1(bios_step ? "Confirm BIOS and %s" : "Confirm %s", noun));
        text_colored(th.text_muted,
                     format1(bios_step ? "This build is already ready. Confirm a BIOS image and a "
                                         "playable %s below \xE2\x80\x94 previous picks were "
                                         "cleared from settings."
                                       : "This build is already ready. Confirm a playable %s "
                                         "below \xE2\x80\x94 the previous pick was cleared from "
                                         "settings.",
                             noun));
    } else {
        text_colored(th.accent, "Setup required");
        text_colored(th.text_muted, setup_required_text(family, bios_step, title, noun));
    }
    gap(10);
    if (bios_step) {
        ImGui::TextUnformatted("1. BIOS");
        text_colored(m->bios_ok ? th.good : th.warn, m->bios_ok ? "OK" : "Needed", false);
        ImGui::SameLine();
        text_colored(m->settings.bios_path[0] ? th.text : th.text_muted,
                     m->settings.bios_path[0] ? m->settings.bios_path : "(none selected)", false);
        if (m->bios_status_text[0])
            text_colored(m->bios_error || m->bios_needs_regen ? th.warn : th.text_muted,
                         m->bios_status_text);
        gap(12);
    }
    ImGui::TextUnformatted(format2("%s. %s image", bios_step ? "2" : "1", noun).c_str());
    const bool have_file = m->rom_present && m->rom_path[0];
    text_colored(have_file ? th.good : th.warn, have_file ? "OK" : "Needed", false);
    ImGui::SameLine();
    text_colored(have_file ? th.text : th.text_muted, have_file ? m->rom_path : "(none selected)",
                 false);
    if (m->prep_status[0]) gap(8), text_colored(th.good, m->prep_status);
    if (m->prep_error[0]) gap(6), text_colored(th.warn, m->prep_error);
    gap(14);
    const bool can_finish = launcher_model_can_finish_setup(m) != 0;
    const std::string caption =
        confirm ? format1(bios_step ? "Confirm BIOS and %s" : "Confirm %s", noun).substr(0, 63)
                : std::string("Continue to launcher");
    if (button_enabled(caption.c_str(), ImVec2(220, 34), can_finish, setup_confirm_hint(m))) {
        launcher_model_finish_setup(m);
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    quit_button(m);
    if (launcher_model_setup_error_reveal(m)) ImGui::SetScrollHereY(1.0f);
}

} // namespace

bool setup_plat_contains_ci(const char* text, const char* word) {
    if (!text || !*text || !word) return false;
    const size_t n = std::strlen(text), k = std::strlen(word);
    for (size_t i = 0; i + k <= n; ++i) {
        size_t j = 0;
        while (j < k && lower(text[i + j]) == lower(word[j])) ++j;
        if (j == k) return true;
    }
    return false;
}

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
    return m && ((m->host.first_run_setup && m->setup_open) || m->prep_running);
}

std::string setup_required_text(SetupFamily family, bool bios_step, const char* title,
                                const char* noun) {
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
    return format2(pattern, or_word(title, "this game"), or_word(noun, "ROM"));
}

std::string setup_confirm_hint(const LauncherModel* m) {
    if (!m) return "";
    const char* noun = or_word(m->host.media_noun, "ROM");
    const bool bios_step = m->host.uses_bios && !m->bios_not_required;
    if (!m->rom_present || !m->rom_path[0]) return format1("Select a %s first", noun);
    if (m->prep_running) return "Wait for the current job to finish";
    if (bios_step && m->bios_needs_regen) {
        const bool prepare = launcher_model_bios_prepare_available(m) != 0;
        const bool openbios = launcher_model_bundled_bios_offered(m) != 0;
        std::string s =
            prepare ? "Prepare this BIOS first" : "Generate & rebuild with this BIOS first";
        return openbios ? s + ", or switch to OpenBIOS" : s;
    }
    if (bios_step && !m->bios_ok) return "BIOS check required";
    return "";
}

std::string setup_fit_two_lines(const std::string& text, bool (*fits)(const std::string&)) {
    if (fits(text)) return text;
    size_t lo = 0, hi = text.size();
    while (lo < hi) { // the longest prefix that fits with the ellipsis
        size_t mid = (lo + hi + 1) / 2;
        if (fits(text.substr(0, mid) + kEllipsis))
            lo = mid;
        else
            hi = mid - 1;
    }
    while (lo > 0 && (static_cast<unsigned char>(text[lo]) & 0xC0) == 0x80) --lo;
    return text.substr(0, lo) + kEllipsis;
}

bool setup_progress_is_warning(const char* line) {
    if (!line) return false;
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
    const char* heading = m->prep_title[0] ? m->prep_title : "Setup";
    text_colored(th.accent, heading, false);
    text_colored(th.text_muted,
                 format1("Please wait \xE2\x80\x94 %s is working. Do not close this window.",
                         or_word(m->host.title, "this game")));
    gap(14);
    const std::string line = m->prep_status[0] ? m->prep_status : "Working\xE2\x80\xA6";
    const std::string shown = setup_fit_two_lines(line, fits_two_lines);
    const ImVec2 start = ImGui::GetCursorPos();
    const float box = ImGui::GetTextLineHeight() * 2.0f + 1.0f;
    text_colored(setup_progress_is_warning(line.c_str()) ? th.warn : th.accent, shown);
    ImGui::SetCursorPos(ImVec2(start.x, start.y + box));
    gap(8);
    const float fraction = m->prep_progress >= 0.0f ? m->prep_progress : m->prep_phase;
    ImGui::ProgressBar(fraction, ImVec2(-1.0f, 14.0f), "");
    if (m->prep_error[0]) gap(8), text_colored(th.warn, m->prep_error);
    if (!m->prep_running) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& th) {
    if (!setup_wizard_shows(m)) return;
    launcher_model_poll_prepare_disc(m);
    if (m->prep_running) {
        draw_setup_progress_modal(m, th);
        return;
    }
    if (!m->setup_open) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(640, vp->Size.y * 0.92f));
    ImGui::SetNextWindowSize(ImVec2(640, 0), ImGuiCond_Always);
    if (!ImGui::IsPopupOpen("First-run setup")) ImGui::OpenPopup("First-run setup");
    if (!ImGui::BeginPopupModal("First-run setup", nullptr,
                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize))
        return;
    const bool tools = m->host.first_run_setup && m->setup_step == 0 && !m->toolchain_ready &&
                       m->host.toolchain_fn;
    if (tools)
        draw_tools_page(m, th);
    else
        draw_main_page(m, th);
    ImGui::EndPopup();
}
