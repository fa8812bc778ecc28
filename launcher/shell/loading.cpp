// vortiq_launcher_run_loading: a small stand-alone window with the game's box art, a moving
// progress bar, the host's status line and Cancel, driven once per frame by the host's callback
// until it answers non-zero.
#include <SDL3/SDL.h>
#include <algorithm>
#include <string>

#include "imgui.h"
#include "imgui_impl_sdl3.h"
#include "launcher/api/launcher.h"
#include "launcher/shell/assets.h"
#include "launcher/shell/backgrounds.h"
#include "launcher/shell/fonts.h"
#include "launcher/shell/script.h"
#include "launcher/shell/shell.h"
#include "launcher/shell/textures.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "platform/env.h"

namespace {
constexpr int kMessageBytes = 256;

// Stands in for the panel when no window can be opened. The host is told to cancel on each call,
// the first included, and the loop lasts until it answers non-zero. That answer is dropped: the
// caller gets -1 even if the host reported something else.
int poll_without_window(VortiqLauncherCLoadingFn fn, void* user) {
    char message[kMessageBytes];
    for (;;) {
        message[0] = '\0';
        int r = fn(user, 1, message, kMessageBytes);
        if (r != 0) return -1;
        // Without the pause this loop would keep a processor core busy while the host winds down.
        SDL_Delay(16);
    }
}

void draw_panel(const LauncherTexture& boxart, const char* title, const char* message,
                bool* cancel) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    draw_crt_background(vp->Pos, vp->Size);
    // Leaves 16 units free on each side and stops growing at 560: a view 500 wide gives 468, one
    // 760 wide gives 560.
    float width = std::min(vp->Size.x - 32.0f, 560.0f);
    // The pivot of one half pins the panel's centre, so it stays centred while its height follows
    // the contents.
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y * 0.5f),
                            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::Begin("##game_startup", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    // A zero id means no picture was loaded; skipping it also avoids dividing by a zero width or
    // height.
    if (boxart.id) {
        // The smaller ratio fits the picture in 220 by 240 with its proportions kept: 440x240
        // gives min(0.5, 1), so 220x120. Small art is enlarged the same way.
        float k = std::min(220.0f / static_cast<float>(boxart.width),
                           240.0f / static_cast<float>(boxart.height));
        ImGui::Image(
            ImTextureRef(static_cast<ImTextureID>(boxart.id)),
            ImVec2(static_cast<float>(boxart.width) * k, static_cast<float>(boxart.height) * k));
    }
    ImGui::TextUnformatted(title);
    ImGui::Spacing();
    // The host's text goes in as an argument, so a percent sign in it is not read as a format.
    ImGui::TextWrapped("%s", message[0] ? message : "Starting game\xE2\x80\xA6");
    // A negative fraction selects Dear ImGui's indeterminate bar, which the running time animates;
    // the empty label suppresses the percentage.
    ImGui::ProgressBar(-1.0f * static_cast<float>(ImGui::GetTime()), ImVec2(-1, 12), "");
    if (*cancel)
        ImGui::TextUnformatted("Canceling startup\xE2\x80\xA6");
    else if (plain_button("Cancel"))
        *cancel = true;
    ImGui::End();
}
} // namespace

extern "C" int32_t vortiq_launcher_run_loading(const char* title,
                                               const VortiqLauncherCConfig* config,
                                               const char* launcher_dir,
                                               VortiqLauncherCLoadingFn fn, void* user) {
    if (!fn) return -1;
    LauncherPlatform platform{};
    // Nothing else has been set up yet, so a failed open has nothing to undo here.
    if (!launcher_platform_open(&platform, title, 760, 540)) return poll_without_window(fn, user);
    launcher_platform_set_icon(&platform, config ? config->icon : nullptr);
    launcher_backend_set_assets_directory(launcher_dir);
    LauncherTheme theme = launcher_theme_for_game(config ? config->console_id : nullptr);
    ActiveTheme active(&theme);
    launcher_imgui_open(&platform);
    const char* boxart_name = config && config->boxart_asset && *config->boxart_asset
                                  ? config->boxart_asset
                                  : "assets/img/boxart.tga";
    LauncherTexture boxart = launcher_texture_load(asset(boxart_name).c_str());
    const LauncherFontPaths fonts = launcher_font_paths();
    std::string script;
    bool scripted = plat_env_get("VEZ_LOADING_SCRIPT", &script) && !script.empty();
    if (scripted) launcher_debug_init_script(script.c_str());

    bool cancel = false;
    // The chosen scale is above zero, so this start value forces the first pass to apply the scale
    // and fonts before any frame begins.
    float applied_scale = 0;
    char message[kMessageBytes];
    int result = 0;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            launcher_route_to_logical(&e, platform.window_units_per_logical);
            ImGui_ImplSDL3_ProcessEvent(&e);
            // Closing the window only raises the flag. The loop keeps drawing until the host, told
            // through its callback, answers non-zero.
            if (e.type == SDL_EVENT_QUIT || e.type == SDL_EVENT_WINDOW_CLOSE_REQUESTED)
                cancel = true;
        }
        if (platform.close_requested) cancel = true;
        message[0] = '\0';
        result = fn(user, cancel ? 1 : 0, message, kMessageBytes);
        if (result != 0) break;
        // Ends the text even if the host filled all 256 bytes.
        message[kMessageBytes - 1] = '\0';
        launcher_platform_refresh_metrics(&platform);
        if (platform.display_scale != applied_scale) {
            apply_scale(theme, platform.display_scale, fonts);
            applied_scale = platform.display_scale;
        }
        launcher_imgui_new_frame(&platform);
        draw_panel(boxart, title ? title : "Nintendo 64", message, &cancel);
        launcher_imgui_render(&platform, theme);
        launcher_host_frame_hook(nullptr, &platform, 1);
        // This comes after the frame's callback, so a cancel raised here reaches the host on the
        // next pass.
        if (scripted && launcher_debug_step_pending(&platform)) cancel = true;
        launcher_platform_present(&platform);
        SDL_Delay(16);
    }
    // The texture and the interface go while the GL context still exists; the window and its
    // context close last.
    launcher_texture_free(&boxart);
    launcher_imgui_close();
    launcher_backend_set_assets_directory(nullptr);
    launcher_platform_close(&platform);
    return result;
}
