// The widget kit every launcher page builds its rows from, so all pages look alike: section
// headings, label-plus-control rows, ticks and crosses, key-value rows, the glowing
// call-to-action button, transparent containers and left elision of long texts, plus the small
// console-name predicates. Drawing functions draw into the current Dear ImGui window, translate
// their labels through launcher_i18n_text and report nothing; null texts draw as empty. The
// layout decisions behind them are plain functions (the *_width, *_offset and *_points
// helpers) that unit tables call. Interface thread only.
#pragma once
#include <imgui.h>

#include <cstddef>

#include "launcher/model/display_settings.h"
#include "launcher/theme/theme.h"

// The PlayStation settings pages draw their rows in the compact layout: a CompactSettings scope
// turns it on for its lifetime and then restores what was before; the row helpers ask
// settings_compact().
class CompactSettings {
public:
    CompactSettings();
    ~CompactSettings();
    CompactSettings(const CompactSettings&) = delete;
    CompactSettings& operator=(const CompactSettings&) = delete;

private:
    bool previous_;
};
bool settings_compact();

constexpr float kSettingsControlMinWidth = 150.0f;
constexpr float kCompactLabelColumnMax = 190.0f;
constexpr float kCompactControlMaxWidth = 230.0f;
constexpr int kNeonGlowLayers = 6;

// A button that shows text exactly as given (a key named "#" or "Keypad #" included: Dear
// ImGui would read "##" in a label as the start of its id), under its own id; true when
// clicked. A width of 0 fits the text.
bool text_button(const char* id, const char* text, ImVec2 size);

// A child region with a fully transparent background; the caller always draws into it and
// always calls ImGui::EndChild. A size component of 0 means the remaining room.
void begin_container(const char* id, ImVec2 size, int child_flags, int window_flags);
// The same, width wide and as tall as its content.
void begin_container(const char* id, float width);

// A muted label; the control follows on the same line, spacing_md further.
void row_label(const char* label, const LauncherTheme& th);
// A muted label, then the cursor moves so a control of control_width ends at the right edge.
// Known labels show a tooltip while hovered (normal layout only).
void row_label_right(const char* label, const LauncherTheme& th, float control_width);
// The tooltip of a settings label (compared untranslated), or null.
const char* row_label_tooltip(const char* label);

// Width for a control next to a label in the current region.
float settings_fit_w(const char* label, const LauncherTheme& th, float content_width,
                     bool with_frame);
// Widens *widest to the translated label's width.
void settings_measure_label(const char* label, float* widest);
// Width for a cycle button that fits every label of the cycle.
float settings_cycle_w(const LauncherModel* m, const char* label, const LauncherTheme& th,
                       LauncherCycleFn cycle, LauncherLabelFn label_of);

// The layout decisions of the settings rows.
struct SettingsMetrics {
    float avail;       // available width of the region
    float label_width; // width of the translated label
    float frame_padding_x;
    float frame_height;
    float spacing_md;
};
float settings_fit_width(const SettingsMetrics& s, float content_width, bool with_frame,
                         bool compact);
float compact_label_column(float avail);
float row_label_right_offset(float remaining, float control_width, float spacing_md);

// A tick (ok) or a cross one text line high, then a square dummy; cross_colour null: warn.
void state_mark(bool ok, const LauncherTheme& th, const VezColor* cross_colour);
// Two 2-pixel segments (a0-b0, a1-b1) of the mark at (x, y) for a line height lh.
void state_mark_points(bool ok, float x, float y, float lh, ImVec2 out[4]);

// One row of a three-column table: muted translated key, the value as given, an optional mark.
void kv_row(const char* key, const char* value, const LauncherTheme& th, bool show_mark, bool ok,
            const VezColor* cross_colour);

// A section heading in accent2 with a bar and wide letter spacing (the active theme;
// plain text without one).
void eyebrow_tracked(const char* text);

// The glowing primary button (the active theme). True only when pressed while enabled.
bool neon_cta(const char* id, const char* label, ImVec2 size, bool enabled, bool play_arrow);
// The alpha of glow layer n (6 down to 1) for an accent alpha.
float neon_glow_alpha(float accent_alpha, int n, bool hovered);
// Left edge of the centred content (label, with the play arrow 21 pixels more).
float neon_content_x(float left, float width, float label_width, bool play_arrow);

// Copies text, or when it is wider than max_width "…" and its longest tail that fits (whole
// UTF-8 characters), or "…" alone; cut to out_size on a character boundary.
void elide_left(const char* text, float max_width, char* out, size_t out_size);
// The same with a caller's measure of a UTF-8 text's width, which must not grow as the text
// loses leading characters.
using LauncherMeasureFn = float (*)(const char* text, void* user);
void elide_left_measured(const char* text, float max_width, char* out, size_t out_size,
                         LauncherMeasureFn measure, void* user);

// "gamecube" or "gcn", ignoring ASCII case; false for null.
bool launcher_console_is_gamecube(const char* name);
// "wii" or "nintendowii", ignoring ASCII case; false for null or empty.
bool launcher_console_is_wii(const char* name);

// While an automation script runs, the shell takes each kit button's id and rectangle here,
// so the script presses an item by its id; a normal run sets none and pays one test.
using WidgetItemNoteFn = void (*)(ImGuiID id, ImVec2 min, ImVec2 max);
void widgets_set_item_note(WidgetItemNoteFn fn);
// Dear ImGui's own button, drawn as ImGui::Button draws it, whose id and rectangle the note
// above takes too, so a script presses it by its label.
bool plain_button(const char* label, ImVec2 size = ImVec2(0, 0));
