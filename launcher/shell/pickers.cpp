#include "launcher/shell/pickers.h"

#include <SDL3/SDL.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "launcher/shell/assets.h"
#include "launcher/services/cover.h"
#include "launcher/services/file_services.h"
#include "launcher/shell/shell.h"
#include "launcher/ui/media/media.h"
#include "platform/dialog_driver.h"
#include "platform/env.h"

namespace {
// The answer of the dialog on screen. SDL calls back on a thread of its own; each dialog
// carries its generation, so an answer that arrives after a teardown is recognised and dropped.
struct Answer {
    bool ready = false;
    int result = 0;
    std::string path;
};

struct PickerState {
    int available = -1;
    // The zenity check starts a GTK program, about a quarter of a second: it runs on a worker
    // once the window's first frame is on screen, so the start-up neither waits nor shares
    // the processor with it.
    int frames = 0; // pumped since the window's services were installed
    std::thread probe;
    std::atomic<bool> probe_done{false};
    PlatDialogDriver probe_driver = PlatDialogDriver::none; // written before probe_done
    SDL_Window* window = nullptr;
    bool waiting = false;
    int mode = 0;
    std::string title;
    std::vector<std::string> patterns;
    // SDL reads the filters while its dialog is up, so they live here until the answer.
    std::vector<PickerDialogFilter> filters;
    std::vector<SDL_DialogFileFilter> sdl_filters;
    std::mutex lock; // guards answer and generation
    Answer answer;
    uintptr_t generation = 0;
};
PickerState& S() {
    static PickerState s;
    return s;
}

void SDLCALL on_dialog(void* userdata, const char* const* files, int) {
    PickerState& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    if (reinterpret_cast<uintptr_t>(userdata) != s.generation) return;
    s.answer.ready = true;
    // An empty answer is a cancel too (zenity gives one when the player presses Escape).
    bool chosen = files && files[0] && *files[0];
    s.answer.result = !files ? -1 : (chosen ? 1 : 0);
    s.answer.path = chosen ? files[0] : "";
}

bool pickers_off() { return plat_env_flag("VEZ_NO_DESKTOP_PICKER", false); }

// SDL is told which driver was found, here on the interface thread, so the dialog shown is the
// one that was checked.
void use_driver(PlatDialogDriver driver) {
    PickerState& s = S();
    s.available = driver == PlatDialogDriver::none ? 0 : 1;
    if (driver == PlatDialogDriver::portal) SDL_SetHint(SDL_HINT_FILE_DIALOG_DRIVER, "portal");
    if (driver == PlatDialogDriver::zenity) SDL_SetHint(SDL_HINT_FILE_DIALOG_DRIVER, "zenity");
}

// The worker's answer once it has come (or, with wait, once it ends).
void probe_collect(bool wait) {
    PickerState& s = S();
    if (!s.probe.joinable() || (!wait && !s.probe_done.load(std::memory_order_acquire))) return;
    s.probe.join();
    use_driver(s.probe_driver);
}

// Decides where that is a lookup; else the answer stays unknown until the zenity check has run.
void decide_at_once() {
    PickerState& s = S();
    if (s.available >= 0 || s.probe.joinable()) return;
    PlatDialogDriver driver = PlatDialogDriver::none;
    if (plat_dialog_driver_at_once(&driver)) use_driver(driver);
}

// Starts the zenity check unless the answer is known or can be had at once.
void probe_start() {
    decide_at_once();
    PickerState& s = S();
    if (s.available >= 0 || s.probe.joinable()) return;
    s.probe_done.store(false);
    s.probe = std::thread([&s] {
        s.probe_driver = plat_dialog_driver();
        s.probe_done.store(true, std::memory_order_release);
    });
}

// What the game panel shows: the answer when it has come, else a dialog, as where zenity runs.
// The guess only stands for a zenity that is on the path; if that one cannot run, the panel's
// fallback rows appear once the check has said so.
int desktop_shown() {
    if (pickers_off()) return 0;
    decide_at_once();
    probe_collect(false);
    return S().available >= 0 ? S().available : 1;
}

std::string artwork_root() {
    namespace fs = std::filesystem;
    std::string a = asset("");
    fs::path p = fs::path(std::u8string(a.begin(), a.end())).lexically_normal();
    if (!p.has_filename()) p = p.parent_path();
    std::u8string u = (p / "artwork").u8string();
    return std::string(u.begin(), u.end());
}

int desktop_begin(int mode, const char* title, const std::vector<std::string>& patterns,
                  const char* label, const char* start) {
    return launcher_desktop_pick_begin(mode, title, patterns, label, start);
}
bool env_get(const char* name, std::string* value) { return plat_env_get(name, value); }
// A downloaded cover stands in for the host's box art.
LauncherTexture boxart() {
    const LauncherTexture& cover = cover_texture();
    return cover.id ? cover : shell_state().pictures.boxart;
}
int cover_start(const char* url_template, const char* const* serials, int count,
                const char* destination) {
    return launcher_cover_job_start(url_template, serials, count, destination, nullptr, nullptr);
}
int cover_poll() { return launcher_cover_job_poll(nullptr); }
void clipboard(const char* text) { SDL_SetClipboardText(text ? text : ""); }

// The answer once it has come, taken out of the shared slot.
bool take_answer(Answer* out) {
    PickerState& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    if (!s.answer.ready) return false;
    *out = std::move(s.answer);
    s.answer = Answer{};
    return true;
}
} // namespace

int launcher_native_file_picker_available() {
    if (pickers_off()) return 0;
    probe_start();
    probe_collect(true);
    return S().available;
}

int launcher_desktop_pick_begin(int mode, const char* title,
                                const std::vector<std::string>& patterns, const char* label,
                                const char* start) {
    if (!launcher_native_file_picker_available() || mode < 0 || mode > 2) return -1;
    PickerState& s = S();
    if (s.waiting) return 0;
    static const char* const kDefaults[] = {"Select file", "Save file", "Select folder"};
    s.mode = mode;
    s.title = title && *title ? title : kDefaults[mode];
    s.patterns = patterns;
    const std::string name = mode == 0         ? picker_filter_text(label ? label : "", patterns)
                             : label && *label ? std::string(label)
                                               : picker_filter_list(patterns);
    s.filters =
        mode == 2 ? std::vector<PickerDialogFilter>{} : picker_dialog_filters(name, patterns);
    s.sdl_filters.clear();
    for (const PickerDialogFilter& f : s.filters)
        s.sdl_filters.push_back(SDL_DialogFileFilter{f.name.c_str(), f.pattern.c_str()});
    uintptr_t generation;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.answer = Answer{};
        generation = ++s.generation;
    }
    s.waiting = true;
    SDL_PropertiesID props = SDL_CreateProperties();
    if (!s.sdl_filters.empty()) {
        SDL_SetPointerProperty(props, SDL_PROP_FILE_DIALOG_FILTERS_POINTER, s.sdl_filters.data());
        SDL_SetNumberProperty(props, SDL_PROP_FILE_DIALOG_NFILTERS_NUMBER,
                              static_cast<Sint64>(s.sdl_filters.size()));
    }
    if (s.window) SDL_SetPointerProperty(props, SDL_PROP_FILE_DIALOG_WINDOW_POINTER, s.window);
    if (mode == 2 && start && *start)
        SDL_SetStringProperty(props, SDL_PROP_FILE_DIALOG_LOCATION_STRING, start);
    SDL_SetBooleanProperty(props, SDL_PROP_FILE_DIALOG_MANY_BOOLEAN, false);
    SDL_SetStringProperty(props, SDL_PROP_FILE_DIALOG_TITLE_STRING, s.title.c_str());
    static const SDL_FileDialogType kTypes[] = {SDL_FILEDIALOG_OPENFILE, SDL_FILEDIALOG_SAVEFILE,
                                                SDL_FILEDIALOG_OPENFOLDER};
    SDL_ShowFileDialogWithProperties(kTypes[mode], on_dialog, reinterpret_cast<void*>(generation),
                                     props);
    SDL_DestroyProperties(props);
    return 1;
}

void launcher_pickers_install(SDL_Window* window) {
    S().window = window;
    S().frames = 0;
    MediaServices sv{};
    sv.desktop_available = desktop_shown;
    sv.desktop_begin = desktop_begin;
    sv.path_kind = launcher_files_kind;
    sv.env = env_get;
    sv.current_dir = launcher_files_current_dir;
    sv.listing = launcher_files_listing;
    sv.artwork_root = artwork_root;
    sv.artwork_scan = launcher_artwork_scan;
    sv.texture_load = launcher_texture_load;
    sv.texture_free = launcher_texture_free;
    sv.boxart = boxart;
    sv.set_clipboard = clipboard;
    sv.cover_tool_available = launcher_cover_tool_available;
    sv.cover_job_start = cover_start;
    sv.cover_job_poll = cover_poll;
    sv.cover_job_take_finished = launcher_cover_job_take_finished;
    sv.cover_show = cover_show;
    PlatDialogDriver driver = PlatDialogDriver::none;
    const bool native = plat_dialog_driver_at_once(&driver) && driver == PlatDialogDriver::native;
    sv.desktop_missing_text = native ? "The Windows file dialog could not be opened."
                                     : "No desktop file picker (zenity/kdialog) found.";
    media_set_services(&sv);
}

void launcher_pickers_pump(LauncherModel* model) {
    PickerState& s = S();
    if (s.window && ++s.frames == 2 && !pickers_off()) probe_start();
    Answer a;
    if (!s.waiting || !take_answer(&a)) return;
    s.waiting = false;
    if (a.result == 1 && s.mode == 0 && !picker_extension_accepted(a.path, s.patterns)) {
        // The player must pick again: a file of the wrong type never reaches the screens.
        std::string text = picker_refusal_text(s.patterns);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, s.title.c_str(), text.c_str(), s.window);
        a.result = 0;
    }
    ui_pick_desktop_answer(model, a.result, a.result == 1 ? a.path.c_str() : nullptr);
}

void launcher_pickers_teardown() {
    launcher_cover_job_stop();
    PickerState& s = S();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        ++s.generation;
        s.answer = Answer{};
    }
    s.waiting = false;
    s.window = nullptr;
    probe_collect(true); // the answer is kept for a later window of this process
    ui_pick_teardown();
    artwork_gallery_release();
    launcher_files_listing_reset();
    media_set_services(nullptr);
}

bool launcher_file_picker_selftest() {
    if (!plat_env_flag("VORTIQ_UI_PICKER_SELFTEST", false, PlatFlagSpelling::not_zero_false))
        return false;
    int available = launcher_native_file_picker_available();
    std::printf("[picker-selftest] native_available=%d\n", available);
    std::fflush(stdout);
    int result = -1;
    std::string path;
    if (available) {
        bool started_video = !SDL_WasInit(SDL_INIT_VIDEO);
        if (!started_video || SDL_Init(SDL_INIT_VIDEO)) {
            if (launcher_desktop_pick_begin(0, "Select game file", {}, nullptr, nullptr) == 1) {
                Answer a;
                while (!take_answer(&a)) {
                    SDL_PumpEvents();
                    SDL_Delay(10);
                }
                S().waiting = false;
                result = a.result;
                path = a.path;
            }
            if (started_video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    std::printf("[picker-selftest] result=%d path=[%s]\n", result, path.c_str());
    std::printf("[picker-selftest] builtin_fallback=%s\n", result < 0 ? "yes" : "no");
    std::fflush(stdout);
    return true;
}
