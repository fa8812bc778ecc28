// The yardstick for the launcher's start-up and idle cost: the smallest SDL3 + OpenGL 3.3 +
// Dear ImGui program with the launcher's frame pacing (wait up to 16 ms for an event, draw,
// present with vertical sync). Prints "[bench] first frame" once its first frame is presented
// and ends after the given number of seconds (default 0: right after that frame). A second
// argument such as 1100x800 sets the window's size (default 1100 x 768).
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <cstdio>
#include <cstdlib>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl3.h"

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    int width = 1100, height = 768;
    if (argc > 2 &&
        (std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0))
        return 2;
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w =
        SDL_CreateWindow("minimal", width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
    if (!w) return 1;
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    if (!gl) return 1;
    SDL_GL_MakeCurrent(w, gl);
    SDL_GL_SetSwapInterval(1);
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL3_InitForOpenGL(w, gl);
    ImGui_ImplOpenGL3_Init("#version 330");
    const Uint64 end = SDL_GetTicksNS() + static_cast<Uint64>(seconds * 1e9);
    bool first = true, running = true;
    while (running) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 16)) {
            do {
                ImGui_ImplSDL3_ProcessEvent(&e);
                if (e.type == SDL_EVENT_QUIT) running = false;
            } while (SDL_PollEvent(&e));
        }
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        ImGui::NewFrame();
        ImGui::Begin("Launcher");
        ImGui::TextUnformatted("Dear ImGui on OpenGL 3.3");
        ImGui::Button("Play");
        ImGui::End();
        ImGui::Render();
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(w, &pw, &ph);
        glViewport(0, 0, pw, ph);
        glClearColor(0.035f, 0.043f, 0.055f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(w);
        if (first) {
            first = false;
            std::fprintf(stderr, "[bench] first frame\n");
            std::fflush(stderr);
        }
        if (SDL_GetTicksNS() >= end) running = false;
    }
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DestroyContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
