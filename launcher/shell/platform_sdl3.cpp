// The launcher window: SDL3 with an OpenGL 3.3 core context, its first size fitted to the
// display, and the sizes and scales the frame loop converts with.
#include <SDL3/SDL.h>
#define SDL_MAIN_NOIMPL
#include <SDL3/SDL_main.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "launcher/services/boot_timing.h"
#include "launcher/services/images.h"
#include "launcher/shell/shell.h"
#include "platform/env.h"

namespace {
// Used both to start and to stop the subsystems, so the two stay balanced.
constexpr SDL_InitFlags kInitFlags = SDL_INIT_VIDEO | SDL_INIT_GAMEPAD | SDL_INIT_SENSOR;
constexpr int kDisplayMargin = 64;
constexpr int kMinFitWidth = 820;
constexpr int kMinFitHeight = 600;

// Unless a full quit was requested, only the subsystems started here are released, so other SDL
// use in the process goes on.
void shut_sdl() {
    if (shell_state().quit_sdl)
        SDL_Quit();
    else
        SDL_QuitSubSystem(kInitFlags);
}

// Forced bounds win over the real display and start at 0,0. A zero display id, a failed query or
// an empty area answers false.
bool usable_bounds(SDL_DisplayID display, SDL_Rect* r) {
    int w = 0, h = 0;
    if (launcher_forced_usable_bounds(&w, &h)) {
        *r = SDL_Rect{0, 0, w, h};
        return true;
    }
    if (!display || !SDL_GetDisplayUsableBounds(display, r)) return false;
    return r->w >= 1 && r->h >= 1;
}

// Sizes a visible window for the display's scale and centres it in the usable area.
void size_for_scale(LauncherPlatform* p, int width, int height) {
    float scale = p->display_scale > 0 ? p->display_scale : 1.0f;
    int tw = static_cast<int>(static_cast<float>(width) * scale);
    int th = static_cast<int>(static_cast<float>(height) * scale);
    SDL_Rect usable;
    // With the usable area unknown, nothing can be fitted: at scale 1 the created size stands,
    // otherwise the window takes its scaled size and SDL centres it.
    if (!usable_bounds(SDL_GetDisplayForWindow(p->window), &usable)) {
        if (scale != 1.0f) {
            SDL_SetWindowSize(p->window, tw, th);
            SDL_SetWindowPosition(p->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
            launcher_platform_refresh_metrics(p);
        }
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(p->window, &top, &left, &bottom, &right);
    // Sixteen logical units on each side: at scale 1.5 that is 24 twice, so 48.
    int margin = static_cast<int>(scale * 16) * 2;
    int room_w = usable.w - left - right - margin;
    int room_h = usable.h - top - bottom - margin;
    bool maximise = false;
    // No room left after borders and margin is treated like a fit, since clamping to it would give
    // a useless size. Otherwise, 1280x800 at scale 1.5 wants 1920x1200; a borderless 1920x1040
    // area has room for 1872x992, so it takes that and is maximised.
    if (room_w <= 0 || room_h <= 0 || (tw <= room_w && th <= room_h)) {
        SDL_SetWindowSize(p->window, tw, th);
    } else {
        tw = std::min(tw, room_w);
        th = std::min(th, room_h);
        SDL_SetWindowSize(p->window, tw, th);
        maximise = true;
    }
    // SDL positions the client area, so the left and top borders are added back. With an area 1920
    // wide from 0, borders of 8 and a width of 1000, x is 8 + 904 / 2 = 460. The max keeps an
    // oversized window's title bar and left edge inside the area.
    int x = std::max(usable.x + left + (usable.w - (tw + left + right)) / 2, usable.x + left);
    int y = std::max(usable.y + top + (usable.h - (th + top + bottom)) / 2, usable.y + top);
    SDL_SetWindowPosition(p->window, x, y);
    // Size and position are set first, so the window has a sensible place to return to when it is
    // restored.
    if (maximise) SDL_MaximizeWindow(p->window);
    launcher_platform_refresh_metrics(p);
}
} // namespace

// Takes the form "1280x720". "1280" or "0x720" answers false, and the outputs are written only on
// success.
bool launcher_forced_usable_bounds(int* w, int* h) {
    std::string v;
    if (!plat_env_get("VEZ_FORCE_USABLE_BOUNDS", &v) || v.empty()) return false;
    int a = 0, b = 0;
    if (std::sscanf(v.c_str(), "%dx%d", &a, &b) != 2 || a < 1 || b < 1) return false;
    *w = a;
    *h = b;
    return true;
}

float launcher_choose_scale(float display_scale) {
    std::string v;
    if (plat_env_get("VEZ_FORCE_SCALE", &v) && !v.empty()) {
        float forced = std::strtof(v.c_str(), nullptr);
        // Only values above 1 and up to 4 count. "1.5" is used; "1", "5" or plain text falls
        // through to the display's scale, or to 1 when that is unknown.
        if (forced > 1.0f && forced <= 4.0f) return forced;
    }
    return display_scale > 0 ? display_scale : 1.0f;
}

// Shrinks in proportion, then lifts a side that fell below its minimum if the display has room for
// it. For 1280x720 on a 1024x768 area, 960x704 is available and the factor is 0.75, giving
// 960x540; the height then rises to 600. The result can therefore lose the requested proportions.
LauncherSize launcher_fit_to_usable(int width, int height, int usable_w, int usable_h) {
    LauncherSize keep{width, height};
    int avail_w = usable_w - kDisplayMargin, avail_h = usable_h - kDisplayMargin;
    if (avail_w <= 0 || avail_h <= 0) return keep;
    if (width <= avail_w && height <= avail_h) return keep;
    float factor = std::min(static_cast<float>(avail_w) / static_cast<float>(width),
                            static_cast<float>(avail_h) / static_cast<float>(height));
    if (factor <= 0 || factor >= 1) return keep;
    int sw = static_cast<int>(static_cast<float>(width) * factor);
    int sh = static_cast<int>(static_cast<float>(height) * factor);
    bool short_h = sh < kMinFitHeight && avail_h >= kMinFitHeight;
    // A side that truncates to zero falls back to the requested size, so no empty window is asked
    // for.
    auto clip = [](int scaled, int avail, int requested) {
        int v = std::min(scaled, avail);
        return v > 0 ? v : requested;
    };
    LauncherSize out;
    out.width = (sw <= kMinFitWidth - 1 && avail_w > kMinFitWidth - 1) ? kMinFitWidth
                                                                       : clip(sw, avail_w, width);
    out.height = short_h ? kMinFitHeight : clip(sh, avail_h, height);
    return out;
}

bool launcher_platform_open(LauncherPlatform* p, const char* title, int width, int height) {
    if (!p) return false;
    *p = LauncherPlatform{};
    launcher_boot_timing_mark("vui:platform_open:begin");
    // Must precede SDL_Init, because the program does not enter through SDL's own main wrapper.
    SDL_SetMainReady();
    SDL_SetHint("SDL_JOYSTICK_HIDAPI_PS5", "1");
    if (!SDL_Init(kInitFlags)) {
        std::fprintf(stderr, "[launcher] SDL_Init failed: %s\n", SDL_GetError());
        return false;
    }
    int v = SDL_GetVersion();
    std::fprintf(stderr, "[launcher] SDL runtime %d.%d.%d (%s)\n", v / 1000000, v / 1000 % 1000,
                 v % 1000, SDL_GetRevision());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    bool hidden = shell_state().hidden_window ||
                  (plat_env_flag("VEZ_SCRIPT", false, PlatFlagSpelling::set) &&
                   plat_env_flag("VEZ_TEST_HIDDEN", false, PlatFlagSpelling::set));
    SDL_WindowFlags flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY;
    if (hidden) flags |= SDL_WINDOW_HIDDEN;

    bool valid = width >= 1 && height >= 1;
    LauncherSize fitted{width, height};
    if (valid) {
        SDL_Rect usable;
        // This first fit uses the primary display and the unscaled size, because the window's own
        // display and scale are known only once it exists.
        if (usable_bounds(SDL_GetPrimaryDisplay(), &usable))
            fitted = launcher_fit_to_usable(width, height, usable.w, usable.h);
    }
    p->window = SDL_CreateWindow(title ? title : "Launcher", fitted.width, fitted.height, flags);
    if (!p->window) {
        std::fprintf(stderr, "[launcher] SDL_CreateWindow failed: %s\n", SDL_GetError());
        // Each failure path undoes what was done so far. After a false return the caller must not
        // close the platform, or SDL would be shut down a second time.
        shut_sdl();
        return false;
    }
    p->gl_context = SDL_GL_CreateContext(p->window);
    if (!p->gl_context) {
        std::fprintf(stderr, "[launcher] SDL_GL_CreateContext failed: %s\n", SDL_GetError());
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
        shut_sdl();
        return false;
    }
    SDL_GL_MakeCurrent(p->window, p->gl_context);
    SDL_GL_SetSwapInterval(1);
    // Fills in display_scale, which the sizing below reads. That sizing starts again from the
    // requested size, not the fitted one.
    launcher_platform_refresh_metrics(p);
    if (!hidden && valid) size_for_scale(p, width, height);
    launcher_boot_timing_mark("vui:platform_open:window+gl_ready");
    return true;
}

// The context goes before the window it was made for. SDL is shut down even when both handles are
// null, so each successful open needs exactly one close.
void launcher_platform_close(LauncherPlatform* p) {
    if (!p) return;
    if (p->gl_context) {
        SDL_GL_DestroyContext(p->gl_context);
        p->gl_context = nullptr;
    }
    if (p->window) {
        SDL_DestroyWindow(p->window);
        p->window = nullptr;
    }
    shut_sdl();
}

void launcher_platform_present(LauncherPlatform* p) {
    if (p && p->window) SDL_GL_SwapWindow(p->window);
}

void launcher_platform_refresh_metrics(LauncherPlatform* p) {
    if (!p || !p->window) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(p->window, &ww, &wh);
    SDL_GetWindowSizeInPixels(p->window, &p->pixel_width, &p->pixel_height);
    float scale = launcher_choose_scale(SDL_GetWindowDisplayScale(p->window));
    p->display_scale = scale;
    p->window_units_per_logical = 1.0f;
    p->logical_width = ww;
    p->logical_height = wh;
    // Equal window and pixel widths at a scale above 1 mean the window is measured in pixels, so
    // the logical size is divided out: 1920 at 1.5 becomes 1280. Where the system already scales,
    // as with 1280 units over 2560 pixels, the window size is the logical size and the factor
    // stays 1.
    if (scale > 1.0f && ww > 0 && ww == p->pixel_width) {
        p->logical_width = static_cast<int>(static_cast<float>(p->pixel_width) / scale);
        p->logical_height = static_cast<int>(static_cast<float>(p->pixel_height) / scale);
        int lw = static_cast<int>(static_cast<float>(ww) / scale);
        // Dividing by the truncated width makes the right edge map exactly onto it: 1000 at scale
        // 1.5 gives 666, so the factor is about 1.5015.
        if (lw > 0) p->window_units_per_logical = static_cast<float>(ww) / static_cast<float>(lw);
    }
}

void launcher_platform_set_icon(LauncherPlatform* p, const char* path) {
    if (!p || !p->window || !path || !*path) return;
    int w = 0, h = 0;
    uint8_t* pixels = launcher_image_load_rgba(path, &w, &h);
    if (!pixels) return;
    // The surface borrows the pixel buffer instead of copying it, so the buffer is freed only
    // after the surface is destroyed. A picture that cannot be loaded just leaves the icon unset.
    SDL_Surface* s = SDL_CreateSurfaceFrom(w, h, SDL_PIXELFORMAT_ABGR8888, pixels, w * 4);
    if (s) {
        SDL_SetWindowIcon(p->window, s);
        SDL_DestroySurface(s);
    }
    launcher_image_free(pixels);
}

// Read when a window is opened, so it has to be set before that; the flag below is read when SDL
// is shut down, including after a failed open.
void launcher_platform_set_hidden_window(bool hidden) { shell_state().hidden_window = hidden; }
void launcher_platform_set_quit_sdl(bool quit) { shell_state().quit_sdl = quit; }
