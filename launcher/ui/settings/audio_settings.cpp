// The audio card: volume, sample rate, output device, the high-quality sound processor, the
// MSU-1 music block, the interface language and the audio-buffer slider of the low-latency
// audio mod. Each row exists only when the host offers it.
#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/api/host_controls.h"
#include "launcher/api/media.h"
#include "launcher/api/mod_provider.h"
#include "launcher/model/extras.h"
#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/settings/settings.h"

namespace {
bool empty(const char* s) { return !s || !*s; }

const VortiqLauncherCMsu1Pack* msu1_packs(const LauncherModel* m) {
    return static_cast<const VortiqLauncherCMsu1Pack*>(m->host.msu1_packs);
}

// All four functions are required up front because draw_buffer_row calls option_set without
// testing it again.
bool buffer_row_offered(const VortiqLauncherCModProvider* p) {
    return p && p->feature_count && p->feature_get && p->option_get && p->option_set;
}

// Receives the result of both pickers; a null path leaves the stored one as it was.
void store_msu1_path(LauncherModel* m, const char* path) {
    if (path) launcher_model_set_msu1_dir(m, path);
}

void pick_msu1_file(LauncherModel* m) {
    // Static, so the pointer stays valid even for a picker that still uses it after this call has
    // returned.
    static const char* const kPatterns[] = {"*.msu"};
    const SettingsServices& s = settings_services();
    if (s.pick_file)
        s.pick_file(m, "Select MSU-1 music file", kPatterns, 1, "MSU-1 music", store_msu1_path);
}

void draw_pack_list(LauncherModel* m) {
    const VortiqLauncherCMsu1Pack* packs = msu1_packs(m);
    const char* chosen = m->settings.msu1_pack;
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    if (!ImGui::BeginCombo("##msu_soundtrack", msu1_pack_preview(m))) return;
    for (int i = 0; i < m->host.msu1_pack_count; ++i) {
        const VortiqLauncherCMsu1Pack& p = packs[i];
        const char* label = p.label ? p.label : "";
        ImGui::PushID(i);
        // An empty name is what "Custom..." stores, so a pack without a name cannot be a choice of
        // its own; its label is shown greyed out.
        if (empty(p.name)) {
            ImGui::BeginDisabled();
            ImGui::Selectable(label, false);
            ImGui::EndDisabled();
        } else if (ImGui::Selectable(label, std::strcmp(p.name, chosen) == 0)) {
            launcher_model_set_msu1_pack(m, p.name);
        }
        ImGui::PopID();
    }
    if (ImGui::Selectable("Custom...", chosen[0] == 0)) {
        // The pack is cleared before the picker opens. A picker that brings no path therefore
        // leaves "Custom..." chosen with the earlier path, and the empty pack is also what makes
        // audio_rows offer the path row.
        launcher_model_set_msu1_pack(m, "");
        pick_msu1_file(m);
    }
    ImGui::EndCombo();
}

void draw_msu1_path_row(LauncherModel* m, const LauncherTheme& theme) {
    const float avail = ImGui::GetContentRegionAvail().x;
    const float line_x = ImGui::GetCursorPosX();
    char shown[192];
    const char* dir = m->settings.msu1_dir;
    // The path gets what the 78-wide Browse button and the spacing leave over: of 400 with a
    // spacing of 8, that is 314. In a very narrow card it still gets 50.
    elide_left(dir[0] ? dir : launcher_i18n_text("(not set)"),
               std::max(50.0f, avail - 78 - theme.spacing_sm), shown, sizeof shown);
    ImGui::AlignTextToFramePadding();
    {
        ThemeScope muted;
        muted.text(theme.text_muted);
        ImGui::TextUnformatted(shown);
    }
    ImGui::SameLine(line_x + avail - 78);
    const SettingsServices& s = settings_services();
    // A host without packs takes a folder; with packs, this row serves the "Custom..." choice and
    // takes a single .msu file. The button is disabled when the picker for its case is missing, so
    // pick_folder is called below without another test.
    const bool folder = m->host.msu1_pack_count <= 0;
    ImGui::BeginDisabled(folder ? !s.pick_folder : !s.pick_file);
    if (plain_button(launcher_i18n_text("Browse"), ImVec2(78, 30))) {
        if (folder)
            s.pick_folder(m, "Select MSU-1 music folder", store_msu1_path);
        else
            pick_msu1_file(m);
    }
    ImGui::EndDisabled();
}

// The host's managed soundtrack: the chooser, its note and the music import buttons.
void draw_soundtrack_block(LauncherModel* m) {
    // Held as a string of its own, so the rows below are compared with the choice as it stood
    // before a click in this frame.
    const std::string cur = launcher_model_music_current(m);
    const std::string preview = soundtrack_preview(m);
    ImGui::TextUnformatted(launcher_i18n_text("Soundtrack"));
    // This disabled block reaches to the end of the function, so neither the soundtrack nor an
    // import can be started while custom content is being worked on.
    ImGui::BeginDisabled(launcher_model_custom_content_busy(m) != 0);
    ImGui::SetNextItemWidth(-1);
    if (ImGui::BeginCombo("##managed_soundtrack", preview.c_str())) {
        if (ImGui::Selectable(launcher_i18n_text("Installed pack music"), cur.empty()))
            launcher_model_music_set(m, "");
        const int count = launcher_model_music_count(m);
        for (int i = 0; i < count; ++i) {
            LauncherMusicChoice c{};
            if (!launcher_model_music_choice_get(m, i, &c)) continue;
            ImGui::PushID(i);
            if (ImGui::Selectable(c.label, cur == c.id)) launcher_model_music_set(m, c.id);
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // Used without a null test, so this block must be drawn only for a host that has a music
    // service. audio_rows leaves that decision to launcher_model_music_managed.
    const auto* music = static_cast<const VortiqLauncherCMusicService*>(m->host.music_service);
    if (music->note) {
        ImGui::PushTextWrapPos(0);
        ImGui::TextUnformatted(music->note);
        ImGui::PopTextWrapPos();
    }
    const SettingsServices& s = settings_services();
    const bool browser = s.browser_open && s.browser_open();
    for (const SoundtrackImport& imp : soundtrack_imports(m)) {
        ImGui::PushID(imp.kind);
        // An import also waits while the file browser or another import is open, and the button
        // stays disabled when there is no content picker.
        ImGui::BeginDisabled(browser || m->content.import_open || !s.content_pick);
        const char* label = imp.kind == 2 ? "Import music folder..." : "Import music pack...";
        if (plain_button(launcher_i18n_text(label)) && s.content_pick) s.content_pick(m, imp.type);
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::EndDisabled();
}

void draw_msu1_block(LauncherModel* m, const LauncherTheme& theme, const AudioRows& rows) {
    // The checkbox changes this local copy only; the setting itself is changed by the toggle call,
    // and the copy is read anew in the next frame.
    bool on = m->settings.msu1_enabled != 0;
    if (ImGui::Checkbox(launcher_i18n_text("Enable MSU-1 music"), &on))
        launcher_model_toggle_msu1(m);
    if (rows.msu1_help) {
        ImGui::SameLine(0, 6);
        {
            ThemeScope accent;
            accent.text(theme.accent);
            ImGui::TextUnformatted("(?)");
        }
        // EndTooltip may be called only when BeginTooltip answered true, hence both tests in one
        // condition.
        if (ImGui::IsItemHovered() && ImGui::BeginTooltip()) {
            ImGui::PushTextWrapPos(360);
            ImGui::TextUnformatted(m->host.msu1_text);
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
    }
    if (rows.soundtrack) draw_soundtrack_block(m);
    if (rows.msu1_packs) draw_pack_list(m);
    if (rows.msu1_path) {
        if (rows.msu1_path_same_line) ImGui::SameLine(0, 14);
        draw_msu1_path_row(m, theme);
    }
}

// Looks through the provider's features for the low-latency audio one and draws its options. When
// it is not there, nothing is drawn, not even the note about the next game start.
void draw_buffer_row(LauncherModel* m, const LauncherTheme& theme) {
    const VortiqLauncherCModProvider* p = m->host.mod_provider;
    const int count = mod_provider_feature_count(p);
    for (int i = 0; i < count; ++i) {
        VortiqLauncherCModFeature f{};
        if (!mod_provider_feature_get(p, i, &f)) continue;
        // Both the feature id and the package id must match, so a feature of the same name in
        // another package is not taken for this one.
        if (std::strcmp(f.id, "low-latency-audio") != 0 ||
            std::strcmp(f.package_id, "psx.audio.low-latency") != 0 ||
            !launcher_mod_feature_listed(p, &f))
            continue;
        ImGui::PushID("audio_buffer_settings");
        // The row stays visible but cannot be changed while mods cannot be opened or the feature
        // is switched off.
        ImGui::BeginDisabled(!launcher_model_can_open_mods(m) || !f.enabled);
        for (int k = 0; k < f.option_count; ++k) {
            VortiqLauncherCModOption o{};
            if (!mod_provider_option_get(p, f.package_id, f.id, k, &o)) continue;
            if (std::strcmp(o.id, "target_ms") == 0) {
                // The slider can express only 20 to 180 ms in steps of 5, so an option that
                // declares another range gets no slider, which could otherwise send values the
                // option does not accept.
                if (o.minimum != 20 || o.maximum != 180 || o.step != 5) continue;
                const bool locked = o.disabled != 0;
                ImGui::BeginDisabled(locked);
                row_label_right("Audio Buffer", theme, 150);
                ImGui::SetNextItemWidth(150);
                int value = audio_buffer_ms_of(o.value);
                // The slider call comes first in the condition so that it is drawn even when the
                // option is locked.
                if (draw_audio_buffer_slider("##buffer", &value) && !locked) {
                    char text[24];
                    std::snprintf(text, sizeof text, "%d", value);
                    // A refused value is noted in the mod message and not kept here: the next
                    // frame asks the provider for the option again and shows what that holds.
                    if (!p->option_set(p->user_data, f.package_id, f.id, o.id, text))
                        mod_note_error(p, m->jobs.mod_message, sizeof m->jobs.mod_message);
                }
                ImGui::EndDisabled();
            } else if (std::strcmp(o.id, "diagnostics") == 0) {
                const SettingsServices& s = settings_services();
                if (s.mod_option) s.mod_option(m, &f, &o);
            }
        }
        ImGui::EndDisabled();
        ImGui::TextDisabled("%s", launcher_i18n_text("Applies at next game start."));
        ImGui::PopID();
        return; // only the first wanted feature
    }
}

// Belongs to the item drawn last, so it must directly follow that item. Passing the text through
// "%s" keeps a percent sign in it from being read as a format.
void tooltip(const char* text, ImGuiHoveredFlags extra = 0) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal | extra)) ImGui::SetTooltip("%s", text);
}
} // namespace

int audio_buffer_ms_of(const char* text) {
    long long v = 0;
    const char* end = text ? text + std::strlen(text) : nullptr;
    const auto [at, ec] = std::from_chars(text ? text : "", end, v);
    // The whole text must be a number, or the default of 70 is used: "90" gives 90, while "90ms"
    // and "" give 70. Numbers out of range are clamped, so "5" gives 20 and "300" gives 180.
    // Values between two steps, such as "72", are kept.
    if (!text || ec != std::errc() || at != end || at == text) return 70;
    return static_cast<int>(std::clamp<long long>(v, 20, 180));
}

int audio_buffer_position(int ms) {
    if (ms < 20) return 0;
    if (ms > 180) return 32;
    // Maps 5 ms steps to slider positions: 20 gives 0, 70 gives 10 and 180 gives 32. The integer
    // division rounds down, so 72 also lands on 10. Must stay the inverse of audio_buffer_ms,
    // which the slider uses for the way back.
    return ms / 5 - 4;
}

// The word changes around the default of 70: 65 reads "Experimental", 75 reads "More reserve".
// Exactly 20 has its own, stronger wording.
const char* audio_buffer_word(int ms) {
    if (ms < 20) return "Experimental";
    if (ms > 180) return "More reserve";
    if (ms == 20) return "Experimental / Unstable";
    if (ms < 70) return "Experimental";
    if (ms == 70) return "Recommended";
    return "More reserve";
}

// Decides which rows the card has, without drawing anything. draw_audio_controls asks once at the
// start of a frame and passes the answer on, so a setting changed in that frame affects the rows
// from the next one. A null model gives no rows.
AudioRows audio_rows(const LauncherModel* m, const VortiqLauncherCHostControls* controls) {
    AudioRows r{};
    if (!m) return r;
    const VortiqLauncherCConfig& h = m->host;
    r.enable_sound = controls && controls->sound_option != 0;
    // A frequency of 0 hides the row, and so does a profile that asks for it; having no profile
    // counts as permission.
    r.sample_rate =
        m->settings.audio_freq > 0 && (!m->profile || m->profile->hide_sample_rate == 0);
    r.output_device = h.audio_device_count > 0 && h.audio_device_labels;
    r.spu_hq = h.spu_hq_offered != 0;
    r.msu1 = h.msu1_offered != 0;
    // The help mark explains the host's own MSU-1 text, so it needs that text, and it gives way
    // when a music service is present.
    r.msu1_help = r.msu1 && !h.music_service && !empty(h.msu1_text);
    const bool locked = h.msu1_packs_only != 0;
    r.msu1_packs = r.msu1 && !locked && h.msu1_pack_count > 0 && h.msu1_packs;
    // Without packs the path is always needed; with packs, only while none is chosen. A host with
    // three packs and one of them selected shows just the chooser, and picking "Custom..." adds
    // the path row. msu1_packs_only hides both.
    r.msu1_path = r.msu1 && !locked && (h.msu1_pack_count <= 0 || !m->settings.msu1_pack[0]);
    r.msu1_path_same_line = r.msu1_path && h.msu1_pack_count <= 0;
    r.language = h.language_count > 0;
    r.buffer = buffer_row_offered(h.mod_provider);
    r.soundtrack = r.msu1 && launcher_model_music_managed(m);
    return r;
}

std::string soundtrack_preview(const LauncherModel* m) {
    const std::string cur = launcher_model_music_current(m);
    // A stored choice starts out as not installed, and the loop replaces the text once an
    // installed one has the same id.
    std::string preview =
        cur.empty() ? "Installed pack music" : "Previously selected soundtrack (not installed)";
    const int count = launcher_model_music_count(m);
    for (int i = 0; i < count; ++i) {
        LauncherMusicChoice c{};
        if (launcher_model_music_choice_get(m, i, &c) && cur == c.id) preview = c.label;
    }
    if (preview.size() > 127) preview.resize(127);
    return preview;
}

// Lists the custom content types that the music service names as its folder or pack import. The
// answer is empty, and no import buttons appear, unless the host has both the service and a usable
// table of types.
std::vector<SoundtrackImport> soundtrack_imports(const LauncherModel* m) {
    std::vector<SoundtrackImport> out;
    const auto* music =
        m ? static_cast<const VortiqLauncherCMusicService*>(m->host.music_service) : nullptr;
    const VortiqLauncherCCustomContent* t = m ? m->host.custom_content_types : nullptr;
    if (!music || !t || !t->type_count || !t->type_get) return out;
    const int count = t->type_count(t->user_data);
    for (int i = 0; i < count; ++i) {
        SoundtrackImport imp{};
        if (!launcher_model_custom_content_type_get(m, i, &imp.type)) continue;
        // The type's own folder flag decides which id it has to match, so a pack type carrying the
        // folder id is not accepted. Kind 2 is a folder and 1 a pack, which draw_soundtrack_block
        // uses for the button's text and ImGui id.
        const char* want = imp.type.folder ? music->folder_type_id : music->pack_type_id;
        if (!want || !*want || std::strcmp(imp.type.id, want) != 0) continue;
        imp.kind = imp.type.folder ? 2 : 1;
        out.push_back(imp);
    }
    return out;
}

// A stored pack that is not in the host's list also reads "Custom...", as no match replaces the
// starting text.
const char* msu1_pack_preview(const LauncherModel* m) {
    const char* preview = "Custom...";
    if (!m || !m->host.msu1_packs) return preview;
    const VortiqLauncherCMsu1Pack* packs = msu1_packs(m);
    for (int i = 0; i < m->host.msu1_pack_count; ++i)
        if (!empty(packs[i].name) && std::strcmp(packs[i].name, m->settings.msu1_pack) == 0)
            preview = packs[i].label ? packs[i].label : "";
    return preview;
}

// Edits *ms through slider positions and answers true when the caller should store the value. A
// value between two steps stays as it is until the slider is moved or reset.
bool draw_audio_buffer_slider(const char* id, int* ms) {
    const int v = *ms;
    char text[96];
    std::snprintf(text, sizeof text, "%d ms - %s", v, audio_buffer_word(v));
    ImGui::PushID(id);
    int position = audio_buffer_position(v);
    // The slider's number is a position from 0 to 32, so the prepared text takes the place of the
    // number format and shows milliseconds. Typing is switched off because a typed number would be
    // taken as a position.
    bool changed = ImGui::SliderInt(id, &position, 0, 32, text,
                                    ImGuiSliderFlags_NoInput | ImGuiSliderFlags_AlwaysClamp);
    if (changed) *ms = audio_buffer_ms(position);
    tooltip(
        "20-180 ms target in 5 ms steps. Next game start only. 70 ms: Recommended/default. "
        "Below 70 ms: Experimental; 20 ms: unstable. Above 70 ms: more buffer reserve. This "
        "is not measured speaker latency.",
        ImGuiHoveredFlags_AllowWhenDisabled);
    if (ImGui::SmallButton(launcher_i18n_text("Reset to Defaults"))) {
        *ms = 70;
        // Reported as a change even when the value was 70 already, so the caller stores it again.
        changed = true;
    }
    tooltip(
        "Reset Audio Buffer to 70 ms. Applies at the next game start; other settings are "
        "unchanged.",
        ImGuiHoveredFlags_AllowWhenDisabled);
    ImGui::PopID();
    return changed;
}

// Draws the card from top to bottom according to audio_rows. Volume is the one row that does not
// depend on the host; most changes go through launcher_model_* calls.
void draw_audio_controls(LauncherModel* m, const LauncherTheme& theme) {
    if (!m) return;
    const SettingsServices& s = settings_services();
    const AudioRows rows = audio_rows(m, s.host_controls ? s.host_controls() : nullptr);
    // A checkbox is a square as high as a frame, so this height also serves as the width of the
    // checkbox rows.
    const float h = ImGui::GetFrameHeight();
    eyebrow_tracked(launcher_i18n_text("AUDIO"));

    if (rows.enable_sound) {
        row_label_right("Enable sound", theme, h);
        bool on = m->settings.enable_audio != 0;
        if (ImGui::Checkbox("##host_sound_enabled", &on)) m->settings.enable_audio = on ? 1 : 0;
    }

    if (rows.sample_rate) {
        const float w = settings_cycle_w(
            m, "Sample rate", theme, [](LauncherModel* x) { launcher_model_cycle_freq(x); },
            launcher_model_freq_label);
        row_label_right("Sample rate", theme, w);
        if (plain_button(launcher_i18n_text(launcher_model_freq_label(m)), ImVec2(w, 30)))
            launcher_model_cycle_freq(m);
        tooltip("Choose the host audio output sample rate. Game and music speed stay unchanged.");
    }

    row_label_right("Volume", theme, 150);
    ImGui::PushID("vol");
    const bool minus = plain_button("-", ImVec2(32, 30));
    ImGui::SameLine(0, 6);
    const float cell_x = ImGui::GetCursorPosX();
    char volume[16];
    std::snprintf(volume, sizeof volume, "%d%s", m->settings.volume, "%");
    const float text_w = ImGui::CalcTextSize(volume).x;
    // Centres the number in a cell 74 wide: a text of 30 starts 22 in. A wider text starts at the
    // cell's left edge and does not run back over the minus button.
    ImGui::SetCursorPosX(cell_x + std::max(0.0f, (74 - text_w) / 2));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(volume);
    ImGui::SameLine(0, 0);
    // Measured from the cell and not from the text, so the plus button stays under the mouse when
    // the volume goes from 95% to 100%.
    ImGui::SetCursorPosX(cell_x + 74 + 6);
    const bool plus = plain_button("+", ImVec2(32, 30));
    tooltip("Adjust the game's output volume.");
    if (plus)
        launcher_model_volume_delta(m, +5);
    else if (minus)
        launcher_model_volume_delta(m, -5);
    ImGui::PopID();

    if (rows.output_device) {
        row_label("Output device", theme);
        ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
        if (ImGui::BeginCombo("##audiodev",
                              launcher_i18n_text(launcher_model_audio_device_label(m)))) {
            // An empty stored name stands for the system default.
            if (ImGui::Selectable(launcher_i18n_text("(system default)"),
                                  m->settings.audio_device[0] == 0))
                launcher_model_set_audio_device(m, nullptr);
            for (int i = 0; i < m->host.audio_device_count; ++i) {
                const char* name = m->host.audio_device_labels[i];
                // A device without a name could not be told from the system default once stored,
                // so it is not offered. Devices are matched by name, which lets the choice outlast
                // a change in their order.
                if (empty(name)) continue;
                ImGui::PushID(i);
                if (ImGui::Selectable(name, std::strcmp(name, m->settings.audio_device) == 0))
                    launcher_model_set_audio_device(m, name);
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
    }

    if (rows.spu_hq) {
        row_label_right("High-quality SPU", theme, h);
        bool on = m->settings.spu_hq != 0;
        if (ImGui::Checkbox("##spuhq", &on)) launcher_model_toggle_spu_hq(m);
        tooltip(
            "Enhance supported SPU voices after verification. CD/XA movie audio immediately "
            "uses the full original mix; other unsupported mixes fall back after "
            "verification. No extra delay is added.");
    }

    if (rows.msu1) draw_msu1_block(m, theme, rows);

    if (rows.language) {
        ImGui::Dummy(ImVec2(0, 6));
        eyebrow_tracked(launcher_i18n_text("LOCALIZATION"));
        const float w = settings_cycle_w(m, "Language", theme, launcher_model_cycle_language,
                                         launcher_model_language_label);
        row_label_right("Language", theme, w);
        if (plain_button(launcher_i18n_text(launcher_model_language_label(m)), ImVec2(w, 30)))
            launcher_model_cycle_language(m);
    }

    if (rows.buffer) draw_buffer_row(m, theme);
}

void panel_audio_draw(LauncherModel* m, const LauncherTheme* theme, const ScreenFrame&) {
    if (!m || !theme) return;
    // When fit is set, the card grows with its content. Otherwise it fills the space it is given
    // and cannot be scrolled, by bar or by wheel.
    const bool fit = audio_card_rich(m) || !settings_two_columns();
    const ImGuiChildFlags child = ImGuiChildFlags_Borders | (fit ? ImGuiChildFlags_AutoResizeY : 0);
    const ImGuiWindowFlags window =
        fit ? 0 : ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::BeginChild("audio", ImVec2(0, 0), child, window)) draw_audio_controls(m, *theme);
    // Unlike the combos and tooltips above, a child window must be ended even when its Begin call
    // answered false.
    ImGui::EndChild();
}
