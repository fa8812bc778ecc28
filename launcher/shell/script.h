// launcher_debug_*: the launcher's automation script. VEZ_SCRIPT (VEZ_LOADING_SCRIPT in the
// loading window) holds up to 64 commands separated by ';'; the frame loop runs at most one per
// frame. Commands feed synthetic input into the window's own SDL event queue, switch views,
// press Play through the footer's own action and save screenshots; "press:<window>/<label>"
// clicks a kit or plain button by its Dear ImGui id (ids pushed before the label go between
// slashes), "item:<ref>" prints its rectangle in pixels ("[dbg] item <ref> x y w h") and
// "await:<ref>" prints it once a click would reach the item, waiting up to 30 s. Progress,
// refusals and a script cut at its limits are "[dbg]" lines on standard error; malformed
// arguments make a command do nothing. A step answers whether the run must end (the script ran
// out, "quit", a refused Play or netplay command, a press of an item the last frame did not
// draw, or an await that timed out). One script at a time, interface thread only.
#pragma once
#include <SDL3/SDL_keycode.h>
#include <cstdint>

struct LauncherModel;
struct LauncherPlatform;

constexpr int kScriptMaxCommands = 64;
constexpr int kScriptMaxChars = 2047;
constexpr uint32_t kScriptPadInstance = 42; // synthetic gamepad events; no pad is opened

using LauncherPlayHandler = int (*)(LauncherModel* m);
using LauncherNetplayHandler = int (*)(LauncherModel* m, const char* command);

struct ScriptState {
    char script[kScriptMaxChars + 1];
    const char* cmds[kScriptMaxCommands];
    int cmd_count;
    int cmd_index;
    bool active;
    int wait_frames;
    bool wait_play;
    bool resume_after_launch;
    LauncherPlayHandler play_handler;
    LauncherNetplayHandler netplay_handler;
    char text[256]; // the last synthetic text-input event points here
};

// Splits text into state->script and state->cmds (cut at 2,047 characters, at most 64
// commands, empty ones dropped, leading blanks skipped); returns the count.
int launcher_script_split(const char* text, ScriptState* state);

void launcher_debug_init();
void launcher_debug_init_script(const char* text);
void launcher_debug_set_play_handler(LauncherPlayHandler fn);
void launcher_debug_set_netplay_handler(LauncherNetplayHandler fn);
bool launcher_debug_active();
// One full step with the model; a run that must end sets the model's action to 2 (closed).
void launcher_debug_step(LauncherPlatform* platform, LauncherModel* model);
// One step of the window commands alone; true when the run must end.
bool launcher_debug_step_pending(LauncherPlatform* platform);
void launcher_debug_note_launch();

// The current frame buffer as an RGB PNG at path; 1 on success, 0 on failure (each with its
// "[dbg]" line).
int launcher_capture_png(const char* path, int width, int height);
// A key-down then a key-up for an SDL key code, without modifiers or repeat.
void synth_key(LauncherPlatform* platform, SDL_Keycode key);
