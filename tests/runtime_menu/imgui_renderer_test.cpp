// The Dear ImGui renderer, headless: a context with no back end, a built font atlas, one
// NewFrame per step, and the windows and draw lists the menu leaves behind.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"
#include "tests/support/headless_imgui.h"

namespace {

// Runs the menu's ImGui renderer without a screen and inspects what ImGui holds afterwards:
// windows, their sizes and flags, and the background draw list. Headless supplies the context and
// wraps one render call in a begun and ended frame, while Menu owns a small item list, a fake
// store and the menu itself. Tests change the menu through its own functions or through queued
// ImGui input, which takes effect in the next frame, so the number and order of frame calls
// matter.
struct Headless : HeadlessImgui {
    using HeadlessImgui::HeadlessImgui;
    void frame(VortiqRuntimeUi* ui) {
        begin_frame();
        vortiq_runtime_ui_render_imgui(ui);
        end_frame();
    }
    static ImGuiWindow* find_child(const char* id) {
        // ImGui builds a child window's name from its parent's name, the given id and a hash, so
        // the id is searched for inside the name. Windows stay in this list after they stop being
        // drawn; the two flags leave out such stale ones.
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string(w->Name).find(id) != std::string::npos && (w->Active || w->WasActive))
                return w;
        return nullptr;
    }
};

struct Menu {
    FakeStore store;
    std::vector<VortiqRuntimeUiItem> items;
    VortiqRuntimeUi* ui = nullptr;
    explicit Menu(uint32_t layout = 0)
        : items({make_item("a", "Display", 0), make_item("b", "Display", 1, 0, 10),
                 make_item("name", "Display", 4), make_item("d", "Audio", 0)}) {
        VortiqRuntimeUiConfig c = store.config(items.data(), items.size());
        c.layout_flags = layout;
        ui = vortiq_runtime_ui_create(&c);
    }
    // The config was given a pointer into items. The destructor body runs before the members are
    // destroyed, so the menu goes first and the items last.
    ~Menu() { vortiq_runtime_ui_destroy(ui); }
};

TEST(ImguiRenderer, NoContextDoesNothing) {
    // Precondition for this test: a context left alive by another test would make the render call
    // do real work.
    ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
    Menu m;
    vortiq_runtime_ui_open(m.ui);
    vortiq_runtime_ui_set_status(m.ui, "x");
    vortiq_runtime_ui_render_imgui(m.ui);
    // Drawn frames run this counter down, so the full 180 after a render call shows that the call
    // returned before that step.
    EXPECT_EQ(m.ui->status_frames, 180);
    vortiq_runtime_ui_render_imgui(nullptr);
}

struct SizeCase {
    float w, h;
    uint32_t layout;
    float win_w, win_h;
    const char* pane;
    const char* absent;
};

TEST(ImguiRenderer, WindowFollowsDisplaySize) {
    // The first row leaves 48 pixels of height, 720 - 48 = 672, and doubling the display doubles
    // both window sides. The small display loses 48 both ways, 600 to 552 and 400 to 352, and
    // shows one pane; layout 1 also shows one pane and leaves 40.
    const SizeCase cases[] = {
        {1280, 720, 0, 780, 672, "##sections", "##content"},
        {2560, 1440, 0, 1560, 1344, "##sections", "##content"},
        {800, 480, 1, 760, 440, "##content", "##sections"},
        {600, 400, 0, 552, 352, "##content", "##sections"},
    };
    for (const SizeCase& c : cases) {
        Headless h(c.w, c.h);
        Menu m(c.layout);
        vortiq_runtime_ui_open(m.ui);
        h.frame(m.ui);
        ImGuiWindow* w = ImGui::FindWindowByName("##vortiq-runtime-ui");
        ASSERT_NE(w, nullptr);
        EXPECT_FLOAT_EQ(w->Size.x, c.win_w) << c.w;
        EXPECT_FLOAT_EQ(w->Size.y, c.win_h) << c.w;
        EXPECT_FLOAT_EQ(w->Pos.x, (c.w - c.win_w) / 2) << "centred";
        EXPECT_NE(Headless::find_child(c.pane), nullptr) << c.w;
        EXPECT_EQ(Headless::find_child(c.absent), nullptr) << c.w;
        EXPECT_NE(Headless::find_child("##footer"), nullptr);
        EXPECT_TRUE(w->Flags & ImGuiWindowFlags_NoNavInputs) << "ImGui's own navigation is refused";
    }
}

TEST(ImguiRenderer, SectionPaneWidthScalesWithDisplay) {
    Headless h(1280, 720);
    Menu m;
    vortiq_runtime_ui_open(m.ui);
    h.frame(m.ui);
    ImGuiWindow* sections = Headless::find_child("##sections");
    ASSERT_NE(sections, nullptr);
    EXPECT_FLOAT_EQ(sections->Size.x, 190.0f);
}

TEST(ImguiRenderer, BackdropDimsTheDisplay) {
    Headless h(640, 480);
    Menu m;
    vortiq_runtime_ui_open(m.ui);
    h.frame(m.ui);
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    ASSERT_FALSE(bg->VtxBuffer.empty());
    // The shift binds tighter than the mask, so this takes the alpha byte: 150 of 255, about 59
    // per cent opaque.
    EXPECT_EQ(bg->VtxBuffer[0].col >> IM_COL32_A_SHIFT & 0xFF, 150u);
    // ImGui writes a filled rectangle's corners clockwise from the top left, so vertex 2 is the
    // bottom right one and must reach the display's edge.
    EXPECT_EQ(bg->VtxBuffer[2].pos.x, 640.0f);
}

TEST(ImguiRenderer, ClosedMenuDrawsOnlyTheToast) {
    Headless h(640, 480);
    Menu m;
    h.frame(m.ui);
    EXPECT_EQ(ImGui::FindWindowByName("##vortiq-runtime-ui"), nullptr);
    EXPECT_EQ(ImGui::FindWindowByName("##vortiq-runtime-ui-toast"), nullptr);
    vortiq_runtime_ui_set_toast(m.ui, "Saved", "Slot 1");
    h.frame(m.ui);
    // WasActive holds the state of the frame before, so the toast has to be drawn twice before the
    // check below can be true.
    h.frame(m.ui);
    ImGuiWindow* toast = ImGui::FindWindowByName("##vortiq-runtime-ui-toast");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->WasActive);
    EXPECT_FLOAT_EQ(toast->Pos.x + toast->Size.x / 2, 320.0f);
    EXPECT_EQ(ImGui::FindWindowByName("##vortiq-runtime-ui"), nullptr);
}

TEST(ImguiRenderer, StatusRunsOutAfterItsTimeAtAnyFrameRate) {
    for (float rate : {60.0f, 30.0f, 144.0f}) {
        Headless h(640, 480);
        Menu m;
        ImGui::GetIO().DeltaTime = 1.0f / rate;
        m.store.values["a"] = 0;
        vortiq_runtime_ui_open_section(m.ui, "Display");
        vortiq_runtime_ui_adjust_current(m.ui, 1, 1, 0);
        ASSERT_STREQ(m.ui->status, "Saved");
        int frames = 0;
        // The cap ends the loop if the counter never reaches zero, and the time check then fails
        // instead of the test hanging.
        while (m.ui->status_frames > 0 && frames < 1000) {
            h.frame(m.ui);
            frames++;
        }
        // The message must last 1.5 seconds, not a fixed number of frames: about 45 frames at 30 a
        // second and 216 at 144. The tolerance is a sixtieth of a second plus one drawn frame.
        EXPECT_NEAR(frames / rate, 1.5f, 1.5f / 90.0f + 1.0f / rate) << rate;
    }
}

TEST(ImguiRenderer, EscapeEndsEditingWithoutStoring) {
    Headless h(640, 480);
    Menu m;
    m.store.texts["name"] = "Ada";
    vortiq_runtime_ui_open_section(m.ui, "Display");
    // Rows count within the open section, so 2 is "name", the third Display item. Adjusting this
    // row starts text editing instead of changing a value.
    m.ui->selected_row = 2;
    vortiq_runtime_ui_adjust_current(m.ui, 1, 1, 0);
    ASSERT_EQ(vortiq_runtime_ui_wants_text_input(m.ui), 1);
    h.frame(m.ui);
    h.frame(m.ui);
    EXPECT_FALSE(ImGui::FindWindowByName("##vortiq-runtime-ui")->Flags &
                 ImGuiWindowFlags_NoNavInputs)
        << "navigation is allowed while a field is edited";
    // Press and release get a frame each, so ImGui sees the key go down in one frame and up in the
    // next.
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, true);
    h.frame(m.ui);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, false);
    h.frame(m.ui);
    EXPECT_EQ(vortiq_runtime_ui_wants_text_input(m.ui), 0);
    EXPECT_EQ(m.store.texts["name"], "Ada");
}

TEST(ImguiRenderer, EnterStoresTheEditedText) {
    Headless h(640, 480);
    Menu m;
    m.store.texts["name"] = "Ada";
    vortiq_runtime_ui_open_section(m.ui, "Display");
    m.ui->selected_row = 2;
    vortiq_runtime_ui_adjust_current(m.ui, 1, 1, 0);
    h.frame(m.ui);
    h.frame(m.ui);
    ImGui::GetIO().AddInputCharactersUTF8("Grace");
    // This frame puts the typed text into the field before Enter is queued to end the edit.
    h.frame(m.ui);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, true);
    h.frame(m.ui);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, false);
    h.frame(m.ui);
    EXPECT_EQ(vortiq_runtime_ui_wants_text_input(m.ui), 0);
    EXPECT_EQ(m.store.texts["name"], "Grace") << "the whole old text was selected and replaced";
    EXPECT_STREQ(m.ui->status, "Saved");
}

// Clicks at (x, y) over three frames: move, press, release.
void click(Headless& h, VortiqRuntimeUi* ui, float x, float y) {
    // The move has its own frame so that ImGui knows which item lies under the pointer when the
    // button goes down. An ImGui button by default reports its click on the release, which needs
    // the third frame.
    ImGuiIO& io = ImGui::GetIO();
    io.AddMousePosEvent(x, y);
    h.frame(ui);
    io.AddMouseButtonEvent(0, true);
    h.frame(ui);
    io.AddMouseButtonEvent(0, false);
    h.frame(ui);
}

TEST(ImguiRenderer, IntegerRowClickSelectsAndButtonsStep) {
    Headless h(1280, 720);
    Menu m;
    m.store.values = {{"a", 0}, {"b", 5}};
    vortiq_runtime_ui_open_section(m.ui, "Display");
    h.frame(m.ui);
    ImGuiWindow* items = Headless::find_child("##items");
    ASSERT_NE(items, nullptr);
    // Hovering selects, so walking the pointer down the pane finds where row 1 lies.
    float row1 = -1.0f;
    // Steps of 2 pixels stop at the first y that selects row 1, near the row's upper edge; the
    // added 26 pixels move the later clicks well inside it.
    for (float y = items->Pos.y; y < items->Pos.y + items->Size.y && row1 < 0.0f; y += 2.0f) {
        ImGui::GetIO().AddMousePosEvent(items->Pos.x + 40.0f, y);
        h.frame(m.ui);
        if (m.ui->selected_row == 1)
            row1 = y + 4.0f + 22.0f; // the hit box reaches half a spacing above
    }
    ASSERT_GT(row1, 0.0f);
    // The search left row 1 selected, so the selection is put back to 0 to make the click prove
    // something.
    m.ui->selected_row = 0;
    click(h, m.ui, items->Pos.x + 40.0f, row1);
    EXPECT_EQ(m.ui->selected_row, 1u);
    EXPECT_EQ(m.store.values["b"], 5) << "a click on an integer row only selects it";
    // The buttons are placed from the right edge: plus spans right - 46 to right - 8 with its
    // centre at right - 27, and minus, one gap further left, has its centre at right - 71.
    const float right = items->WorkRect.Max.x, spacing = 8.0f, button = 38.0f, gap = 6.0f;
    click(h, m.ui, right - spacing - button / 2, row1);
    EXPECT_EQ(m.store.values["b"], 6) << "plus";
    click(h, m.ui, right - spacing - 2 * button - gap + button / 2, row1);
    click(h, m.ui, right - spacing - 2 * button - gap + button / 2, row1);
    EXPECT_EQ(m.store.values["b"], 4) << "minus twice";
}

TEST(ImguiRenderer, ZeroDisplayDrawsNothing) {
    // The menu is open and a toast is waiting, so the zero size alone must keep both windows from
    // being created.
    Headless h(0, 0);
    Menu m;
    vortiq_runtime_ui_open(m.ui);
    vortiq_runtime_ui_set_toast(m.ui, "T", "");
    h.frame(m.ui);
    EXPECT_EQ(ImGui::FindWindowByName("##vortiq-runtime-ui"), nullptr);
    EXPECT_EQ(ImGui::FindWindowByName("##vortiq-runtime-ui-toast"), nullptr);
}

} // namespace
