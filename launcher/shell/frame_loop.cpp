// launcher_backend_run: the Dear ImGui frame loop on the interface thread. Each frame waits up
// to 16 ms for input, routes it, polls the gamepads, draws the interface, runs one automation
// step and presents.
#include <cstdio>
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <cstdio>
#include <cstring>
#include <string>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl3.h"
#include "imgui_internal.h"
#include "launcher/api/launcher.h"
#include "launcher/input/capture.h"
#include "launcher/input/pad_profiles.h"
#include "launcher/input/snes_pads.h"
#include "launcher/api/peripheral.h"
#include "launcher/model/model.h"
#include "launcher/shell/assets.h"
#include "launcher/services/boot_timing.h"
#include "launcher/services/frame_timing.h"
#include "launcher/shell/card_dialog.h"
#include "launcher/services/cover.h"
#include "launcher/services/emoji.h"
#include "launcher/shell/fonts.h"
#include "launcher/shell/frame_ui.h"
#include "launcher/ui/home/home.h"
#include "launcher/shell/gamepads.h"
#include "launcher/shell/pickers.h"
#include "launcher/shell/launch.h"
#include "launcher/shell/script.h"
#include "launcher/shell/mods_services.h"
#include "launcher/shell/settings_services.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/media/card_manager.h"
#include "launcher/ui/media/media.h"
#include "launcher/shell/shell.h"
#include "launcher/ui/mods/mod_binding_capture.h"
#include "launcher/ui/mods/mod_preparation.h"
#include "launcher/ui/netplay/lobby.h"
#include "launcher/ui/netplay/netplay_state.h"
#include "launcher/ui/netplay/vortiq_moderation.h"
#include "launcher/shell/emoji_text.h"
#include "platform/env.h"

namespace {
double seconds_now() { return static_cast<double>(SDL_GetTicksNS()) / 1e9; }
bool flag_drawn(char a, char b) { return vortiq_emoji_flags_has(a, b) != 0; }

// What the netplay screens borrow from the shell, and the moderation list they read, loaded
// once from the assets folder even for a host without netplay.
void netplay_install() {
    NetplayServices sv{};
    sv.now_seconds = seconds_now;
    sv.script_active = launcher_debug_active;
    sv.emoji_display = emoji_display;
    sv.emoji_restore = emoji_restore;
    sv.emoji_input_callback = emoji_input_callback;
    sv.emoji_backend = vortiq_emoji_backend_name;
    sv.flag_drawn = flag_drawn;
    np_state().services = sv;
    // The list lives beside the assets folder; earlier runs kept it inside.
    std::string folder = asset("");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::string file = asset("assets/moderation.ini");
    const size_t slash = file.find_last_of('/');
    const std::string old = slash == std::string::npos ? "." : file.substr(0, slash);
    vortiq_moderation_load_moved(folder.c_str(), old.c_str());
}

int env_int(const char* name) {
    std::string v;
    return plat_env_get(name, &v) ? SDL_atoi(v.c_str()) : 0;
}

// Mouse coordinates arrive in window units; the interface works in logical ones.
void to_logical(SDL_Event* e, float units) {
    if (units == 1.0f) return;
    switch (e->type) {
    case SDL_EVENT_MOUSE_MOTION:
        e->motion.x /= units;
        e->motion.y /= units;
        e->motion.xrel /= units;
        e->motion.yrel /= units;
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
        e->button.x /= units;
        e->button.y /= units;
        break;
    case SDL_EVENT_MOUSE_WHEEL:
        e->wheel.mouse_x /= units;
        e->wheel.mouse_y /= units;
        break;
    default: break;
    }
}

bool mod_job_running() {
    const LauncherModPreparation* prep = mod_preparation_window();
    return prep && prep->job.running;
}

// The event as the mod-option key capture sees it.
ModCaptureEvent capture_event(const SDL_Event* e) {
    ModCaptureEvent c;
    switch (e->type) {
    case SDL_EVENT_KEY_DOWN:
        c.input = ModCaptureInput::key_down;
        c.code = static_cast<int>(e->key.scancode);
        c.repeat = e->key.repeat;
        c.escape = e->key.key == SDLK_ESCAPE;
        break;
    case SDL_EVENT_KEY_UP: c.input = ModCaptureInput::key_up; break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
        c.input = ModCaptureInput::mouse_down;
        c.code = e->button.button;
        break;
    case SDL_EVENT_MOUSE_BUTTON_UP: c.input = ModCaptureInput::mouse_up; break;
    case SDL_EVENT_MOUSE_WHEEL:
        c.input = ModCaptureInput::wheel;
        c.wheel_y = e->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e->wheel.y : e->wheel.y;
        break;
    default: break;
    }
    return c;
}

void route_event(LauncherPlatform* p, LauncherModel* m, SDL_Event* e) {
    to_logical(e, p->window_units_per_logical);
    if (e->type == SDL_EVENT_QUIT || e->type == SDL_EVENT_WINDOW_CLOSE_REQUESTED) {
        // A running mod job is never cut short: the window closes once it has ended.
        if (mod_job_running()) {
            mod_preparation_window()->close_pending = true;
            ImGui_ImplSDL3_ProcessEvent(e);
            return;
        }
        p->close_requested = 1;
    } else if (mod_job_running()) {
        ImGui_ImplSDL3_ProcessEvent(e);
        return;
    } else if (mod_binding_capture_armed() && mod_binding_capture_offer(capture_event(e))) {
        return;
    }
    if (e->type == SDL_EVENT_DROP_FILE && np_lobby_drop_save(m, e->drop.data)) return;
    if (e->type != SDL_EVENT_QUIT && e->type != SDL_EVENT_WINDOW_CLOSE_REQUESTED &&
        try_capture(m, *e))
        return;
    if (e->type >= SDL_EVENT_WINDOW_FIRST && e->type <= SDL_EVENT_WINDOW_LAST)
        shell_state().redraw = true; // shown, exposed, resized, moved to another display
    if (e->type == SDL_EVENT_JOYSTICK_BUTTON_DOWN || e->type == SDL_EVENT_GAMEPAD_BUTTON_DOWN)
        shell_state().pad_nav_armed = true;
    ImGui_ImplSDL3_ProcessEvent(e);
}

int script_play(LauncherModel* m) { return press_play(m) ? 1 : 0; }

bool play_now(LauncherModel* m) { return launch_play_now(m); }

void poll_pads(LauncherModel* m) {
    ShellState& st = shell_state();
    st.pad_count = launcher_input_poll(st.pads, 8, m->host.gyro_offered);
    if (m->profile && m->profile->physical_pad_sync)
        launcher_model_sync_physical_sources(m, st.pads, st.pad_count);
    // Each does nothing for the consoles it does not serve.
    launcher_binds_sync_psx_pad_sources(m, st.pads, st.pad_count);
    launcher_binds_hydrate_snes_pad_names(m, st.pads, st.pad_count);
    launcher_model_sync_saturn_pads(m, st.pads, st.pad_count);
}

// A microphone test never keeps running behind another view: the fixed controller's card
// starts and stops it while it is on screen, and this stops it whenever it is not.
void stop_hidden_fixed_test(LauncherModel* m) {
    if (!launcher_model_fixed_test_hidden(m)) return;
    const VortiqLauncherCFixedController* fc = m->host.fixed_controller;
    VortiqLauncherCMicTestStatus status{};
    fc->test(fc->user_data, 2, fc->current_choice ? *fc->current_choice : 0, &status);
}

const LauncherGamepad* polled_pads(int* count) {
    *count = shell_state().pad_count;
    return shell_state().pads;
}

bool captures_active(const LauncherModel* m) {
    return m->capture.armed || m->capture.map_all_active || m->capture.camera ||
           m->capture.assist || m->capture.hotkey;
}

// ImGui sees the logical size, with the display scale as its framebuffer scale, so every size
// stays in logical units while glyphs are rasterised at the display's density.
void apply_logical_display(const LauncherPlatform* p) {
    if (!p->window || p->window_units_per_logical == 1.0f || p->logical_width <= 0 ||
        p->logical_height <= 0)
        return;
    ImGuiIO& io = ImGui::GetIO();
    bool minimised = (SDL_GetWindowFlags(p->window) & SDL_WINDOW_MINIMIZED) != 0;
    io.DisplaySize = minimised ? ImVec2(0, 0)
                               : ImVec2(static_cast<float>(p->logical_width),
                                        static_cast<float>(p->logical_height));
    io.DisplayFramebufferScale = ImVec2(p->display_scale, p->display_scale);
}

bool job_running(const LauncherModel* m) { return m->jobs.prep_running != 0 || mod_job_running(); }
} // namespace

void launcher_host_frame_hook(LauncherModel* m, LauncherPlatform* p, int phase) {
    ShellState& st = shell_state();
    if (st.host_frame) st.host_frame(st.host_frame_context, m, p, phase);
}

extern "C" void vortiq_launcher_set_host_frame_hook(VortiqLauncherHostFrameFn hook, void* context) {
    shell_state().host_frame = hook;
    shell_state().host_frame_context = hook ? context : nullptr;
}

void launcher_imgui_open(LauncherPlatform* p) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.IniFilename = nullptr;
    ImGui_ImplSDL3_InitForOpenGL(p->window, p->gl_context);
    ImGui_ImplOpenGL3_Init("#version 330");
}

void launcher_imgui_close() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
}

void launcher_imgui_new_frame(const LauncherPlatform* p) {
    ImGui_ImplOpenGL3_NewFrame();
    // While the window has focus the SDL back end adds the pointer's position from SDL's global
    // state, in window units; the interface works in logical ones, like the routed events.
    ImVector<ImGuiInputEvent>& queue = ImGui::GetCurrentContext()->InputEventsQueue;
    const int queued = queue.Size;
    ImGui_ImplSDL3_NewFrame();
    const float units = p->window_units_per_logical;
    if (units != 1.0f && units > 0)
        for (int i = queued; i < queue.Size; ++i)
            if (queue[i].Type == ImGuiInputEventType_MousePos) {
                queue[i].MousePos.PosX /= units;
                queue[i].MousePos.PosY /= units;
            }
    apply_logical_display(p);
    ImGui::NewFrame();
}

namespace {
void gl_draw(const LauncherPlatform* p, const LauncherTheme& theme) {
    glViewport(0, 0, p->pixel_width, p->pixel_height);
    glClearColor(theme.background.r, theme.background.g, theme.background.b, theme.background.a);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

// Mixes bytes into a 64-bit signature eight at a time (the frame's vertices run to megabytes,
// which a byte at a time cost more than building the frame); the last one to seven bytes go
// in as one word. Every bit of a word reaches the high half through the multiply, and the
// shift folds it back, so no change of one word cancels out.
void mix(uint64_t* h, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    uint64_t x = *h;
    auto step = [&x](uint64_t w) {
        x = (x ^ w) * 0x9E3779B97F4A7C15ull;
        x ^= x >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        step(w);
    }
    if (i < size) {
        uint64_t w = 0;
        std::memcpy(&w, p + i, size - i);
        step(w ^ (uint64_t(size - i) << 56));
    }
    *h = x;
}

// True while a font texture still has uploads or changes pending for the renderer.
bool textures_pending(const ImDrawData* d) {
    if (!d->Textures) return false;
    for (ImTextureData* t : *d->Textures)
        if (t->Status != ImTextureStatus_OK) return true;
    return false;
}
} // namespace

void launcher_imgui_render(const LauncherPlatform* p, const LauncherTheme& theme) {
    ImGui::Render();
    gl_draw(p, theme);
}

uint64_t launcher_draw_data_signature(const ImDrawData* d) {
    uint64_t h = 0xCBF29CE484222325ull;
    if (!d) return h;
    mix(&h, &d->DisplaySize, sizeof d->DisplaySize);
    mix(&h, &d->FramebufferScale, sizeof d->FramebufferScale);
    for (const ImDrawList* list : d->CmdLists) {
        mix(&h, list->VtxBuffer.Data, size_t(list->VtxBuffer.Size) * sizeof(ImDrawVert));
        mix(&h, list->IdxBuffer.Data, size_t(list->IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& c : list->CmdBuffer) {
            // The reference, not its GL name: a font texture may not be uploaded yet.
            mix(&h, &c.ClipRect, sizeof c.ClipRect);
            mix(&h, &c.TexRef._TexData, sizeof c.TexRef._TexData);
            mix(&h, &c.TexRef._TexID, sizeof c.TexRef._TexID);
            mix(&h, &c.ElemCount, sizeof c.ElemCount);
            mix(&h, &c.IdxOffset, sizeof c.IdxOffset);
            mix(&h, &c.VtxOffset, sizeof c.VtxOffset);
        }
    }
    return h;
}

void launcher_route_to_logical(SDL_Event* e, float units) { to_logical(e, units); }

namespace {
// What the window's frames run on: the constructor sets up the Dear ImGui session, the
// pictures, the pickers and the services the screens call; frame() runs one frame; the
// destructor undoes the setup in reverse order. The window and its GL context are the
// caller's and outlive it.
class FrameServices {
public:
    FrameServices(LauncherPlatform* platform, LauncherModel* model, const LauncherTheme* theme);
    ~FrameServices();
    FrameServices(const FrameServices&) = delete;
    FrameServices& operator=(const FrameServices&) = delete;

    // One frame; false once the loop must end (checked before anything is drawn).
    bool frame();

private:
    LauncherPlatform* platform_;
    LauncherModel* model_;
    const LauncherTheme* theme_;
    ActiveTheme active_theme_;
    LauncherFontPaths fonts_;
    LauncherModPreparation prep_;
    CapturePads capture_pads_{};
    HomeServices home_services_{};
    int smoke_limit_ = 0;
    int frames_ = 0;
    float applied_scale_ = 0;
    bool first_swap_ = false;
    uint64_t shown_ = 0; // the signature of the frame on screen
};

FrameServices::FrameServices(LauncherPlatform* platform, LauncherModel* model,
                             const LauncherTheme* theme)
    : platform_(platform), model_(model), theme_(theme), active_theme_(theme) {
    launcher_boot_timing_mark("vui:backend_run:begin");
    launcher_imgui_open(platform_);
    if (plat_env_flag("VEZ_NAV_ALWAYS", false, PlatFlagSpelling::leading_one))
        ImGui::GetIO().ConfigNavCursorVisibleAlways = true;
    ShellState& st = shell_state();
    st.pad_nav_armed = false;
    launcher_boot_timing_mark("vui:imgui_gl_ready");
    launcher_pictures_load(&st.pictures, model_);
    // A cover downloaded earlier is shown for disc games of that profile only.
    if (model_->profile && model_->profile->cover_download) cover_show(model_);
    if (!vortiq_emoji_flags_load(asset("assets/img/flags.png").c_str()))
        std::fprintf(stderr,
                     "[vui] no flag sheet at assets/img/flags.png; flags fall back to the "
                     "emoji provider\n");
    launcher_boot_timing_mark("vui:textures_loaded");
    fonts_ = launcher_font_paths();
    launcher_debug_init();
    launcher_debug_set_play_handler(script_play);
    launcher_pickers_install(platform_->window);
    launcher_settings_services_install();
    launcher_mods_services_install();
    netplay_install();
    mod_preparation_set_window(&prep_);
    mod_binding_capture_reset();
    capture_pads_ = {launcher_input_gamepad_button_mask, launcher_input_gamepad_at_rest,
                     polled_pads};
    capture_set_pads(&capture_pads_);
    home_services_ = {play_now};
    home_set_services(&home_services_);
    launcher_debug_set_netplay_handler(np_debug_lan_command);
    smoke_limit_ = env_int("VEZ_SMOKE_FRAMES");
}

FrameServices::~FrameServices() {
    launcher_frame_timing_report(platform_->pixel_width, platform_->pixel_height);
    home_set_services(nullptr);
    capture_set_pads(nullptr);
    mod_preparation_set_window(nullptr);
    launcher_boot_timing_mark("vui:action_requested");
    card_manager_ui::shutdown();
    launcher_input_shutdown();
    launcher_boot_timing_mark("vui:input_closed");
    launcher_mods_services_teardown();
    launcher_settings_services_teardown();
    launcher_pickers_teardown();
    launcher_pictures_free(&shell_state().pictures);
    cover_free();
    launcher_imgui_close();
    launcher_boot_timing_mark("vui:backend_closed");
}

bool FrameServices::frame() {
    LauncherPlatform* platform = platform_;
    LauncherModel* model = model_;
    const LauncherTheme* theme = theme_;
    ShellState& st = shell_state();
    ImGuiIO& io = ImGui::GetIO();
    if (prep_.job.running &&
        mod_preparation_collect(&prep_, model, platform->close_requested != 0) ==
            ModJobOutcome::closed) {
        platform->close_requested = 1;
        return false;
    }
    if (exit_action_of(model) != ExitAction::keep_running || platform->close_requested) {
        if (!job_running(model)) return false;
    }
    if (smoke_limit_ > 0 && ++frames_ > smoke_limit_) {
        platform->close_requested = 1;
        if (!job_running(model)) return false;
    }
    SDL_Event e;
    const bool got_event = SDL_WaitEventTimeout(&e, 16);
    launcher_frame_timing_begin();
    if (got_event) {
        route_event(platform, model, &e);
        while (SDL_PollEvent(&e)) route_event(platform, model, &e);
    }
    // A quit with an unsaved card draft asks in the card manager first.
    if (platform->close_requested && !prep_.job.running && card_manager_ui::hold_quit())
        platform->close_requested = 0;
    launcher_model_poll_prepare_disc(model);
    launcher_pickers_pump(model);
    launcher_platform_refresh_metrics(platform);
    if (platform->display_scale != applied_scale_ || emoji_atlas_dirty()) {
        apply_scale(*theme, platform->display_scale, fonts_);
        if (applied_scale_ == 0) launcher_boot_timing_mark("vui:fonts_built");
        applied_scale_ = platform->display_scale;
    }
    poll_pads(model);
    capture_frame(model);
    if (!job_running(model)) launcher_host_frame_hook(model, platform, 0);
    if (st.pad_nav_armed && !captures_active(model))
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
    else
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
    if (launcher_model_launch_due(model))
        launcher_model_launch_finish(model, launch_play_now(model));
    stop_hidden_fixed_test(model);
    const bool preparing = prep_.job.running;
    launcher_imgui_new_frame(platform);
    if (preparing)
        draw_launch_commit_window(&prep_, *theme, platform->close_requested != 0);
    else
        draw_ui(model, *theme, platform->logical_width,
                {shell_state().pictures.screen, {shell_state().pads, shell_state().pad_count}});
    if (!preparing) card_manager_ui::draw(model);
    ImGui::Render();
    // An idle frame that draws exactly what is on screen is not drawn again; a script may
    // read the frame back, so while one runs every frame is drawn.
    const ImDrawData* data = ImGui::GetDrawData();
    const uint64_t signature = launcher_draw_data_signature(data);
    const bool draw = !first_swap_ || st.redraw || signature != shown_ || textures_pending(data) ||
                      launcher_debug_active() || st.host_frame;
    launcher_frame_timing_built();
    if (draw) {
        launcher_frame_timing_draw_begin();
        gl_draw(platform, *theme);
        shown_ = signature;
        st.redraw = false;
    }
    launcher_host_frame_hook(model, platform, 1);
    mod_preparation_start_pending(&prep_, platform->close_requested != 0);
    if (!prep_.job.running && !platform->close_requested && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
        mod_preparation_eager(&prep_, model);
    if (preparing) {
        if (launcher_debug_step_pending(platform)) prep_.close_pending = true;
    } else if (job_running(model)) {
        if (launcher_debug_step_pending(platform)) platform->close_requested = 1;
    } else {
        launcher_debug_step(platform, model);
    }
    launcher_model_start_pending_mod_import(model);
    if (draw) {
        launcher_platform_present(platform);
        launcher_frame_timing_draw_end();
    }
    if (!preparing) {
        launcher_card_dialog_pump(model);
        if (card_manager_ui::state().exit_ready) platform->close_requested = 1;
    }
    if (!first_swap_) {
        first_swap_ = true;
        launcher_boot_timing_mark("vui:first_swap");
    }
    return true;
}
} // namespace

int launcher_backend_run(LauncherPlatform* platform, LauncherModel* model,
                         const LauncherTheme* theme) {
    {
        FrameServices services(platform, model, theme);
        while (services.frame()) {}
    }
    ExitAction action = exit_action_of(model);
    if (platform->close_requested && action == ExitAction::keep_running)
        action = static_cast<ExitAction>(mod_close_action(model));
    if (job_running(model)) action = ExitAction::keep_running;
    if (action == ExitAction::start_game) launcher_debug_note_launch();
    // The PSX runtime reads each pad's name and dead zone from input.ini at its start.
    if (action == ExitAction::start_game || action == ExitAction::rebuilt)
        launcher_binds_prepare_psx_launch(model, shell_state().pads, shell_state().pad_count);
    return code_of(action);
}
