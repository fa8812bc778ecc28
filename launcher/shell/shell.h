// The launcher shell: the library entry (vortiq_launcher_run_window), the SDL3 window with its
// OpenGL 3.3 context, the Dear ImGui frame loop on the one interface thread, fonts and interface
// scale, the assets folder, textures and interface pictures, the loading window, the automation
// script (VEZ_SCRIPT), the desktop dialogs and pickers, and the service tables it fills for the
// screens. It is the only launcher code with SDL window or GL headers. It leaves to the screens
// (launcher/ui/<area>/) everything drawn inside the frame, which they reach through the screen
// table and change only through the launcher_model_* operations; window-free libraries (picture
// decoding, the cover download, the Mods view's rules, the config.ini store, file listings, the
// emoji scanner, boot timing) live in launcher/services/, which screens and shell both use.
//
// launcher_platform_* / launcher_backend_* / launcher_*: plain functions over plain records on
// the interface thread. bool results are true on success; sizes are 0 on failure. Failures of
// the window print one "[launcher]" line on standard error; everything else fails silently by
// its result. All process-wide state of the shell lives in one record, shell_state().
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/api/gamepad.h"
#include "launcher/shell/pictures.h"
#include "launcher/shell/script.h"
#include "launcher/theme/theme.h"

struct VortiqLauncherCConfig;

struct SDL_Window;
struct SDL_GLContextState;
struct LauncherModel;

// The launcher window: sizes in logical units and pixels, and the conversion between them.
struct LauncherPlatform {
    SDL_Window* window;
    SDL_GLContextState* gl_context;
    int32_t logical_width, logical_height;
    int32_t pixel_width, pixel_height;
    float display_scale;            // 1 when unknown
    float window_units_per_logical; // SDL mouse coordinates are divided by it
    uint8_t close_requested;
};

constexpr int kLauncherDefaultWidth = 1100;
constexpr int kLauncherDefaultHeight = 880;
constexpr int kLauncherMinDimension = 200;
constexpr int kLauncherMaxDimension = 16384;

// Window and GL context.
bool launcher_platform_open(LauncherPlatform* p, const char* title, int width, int height);
void launcher_platform_close(LauncherPlatform* p);
void launcher_platform_present(LauncherPlatform* p);
void launcher_platform_refresh_metrics(LauncherPlatform* p);
void launcher_platform_set_icon(LauncherPlatform* p, const char* path);
void launcher_platform_set_hidden_window(bool hidden);
void launcher_platform_set_quit_sdl(bool quit);

// The first window size: the requested logical size shrunk to the usable area less its margin,
// never below 820 x 600 where the area has room. Pure, so tests call it.
struct LauncherSize {
    int width, height;
};
LauncherSize launcher_fit_to_usable(int width, int height, int usable_w, int usable_h);
// VEZ_FORCE_USABLE_BOUNDS as "WxH", both at least 1; false when unset or malformed.
bool launcher_forced_usable_bounds(int* w, int* h);
// VEZ_FORCE_SCALE when it lies in (1, 4], else the display's scale when above 0, else 1.
float launcher_choose_scale(float display_scale);

// The library entry's window size file.
unsigned launcher_window_dimension(const char* text);
// The folder of config_path + "launcher-window.ini"; "" when there is none or it does not fit.
std::string launcher_window_ini_path(const char* config_path);
// Reads the logical size from the file's text; the default size when a value is missing or bad.
LauncherSize launcher_window_ini_parse(const char* text);
LauncherSize launcher_window_ini_read(const std::string& path);
bool launcher_window_ini_write(const std::string& path, int width, int height);

// How the library entry ends once its window has closed: the result for the host, and whether
// the model is committed into the host's record and the settings store saved. A host that
// asked to end (exit_request) gets 4 with neither.
struct LauncherEntryEnd {
    int32_t result;
    bool commit;    // commit the model and save the settings store
    bool hand_back; // fill the chosen-path buffer
};
LauncherEntryEnd launcher_entry_end(int action, bool exit_request);
// The model's settings-store flag at start-up: 1 for the hosts whose settings live in the shared
// store ("SUPER NINTENDO", "NINTENDO WII", any letter case), else 0 (also without a
// configuration).
uint8_t launcher_entry_settings_store_flag(const VortiqLauncherCConfig* config);

// The frame loop: runs until the model's action is set or the window must close.
int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model,
                         const LauncherTheme* theme);

// The Dear ImGui session of a window, shared by the frame loop and the loading window: the
// context with its SDL3 and OpenGL 3 back ends, keyboard navigation on, no imgui.ini.
void launcher_imgui_open(LauncherPlatform* p);
void launcher_imgui_close();
// Starts a frame in logical units (the display scale as ImGui's framebuffer scale).
void launcher_imgui_new_frame(const LauncherPlatform* p);
// Renders the frame over the theme's background colour.
void launcher_imgui_render(const LauncherPlatform* p, const LauncherTheme& theme);
// A signature of everything a frame's draw data would put on screen; equal signatures draw the
// same pixels.
uint64_t launcher_draw_data_signature(const struct ImDrawData* d);
// Divides an event's mouse coordinates by the window units per logical unit.
void launcher_route_to_logical(union SDL_Event* e, float units);

// Calls the host's frame hook when one is set.
void launcher_host_frame_hook(LauncherModel* m, LauncherPlatform* p, int phase);

// The process-wide state of the shell.
struct ShellState {
    bool quit_sdl = true;
    bool hidden_window = false;
    char last_relaunch_exe[512] = {};
    std::string assets_directory; // the launcher's folder while a window runs
    std::string assets_cache_in, assets_cache_out;
    bool assets_cache_filled = false;
    ScriptState script{};
    LauncherPictures pictures{};
    LauncherGamepad pads[8]{};
    int pad_count = 0;
    bool pad_nav_armed = false;      // set by the first real pad button press
    bool redraw = true;              // a window event asks for the next frame to be drawn
    const char* launch_refusal = ""; // why the last due launch did not start
    void (*host_frame)(void* context, void* model, void* platform, int32_t phase) = nullptr;
    void* host_frame_context = nullptr;
};
ShellState& shell_state();
