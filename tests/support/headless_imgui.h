// A Dear ImGui context with no back end for drawing tests: a built font atlas, one NewFrame per
// frame, and the draw lists left for the test to read.
#pragma once
#include <imgui.h>
#include <imgui_internal.h>

class HeadlessImgui {
public:
    explicit HeadlessImgui(float w = 1280, float h = 800) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(w, h);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        // No back end: the atlas bakes glyphs on demand and its texture requests stay unserved.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
        io.Fonts->AddFontDefault();
    }
    ~HeadlessImgui() { ImGui::DestroyContext(context_); }
    HeadlessImgui(const HeadlessImgui&) = delete;
    HeadlessImgui& operator=(const HeadlessImgui&) = delete;

    void begin_frame() { ImGui::NewFrame(); }
    void end_frame() { ImGui::Render(); }

private:
    ImGuiContext* context_;
};

// The stacks a screen drawn headless must leave as it found them.
struct ImguiStacks {
    int windows, ids, vars, colours, groups, disabled;
    bool operator==(const ImguiStacks&) const = default;
};
inline ImguiStacks imgui_stacks() {
    ImGuiContext& g = *GImGui;
    return {g.CurrentWindowStack.Size, g.CurrentWindow->IDStack.Size,
            g.StyleVarStack.Size,      g.ColorStack.Size,
            g.GroupStack.Size,         g.DisabledStackSize};
}
