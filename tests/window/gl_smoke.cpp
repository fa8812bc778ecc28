// Opens a window with an OpenGL 3.3 core context, draws one Dear ImGui frame over a known
// clear colour, reads the frame back and writes it as a PNG. Exit 0 only when both the clear
// colour and the ImGui window's pixels are there.
#include <SDL3/SDL.h>
#include <SDL3/SDL_opengl.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "imgui.h"
#include "imgui_impl_opengl3.h"
#include "imgui_impl_sdl3.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

// Returns 1 so that main can report a failed step and end in one statement. The SDL error text is
// read here, so call it before another SDL call can replace that text.
static int fail(const char* what) {
    std::fprintf(stderr, "[gl-smoke] %s: %s\n", what, SDL_GetError());
    return 1;
}

int main(int argc, char** argv) {
    const char* png = argc > 1 ? argv[1] : "gl_smoke.png";
    if (!SDL_Init(SDL_INIT_VIDEO)) return fail("SDL_Init failed");
    // The attributes must be set before the window is created, because SDL chooses the window's
    // pixel format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const int w = 480, h = 320;
    SDL_Window* window = SDL_CreateWindow("gl smoke", w, h, SDL_WINDOW_OPENGL);
    if (!window) return fail("SDL_CreateWindow failed");
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) return fail("SDL_GL_CreateContext failed");
    SDL_GL_MakeCurrent(window, gl);
    std::printf("[gl-smoke] GL_VERSION %s, GL_RENDERER %s\n", glGetString(GL_VERSION),
                glGetString(GL_RENDERER));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // With no ini file, a layout saved by an earlier run cannot move the window away from the
    // probed pixel.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL3_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 330");

    // Four bytes per RGBA pixel, 480 * 320 * 4 = 614400 in all. A row is 1920 bytes, a multiple of
    // OpenGL's default pack alignment of 4, so glReadPixels adds no padding.
    std::vector<unsigned char> pixels(size_t(w) * h * 4);
    // A few frames: the first uploads the font atlas, later ones draw with it.
    for (int frame = 0; frame < 3; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {}
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(40, 40));
        ImGui::SetNextWindowSize(ImVec2(240, 160));
        ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 255));
        ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
        ImGui::Begin("Smoke");
        ImGui::TextUnformatted("Dear ImGui on OpenGL 3.3");
        ImGui::End();
        ImGui::PopStyleColor(2);
        ImGui::Render();
        glViewport(0, 0, w, h);
        // In 8 bits, 0.25 and 0.5 become about 64 and 128, the middles of the ranges that clear_ok
        // tests.
        glClearColor(0.0f, 0.25f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        // The back buffer is read before the swap, since its contents are undefined afterwards.
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        SDL_GL_SwapWindow(window);
    }
    // Rows come bottom-up from OpenGL.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &flipped[size_t(y) * w * 4]);
    if (!stbi_write_png(png, w, h, 4, flipped.data(), w * 4)) return fail("cannot write the PNG");

    auto at = [&](int x, int y) { return &flipped[(size_t(y) * w + x) * 4]; };
    // The ImGui window covers x 40 to 279 and y 40 to 199 from the top. So (5, 315) shows only the
    // clear colour, and (200, 170) lies in the white panel below its line of text.
    const unsigned char* bg = at(5, h - 5);
    const unsigned char* panel = at(200, 170);
    bool clear_ok = bg[0] < 8 && bg[1] > 56 && bg[1] < 72 && bg[2] > 120 && bg[2] < 136;
    bool panel_ok = panel[0] > 240 && panel[1] > 240 && panel[2] > 240;
    std::printf("[gl-smoke] background %d,%d,%d panel %d,%d,%d -> %s\n", bg[0], bg[1], bg[2],
                panel[0], panel[1], panel[2], png);

    // The backends shut down before the ImGui context they belong to, and while the GL context
    // still exists to free their objects.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DestroyContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // The PNG is already written here, so a failed check still leaves the picture to look at.
    if (!clear_ok || !panel_ok) {
        std::fprintf(stderr, "[gl-smoke] the frame was not drawn as expected\n");
        return 1;
    }
    return 0;
}
