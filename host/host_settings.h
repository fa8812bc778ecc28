// ModState and mods.ini: the host's own settings state, its file, and the constant tables of
// game action bindings and widescreen choices. Results: load never fails (a missing or bad
// file keeps the defaults); save answers false with the reason in last_error. ModState owns
// its texts; the mod runtime handle it holds is never destroyed by it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct vmod_runtime;

struct BindingOption {
    const char* id;
    const char* label;
    const char* group;
    const char* default_value;
};

struct WidescreenChoice {
    const char* id;
    const char* label;
    int32_t width; // upper screen width in pixels; 0 follows the window
};

extern const std::vector<BindingOption> kBindingOptions;       // keyboard and mouse, 23 rows
extern const std::vector<BindingOption> kPadBindingOptions;    // gamepad, 23 rows
extern const std::vector<WidescreenChoice> kWidescreenChoices; // 7 rows, "adaptive" first

constexpr int kNdsInputCount = 12; // Up Down Left Right A B X Y L R Start Select
constexpr int kSettingsVersion = 13;
// The largest mods.ini read; a larger one is refused as unreadable and never saved over.
constexpr size_t kModsIniLimit = 1 << 20;

struct ModState {
    ModState(); // defaults, one binding_values entry per binding table row

    vmod_runtime* runtime = nullptr;
    bool adaptive_widescreen = true;
    std::string widescreen_mode = "adaptive";
    bool hd_rendering = true;
    int32_t internal_resolution = 4;
    int32_t texture_upscale = 2;
    int32_t hd_antialiasing = 8;
    bool frame_interpolation = false;
    int32_t window_scale = 3;
    int32_t keyboard_bindings[kNdsInputCount] = {82, 81, 80, 79, 29, 27, 22, 4, 20, 26, 40, 42};
    int32_t gamepad_bindings[kNdsInputCount] = {12, 13, 14, 15, 1, 2, 3, 4, 10, 11, 7, 5};
    int32_t display_layout = 1; // file numbering: 2 bottom right, 3 bottom left
    int32_t fullscreen = 0;
    bool linear_filter = false;
    int32_t supersampling = 1;
    int32_t antialiasing = 0;
    int32_t volume = 100;
    int32_t player_src = 2;
    std::string player_gamepad_guid;
    bool mouse_aim = true; // mirrors zenko_controls
    int32_t mouse_sensitivity = 13;
    bool mouse_invert_y = false;
    bool cross_window_mouse_capture = false;
    bool zenko_controls = true;
    bool diagnostics = true;
    bool online_play = true; // not stored in the file
    std::string renderer_type = "compute";
    int32_t virtual_stylus_sensitivity = 20;
    int32_t virtual_stylus = 0;
    int32_t virtual_stylus_key_bind = 43;
    int32_t virtual_stylus_tap_key_bind = 0;
    int32_t virtual_stylus_pad_hold_bind = 109;
    int32_t virtual_stylus_pad_tap_bind = 1;
    int32_t pad_aim_sensitivity = 100;
    std::map<std::string, std::string> binding_values;
    std::string rom_path;
    std::string bios_path;
    std::string player_name = "ndsvortiq";
    std::filesystem::path default_bios_dir;
    std::filesystem::path settings_path;
    std::string last_error;
    // Set by load_mod_state when the file exists but could not be read: saving then refuses,
    // so the player's file is never replaced by defaults.
    bool settings_unreadable = false;
    // The launcher stays closed at start; "--launcher" brings it back. Written after the
    // binding lines, so files of older versions read 0.
    int32_t skip_launcher = 0;
};

void load_mod_state(ModState& state);
// The reader over a file's text, migrations included; load_mod_state feeds it the file.
void read_mod_state_text(ModState& state, const std::string& text);
bool save_mod_state(ModState& state);
// The whole mods.ini text save_mod_state writes (tests compare it with a golden file).
std::string format_mod_state(const ModState& state);

bool nds_parse_bindings(const std::string& text, bool is_pad, int32_t codes[kNdsInputCount]);
std::string nds_format_bindings(const int32_t codes[kNdsInputCount]);

bool is_key_code(int64_t code);
bool is_pad_code(int64_t code);
// The widescreen row whose id equals mode, or null.
const WidescreenChoice* find_widescreen_choice(const std::string& mode);
