// A Dear ImGui context with no back end for drawing tests: a built font atlas, one NewFrame per
// frame, and the draw lists left for the test to read.
#pragma once
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>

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
    int windows, ids, vars, colours, groups, disabled, item_flags, fonts, tables, item_widths;
    bool operator==(const ImguiStacks&) const = default;
};
inline ImguiStacks imgui_stacks() {
    ImGuiContext& g = *GImGui;
    return {g.CurrentWindowStack.Size, g.CurrentWindow->IDStack.Size,
            g.StyleVarStack.Size,      g.ColorStack.Size,
            g.GroupStack.Size,         g.DisabledStackSize,
            g.ItemFlagsStack.Size,     g.FontStack.Size,
            g.TablesTempDataStacked,   g.CurrentWindow->DC.ItemWidthStack.Size};
}
// Stack by stack, so a failure names the scope left open.
inline void expect_stacks_kept(const ImguiStacks& before, const ImguiStacks& after,
                               const std::string& what) {
    EXPECT_EQ(before.windows, after.windows) << what << ": Begin/End";
    EXPECT_EQ(before.ids, after.ids) << what << ": PushID/PopID";
    EXPECT_EQ(before.vars, after.vars) << what << ": style vars";
    EXPECT_EQ(before.colours, after.colours) << what << ": colours";
    EXPECT_EQ(before.groups, after.groups) << what << ": groups";
    EXPECT_EQ(before.disabled, after.disabled) << what << ": BeginDisabled";
    EXPECT_EQ(before.item_flags, after.item_flags) << what << ": item flags";
    EXPECT_EQ(before.fonts, after.fonts) << what << ": fonts";
    EXPECT_EQ(before.tables, after.tables) << what << ": tables";
    EXPECT_EQ(before.item_widths, after.item_widths) << what << ": item widths";
}

// One frame with the screen drawn in a window of its own, checked to close what it opens.
template <typename Draw>
void headless_screen_frame(HeadlessImgui& ui, const std::string& what, Draw draw,
                           ImVec2 size = ImVec2(1200, 780)) {
    ui.begin_frame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::Begin("##screen_test", nullptr, ImGuiWindowFlags_NoTitleBar);
    const ImguiStacks before = imgui_stacks();
    draw();
    expect_stacks_kept(before, imgui_stacks(), what);
    ImGui::End();
    ui.end_frame();
}
