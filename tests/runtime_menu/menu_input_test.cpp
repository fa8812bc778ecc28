// Action and pointer input, the shared layout and the view queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"

namespace {

// Drives a real menu handle with key actions and pointer events, then checks the handle's fields,
// the computed layout and what the store recorded. Most tests build a Menu, which owns the store,
// the item array and the handle, and send input on a 256 x 192 frame. Pointer tests depend on the
// layout tests, because they work out where to tap from the same row and button geometry. The
// handle keeps pointers into the store and the items, so both have to outlive it.
struct Menu {
    FakeStore store;
    std::vector<VortiqRuntimeUiItem> items;
    VortiqRuntimeUi* ui = nullptr;
    Menu(std::vector<VortiqRuntimeUiItem> list, uint32_t layout = 0, uint32_t nav = 0)
        : items(std::move(list)) {
        // The list has already been moved into the member, so data() points at the array that
        // lives as long as the handle.
        VortiqRuntimeUiConfig c = store.config(items.data(), items.size());
        c.layout_flags = layout;
        c.navigation_flags = nav;
        ui = vortiq_runtime_ui_create(&c);
    }
    // The destructor body runs before the members are destroyed, so the close notice sent for a
    // menu still open reaches a live store.
    ~Menu() { vortiq_runtime_ui_destroy(ui); }
    int input(int action, int pressed = 1, int repeat = 0) {
        return vortiq_runtime_ui_handle_input(ui, action, pressed, repeat);
    }
    int pointer(int32_t x, int32_t y, int event) {
        return vortiq_runtime_ui_handle_pointer(ui, 256, 192, x, y, event);
    }
    // Event 1 presses and event 0 releases. A row or button acts on the release, so both have to
    // be sent at the same place.
    void tap(int32_t x, int32_t y) {
        pointer(x, y, 1);
        pointer(x, y, 0);
    }
};

// Display is section 0 with a toggle, an integer from 0 to 10 and an action on rows 0 to 2; Audio
// is section 1 with one toggle. Tests rely on this order for their row and section numbers.
std::vector<VortiqRuntimeUiItem> two_sections() {
    return {make_item("a", "Display", 0), make_item("b", "Display", 1, 0, 10),
            make_item("c", "Display", 3), make_item("d", "Audio", 0)};
}

// The result column serves twice: input returns 1 exactly when the menu took the press, and in
// these cases that is also when it ends up open.
TEST(RuntimeMenuInput, ClosedMenuTakesOnlyAMenuPress) {
    struct Case {
        const char* name;
        int action, pressed, repeat, result;
    };
    const Case cases[] = {
        {"down", 3, 1, 0, 0},
        {"menu release", 0, 0, 0, 0},
        {"menu repeat", 0, 1, 1, 0},
        {"menu press", 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Menu m(two_sections());
        EXPECT_EQ(m.input(c.action, c.pressed, c.repeat), c.result) << c.name;
        EXPECT_EQ(vortiq_runtime_ui_is_open(m.ui), c.result) << c.name;
        if (c.result) {
            EXPECT_EQ(m.ui->in_section, 0) << "opens at the section list";
        }
    }
}

TEST(RuntimeMenuInput, OpenMenuConsumesEverything) {
    Menu m(two_sections());
    m.input(0);
    // While open, the menu reports input as consumed even when it does nothing with it, so a
    // release or an unknown action does not fall through to the caller.
    EXPECT_EQ(m.input(3, 0), 1) << "a release";
    EXPECT_EQ(m.ui->current_section, 0u) << "a release does nothing";
    EXPECT_EQ(m.input(42), 1) << "an unknown action";
}

TEST(RuntimeMenuInput, BackWalksOutToTheListThenCloses) {
    Menu m(two_sections());
    m.input(0);
    // Down moves the highlight from section 0 to 1 and accept enters it; the two backs then undo
    // one level each, first the section and then the menu itself.
    m.input(3);
    m.input(6);
    EXPECT_EQ(m.ui->in_section, 1);
    EXPECT_EQ(m.ui->current_section, 1u);
    m.input(1);
    EXPECT_EQ(m.ui->in_section, 0);
    EXPECT_EQ(vortiq_runtime_ui_view_selected_row(m.ui), 1u)
        << "the same section stays highlighted";
    m.input(1);
    EXPECT_EQ(vortiq_runtime_ui_is_open(m.ui), 0);
    EXPECT_EQ(m.store.open_events, (std::vector<int>{1, 0}));
    m.input(0);
    EXPECT_EQ(m.ui->current_section, 1u) << "the section survives reopening";
}

TEST(RuntimeMenuInput, UpAndDownWrap) {
    Menu m(two_sections());
    m.input(0);
    // With two sections, up from 0 wraps to 1 and down from 1 wraps to 0. Inside Display the same
    // wrap runs over three rows, so up from row 0 gives 2.
    m.input(2);
    EXPECT_EQ(m.ui->current_section, 1u);
    m.input(3);
    EXPECT_EQ(m.ui->current_section, 0u);
    m.input(6);
    EXPECT_EQ(m.ui->selected_row, 0u);
    m.input(2);
    EXPECT_EQ(m.ui->selected_row, 2u);
    m.input(3, 1, 1);
    EXPECT_EQ(m.ui->selected_row, 0u) << "down on the last row with repeat";
}

TEST(RuntimeMenuInput, SkipsDisabledRowsOnlyWhenAsked) {
    // With b disabled, down from row 0 stops on row 1 when the flag is 0 and goes on to row 2 when
    // it is 1.
    for (uint32_t nav : {0u, 1u}) {
        Menu m(two_sections(), 0, nav);
        m.store.disabled["b"] = 1;
        vortiq_runtime_ui_open_section(m.ui, "Display");
        m.input(3);
        EXPECT_EQ(m.ui->selected_row, nav ? 2u : 1u);
    }
    Menu all(two_sections(), 0, 1);
    // With no enabled row to land on, the search for the next one has to end and leave the
    // selection at 0.
    for (const char* k : {"a", "b", "c"}) all.store.disabled[k] = 1;
    vortiq_runtime_ui_open_section(all.ui, "Display");
    EXPECT_EQ(all.ui->selected_row, 0u);
    all.input(3);
    EXPECT_EQ(all.ui->selected_row, 0u) << "every row disabled: the selection stays";
}

TEST(RuntimeMenuInput, FirstRowSkipsDisabledItemsButNotFolders) {
    // The page reads item a, folder F, item c. Item a is disabled, so the first row chosen is 1,
    // the folder, which has no item that could be disabled.
    Menu m({make_item("a", "S", 0), make_item("b", "S/F", 0), make_item("c", "S", 0)}, 0, 1);
    m.store.disabled["a"] = 1;
    vortiq_runtime_ui_open_section(m.ui, "S");
    EXPECT_EQ(m.ui->selected_row, 1u);
}

TEST(RuntimeMenuInput, LeftRightAndAcceptChangeValues) {
    Menu m(two_sections());
    m.store.values = {{"a", 0}, {"b", 5}};
    vortiq_runtime_ui_open_section(m.ui, "Display");
    m.input(6);
    // The integer then goes 5, 4 on left, 5 on a repeated right and 6 on accept, which shows that
    // accept counts as a step up.
    EXPECT_EQ(m.store.values["a"], 1) << "accept flips a toggle";
    m.input(3);
    m.input(4);
    EXPECT_EQ(m.store.values["b"], 4);
    m.input(5, 1, 1);
    EXPECT_EQ(m.store.values["b"], 5) << "repeats step integers";
    m.input(6);
    EXPECT_EQ(m.store.values["b"], 6) << "accept raises an integer";
    m.input(3);
    m.input(6);
    EXPECT_EQ(m.store.actions, (std::vector<std::string>{"c"}));
    // The status follows from the store's run callback returning its default action_result of 1.
    EXPECT_STREQ(m.ui->status, "Done");
    m.input(6, 1, 1);
    EXPECT_EQ(m.store.actions.size(), 1u) << "a repeat runs no action";
}

TEST(RuntimeMenuInput, AcceptEntersFolderAndBackRestoresItsRow) {
    Menu m({make_item("a", "S", 0), make_item("b", "S/F", 0)});
    vortiq_runtime_ui_open_section(m.ui, "S");
    // Folder F stands on row 1 behind item a. Entering it starts at row 0, and back has to bring
    // row 1 back from what was remembered on entry, without leaving the section.
    m.input(3);
    m.input(6);
    EXPECT_STREQ(m.ui->folder_path, "F");
    EXPECT_EQ(m.ui->selected_row, 0u);
    m.input(1);
    EXPECT_STREQ(m.ui->folder_path, "");
    EXPECT_EQ(m.ui->selected_row, 1u);
    EXPECT_EQ(m.ui->in_section, 1);
}

TEST(RuntimeMenuInput, LayoutFollowsFrameHeight) {
    Menu m(two_sections());
    // The scale is the frame height divided by 224, but at least 1, so 192 gives 1. The panel is
    // the smaller of 244 and 256 - 12, centred at x = 6, and the list's 158 - 38 = 120 pixels hold
    // eight rows of 15.
    RuntimeLayout l = runtime_layout(m.ui, 256, 192);
    EXPECT_EQ(l.scale, 1);
    EXPECT_EQ(l.panel.w, 244);
    EXPECT_EQ(l.panel.x, 6);
    EXPECT_EQ(l.list_top, 38);
    EXPECT_EQ(l.list_bottom, 158);
    EXPECT_EQ(l.row_height, 15);
    EXPECT_EQ(l.visible_rows, 8);
    EXPECT_EQ(runtime_layout(m.ui, 1280, 720).scale, 3);
    EXPECT_EQ(runtime_layout(m.ui, 256, 223).scale, 1);
    EXPECT_EQ(runtime_layout(m.ui, 512, 448).scale, 2);
    // A width of 4 less the margins of 12 would be negative, so the panel is held at 1.
    EXPECT_EQ(runtime_layout(m.ui, 4, 192).panel.w, 1) << "a panel never shrinks below one pixel";
}

// On the tallest frames sums such as 244 x scale pass 32 bits; the layout must still put the
// panel where the rules say and pointer input must still hit its rows.
TEST(RuntimeMenuInput, TallestFramesLayOutWithoutOverflow) {
    Menu m(two_sections());
    m.input(0);
    // This is 9586980, and 244 times it is 2339223120, above the 32-bit limit of 2147483647.
    // Keeping it in 64 bits lets the expectations below be computed without overflow too.
    const int64_t s = INT32_MAX / 224;
    RuntimeLayout l = runtime_layout(m.ui, INT32_MAX, INT32_MAX);
    EXPECT_EQ(l.scale, s);
    EXPECT_EQ(l.panel.w, INT32_MAX - 12 * s) << "the frame's width, not 244 x scale, limits it";
    EXPECT_EQ(l.panel.x, 6 * s);
    EXPECT_EQ(l.list_top, 38 * s);
    // Four buttons share the panel less 8 at each side and three gaps of 4, 28 in all, each times
    // the scale. The last one starts three widths and three gaps after the first.
    EXPECT_EQ(l.buttons[3].x, l.panel.x + 8 * s + 3 * ((l.panel.w - 28 * s) / 4 + 4 * s));
    const auto x = static_cast<int32_t>(l.panel.x + l.panel.w / 2);
    const auto y = static_cast<int32_t>(l.list_top + l.row_height + 1); // row 1
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(m.ui, INT32_MAX, INT32_MAX, x, y, 1), 1);
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(m.ui, INT32_MAX, INT32_MAX, x, y, 0), 1);
    EXPECT_EQ(m.ui->in_section, 1);
    EXPECT_EQ(m.ui->current_section, 1u);

    // The tap above entered section 1; going back to the list means that in_section would show it
    // if the next tap wrongly hit a row.
    vortiq_runtime_ui_leave_section(m.ui);
    // Twelve times the scale is far more than 640, so the width falls back to 1. The tap at x =
    // 100 misses that panel and is consumed without entering anything.
    EXPECT_EQ(runtime_layout(m.ui, 640, INT32_MAX).panel.w, 1) << "narrower than its margins";
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(m.ui, 640, INT32_MAX, 100, 100, 1), 1);
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(m.ui, 640, INT32_MAX, 100, 100, 0), 1);
    EXPECT_EQ(m.ui->in_section, 0) << "outside the panel";
}

TEST(RuntimeMenuInput, ListScrollsToKeepSelectionLast) {
    std::vector<VortiqRuntimeUiItem> many;
    for (int i = 0; i < 12; ++i) many.push_back(make_item("k", "S", 0));
    Menu m(many);
    vortiq_runtime_ui_open_section(m.ui, "S");
    // Setting the row directly skips navigation, since the layout works out the scroll position
    // from the selection. Eight rows fit, so row 10 is last when row 3 is first: 10 - 7 = 3.
    m.ui->selected_row = 10;
    EXPECT_EQ(runtime_layout(m.ui, 256, 192).first_visible, 3u);
}

TEST(RuntimeMenuInput, LongHeadingAddsHeaderRoom) {
    std::vector<VortiqRuntimeUiItem> items = {make_item("a", "S", 0)};
    FakeStore store;
    // The Menu helper has no way to set a subtitle, so the config is filled by hand; the 10 extra
    // header pixels move the list top from 38 to 48.
    VortiqRuntimeUiConfig c = store.config(items.data(), 1);
    c.subtitle = "A subtitle long enough to collide with the title";
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create(&c);
    EXPECT_EQ(runtime_layout(ui, 256, 192).header_extra, 10);
    EXPECT_EQ(runtime_layout(ui, 256, 192).list_top, 48);
    vortiq_runtime_ui_destroy(ui);
}

// Row r's centre on a 256 x 192 frame: rows start at list top - 3 = 35, 15 high.
int32_t row_y(int r) { return 35 + 15 * r + 7; }

TEST(RuntimeMenuInput, TapSelectsOnlyWhenReleasedOnThePressedRow) {
    Menu m(two_sections());
    m.store.values = {{"a", 0}, {"b", 3}};
    vortiq_runtime_ui_open_section(m.ui, "Display");
    // The press arms row 1, and the release on row 2 does not match it, so neither row is
    // selected.
    m.pointer(100, row_y(1), 1);
    m.pointer(100, row_y(2), 0);
    EXPECT_EQ(m.ui->selected_row, 0u) << "dragging off cancels";
    m.tap(100, row_y(1));
    EXPECT_EQ(m.ui->selected_row, 1u);
    EXPECT_EQ(m.store.values["b"], 3) << "a tap on an integer only selects it";
    m.tap(100, row_y(0));
    EXPECT_EQ(m.store.values["a"], 1) << "a tap flips a toggle";
    // The panel starts at x = 6, so this press lies outside it, yet an open menu still reports the
    // event as its own.
    EXPECT_EQ(m.pointer(1, 1, 1), 1) << "outside the panel, still the menu's";
    EXPECT_EQ(m.pointer(0, 0, -1), 1);
}

TEST(RuntimeMenuInput, TapOnTheListEntersASection) {
    Menu m(two_sections());
    m.input(0);
    m.tap(100, row_y(1));
    EXPECT_EQ(m.ui->in_section, 1);
    EXPECT_EQ(m.ui->current_section, 1u);
}

TEST(RuntimeMenuInput, PointerOnClosedMenuOrEmptyFrameOnlyDisarms) {
    Menu m(two_sections());
    EXPECT_EQ(m.pointer(100, row_y(0), 1), 0);
    m.input(0);
    m.pointer(100, row_y(1), 1);
    // A frame of zero width has no layout to test against, so the release is consumed and drops
    // the armed press. The normal release after it then has nothing to complete.
    EXPECT_EQ(vortiq_runtime_ui_handle_pointer(m.ui, 0, 192, 100, row_y(1), 0), 1);
    EXPECT_EQ(m.ui->pointer_armed, 0);
    m.pointer(100, row_y(1), 0);
    EXPECT_EQ(m.ui->in_section, 0) << "the release found nothing armed";
}

TEST(RuntimeMenuInput, SwallowsTapOnDisabledRowWhenSkipping) {
    Menu m(two_sections(), 0, 1);
    m.store.values = {{"a", 0}};
    m.store.disabled["a"] = 1;
    // Opening already skips disabled row 0 and selects row 1; the tap must neither move the
    // selection back nor flip the toggle.
    vortiq_runtime_ui_open_section(m.ui, "Display");
    m.tap(100, row_y(0));
    EXPECT_EQ(m.ui->selected_row, 1u);
    EXPECT_EQ(m.store.values["a"], 0);
}

TEST(RuntimeMenuInput, TouchButtonsAndSteppers) {
    Menu m(two_sections(), 1);
    m.store.values = {{"a", 0}, {"b", 5}};
    vortiq_runtime_ui_open_section(m.ui, "Display");
    RuntimeLayout l = runtime_layout(m.ui, 256, 192);
    ASSERT_EQ(l.row_height, 26);
    int32_t top0 = l.list_top - 3, top1 = top0 + 26;
    // The plus button is 22 wide and ends 8 before the panel's right edge.
    int32_t plus_x = l.panel.x + l.panel.w - 8 - 22;
    // From the left edge of minus to that of plus there are 22 for the button, 6 for each
    // character of the value and 8 of spacing, here 48. The offset changes with the text, so it
    // holds only while a reads as Off.
    int32_t minus_off = 8 + 6 * 3 + 22; // "Off" is three characters
    m.tap(plus_x - minus_off + 5, top0 + 10);
    EXPECT_EQ(m.store.values["a"], 1) << "minus flips a toggle the same as plus";
    m.tap(plus_x + 5, top1 + 10);
    EXPECT_EQ(m.store.values["b"], 6);
    EXPECT_EQ(m.ui->selected_row, 1u);
    // The same layout serves for the remaining taps, since the buttons stay where they are when
    // the selection moves or the section is left.
    const RuntimeRect& down = l.buttons[2];
    m.tap(down.x + 2, down.y + 2);
    EXPECT_EQ(m.ui->selected_row, 2u);
    const RuntimeRect& back = l.buttons[0];
    m.tap(back.x + 2, back.y + 2);
    EXPECT_EQ(m.ui->in_section, 0);
    const RuntimeRect& close = l.buttons[3];
    m.tap(close.x + 2, close.y + 2);
    EXPECT_EQ(vortiq_runtime_ui_is_open(m.ui), 0);
}

TEST(RuntimeMenuInput, ConfirmedTapNeedsASecondTap) {
    VortiqRuntimeUiItem quit = make_item("system.quit", "System", 3);
    FakeStore store;
    VortiqRuntimeUiStandardConfig sc{};
    sc.base = store.config(nullptr, 0);
    // Bit 18 selects the quit entry. The base config has no items of its own, which the standard
    // constructor accepts because it supplies them.
    sc.items_mask = 1ull << 18;
    VortiqRuntimeUi* ui = vortiq_runtime_ui_create_standard(&sc);
    ASSERT_NE(ui, nullptr);
    vortiq_runtime_ui_open_section(ui, "System");
    vortiq_runtime_ui_handle_pointer(ui, 256, 192, 100, row_y(0), 1);
    vortiq_runtime_ui_handle_pointer(ui, 256, 192, 100, row_y(0), 0);
    // The first tap only asks for confirmation, so nothing may have run yet; the second tap on the
    // same item runs it once.
    EXPECT_TRUE(store.actions.empty());
    EXPECT_STREQ(ui->status, "Press again to quit");
    vortiq_runtime_ui_handle_pointer(ui, 256, 192, 100, row_y(0), 1);
    vortiq_runtime_ui_handle_pointer(ui, 256, 192, 100, row_y(0), 0);
    EXPECT_EQ(store.actions, (std::vector<std::string>{quit.key}));
    vortiq_runtime_ui_destroy(ui);
}

TEST(RuntimeMenuInput, ViewRowsDescribeTheShownPage) {
    Menu m({make_item("a", "S", 0), make_item("b", "S/Folder", 0), make_item(nullptr, "T", 4)});
    m.items[2].label = nullptr;
    m.store.values["a"] = 1;
    m.store.disabled["a"] = 1;
    VortiqRuntimeUiRow row;
    EXPECT_EQ(vortiq_runtime_ui_view_row_count(m.ui), 2u);
    // On the section list a row is a section, so it has a label but no item. The assertion has to
    // stop the test on failure, as row would otherwise be read unfilled.
    ASSERT_EQ(vortiq_runtime_ui_view_row(m.ui, 1, &row), 1);
    EXPECT_STREQ(row.label, "T");
    EXPECT_EQ(row.item, nullptr);
    EXPECT_EQ(vortiq_runtime_ui_view_row(m.ui, 2, &row), 0);
    vortiq_runtime_ui_enter_section(m.ui, 0);
    ASSERT_EQ(vortiq_runtime_ui_view_row(m.ui, 0, &row), 1);
    EXPECT_EQ(row.item, &m.items[0]);
    EXPECT_STREQ(row.value, "On");
    // A disabled item still shows its value and is only marked as disabled, while a folder has an
    // empty value and counts as enabled.
    EXPECT_EQ(row.enabled, 0);
    ASSERT_EQ(vortiq_runtime_ui_view_row(m.ui, 1, &row), 1);
    EXPECT_STREQ(row.label, "Folder");
    EXPECT_STREQ(row.value, "");
    EXPECT_EQ(row.enabled, 1);
    vortiq_runtime_ui_enter_section(m.ui, 1);
    // The item has a null key, which the store looks up as the empty string.
    m.store.texts[""] = "hello";
    ASSERT_EQ(vortiq_runtime_ui_view_row(m.ui, 0, &row), 1);
    EXPECT_STREQ(row.label, "") << "a null label gives an empty one";
    EXPECT_STREQ(row.value, "hello");
    EXPECT_EQ(vortiq_runtime_ui_view_row(m.ui, 0, nullptr), 0);
}

} // namespace
