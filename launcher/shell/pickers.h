// launcher_*pick*: the desktop's own file and folder dialogs (SDL3's), the query whether one
// can run, the picker self-test, and the media services the screens reach them through.
//
// SDL's dialogs answer on their own thread after the call returns, so one desktop request at a
// time waits for its answer; launcher_pickers_pump hands it to the screens on the interface
// thread (the file-type re-check and its warning box happen there too). Dialogs report nothing
// on standard error; the self-test prints its "[picker-selftest]" lines on standard output.
#pragma once
#include <string>
#include <vector>

struct LauncherModel;
struct SDL_Window;

// Non-zero when a desktop dialog can really run: always on Windows; on Linux when the desktop
// portal or zenity is there. VEZ_NO_DESKTOP_PICKER (any value but "" and "0") answers 0, so
// tests reach the in-window browser on every target. Asked once per process: the zenity check
// starts once a window's first frame is on screen, and this waits for its answer.
int launcher_native_file_picker_available();

// Starts a dialog (mode 0 open, 1 save, 2 folder); 1 started, 0 one is already waiting, -1 no
// dialog can run.
int launcher_desktop_pick_begin(int mode, const char* title,
                                const std::vector<std::string>& patterns, const char* label,
                                const char* start);

// Installs the media services for a window (its dialogs are parented to it); pump once a frame;
// teardown drops a waiting request and the browser's request uncalled. Until the dialog check
// has answered, the services tell the screens a dialog can run where zenity is on the path (a
// pick waits for the answer).
void launcher_pickers_install(SDL_Window* window);
void launcher_pickers_pump(LauncherModel* model);
void launcher_pickers_teardown();

// VORTIQ_UI_PICKER_SELFTEST: false (doing nothing) when unset, empty, "0" or "false". Else
// runs an open-file dialog before any window exists (starting SDL's video and pumping events
// until the answer comes), prints what happened and returns true.
bool launcher_file_picker_selftest();
