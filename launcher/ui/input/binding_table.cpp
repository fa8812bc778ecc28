// The bindings section of the controller page: one binding button per key or pad slot of each
// bindable button, Auto Map All (every binding captured in turn) and Reset to Defaults. The
// captures themselves end in try_capture.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "launcher/input/bindings.h"
#include "launcher/input/capture.h"
#include "launcher/input/kb_adapters.h"
#include "launcher/input/key_names.h"
#include "launcher/model/model.h"
#include "launcher/ui/common/i18n.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/input/input.h"

namespace {

// The sequence belongs to one player and waits while the page shows another.
struct Automap {
    // Counts the captures already begun, and is also the next cell to capture; -1 means no
    // sequence. With 12 cells it runs from 0 to 12, and at 12 only the last capture is left to
    // finish.
    int step = -1;
    int player = -1;
    unsigned escapes = 0; // the capture's Escape count when the last frame looked
};
// One state for the whole page, kept between frames: starting a sequence for one player replaces a
// sequence waiting for another.
Automap& automap() {
    static Automap state;
    return state;
}

const char* tr(const char* text) { return launcher_i18n_text(text); }

void text_in(const VezColor& colour, const char* text) {
    ThemeScope scope;
    scope.text(colour);
    ImGui::TextUnformatted(text);
}

// A binding button; true when clicked.
bool binding_button(const std::string& text, bool capturing, float width, const LauncherTheme& th) {
    ThemeScope scope;
    if (capturing) scope.color(ImGuiCol_Button, th.accent);
    return text_button("bind", text.c_str(), ImVec2(width, 0));
}

std::string or_unbound(const char* text) { return text && text[0] ? text : tr("(unbound)"); }

} // namespace

// Works out the table's shape from its input alone, without ImGui calls. Host-owned bindings get
// one slot per button, for a pad or a key according to the player's source. Otherwise pads need
// both the profile's flag and a gamepad source.
BindingTablePlan binding_table_plan(const BindingTableInput& in) {
    BindingTablePlan p{};
    if (in.host_owned) {
        p.key_slots = 1;
        p.pads = in.gamepad_source;
    } else {
        p.key_slots = std::max(1, in.key_slots);
        p.keyboard_header = !in.pad_flag;
        p.pads = in.pad_flag && in.gamepad_source;
    }
    // The widest label plus 20 pixels, and at least 70, so that the buttons of a column line up.
    p.label_width = std::max(70.0f, in.widest_label + 20);
    p.pad_slots = in.two_pad_slots && !in.host_owned && p.pads ? 2 : 1;
    // Two slots use narrower buttons. With a widest label of 60 the label width is 80, so a column
    // takes 80 + 160 + 16 = 256 pixels with one slot and 80 + 118 + 6 + 118 + 16 = 338 with two.
    if (p.pad_slots == 2 || p.key_slots > 1) {
        p.button_width = 118;
        p.column_width = p.label_width + 118 + 6 + 118 + 16;
    } else {
        p.button_width = 160;
        p.column_width = p.label_width + 160 + 16;
    }
    const BindingOrder& o = in.layout;
    // The profile's order is used only when its grid holds exactly as many cells as there are
    // buttons. With any other size some buttons would have no cell, or cells would have no button.
    if (o.order && o.cols > 0 && o.rows > 0 && o.cols * o.rows == in.buttons) {
        p.ordered = true;
        p.columns = o.cols;
        p.count = o.cols * o.rows;
    } else {
        // As many whole columns as fit, from 1 to 4: 800 pixels hold three columns of 256, and a
        // window narrower than one column still gets one.
        const int fit =
            p.column_width > 0 ? static_cast<int>(in.available_width / p.column_width) : 1;
        p.columns = std::clamp(fit, 1, 4);
        p.count = std::max(0, in.buttons);
    }
    return p;
}

BindingOrder binding_order_of(const LauncherSystemProfile* profile) {
    if (!profile || !profile->button_order) return {};
    return {profile->button_order, profile->button_cols, profile->button_rows};
}

// ImGui fills a table row by row, while the order array lists the buttons column by column. With 2
// columns and 3 rows, cell 1 is row 0 of column 1 and reads order[3]; cell 2 is row 1 of column 0
// and reads order[1].
int binding_cell_button(const BindingTablePlan& plan, const BindingOrder& layout, int k) {
    if (!plan.ordered) return k;
    return layout.order[k / layout.cols + (k % layout.cols) * layout.rows];
}

// Auto Map reads the order array straight through, so it goes down each column in turn and not
// across the rows as the cells are drawn.
int automap_button(const BindingTablePlan& plan, const BindingOrder& layout, int x) {
    return plan.ordered ? layout.order[x] : x;
}

// Decides one frame of Auto Map without side effects; draw_binding_table stores the returned step
// and starts the capture. The order of the tests matters: another player's page leaves the
// sequence untouched, Escape ends it even during a capture, and a running capture holds it where
// it is.
AutomapStep automap_step(const AutomapFrame& f) {
    if (f.step < 0 || f.player != f.shown_player) return {AutomapAct::none, f.step, 0};
    if (f.escape) return {AutomapAct::stop, -1, 0};
    if (f.capturing) return {AutomapAct::none, f.step, 0};
    // A button still held from the last capture could otherwise be taken for the next binding too,
    // so the step waits until the pad is at rest.
    if (f.pads && f.pad_known && !f.pad_at_rest) return {AutomapAct::wait, f.step, 0};
    // Reached only with no capture running, so the last cell is finished before the sequence ends.
    // With 12 cells, cell 11 starts at step 11 and the stop comes at step 12.
    if (f.step >= f.count) return {AutomapAct::stop, -1, 0};
    return {f.pads ? AutomapAct::begin_pad : AutomapAct::begin_key, f.step + 1, f.step};
}

// Draws the table from a plan, then moves Auto Map on by at most one step, then draws the buttons
// and the status line. Cell clicks and Auto Map start captures through the same model calls, so
// m->capture tells both which cell is listening.
void draw_binding_table(LauncherModel* m, const LauncherTheme& th) {
    if (!m) return;
    const int p = std::clamp(static_cast<int>(m->config_player), 0, kMaxPlayers - 1);
    const bool host_owned = m->host.host_owns_bindings != 0;
    // Comes before the cells, which read their captions from m->texts.
    launcher_binds_refresh(m);
    const int buttons = launcher_model_active_button_count(m, p);
    BindingTableInput in{};
    in.host_owned = host_owned;
    in.key_slots = m->profile ? m->profile->key_slots : 1;
    // The profile's map-all flag is the one that says it binds pads beside the keys.
    in.pad_flag = m->profile && m->profile->map_all;
    in.layout = binding_order_of(m->profile);
    in.gamepad_source = m->settings.source[p] == 2;
    in.two_pad_slots = m->profile && m->profile->two_pad_slots;
    in.buttons = buttons;
    // Measures the translated labels, as those are the ones drawn.
    for (int i = 0; i < buttons; ++i)
        in.widest_label =
            std::max(in.widest_label, ImGui::CalcTextSize(tr(launcher_model_button_label(m, i))).x);
    in.available_width = ImGui::GetContentRegionAvail().x;
    const BindingTablePlan plan = binding_table_plan(in);

    char header[64];
    std::snprintf(
        header, sizeof header, "%s %d",
        tr(plan.keyboard_header ? "KEYBOARD BINDINGS - PLAYER" : "INPUT BINDINGS - PLAYER"), p + 1);
    text_in(th.accent2, header);
    ImGui::Spacing();

    // A shortcut capture uses the same slot field for its own rows; without this test it would
    // also light up the binding with the same number.
    const bool capture = m->capture.armed && !m->capture.assist;
    if (ImGui::BeginTable("binds", plan.columns, ImGuiTableFlags_SizingFixedFit)) {
        for (int c = 0; c < plan.columns; ++c)
            ImGui::TableSetupColumn(nullptr, ImGuiTableColumnFlags_WidthFixed, plan.column_width);
        for (int k = 0; k < plan.count; ++k) {
            const int i = binding_cell_button(plan, in.layout, k);
            ImGui::TableNextColumn();
            // Every binding button has the id "bind", so the button index pushed here, and the
            // slot index where there are several, keep them apart.
            ImGui::PushID(i);
            const char* label = tr(launcher_model_button_label(m, i));
            {
                ThemeScope muted;
                muted.text(th.text_muted);
                ImGui::AlignTextToFramePadding();
                ImGui::TextUnformatted(label);
            }
            // Pads the label out to the common label width, with a gap of at least 6 pixels, so
            // that the buttons start at the same x.
            ImGui::SameLine(0, std::max(6.0f, plan.label_width - ImGui::CalcTextSize(label).x));
            if (plan.key_slots > 1) {
                for (int j = 0; j < plan.key_slots; ++j) {
                    ImGui::PushID(j);
                    if (j > 0) ImGui::SameLine(0, 6);
                    const bool on = capture && m->capture.slot == i && m->capture.alternate == j;
                    const char* key =
                        j == 0 ? m->texts.key_text[p][i] : m->texts.key_text_alt[p][i];
                    if (binding_button(on ? tr("[ press a key... ]") : key, on, plan.button_width,
                                       th))
                        launcher_model_begin_capture_slot(m, i, j);
                    ImGui::PopID();
                }
            } else if (!plan.pads) {
                const bool on = capture && !m->capture.pad && m->capture.slot == i;
                // Host-owned keys are stored as codes in the settings and turned into a label
                // here; the others have their text ready in m->texts.
                std::string text = host_owned ? launcher_key_label(m->settings.key_bindings[p][i])
                                              : m->texts.key_text[p][i];
                if (on)
                    text = tr(m->host.mouse_binding_offered ? "Press key or click"
                                                            : "[ press a key... ]");
                if (binding_button(text, on, plan.button_width, th))
                    launcher_model_begin_capture(m, i);
            } else {
                for (int s = 0; s < plan.pad_slots; ++s) {
                    ImGui::PushID(s);
                    if (s > 0) ImGui::SameLine(0, 6);
                    const bool on = capture && m->capture.pad && m->capture.slot == i &&
                                    m->capture.alternate == s;
                    std::string text;
                    if (host_owned) {
                        char code_text[48];
                        settings_pad_label(m->settings.pad_bindings[p][i], code_text,
                                           sizeof code_text);
                        text = or_unbound(code_text);
                    } else {
                        text = or_unbound(s == 0 ? m->texts.pad_text[p][i]
                                                 : m->texts.pad_text_alt[p][i]);
                    }
                    if (binding_button(on ? tr("[ press a button... ]") : text, on,
                                       plan.button_width, th)) {
                        launcher_model_begin_pad_capture(m, i);
                        // The begin call takes no slot, so the chosen one is written to the
                        // capture after it. The test for the listening cell above compares this
                        // field.
                        m->capture.alternate = s;
                    }
                    // Refers to the item drawn last, so it must directly follow the binding
                    // button.
                    if (plan.pad_slots == 2 && ImGui::IsItemHovered())
                        ImGui::SetTooltip(tr("%s binding. Both inputs can be used independently."),
                                          tr(s == 0 ? "Primary" : "Alternate"));
                    ImGui::PopID();
                }
            }
            ImGui::PopID();
        }
        ImGui::EndTable();
    }

    ImGui::Spacing();
    Automap& am = automap();
    // The slot is stored as the instance plus one, which leaves 0 for no device: 3 means instance
    // 2.
    const int32_t remembered = m->settings.device_slot[p];
    const uint32_t instance = remembered > 0 ? static_cast<uint32_t>(remembered - 1) : 0;
    const bool pad_known = remembered > 0;
    // A player without a known device counts as at rest, so Auto Map is not held up by a pad it
    // cannot ask about.
    const bool at_rest = !pad_known || capture_pad_at_rest(instance);
    const unsigned escapes = capture_escape_count();
    const bool running = am.step >= 0 && am.player == p;
    if (running) {
        AutomapFrame f{};
        f.step = am.step;
        f.player = am.player;
        f.shown_player = p;
        // Escape may reach ImGui or be counted by the capture, so either one ends the sequence.
        // The count is compared with the one from the previous draw.
        f.escape = ImGui::IsKeyPressed(ImGuiKey_Escape, true) || escapes != am.escapes;
        f.capturing = m->capture.armed != 0;
        f.pads = plan.pads;
        f.pad_known = pad_known;
        f.pad_at_rest = at_rest;
        f.count = plan.count;
        const AutomapStep next = automap_step(f);
        am.step = next.step;
        if (next.act == AutomapAct::stop) am.player = -1;
        // The cell is 0 when nothing is to begin, which is a valid index; the result is used only
        // by the two begin actions below.
        const int button = automap_button(plan, in.layout, next.cell);
        if (next.act == AutomapAct::begin_pad) launcher_model_begin_pad_capture(m, button);
        if (next.act == AutomapAct::begin_key) launcher_model_begin_capture(m, button);
    }
    // Updated on every draw, also without a sequence, so that an Escape from before does not
    // cancel one started later. It must follow the comparison above.
    am.escapes = escapes;
    if (am.step >= 0 && am.player == p) {
        if (plain_button(tr("Cancel Auto Map"))) am = Automap{-1, -1, escapes};
    } else if (plain_button(tr("Auto Map All"))) {
        // Only marks the start: the first capture begins on the next draw, when the step logic
        // above sees step 0.
        am.step = 0;
        am.player = p;
    }
    ImGui::SameLine();
    if (plain_button(tr("Reset to Defaults"))) {
        // The two resets number the players differently: the model's takes p from 0, the other
        // takes it from 1.
        if (host_owned)
            launcher_model_reset_player_bindings(m, p);
        else
            launcher_binds_reset_player(m, p + 1);
    }

    // Worked out again and not taken from running, since the step or a button above may have
    // started or ended the sequence in this same frame.
    const bool sequence = am.step >= 0 && am.player == p;
    char status[160] = "";
    if (sequence) {
        const int d = am.step;
        // The step has already moved past the cell being captured, so step 1 names cell 0. At step
        // 0 there is no such cell, and the test avoids an index of -1.
        const int c = d >= 1 && d <= plan.count ? automap_button(plan, in.layout, d - 1) : 0;
        std::snprintf(status, sizeof status, tr("Auto Map %d/%d - press %s%s"), d, plan.count,
                      tr(launcher_model_button_label(m, c)),
                      plan.pads ? tr(" on the controller") : "");
    }
    const char* listening = tr("Listening... (Esc cancels, Backspace unbinds)");
    // A shortcut capture has its prompt under the shortcuts.
    const bool capturing = m->capture.armed && !m->capture.assist;
    // With pads the section ends here, without the keyboard profile row and its notes. The release
    // prompt takes priority, because Auto Map does not go on until the pad is at rest.
    if (plan.pads) {
        if (sequence && pad_known && !m->capture.armed && !at_rest)
            text_in(th.warn, tr("Auto Map - release the controller to continue"));
        else if (sequence)
            text_in(th.accent, status);
        else if (capturing)
            text_in(th.warn, listening);
        return;
    }
    const bool profiles = launcher_binds_kb_profiles_supported(m, p + 1) != 0;
    if (profiles) {
        draw_kb_profile_row(m, th, p);
        draw_kb_load_file_button(m, p);
    }
    if (sequence)
        text_in(th.accent, status);
    else if (capturing)
        text_in(th.warn, listening);
    if (profiles) draw_kb_profile_notes(th);
}
