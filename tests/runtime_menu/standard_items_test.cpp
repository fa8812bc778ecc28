// The standard settings menu: which items a mask builds, their keys, ranges and confirmations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime_menu/runtime_ui_internal.h"
#include "runtime_menu/vortiq_runtime_ui.h"
#include "tests/runtime_menu/menu_fixture.h"

namespace {

// Leaves config open to changes between construction and build, so a test sets ranges, labels or
// extra items first. Call build once per object, as ui holds a single menu for the destructor,
// which passes null on when none was built.
struct Standard {
    FakeStore store;
    VortiqRuntimeUiStandardConfig config{};
    VortiqRuntimeUi* ui = nullptr;
    explicit Standard(uint64_t mask) {
        config.base = store.config(nullptr, 0);
        config.items_mask = mask;
    }
    VortiqRuntimeUi* build() { return ui = vortiq_runtime_ui_create_standard(&config); }
    ~Standard() { vortiq_runtime_ui_destroy(ui); }
    // Returns a pointer into the menu's own item list, good until the menu is destroyed, or null
    // when no key matches. A null key is read as an empty string, since std::string cannot be
    // built from null.
    const VortiqRuntimeUiItem* find(const char* key) const {
        for (uint64_t i = 0; i < ui->config.item_count; ++i)
            if (std::string(ui->config.items[i].key ? ui->config.items[i].key : "") == key)
                return &ui->config.items[i];
        return nullptr;
    }
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (uint64_t i = 0; i < ui->config.item_count; ++i) out.push_back(ui->config.items[i].key);
        return out;
    }
};

TEST(StandardItems, NothingToBuildGivesNoMenu) {
    EXPECT_EQ(vortiq_runtime_ui_create_standard(nullptr), nullptr);
    Standard none(0);
    EXPECT_EQ(none.build(), nullptr);
    // The bits that name items run from 0 to 21. Bit 40 lies above them, and with no extra items
    // either the result is the same as for an empty mask.
    Standard unnamed(1ull << 40);
    EXPECT_EQ(unnamed.build(), nullptr) << "a bit naming no item writes nothing";
}

TEST(StandardItems, FullMaskBuildsEveryItemInOrder) {
    // These are 22 bits, yet the list below has 23 keys, because bit 19 builds both menu_dim and
    // menu_opacity. The list is grouped by section and not by bit number: that pair stands fifth
    // and sixth, ahead of the graphics items.
    Standard s((1ull << 22) - 1);
    ASSERT_NE(s.build(), nullptr);
    const std::vector<std::string> expected = {"display.fullscreen",
                                               "display.window_scale",
                                               "display.view_mode",
                                               "display.widescreen_hud",
                                               "display.menu_dim",
                                               "display.menu_opacity",
                                               "graphics.integer_scale",
                                               "graphics.linear_filter",
                                               "graphics.texture_filter",
                                               "graphics.fmv_filter",
                                               "graphics.resolution_scale",
                                               "graphics.color_correction",
                                               "graphics.lcd_ghosting",
                                               "audio.enabled",
                                               "audio.volume",
                                               "system.resume",
                                               "system.state_slot",
                                               "system.save_state",
                                               "system.load_state",
                                               "system.pause_in_menu",
                                               "system.reset",
                                               "system.return_to_launcher",
                                               "system.quit"};
    EXPECT_EQ(s.keys(), expected);
    ASSERT_EQ(s.ui->section_count, 4u);
    const char* sections[] = {"Display", "Graphics", "Audio", "System"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(s.ui->section_names[i], sections[i]);
}

TEST(StandardItems, RangesStepsAndChoices) {
    Standard s((1ull << 22) - 1);
    // A maximum of -3 cannot end a range that starts at 1, and the table below expects 8 in its
    // place. The maximum of 4 is used as given.
    s.config.window_scale_max = -3;
    s.config.resolution_scale_max = 4;
    ASSERT_NE(s.build(), nullptr);
    struct Case {
        const char* key;
        uint32_t type;
        int32_t min, max, step;
        uint64_t choices;
    };
    // For the choices listed here the range ends at the label count minus one, so three labels
    // give 0 to 2. Toggles, integers and actions have no labels, and the action has a step of 0.
    const Case cases[] = {
        {"display.fullscreen", VORTIQ_RUNTIME_UI_CHOICE, 0, 2, 1, 3},
        {"display.window_scale", VORTIQ_RUNTIME_UI_INTEGER, 1, 8, 1, 0},
        {"display.widescreen_hud", VORTIQ_RUNTIME_UI_TOGGLE, 0, 1, 1, 0},
        {"display.menu_dim", VORTIQ_RUNTIME_UI_INTEGER, 0, 100, 10, 0},
        {"graphics.texture_filter", VORTIQ_RUNTIME_UI_CHOICE, 0, 1, 1, 2},
        {"graphics.fmv_filter", VORTIQ_RUNTIME_UI_CHOICE, 0, 3, 1, 4},
        {"graphics.resolution_scale", VORTIQ_RUNTIME_UI_INTEGER, 1, 4, 1, 0},
        {"audio.volume", VORTIQ_RUNTIME_UI_INTEGER, 0, 100, 5, 0},
        {"system.state_slot", VORTIQ_RUNTIME_UI_INTEGER, 1, 10, 1, 0},
        {"system.quit", VORTIQ_RUNTIME_UI_ACTION, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const VortiqRuntimeUiItem* item = s.find(c.key);
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->type, c.type) << c.key;
        EXPECT_EQ(item->min, c.min) << c.key;
        EXPECT_EQ(item->max, c.max) << c.key;
        EXPECT_EQ(item->step, c.step) << c.key;
        EXPECT_EQ(item->choice_count, c.choices) << c.key;
    }
    EXPECT_STREQ(s.find("display.fullscreen")->choice_labels[2], "Exclusive");
    EXPECT_STREQ(s.find("graphics.fmv_filter")->choice_labels[3], "Bicubic");
    EXPECT_STREQ(s.find("audio.volume")->help, "Set the in-game mixer volume.");
}

TEST(StandardItems, ViewModesFollowTheirBits) {
    struct Case {
        uint32_t modes;
        std::vector<std::string> labels;
    };
    // Bit 1 adds the 16:9 mode and bit 2 the adaptive one. Native is listed whether bit 0 is set
    // or not: 0, 2 and 6 leave it clear and still begin with Native.
    const Case cases[] = {
        {0, {"Native"}},
        {2, {"Native", "16:9 fixed"}},
        {6, {"Native", "16:9 fixed", "Adaptive"}},
        {5, {"Native", "Adaptive"}},
    };
    for (const Case& c : cases) {
        Standard s(1ull << 2);
        s.config.view_modes = c.modes;
        ASSERT_NE(s.build(), nullptr);
        const VortiqRuntimeUiItem* item = s.find("display.view_mode");
        // This has to stop the test on a mismatch, because the loop below reads choice_labels up
        // to the expected count.
        ASSERT_EQ(item->choice_count, c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i) EXPECT_EQ(item->choice_labels[i], c.labels[i]);
        // A choice's value is the mode's own number and not its place in the list. With modes 5
        // the list is Native, Adaptive, so the last index is 1 but its value is 2. A stored
        // setting thus keeps its meaning when another mode is absent.
        EXPECT_EQ(item->choice_values[c.labels.size() - 1],
                  c.labels.back() == "Adaptive" ? 2 : int32_t(c.labels.size() - 1));
    }
    Standard renamed(1ull << 2);
    renamed.config.native_label = "Original";
    ASSERT_NE(renamed.build(), nullptr);
    EXPECT_STREQ(renamed.find("display.view_mode")->choice_labels[0], "Original");
}

TEST(StandardItems, ViewModeMissingFromListShowsUnknown) {
    Standard s(1ull << 2);
    ASSERT_NE(s.build(), nullptr);
    // view_modes is left at 0, so the list holds only Native with value 0. The stored 2 matches
    // none of the values, and the row shows a question mark instead of a wrong label.
    s.store.values["display.view_mode"] = 2;
    vortiq_runtime_ui_open_section(s.ui, "Display");
    VortiqRuntimeUiRow row;
    vortiq_runtime_ui_view_row(s.ui, 0, &row);
    EXPECT_STREQ(row.value, "?");
}

TEST(StandardItems, DimBitBuildsTwoItems) {
    Standard s(1ull << 19);
    ASSERT_NE(s.build(), nullptr);
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"display.menu_dim", "display.menu_opacity"}));
}

TEST(StandardItems, ExtraItemsFollowInTheirSections) {
    // Declared before the menu and so destroyed after it, which keeps the pointer in the config
    // good for the menu's whole life.
    VortiqRuntimeUiItem extra[] = {make_item("audio.extra", "Audio", 0),
                                   make_item("net.port", "Network", 1, 0, 9)};
    Standard s((1ull << 10) | (1ull << 12));
    s.config.extra_items = extra;
    s.config.extra_count = 2;
    ASSERT_NE(s.build(), nullptr);
    // In the item list the extras come after the standard items, so audio.extra stands behind
    // system.resume. On the Audio page it is still the second row, because a page gathers the
    // items of its own section.
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"audio.enabled", "system.resume", "audio.extra",
                                                  "net.port"}));
    ASSERT_EQ(s.ui->section_count, 3u);
    EXPECT_STREQ(s.ui->section_names[2], "Network");
    vortiq_runtime_ui_open_section(s.ui, "Audio");
    EXPECT_EQ(page_name(s.ui, 1), "item:audio.extra");
}

TEST(StandardItems, WindowScaleDisabledWhileFullscreen) {
    Standard s(3);
    ASSERT_NE(s.build(), nullptr);
    // Set after the menu is built: whether the item is enabled is worked out from the store when
    // asked, not fixed at build time.
    s.store.values["display.fullscreen"] = 1;
    EXPECT_EQ(vortiq_runtime_ui_item_enabled(s.ui, s.find("display.window_scale")), 0);
}

TEST(StandardItems, QuitAndReturnNeedTwoPresses) {
    struct Case {
        int bit;
        const char* key;
        const char* prompt;
    };
    const Case cases[] = {{18, "system.quit", "Press again to quit"},
                          {17, "system.return_to_launcher", "Press again for the launcher"}};
    for (const Case& c : cases) {
        // Bit 15 adds reset as the first System row, so a single DOWN lands on the action under
        // test.
        Standard s((1ull << c.bit) | (1ull << 15));
        ASSERT_NE(s.build(), nullptr);
        vortiq_runtime_ui_open_section(s.ui, "System");
        vortiq_runtime_ui_handle_input(s.ui, VORTIQ_RUNTIME_UI_DOWN, 1, 0);
        vortiq_runtime_ui_handle_input(s.ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
        EXPECT_TRUE(s.store.actions.empty()) << c.key;
        EXPECT_STREQ(s.ui->status, c.prompt);
        vortiq_runtime_ui_handle_input(s.ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
        EXPECT_EQ(s.store.actions, (std::vector<std::string>{c.key}));
        EXPECT_STREQ(s.ui->status, "Done");
    }
    Standard reset(1ull << 15);
    ASSERT_NE(reset.build(), nullptr);
    vortiq_runtime_ui_open_section(reset.ui, "System");
    vortiq_runtime_ui_handle_input(reset.ui, VORTIQ_RUNTIME_UI_ACCEPT, 1, 0);
    EXPECT_EQ(reset.store.actions, (std::vector<std::string>{"system.reset"})) << "no confirmation";
}

} // namespace
