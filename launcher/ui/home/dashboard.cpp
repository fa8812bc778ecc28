// The dashboard (view 0): the console's dashboard panels in one column below 820 logical
// pixels, else the game panel on the left and the others stacked on the right.
#include <algorithm>

#include "launcher/model/model.h"
#include "launcher/ui/common/theme_scope.h"
#include "launcher/ui/common/widgets.h"
#include "launcher/ui/home/home.h"
#include "launcher/ui/media/media.h"

namespace {
// Draws one frame of the dashboard: dashboard_plan looks up the panels the profile lists and picks
// a layout, and draw_dashboard draws that layout. A null panel pointer in the plan means the panel
// is absent, and the drawing code passes over it. The game panel, and the save panel when it fills
// its box, are called directly because a registry draw function takes no PanelBox. A
// begin_container needs its EndChild before the column is left, and nothing is kept between
// frames.
void draw_panel(const LauncherPanel* p, LauncherModel* m, const LauncherTheme& th,
                const ScreenFrame& frame) {
    if (p && p->draw) p->draw(m, &th, frame);
}

// Panels one under the other with a gap between two of them.
void draw_column(std::initializer_list<const LauncherPanel*> panels, LauncherModel* m,
                 const LauncherTheme& th, bool gap_first, const ScreenFrame& frame) {
    // With gap_first the first drawn panel gets a gap too, for a column that already holds
    // something. Absent panels are skipped before the gap, so without gap_first {null, identity,
    // save} gives identity, one gap, save.
    bool first = !gap_first;
    for (const LauncherPanel* p : panels) {
        if (!p) continue;
        if (!first) ImGui::Dummy(ImVec2(0, th.spacing_md));
        draw_panel(p, m, th, frame);
        first = false;
    }
}

// The game column, then the right column's start on the same line; false when the dashboard
// ends with the game column (no controller panel, unless the right column goes on without).
bool draw_game_column(const DashPlan& plan, LauncherModel* m, const LauncherTheme& th, PanelBox box,
                      const ScreenFrame& frame, bool needs_controller = true) {
    if (!plan.game) return true;
    if (box.fill)
        begin_container("dash_l", ImVec2(kDashGameWidth, 0), 0, 0);
    else
        begin_container("dash_l", kDashGameWidth);
    draw_game_panel(m, th, box, frame.pictures);
    ImGui::EndChild();
    // Decided only after EndChild, so the container is closed on both paths, and before SameLine,
    // so nothing is left waiting on the game column's line.
    if (needs_controller && !plan.controller) return false;
    ImGui::SameLine(0, th.spacing_md);
    return true;
}
} // namespace

DashPlan dashboard_plan(LauncherModel* m, int logical_width) {
    DashPlan plan{};
    const char* const* ids = m && m->profile ? m->profile->dashboard_panels : nullptr;
    plan.game = find_composed(ids, "game", m);
    plan.controller = find_composed(ids, "controller", m);
    plan.save = find_composed(ids, "save", m);
    plan.tpak = find_composed(ids, "tpak", m);
    plan.identity = find_composed(ids, "identity", m);
    // A null model or profile leaves the panels null, so it ends at stacked or two_column and the
    // model calls below are not reached. The width is tested first: 819 is stacked even with a
    // save panel, 820 goes on. Three visible players give save_many, two give save_few.
    if (logical_width < kDashWideWidth)
        plan.layout = DashLayout::stacked;
    else if (!plan.save)
        plan.layout = DashLayout::two_column;
    else if (launcher_model_dashboard_tabbed(m))
        plan.layout = DashLayout::tabbed_save;
    else
        plan.layout = launcher_model_visible_player_count(m) > 2 ? DashLayout::save_many
                                                                 : DashLayout::save_few;
    return plan;
}

void draw_dashboard(LauncherModel* m, const LauncherTheme& th, int logical_width,
                    const ScreenFrame& frame) {
    if (!m) return;
    // Read before a container opens: inside a child window this would give the child's height.
    const float visible_h = ImGui::GetWindowHeight();
    const PanelBox column{false, visible_h};
    const DashPlan plan = dashboard_plan(m, logical_width);
    const float gap = th.spacing_md;
    switch (plan.layout) {
    case DashLayout::stacked:
        if (plan.game) draw_game_panel(m, th, column, frame.pictures);
        if (plan.controller) {
            if (plan.game) ImGui::Spacing();
            draw_panel(plan.controller, m, th, frame);
        }
        for (const LauncherPanel* p : {plan.tpak, plan.identity, plan.save}) {
            if (!p) continue;
            ImGui::Spacing();
            draw_panel(p, m, th, frame);
        }
        return;
    case DashLayout::two_column:
        // This call also draws the game column, so it has to come first in the condition.
        if (!draw_game_column(plan, m, th, {true, visible_h}, frame) ||
            (!plan.game && !plan.controller))
            return;
        begin_container("dash_r", ImVec2(0, 0), 0, 0);
        draw_panel(plan.controller, m, th, frame);
        draw_column({plan.tpak, plan.identity}, m, th, true, frame);
        ImGui::EndChild();
        return;
    case DashLayout::tabbed_save: {
        draw_game_column(plan, m, th, column, frame, false);
        // Measured after SameLine, so it is the room right of the game column: 900 gives 608, 500
        // gives 500.
        begin_container("dash_r", std::min(608.0f, ImGui::GetContentRegionAvail().x));
        const LauncherPanel* controller = m->host.peripherals_panel ? nullptr : plan.controller;
        draw_column({controller, plan.tpak, plan.identity, plan.save}, m, th, false, frame);
        ImGui::EndChild();
        return;
    }
    case DashLayout::save_few:
        // The save panel goes on in the right column also without a controller panel.
        draw_game_column(plan, m, th, column, frame, false);
        begin_container("dash_r", ImGui::GetContentRegionAvail().x);
        draw_panel(plan.controller, m, th, frame);
        // The controller panel is drawn outside the list, so the gap before the next panel is
        // wanted only when it exists.
        draw_column({plan.tpak, plan.identity, plan.save}, m, th, plan.controller != nullptr,
                    frame);
        ImGui::EndChild();
        return;
    case DashLayout::save_many: {
        draw_game_column(plan, m, th, column, frame, false);
        const ImVec2 room = ImGui::GetContentRegionAvail();
        begin_container("dash_r", ImVec2(room.x, std::max(80.0f, room.y)), 0,
                        ImGuiWindowFlags_NoScrollbar);
        const float avail_h = ImGui::GetContentRegionAvail().y;
        // What the column has left after 300 and one gap, but at least 100: with a gap of 12, a
        // height of 700 gives 388, and 400 gives 100 instead of 88.
        begin_container("dash_ctrl", ImVec2(0, std::max(100.0f, avail_h - 300 - gap)), 0, 0);
        draw_panel(plan.controller, m, th, frame);
        ImGui::EndChild();
        draw_column({plan.tpak, plan.identity}, m, th, true, frame);
        if (plan.save) {
            ImGui::Dummy(ImVec2(0, gap));
            draw_save_panel(m, th, {true, visible_h}, frame.pictures);
        }
        ImGui::EndChild();
        return;
    }
    }
}
