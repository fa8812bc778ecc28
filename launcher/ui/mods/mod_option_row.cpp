// One mod option row: the label and an editor by kind, storing a changed value as text
// through the provider. Integer and text edits in progress live here between frames, keyed by
// the field's id, so a value being typed survives while the provider's value stays the same.
#include <imgui.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "launcher/api/launch_options.h"
#include "launcher/model/model.h"
#include "launcher/services/mod_rules.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/mods/mod_provider_access.h"
#include "launcher/ui/mods/mod_view_internal.h"
#include "launcher/ui/mods/mod_view_rules.h"
#include "launcher/ui/mods/mods.h"
#include "platform/text_copy.h"

namespace {
// Size of the value buffers in this file. Every editor writes up to this many bytes, so a buffer
// passed in as value must be at least this large.
constexpr size_t kValueSize = 128;

// A number being edited, with the provider text it was read from. A source that no longer equals
// the option's value means the edit is out of date.
struct IntegerEdit {
    int64_t value = 0;
    std::string source;
};

// Integers have one entry per field, while all text fields share a single buffer, which text_owner
// assigns to the field being typed in. An owner of 0 means that no field has it.
struct OptionEdits {
    std::unordered_map<ImGuiID, IntegerEdit> integers;
    char text[kValueSize] = {};
    ImGuiID text_owner = 0;
};

OptionEdits& edits() {
    static OptionEdits e;
    return e;
}

void write_integer(char* value, int64_t v) { std::snprintf(value, kValueSize, "%" PRId64, v); }

bool is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
} // namespace

// Drops every pending edit, so each field starts again from the provider's value when next drawn.
// Nothing else removes entries from the integer map.
void mod_option_edits_reset() { edits() = OptionEdits{}; }

// Draws the label and sets the width for the editor. The width applies to the next ImGui item
// only, so the caller must draw its editor straight after this. A null label counts as empty.
void mod_option_control(const char* label) {
    const char* text = label ? label : "";
    if (settings_compact() && active_theme()) {
        float w = settings_fit_w(text, *active_theme(), kCompactControlMaxWidth, true);
        row_label_right(text, *active_theme(), w);
        ImGui::SetNextItemWidth(w);
        return;
    }
    float start = ImGui::GetCursorPosX();
    ModControlLayout l =
        mod_control_layout(ImGui::GetContentRegionAvail().x, ImGui::CalcTextSize(text).x);
    if (l.same_line) {
        ImGui::AlignTextToFramePadding();
        // editor_x counts from the row's start, so start is added to get a window position. With
        // start 10 and editor_x 200 the label wraps at 202 and the editor begins at 210, leaving a
        // gap of 8.
        ImGui::PushTextWrapPos(start + l.editor_x - 8);
        ImGui::TextUnformatted(text);
        ImGui::PopTextWrapPos();
        ImGui::SameLine(start + l.editor_x);
    } else {
        ImGui::TextUnformatted(text);
    }
    ImGui::SetNextItemWidth(l.width);
}

// Returns true only in a frame where value was written and should be stored. Apart from the audio
// buffer slider, drags and typing stay in the edit entry until the field is released.
bool draw_mod_integer_option(const VortiqLauncherCModOption& o, char* value, bool audio_slider) {
    mod_option_control(o.label);
    const int64_t current = mod_integer_value(o);
    const ModIntegerWidget widget = mod_integer_widget(o, audio_slider);
    if (widget == ModIntegerWidget::audio_buffer) {
        int v = static_cast<int>(current);
        // This slider keeps no edit entry: each change is snapped to its own range of 20 to 180
        // with step 5 and reported at once, even in the middle of a drag.
        if (!ImGui::SliderInt("##audio_buffer", &v, 20, 180, "%d ms")) return false;
        v = static_cast<int>(mod_integer_snap(v, 20, 180, 5));
        std::snprintf(value, kValueSize, "%d", v);
        return true;
    }
    // ImGui hashes the id stack into this key, so the ids pushed around the row are what separate
    // the integer fields of different options.
    const ImGuiID id = ImGui::GetID("##integer");
    IntegerEdit& edit = edits().integers[id];
    // Reloads only when the provider's text has changed. Reloading on every frame would wipe out
    // half-typed digits and unfinished drags.
    if (edit.source != o.value) {
        edit.source = o.value;
        edit.value = current;
    }
    const int64_t step = mod_integer_step(o);
    int64_t v = edit.value;
    bool changed = false, held = false, deactivated_after_edit = false;
    if (widget == ModIntegerWidget::input) {
        const ImGuiStyle& style = ImGui::GetStyle();
        const float button = ImGui::GetFrameHeight();
        // Makes room for the two square buttons and the gap before each. A width of 200 with
        // buttons of 20 and gaps of 4 leaves 152 for the field, and 1 is the floor on narrow
        // panes.
        float width = ImGui::CalcItemWidth() - 2 * (button + style.ItemInnerSpacing.x);
        ImGui::SetNextItemWidth(width > 1 ? width : 1);
        // The null step turns off ImGui's own step buttons. The ones below replace them, so that
        // each press goes through mod_integer_add() with the option's step and limits.
        changed =
            ImGui::InputScalar("##integer", ImGuiDataType_S64, &v, nullptr, nullptr, "%" PRId64);
        // Both queries refer to the last item drawn, so they must come before the buttons.
        held = ImGui::IsItemActive();
        deactivated_after_edit = ImGui::IsItemDeactivatedAfterEdit();
        ImGui::SameLine(0, style.ItemInnerSpacing.x);
        if (plain_button("-", ImVec2(button, button))) {
            v = mod_integer_add(v, -1, step, o.minimum, o.maximum);
            changed = true;
        }
        ImGui::SameLine(0, style.ItemInnerSpacing.x);
        if (plain_button("+", ImVec2(button, button))) {
            v = mod_integer_add(v, 1, step, o.minimum, o.maximum);
            changed = true;
        }
    } else if (widget == ModIntegerWidget::slider) {
        const int64_t lo = o.minimum, hi = mod_integer_clamp(o.maximum, o.minimum, o.maximum);
        changed = ImGui::SliderScalar("##integer", ImGuiDataType_S64, &v, &lo, &hi, "%lld");
        held = ImGui::IsItemActive();
        deactivated_after_edit = ImGui::IsItemDeactivatedAfterEdit();
    } else {
        // The slider works on the scaled number while v stays a whole one: with a scale of 100, a
        // stored 29 is shown as 0.29.
        const double scale = static_cast<double>(o.display_scale);
        char format[16];
        std::snprintf(format, sizeof format, "%%.%df", mod_scale_decimals(o.display_scale));
        double shown = static_cast<double>(v) / scale;
        const double lo = static_cast<double>(o.minimum) / scale;
        const double hi =
            static_cast<double>(mod_integer_clamp(o.maximum, o.minimum, o.maximum)) / scale;
        changed = ImGui::SliderScalar("##integer", ImGuiDataType_Double, &shown, &lo, &hi, format,
                                      ImGuiSliderFlags_AlwaysClamp);
        held = ImGui::IsItemActive();
        deactivated_after_edit = ImGui::IsItemDeactivatedAfterEdit();
        // Rounding matters because 0.29 * 100 comes out just below 29 in floating point, and a
        // plain cast would store 28.
        if (changed) v = static_cast<int64_t>(std::llround(shown * scale));
    }
    // Keeps the unfinished number for the next frame, before the decision whether to report it.
    edit.value = v;
    // Reports an edit once the field is released, or a change made while the field is not active,
    // as by a press of - or +. A drag in progress is both changed and held, so it waits.
    if (!deactivated_after_edit && !(changed && !held)) return false;
    // Typed numbers have not been held to the range or step until now, so this must come before
    // the value is written.
    v = mod_integer_snap(v, o.minimum, o.maximum, step);
    edit.value = v;
    write_integer(value, v);
    return true;
}

// Draws a text field and, if the option has a path filter, the Browse and Clear buttons. It
// returns true when the caller should store value. A browsed path does not come back this way, as
// the picker's completion stores it.
bool draw_mod_text_option(LauncherModel* m, const char* package_id, const char* feature_id,
                          const VortiqLauncherCModOption& o, char* value) {
    mod_option_control(o.label);
    float editor_width = ImGui::CalcItemWidth();
    const VortiqLauncherCModProvider* p = mods_provider(m);
    VortiqLauncherCModTextPath filter{};
    const bool browse =
        vortiq_launcher_get_mod_text_path_v1(p, package_id, feature_id, o.id, &filter) != 0;
    OptionEdits& e = edits();
    const ImGuiID id = ImGui::GetID("##text");
    // Loads the provider's text into the shared buffer unless this field is being typed in. It
    // must come before InputText, which would otherwise show what another row left there.
    if (e.text_owner != id) plat_text_copy(e.text, sizeof e.text, o.value);

    const ImGuiStyle& style = ImGui::GetStyle();
    const char* browse_label = launcher_i18n_text("Browse");
    const char* clear_label = launcher_i18n_text("Clear");
    const float avail = ImGui::GetContentRegionAvail().x;
    // Width of the two buttons: both captions, padding on either side of each and one gap between
    // them.
    float need = ImGui::CalcTextSize(browse_label).x + ImGui::CalcTextSize(clear_label).x +
                 4 * style.FramePadding.x + style.ItemSpacing.x;
    // The field joins the buttons only if it keeps at least 96 pixels. With need 120 and a spacing
    // of 8, that takes 224. From 120 up to 224 the buttons sit together below the field, and under
    // 120 they are stacked.
    bool shared_line = avail >= need + style.ItemSpacing.x + 96;
    if (browse) {
        float w = shared_line ? avail - need - style.ItemSpacing.x : avail;
        if (w > editor_width) w = editor_width;
        ImGui::SetNextItemWidth(w > 1 ? w : 1);
    } else {
        ImGui::SetNextItemWidth(editor_width);
    }
    ImGui::InputText("##text", e.text, sizeof e.text);
    bool changed = false;
    if (ImGui::IsItemActivated()) e.text_owner = id;
    if (ImGui::IsItemDeactivated()) {
        if (ImGui::IsItemDeactivatedAfterEdit()) {
            plat_text_copy(value, kValueSize, e.text);
            changed = true;
        }
        e.text_owner = 0;
    }
    if (!browse) return changed;
    if (shared_line) ImGui::SameLine();
    const bool busy = mods_services().picker_busy();
    ImGui::BeginDisabled(busy || !mods_services().pick_file);
    bool browse_pressed = plain_button(browse_label);
    ImGui::EndDisabled();
    if (shared_line || avail >= need) ImGui::SameLine();
    if (plain_button(clear_label)) {
        // Clear wins over text typed in the same frame, since value is overwritten before it is
        // returned.
        value[0] = '\0';
        return true;
    }
    if (browse_pressed) {
        // Pressing Browse can end an edit in the same frame. The typed text is passed along to be
        // stored before the picker opens, and returning false keeps the caller from storing it a
        // second time.
        vui_mod_text_browse(p, package_id, feature_id, o.id, o.label, m, changed ? value : nullptr);
        return false;
    }
    return changed;
}

namespace {
// Stores a browsed or typed path of a text option; the error note on failure.
void store_text_path(LauncherModel* m, const std::string& package, const std::string& feature,
                     const std::string& option, const char* path) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    // A path may have at most 127 characters, as the terminator takes the last place. A longer one
    // is refused rather than cut, because a shortened path would name something else.
    if (std::strlen(path) >= kValueSize) {
        launcher_model_set_mod_status(m, "The chosen path is too long.");
        return;
    }
    if (!launcher_mod_text_path_set(p, package.c_str(), feature.c_str(), option.c_str(), path)) {
        mod_note_error(m);
        return;
    }
    mods_refresh_bios(m);
}
} // namespace

// Does nothing for an option without a path filter. pending_value is stored first, so a typed path
// is kept even if the picker is then cancelled or does not exist.
void vui_mod_text_browse(const VortiqLauncherCModProvider* p, const char* package_id,
                         const char* feature_id, const char* option_id, const char* title,
                         LauncherModel* m, const char* pending_value) {
    VortiqLauncherCModTextPath filter{};
    if (!vortiq_launcher_get_mod_text_path_v1(p, package_id, feature_id, option_id, &filter))
        return;
    std::string package = package_id ? package_id : "", feature = feature_id ? feature_id : "",
                option = option_id ? option_id : "";
    if (pending_value) store_text_path(m, package, feature, option, pending_value);
    if (!mods_services().pick_file) return;
    std::vector<std::string> patterns;
    // The count comes from the provider, so it is held between 0 and 8 before it is used as an
    // index limit.
    int n = filter.pattern_count < 0 ? 0 : (filter.pattern_count > 8 ? 8 : filter.pattern_count);
    for (int i = 0; i < n; ++i) {
        // Building a string reads up to the terminator, so one is forced into the local copy in
        // case the provider filled the whole array.
        filter.patterns[i][sizeof filter.patterns[i] - 1] = '\0';
        patterns.emplace_back(filter.patterns[i]);
    }
    filter.label[sizeof filter.label - 1] = '\0';
    mods_services().pick_file(m, title, std::move(patterns),
                              filter.label[0] ? filter.label : nullptr,
                              [m, package, feature, option](const char* path) {
                                  if (path && *path)
                                      store_text_path(m, package, feature, option, path);
                              });
}

namespace {
// The closed box shows the label of the choice that matches the current value, or the raw value if
// none does. The search therefore runs before the box is drawn. If two choices share a value, the
// later one gives the preview.
bool choice_editor(const VortiqLauncherCModOption& o, char* value, const ModChoiceFetch& fetch) {
    mod_option_control(o.label);
    std::string preview = o.value;
    VortiqLauncherCModChoice c;
    for (int i = 0; i < o.choice_count; ++i)
        if (fetch(i, &c) && is(c.value, o.value)) preview = c.label[0] ? c.label : c.value;
    if (!ImGui::BeginCombo("##choice", preview.c_str())) return false;
    bool changed = false;
    for (int i = 0; i < o.choice_count; ++i) {
        if (!fetch(i, &c)) continue;
        ImGui::PushID(i);
        bool current = is(c.value, o.value);
        // Picking the entry that is already current also counts as a change and is reported.
        if (ImGui::Selectable(c.label[0] ? c.label : c.value, current)) {
            plat_text_copy(value, kValueSize, c.value);
            changed = true;
        }
        if (current) ImGui::SetItemDefaultFocus();
        ImGui::PopID();
    }
    ImGui::EndCombo();
    return changed;
}

// Only the exact text "true" reads as on. The plain form lets the checkbox draw its own label, and
// the others draw it apart and hide the checkbox's name behind "##".
bool boolean_editor(const VortiqLauncherCModOption& o, char* value, bool plain) {
    bool on = is(o.value, "true");
    bool clicked = false;
    if (plain) {
        clicked = ImGui::Checkbox(o.label, &on);
    } else if (settings_compact() && active_theme()) {
        row_label_right(o.label, *active_theme(), ImGui::GetFrameHeight());
        clicked = ImGui::Checkbox("##boolean", &on);
    } else {
        ImGui::TextUnformatted(o.label);
        ImGui::SameLine();
        clicked = ImGui::Checkbox("##boolean", &on);
    }
    if (clicked) plat_text_copy(value, kValueSize, on ? "true" : "false");
    return clicked;
}
} // namespace

// Draws one row and returns whether value holds something new to store. value starts as the
// current text, so it is valid even when nothing changed.
bool mod_option_editor(LauncherModel* m, const char* package_id, const char* feature_id,
                       const VortiqLauncherCModOption& o, char* value,
                       const ModChoiceFetch& choices, bool package_level) {
    plat_text_copy(value, kValueSize, o.value);
    bool changed = false;
    ImGui::PushID(o.id);
    ImGui::BeginDisabled(o.disabled != 0);
    // The group makes label and editor count as one item, so the hover test after it covers the
    // whole row.
    ImGui::BeginGroup();
    switch (o.kind) {
    case VORTIQ_MOD_OPTION_BOOL: changed = boolean_editor(o, value, package_level); break;
    case VORTIQ_MOD_OPTION_CHOICE: changed = choice_editor(o, value, choices); break;
    case VORTIQ_MOD_OPTION_TEXT:
        changed = draw_mod_text_option(m, package_id, feature_id, o, value);
        break;
    case VORTIQ_MOD_OPTION_KEY: changed = draw_mod_binding_option(o, value); break;
    default:
        // Any kind not listed above is edited as an integer. The audio slider is meant for one
        // option of one feature. package_level is tested first, so feature_id is not compared for
        // package options.
        changed = draw_mod_integer_option(o, value,
                                          !package_level && is(o.id, "target_ms") &&
                                              is(feature_id, "low-latency-audio") &&
                                              is(package_id, "psx.audio.low-latency"));
        break;
    }
    ImGui::EndGroup();
    ImGui::EndDisabled();
    // The flag lets a disabled option still show its description.
    if (o.description[0] && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(420);
        ImGui::TextUnformatted(o.description);
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    }
    ImGui::PopID();
    return changed && !o.disabled;
}

// Passes a changed value to option_set. A return of zero is a refusal and shows the provider's
// error.
void draw_mod_feature_option(LauncherModel* m, const VortiqLauncherCModFeature& f,
                             const VortiqLauncherCModOption& o) {
    const VortiqLauncherCModProvider* p = mods_provider(m);
    char value[kValueSize];
    bool changed = mod_option_editor(
        m, f.package_id, f.id, o, value,
        [&](int i, VortiqLauncherCModChoice* c) {
            return mod_provider_choice_get(p, f.package_id, f.id, o.id, i, c);
        },
        false);
    if (!changed) return;
    if (p && p->option_set && !p->option_set(p->user_data, f.package_id, f.id, o.id, value))
        mod_note_error(m);
    mods_refresh_bios(m);
}
